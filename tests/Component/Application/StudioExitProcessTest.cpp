// The program closed as a user closes its window, on an X server of the test's own: the
// xvfb-run entry of these tests sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped,
// so that no window opens on somebody's desktop.
#include <QDir>

#include <gtest/gtest.h>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/X11WindowCloser.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

using studiotest::Studio;

namespace {

class StudioExitProcessTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER"))
            GTEST_SKIP() << "needs the X server of the xvfb-run entry";
    }
};

TEST_F(StudioExitProcessTest, ClosingTheWindowEndsTheProgramCleanly)
{
    Studio studio({}, QStringLiteral("xcb"));
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());
    // The loading dialog may still be up, and the studio window not yet mapped, when the
    // first project is in place: a close that reached only the dialog is asked again until
    // the studio's own close ends the program.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            studiotest::askWindowsOfProcessToClose(studio.pid());
            return studio.waitForExit(500);
        },
        60000))
        << qPrintable(studio.describe());
    EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit) << qPrintable(studio.describe());
    EXPECT_EQ(studio.exitCode(), 0) << qPrintable(studio.describe());
    EXPECT_TRUE(studio.logContains("begin exit clean up")) << qPrintable(studio.describe());
    // Nothing reaches a service once the registry's teardown has begun.
    EXPECT_FALSE(studio.output().contains("singleton destructing process"))
        << qPrintable(studio.describe());
    // A launch that did not crash leaves no dump folder.
    EXPECT_EQ(QDir(m_home.dataFolder() + QStringLiteral("/Crash"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList());
}

} // namespace
