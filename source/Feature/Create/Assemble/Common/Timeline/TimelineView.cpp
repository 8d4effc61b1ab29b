/*
 * Shows a scene along a horizontal time axis and keeps zoom, scroll position, ruler, playhead and
 * rubber band in step. Zoom requests change the factor in m_scaleCalcX, whose scaleChanged signal
 * refreshes the ruler, the band and the visible range. Scrolling to a place goes through
 * alignTickToX, which puts a tick at a viewport x; page turns animate that x, and anchored zooms
 * call it after the scale has changed. Mouse handlers record a press, turn a long enough drag into
 * a band and report it through virtual hooks. User actions that move the view sideways during
 * playback switch automatic paging off.
 */
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Feature/Create/Assemble/Common/RubberBandLayer.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Settings/SettingsHelper.h"
#include "Test/Unit/TestManager.h"

namespace {

constexpr double kTimelineScaleBase = 32.0;
constexpr double kWheelZoomBase = 1.4;
constexpr double kScaleBarZoomSeconds = 0.1;
constexpr double kCaretCenterSeconds = 0.15;
// Share of the viewport width at which a page turn leaves the playhead.
constexpr double kPageLandingShare = 0.1;

// While a TestManager exists it decides the duration, so tests can alter how long animations take.
double animationTime(double seconds)
{
    const TestManager *manager = TestManager::instance();
    return manager ? manager->getAnimationTime(seconds) : seconds;
}

// Gives null as soon as one link is absent (manager, studio widget or assembler), so the result
// must be tested before use.
RIRTopbarModel *topbarModel()
{
    CreateManager *manager = CreateManager::instance();
    if (!manager)
        return nullptr;
    auto *studio = qobject_cast<MainStudioWidget *>(manager->getMainStudioWidget());
    if (!studio || !studio->assembler())
        return nullptr;
    return studio->assembler()->topbarModel();
}

// Ticks computed from x carry rounding noise; an edge tick must still count as visible.
bool fuzzyEqual(double a, double b)
{
    // The tolerance is relative, about one part in 10^12: at tick 1000000 a difference of
    // 0.0000001 passes. If either value is 0, only an exact match does.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

// ---- XScaler ---------------------------------------------------------------------------

TimelineView::XScaler::XScaler(TimelineView *view)
    : AxisZoom([view]() { return view->scaleCalcX(); },
          [view](double tick, double x) { view->alignTickToX(tick, x); },
          [view]() { view->tempCancelAutoPage(); }, "zoom")
{ }

// ---- PageAnimator ----------------------------------------------------------------------

TimelineView::PageAnimator::PageAnimator(TimelineView *view)
    : m_view(view)
    , m_animation(
          [view]() -> double {
              // This callback reports where the playhead is now, in viewport pixels. The playback
              // position is global time and has to be made scene time before the scene can place
              // it.
              TimelineGraphicsScene *scene = view->scene();
              TimelineState *state = view->state();
              if (!scene || !state)
                  return 0;
              const double sceneX
                  = scene->getPaintXForTime(scene->globalTimeToScene(state->currPlaybackPosition()));
              return std::round(view->mapFromSceneF(QPointF(sceneX, 0)).x());
          },
          [this](double value) { m_view->alignTickToX(m_tick, value); }, nullptr)
{
    if (AnimationPath *path = SettingsHelper::PageAnimationPath())
        m_animation.setPath(path);
}

// Scrolls so that the tick glides from its present viewport x to the given x. Each animated value
// goes to alignTickToX together with m_tick, so the view moves while the tick stays the reference.
void TimelineView::PageAnimator::page(double tick, double x, double seconds)
{
    TimelineGraphicsScene *scene = m_view->scene();
    if (!scene)
        return;
    const double start = m_view->mapFromSceneF(QPointF(scene->getPaintXForTick(tick), 0)).x();
    // Must be set before animateTo, whose callback aligns this tick.
    m_tick = tick;
    AnimationPath *path = SettingsHelper::PageAnimationPath();
    // The path is asked for at each page turn, so a changed setting applies from the next one.
    // Without a configured path the motion is linear.
    m_animation.setPath(path ? path : AnimationPathSVT::Linear->clone());
    const double now = AnimationManager::Time();
    // For zero or negative seconds the end is now, so pagging() is false at once and does not hold
    // back the next page turn.
    m_endTime = seconds > 0 ? now + seconds : now;
    m_animation.animateTo(start, x, seconds);
}

bool TimelineView::PageAnimator::pagging() const
{
    return AnimationManager::Time() < m_endTime;
}

// ---- GuardedItemPtr --------------------------------------------------------------------

TimelineView::GuardedItemPtr::GuardedItemPtr(QGraphicsItem *item)
    : m_item(item)
{
    // Only a QGraphicsObject is a QObject whose deletion can be noticed. A plain item, and a null
    // one, is kept without a guard and logged.
    if (QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr) {
        m_guarded = true;
        m_guard = object;
    } else {
        QOV_LOG_WARN << "Non QObject" << item << "being passed to guardedItem.";
    }
}

QSet<QGraphicsItem *> TimelineView::GuardedItemPtr::fromGuardedItems(
    const QSet<GuardedItemPtr> &items)
{
    QSet<QGraphicsItem *> result;
    for (const GuardedItemPtr &p : items) {
        // Items that have died since they were stored are dropped here, so the set holds no
        // pointer to a deleted guarded object.
        if (p.isAlive())
            result.insert(p.m_item);
    }
    return result;
}

// ---- TimelineView ----------------------------------------------------------------------

TimelineView::TimelineView(const std::function<int()> &gridProvider,
    const std::function<double()> &maxFactorProvider, const CalcFactory &calcFactory,
    const RulerFactory &rulerFactory, TimelineState *state, QWidget *parent)
    : RIRGraphicsView(parent)
    , m_state(state)
    , m_pageAnimator(this)
{
    // Both factories are called further down, and the view cannot work without the calculator and
    // the ruler they make.
    if (!calcFactory || !rulerFactory)
        A_UNREACHABLE();
    if (m_state)
        m_state->setView(this);

    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, QColor(0x20, 0x22, 0x26));
        pal.setColor(group, QPalette::Base, QColor(0x20, 0x22, 0x26));
    }
    setPalette(pal);
    setAutoFillBackground(true);
    setLineWidth(0);
    setFrameStyle(0);
    setFocusPolicy(Qt::StrongFocus);
    setCacheMode(QGraphicsView::CacheNone);
    // A timeline shows thousands of small items, each of which would save and restore the
    // painter; the timeline scene's passes and the items of its views leave it as they found
    // it. A view whose items do not clears the flag.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);

    // The bounds are passed as callbacks because they change later: the lower one depends on the
    // viewport width and the scene's length at the time it is asked.
    m_scaleCalcX = calcFactory(this, kTimelineScaleBase, 1.0, gridProvider,
        [this]() { return minScaleFactorProvider(); }, maxFactorProvider);
    A_ASSERT(m_scaleCalcX);

    // Each animation step scales first and aligns second, since the anchor tick's scene x is only
    // known under the new scale. The other order would let the anchor drift away from its edge.
    m_scaleBarAnimation = new Animation<double>(
        [this]() { return m_scaleCalcX->scaleFactor(); },
        [this](double value) {
            setScaleX(value);
            alignTickToX(m_scaleBarAnchorTick, m_scaleBarAnchorX);
        },
        AnimationPathSVT::OutCubic->clone());

    // A new scale moves everything drawn by tick, so cached content, ruler, an active band and the
    // visible range are all refreshed from this one signal, whoever changed the factor.
    connect(m_scaleCalcX, &RIRScaleAxisCalculator::scaleChanged, this, [this]() {
        resetCachedContent();
        syncScroll();
        relayoutTlWidget();
        updateRubberBand();
        visionUpdate();
    });
    if (m_state) {
        // Qt calls slots in the order they were connected, so the calculator recomputes its cell
        // spacing before the view's own handlers for the same signals, connected further down,
        // run.
        connect(m_state, &TimelineState::userCellChanged, m_scaleCalcX,
            &RIRTimelineScaleXAxisCalculator::recalcCellSpacing);
        connect(m_state, &TimelineState::beatsPerBarChanged, m_scaleCalcX,
            &RIRTimelineScaleXAxisCalculator::recalcCellSpacing);
    }

    m_tlWidget = rulerFactory(m_state, this);
    A_ASSERT(m_tlWidget);
    // The top margin makes room for the ruler. The margins of -1 let the viewport reach one pixel
    // past the right and bottom edges. tlSetContentMargin must keep the same values.
    setViewportMargins(0, m_tlWidget->geometry().height(), -1, -1);

    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TimelineView::syncScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TimelineView::syncScroll);
    connect(m_tlWidget, &TimelineRulerWidget::scaleChangeAsked, this, &TimelineView::setScaleX);
    connect(m_tlWidget, &TimelineRulerWidget::alignTickToXAsked, this,
        [this](double tick, double x) {
            // alignTickToX takes a viewport x, so the left margin comes off first: an x of 300
            // with a margin of 80 becomes 220.
            alignTickToX(tick, x - viewportMargins().left());
            tempCancelAutoPage();
        });
    connect(m_tlWidget, &TimelineRulerWidget::scaleAndAlignAsked, this,
        [this](double multiplier, double tick, double x) {
            m_xScaler->change(multiplier, tick, x - viewportMargins().left());
            tempCancelAutoPage();
        });
    connect(m_tlWidget, &TimelineRulerWidget::scrollEventAsked, this,
        [this](QWheelEvent *event) { wheelEvent(event); });
    if (m_state) {
        connect(m_state, &TimelineState::tempoChanged, this, [this]() {
            visionUpdate();
            m_tlWidget->update();
        });
        // The lower bound follows the tempo (it depends on the scene's length).
        connect(m_state, &TimelineState::tempoChanged, this,
            [this]() { setScaleX(m_scaleCalcX->scaleFactor()); });
        connect(m_state, &TimelineState::beatsPerBarChanged, this, [this]() {
            visionUpdate();
            m_tlWidget->update();
        });
        connect(m_state, &TimelineState::userCellChanged, this, [this]() {
            resetCachedContent();
            m_tlWidget->update();
            visionUpdate();
        });
        // Every change of the playback position lands in followPlayback, which decides for itself
        // whether a page turn is due.
        connect(m_state, &TimelineState::currPlaybackPositionChanged, this,
            [this]() { followPlayback(); });
    }

    RIRGraphicsViewScrollBar *horBar = horizontalOverlayBar();
    horBar->setUserCanChangeScale(true);
    // A drag on the bar's scale handle comes in two stages: the begin signal fixes the anchor and
    // the starting factor, and the step signals are measured against them.
    connect(horBar, &RIRGraphicsViewScrollBar::userAskChangeScaleBegin, this,
        [this](RIRGraphicsViewScrollBar::UserScaleChangeAnchor anchor) {
            scaleBarZoomBegin(anchor);
        });
    connect(horBar, &RIRGraphicsViewScrollBar::userAskChangeScale, this,
        [this](double ratio) { scaleBarZoomStep(ratio); });
    connect(horBar, &RIRGraphicsViewScrollBar::valueChangedByUser, this,
        [this]() { tempCancelAutoPage(); });

    // Fills the strip above the scene's left padding. It ignores the mouse and lies under the
    // ruler, so it takes neither clicks nor space from it.
    m_cornerWidget = new QFrame(this);
    m_cornerWidget->setAutoFillBackground(true);
    m_cornerWidget->setFrameStyle(0);
    m_cornerWidget->setStyleSheet(QStringLiteral("background-color: #16181D;"));
    m_cornerWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cornerWidget->stackUnder(m_tlWidget);

    // The layer lies on top of the view but lets mouse events through; otherwise it would cut off
    // the drag that draws the band.
    m_rubberBandLayer = new RubberBandLayer(this);
    m_rubberBandLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rubberBandLayer->setAttribute(Qt::WA_TranslucentBackground);
    m_rubberBandLayer->raise();

    // Scrolling moves the scene beneath a resting pointer, so the band has to be recomputed
    // without a mouse move.
    connect(horBar, &QAbstractSlider::valueChanged, this, &TimelineView::updateRubberBand);
    connect(verticalOverlayBar(), &QAbstractSlider::valueChanged, this,
        &TimelineView::updateRubberBand);
    // Until this point setScaleX finds no scaler and sets the factor on the calculator directly.
    m_xScaler = new XScaler(this);
    if (WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(this)) {
        connect(detector, &WidgetDprChangeDetector::devicePixelRatioChanged, this,
            [this]() { rebuildViewCursorForDpr(); });
    }
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        connect(global, &TimelineGlobalState::loopChanged, this, &TimelineView::visionUpdate);
}

// Supplies the standard calculator and ruler through the two factories and leaves all the setup to
// the constructor above.
TimelineView::TimelineView(const std::function<int()> &gridProvider,
    const std::function<double()> &maxFactorProvider, TimelineState *state, QWidget *parent)
    : TimelineView(
          gridProvider, maxFactorProvider,
          [](QObject *p, double base, double factor, const std::function<int()> &cells,
              const std::function<double()> &minF, const std::function<double()> &maxF) {
              return new RIRTimelineScaleXAxisCalculator(p, base, factor, cells, minF, maxF);
          },
          [](TimelineState *s, TimelineView *v) { return new TimelineRulerWidget(s, v); }, state,
          parent)
{ }

TimelineView::~TimelineView()
{
    // The animation goes first because its steps call setScaleX, which uses m_xScaler. With that
    // pointer null, a later setScaleX falls back to the calculator.
    delete m_scaleBarAnimation;
    m_scaleBarAnimation = nullptr;
    delete m_xScaler;
    m_xScaler = nullptr;
}

TimelineGraphicsScene *TimelineView::scene() const
{
    // Null both when no scene is set and when the scene is of another class, which is why the
    // methods below test it.
    return qobject_cast<TimelineGraphicsScene *>(QGraphicsView::scene());
}

TimelineState *TimelineView::state() const
{
    return m_state;
}

// Finds the factor at which the whole scene just fills the viewport, from width = scaleBase / 960
// * factor * duration. A width of 1000 and 96000 ticks at a base of 32 give 1000 / (32 / 960) /
// 96000 = 0.3125.
double TimelineView::minScaleFactorProvider() const
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    double w = viewport()->width();
    // A viewport without width would give a bound of 0 or less, so it counts as one pixel wide.
    if (w <= 0) {
        QOV_LOG_WARN << "viewport()->width() <= 0, seeing as 1";
        w = 1;
    }
    const double dur = s->tickDur();
    // An empty scene has no meaningful "whole scene" zoom: no lower bound.
    if (!(dur > 0))
        return 0;
    return w / (m_scaleCalcX->scaleBase() / 960.0) / dur;
}

// ---- conversions -----------------------------------------------------------------------

double TimelineView::getPaintXForTick(double tick) const
{
    // This and the conversions below go through scene coordinates: the scene turns ticks or
    // seconds into scene x, and the view maps that to viewport x, or the reverse. Without a scene
    // they return 0, which cannot be told from a real 0.
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    return mapFromSceneF(QPointF(s->getPaintXForTick(tick), 0)).x();
}

double TimelineView::getTickForPaintX(double x) const
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    return s->getTickForPaintX(mapToSceneF(QPointF(x, 0)).x());
}

double TimelineView::getPaintXForTime(double sec) const
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    return mapFromSceneF(QPointF(s->getPaintXForTime(sec), 0)).x();
}

double TimelineView::getTimeForPaintX(double x) const
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    return s->getTimeForPaintX(mapToSceneF(QPointF(x, 0)).x());
}

int TimelineView::getCelledTickForPaintX(double x, CellMode mode) const
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    return s->getCelledTickForPaintX(mapToSceneF(QPointF(x, 0)).x(), mode);
}

int TimelineView::getCellConsideredTickForPaintX(double x, CellMode mode) const
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return 0;
    return s->getCellConsideredTickForPaintX(mapToSceneF(QPointF(x, 0)).x(), mode);
}

double TimelineView::getTickForViewBegin() const
{
    return getTickForPaintX(0);
}

double TimelineView::getTickForViewEnd() const
{
    return getTickForPaintX(viewport()->width());
}

double TimelineView::getTimeForViewBegin() const
{
    return getTimeForPaintX(0);
}

double TimelineView::getTimeForViewEnd() const
{
    return getTimeForPaintX(viewport()->width());
}

double TimelineView::visionViewTime() const
{
    // Measured in seconds between the edges, so the same zoom spans a different time when the
    // tempo changes.
    return getTimeForViewEnd() - getTimeForViewBegin();
}

bool TimelineView::isCaretInVision() const
{
    if (!m_state || !scene())
        return false;
    const double caret = m_state->caretTick();
    const double begin = getTickForViewBegin();
    const double end = getTickForViewEnd();
    return (caret >= begin || fuzzyEqual(caret, begin)) && (caret <= end || fuzzyEqual(caret, end));
}

bool TimelineView::viewVisible() const
{
    // Being shown is not enough: a viewport squeezed to zero height counts as not visible.
    return isVisible() && viewport()->isVisible() && viewport()->height() > 0;
}

// ---- scrolling -------------------------------------------------------------------------

void TimelineView::alignTickToX(double tick, double x)
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return;
    QScrollBar *bar = horizontalScrollBar();
    // Adds to the bar the distance between where the tick is and what x shows now. If the tick is
    // at scene x 500, viewport x 100 shows 450 and the bar is at 350, the new value is 400, which
    // brings 500 under x 100.
    const double value = s->getPaintXForTick(tick) - mapToSceneF(QPointF(x, 0)).x() + bar->value();
    // NaN or infinity from the conversions must not be turned into a bar position. A finite value
    // beyond the bar's range is limited by QScrollBar::setValue, so near the ends the tick may
    // stop short of x.
    if (!std::isfinite(value))
        return;
    // std::round: halves away from zero.
    bar->setValue(MathUtils::SaturatingTruncToInt(std::round(value)));
}

void TimelineView::centerOnTick(double tick)
{
    alignTickToX(tick, 0.5 * viewport()->width());
}

void TimelineView::scrollCaretToHorCenter()
{
    TimelineGraphicsScene *s = scene();
    // A caret outside the scene has no place to scroll to, so the view stays where it is.
    if (!s || !m_state || !s->isCaretInScene())
        return;
    animatedPage(m_state->caretTick(), viewport()->width() / 2, animationTime(kCaretCenterSeconds));
}

void TimelineView::animatedPage(double tick, double x, double seconds)
{
    m_pageAnimator.page(tick, x, seconds);
}

void TimelineView::applyHorVision(double beginTick, double endTick)
{
    TimelineGraphicsScene *s = scene();
    if (!s)
        return;
    // The guard covers both the scaling and the scrolling below and puts the switch back on
    // leaving the function. fromTlView knows only the two pattern editors, so no other kind of
    // view may get here with a scene.
    auto saver = TimelineUtils::ShouldSaveVisionOnScrollStateSaver::fromTlView(this);
    saver.setValue(false);
    // The calculator wants global ticks, while the parameters are scene ticks, as alignTickToX
    // expects.
    const double factor = m_scaleCalcX->calculateScaleFactorByTick(
        s->sceneTickToGlobal(beginTick), s->sceneTickToGlobal(endTick), viewport()->width());
    // Scale before aligning: the scene x of beginTick depends on the factor.
    setScaleX(factor);
    alignTickToX(beginTick, 0);
}

// ---- zoom ------------------------------------------------------------------------------

bool TimelineView::setScaleX(double newScale)
{
    if (m_xScaler)
        m_xScaler->set(newScale);
    else
        m_scaleCalcX->setScaleFactor(newScale);
    // Tells whether the requested factor was within the bounds; it does not return the factor that
    // was applied.
    return m_scaleCalcX->factorInRange(newScale);
}

bool TimelineView::setScaleY(double newScale)
{
    if (YScaler *scaler = scalerY())
        scaler->set(newScale);
    // Without a vertical calculator there is nothing to scale, and the answer is false.
    return m_scaleCalcY ? m_scaleCalcY->factorInRange(newScale) : false;
}

bool TimelineView::wheelScaleXHandler(double delta, const QPointF &pos)
{
    // One wheel notch is 120, so a notch forward zooms by 1.4, half a notch by about 1.18 and a
    // notch back by 1 / 1.4, about 0.71. Equal turns there and back cancel out.
    const double multiplier = std::pow(kWheelZoomBase, delta / 120.0);
    const QPointF rounded(std::round(pos.x()), std::round(pos.y()));
    // The tick under the pointer is read before the zoom, so that it can be put back under the
    // pointer afterwards.
    const double tick = m_scaleCalcX->getTickForPaintX(mapToSceneF(rounded).x());
    m_xScaler->change(multiplier, tick, pos.x());
    return true;
}

bool TimelineView::wheelScaleYHandler(double, const QPointF &)
{
    // Returning false means not handled, and wheelEvent goes on to its next case. A view with a
    // vertical zoom overrides this.
    return false;
}

bool TimelineView::nativeGestureEvent(QNativeGestureEvent *event)
{
    if (event->gestureType() != Qt::ZoomNativeGesture)
        return false;
    const QPointF p = viewport()->mapFromGlobal(event->globalPosition());
    // With Alt held the pinch is left alone and reported as not handled.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)
        return false;
    const double tick = m_scaleCalcX->getTickForPaintX(mapToSceneF(p).x());
    // The gesture's value is a relative change: 0.1 at a factor of 2 gives 2.2.
    const double factor = (event->value() + 1) * m_scaleCalcX->scaleFactor();
    // A pinch that would leave the range is dropped whole rather than cut to the limit.
    if (!m_scaleCalcX->factorInRange(factor))
        return false;
    setScaleX(factor);
    alignTickToX(tick, p.x());
    event->accept();
    return true;
}

void TimelineView::scaleBarZoomBegin(int anchor)
{
    // The starting factor is kept for the whole drag, because the ratios in scaleBarZoomStep refer
    // to it and not to the previous step.
    m_scaleBarStartFactor = m_scaleCalcX->scaleFactor();
    // The anchor is the viewport edge that stays put: its last pixel for AnchorEnd, otherwise
    // pixel 0.
    const int anchorX
        = anchor == RIRGraphicsViewScrollBar::AnchorEnd ? viewport()->width() - 1 : 0;
    m_scaleBarAnchorTick = m_scaleCalcX->getTickForPaintX(mapToSceneF(QPointF(anchorX, 0)).x());
    m_scaleBarAnchorX = anchorX;
}

void TimelineView::scaleBarZoomStep(double ratio)
{
    tempCancelAutoPage();
    // Written as a negation so that NaN is refused too. Zero would divide by zero below.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return;
    // The visible share and the zoom are inverse: a bar shrunk to half (ratio 0.5) from a starting
    // factor of 2 aims at 4. The animation sets out from the present factor, so steps that overlap
    // do not jump.
    m_scaleBarAnimation->animateTo(m_scaleCalcX->scaleFactor(), m_scaleBarStartFactor / ratio,
        animationTime(kScaleBarZoomSeconds));
}

// ---- playback paging -------------------------------------------------------------------

void TimelineView::setEnablePlaybackPageSync(bool enable)
{
    RIRTopbarModel *model = topbarModel();
    if (!model)
        return;
    if (enable)
        model->tempOpenAutoPage();
    else
        model->tempCancelAutoPage();
}

void TimelineView::tempCancelAutoPage()
{
    // Outside playback there is no paging to interrupt, so ordinary scrolling leaves the setting
    // alone.
    if (!m_state || !m_state->isPlaying())
        return;
    if (RIRTopbarModel *model = topbarModel())
        model->tempCancelAutoPage();
}

void TimelineView::followPlayback()
{
    TimelineGraphicsScene *s = scene();
    if (!s || !m_state)
        return;
    // While a page turn is running the playhead may still be beyond the trigger; without the
    // pagging() test each position change would start the turn again.
    if (!m_state->isAutoPage() || !m_state->isPlaying() || m_pageAnimator.pagging())
        return;
    const int w = viewport()->width();
    // Guards the division by the width below.
    if (w <= 0)
        return;
    const double pos = m_state->currPlaybackPosition();
    const double vx = std::round(
        mapFromSceneF(QPointF(s->getPaintXForTime(s->globalTimeToScene(pos)), 0)).x());
    // Playhead position as a share of the width: x 950 of 1000 is 0.95, and with a trigger of 0.9
    // the page turns. Between 0 and the trigger nothing moves.
    const double rel = vx / w;
    const double trigger = SettingsHelper::PagePosition();
    const double duration = SettingsHelper::PageDuration();
    // Taken back from the rounded x, so the page turn starts exactly on the pixel computed above.
    const double tick = s->getTickForPaintX(mapToSceneF(QPointF(vx, 0)).x());
    // The playhead is left of the view, for instance after a jump back, so the view turns back to
    // it.
    if (rel < 0) {
        m_pageAnimator.page(tick, kPageLandingShare * w, animationTime(duration));
    } else if (rel > trigger) {
        // A page turn never takes longer than a fixed share of the time the view spans.
        const double span = getTimeForViewEnd() - getTimeForViewBegin();
        // With a trigger of 0.9 the share is 2 * (sqrt(0.09) + 0.1) = 0.8: a view spanning 2
        // seconds turns in at most 1.6 seconds, even if the setting asks for more.
        const double d
            = std::min(2 * (std::sqrt(0.1 * trigger) + 0.1) * span, duration);
        m_pageAnimator.page(tick, kPageLandingShare * w, animationTime(d));
    }
}

// ---- layout ----------------------------------------------------------------------------

void TimelineView::tlSetContentMargin(int left)
{
    setViewportMargins(left, m_tlWidget->geometry().height(), -1, -1);
}

void TimelineView::relayoutTlWidget()
{
    // The scaleChanged handler is connected before the ruler is made, so this can be reached
    // without one.
    if (!m_tlWidget)
        return;
    const QRect vp = viewport()->geometry();
    // The ruler takes its x and width from the viewport, so ticks line up between the two; only
    // its top stays as it was.
    m_tlWidget->setGeometry(
        vp.x(), m_tlWidget->geometry().top(), vp.width(), m_tlWidget->sizeHint().height());
    if (m_cornerWidget) {
        const QMargins margins = viewportMargins();
        const int padding = scene() ? scene()->leftPadding() : 0;
        // A QRect made from two points includes both, hence the - 1: a top margin of 30 covers
        // rows 0 to 29.
        m_cornerWidget->setGeometry(QRect(QPoint(margins.left(), 0),
            QPoint(margins.left() + padding, margins.top() - 1)));
    }
}

void TimelineView::syncScroll()
{
    if (m_tlWidget)
        m_tlWidget->update();
}

void TimelineView::rebuildViewCursorForDpr()
{
    if (!m_state)
        return;
    // A custom cursor is drawn for one pixel ratio, so on a change it is made again from the
    // remembered kind. Invalid means there is none to rebuild.
    const CursorFactory::QovCustomCursors kind = m_state->rememberedCustomCursor();
    if (kind == CursorFactory::QovCustomCursors::Invalid)
        return;
    m_state->setViewCursor(CursorFactory::cursorFactory(kind, viewport()));
}

// ---- events ----------------------------------------------------------------------------

bool TimelineView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        // Both handlers run and their results are joined afterwards; a direct || could skip the
        // zoom when the base class has already handled the event.
        const bool base = RIRGraphicsView::event(event);
        const bool handled = nativeGestureEvent(static_cast<QNativeGestureEvent *>(event));
        return base || handled;
    }
    return RIRGraphicsView::event(event);
}

void TimelineView::wheelEvent(QWheelEvent *event)
{
    const QPoint a = event->angleDelta();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Mainly vertical turns can mean zoom or vertical scrolling. Everything else, equal amounts
    // included, counts as sideways movement and goes to the end.
    if (std::abs(a.x()) < std::abs(a.y())) {
        if ((mods & Qt::ControlModifier) && wheelScaleXHandler(a.y(), event->position())) {
            event->accept();
            return;
        }
        if ((mods & Qt::AltModifier) && wheelScaleYHandler(a.y(), event->position())) {
            event->accept();
            return;
        }
        // Plain vertical scrolling does not move the time axis, so paging stays on. Shift alone is
        // left out here, and so is Ctrl when the zoom handler declined; both go on to cancel
        // paging.
        if (!(mods & Qt::ControlModifier) && mods != Qt::ShiftModifier) {
            RIRGraphicsView::wheelEvent(event);
            return;
        }
    }
    tempCancelAutoPage();
    RIRGraphicsView::wheelEvent(event);
}

void TimelineView::resizeEvent(QResizeEvent *event)
{
    // The base class comes first, so the layout below reads the viewport's new geometry.
    RIRGraphicsView::resizeEvent(event);
    relayoutTlWidget();
    if (m_rubberBandLayer)
        m_rubberBandLayer->setGeometry(viewport()->geometry());
    syncScroll();
    // The lower zoom bound depends on the width.
    setScaleX(m_scaleCalcX->scaleFactor());
}

void TimelineView::middleDraggingHappend(int dx, int dy)
{
    RIRGraphicsView::middleDraggingHappend(dx, dy);
    // Dragging straight up or down leaves the time position alone and so does not stop paging.
    if (dx != 0)
        tempCancelAutoPage();
}

void TimelineView::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed during a band must not move its anchor or forget its toggles.
    if (isRubberBanding()) {
        RIRGraphicsView::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressScenePos = mapToSceneF(roundedPosition(event));
    TimelineGraphicsScene *s = scene();
    // The press is also kept as a tick, because its scene x changes when the zoom changes during
    // the drag.
    m_pressTick = s ? s->getTickForPaintX(m_pressScenePos.x()) : 0;
    setLastToggledItem(nullptr);
    m_pressButton = event->button();
    // Asked before the base class hands the press to the scene, so the answer describes the state
    // the user clicked on.
    m_rubberBandAllowed = m_shouldProcessRubberBand && canRubberBandProvider(event);
    RIRGraphicsView::mousePressEvent(event);
}

void TimelineView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const QPointF current = mapToSceneF(roundedPosition(event));
        const QPointF d = current - m_pressScenePos;
        // The sum of both distances has to exceed the system's drag threshold, so a slightly shaky
        // click does not open a band.
        if (std::abs(d.x()) + std::abs(d.y()) > QApplication::startDragDistance()) {
            // Decided once per press: a drag that did not start a band never starts one.
            m_pressed = false;
            if (m_pressButton == Qt::LeftButton && m_rubberBandAllowed) {
                m_rubberBandLayer->setRubberBanding(true);
                // Remembers what was selected before the band. Ctrl toggles against this set, and
                // the end callback receives it.
                m_initialSelection.clear();
                if (QGraphicsScene *s = QGraphicsView::scene()) {
                    const QList<QGraphicsItem *> selected = s->selectedItems();
                    for (QGraphicsItem *item : selected)
                        m_initialSelection.insert(GuardedItemPtr(item));
                }
                rubberBandSelectBeginCallback(m_pressScenePos, current);
            }
        }
    }
    // Returns at once unless a band is active, so ordinary moves cost little.
    updateRubberBand();
    RIRGraphicsView::mouseMoveEvent(event);
}

void TimelineView::mouseReleaseEvent(QMouseEvent *event)
{
    if (isRubberBanding()) {
        // The callback must come first: it reads the band's rectangle, the initial selection and
        // the last toggled item, which are all reset right after.
        rubberBandSelectEndCallback(rubberBandSceneRect(), mapToSceneF(roundedPosition(event)),
            GuardedItemPtr::fromGuardedItems(m_initialSelection), lastToggledItem());
        m_rubberBandLayer->setRubberBanding(false);
        m_initialSelection.clear();
        fullyRedraw();
    }
    m_pressed = false;
    m_pressTick = 0;
    m_pressScenePos = QPointF(0, 0);
    setLastToggledItem(nullptr);
    RIRGraphicsView::mouseReleaseEvent(event);
}

// ---- rubber band -----------------------------------------------------------------------

bool TimelineView::isRubberBanding() const
{
    return m_rubberBandLayer && m_rubberBandLayer->rubberBanding();
}

QRect TimelineView::rubberBandRect() const
{
    return m_rubberBandLayer ? m_rubberBandLayer->rubberBandRect() : QRect();
}

QRectF TimelineView::rubberBandSceneRect() const
{
    const QRect band = rubberBandRect();
    // bottomRight() of a QRect is its last pixel, not the one after it: a band over pixels 10 to
    // 20 maps exactly these two.
    return QRectF(mapToSceneF(QPointF(band.topLeft())), mapToSceneF(QPointF(band.bottomRight())));
}

QPointF TimelineView::roundedPosition(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return QPointF(std::round(p.x()), std::round(p.y()));
}

QGraphicsItem *TimelineView::lastToggledItem() const
{
    // A deleted object must not reach the callbacks as a dangling pointer.
    if (m_lastToggledItemGuarded && m_lastToggledItemGuard.isNull())
        return nullptr;
    return m_lastToggledItem;
}

void TimelineView::setLastToggledItem(QGraphicsItem *item)
{
    m_lastToggledItem = item;
    QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr;
    // A null guard alone is ambiguous, as it occurs for a plain item and for a deleted object. The
    // flag records which case applies when lastToggledItem looks.
    m_lastToggledItemGuarded = object != nullptr;
    m_lastToggledItemGuard = object;
}

void TimelineView::updateRubberBand()
{
    if (!isRubberBanding())
        return;

    // The start follows its tick, so the band stays anchored while the view scrolls or zooms.
    TimelineGraphicsScene *s = scene();
    const double startSceneX = s ? s->getPaintXForTick(m_pressTick) : m_pressScenePos.x();
    const QPoint start = mapFromSceneF(QPointF(startSceneX, m_pressScenePos.y())).toPoint();
    // The pointer is read globally because scrolling and zooming also lead here, without a mouse
    // event to give a position.
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    // Both corners inclusive, whichever way the band was dragged.
    m_rubberBandLayer->setRubberBandRect(
        QRect(QPoint(std::min(start.x(), cursor.x()), std::min(start.y(), cursor.y())),
            QPoint(std::max(start.x(), cursor.x()), std::max(start.y(), cursor.y()))));

    if (m_shouldProcessRubberBandItemSelect && s) {
        QList<QGraphicsItem *> items;
        const QList<QGraphicsItem *> touched
            = s->items(rubberBandSceneRect(), Qt::IntersectsItemShape, Qt::DescendingOrder);
        for (QGraphicsItem *item : touched) {
            if (rubberBandItemSelectFilter(item))
                items.append(item);
        }

        // Rebuilt on each update from the snapshot, so an item that the band leaves again returns
        // to its earlier state.
        const QSet<QGraphicsItem *> initial = GuardedItemPtr::fromGuardedItems(m_initialSelection);
        QSet<QGraphicsItem *> next;
        // Ctrl toggles against the initial selection: with A and B selected before and the band
        // over B and C, the result is A and C. Without Ctrl the band's items replace it.
        if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
            next = initial;
            for (QGraphicsItem *item : std::as_const(items)) {
                if (next.contains(item)) {
                    next.remove(item);
                } else {
                    next.insert(item);
                    setLastToggledItem(item);
                }
            }
        } else {
            next = QSet<QGraphicsItem *>(items.cbegin(), items.cend());
        }

        // Collected before the selection changes below, so the callback is told which items are
        // about to become selected.
        QSet<QGraphicsItem *> turn;
        for (QGraphicsItem *item : std::as_const(next)) {
            if (!item->isSelected())
                turn.insert(item);
        }
        rubberBandSelectNewTurnSelectedCallback(turn);

        // Only items that pass the filter are considered, so a selected item of another kind is
        // not deselected by the band.
        QSet<QGraphicsItem *> current;
        const QList<QGraphicsItem *> selected = s->selectedItems();
        for (QGraphicsItem *item : selected) {
            if (rubberBandItemSelectFilter(item))
                current.insert(item);
        }
        // Only differences are applied, deselecting first; items whose state already fits are not
        // touched.
        for (QGraphicsItem *item : std::as_const(current)) {
            if (!next.contains(item))
                item->setSelected(false);
        }
        for (QGraphicsItem *item : std::as_const(next)) {
            if (!current.contains(item))
                item->setSelected(true);
        }
    }

    // Called on every update, even when live item selection is off, so a subclass can make its own
    // selection from the rectangle.
    rubberBandSelectingCallback(rubberBandSceneRect(), mapToSceneF(QPointF(cursor)));
}

bool TimelineView::canRubberBandProvider(QMouseEvent *event) const
{
    if (event->modifiers() & Qt::ShiftModifier)
        return false;
    const QPoint corner = roundedPosition(event).toPoint();
    // A band starts only on empty ground: a 2 x 2 pixel square at the pointer must touch no item.
    // A press on an item leaves the drag to that item.
    return items(QRect(corner, QSize(2, 2)), Qt::IntersectsItemShape).isEmpty();
}

void TimelineView::rubberBandSelectBeginCallback(const QPointF &, const QPointF &) { }

bool TimelineView::rubberBandItemSelectFilter(QGraphicsItem *)
{
    // Lets each item take part; overrides narrow down what a band may select and deselect.
    return true;
}

void TimelineView::rubberBandSelectingCallback(const QRectF &, const QPointF &) { }

void TimelineView::drawRubberBandRect(QPainter *painter, const QRectF &rect)
{
    // Saving and restoring keeps the pen and brush set here from leaking into whatever the caller
    // paints next.
    painter->save();
    QColor fill(0x90, 0x87, 0xF6);
    // An alpha of 26 out of 255 is about a tenth, so the items under the band stay readable.
    fill.setAlpha(26);
    painter->setBrush(fill);
    painter->setPen(Qt::white);
    painter->drawRect(rect);
    painter->restore();
}

void TimelineView::rubberBandSelectNewTurnSelectedCallback(const QSet<QGraphicsItem *> &) { }

// Receives the band in scene coordinates, the release point, the initially selected items that are
// still alive and the last item toggled on, or null.
void TimelineView::rubberBandSelectEndCallback(
    const QRectF &, const QPointF &, const QSet<QGraphicsItem *> &, QGraphicsItem *)
{ }
