/*
 * Tests a graphics view that hides Qt's own scroll bars behind overlay bars and adds animated
 * wheels, middle-button dragging and auto-scroll near the edges. The fixture puts a recording
 * subclass of the view over a scene larger than its viewport. Helpers build wheel and mouse events
 * by hand and deliver them straight to the viewport, so results can be checked as soon as the call
 * returns. Wheel animation moves only when the test advances the fake clock, while the auto-scroll
 * interval is measured in real time. Scroll positions are mostly read back from Qt's hidden bars,
 * which hold the true position.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <vector>

#include "Base/Core/Animation/FakeAnimationClock.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsScene.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsView.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

// Keeps the parts of a wheel event that the tests compare, copied out because the event itself
// lives only while it is being delivered.
struct Wheel
{
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
};

// Records what reaches the plain wheel handling and the middle-drag hook.
class ProbeView : public RIRGraphicsView
{
public:
    using RIRGraphicsView::RIRGraphicsView;
    using QAbstractScrollArea::setViewportMargins;

    // Records and then forwards, so the view still scrolls and a test can check both the recorded
    // angle and the resulting bar position.
    void baseWheelEvent(QWheelEvent *event) override
    {
        // Stored before forwarding, so the entry shows the angle and modifiers exactly as the view
        // passed them on.
        wheels.push_back({event->angleDelta(), event->modifiers()});
        RIRGraphicsView::baseWheelEvent(event);
    }
    // Does not call the base version. The bars still move during a middle drag, so the scrolling
    // itself does not rest on that version being run.
    void middleDraggingHappend(int dx, int dy) override { middleMoves.emplace_back(dx, dy); }

    std::vector<Wheel> wheels;
    std::vector<QPoint> middleMoves;
    // Counts from construction on, including resizes caused by setting up the view, so a test sets
    // it to zero before counting its own.
    int resizes = 0;
    QSize lastOldSize;
    QSize lastNewSize;

protected:
    // Notes both sizes before the normal handling. Equal old and new sizes mark a resize that was
    // delivered without the view changing.
    void resizeEvent(QResizeEvent *event) override
    {
        ++resizes;
        lastOldSize = event->oldSize();
        lastNewSize = event->size();
        RIRGraphicsView::resizeEvent(event);
    }
};

// The device type is the part that matters: a wheel from this device reaches the plain handling at
// once and in one piece.
const QPointingDevice *touchPad()
{
    // Never deleted: the application keeps its devices until it ends.
    static const QPointingDevice *device = new QPointingDevice("timeline test touch pad", 5151,
        QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 2, 0);
    return device;
}

// Built on first use and kept like the touch pad, with an id of its own. A wheel from this device
// is spread over several animation ticks instead.
const QPointingDevice *mouse()
{
    static const QPointingDevice *device = new QPointingDevice("timeline test mouse", 5152,
        QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 1, 3);
    return device;
}

// Delivers one wheel event synchronously, which is why the event can live on the stack. The pixel
// delta stays null, so the angle alone carries the movement.
void sendWheel(QWidget *target, QPoint angle, Qt::KeyboardModifiers modifiers,
    const QPointingDevice *device)
{
    const QPointF position(50, 60);
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), angle, Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, device);
    QApplication::sendEvent(target, &event);
}

// Delivers one mouse event synchronously. The position is in the widget's own coordinates, and no
// keyboard modifier is set.
void sendMouse(QWidget *widget, QEvent::Type type, QPointF position, Qt::MouseButton button)
{
    // Qt reports the buttons held after the event, so a release carries none, while a press or a
    // move carries the given button as held.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons,
        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(widget, &event);
}

// A 600 x 400 view without a frame over a 3000 x 2000 scene: both bars have a range.
class GraphicsViewTest : public FakeAnimationClockTest
{
protected:
    void SetUp() override
    {
        FakeAnimationClockTest::SetUp();
        m_scene.setSceneRect(0, 0, 3000, 2000);
        m_view = std::make_unique<ProbeView>(&m_scene);
        // A frame would take pixels from the viewport, and the coordinates in the tests count on
        // exactly 600 x 400.
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->resize(600, 400);
        m_view->show();
        // Stops the test here if the size is off, since the expected geometry and scroll ranges
        // would then be meaningless.
        ASSERT_EQ(m_view->viewport()->size(), QSize(600, 400));
    }

    // A scroll area gets its mouse and wheel input through its viewport, so the tests send events
    // there and not to the view.
    QWidget *port() const { return m_view->viewport(); }
    RIRGraphicsViewScrollBar *hor() const { return m_view->horizontalOverlayBar(); }
    RIRGraphicsViewScrollBar *ver() const { return m_view->verticalOverlayBar(); }

    // Advances the fake clock in steps of 8 ms until the time is reached. It relies on tickAt
    // moving m_now forward, and the last step may pass the end: 0.3 s takes about 38 ticks.
    void runFor(double seconds)
    {
        const double end = m_now + seconds;
        while (m_now < end)
            tickAt(m_now + 0.008);
    }

    // Declared before the view so that it is destroyed after it; the view still needs its scene
    // while it is being torn down.
    RIRGraphicsScene m_scene;
    std::unique_ptr<ProbeView> m_view;
};

} // namespace

// Two sets of policies exist side by side: Qt's own bars stay off for good, while horBarPolicy and
// verBarPolicy decide about the overlay bars.
TEST_F(GraphicsViewTest, HidesQtBarsAndAlignsTheSceneToTheTopLeft)
{
    EXPECT_EQ(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m_view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m_view->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(m_view->dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(m_view->horBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(m_view->verBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(hor()->parentWidget(), m_view.get());
    EXPECT_EQ(hor()->orientation(), Qt::Horizontal);
    EXPECT_EQ(ver()->orientation(), Qt::Vertical);
}

TEST_F(GraphicsViewTest, OverlayBarsLieInsideTheViewport)
{
    ASSERT_TRUE(hor()->isVisibleTo(m_view.get()));
    ASSERT_TRUE(ver()->isVisibleTo(m_view.get()));
    // Bars are 8 px thick and 4 px from the viewport's edges. In a 400 px high viewport that gives
    // rows 388 to 395. The horizontal bar ends at x 587, just before the vertical one begins at
    // 588, so they never overlap in the corner.
    EXPECT_EQ(hor()->geometry(), QRect(QPoint(4, 388), QPoint(587, 395)));
    EXPECT_EQ(ver()->geometry(), QRect(QPoint(588, 4), QPoint(595, 387)));

    // Without the horizontal bar the vertical one runs to the bottom inset.
    m_view->setHorBarPolicy(Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(hor()->isVisibleTo(m_view.get()));
    EXPECT_EQ(ver()->geometry(), QRect(QPoint(588, 4), QPoint(595, 395)));

    // Margins move the bars with the viewport.
    m_view->setHorBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the left and top margins grow, so the near ends move from 4 to 14 and from 4 to 24
    // while the far ends keep their place.
    m_view->setViewportMargins(10, 20, 0, 0);
    m_view->fakeResize();
    EXPECT_EQ(hor()->geometry(), QRect(QPoint(14, 388), QPoint(587, 395)));
    EXPECT_EQ(ver()->geometry(), QRect(QPoint(588, 24), QPoint(595, 387)));
}

// Walks one view through the cases in turn, so each step builds on the policies set before it.
TEST_F(GraphicsViewTest, BarVisibilityFollowsPolicyRangeAndZoomHandles)
{
    m_scene.setSceneRect(0, 0, 3000, 100); // nothing to scroll vertically
    EXPECT_TRUE(hor()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(ver()->isVisibleTo(m_view.get()));
    // With the vertical bar gone the horizontal one uses the whole width less both insets: 600 - 2
    // * 4 = 592.
    EXPECT_EQ(hor()->geometry().width(), 592);

    // The scene is still only 100 px high, so this shows that the policy alone brings up a bar
    // that has no range.
    m_view->setVerBarPolicy(Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(ver()->isVisibleTo(m_view.get()));

    m_view->setHorBarPolicy(Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(hor()->isVisibleTo(m_view.get()));
    // Zoom handles keep a bar on whatever its policy.
    hor()->setUserCanChangeScale(true);
    m_view->syncScrollBarsWithInternal();
    EXPECT_TRUE(hor()->isVisibleTo(m_view.get()));
}

// The link works both ways: a change in Qt's bar shows up in the overlay bar, and a value set on
// the overlay bar scrolls the view.
TEST_F(GraphicsViewTest, OverlayBarsMirrorAndDriveQtBars)
{
    QScrollBar *qtHor = m_view->horizontalScrollBar();
    EXPECT_EQ(hor()->minimum(), qtHor->minimum());
    EXPECT_EQ(hor()->maximum(), qtHor->maximum());
    EXPECT_EQ(hor()->pageStep(), qtHor->pageStep());
    EXPECT_EQ(hor()->singleStep(), qtHor->singleStep());
    // The range is the scene width less the viewport width: 3000 - 600 = 2400.
    EXPECT_EQ(hor()->maximum(), 2400);

    qtHor->setValue(700);
    EXPECT_EQ(hor()->value(), 700);
    ver()->setValue(300);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), 300);

    // The value was 700 and the new maximum is 1000 - 600 = 400. Qt pulls its own value back into
    // the range, and the overlay bar has to follow instead of keeping 700.
    m_scene.setSceneRect(0, 0, 1000, 2000); // the range shrinks under the value
    EXPECT_EQ(qtHor->maximum(), 400);
    EXPECT_EQ(hor()->maximum(), 400);
    EXPECT_EQ(hor()->value(), qtHor->value());
}

TEST_F(GraphicsViewTest, ShiftTurnsAVerticalWheelSidewaysAndModifiersAreDropped)
{
    struct Case
    {
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;
    };
    // A purely vertical angle moves to the x axis with its sign kept, so (0, -120) becomes (-120,
    // 0). An angle that is already mainly horizontal, such as (30, 10), passes unchanged.
    // Modifiers are cleared in each case, even when Shift had no effect.
    const Case cases[] = {
        {QPoint(0, 120), Qt::ShiftModifier, QPoint(120, 0)},
        {QPoint(30, 10), Qt::ShiftModifier, QPoint(30, 10)},
        {QPoint(0, 120), Qt::NoModifier, QPoint(0, 120)},
        {QPoint(0, -120), Qt::ShiftModifier | Qt::ControlModifier, QPoint(-120, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle.x() << "," << c.angle.y());
        // The recorder is shared by the whole loop, so it is emptied to let the size check count
        // only this case's event.
        m_view->wheels.clear();
        sendWheel(port(), c.angle, c.modifiers, touchPad());
        ASSERT_EQ(m_view->wheels.size(), 1u);
        EXPECT_EQ(m_view->wheels[0].angle, c.expected);
        EXPECT_EQ(m_view->wheels[0].modifiers, Qt::NoModifier);
    }
}

TEST_F(GraphicsViewTest, MouseWheelsAnimateOtherDevicesScrollAtOnce)
{
    const int before = m_view->horizontalScrollBar()->value();
    sendWheel(port(), QPoint(0, -120), Qt::ShiftModifier, mouse());
    // Nothing has arrived yet, because the fake clock has not moved since the wheel was sent.
    EXPECT_TRUE(m_view->wheels.empty());
    runFor(0.3);
    ASSERT_GT(m_view->wheels.size(), 1u);
    QPoint total;
    for (const Wheel &wheel : m_view->wheels) {
        total += wheel.angle;
        EXPECT_EQ(wheel.modifiers, Qt::NoModifier);
    }
    // However many pieces the animation makes, they must add up to the full step. Shift has also
    // turned the step sideways, so no piece may leave a vertical rest.
    EXPECT_EQ(total, QPoint(-120, 0));
    // A negative angle scrolls towards the end of the range, so the value rises.
    EXPECT_GT(m_view->horizontalScrollBar()->value(), before);

    m_view->wheels.clear();
    sendWheel(port(), QPoint(0, -120), Qt::NoModifier, touchPad());
    EXPECT_EQ(m_view->wheels.size(), 1u);
}

// Covers both wheel paths, the immediate one and the animated one, since each must be blocked
// while the drag holds the content.
TEST_F(GraphicsViewTest, WheelDuringAMiddleDragDoesNothing)
{
    m_view->verticalScrollBar()->setValue(500);
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
    ASSERT_TRUE(m_view->isMiddleDragging());
    sendWheel(port(), QPoint(0, -120), Qt::NoModifier, touchPad());
    sendWheel(port(), QPoint(0, -120), Qt::NoModifier, mouse());
    // Gives an animation time to show itself. Without this the mouse wheel would look ignored even
    // if it had only been queued.
    runFor(0.3);
    EXPECT_TRUE(m_view->wheels.empty());
    EXPECT_EQ(m_view->verticalScrollBar()->value(), 500);

    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_FALSE(m_view->isMiddleDragging());
    // The same wheel gets through after the release, so the block ends with the drag.
    sendWheel(port(), QPoint(0, -120), Qt::NoModifier, touchPad());
    EXPECT_EQ(m_view->wheels.size(), 1u);
}

TEST_F(GraphicsViewTest, MiddleDragMovesTheContentWithThePointer)
{
    m_view->horizontalScrollBar()->setValue(1000);
    m_view->verticalScrollBar()->setValue(500);
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
    sendMouse(port(), QEvent::MouseMove, QPointF(260, 170), Qt::MiddleButton);
    // The pointer went 40 px left and 30 px up, so the bars grow by as much and the content
    // follows the pointer.
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 1040);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), 530);
    sendMouse(port(), QEvent::MouseMove, QPointF(350, 260), Qt::MiddleButton);
    // Positions are measured from the press, not from the last move: 1000 + (300 - 350) = 950 and
    // 500 + (200 - 260) = 440.
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 950);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), 440);
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(350, 260), Qt::MiddleButton);
    ASSERT_EQ(m_view->middleMoves.size(), 2u);
    // The hook gets start minus current position as a running total, so the second entry is (-50,
    // -60) and not the step of (-90, -90) since the first move.
    EXPECT_EQ(m_view->middleMoves[0], QPoint(40, 30));
    EXPECT_EQ(m_view->middleMoves[1], QPoint(-50, -60));
    EXPECT_FALSE(m_view->isAutoScrolling()); // a middle drag never auto-scrolls
}

TEST_F(GraphicsViewTest, MiddlePressShowsAClosedHandAndReleaseRestoresTheCursor)
{
    port()->setCursor(Qt::IBeamCursor);
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::IBeamCursor);

    // A viewport without a cursor of its own goes back to inheriting one.
    port()->unsetCursor();
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
    // Qt sets this attribute when a widget gets its own cursor and clears it on unsetCursor.
    // Comparing shapes would not tell an inherited cursor from one set explicitly.
    EXPECT_TRUE(port()->testAttribute(Qt::WA_SetCursor));
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_FALSE(port()->testAttribute(Qt::WA_SetCursor));

    // Other buttons leave the cursor alone.
    port()->setCursor(Qt::IBeamCursor);
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::LeftButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::IBeamCursor);
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::LeftButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(GraphicsViewTest, ASecondButtonDuringAMiddleDragDoesNotLeaveTheClosedHandBehind)
{
    port()->setCursor(Qt::IBeamCursor);
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::LeftButton);
    // Any release ends the middle drag, and with it the closed hand.
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::LeftButton);
    EXPECT_FALSE(m_view->isMiddleDragging());
    EXPECT_EQ(port()->cursor().shape(), Qt::IBeamCursor);
    // The middle button's own release arrives after the drag has already ended and must leave the
    // restored cursor as it is.
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::IBeamCursor);

    // The next middle drag still returns to the cursor from before it.
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::MiddleButton);
    EXPECT_EQ(port()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(GraphicsViewTest, LeftDragAutoScrollsOnlyPastTheStartDragDistance)
{
    const int distance = QApplication::startDragDistance();
    QScrollBar *qtHor = m_view->horizontalScrollBar();
    qtHor->setValue(1000);
    // One auto-scroll tick moves by half a single step, rounded up, so that it still moves when
    // the single step is 1.
    const int step = int(std::ceil(qtHor->singleStep() * 0.5));
    ASSERT_GT(step, 0);

    // Pressed inside the margin; a move within the start-drag distance arms nothing.
    sendMouse(port(), QEvent::MouseButtonPress, QPointF(10, 200), Qt::LeftButton);
    // Exactly the start-drag distance does not count as a drag yet; one pixel more, as in the next
    // move, does.
    sendMouse(port(), QEvent::MouseMove, QPointF(10 + distance, 200), Qt::LeftButton);
    EXPECT_FALSE(m_view->isDragging());
    EXPECT_FALSE(m_view->isAutoScrolling());

    sendMouse(port(), QEvent::MouseMove, QPointF(10, 200 + distance + 1), Qt::LeftButton);
    EXPECT_TRUE(m_view->isDragging());
    EXPECT_TRUE(m_view->isAutoScrolling());
    EXPECT_EQ(m_view->autoScrollEdges(), RIRGraphicsView::EdgeLeft);
    // Called by hand instead of waiting for the timer. No event loop runs here, so exactly two
    // ticks take place.
    m_view->doAutoScroll();
    m_view->doAutoScroll();
    EXPECT_EQ(qtHor->value(), 1000 - 2 * step);

    // Out of the margin the timer stops; back in, it starts again.
    sendMouse(port(), QEvent::MouseMove, QPointF(300, 200), Qt::LeftButton);
    EXPECT_FALSE(m_view->isAutoScrolling());
    // Both axes are inside the margin here, since 595 is at least 570 and 395 is at least 370, so
    // the two edge flags are combined.
    sendMouse(port(), QEvent::MouseMove, QPointF(595, 395), Qt::LeftButton);
    EXPECT_EQ(m_view->autoScrollEdges(), RIRGraphicsView::EdgeRight | RIRGraphicsView::EdgeBottom);

    sendMouse(port(), QEvent::MouseButtonRelease, QPointF(595, 395), Qt::LeftButton);
    EXPECT_FALSE(m_view->isDragging());
    EXPECT_FALSE(m_view->isAutoScrolling());
    EXPECT_EQ(m_view->autoScrollEdges(), 0);
}

TEST_F(GraphicsViewTest, AutoScrollEdgesAreThirtyPixelsDeep)
{
    using V = RIRGraphicsView;
    struct Case
    {
        QPoint position;
        bool horizontal;
        bool vertical;
        int edges;
    };
    // In a 600 x 400 viewport the margins cover x below 30 or from 570, and y below 30 or from
    // 370. Points outside the viewport still count, as (-50, -50) shows, and an axis that is
    // switched off gives no edge.
    const Case cases[] = {
        {QPoint(29, 200), true, true, V::EdgeLeft},
        {QPoint(30, 200), true, true, 0},
        {QPoint(570, 200), true, true, V::EdgeRight},
        {QPoint(569, 200), true, true, 0},
        {QPoint(300, 29), true, true, V::EdgeTop},
        {QPoint(300, 370), true, true, V::EdgeBottom},
        {QPoint(300, 369), true, true, 0},
        {QPoint(-50, -50), true, true, V::EdgeLeft | V::EdgeTop},
        {QPoint(10, 10), false, true, V::EdgeTop},
        {QPoint(10, 10), true, false, V::EdgeLeft},
        {QPoint(10, 10), false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x() << "," << c.position.y());
        // No reset between cases is needed: each call replaces the edges of the one before, and a
        // result of 0 also stops the scrolling.
        m_view->scheduleAutoScroll(c.position, c.horizontal, c.vertical);
        EXPECT_EQ(m_view->autoScrollEdges(), c.edges);
        EXPECT_EQ(m_view->isAutoScrolling(), c.edges != 0);
    }

    m_view->scheduleAutoScroll(QPoint(10, 10), true, true);
    m_view->stopAutoScroll();
    EXPECT_FALSE(m_view->isAutoScrolling());
    EXPECT_EQ(m_view->autoScrollEdges(), 0);
}

TEST_F(GraphicsViewTest, AutoScrollTicksEveryFiftyMilliseconds)
{
    m_view->verticalScrollBar()->setValue(1000);
    QElapsedTimer clock;
    qint64 firstTickMs = -1;
    QObject::connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_view.get(),
        [&] {
            // Keeps only the first change, since further ticks may follow before the scrolling is
            // stopped.
            if (firstTickMs < 0)
                firstTickMs = clock.elapsed();
        });
    // Started before the scrolling is scheduled, so the measured time cannot come out shorter than
    // the timer's real delay.
    clock.start();
    m_view->scheduleAutoScroll(QPoint(300, 390), false, true);
    const int start = m_view->verticalScrollBar()->value();
    QSignalSpy scrolled(m_view->verticalScrollBar(), &QScrollBar::valueChanged);
    // A loaded machine only delays the tick; it never comes early (coarse timers stay
    // within 5 % of their interval).
    ASSERT_TRUE(scrolled.wait(10000));
    // Five percent below 50 ms is 47.5 ms; 45 leaves a little room for rounding to whole
    // milliseconds.
    EXPECT_GE(firstTickMs, 45);
    EXPECT_GT(m_view->verticalScrollBar()->value(), start);
    m_view->stopAutoScroll();
}

// The offset is the total since the drag began, so each value is 500 less the offset: 30 gives
// 470, -20 gives 520 and 0 returns to 500.
TEST_F(GraphicsViewTest, MarginWidgetMiddleDragScrollsVertically)
{
    QScrollBar *qtVer = m_view->verticalScrollBar();
    qtVer->setValue(500);
    m_view->verticalMarginWidgetMiddleDragBeginHandler();
    EXPECT_TRUE(m_view->isMiddleDragging());
    m_view->verticalMarginWidgetMiddleDragMoveHandler(30);
    EXPECT_EQ(qtVer->value(), 470);
    m_view->verticalMarginWidgetMiddleDragMoveHandler(-20);
    EXPECT_EQ(qtVer->value(), 520);
    m_view->verticalMarginWidgetMiddleDragMoveHandler(0);
    EXPECT_EQ(qtVer->value(), 500);
    // A drag begun from the margin widget blocks the wheel just like one begun in the viewport.
    sendWheel(port(), QPoint(0, -120), Qt::NoModifier, touchPad());
    EXPECT_TRUE(m_view->wheels.empty());
    m_view->verticalMarginWidgetMiddleDragEndHandler();
    EXPECT_FALSE(m_view->isMiddleDragging());
}

TEST_F(GraphicsViewTest, FractionalMappingMatchesQtAndRoundTrips)
{
    m_view->horizontalScrollBar()->setValue(100);
    m_view->verticalScrollBar()->setValue(50);
    // Without a transform, mapping adds the scroll position: 10.5 + 100 = 110.5 and 20.25 + 50 =
    // 70.25. The fraction must survive, which Qt's integer mapping cannot offer.
    EXPECT_EQ(m_view->mapToSceneF(QPointF(10.5, 20.25)), QPointF(110.5, 70.25));
    EXPECT_EQ(m_view->mapFromSceneF(QPointF(110.5, 70.25)), QPointF(10.5, 20.25));
    EXPECT_EQ(m_view->mapToSceneF(QPointF(10, 20)), m_view->mapToScene(QPoint(10, 20)));

    // Different factors per axis would reveal swapped axes. Scaling can also move the scroll
    // position, so the results are compared with Qt's own mapping and not with fixed numbers.
    m_view->setTransform(QTransform::fromScale(2, 4));
    const QPointF point(33.5, 17.75);
    const QPointF scene = m_view->mapToSceneF(point);
    const QPointF back = m_view->mapFromSceneF(scene);
    EXPECT_NEAR(back.x(), point.x(), 1e-9);
    EXPECT_NEAR(back.y(), point.y(), 1e-9);
    const QPointF qt = m_view->mapToScene(QPoint(40, 80));
    EXPECT_NEAR(m_view->mapToSceneF(QPointF(40, 80)).x(), qt.x(), 1e-9);
    EXPECT_NEAR(m_view->mapToSceneF(QPointF(40, 80)).y(), qt.y(), 1e-9);
}

// Both calls must run the resize handling although the size stays at 600 x 400, so code that hangs
// on a resize runs again.
TEST_F(GraphicsViewTest, FakeResizeAndFullRedrawDeliverAResizeToTheSameSize)
{
    m_view->resizes = 0;
    m_view->fakeResize();
    EXPECT_EQ(m_view->resizes, 1);
    EXPECT_EQ(m_view->lastOldSize, QSize(600, 400));
    EXPECT_EQ(m_view->lastNewSize, QSize(600, 400));
    m_view->fullyRedraw();
    EXPECT_EQ(m_view->resizes, 2);
    EXPECT_EQ(m_view->lastNewSize, QSize(600, 400));
}

// A view can exist before it gets a scene, so these calls must cope with a null one. Getting to
// the end without a crash is the main check.
TEST(RIRGraphicsView, RedrawsWithoutASceneDoNothing)
{
    RIRGraphicsView view;
    view.resize(200, 100);
    view.visionUpdate();
    view.fullyRedraw();
    view.doAutoScroll();
    EXPECT_EQ(view.scene(), nullptr);
}

TEST(RIRGraphicsView, DestroyingTheViewClearsTheSelectionWithoutRunningHandlers)
{
    RIRGraphicsScene scene;
    auto *item = scene.addRect(0, 0, 10, 10);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    auto view = std::make_unique<RIRGraphicsView>(&scene);
    // Selected before the handler is connected, so the counter sees only what the view's
    // destruction causes.
    item->setSelected(true);
    int handled = 0;
    QObject::connect(&scene, &QGraphicsScene::selectionChanged, [&handled] { ++handled; });
    // The scene outlives the view, so the item can still be examined afterwards. It ends up
    // deselected although selectionChanged never reached the handler.
    view.reset();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(handled, 0);
}

// Replaces the configs twice while the view is alive and changes the switch in between. There is
// no value to compare; the test passes if nothing crashes, and the last reset keeps the change
// from reaching later tests.
TEST(RIRGraphicsView, SurvivesTheAnimationSwitchSetBeingReplaced)
{
    RIRGraphicsView view;
    TestManager::instance()->configs()->setAnimation(false);
    TestManager::instance()->resetConfigs();
    TestManager::instance()->configs()->setAnimation(true);
    TestManager::instance()->resetConfigs();
    SUCCEED();
}
