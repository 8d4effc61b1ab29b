// The studio window's top bar double-clicked by xdotool on an X server of the test's own (the
// xvfb-run entry sets QOV_TEST_OWN_X_SERVER and the xcb platform; elsewhere the test is
// skipped, so no window opens on a developer's desktop): the clicks travel through the X
// server, the platform plugin, Qt's double-click detection and the frameless kit's title-bar
// filter as a user's would. The bare X server has no window manager: the window keeps its
// size when maximised, so the test reads the state the window itself holds.
#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <vector>

#include "StudioWindowFixture.h"
#include "support/QtWaiters.h"

using studiowindowtest::buildStudio;
using studiowindowtest::runAlone;

namespace {

// Counts the double clicks the platform hands the window and keeps the window states it
// went through.
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(QWidget *window)
        : m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
    }

    int doubleClicks = 0;
    std::vector<bool> maximisedStates;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window->windowHandle() && event->type() == QEvent::MouseButtonDblClick)
            ++doubleClicks;
        if (watched == m_window && event->type() == QEvent::WindowStateChange)
            maximisedStates.push_back(m_window->isMaximized());
        return false;
    }

private:
    QWidget *m_window;
};

// Two left clicks at the point of the window, 40 ms apart. The pause before them keeps the
// pair from being read as the end of an earlier one: the X server stamps each click.
bool doubleClick(QWidget *window, const QPoint &at)
{
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(QStringLiteral("xdotool"),
        {QStringLiteral("sleep"), QStringLiteral("0.6"), QStringLiteral("mousemove"),
            QStringLiteral("--window"), QString::number(window->winId()), QString::number(at.x()),
            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
            QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("40"),
            QStringLiteral("1")});
    const bool done = xdotool.waitForFinished(20000) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
    if (!done)
        ADD_FAILURE() << "xdotool: " << xdotool.readAll().toStdString();
    return done;
}

QPoint centreLeftOf(QWidget *window, const char *name, int dx)
{
    QWidget *part = window->findChild<QWidget *>(QLatin1String(name));
    EXPECT_NE(part, nullptr) << name;
    return part ? part->mapTo(window, QPoint(dx, part->height() / 2)) : QPoint();
}

} // namespace

TEST(StudioTitleBarTest, DoubleClicksOnTheTopBarMaximiseAndRestoreTheWindow)
{
    if (!qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER"))
        GTEST_SKIP() << "needs the X server of the xvfb-run entry";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (Debian package xdotool)";
    runAlone("StudioTitleBarChild.DISABLED_DoubleClicks");
}

TEST(StudioTitleBarChild, DISABLED_DoubleClicks)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    studio->setGeometry(60, 40, 1280, 720);
    studio->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studio));
    ASSERT_FALSE(studio->isMaximized());
    WindowWatch watch(studio);

    // The bar's free space: the fixed gap at the left of its right third, before the window
    // buttons. The gap at the left of the middle third lies in the transport's part, whose
    // clicks are its own.
    const QPoint freeSpace = centreLeftOf(studio, "frameRight", 20);
    const QPoint transportGap = centreLeftOf(studio, "frameMiddle", 5);

    ASSERT_TRUE(doubleClick(studio, transportGap));
    ASSERT_TRUE(doubleClick(studio, freeSpace));
    ASSERT_TRUE(qovtest::waitUntil([&] { return watch.doubleClicks == 2; }, 15000))
        << watch.doubleClicks << " double clicks reached the window";
    EXPECT_TRUE(qovtest::waitUntil([&] { return studio->isMaximized(); }))
        << "the double click on the bar did not maximise the window";
    // Once only: the double click in the transport's part changed nothing.
    EXPECT_EQ(watch.maximisedStates, std::vector<bool>({true}));

    // A second double click restores it.
    ASSERT_TRUE(doubleClick(studio, freeSpace));
    ASSERT_TRUE(qovtest::waitUntil([&] { return watch.doubleClicks == 3; }, 15000));
    EXPECT_TRUE(qovtest::waitUntil([&] { return !studio->isMaximized(); }))
        << "the second double click did not restore the window";
    EXPECT_EQ(watch.maximisedStates, std::vector<bool>({true, false}));
}
