#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <memory>

#include "Feature/Create/Assemble/Track/TrackView/TrackLevelRouter.h"

class BaseTrack;
class CommonToolTipper;
class QDrag;
class QMenu;
class QMouseEvent;
class QPainter;
class RIRTrackScaleYAxisCalculator;
class TrackHeaderInlineControls;
class TrackViewState;

// The header of one track row at the left of the arrangement: name, the kind's picture, the
// mute flag with the track's level, solo and record indicators, selection tint and focus
// frame; hovering shows the inline solo and record buttons. Mouse input selects, mutes,
// drags the selected tracks and opens the track menu. The mixer strips forward their mouse
// events to the header of their track, hence the public handlers. GUI thread only.
class TrackBaseHeader : public QWidget, public TrackLevelListener
{
    Q_OBJECT

public:
    static constexpr QSize kIndicatorSize {13, 13};
    static constexpr int kWidth = 88;
    // Side of the mute flag's right triangle.
    static constexpr int kFlagSize = 24;

    TrackBaseHeader(std::shared_ptr<BaseTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent = nullptr);
    ~TrackBaseHeader() override;

    // The kind draws its picture into rect.
    virtual void paintClientArea(QRectF rect, QPainter *painter) = 0;
    // The status pictures of the indicator column, top to bottom.
    virtual QList<QPixmap> getIndicatorsToDraw();

    QSize sizeHint() const override;

    RIRTrackScaleYAxisCalculator *scaleCalc() const { return m_scaleCalc; }
    TrackViewState *state() const { return m_state; }
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    // Swaps the track and does nothing else.
    void setTrack(std::shared_ptr<BaseTrack> track);
    // The track's index in the project; -1 when it is not in it.
    int trackID() const;
    bool isInMixer() const;

    void updateMouseHovering(bool hovering);
    bool isHovering() const { return m_hovering; }
    // Whether the point (header coordinates) lies on the inline controls.
    bool isInControlRect(const QPoint &pos) const;
    TrackHeaderInlineControls *inlineControls() const { return m_inlineControls; }

    void resetDragState();
    bool isDragSrc() const { return m_isDragSrc; }
    // (0, 0) when no press is pending.
    QPointF pressPosition() const { return m_pressPos; }

    // false flips the track configuration panel, true makes sure it is shown.
    void toggleTrackConfigPanelVisibility(bool ensureShown);

    // Size and top of the kind's picture, following the mixer's opening.
    double headSize() const;
    double headTop() const;
    // 0 closed, 1 open; 0 without a view.
    double mixerRunValue() const;

    // Flag geometry, in header coordinates.
    static QPolygonF getFullFlagTriangle();
    static bool isInMuteFlagArea(const QPointF &pos);
    // The flag height of a linear level: -70 dB at 0, +6 dB at 24, unclamped above.
    static double getFlagLevelHeight(float level);
    static QPolygonF getFlagTriangleForHeight(int height);
    static QPolygonF getFlagTriangle(float level);
    // The truncated level height of the last repaint decision.
    int flagLevelHeight() const { return m_flagLevelHeight; }

    // The rectangle the kind paints in: above the name, the whole header with the mixer open.
    QRectF clientRect() const;
    // Where the name is drawn, header coordinates.
    QRect nameRect() const;

    QPixmap getSoloIndicatorPixmap();
    QPixmap getRecordIndicatorPixmap();
    size_t generateSoloIndicatorPixmapHash() const;
    size_t generateRecordIndicatorPixmapHash() const;

    // Builds and pops up the track menu at the event's global position.
    void showContextMenu(QMouseEvent *event);
    // The same menu, not shown; the caller owns it. For showContextMenu and tests.
    QMenu *createContextMenu();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    // Runs a header drag in place of QDrag::exec, which blocks without a real pointer; empty
    // restores exec. For tests.
    static void setDragExecutorForTest(std::function<Qt::DropAction(QDrag *)> executor);

    // The shared 11-pixel name font.
    static const QFont &nameFont();

protected:
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The level path, from the level router (queued to the GUI thread there).
    void onLevelUpdated(const RIRAudioGraphModelUtils::RMSLevel &level) override;

private:
    void onTrackLevelUpdated(float left, float right);
    void syncInlineControlsVisibility();
    void startDrag(const QPoint &hotSpot);
    bool anyTrackSoloed() const;

    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
    QPointer<TrackLevelRouter> m_levelRouter;
    RIRTrackScaleYAxisCalculator *m_scaleCalc;
    CommonToolTipper *m_toolTipper = nullptr;
    TrackHeaderInlineControls *m_inlineControls = nullptr;
    bool m_hovering = false;
    bool m_isDragSrc = false;
    QPointF m_pressPos;
    size_t m_nameKey = 0;
    QString m_elidedName;
    QRect m_toolTipRect; // what the tooltip shown last points at, header coordinates
    QStaticText m_nameText;
    int m_flagLevelHeight = 0;
    QPixmap m_soloIndicator;
    size_t m_soloIndicatorKey = 0;
    QPixmap m_recordIndicator;
    size_t m_recordIndicatorKey = 0;
};
