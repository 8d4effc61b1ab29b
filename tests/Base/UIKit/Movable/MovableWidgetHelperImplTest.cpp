/*
 * Drives drag handles with synthetic mouse input and checks where the connected windows end up.
 * The drag tests press on a handle, move to global targets and compare positions, covering
 * frameless, framed and child windows as well as a handle that is connected twice. The remaining
 * tests cover rounding, a handle that is switched off, and double clicks that toggle maximisation.
 * Moves depend on an earlier press, so each drag runs in the order connect, show, press, move,
 * release.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <vector>

#include "Base/UIKit/Movable/MovableFrameHelper.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// The cursor, its button held since the press, goes to a global position.
void dragTo(QWidget *handle, const QPoint &global)
{
    // The handle travels with its window, so the local position has to be worked out anew for each
    // move; one computed before an earlier move would point somewhere else on the screen.
    QTest::mouseMove(handle, handle->mapFromGlobal(global));
}

// A frameless top-level window with a 32 px top bar as its drag handle.
template <typename Handle>
struct FramelessWindow
{
    // Passing empty flags gives an ordinary framed window instead. The handle is a child of the
    // window and is deleted with it.
    FramelessWindow(const QRect &geometry, Qt::WindowFlags flags = Qt::FramelessWindowHint)
    {
        window.setWindowFlags(Qt::Window | flags);
        window.setGeometry(geometry);
        handle = new Handle(&window);
        handle->setGeometry(0, 0, geometry.width(), 32);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    Handle *handle = nullptr;
};

// Platforms without a window manager (offscreen here) refuse the system move, so the
// window must follow the mouse itself, keeping the grabbed point under the cursor.
class MovableWidgetHelperDragDprTest : public ::testing::Test
{
};

TEST_F(MovableWidgetHelperDragDprTest, RefusedSystemMoveKeepsTheGrabbedPointUnderTheCursor)
{
    // Each button gets a fresh window, so no drag starts from the state another one left behind.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        FramelessWindow<MovableWidgetHelper> f(QRect(40, 30, 200, 120));
        f.handle->connectMoveSignalWith(&f.window);
        ASSERT_TRUE(f.show());
        // The test only means something where the system move is refused, so this is checked
        // before any drag.
        ASSERT_FALSE(f.window.windowHandle()->startSystemMove());

        const QPoint grab(50, 10);
        const QPoint start = f.handle->mapToGlobal(grab);
        const QPoint windowStart = f.window.pos();
        QTest::mousePress(f.handle, button, {}, grab);
        // The steps count from the start, not from one another. With the window at (40, 30), they
        // must put it at (60, 45), (33, 70) and (43, -30), so an error carried over from one move
        // would show in the next.
        for (const QPoint &step : {QPoint(20, 15), QPoint(-7, 40), QPoint(3, -60)}) {
            const QPoint target = start + step;
            dragTo(f.handle, target);
            EXPECT_EQ(f.handle->mapToGlobal(grab), target);
            EXPECT_EQ(f.window.pos(), windowStart + step);
        }
        // The mapping uses the window's final place, so the release lands on the grabbed point
        // (50, 10) again.
        QTest::mouseRelease(f.handle, button, {}, f.handle->mapFromGlobal(start + QPoint(3, -60)));
        EXPECT_FALSE(f.handle->isDragging());

        // Without a press, moving the mouse moves nothing.
        const QPoint after = f.window.pos();
        QTest::mouseMove(f.handle, QPoint(5, 5));
        EXPECT_EQ(f.window.pos(), after);
    }
}

TEST_F(MovableWidgetHelperDragDprTest, FrameHandleMovesItsWindowToo)
{
    FramelessWindow<MovableFrameHelper> f(QRect(60, 50, 160, 100));
    f.handle->connectMoveSignalWith(&f.window);
    ASSERT_TRUE(f.show());
    const QPoint grab(12, 8);
    const QPoint start = f.handle->mapToGlobal(grab);
    QTest::mousePress(f.handle, Qt::LeftButton, {}, grab);
    dragTo(f.handle, start + QPoint(-15, 25));
    EXPECT_EQ(f.handle->mapToGlobal(grab), start + QPoint(-15, 25));
    QTest::mouseRelease(f.handle, Qt::LeftButton, {}, grab);
}

TEST_F(MovableWidgetHelperDragDprTest, FramedWindowDoesNotCreepByItsFrame)
{
    // For a framed window, pos() includes the frame while geometry() does not. Mixing the two
    // would shift the window by the frame's size on a move, so the handle's own global position is
    // compared here.
    FramelessWindow<MovableWidgetHelper> f(QRect(80, 70, 200, 120), Qt::WindowFlags());
    f.handle->connectMoveSignalWith(&f.window);
    ASSERT_TRUE(f.show());
    const QPoint grab(30, 5);
    const QPoint start = f.handle->mapToGlobal(grab);
    QTest::mousePress(f.handle, Qt::LeftButton, {}, grab);
    // Several moves in a row are needed to tell a steady position from one that slips a little
    // each time.
    for (int i = 1; i <= 3; ++i) {
        dragTo(f.handle, start + QPoint(10 * i, 0));
        EXPECT_EQ(f.handle->mapToGlobal(grab), start + QPoint(10 * i, 0));
    }
    QTest::mouseRelease(f.handle, Qt::LeftButton, {}, grab);
}

TEST_F(MovableWidgetHelperDragDprTest, ChildWindowMovesInsideItsParent)
{
    QWidget top;
    top.setGeometry(20, 20, 300, 200);
    auto *panel = new QWidget(&top);
    panel->setGeometry(50, 40, 120, 80);
    auto *handle = new MovableWidgetHelper(panel);
    handle->setGeometry(0, 0, 120, 20);
    handle->connectMoveSignalWith(panel);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const QPoint topPos = top.pos();

    const QPoint grab(10, 10);
    const QPoint start = handle->mapToGlobal(grab);
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    dragTo(handle, start + QPoint(25, 12));
    // A child's position is relative to its parent: (50, 40) plus the drag of (25, 12) gives (75,
    // 52). The top-level window must stay where it was.
    EXPECT_EQ(panel->pos(), QPoint(75, 52));
    EXPECT_EQ(top.pos(), topPos);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab);
}

TEST_F(MovableWidgetHelperDragDprTest, SecondConnectMovesOnlyTheSecondWindow)
{
    FramelessWindow<MovableWidgetHelper> first(QRect(10, 10, 150, 100));
    QWidget second;
    second.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    second.setGeometry(200, 150, 100, 80);
    first.handle->connectMoveSignalWith(&first.window);
    // The second call replaces the first connection instead of adding to it, so a handle drives
    // one window at a time.
    first.handle->connectMoveSignalWith(&second);
    ASSERT_TRUE(first.show());
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));

    const QPoint grab(20, 10);
    const QPoint start = first.handle->mapToGlobal(grab);
    QTest::mousePress(first.handle, Qt::LeftButton, {}, grab);
    dragTo(first.handle, start + QPoint(30, 20));
    // The release is sent at the point where the drag began. The positions checked below therefore
    // also show that a release does not move the window back.
    QTest::mouseRelease(first.handle, Qt::LeftButton, {}, first.handle->mapFromGlobal(start));
    EXPECT_EQ(first.window.pos(), QPoint(10, 10));
    // (200, 150) plus the drag of (30, 20).
    EXPECT_EQ(second.pos(), QPoint(230, 170));
}

TEST(MovableWidgetHelperImplTest, MoveToRoundsHalfWayPointsAwayFromZero)
{
    MovableWidgetHelper handle;
    handle.resize(100, 20);
    // Receiver object for the connection; the callback itself only fills the vector.
    QObject context;
    std::vector<QPoint> moves;
    handle.connectMoveTo(&context, [&](const QPoint &p) { moves.push_back(p); });

    // Widgets get whole-pixel global positions; the grab offset brings the half pixels.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0.5, 0.5), QPointF(0, 0), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // The events are built by hand and sent directly, because QTest's widget functions take
    // whole-pixel positions and could not produce a grab at (0.5, 0.5).
    QApplication::sendEvent(&handle, &press);
    // Together the two points tell the rounding rules apart. Rounding halves to even would turn
    // 100.5 into 100 and 2.5 into 2, and rounding halves up would turn -20.5 into -20 and -2.5
    // into -2.
    for (const QPointF &global : {QPointF(101, -20), QPointF(3, -2)}) {
        QMouseEvent move(
            QEvent::MouseMove, QPointF(0, 0), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &move);
    }
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], QPoint(101, -21)); // (100.5, -20.5)
    EXPECT_EQ(moves[1], QPoint(3, -3)); // (2.5, -2.5)
}

// Takes whatever the handle lets through.
class RecordingParent : public QWidget
{
public:
    // Event types in order of arrival. The handlers below do not ignore the events, so propagation
    // ends at this widget.
    std::vector<QEvent::Type> received;

protected:
    void mousePressEvent(QMouseEvent *e) override { received.push_back(e->type()); }
    void mouseMoveEvent(QMouseEvent *e) override { received.push_back(e->type()); }
    void mouseReleaseEvent(QMouseEvent *e) override { received.push_back(e->type()); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { received.push_back(e->type()); }
};

TEST(MovableWidgetHelperImplTest, HandleThatIsNotMovableLetsEveryMouseEventThrough)
{
    RecordingParent parent;
    parent.setGeometry(0, 0, 200, 100);
    auto *handle = new MovableWidgetHelper(&parent);
    handle->setGeometry(0, 0, 200, 32);
    handle->setMovable(false);
    QObject context;
    int emitted = 0;
    // Both callbacks raise the same counter, so a zero at the end rules out moves and double
    // clicks alike.
    handle->connectMoveTo(&context, [&](const QPoint &) { ++emitted; });
    handle->connectDoubleClick(&context, [&]() { ++emitted; });
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // The press has to come before the move: without mouse tracking, a widget receives move events
    // only while a button is held.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(handle, QPoint(40, 20));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(40, 20));

    // Qt passes a mouse event on to the parent when the child ignores it, so each of the four
    // inputs must appear here exactly once and in order.
    const std::vector<QEvent::Type> expected {QEvent::MouseButtonPress, QEvent::MouseMove,
        QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick};
    EXPECT_EQ(parent.received, expected);
    EXPECT_EQ(emitted, 0);
    EXPECT_FALSE(handle->isDragging());
}

TEST(MovableWidgetHelperImplTest, DoubleClickTogglesMaximisationOnlyWhenConnected)
{
    FramelessWindow<MovableWidgetHelper> f(QRect(30, 30, 200, 120));
    ASSERT_TRUE(f.show());
    // Nothing is connected yet, so this double click must leave the window as it is.
    QTest::mouseDClick(f.handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.window.isMaximized());

    f.handle->connectDoubleClickWithMaximize(&f.window);
    QTest::mouseDClick(f.handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(f.window.isMaximized());
    QTest::mouseDClick(f.handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.window.isMaximized());

    // Leaving full screen must lead to a normal window, not to a maximised one, hence the two
    // checks after the double click.
    f.window.showFullScreen();
    QTest::mouseDClick(f.handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.window.isFullScreen());
    EXPECT_FALSE(f.window.isMaximized());
}

TEST(MovableWidgetHelperImplTest, DoubleClickOnAChildWidgetOnlyWarns)
{
    QWidget top;
    auto *panel = new QWidget(&top);
    auto *handle = new MovableWidgetHelper(panel);
    // Connecting a child widget is accepted; the check for a window comes only when the double
    // click arrives.
    handle->connectDoubleClickWithMaximize(panel);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    // Capture starts after the window is shown, so the count of one covers the double click alone.
    LogCapture log;
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(log.contains("doubleClick maximize slot triggered on non-window."));
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_FALSE(top.isMaximized());
}

} // namespace
