/*
 * Provides a graphics view with its own overlay scroll bars, animated wheel scrolling,
 * middle-button panning and scrolling at the edges during a drag. Qt's own bars are hidden but
 * still hold the real scroll position. Overlay bars pass user changes to them, and their signals
 * bring value and range back to the overlays. Mouse handlers record a baseline at the press, work
 * from it on each move and reset the shared drag flags on release.
 */
#include "Feature/Create/Assemble/Common/RIRGraphicsView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

// One step every 50 ms makes 20 steps a second while the pointer stays near an edge.
constexpr int kAutoScrollIntervalMs = 50;
// Distance from an edge within which a drag auto-scrolls.
constexpr int kAutoScrollMargin = 30;
// Gap between an overlay bar and the viewport's edges.
constexpr int kBarInset = 4;
constexpr double kWheelAnimationSeconds = 0.15;

} // namespace

RIRGraphicsView::RIRGraphicsView(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , m_scroller(this)
{
    init();
}

RIRGraphicsView::RIRGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
    , m_scroller(this)
{
    init();
}

RIRGraphicsView::~RIRGraphicsView()
{
    // No selection handler may run against a view being torn down.
    if (QGraphicsScene *s = scene()) {
        // Must come first, because clearSelection() can emit this very signal. It cuts the
        // signal's connections to other objects as well, so a scene that lives on needs its
        // handlers connected again.
        disconnect(s, &QGraphicsScene::selectionChanged, nullptr, nullptr);
        s->clearSelection();
    }
}

void RIRGraphicsView::init()
{
    setDragMode(QGraphicsView::NoDrag);
    // The hidden bars still keep range and value and still scroll the content; only their display
    // is replaced.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_horBar = new RIRGraphicsViewScrollBar(this, Qt::Horizontal);
    m_verBar = new RIRGraphicsViewScrollBar(this, Qt::Vertical);
    m_horBar->show();
    m_verBar->show();

    QScrollBar *qtHor = horizontalScrollBar();
    QScrollBar *qtVer = verticalScrollBar();
    // Range changes matter as well as value changes, since a resized scene or viewport alters the
    // range without necessarily moving the value.
    connect(qtHor, &QScrollBar::valueChanged, this, &RIRGraphicsView::syncScrollBarsWithInternal);
    connect(qtHor, &QScrollBar::rangeChanged, this, &RIRGraphicsView::syncScrollBarsWithInternal);
    connect(qtVer, &QScrollBar::valueChanged, this, &RIRGraphicsView::syncScrollBarsWithInternal);
    connect(qtVer, &QScrollBar::rangeChanged, this, &RIRGraphicsView::syncScrollBarsWithInternal);

    // Together with the connections above this forms a loop. It ends because QScrollBar emits
    // nothing when it is set to the value it already has.
    connect(m_horBar, &RIRGraphicsViewScrollBar::valueChanged, qtHor, &QScrollBar::setValue);
    connect(m_verBar, &RIRGraphicsViewScrollBar::valueChanged, qtVer, &QScrollBar::setValue);
    // Whether a bar's scale can be changed affects its visibility, so the layout is worked out
    // again when such a change ends.
    connect(m_horBar, &RIRGraphicsViewScrollBar::userAskChangeScaleEnd, this,
        &RIRGraphicsView::layoutOverlayBars);
    connect(m_verBar, &RIRGraphicsViewScrollBar::userAskChangeScaleEnd, this,
        &RIRGraphicsView::layoutOverlayBars);

    m_autoScrollTimer.setInterval(kAutoScrollIntervalMs);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &RIRGraphicsView::doAutoScroll);

    // Bound to the switch set alive now; a replaced set starts at its defaults, which is
    // the scroller's own duration too.
    if (TestManager *manager = TestManager::instance()) {
        connect(manager->configs(), &TestConfigs::animationChanged, this,
            &RIRGraphicsView::resetAnimationTime);
    }

    // The bars may already have a range and value from before the connections existed, so they are
    // copied once by hand.
    syncScrollBarsWithInternal();
}

void RIRGraphicsView::resetAnimationTime()
{
    // Without a manager the scroller keeps the duration it has.
    if (TestManager *manager = TestManager::instance())
        m_scroller.setAnimationTime(manager->getAnimationTime(kWheelAnimationSeconds));
}

void RIRGraphicsView::setHorBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_horBarPolicy = policy;
    layoutOverlayBars();
}

void RIRGraphicsView::setVerBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_verBarPolicy = policy;
    layoutOverlayBars();
}

bool RIRGraphicsView::overlayBarVisible(
    const RIRGraphicsViewScrollBar *bar, Qt::ScrollBarPolicy policy) const
{
    // A bar whose scale the user can change is shown whatever the policy says, even with
    // AlwaysOff.
    if (bar->userCanChangeScale() || policy == Qt::ScrollBarAlwaysOn)
        return true;
    if (policy != Qt::ScrollBarAsNeeded)
        return false;
    const QSize hint = bar->sizeHint();
    // As needed means there is something to scroll: a range of 0 to 0 hides the bar.
    return bar->minimum() < bar->maximum() && hint.width() > 0 && hint.height() > 0;
}

// Places the bars inside the viewport margins and shortens each one when the other is visible, so
// that they do not cross. For a view 800 wide without margins and a vertical bar 10 wide, the
// horizontal bar runs from 4 for 800 - 8 - 10 = 782 pixels and ends at 786, where the vertical one
// begins.
void RIRGraphicsView::layoutOverlayBars()
{
    const QMargins margins = viewportMargins();
    const int w = width();
    const int h = height();
    const int hh = m_horBar->sizeHint().height();
    const int vw = m_verBar->sizeHint().width();
    const bool horVisible = overlayBarVisible(m_horBar, m_horBarPolicy);
    const bool verVisible = overlayBarVisible(m_verBar, m_verBarPolicy);

    m_horBar->setVisible(horVisible);
    m_verBar->setVisible(verVisible);
    m_horBar->setGeometry(margins.left() + kBarInset, h - margins.bottom() - hh - kBarInset,
        w - margins.left() - margins.right() - 2 * kBarInset - (verVisible ? vw : 0), hh);
    m_verBar->setGeometry(w - margins.right() - vw - kBarInset, margins.top() + kBarInset, vw,
        h - margins.top() - margins.bottom() - 2 * kBarInset - (horVisible ? hh : 0));
    m_horBar->update();
    m_verBar->update();
}

void RIRGraphicsView::syncScrollBarsWithInternal()
{
    const auto mirror = [](RIRGraphicsViewScrollBar *overlay, const QScrollBar *qt) {
        // The range goes first, so that the value set at the end belongs to the range already in
        // place.
        overlay->setRange(qt->minimum(), qt->maximum());
        overlay->setPageStep(qt->pageStep());
        overlay->setSingleStep(qt->singleStep());
        overlay->setValue(qt->value());
    };
    mirror(m_horBar, horizontalScrollBar());
    mirror(m_verBar, verticalScrollBar());
    layoutOverlayBars();
}

void RIRGraphicsView::scheduleAutoScroll(const QPoint &position, bool horizontal, bool vertical)
{
    // The edges are worked out afresh on each call, so moving away from an edge drops it at once.
    m_autoScrollEdges = 0;
    const QWidget *port = viewport();
    if (horizontal) {
        if (position.x() < kAutoScrollMargin)
            m_autoScrollEdges |= EdgeLeft;
        // In a viewport 400 wide, x = 370 gives 399 - 370 = 29 and counts as near the right edge,
        // while 369 does not. Positions outside the viewport count too.
        if (port->width() - 1 - position.x() < kAutoScrollMargin)
            m_autoScrollEdges |= EdgeRight;
    }
    if (vertical) {
        if (position.y() < kAutoScrollMargin)
            m_autoScrollEdges |= EdgeTop;
        if (port->height() - 1 - position.y() < kAutoScrollMargin)
            m_autoScrollEdges |= EdgeBottom;
    }
    if (m_autoScrollEdges != 0) {
        // Restarting a running timer would reset its interval, and a steady stream of mouse moves
        // could then keep it from firing.
        if (!m_autoScrollTimer.isActive())
            m_autoScrollTimer.start();
    } else if (m_autoScrollTimer.isActive()) {
        m_autoScrollTimer.stop();
    }
}

void RIRGraphicsView::stopAutoScroll()
{
    m_dragging = false;
    m_autoScrollTimer.stop();
    m_autoScrollEdges = 0;
}

void RIRGraphicsView::doAutoScroll()
{
    const auto step = [](const RIRGraphicsViewScrollBar *bar) {
        // Half a single step, rounded up so that a small step does not become zero: a step of 5
        // moves by 3.
        return int(std::ceil(bar->singleStep() * 0.5));
    };
    if (m_autoScrollEdges & EdgeLeft)
        m_horBar->setValue(m_horBar->value() - step(m_horBar));
    if (m_autoScrollEdges & EdgeRight)
        m_horBar->setValue(m_horBar->value() + step(m_horBar));
    if (m_autoScrollEdges & EdgeTop)
        m_verBar->setValue(m_verBar->value() - step(m_verBar));
    if (m_autoScrollEdges & EdgeBottom)
        m_verBar->setValue(m_verBar->value() + step(m_verBar));
    visionUpdate();
}

// Keeps fractions of a pixel, which QGraphicsView::mapToScene loses by taking integer points. The
// viewport transform leads from scene to viewport, so it is undone here: with dx = -100, the point
// x = 20.5 maps to 120.5.
QPointF RIRGraphicsView::mapToSceneF(QPointF point) const
{
    const QTransform transform = viewportTransform();
    // Without scaling or rotation a subtraction is enough and no matrix has to be inverted.
    if (transform.type() <= QTransform::TxTranslate)
        return point - QPointF(transform.dx(), transform.dy());
    return transform.inverted().map(point);
}

QPointF RIRGraphicsView::mapFromSceneF(QPointF point) const
{
    const QTransform transform = viewportTransform();
    if (transform.type() <= QTransform::TxTranslate)
        return point + QPointF(transform.dx(), transform.dy());
    return transform.map(point);
}

void RIRGraphicsView::baseWheelEvent(QWheelEvent *event)
{
    // Goes straight to Qt's wheel handling, past the animated scroller that wheelEvent uses.
    QGraphicsView::wheelEvent(event);
}

// Does nothing here. mouseMoveEvent calls it before moving the bars, with the distance since the
// press and its sign reversed.
void RIRGraphicsView::middleDraggingHappend(int, int) { }

// Reruns the resize handling, including the overlay layout, without a change of size; old and new
// size are equal. The event can live on the stack because sendEvent delivers it before returning.
void RIRGraphicsView::fakeResize()
{
    // The scroll area hands its viewport's resize events to resizeEvent().
    QResizeEvent event(size(), size());
    QCoreApplication::sendEvent(viewport(), &event);
}

void RIRGraphicsView::fullyRedraw()
{
    // Drops the cached background first, or the repaint would reuse the old one.
    resetCachedContent();
    if (QGraphicsScene *s = scene())
        s->update(mapToScene(viewport()->rect()).boundingRect());
    update();
    viewport()->update();
    fakeResize();
}

void RIRGraphicsView::visionUpdate()
{
    QGraphicsScene *s = scene();
    QWidget *port = viewport();
    if (!s || !port)
        return;
    // Limits the update to the part of the scene that is on screen.
    s->update(mapToScene(port->rect()).boundingRect());
    port->update();
}

void RIRGraphicsView::verticalMarginWidgetMiddleDragBeginHandler()
{
    // Later moves are measured from this value, so rounding errors do not add up during the drag.
    m_marginDragStartValue = verticalScrollBar()->value();
    m_middleDragging = true;
}

// Takes the whole distance since the drag began, not the step since the last move. A positive
// distance lowers the scroll value, so the content follows the pointer.
void RIRGraphicsView::verticalMarginWidgetMiddleDragMoveHandler(int diff)
{
    // A rectangle needs a non-negative height, so the sign is taken off here and put back after
    // the mapping.
    const QRect span(0, 0, 1, std::abs(diff));
    const double height = mapToScene(span).boundingRect().height();
    const double signedHeight = diff < 0 ? -height : height;
    verticalScrollBar()->setValue(int(m_marginDragStartValue - signedHeight));
}

void RIRGraphicsView::verticalMarginWidgetMiddleDragEndHandler()
{
    m_middleDragging = false;
}

void RIRGraphicsView::wheelEvent(QWheelEvent *event)
{
    // A wheel turn during a middle drag is swallowed, because the next move would overwrite its
    // scroll from the drag's baseline.
    if (m_middleDragging) {
        event->accept();
        return;
    }
    QPoint angle = event->angleDelta();
    // Shift turns a vertical wheel sideways.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && std::abs(angle.y()) > std::abs(angle.x()))
        angle = QPoint(angle.y(), angle.x());
    // Shift has done its work by now, so the copy carries no modifiers and the scroller sees a
    // plain wheel event.
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), angle,
        event->buttons(), Qt::NoModifier, event->phase(), event->inverted(), event->source(),
        event->pointingDevice());
    m_scroller.wheelEvent(&plain, 1.0f);
    event->accept();
}

// Records the pointer and both bar values as the baseline from which mouseMoveEvent computes its
// scrolling.
void RIRGraphicsView::mousePressEvent(QMouseEvent *event)
{
    m_buttonDown = true;
    m_pressPosition = event->position().toPoint();
    m_pressWindowPosition = event->scenePosition();
    m_pressButton = event->button();
    m_pressHorValue = m_horBar->value();
    m_pressVerValue = m_verBar->value();
    if (event->button() == Qt::MiddleButton) {
        QWidget *port = viewport();
        // Saving the closed hand itself would make it permanent.
        if (!m_closedHandShown) {
            m_cursorWasSet = port->testAttribute(Qt::WA_SetCursor);
            m_cursorBeforeMiddleDrag = port->cursor();
            m_closedHandShown = true;
        }
        port->setCursor(Qt::ClosedHandCursor);
        m_middleDragging = true;
    }
    // Passed on last, so the state is ready before an item in the scene handles the press.
    QGraphicsView::mousePressEvent(event);
}

void RIRGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    // Small movements during a click stay below the drag distance and do not start scrolling at
    // the edges.
    if (m_buttonDown && m_pressButton == Qt::LeftButton && !m_dragging
        && (position - m_pressPosition).manhattanLength() > QApplication::startDragDistance())
        m_dragging = true;

    // A margin widget's middle drag also sets the flag, but scrolls through its own slots.
    if (m_middleDragging && m_buttonDown && m_pressButton == Qt::MiddleButton) {
        const QPointF moved = event->scenePosition() - m_pressWindowPosition;
        middleDraggingHappend(int(-moved.x()), int(-moved.y()));
        // Computed from the values at the press: starting at 200, a move of 30 to the right gives
        // 170, so the content follows the pointer.
        m_horBar->setValue(int(m_pressHorValue - moved.x()));
        m_verBar->setValue(int(m_pressVerValue - moved.y()));
    }

    if (m_dragging)
        scheduleAutoScroll(position, true, true);

    QGraphicsView::mouseMoveEvent(event);
}

void RIRGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    m_buttonDown = false;
    m_middleDragging = false;
    m_dragging = false;
    m_autoScrollTimer.stop();
    m_autoScrollEdges = 0;
    m_pressButton = Qt::NoButton;
    m_pressHorValue = 0;
    m_pressVerValue = 0;
    m_pressPosition = QPoint();
    m_pressWindowPosition = QPointF();
    // Repaints the whole scene, not just the visible part that visionUpdate covers.
    if (QGraphicsScene *s = scene())
        s->update();
    // Any release ends the middle drag, also when another button was pressed during it
    // and so became the recorded one.
    if (m_closedHandShown) {
        m_closedHandShown = false;
        // A viewport that had no cursor of its own goes back to inheriting one, instead of being
        // given a fixed copy.
        if (m_cursorWasSet)
            viewport()->setCursor(m_cursorBeforeMiddleDrag);
        else
            viewport()->unsetCursor();
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void RIRGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The overlay bars are placed from the view's size and are in no layout, so they must be moved
    // by hand.
    layoutOverlayBars();
}
