/*
 * Moves plain widgets around a fixed two-screen layout and compares the resulting positions with
 * worked pixel values. The fixture checks the layout first, because the expected numbers hold for
 * those two geometries only. Tests steer the code through two pieces of global state, the cursor
 * position and the provider that hands out the studio window, then read back the widget's position
 * or the returned screen. Refused arguments are recognised by the failed condition's text, caught
 * with a LogCapture that must exist before the call.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/Utils/Screen/ScreenUtils.h"
#include "support/LogCapture.h"

namespace {

// Runs on two virtual screens side by side: "Left" 1920x1080 at (0, 0) and "Right"
// 2560x1440 at (1920, 0).
class ScreenUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, so a wrong screen setup shows up
        // as one clear message and not as many wrong positions.
        const QList<QScreen *> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2) << "run with the two-screen configuration file";
        m_left = screens.at(0);
        m_right = screens.at(1);
        ASSERT_EQ(m_left->geometry(), QRect(0, 0, 1920, 1080));
        ASSERT_EQ(m_right->geometry(), QRect(1920, 0, 2560, 1440));
        ScreenUtils::setMainStudioWidgetProvider({});
    }

    // Tests install lambdas that capture a studio widget on their own stack by reference. That
    // widget is gone once the body ends, so the provider must be replaced before the next test can
    // call it.
    void TearDown() override { ScreenUtils::setMainStudioWidgetProvider({}); }

    // The widget has no parent, which makes it a window, so pos() is in global coordinates.
    static std::unique_ptr<QWidget> dialog(int width, int height)
    {
        auto widget = std::make_unique<QWidget>();
        widget->resize(width, height);
        return widget;
    }

    QScreen *m_left = nullptr;
    QScreen *m_right = nullptr;
};

TEST_F(ScreenUtilsTest, CentresOnAScreenWithIntegerDivision)
{
    // The offset is half the spare space, rounded down: (1920 - 401) / 2 = 759 and (1080 - 301) /
    // 2 = 389. A widget larger than the screen is not clamped: (1920 - 2000) / 2 = -40 puts it
    // equally far out on both sides.
    const struct
    {
        int width;
        int height;
        bool right;
        QPoint expected;
    } cases[] = {
        {400, 300, false, {760, 390}},
        {401, 300, false, {759, 390}},
        {401, 301, false, {759, 389}},
        {400, 300, true, {1920 + 1080, 570}},
        {2000, 1100, false, {-40, -10}},
    };
    for (const auto &c : cases) {
        auto widget = dialog(c.width, c.height);
        ScreenUtils::moveWidgetToScreenCenter(widget.get(), c.right ? m_right : m_left);
        EXPECT_EQ(widget->pos(), c.expected) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenUtilsTest, CentringRefusesNullAndChildWidgets)
{
    LogCapture log;
    ScreenUtils::moveWidgetToScreenCenter(nullptr, m_left);
    EXPECT_TRUE(log.contains("\"widget\""));

    QWidget parent;
    auto *child = new QWidget(&parent);
    child->setGeometry(5, 6, 100, 100);
    // pos() of a child is relative to its parent, so a screen position would be meaningless for
    // it; the call must report the condition and leave (5, 6) alone.
    ScreenUtils::moveWidgetToScreenCenter(child, m_left);
    EXPECT_TRUE(log.contains("\"widget->isWindow()\""));
    EXPECT_EQ(child->pos(), QPoint(5, 6));
}

TEST_F(ScreenUtilsTest, ScreenUnderTheCursorIncludesTheColumnToItsRight)
{
    // The left screen's last column is 1919 and its last row 1079, yet 1920 and 1080 still count
    // as on it. One pixel further, 1921 belongs to the right screen and 1081 to none.
    const struct
    {
        QPoint cursor;
        int screen; // 0 left, 1 right, -1 none
    } cases[] = {
        {{0, 0}, 0},
        {{1919, 1079}, 0},
        {{1920, 500}, 0}, // the shared edge: the earlier screen wins
        {{1921, 500}, 1},
        {{1000, 1080}, 0}, // the row just below
        {{1000, 1081}, -1},
        {{4480, 1440}, 1},
        {{4481, 100}, -1},
        {{-2, 10}, -1},
    };
    for (const auto &c : cases) {
        QCursor::setPos(c.cursor);
        // Confirms that the platform took the position exactly; a clamped cursor would make the
        // row test some other point.
        ASSERT_EQ(QCursor::pos(), c.cursor);
        QScreen *expected = c.screen < 0 ? nullptr : (c.screen == 0 ? m_left : m_right);
        EXPECT_EQ(ScreenUtils::getScreenThatCursorIsOn(), expected)
            << c.cursor.x() << "," << c.cursor.y();
    }
}

TEST_F(ScreenUtilsTest, MainScreenPrefersTheStudioWindowThenTheCursor)
{
    QCursor::setPos(3000, 500);
    EXPECT_EQ(ScreenUtils::getMainScreen(), m_right);

    // (-50, -50) lies on neither screen, so without a studio window only the primary screen is
    // left to choose.
    QCursor::setPos(-50, -50);
    EXPECT_EQ(ScreenUtils::getMainScreen(), QGuiApplication::primaryScreen());

    QWidget studio;
    studio.setGeometry(100, 100, 800, 600);
    studio.show();
    ScreenUtils::setMainStudioWidgetProvider([&studio] { return &studio; });
    // The cursor is on the right screen while the studio window is on the left, so the two rules
    // disagree and the result shows which one wins.
    QCursor::setPos(3000, 500);
    EXPECT_EQ(ScreenUtils::getMainScreen(), studio.screen());
    EXPECT_EQ(ScreenUtils::getMainScreen(), m_left);

    auto widget = dialog(400, 300);
    ScreenUtils::moveToMainScreenCenter(widget.get());
    EXPECT_EQ(widget->pos(), QPoint(760, 390));
}

TEST_F(ScreenUtilsTest, CentresOnTheCursorsScreenOrFallsBack)
{
    auto widget = dialog(400, 300);
    QCursor::setPos(3000, 500);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(widget.get());
    EXPECT_EQ(widget->pos(), QPoint(3000, 570));

    LogCapture log;
    // With no screen under the cursor the call logs the failed "screen" check but still moves the
    // widget, from (3000, 570) to the primary screen's centre.
    QCursor::setPos(-50, -50);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(widget.get());
    EXPECT_TRUE(log.contains("\"screen\""));
    EXPECT_EQ(widget->pos(), QPoint(760, 390)); // the primary screen
}

TEST_F(ScreenUtilsTest, CentresOverABaseWidget)
{
    QWidget base;
    // Odd sizes expose the rounding. QRect::right() is left + width - 1, so if the frame equals
    // this geometry the centre is (100 + 700) / 2 = 400, and the 200 wide widget starts at 300.
    base.setGeometry(100, 200, 601, 401);
    auto widget = dialog(200, 100);
    ScreenUtils::moveToCenterRelativeTo(widget.get(), &base);
    const QRect frame = base.frameGeometry();
    EXPECT_EQ(widget->pos(),
        QPoint((frame.left() + frame.right()) / 2 - 100, (frame.top() + frame.bottom()) / 2 - 50));

    // A child base: its own rectangle mapped to global coordinates.
    auto *child = new QWidget(&base);
    // Offsets in a 101x51 rectangle run from 0 to 100 and 0 to 50, so its centre is (50, 25); half
    // of the widget's 200x100 is then taken off.
    child->setGeometry(10, 20, 101, 51);
    ScreenUtils::moveToCenterRelativeTo(widget.get(), child);
    const QPoint topLeft = child->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(widget->pos(), topLeft + QPoint(50 - 100, 25 - 50));
}

TEST_F(ScreenUtilsTest, AWindowNotYetShownIsCentredAtTheSizeItWillShowWith)
{
    QWidget base;
    base.setGeometry(100, 200, 601, 401);
    // Sized by its layout only, as a dialog built in code is until it is shown.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *content = new QWidget();
    content->setFixedSize(300, 200);
    layout->addWidget(content);
    // Must come before show(): the position has to be right for the size the layout gives the
    // window, not for the size an unshown widget starts with. The expected value therefore reads
    // width() and height() after show().
    ScreenUtils::moveToCenterRelativeTo(&window, &base);
    window.show();
    const QRect frame = base.frameGeometry();
    EXPECT_EQ(window.pos(),
        QPoint((frame.left() + frame.right()) / 2 - window.width() / 2,
            (frame.top() + frame.bottom()) / 2 - window.height() / 2));
}

TEST_F(ScreenUtilsTest, CentringOverABaseRefusesBadArguments)
{
    auto widget = dialog(200, 100);
    // A recognisable position, so that any move made despite the refusal would be seen.
    widget->move(12, 34);
    {
        LogCapture log;
        ScreenUtils::moveToCenterRelativeTo(widget.get(), widget.get());
        EXPECT_TRUE(log.contains("\"widget != base\""));
        EXPECT_EQ(widget->pos(), QPoint(12, 34));
    }
    {
        LogCapture log;
        ScreenUtils::moveToCenterRelativeTo(widget.get(), nullptr);
        EXPECT_TRUE(log.contains("\"base\""));
        EXPECT_EQ(widget->pos(), QPoint(12, 34));
    }
    {
        LogCapture log;
        // Two critical messages mean that both arguments are checked and reported, without
        // stopping at the first.
        ScreenUtils::moveToCenterRelativeTo(nullptr, nullptr);
        EXPECT_EQ(log.count(QtCriticalMsg), 2);
    }
}

TEST_F(ScreenUtilsTest, CentresOverTheStudioWindowUnlessItWouldStickOut)
{
    QWidget studio;
    // Taking the frame as equal to this geometry, the centre is (700, 700), so the 400x300 dialog
    // lands at (500, 550), wholly on the left screen.
    studio.setGeometry(200, 400, 1001, 601);
    studio.show();
    ScreenUtils::setMainStudioWidgetProvider([&studio] { return &studio; });

    auto fits = dialog(400, 300);
    ScreenUtils::moveToMainWidgetCenter(fits.get());
    const QRect frame = studio.frameGeometry();
    EXPECT_EQ(fits->pos(),
        QPoint((frame.left() + frame.right()) / 2 - 200, (frame.top() + frame.bottom()) / 2 - 150));

    // Centred over the studio window it would reach above the screen's top edge.
    auto tall = dialog(400, 1000);
    // Around the same centre a height of 1000 would span rows 200 to 1199, which the 1080 rows of
    // the screen can't hold. The screen's centre is used instead: (1080 - 1000) / 2 = 40.
    ScreenUtils::moveToMainWidgetCenter(tall.get());
    EXPECT_EQ(tall->pos(), QPoint(760, 40));

    LogCapture log;
    ScreenUtils::moveToMainWidgetCenter(&studio);
    EXPECT_TRUE(log.contains("\"widget != CreateManager::instance()->getMainStudioWidget()\""));
}

TEST_F(ScreenUtilsTest, WithoutStudioWindowCentresOnTheMainScreen)
{
    LogCapture log;
    QCursor::setPos(3000, 500);
    auto widget = dialog(400, 300);
    // Starts far from both screens, so the final position can only come from the call.
    widget->move(-1000, -1000);
    ScreenUtils::moveToMainWidgetCenter(widget.get());
    EXPECT_TRUE(log.contains("\"CreateManager::instance()->getMainStudioWidget()\""));
    EXPECT_EQ(widget->pos(), QPoint(3000, 570));
}

} // namespace
