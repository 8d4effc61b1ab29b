// The studio window's top bar double-clicked by xdotool on an X server of the test's own (the
// xvfb-run entry sets QOV_TEST_OWN_X_SERVER and the xcb platform; elsewhere the test is
// skipped, so no window opens on a developer's desktop), managed by a window manager (openbox)
// as on a desktop: the clicks travel through the X server, the window manager, the platform
// plugin, Qt's double-click detection and the frameless kit's title-bar filter as a user's
// would. A window manager that carries the window on a press grabs the mouse, which a bare X
// server never shows.
#include <gtest/gtest.h>

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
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

QWidget *part(QWidget *window, const char *name)
{
    QWidget *found = window->findChild<QWidget *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QPoint centreLeftOf(QWidget *window, const char *name, int dx)
{
    QWidget *found = part(window, name);
    return found ? found->mapTo(window, QPoint(dx, found->height() / 2)) : QPoint();
}

// Half-way between the right edge of one part and the left edge of the next.
QPoint between(QWidget *window, const char *left, const char *right)
{
    QWidget *a = part(window, left);
    QWidget *b = part(window, right);
    if (!a || !b)
        return {};
    const QPoint end = a->mapTo(window, QPoint(a->width(), a->height() / 2));
    const QPoint start = b->mapTo(window, QPoint(0, b->height() / 2));
    EXPECT_GT(start.x() - end.x(), 4) << "no room between " << left << " and " << right;
    return QPoint((end.x() + start.x()) / 2, end.y());
}

// openbox on the X server, with its settings and caches in a folder of its own; it runs the
// startup command once it manages windows.
class WindowManager
{
public:
    bool start()
    {
        if (!m_home.isValid())
            return false;
        const QString ready = m_home.filePath(QStringLiteral("ready"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(
            QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(
            QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("openbox"),
            {QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(ready)});
        if (!m_process.waitForStarted(10000))
            return false;
        return qovtest::waitUntil([&] { return QFileInfo::exists(ready); }, 20000);
    }

    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace

TEST(StudioTitleBarTest, DoubleClicksOnTheTopBarMaximiseAndRestoreTheWindow)
{
    if (!qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER"))
        GTEST_SKIP() << "needs the X server of the xvfb-run entry";
    for (const char *tool : {"xdotool", "openbox"}) {
        ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            << tool << " is missing (Debian package " << tool << ")";
    }
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << windowManager.output().toStdString();
    runAlone("StudioTitleBarChild.DISABLED_DoubleClicks");
}

TEST(StudioTitleBarChild, DISABLED_DoubleClicks)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    const QRect normal(60, 40, 1280, 720);
    studio->setGeometry(normal);
    studio->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studio));
    ASSERT_FALSE(studio->isMaximized());
    WindowWatch watch(studio);
    const QSize maximisedSize = studio->screen()->availableGeometry().size();
    ASSERT_NE(maximisedSize, normal.size());

    // The places are found again after each change: the bar's parts move with the width.
    using Place = QPoint (*)(QWidget *);
    struct Case
    {
        const char *where;
        Place place;
    };
    const Case cases[] = {
        {"left of the menus", [](QWidget *w) { return centreLeftOf(w, "frameLeft", 20); }},
        {"between the time and the export button",
            [](QWidget *w) { return between(w, "controlWidget", "exportAudioCtrl"); }},
        {"between the export button and the window buttons",
            [](QWidget *w) { return centreLeftOf(w, "frameRight", 20); }},
        {"between the user button and the tempo",
            [](QWidget *w) { return between(w, "userCtrl", "controlWidget"); }},
    };

    // A button in the bar keeps its clicks: the double click toggles auto paging twice and
    // leaves the window as it is.
    ASSERT_TRUE(doubleClick(studio, centreLeftOf(studio, "flipPageCtrl", 10)));
    int expectedClicks = 1;
    ASSERT_TRUE(qovtest::waitUntil([&] { return watch.doubleClicks == expectedClicks; }, 15000));

    bool maximised = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(doubleClick(studio, c.place(studio)));
        ++expectedClicks;
        ASSERT_TRUE(qovtest::waitUntil([&] { return watch.doubleClicks == expectedClicks; }, 15000))
            << watch.doubleClicks << " double clicks reached the window, of " << expectedClicks;
        maximised = !maximised;
        const QSize size = maximised ? maximisedSize : normal.size();
        EXPECT_TRUE(qovtest::waitUntil(
            [&] { return studio->isMaximized() == maximised && studio->size() == size; }, 10000))
            << "maximised " << studio->isMaximized() << ", size " << studio->width() << "x"
            << studio->height();
    }
    // Nothing but those: the state changes alternate, the button's double click none.
    std::vector<bool> changes;
    for (bool state : watch.maximisedStates) {
        if (changes.empty() || changes.back() != state)
            changes.push_back(state);
    }
    EXPECT_EQ(changes, std::vector<bool>({true, false, true, false}));
}
