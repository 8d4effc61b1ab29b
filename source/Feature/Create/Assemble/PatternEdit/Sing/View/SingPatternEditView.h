#pragma once

#include <utility>

#include "Base/Core/Animation/Animation.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/CellMode.h"
#include "Feature/Create/Assemble/Common/Timeline/Gear.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"

class CommonShadowWidget;
class PianoRollWidget;
class PianoToolFoldControl;
class PianoToolMoreMenu;
class PianoToolMuteControl;
class QShortcut;
class RIRPianoScaleYAxisCalculator;
class SingPatternEditGraphicsScene;

// The piano roll's view: the timeline view over the pitch rows, with the key column at its
// left and the scale controls at its top-left. The chosen tool decides the cursor, the
// action focus and whether a band selects; a band selects notes and widens the time
// selection; a click into empty space places the caret. It zooms its rows on its own and
// keeps the "vision" (both zooms and the top pitch) in the state, so that the piano roll
// comes back as it was left. Ticks are scene ticks, pitches MIDI note numbers.
// GUI thread only.
class SingPatternEditView : public TimelineView
{
    Q_OBJECT

public:
    // Animated vertical zoom that keeps one pitch at one viewport y on every frame.
    class YScaler : public TimelineView::YScaler, public AxisZoom
    {
    public:
        explicit YScaler(SingPatternEditView *view);

        // Applies a factor at once; the target follows silently.
        void set(double factor) override { AxisZoom::set(factor); }
    };

    SingPatternEditView(SingPatternEditState *state, QWidget *parent = nullptr);
    ~SingPatternEditView() override;

    SingPatternEditGraphicsScene *scene() const { return m_scene; }
    SingPatternEditState *state() const override;
    RIRPianoScaleYAxisCalculator *scaleCalcY() const;
    PianoRollWidget *pianoRollWidget() const { return m_pianoRollWidget; }
    PianoToolMuteControl *muteControl() const { return m_muteControl; }
    PianoToolFoldControl *foldControl() const { return m_foldControl; }
    PianoToolMoreMenu *moreMenu() const { return m_moreMenu; }
    YScaler *yScaler() const { return m_yScaler; }

    void setCursorByTool();
    void updateActionFocus();
    void sendToolShortcutMsg(PianoTools::ToolMode mode, int tool);
    void prepareCurrNotePitchSet();

    int getWithNoteCelledTickForPaintX(double x, CellMode mode, bool noteBoundRequired) const;
    int getWithNoteCellConsideredTickForPaintX(
        double x, CellMode mode, bool noteBoundRequired) const;

    // ---- vertical zoom and vision ------------------------------------------------------

    // The pitch at a viewport point (a pitch also while the rows are folded).
    double getSemitoneForViewPoint(const QPointF &point) const;
    double getSemitoneForViewTop() const;
    double getSemitoneForViewBottom() const;
    // Scrolls so that the pitch's row line lies at viewport y.
    void alignSemitoneToY(double pitch, double y);

    bool wheelScaleYHandler(double delta, const QPointF &pos) override;
    bool nativeGestureEvent(QNativeGestureEvent *event) override;
    TimelineView::YScaler *scalerY() override;

    void saveVision();
    void loadVision(bool useHorRange, double beginTick, double endTick, bool ignoreVertical);
    void useDefaultVision();
    bool shouldSaveVisionOnScroll() const { return m_shouldSaveVisionOnScroll; }
    void setShouldSaveVisionOnScroll(bool value) { m_shouldSaveVisionOnScroll = value; }
    std::pair<double, double> getVisionHorRange() const;
    std::pair<double, double> getVisionVerRange() const;

    // ---- rubber band -------------------------------------------------------------------

    bool canRubberBandProvider(QMouseEvent *event) const override;
    void rubberBandSelectBeginCallback(
        const QPointF &pressScenePos, const QPointF &currentScenePos) override;
    bool rubberBandItemSelectFilter(QGraphicsItem *item) override;
    void rubberBandSelectingCallback(
        const QRectF &bandSceneRect, const QPointF &cursorScenePos) override;
    void drawRubberBandRect(QPainter *painter, const QRectF &rect) override;
    void rubberBandSelectNewTurnSelectedCallback(const QSet<QGraphicsItem *> &items) override;
    void rubberBandSelectEndCallback(const QRectF &bandSceneRect, const QPointF &releaseScenePos,
        const QSet<QGraphicsItem *> &initialSelection, QGraphicsItem *lastToggledItem) override;

public slots:
    void syncScroll() override;

signals:
    void onMouseLeaveViewPort();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool isFolded() const;
    // The row of a pitch (the pitch itself unless folded) and back.
    double rowForPitch(double pitch) const;
    double pitchForRow(double row) const;
    void updateRulerBaseFocus();
    void refold(bool fold, bool centreTickZero);
    void onMusicalScaleChanged(bool on, int primaryTone, const QString &scale);
    void onMusicalScaleFoldChanged(bool fold);
    void onToolModeChanged();
    void onPatternChanged();
    void onRulerClickSeek(double seconds, double tick, bool follow);
    void onViewFoldVisibleChanged(bool visible);
    void loadVisionIfVerticalInvalid();
    void scaleBarZoomBeginY(int anchor);
    void scaleBarZoomStepY(double ratio);

    SingPatternEditGraphicsScene *m_scene = nullptr;
    PianoRollWidget *m_pianoRollWidget = nullptr;
    CommonShadowWidget *m_leftShadow = nullptr;
    CommonShadowWidget *m_bottomShadow = nullptr;
    PianoToolMuteControl *m_muteControl = nullptr;
    PianoToolFoldControl *m_foldControl = nullptr;
    PianoToolMoreMenu *m_moreMenu = nullptr;
    bool m_shouldSaveVisionOnScroll = true;
    double m_scaleBarStartFactorY = 0;
    double m_scaleBarAnchorSemitone = 0;
    int m_scaleBarAnchorY = 0;
    YScaler *m_yScaler = nullptr;
    Animation<double> *m_scaleBarAnimationY = nullptr;
    SingNoteSelectionSnapshot m_rubberBandStartSnapshot;
    int m_rubberBandPressTick = -1;
    RIRPianoScaleYAxisCalculator *m_scaleCalcY = nullptr;
};
