/*
 * Shows one singing pattern as a piano roll: a scrolling, zooming graphics view with a key column
 * at its left, a ruler and small tool controls laid over it. The base timeline view handles the
 * time axis, and the code here adds the pitch axis, tool switching, the folding of rows to a
 * musical scale, rubber-band selection and the saving of the visible range. Signals from the edit
 * state drive most of it: a new pattern rebuilds the scene and then loads the stored range, while
 * scrolling writes that range back. Vertical positions are rows, which equal pitches until the
 * scale is folded, so code that aligns or reports a pitch has to convert between the two. The
 * stored range must not be overwritten during a rebuild or a load, so saving on scroll is switched
 * off around those steps.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QUndoCommand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Shadow/CommonShadowWidget.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/Controls/Mute/PianoToolMuteControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Ruler/SingPatternEditTimelineRulerWidget.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Settings/SettingsHelper.h"
#include "Test/Unit/TestManager.h"

namespace {

constexpr double kMaxScaleFactorX = 240.0;
constexpr double kWheelZoomBase = 1.4;
constexpr double kScaleBarZoomSeconds = 0.1;
// A band shorter than this many ticks snaps to nothing or to its least width.
constexpr int kBandLeastTicks = 15;
// Where a short band tips over to its least width. With the press at tick 480, a cursor at 486
// gives 480, while 487 up to 494 gives 495.
constexpr int kBandSnapHalf = 7;

// Lets a test manager replace animation lengths; without one the given seconds are used as they
// are.
double animationTime(double seconds)
{
    const TestManager *manager = TestManager::instance();
    return manager ? manager->getAnimationTime(seconds) : seconds;
}

// Relative comparison to about twelve digits. Because the smaller magnitude is the yardstick, zero
// equals nothing but zero: 0 and 1e-15 count as different.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// std::round: halves away from zero.
QPointF roundedPoint(const QPointF &p)
{
    return QPointF(std::round(p.x()), std::round(p.y()));
}

// Null when there is no create manager, so callers test the result before using it.
MainStudioWidget *mainStudioWidget()
{
    CreateManager *manager = CreateManager::instance();
    return manager ? manager->getMainStudioWidget() : nullptr;
}

// Null as soon as one link of the chain from studio to assembler is missing; callers test the
// model before using it.
RIRPatternToolbarModel *patternToolbarModel()
{
    MainStudioWidget *studio = mainStudioWidget();
    return studio && studio->assembler() ? studio->assembler()->patternToolbarModel() : nullptr;
}

// Read through a function at each call because the project can be absent; the count is 4 then.
int projectPianoCells()
{
    const Project *project = Project::instance();
    return project ? project->pianoCells() : 4;
}

// The action-focus area of the chosen tool: the note area for the note tools, else the
// pitch tool's own area; the smooth tool has none of its own and takes smoothArea.
ActionFocus::Focusable focusAreaOfTool(
    const SingPatternEditState *state, ActionFocus::Focusable smoothArea)
{
    if (state->toolMode() != PianoTools::PTM_Pitch)
        return ActionFocus::Note;
    switch (state->pitchModeTool()) {
    case PianoTools::PIT_Vibrato:
        return ActionFocus::Vibrato;
    case PianoTools::PIT_Anchor:
        return ActionFocus::Anchor;
    case PianoTools::PIT_Pen:
    case PianoTools::PIT_Fixed:
    case PianoTools::PIT_Eraser:
        return ActionFocus::PenPitch;
    case PianoTools::PIT_Smooth:
        return smoothArea;
    }
    // Reached by a pitch tool value outside the cases above; the note area is the fallback.
    return ActionFocus::Note;
}

} // namespace

// ---- YScaler ---------------------------------------------------------------------------

SingPatternEditView::YScaler::YScaler(SingPatternEditView *view)
    : AxisZoom([view]() { return view->scaleCalcY(); },
          [view](double pitch, double y) { view->alignSemitoneToY(pitch, y); }, {},
          "vertical zoom")
{ }

// ---- construction ----------------------------------------------------------------------

SingPatternEditView::SingPatternEditView(SingPatternEditState *state, QWidget *parent)
    : TimelineView([] { return projectPianoCells(); }, [] { return kMaxScaleFactorX; },
        [state](QObject *p, double base, double factor, const std::function<int()> &cells,
            const std::function<double()> &minF, const std::function<double()> &maxF) {
            // The factory captures the state and not this: the base constructor receives it before
            // the members of this class exist.
            return new RIRPianoScaleXAxisCalculator(state, p, base, factor, cells, minF, maxF);
        },
        [](TimelineState *s, TimelineView *v) {
            return new SingPatternEditTimelineRulerWidget(
                qobject_cast<SingPatternEditState *>(s), v);
        },
        state, parent)
{
    // Strong focus accepts both clicking and tabbing, which lets key presses and the focus test in
    // updateActionFocus work after a click.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    tlWidget()->setBaseFocus(ActionFocus::Note);

    if (ActionFocus *focus = ActionFocus::instance())
        connect(focus, &ActionFocus::focusChanged, this, &SingPatternEditView::visionUpdate);
    if (state)
        connect(state, &SingPatternEditState::pianoToolChanged, this,
            &SingPatternEditView::updateRulerBaseFocus);
    // The mode for unfolded rows. The fold handlers switch to full viewport updates when rows are
    // folded and return to this one after unfolding.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    // Thousands of note items would each save and restore the painter; the scene's passes
    // and the items leave the painter as they found it.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    // The scene's background fills every exposed pixel with an opaque colour: the viewport's
    // own fill under it would cost each repaint a second pass over the whole area. Opaque
    // paint events keep scrolling accelerated, as the fill did.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    // Created before the scene and the key column, since both take this calculator in their
    // constructors and have to agree on the rows.
    m_scaleCalcY = new RIRPianoScaleYAxisCalculator(this, 1.0);
    setScaleCalcY(m_scaleCalcY);

    // Each animation step sets the new factor and then realigns the anchor, so the edge chosen in
    // scaleBarZoomBeginY stays still throughout the zoom and not just at its end. The destructor
    // deletes this object.
    m_scaleBarAnimationY = new Animation<double>([this]() { return m_scaleCalcY->scaleFactor(); },
        [this](double value) {
            setScaleY(value);
            alignSemitoneToY(m_scaleBarAnchorSemitone, m_scaleBarAnchorY);
        },
        AnimationPathSVT::OutCubic->clone());
    // Slots run in the order they were connected: the cached content, drawn at the old scale, is
    // dropped before fakeResize runs.
    connect(m_scaleCalcY, &RIRScaleAxisCalculator::scaleChanged, this, [this]() {
        resetCachedContent();
        update();
    });
    connect(m_scaleCalcY, &RIRScaleAxisCalculator::scaleChanged, this,
        &SingPatternEditView::fakeResize);

    m_scene = new SingPatternEditGraphicsScene(scaleCalcX(), m_scaleCalcY, state, this);
    setScene(m_scene);
    // The scene can be destroyed before the view is finished with events. Clearing the pointer is
    // what makes the null tests on m_scene in the handlers meaningful; setScene does not take
    // ownership.
    connect(m_scene, &QObject::destroyed, this, [this](QObject *object) {
        if (object == m_scene)
            m_scene = nullptr;
    });

    m_pianoRollWidget = new PianoRollWidget(m_scaleCalcY, state, this);
    tlSetContentMargin(m_pianoRollWidget->sizeHint().width());
    // The key column scrolls with the rows, so its local wheel position is first mapped to the
    // view and then to the viewport. Without this a zoom started over the keys would anchor on the
    // wrong row.
    connect(m_pianoRollWidget, &PianoRollWidget::wheelEventHappened, this, [this](QWheelEvent *e) {
        const QPointF inView = m_pianoRollWidget->mapToParent(e->position());
        const QPointF inViewport = viewport()->mapFrom(this, inView);
        QWheelEvent copy(inViewport, e->globalPosition(), e->pixelDelta(), e->angleDelta(),
            e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source(),
            e->pointingDevice());
        wheelEvent(&copy);
    });
    connect(m_pianoRollWidget, &PianoRollWidget::middleDragTendToBegin, this,
        &SingPatternEditView::verticalMarginWidgetMiddleDragBeginHandler);
    connect(m_pianoRollWidget, &PianoRollWidget::middleDragMove, this,
        &SingPatternEditView::verticalMarginWidgetMiddleDragMoveHandler);
    connect(m_pianoRollWidget, &PianoRollWidget::middleDragEnd, this,
        &SingPatternEditView::verticalMarginWidgetMiddleDragEndHandler);
    // Begin and end start out on the same pitch, so a press without a move already selects that
    // one row. Later moves shift the end alone and keep the pressed key as the fixed side.
    connect(m_pianoRollWidget, &PianoRollWidget::pressSelectBegin, this, [this](int pitch) {
        if (!m_scene)
            return;
        m_scene->setPressSelectBeginPitch(pitch);
        m_scene->setPressSelectEndPitch(pitch);
        m_scene->updatePressSelection();
    });
    connect(m_pianoRollWidget, &PianoRollWidget::pressSelectMove, this, [this](int pitch) {
        if (!m_scene)
            return;
        m_scene->setPressSelectEndPitch(pitch);
        m_scene->updatePressSelection();
    });
    // Minus one lies below the MIDI pitches and marks that no press selection is running. The
    // selection is not recomputed here, so what the drag selected is left alone.
    connect(m_pianoRollWidget, &PianoRollWidget::pressSelectEnd, this, [this]() {
        if (!m_scene)
            return;
        m_scene->setPressSelectBeginPitch(-1);
        m_scene->setPressSelectEndPitch(-1);
    });
    // The y arrives in view coordinates, while alignSemitoneToY counts from the top of the
    // viewport. With a top margin of 30, a y of 130 becomes 100.
    connect(m_pianoRollWidget, &PianoRollWidget::alignPitchToYAsked, this,
        [this](double pitch, double y) { alignSemitoneToY(pitch, y - viewportMargins().top()); });
    // Changes the factor without aligning anything; the pitch to hold in place comes through the
    // separate alignment signal.
    connect(m_pianoRollWidget, &PianoRollWidget::scaleChangeAsked, this,
        [this](double factor) { setScaleY(factor); });

    // New child widgets stack above older siblings, so the controls created after the two shadows
    // lie on top of them. The shadows cover large areas and must let mouse events through, or they
    // would swallow clicks meant for the notes.
    m_leftShadow = new CommonShadowWidget(this);
    m_leftShadow->setDirections(CommonShadowWidget::Left);
    m_leftShadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bottomShadow = new CommonShadowWidget(this);
    m_bottomShadow->setDirections(CommonShadowWidget::Bottom);
    m_bottomShadow->setShadowStyle(CommonShadowWidget::Dark);
    m_bottomShadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_muteControl = new PianoToolMuteControl(state, this);
    m_foldControl = new PianoToolFoldControl(this);
    m_moreMenu = new PianoToolMoreMenu(this);
    // Stays hidden until the fold control asks for it, at which point it is also handed the key
    // and scale to show.
    m_moreMenu->hide();
    connect(m_foldControl, &PianoToolFoldControl::musicalScaleChanged, this,
        &SingPatternEditView::onMusicalScaleChanged);
    connect(m_foldControl, &PianoToolFoldControl::musicalScaleConfWidVisible, this,
        [this](bool visible, const QString &key, const QString &scale) {
            m_moreMenu->setVisible(visible);
            if (visible)
                m_moreMenu->setConf(key, scale);
        });
    connect(m_moreMenu, &PianoToolMoreMenu::confChanged, m_foldControl,
        &PianoToolFoldControl::handleConfChanged);
    connect(m_moreMenu, &PianoToolMoreMenu::musicalScaleFoldChanged, this,
        &SingPatternEditView::onMusicalScaleFoldChanged);

    fakeResize();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());

    if (state) {
        connect(state, &SingPatternEditState::currPatternChanged, this,
            &SingPatternEditView::onPatternChanged);
        // The vertical range is not stored while the editor is inactive, so it may still be
        // invalid when the editor becomes active; this is the moment to load it.
        connect(state, &TimelineState::isEditActiveChanged, this,
            &SingPatternEditView::loadVisionIfVerticalInvalid);
        // Signal to signal: a rebuild request is sent out again as a pattern change, so it takes
        // the same path through onPatternChanged as a newly opened pattern.
        connect(state, &SingPatternEditState::currPatternRebuildAsked, state,
            &SingPatternEditState::currPatternChanged);
        // The last argument leaves the vertical position alone; the caller asks for a tick range
        // only. Two equal ticks centre the view on that tick instead of fitting a range.
        connect(state, &SingPatternEditState::visionChangeAsked, this,
            [this](std::pair<double, double> range) {
                loadVision(true, range.first, range.second, true);
            });
        connect(state, &SingPatternEditState::visionViewAllAsked, this,
            &SingPatternEditView::useDefaultVision);
        connect(state, &SingPatternEditState::viewFoldVisibleChanged, this,
            &SingPatternEditView::onViewFoldVisibleChanged);
        // A moved or resized pattern needs new scene bounds and a redraw here, not a rebuild of
        // the notes. The constructor's parameter hides the method state(), hence the explicit this
        // in these lambdas.
        connect(state, &SingPatternEditState::currPatternClipMayChanged, this, [this]() {
            SingPatternEditState *s = this->state();
            const std::shared_ptr<SingPattern> pattern = s ? s->currPattern() : nullptr;
            if (!pattern || !m_scene)
                return;
            m_scene->setTickBegin(pattern->pos());
            m_scene->setTickDur(pattern->dur());
            fullyRedraw();
        });
    }
    RIRGraphicsViewScrollBar *verBar = verticalOverlayBar();
    verBar->setUserCanChangeScale(true);
    connect(verBar, &RIRGraphicsViewScrollBar::userAskChangeScaleBegin, this,
        [this](RIRGraphicsViewScrollBar::UserScaleChangeAnchor anchor) {
            scaleBarZoomBeginY(anchor);
        });
    connect(verBar, &RIRGraphicsViewScrollBar::userAskChangeScale, this,
        [this](double ratio) { scaleBarZoomStepY(ratio); });
    if (state) {
        connect(state, &SingPatternEditState::pianoToolModeChanged, this,
            &SingPatternEditView::onToolModeChanged);
        // Rubber bands are allowed with the pointer in mouse mode and with the smooth tool in
        // pitch mode. The cursor and repaint slots connected below run after this one.
        connect(state, &SingPatternEditState::pianoToolChanged, this, [this]() {
            updateActionFocus();
            SingPatternEditState *s = this->state();
            const bool band = s->toolMode() == PianoTools::PTM_Mouse
                ? s->mouseModeTool() == PianoTools::PMT_Pointer
                : s->pitchModeTool() == PianoTools::PIT_Smooth;
            setShouldProcessRubberBand(band);
        });
        connect(state, &SingPatternEditState::pianoToolChanged, this,
            &SingPatternEditView::setCursorByTool);
        connect(state, &SingPatternEditState::pianoToolChanged, this,
            &SingPatternEditView::visionUpdate);
        // Control is kept if it is held; any other combination, including no modifier, is turned
        // into Shift. A plain wheel over the parameter view therefore never arrives here as an
        // unmodified wheel event.
        connect(state, &SingPatternEditState::parameterViewWheelEventHappend, this,
            [this](QWheelEvent *e) {
                const Qt::KeyboardModifiers mods = (e->modifiers() & Qt::ControlModifier)
                    ? Qt::KeyboardModifiers(Qt::ControlModifier)
                    : Qt::KeyboardModifiers(Qt::ShiftModifier);
                QWheelEvent copy(e->position(), e->globalPosition(), e->pixelDelta(),
                    e->angleDelta(), e->buttons(), mods, e->phase(), e->inverted(), e->source(),
                    e->pointingDevice());
                wheelEvent(&copy);
            });
        // Someone moving the time axis from the parameter view during playback takes over from
        // page turning; with the sync left on, the next page turn could pull the view away again.
        connect(state, &SingPatternEditState::parameterViewAlignTickToXAsked, this,
            [this](double tick, double x) {
                alignTickToX(tick, x);
                if (this->state()->isPlaying())
                    setEnablePlaybackPageSync(false);
            });
        // The synthesis manager reports on patterns in general; a repaint is worthwhile only for
        // the one being shown.
        if (SVSManager *svs = SVSManager::instance()) {
            connect(svs, &SVSManager::dirtyTypeChanged, this,
                [this](std::shared_ptr<SingPattern> pattern) {
                    SingPatternEditState *s = this->state();
                    if (s && pattern && pattern == s->currPattern())
                        visionUpdate();
                });
        }
        // Page following starts with playback, provided the editor is active and the visible time
        // exceeds the page duration from the settings. In a shorter view the sync keeps whatever
        // setting it had.
        connect(state, &TimelineState::isPlayingChanged, this, [this]() {
            SingPatternEditState *s = this->state();
            if (s->isEditActive() && s->isPlaying()
                && visionViewTime() > SettingsHelper::TempPageDuration())
                setEnablePlaybackPageSync(true);
        });
        connect(state, &SingPatternEditState::currTrackColorChanged, this, [this]() {
            if (!m_scaleCalcY || m_scaleCalcY->isMusicalScaleOn())
                visionUpdate();
        });
        connect(state, &SingPatternEditState::currTrackDefaultLanguageChanged, this,
            &SingPatternEditView::visionUpdate);
    }

    // Following starts switched off; the playback handler above turns it on when its conditions
    // hold.
    setEnablePlaybackPageSync(false);

    // The tool is a plain int because mouse tools and pitch tools are separate enums; the mode
    // beside it says which of the two the number belongs to.
    struct ShortcutEntry
    {
        QKeySequence key;
        PianoTools::ToolMode mode;
        int tool;
    };
    const ShortcutEntry entries[] = {
        {QKeySequence(Qt::Key_V), PianoTools::PTM_Mouse, PianoTools::PMT_Pointer},
        {QKeySequence(Qt::Key_B), PianoTools::PTM_Mouse, PianoTools::PMT_Pen},
        {QKeySequence(Qt::Key_X), PianoTools::PTM_Mouse, PianoTools::PMT_Scissors},
        {QKeySequence(Qt::Key_1), PianoTools::PTM_Pitch, PianoTools::PIT_Pen},
        {QKeySequence(Qt::Key_2), PianoTools::PTM_Pitch, PianoTools::PIT_Fixed},
        {QKeySequence(Qt::Key_3), PianoTools::PTM_Pitch, PianoTools::PIT_Eraser},
        {QKeySequence(Qt::Key_4), PianoTools::PTM_Pitch, PianoTools::PIT_Vibrato},
        {QKeySequence(Qt::Key_5), PianoTools::PTM_Pitch, PianoTools::PIT_Smooth},
    };
    // Window context makes the keys work wherever the focus is in the window. Mode and tool are
    // copied into the lambda, since the table is local to the constructor and is gone by the time
    // a key is pressed.
    for (const ShortcutEntry &entry : entries) {
        auto *shortcut = new QShortcut(entry.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const PianoTools::ToolMode mode = entry.mode;
        const int tool = entry.tool;
        connect(shortcut, &QShortcut::activated, this,
            [this, mode, tool]() { sendToolShortcutMsg(mode, tool); });
    }
    // The keypad digits are taken so that they do not reach the tools; keypad 3 is free.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_4, Qt::Key_5}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::KeypadModifier | key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The empty handler is deliberate: a matched shortcut consumes the key press.
        connect(shortcut, &QShortcut::activated, this, []() {});
    }

    // Until this line scalerY() has nothing to return. The scaler reaches the calculator and
    // alignSemitoneToY through lambdas holding this view, so it must not outlive the view; the
    // destructor deletes it.
    m_yScaler = new YScaler(this);
    connect(tlWidget(), &TimelineRulerWidget::clickSeekAsked, this,
        &SingPatternEditView::onRulerClickSeek);
}

// Both objects call back into this view, so they go first, while the view's members and the
// calculator are still there.
SingPatternEditView::~SingPatternEditView()
{
    delete m_scaleBarAnimationY;
    m_scaleBarAnimationY = nullptr;
    delete m_yScaler;
    m_yScaler = nullptr;
}

SingPatternEditState *SingPatternEditView::state() const
{
    // The static cast is valid because the constructor accepts no other state type. The result may
    // be null, and most methods begin by testing it.
    return static_cast<SingPatternEditState *>(TimelineView::state());
}

RIRPianoScaleYAxisCalculator *SingPatternEditView::scaleCalcY() const
{
    return m_scaleCalcY;
}

TimelineView::YScaler *SingPatternEditView::scalerY()
{
    return m_yScaler;
}

// The fold flag counts only while the scale itself is on; testing the flag alone would convert
// rows that are not folded.
bool SingPatternEditView::isFolded() const
{
    return m_scaleCalcY && m_scaleCalcY->isMusicalScaleOn() && m_scaleCalcY->isMusicalScaleFoldOn();
}

// Turns a pitch into the row it is drawn on, the inverse of pitchForRow. Unfolded, both return
// their argument unchanged, so callers can convert without asking about the fold.
double SingPatternEditView::rowForPitch(double pitch) const
{
    return isFolded() ? m_scaleCalcY->getMSFoldOnToneForNormalToneF(pitch, true) : pitch;
}

double SingPatternEditView::pitchForRow(double row) const
{
    return isFolded() ? m_scaleCalcY->getNormalToneForMSFoldOnToneF(row) : row;
}

// ---- tools -----------------------------------------------------------------------------

void SingPatternEditView::setCursorByTool()
{
    SingPatternEditState *s = state();
    if (!s)
        return;
    using CF = CursorFactory::QovCustomCursors;
    if (s->toolMode() == PianoTools::PTM_Mouse) {
        switch (s->mouseModeTool()) {
        case PianoTools::PMT_Pointer:
            // The pointer drops the tool cursor rather than setting an arrow, which leaves the
            // choice to whatever lies beneath.
            s->unsetViewCursor();
            return;
        case PianoTools::PMT_Pen:
            s->setViewCursor(CF::Painter);
            return;
        case PianoTools::PMT_Scissors:
            s->setViewCursor(CF::Scissors);
            return;
        }
        return;
    }
    switch (s->pitchModeTool()) {
    case PianoTools::PIT_Pen:
        s->setViewCursor(CF::Painter);
        return;
    case PianoTools::PIT_Fixed:
        s->setViewCursor(CF::Brush);
        return;
    case PianoTools::PIT_Eraser:
        s->setViewCursor(CF::Eraser);
        return;
    // These tools leave the view cursor as it is.
    case PianoTools::PIT_Vibrato:
    case PianoTools::PIT_Anchor:
    case PianoTools::PIT_Smooth:
        return;
    }
}

// Moves the action focus to the new tool's area, but only if this view has the keyboard focus or
// one of the editing areas is already current. Choosing a tool therefore does not take the focus
// away from an unrelated panel.
void SingPatternEditView::updateActionFocus()
{
    SingPatternEditState *s = state();
    ActionFocus *focus = ActionFocus::instance();
    if (!s || !focus)
        return;
    const ActionFocus::Focusable current = focus->currentFocus();
    const bool editingArea = current == ActionFocus::Note || current == ActionFocus::Vibrato
        || current == ActionFocus::PenPitch || current == ActionFocus::Anchor;
    if (!hasFocus() && !editingArea)
        return;
    focus->grabFocus(focusAreaOfTool(s, ActionFocus::Note));
}

void SingPatternEditView::updateRulerBaseFocus()
{
    SingPatternEditState *s = state();
    if (!s)
        return;
    // The smooth tool maps to the pen pitch area for the ruler, whereas updateActionFocus maps it
    // to the note area.
    const ActionFocus::Focusable area = focusAreaOfTool(s, ActionFocus::PenPitch);
    tlWidget()->setBaseFocus(area);
}

// Shortcuts go through the toolbar model instead of setting the state directly, so the toolbar
// takes part in the switch. Nothing happens while no pattern is open.
void SingPatternEditView::sendToolShortcutMsg(PianoTools::ToolMode mode, int tool)
{
    SingPatternEditState *s = state();
    if (!s || !s->currPattern())
        return;
    if (!mainStudioWidget()) {
        qov_assert_online("CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);
        return;
    }
    if (RIRPatternToolbarModel *model = patternToolbarModel())
        model->switchPatternEditTool(mode, tool, std::nullopt);
}

// Collects the pitches of notes lying outside the scale, each once, and gives them to the
// calculator. In C major a note at 61 enters the set and one at 60 does not. The tonic and scale
// must be set beforehand because isMusicalScaleTone depends on them, and folding should follow so
// that it works with the fresh set.
void SingPatternEditView::prepareCurrNotePitchSet()
{
    SingPatternEditState *s = state();
    if (!s || !m_scaleCalcY)
        return;
    const std::shared_ptr<SingPattern> pattern = s->currPattern();
    if (!pattern)
        return;
    QSet<int> pitches;
    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        if (!m_scaleCalcY->isMusicalScaleTone(note->pitch()))
            pitches.insert(note->pitch());
    }
    m_scaleCalcY->setCurrNotePitchSet(pitches);
}

int SingPatternEditView::getWithNoteCelledTickForPaintX(
    double x, CellMode mode, bool noteBoundRequired) const
{
    if (!m_scene)
        return 0;
    // The fraction of x is cut off before mapping, so 103.8 is looked up as pixel 103. Without a
    // scene the tick is 0.
    const QPointF p = mapToSceneF(QPointF(static_cast<int>(x), 0));
    return m_scene->getWithNoteCelledTickForPaintX(p.x(), mode, noteBoundRequired);
}

int SingPatternEditView::getWithNoteCellConsideredTickForPaintX(
    double x, CellMode mode, bool noteBoundRequired) const
{
    if (!m_scene)
        return 0;
    const QPointF p = mapToSceneF(QPointF(static_cast<int>(x), 0));
    return m_scene->getWithNoteCellConsideredTickForPaintX(p.x(), mode, noteBoundRequired);
}

// ---- musical scale ---------------------------------------------------------------------

void SingPatternEditView::refold(bool fold, bool centreTickZero)
{
    // Shared path for folding and unfolding. The flag changes first, because loadVision, the scene
    // and the key column all convert rows through it. With centreTickZero, loadVision receives the
    // equal ticks 0 and 0 and centres there; otherwise the left edge keeps its tick.
    m_scaleCalcY->setMusicalScaleFoldOn(fold);
    if (centreTickZero) {
        loadVision(true, 0, 0, false);
        // The key column before the rebuild: the scene's rebuild may ask it for rows.
        m_pianoRollWidget->setMusicalScale();
        if (m_scene)
            m_scene->rebuild();
    } else {
        loadVision(false, 0, 0, false);
        if (m_scene)
            m_scene->rebuild();
        m_pianoRollWidget->setMusicalScale();
    }
    fullyRedraw();
}

void SingPatternEditView::onMusicalScaleChanged(bool on, int primaryTone, const QString &scale)
{
    // Applies a change of key or scale. The tonic and scale name are set before the off-scale
    // pitches are gathered, since that test reads them; a layout that is already folded is then
    // rebuilt, while an unfolded one needs only new key colours and a repaint.
    SingPatternEditState *s = state();
    if (!m_scaleCalcY || !s || !s->currPattern())
        return;
    m_scaleCalcY->setMusicalScaleOn(on);
    const bool folded = m_scaleCalcY->isMusicalScaleFoldOn();
    if (on) {
        m_scaleCalcY->setCurrPrimaryTone(primaryTone);
        m_scaleCalcY->setCurrMusicalScaleConf(scale);
        if (folded) {
            prepareCurrNotePitchSet();
            refold(true, false);
        } else {
            m_pianoRollWidget->setMusicalScale();
            visionUpdate();
        }
        return;
    }
    // Switching the scale off also clears the memory of a fold suspended by pitch mode; otherwise
    // onToolModeChanged would try to restore it later.
    m_moreMenu->setFoldBtnChecked(false);
    m_moreMenu->setFoldBtnEnabled(true);
    m_moreMenu->setDisabledFromNoteMode(false);
    if (folded) {
        refold(false, false);
        // Comes after the refold, so the change of layout is still drawn under the previous update
        // mode.
        setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    } else {
        m_pianoRollWidget->setMusicalScale();
        visionUpdate();
    }
}

void SingPatternEditView::onMusicalScaleFoldChanged(bool fold)
{
    SingPatternEditState *s = state();
    if (!m_scaleCalcY || !s || !s->currPattern())
        return;
    // Folding moves nearly every row, so full viewport updates are switched on before the layout
    // changes, and going back to bounding rectangles waits until the unfolded view has been
    // redrawn. The note pitches are gathered before the flag is set.
    if (fold) {
        prepareCurrNotePitchSet();
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    }
    m_scaleCalcY->setMusicalScaleFoldOn(fold);
    m_pianoRollWidget->setMusicalScale();
    loadVision(false, 0, 0, false);
    if (m_scene)
        m_scene->rebuild();
    fullyRedraw();
    if (!fold)
        setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
}

void SingPatternEditView::onToolModeChanged()
{
    // Rows are not folded while pitch tools are in use. Entering pitch mode unfolds them and
    // remembers that in the menu's disabledFromNoteMode flag; coming back to mouse mode finds the
    // flag, clears it and folds again. If the rows were not folded on entry, the flag stays unset
    // and nothing is folded on return.
    SingPatternEditState *s = state();
    if (!m_scaleCalcY || !s || !s->currPattern() || !m_scaleCalcY->isMusicalScaleOn())
        return;
    if (s->toolMode() == PianoTools::PTM_Pitch) {
        if (m_scaleCalcY->isMusicalScaleFoldOn()) {
            m_moreMenu->setFoldBtnChecked(false);
            m_moreMenu->setDisabledFromNoteMode(true);
            refold(false, true);
            setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
        }
        m_moreMenu->setFoldBtnEnabled(false);
        return;
    }
    if (m_moreMenu->isDisabledFromNoteMode()) {
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        m_moreMenu->setDisabledFromNoteMode(false);
        m_moreMenu->setFoldBtnChecked(true);
        prepareCurrNotePitchSet();
        refold(true, true);
    }
    m_moreMenu->setFoldBtnEnabled(true);
}

void SingPatternEditView::onPatternChanged()
{
    SingPatternEditState *s = state();
    // The set of off-scale pitches belongs to the previous pattern, so it is gathered anew and the
    // fold applied again before the scene is rebuilt.
    if (isFolded() && s && s->currPattern()) {
        prepareCurrNotePitchSet();
        m_scaleCalcY->setMusicalScaleFoldOn(true);
        m_pianoRollWidget->setMusicalScale();
    }
    // Rebuilding can change the scroll range and so scroll the view. Saving is held off here so
    // that such a scroll does not replace the stored range before loadVision reads it; loadVision
    // saves the result itself.
    TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
    saver.setValue(false);
    if (m_scene)
        m_scene->rebuild();
    loadVision(false, 0, 0, false);
    update();
    fakeResize();
}

// ---- ruler click -----------------------------------------------------------------------

void SingPatternEditView::onRulerClickSeek(double, double tick, bool follow)
{
    // A click on the ruler moves the caret and may change the note selection. The selection is
    // compared before and after, so a click that changes nothing leaves no undo step.
    SingPatternEditState *s = state();
    if (!s || !m_scene)
        return;
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(s);
    s->askCaretChange(
        s->currTrackIndex(), static_cast<int>(m_scene->globalTickToScene(tick)), true);
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(s);
    if (before != after) {
        RIRUndoStack *stack = RIRUndoStack::instance();
        // The macro joins whatever hideShadows pushes and the selection command into one step for
        // undo.
        stack->beginMacro(QString());
        m_scene->hideShadows(nullptr);
        stack->push(new NoteSelectCommand(s, before, after));
        stack->endMacro();
    }
    if (follow)
        s->tryChangePlaybackPositionToCaret(true);
    // During playback a click pauses automatic page turning for a while, so the view does not jump
    // away from the clicked place.
    if (s->isPlaying() && mainStudioWidget())
        tempCancelAutoPage();
}

// ---- events ----------------------------------------------------------------------------

bool SingPatternEditView::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        // Caught here because QWidget::event uses Shift+Tab to move the keyboard focus before
        // keyPressEvent would see it. Returning true prevents that move, and leaving the event
        // unaccepted lets Qt offer it to the parent widgets.
        if (key->key() == Qt::Key_Backtab) {
            // The model lets one Shift+Tab through per 300 ms, however many views see it.
            if (RIRPatternToolbarModel *model = patternToolbarModel())
                model->handleTabKey();
            e->setAccepted(false);
            return true;
        }
        // Return sends playback back to its start position, except while a lyric is being typed,
        // where the key belongs to the text field. The event still continues to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_scene
            && !m_scene->hasNoteLRCEditing()) {
            if (TimelineGlobalState *global = TimelineGlobalState::instance())
                emit global->userResetPlaybackPositionAsked();
        }
    }
    return TimelineView::event(e);
}

void SingPatternEditView::mousePressEvent(QMouseEvent *e)
{
    // Runs before the press is passed on, so the items handling it already see the focus area of
    // the current tool.
    updateActionFocus();
    TimelineView::mousePressEvent(e);
}

void SingPatternEditView::mouseMoveEvent(QMouseEvent *e)
{
    // Finds the key to highlight under the mouse. The position gives a row, which is cut to a
    // whole number and, when folded, translated back to a pitch.
    const QPointF scenePos = mapToSceneF(roundedPoint(e->position()));
    int pitch = static_cast<int>(m_scaleCalcY->getSemitoneForPaintY(scenePos.y()));
    if (isFolded())
        pitch = m_scaleCalcY->getNormalToneForMSFoldOnTone(pitch);
    m_pianoRollWidget->setHoverPitch(pitch);
    TimelineView::mouseMoveEvent(e);
}

void SingPatternEditView::mouseReleaseEvent(QMouseEvent *e)
{
    // The band ends in the base and shares this release.
    const bool endsBand = isRubberBanding();
    // The release of a smoothing drag is that drag's undo step alone; no caret step after it.
    SingPatternEditState *s = state();
    const bool endsSmooth = s && s->toolMode() == PianoTools::PTM_Pitch
        && s->pitchModeTool() == PianoTools::PIT_Smooth && m_scene && m_scene->pitchLayer()
        && m_scene->pitchLayer()->smoothTool()->opState() == 2;
    // Cleared first so that the flag shows, after the base call, whether an item took the release.
    // If one did, no caret movement follows.
    e->setAccepted(false);
    TimelineView::mouseReleaseEvent(e);
    if (e->isAccepted() || endsSmooth || !s || !m_scene)
        return;

    // Which buttons may place the caret: either one with the pointer, the right one with the pen,
    // none with the scissors, and in pitch mode either one with the smooth tool alone.
    const Qt::MouseButton button = e->button();
    const bool leftOrRight = button == Qt::LeftButton || button == Qt::RightButton;
    bool allowed = false;
    if (s->toolMode() == PianoTools::PTM_Pitch) {
        allowed = s->pitchModeTool() == PianoTools::PIT_Smooth && leftOrRight;
    } else {
        switch (s->mouseModeTool()) {
        case PianoTools::PMT_Pen:
            allowed = button == Qt::RightButton;
            break;
        case PianoTools::PMT_Scissors:
            allowed = false;
            break;
        default:
            allowed = leftOrRight;
            break;
        }
    }
    if (!allowed)
        return;

    const QPointF scenePos = mapToSceneF(roundedPoint(e->position()));
    const int tick = m_scene->getCellConsideredTickForPaintX(scenePos.x(), CellMode::Round);
    if (isRubberBanding() || s->isPlaying())
        return;
    // A left click on an item belongs to that item. A right click goes on even over a note.
    if (button == Qt::LeftButton
        && !m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder).isEmpty())
        return;

    // A click inside the current range keeps the selection: with a range of 480 to 960, tick 720
    // changes nothing, while 1200 collapses the range to 1200. Both ends count as inside.
    const std::pair<double, double> range = s->horizontalSelectionRange();
    // A band's release must not undo the selection the band just made (a short band may end
    // left of its notes); the playhead still follows the caret it placed.
    if (!endsBand && (tick < range.first || tick > range.second)) {
        const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(s);
        SingNoteSelectionSnapshot after;
        after.horizontalSelectionRange = {tick, tick};
        after.horizontalSelectionExtend = 0;
        if (before != after)
            RIRUndoStack::instance()->push(new NoteSelectCommand(s, before, after));
    }
    s->tryChangePlaybackPositionToCaret(false);
}

void SingPatternEditView::focusInEvent(QFocusEvent *e)
{
    QGraphicsView::focusInEvent(e);
    if (SingPatternEditState *s = state())
        emit s->viewFocusChanged();
}

void SingPatternEditView::focusOutEvent(QFocusEvent *e)
{
    QGraphicsView::focusOutEvent(e);
    if (SingPatternEditState *s = state())
        emit s->viewFocusChanged();
}

void SingPatternEditView::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    // Minus one stands for no key and removes the hover highlight once the mouse has left.
    m_pianoRollWidget->setHoverPitch(-1);
    emit onMouseLeaveViewPort();
}

void SingPatternEditView::resizeEvent(QResizeEvent *e)
{
    // Guards against a resize that comes while the constructor has not yet created the key column.
    if (m_pianoRollWidget) {
        m_pianoRollWidget->setGeometry(QRect(QPoint(0, 0), m_pianoRollWidget->sizeHint()));
        m_leftShadow->setGeometry(viewport()->geometry());
        // The view's own rectangle: the shadow is its child.
        m_bottomShadow->setGeometry(rect());
        const QSize mute = m_muteControl->sizeHint();
        const QSize fold = m_foldControl->sizeHint();
        // The controls sit side by side from the left corner: with widths of 40 and 60 the menu
        // begins at x = 100.
        m_muteControl->setGeometry(QRect(QPoint(0, 0), mute));
        m_foldControl->setGeometry(QRect(QPoint(mute.width(), 0), fold));
        m_moreMenu->setGeometry(
            QRect(QPoint(mute.width() + fold.width(), 0), m_moreMenu->sizeHint()));
    }
    TimelineView::resizeEvent(e);
}

void SingPatternEditView::syncScroll()
{
    // The base goes first so that the scroll bar value used below is settled. The key column is an
    // ordinary child widget and does not scroll by itself, so it is moved by hand: with a top
    // margin of 30 and a scroll value of 200 it lands at y = -170, and the mask then begins at 200
    // in its own coordinates, which is 30 in the view.
    TimelineView::syncScroll();
    if (m_pianoRollWidget) {
        const int top = viewportMargins().top();
        const int y = top - verticalScrollBar()->value();
        m_pianoRollWidget->move(0, y);
        // The keys scrolled above the rows must not cover the ruler's row.
        m_pianoRollWidget->setMask(
            QRegion(0, top - y, m_pianoRollWidget->width(), std::max(0, height() - top)));
    }
    // Off while a range is loaded or the editor panel is hidden, so that scrolling caused by the
    // code is not stored as if the user had done it.
    if (m_shouldSaveVisionOnScroll)
        saveVision();
    if (SingPatternEditState *s = state()) {
        // The parameter view follows the same time axis and has to be repainted after each scroll.
        if (FacePView *params = s->paramsView())
            params->update();
    }
}

// ---- vertical zoom ---------------------------------------------------------------------

double SingPatternEditView::getSemitoneForViewPoint(const QPointF &point) const
{
    // Keeps the fraction of the pitch, which zooming needs in order to return precisely to the
    // same spot. The two edge methods below cut to a whole row when folded.
    const double row = m_scaleCalcY->getSemitoneForPaintY(mapToSceneF(point).y());
    return pitchForRow(row);
}

double SingPatternEditView::getSemitoneForViewTop() const
{
    const double row = m_scaleCalcY->getSemitoneForPaintY(mapToSceneF(QPointF(0, 0)).y());
    if (isFolded())
        return m_scaleCalcY->getNormalToneForMSFoldOnTone(static_cast<int>(row));
    return row;
}

double SingPatternEditView::getSemitoneForViewBottom() const
{
    // The last visible pixel is one less than the size: a viewport 600 high ends at 599.
    const QPointF corner(viewport()->width() - 1, viewport()->height() - 1);
    const double row = m_scaleCalcY->getSemitoneForPaintY(mapToSceneF(corner).y());
    if (isFolded())
        return m_scaleCalcY->getNormalToneForMSFoldOnTone(static_cast<int>(row));
    return row;
}

void SingPatternEditView::alignSemitoneToY(double pitch, double y)
{
    // Scrolls so that the pitch lies at viewport height y. If its row is painted at scene y 1200,
    // and y currently shows scene 900 at a scroll value of 800, the new value is 1200 - 900 + 800
    // = 1100. The scroll bar limits it to its own range, so near the ends the pitch may not reach
    // y.
    const double row = rowForPitch(pitch);
    const double py = m_scaleCalcY->getPaintYForSemitone(row);
    const double sy = mapToSceneF(QPointF(0, y)).y();
    QScrollBar *bar = verticalScrollBar();
    const double value = py - sy + bar->value();
    // Converting an infinite or NaN value to an integer has no defined result, so the scroll
    // position is left unchanged.
    if (!std::isfinite(value))
        return;
    bar->setValue(MathUtils::SaturatingTruncToInt(std::round(value)));
}

bool SingPatternEditView::wheelScaleYHandler(double delta, const QPointF &pos)
{
    // The pitch is read before the zoom; the scaler then needs it to bring the same pitch back
    // under the pointer through alignSemitoneToY.
    const double pitch = getSemitoneForViewPoint(roundedPoint(pos));
    m_yScaler->change(std::pow(kWheelZoomBase, delta / 120.0), pitch, pos.y());
    return true;
}

bool SingPatternEditView::nativeGestureEvent(QNativeGestureEvent *e)
{
    // The base sees every gesture first. Only a pinch with Alt held goes on to zoom vertically,
    // and its value is a relative change: 0.05 at a factor of 2 gives 2.1.
    const bool r = TimelineView::nativeGestureEvent(e);
    if (e->gestureType() == Qt::ZoomNativeGesture
        && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
        const QPointF p = viewport()->mapFromGlobal(e->globalPosition());
        const double pitch = getSemitoneForViewPoint(p);
        const double factor = m_scaleCalcY->scaleFactor() * (1 + e->value());
        // A factor outside the limits is dropped, not clamped, and the base's answer is returned.
        if (m_scaleCalcY->factorInRange(factor)) {
            setScaleY(factor);
            alignSemitoneToY(pitch, p.y());
            e->accept();
            return true;
        }
    }
    return r;
}

void SingPatternEditView::scaleBarZoomBeginY(int anchor)
{
    // Remembers the state at the start of a scroll bar drag. A nonzero anchor holds the bottom
    // edge still and zero holds the top edge; the anchor is stored as a pitch so that it survives
    // the change of scale.
    m_scaleBarStartFactorY = m_scaleCalcY->scaleFactor();
    if (anchor != 0) {
        const QPoint corner(viewport()->width() - 1, viewport()->height() - 1);
        m_scaleBarAnchorSemitone
            = pitchForRow(m_scaleCalcY->getSemitoneForPaintY(mapToScene(corner).y()));
        m_scaleBarAnchorY = viewport()->height() - 1;
    } else {
        m_scaleBarAnchorSemitone
            = pitchForRow(m_scaleCalcY->getSemitoneForPaintY(mapToScene(QPoint(0, 0)).y()));
        m_scaleBarAnchorY = 0;
    }
}

void SingPatternEditView::scaleBarZoomStepY(double ratio)
{
    SingPatternEditState *s = state();
    // Zooming by hand during playback stops the page following, even if the ratio turns out
    // unusable.
    if (s && s->isPlaying())
        setEnablePlaybackPageSync(false);
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // ratios; the division below relies on it.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return;
    // The ratio is relative to the start of the drag, not to the previous step, so steps do not
    // accumulate. A start factor of 2 and a ratio of 0.5 lead to 4: a shorter handle means a
    // closer view.
    m_scaleBarAnimationY->animateTo(m_scaleCalcY->scaleFactor(), m_scaleBarStartFactorY / ratio,
        animationTime(kScaleBarZoomSeconds));
}

// ---- vision ----------------------------------------------------------------------------

void SingPatternEditView::saveVision()
{
    // Stores the visible range in the state. The horizontal factor is always taken from the view,
    // but the vertical part only from an active, visible view with some height; otherwise the old
    // vertical values are carried over, since a collapsed view would report useless ones.
    SingPatternEditState *s = state();
    if (!s || !s->currPattern())
        return;
    const SingPatternEditVision old = s->vision();
    const SingPatternEditVision fresh(s);
    SingPatternEditVision next;
    next.horScaleFactor = fresh.horScaleFactor;
    if (s->isEditActive() && isVisible() && viewport()->height() != 0) {
        next.verScaleFactor = fresh.verScaleFactor;
        next.topSemitone = fresh.topSemitone;
    } else {
        next.verScaleFactor = old.verScaleFactor;
        next.topSemitone = old.topSemitone;
    }
    s->setVision(next);
    emit s->visionMayChanged();
}

void SingPatternEditView::loadVision(
    bool useHorRange, double beginTick, double endTick, bool ignoreVertical)
{
    // Three ways to set the time axis: (true, 480, 960) fits that range, (true, 480, 480) centres
    // on 480 at the current scale, and false restores the stored scale around the current left
    // edge. A reversed range such as (true, 960, 480) also falls back to the stored scale.
    SingPatternEditState *s = state();
    if (!s || !s->currPattern())
        return;
    if (!s->isEditActive() || !viewVisible()) {
        QOV_LOG_INFO << "loadVision: Called when viewport may not be visible. Vertical vision "
                        "load will be ignored.";
        // Without a visible viewport its height cannot be relied on, so the vertical alignment is
        // left for loadVisionIfVerticalInvalid.
        ignoreVertical = true;
    }
    const bool ticksEqual
        = std::abs(beginTick - endTick) * 1e12 <= std::min(std::abs(beginTick), std::abs(endTick));
    const bool range = useHorRange && beginTick < endTick && !ticksEqual;
    // Equal ticks centre the view only if they are not negative; an equal negative pair leaves the
    // horizontal position untouched.
    const bool centre = useHorRange && beginTick >= 0 && endTick >= 0
        && std::abs(beginTick - endTick) * 1e12 <= std::min(beginTick, endTick);

    const SingPatternEditVision v = s->vision();
    // With nothing usable stored, the default view is built first and the requested range or
    // centre is applied on top of it.
    if (!v.isValid()) {
        useDefaultVision();
        if (range)
            applyHorVision(beginTick, endTick);
        if (centre)
            centerOnTick(beginTick);
        saveVision();
        return;
    }

    // Setting scale and position scrolls in several steps. Saving is held off so that a
    // half-finished state is not stored; the explicit saveVision at the end writes the final one.
    TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
    saver.setValue(false);
    if (range) {
        applyHorVision(beginTick, endTick);
    } else if (!(useHorRange && ticksEqual)) {
        // The left tick has to be read before the scale changes, because afterwards the same pixel
        // shows another tick.
        const double t = getTickForViewBegin();
        setScaleX(v.horScaleFactor);
        alignTickToX(t, 0);
    }
    if (centre)
        centerOnTick(beginTick);
    if (!ignoreVertical) {
        setScaleY(v.verScaleFactor);
        alignSemitoneToY(v.topSemitone, 0);
    }
    saveVision();
}

void SingPatternEditView::useDefaultVision()
{
    // Frames the whole pattern. With notes it fits the clip in time and the used pitches in
    // height; without notes it falls back to scale 1, tick 0 and the middle row.
    SingPatternEditState *s = state();
    if (!s || !s->currPattern())
        return;
    const std::shared_ptr<SingPattern> pattern = s->currPattern();
    TimelineUtils::ShouldSaveVisionOnScrollStateSaver saver(this);
    saver.setValue(false);
    const double height = viewport()->height();
    if (pattern->noteCount() > 0) {
        applyHorVision(pattern->clipPos(), pattern->clipPos() + pattern->clipDur());
        // Start values beyond the MIDI range of 0 to 127 at the low side and at its bottom for the
        // high side, so the first note replaces them as needed.
        int lo = 128;
        int hi = 0;
        for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
            lo = std::min(lo, note->pitch());
            hi = std::max(hi, note->pitch());
        }
        // From here lo and hi are rows. The margin of two below then means two visible rows,
        // whichever pitches those are.
        if (isFolded()) {
            lo = m_scaleCalcY->getMSFoldOnToneForNormalTone(lo, true);
            hi = m_scaleCalcY->getMSFoldOnToneForNormalTone(hi, true);
        }
        if (s->isEditActive() && viewVisible()) {
            // Notes from 60 to 72 are fitted as 58 to 74 and centred on 66. The centre is a row,
            // so it is turned back into a pitch, which alignSemitoneToY expects.
            setScaleY(m_scaleCalcY->calculateScaleFactor(lo - 2, hi + 2, height));
            const double m = lo + std::abs(hi - lo) / 2.0;
            alignSemitoneToY(pitchForRow(m), height / 2);
        }
    } else {
        setScaleX(1);
        alignTickToX(0, 0);
        setScaleY(1);
        // Half a row is allowed here: 128 tones give row 63.5, which puts the middle of the
        // keyboard at half height.
        alignSemitoneToY(pitchForRow((m_scaleCalcY->toneCount() - 1) / 2.0), height / 2);
    }
    saveVision();
}

std::pair<double, double> SingPatternEditView::getVisionHorRange() const
{
    SingPatternEditState *s = state();
    if (!s || !s->currPattern())
        return {0, 0};
    return {getTickForViewBegin(), getTickForViewEnd()};
}

std::pair<double, double> SingPatternEditView::getVisionVerRange() const
{
    SingPatternEditState *s = state();
    if (!s || !s->currPattern())
        return {0, 0};
    // Higher pitches are drawn further up, so the bottom comes first to give the range in rising
    // order.
    return {getSemitoneForViewBottom(), getSemitoneForViewTop()};
}

void SingPatternEditView::loadVisionIfVerticalInvalid()
{
    SingPatternEditState *s = state();
    if (s && s->currPattern() && !s->vision().verValid())
        loadVision(false, 0, 0, false);
}

void SingPatternEditView::showEvent(QShowEvent *)
{
    // A hidden view cannot store a vertical range, so the first showing is a chance to supply one.
    // A valid range is left alone.
    loadVisionIfVerticalInvalid();
}

void SingPatternEditView::onViewFoldVisibleChanged(bool visible)
{
    // Saving stops at once when the panel folds away, before shrinking can scroll the view and
    // spoil the stored range.
    if (!visible) {
        m_shouldSaveVisionOnScroll = false;
        return;
    }
    // Waits for the next turn of the event loop, so that layout work already under way can finish
    // and the viewport has its new size. Passing this as context drops the call if the view is
    // destroyed meanwhile.
    QTimer::singleShot(0, this, [this]() {
        SingPatternEditState *s = state();
        if (s && s->currPattern()) {
            if (s->vision().horValid()) {
                loadVision(false, 0, 0, false);
            } else {
                // Passing the caret as both ends makes loadVision centre on it.
                const double c = static_cast<int>(s->caretTick());
                loadVision(true, c, c, false);
            }
        }
        // Switched on again only after loading; the save that follows stores what is now visible.
        m_shouldSaveVisionOnScroll = true;
        if (s && s->currPattern())
            saveVision();
    });
}

// ---- rubber band -----------------------------------------------------------------------

bool SingPatternEditView::canRubberBandProvider(QMouseEvent *e) const
{
    SingPatternEditState *s = state();
    if (s && s->toolMode() == PianoTools::PTM_Pitch
        && s->pitchModeTool() == PianoTools::PIT_Smooth) {
        // With the smooth tool a press on one of its own handles must start a smoothing drag, so a
        // band may begin only where the tool hovers over nothing.
        NotePitchLayer *layer = m_scene ? m_scene->pitchLayer() : nullptr;
        return layer && layer->smoothTool() && layer->smoothTool()->hoverOnNone();
    }
    return TimelineView::canRubberBandProvider(e);
}

void SingPatternEditView::rubberBandSelectBeginCallback(
    const QPointF &pressScenePos, const QPointF &)
{
    SingPatternEditState *s = state();
    if (!s || !m_scene)
        return;
    // Kept for the end callback, which compares it with the final selection to build the undo
    // step. The press tick is the fixed end of the band while dragging.
    m_rubberBandStartSnapshot = SingNoteSelectionSnapshot::takeSnapshot(s);
    m_rubberBandPressTick
        = m_scene->getCellConsideredTickForPaintX(pressScenePos.x(), CellMode::Round);
}

bool SingPatternEditView::rubberBandItemSelectFilter(QGraphicsItem *item)
{
    if (!m_scene || !item)
        return false;
    // Items that are not graphics objects or not notes give null and are refused. The tests below
    // also refuse copies shown during a drag and preview notes marked as deleted, which should not
    // become part of a selection.
    auto *note = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject());
    if (!note || !m_scene->containsNoteItem(note) || note->isDragCopyPreviewItem())
        return false;
    if (note->isPreview() && (note->isPreviewDelete() || note->shadowDelete()))
        return false;
    return true;
}

void SingPatternEditView::rubberBandSelectNewTurnSelectedCallback(
    const QSet<QGraphicsItem *> &items)
{
    SingPatternEditState *s = state();
    if (!s || !s->editingPianoHintEnabled())
        return;
    // Sounds the notes that have just come into the band, provided the piano hint is enabled.
    for (QGraphicsItem *item : items) {
        if (auto *note = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject()))
            s->hintPitch(note->viewPitch(), false);
    }
}

void SingPatternEditView::rubberBandSelectingCallback(
    const QRectF &bandSceneRect, const QPointF &cursorScenePos)
{
    SingPatternEditState *s = state();
    if (!s || !m_scene)
        return;
    // Derives the range from the notes selected so far before the band widens it. A band without
    // width stops after this step and leaves the caret where it was.
    s->updateHorizontalSelectionFromSelectedNotes();
    const std::pair<double, double> range = s->horizontalSelectionRange();
    const double b = range.first;
    const double e = range.second;
    const double x = s->horizontalSelectionExtend();
    if (!(bandSceneRect.width() > 0))
        return;
    // The extend is the distance from this left point to the start of the range. With a start of
    // 480 and an extend of 40 it is 440; if the band moves the start to 450, the extend becomes
    // 10, and moving past 440 makes it 0.
    const double left = x == 0 ? 0 : b - x;

    int t = m_scene->getCellConsideredTickForPaintX(cursorScenePos.x(), CellMode::Round);
    TimelineUtils::makeTickValid(s, t, true);
    // The difference is signed: a short drag to the left falls below the half limit and snaps back
    // to the press tick, while drags of 15 ticks or more in either direction keep their position.
    const int d = t - m_rubberBandPressTick;
    if (std::abs(d) < kBandLeastTicks)
        t = d < kBandSnapHalf ? m_rubberBandPressTick : m_rubberBandPressTick + kBandLeastTicks;

    double lo = std::min(t, m_rubberBandPressTick);
    double hi = std::max(t, m_rubberBandPressTick);
    // Joins the band with the span of the selected notes, so a note only partly covered is still
    // included whole. An empty span is skipped, or its tick would stretch the range.
    if (b < e && !fuzzyEqual(b, e)) {
        lo = std::min(lo, b);
        hi = std::max(hi, e);
    }
    const double extend = x == 0 ? 0 : std::max(0.0, lo - left);
    s->setHorizontalSelectionRange(std::make_pair(lo, hi), extend);
    // The caret follows the start of the range as it stands in the state after the change.
    s->askCaretChange(
        s->currTrackIndex(), static_cast<int>(s->horizontalSelectionRange().first), false);
}

void SingPatternEditView::drawRubberBandRect(QPainter *painter, const QRectF &rect)
{
    // The view was told not to save the painter around drawing, so changes to pen and brush must
    // be undone here or they would leak into what is painted next.
    painter->save();
    painter->setBrush(Qt::NoBrush);
    QPen pen(Qt::white);
    pen.setDashPattern({4, 4});
    painter->setPen(pen);
    painter->drawRect(rect);
    painter->restore();
}

void SingPatternEditView::rubberBandSelectEndCallback(
    const QRectF &, const QPointF &, const QSet<QGraphicsItem *> &, QGraphicsItem *)
{
    SingPatternEditState *s = state();
    if (!s || !m_scene)
        return;
    // With nothing selected, a remembered note would be a stale starting point for later
    // selection.
    if (m_scene->selectedItems().isEmpty())
        s->setLastSingleSelectTriggeredNote(nullptr);
    // Collects the changes of the whole band drag as children of one command. Children belong to
    // their parent, so if none is added the unique pointer deletes it and no undo step appears;
    // otherwise release hands ownership to the stack.
    auto parent = std::make_unique<QUndoCommand>();
    const SingNoteSelectionSnapshot now = SingNoteSelectionSnapshot::takeSnapshot(s);
    if (now != m_rubberBandStartSnapshot)
        new NoteSelectCommand(s, m_rubberBandStartSnapshot, now, parent.get());
    m_scene->hideShadowOnNotSelectedNotes(parent.get());
    if (parent->childCount() > 0)
        RIRUndoStack::instance()->push(parent.release());
}
