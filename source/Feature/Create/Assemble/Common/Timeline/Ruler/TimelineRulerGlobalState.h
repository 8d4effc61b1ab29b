#pragma once

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/TempoManager.h"

class QMouseEvent;
class QWidget;
class TimelineState;

namespace TimelineRulerPrivate {

// A move of the pointer where it is now, with the buttons and keys held now, in the widget's
// coordinates: lets a lane's drag follow a view that scrolls under a still pointer.
std::unique_ptr<QMouseEvent> mouseMoveAtCursor(const QWidget *widget);

// The kind of a cached ruler label; its value is part of the cache key.
enum class LabelType : int {
    BarLabel = 0,
    BeatLabel = 1,
    BarSecLabel = 2,
    BeatSecLabel = 3,
    BpmLabelNormal = 4,
    BpmLabelSelected = 5,
    BpmLabelLerpNormal = 6,
    BpmLabelLerpSelected = 7,
};

// What every ruler shares: the label font and its metrics, one pixmap cache for all labels
// and the tempo map the tempo lanes show. GUI thread only.
class TimelineRulerGlobalState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLabelCacheCapacity = 2000;

    explicit TimelineRulerGlobalState(QObject *parent = nullptr);
    ~TimelineRulerGlobalState() override;

    // Null during application teardown.
    static TimelineRulerGlobalState *instance();

    const QFont &labelFont() const { return m_labelFont; }
    const QFontMetricsF &labelFontMetrics() const { return m_labelFontMetrics; }
    double maxFontWidth() const { return m_maxFontWidth; }
    double maxFontHeight() const { return m_maxFontHeight; }
    double pointFontWidth() const { return m_pointFontWidth; }
    double fontDescent() const { return m_fontDescent; }

    // Bar, beat and seconds labels only.
    QPixmap getLabelPixmap(const QString &text, LabelType type, double devicePixelRatio);
    static quint64 generateLabelCacheKey(
        const QString &text, LabelType type, double devicePixelRatio);
    QPixmap generateLabelPixmap(const QString &text, LabelType type, double devicePixelRatio) const;
    // Does not count as a use of the entry.
    bool isLabelCached(const QString &text, LabelType type, double devicePixelRatio) const;

    // ---- tempo labels (of the display target's markers) --------------------------------

    // The bpm as an integer when it is one, else with two decimals; empty for no marker.
    QString getTempoStr(int index) const;
    // At the origin: the text's bounds with room around it.
    QRectF getTempoLabelRect(int index) const;
    QRectF tempoLabelRectForText(const QString &text) const;
    // A rectangle with a tail at its bottom-left corner pointing down to the marker's tick;
    // a ramped marker's label also has an arrow tip on its right.
    static QPolygonF generateTempoLabelPolygon(const QRectF &rect, bool isLerp);
    QPolygonF getTempoLabelPolygon(int index) const;
    // The four tempo label types only; same cache as the bar labels, keyed by the text.
    QPixmap getBpmLabelPixmap(int index, LabelType type, double devicePixelRatio);
    QPixmap generateBpmLabelPixmap(
        const QString &text, LabelType type, double devicePixelRatio) const;

    // ---- display target and drag preview -----------------------------------------------

    TempoManager *tempoMgrTgt() const { return m_tempoMgrTgt; }
    void setTempoMgrTgt(TempoManager *target);

    int tempoDragPreviewMoveOffset() const { return m_tempoDragPreviewMoveOffset; }
    // Shows the project's map with the selected markers moved by offset ticks (0 ends the
    // preview). The caller keeps the earliest selected marker at tick 0 or after it.
    void setTempoDragPreviewOffset(int offset);
    // One undo step replacing the project's map by the preview; the moved markers stay
    // selected. Leaves the preview shown: the caller sets the offset to 0 afterwards.
    void commitTempoDragPreview();
    void discardTempoDragPreview();
    // The global selection for the project's map; the moved markers during a preview.
    bool isTempoSelected(int index) const;
    bool isTempoSelected(const std::shared_ptr<const TempoManager::Tempo> &tempo) const;

    // Turns a click on a ruler into its clickSeekAsked request.
    void askSeekByMouseClick(TimelineState *state, QMouseEvent *event);

signals:
    void tempoMgrTgtChanged();
    void tempoDragPreviewMoveOffsetChanged();

private:
    void updateCachedFontMetrics();
    TempoManager *projectTempoMgr() const;
    QPixmap cachedPixmap(const QString &text, LabelType type, double devicePixelRatio,
        const std::function<QPixmap()> &make);

    QFont m_labelFont;
    QFontMetricsF m_labelFontMetrics;
    double m_maxFontWidth = 0;
    double m_maxFontHeight = 0;
    double m_pointFontWidth = 0;
    double m_fontDescent = 0;
    QCache<quint64, QPixmap> m_labelCache;
    int m_tempoDragPreviewMoveOffset = 0;
    TempoManager *m_tempoMgrTgt = nullptr;
    TempoManager m_previewTempoMgr;
    QList<std::shared_ptr<const TempoManager::Tempo>> m_previewSelection;
};

} // namespace TimelineRulerPrivate
