#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <utility>

#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"

class QEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;
class SVSPiece;
class SingPattern;
class SingPatternEditState;
class TimelineGraphicsScene;

// The piano roll's ruler: the timeline ruler plus, along its lower edge, one thin bar per
// synthesis piece of the edited pattern (faint when rendered, pulsing while waiting, red when
// failed) and an error icon at the start of every failed piece, whose text shows in a bubble
// while the pointer rests on the icon. GUI thread only.
class SingPatternEditTimelineRulerWidget : public TimelineRulerWidget
{
    Q_OBJECT

public:
    // A failed piece as it was when gathered; times in seconds of the piano-roll scene.
    struct ErrorPieceCacheInfo
    {
        QPointer<SVSPiece> piece;
        double startTime = 0;
        double endTime = 0;
        QString error;

        // Times converted by the scene of the alive editor state.
        static std::shared_ptr<ErrorPieceCacheInfo> from(SVSPiece *piece);
        static std::shared_ptr<ErrorPieceCacheInfo> from(
            SVSPiece *piece, const TimelineGraphicsScene *scene);
    };

    // Where a failed piece's icon sits on the ruler.
    struct ErrorPieceCacheViewInfo
    {
        std::shared_ptr<ErrorPieceCacheInfo> info;
        QRectF rect;
    };

    static constexpr double kIconTop = 22;
    static constexpr double kIconSize = 14;
    static constexpr double kBarTop = 14;
    static constexpr double kBarHeight = 6;
    static constexpr double kBandTop = 16;
    static constexpr double kTipGap = 4;
    static constexpr double kTipHeight = 19;
    static constexpr double kTipPadding = 8;

    SingPatternEditTimelineRulerWidget(SingPatternEditState *state, TimelineView *view);

    // The base's state as the piano-roll state; null when it is of another kind.
    SingPatternEditState *state() const { return m_singState; }
    SingPatternEditState *singState() const { return m_singState; }

    void updateErrorPieceInfos();
    void updateErrorPieceViewInfos();

    const QList<std::shared_ptr<ErrorPieceCacheInfo>> &errorPieceInfos() const
    {
        return m_errorPieceInfos;
    }
    const QList<std::shared_ptr<ErrorPieceCacheViewInfo>> &errorPieceViewInfos() const
    {
        return m_errorPieceViewInfos;
    }
    std::shared_ptr<ErrorPieceCacheViewInfo> hoveredViewInfo() const { return m_hoveredViewInfo; }
    QFont tipFont() const { return m_tipFont; }
    // The bubble of the hovered icon; empty when nothing is hovered.
    QRectF tipRect() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The icon entries whose records overlap the scene seconds [begin, end], as [first, last).
    std::pair<qsizetype, qsizetype> visibleViewInfoRange(double begin, double end) const;
    // Whether a bar in sight pulses with the rendering hint.
    bool hasWaitingBarInSight() const;
    void repaintIfCurrent(const std::shared_ptr<SingPattern> &pattern);
    void refresh();
    const QPixmap &iconPixmap();
    // One piece's bar from paint x0 to x1, on a painter clipped to the band.
    void paintBar(QPainter &painter, double x0, double x1, bool failed);
    // A bar's left or right end, rounded lower corner included, at a sub-pixel phase.
    const QImage &barEnd(bool failed, bool right, int phase);

    SingPatternEditState *m_singState;
    QPointer<TimelineView> m_timelineView;
    QList<std::shared_ptr<ErrorPieceCacheInfo>> m_errorPieceInfos;
    QList<std::shared_ptr<ErrorPieceCacheViewInfo>> m_errorPieceViewInfos;
    size_t m_viewRangeKey = 0;
    std::shared_ptr<ErrorPieceCacheViewInfo> m_hoveredViewInfo;
    QFont m_tipFont;
    QFontMetrics m_tipFontMetrics;
    QIcon m_errorIcon;
    // The icon at the last device pixel ratio painted with; painting runs per animation step.
    QPixmap m_iconPixmap;
    // Bar ends rasterised once per colour, side and phase at m_barEndRatio: antialiased
    // rounded corners per bar and frame would cost more than the whole base ruler.
    QHash<int, QImage> m_barEnds;
    qreal m_barEndRatio = 0;
    int m_barEndScale = 0; // 0: fractional ratio, bars drawn as shapes
};
