#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Component/Application/StudioProcess.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

using studiotest::Studio;

bool recorded(const QList<StandinRequest> &requests, const QString &pathStart)
{
    for (const StandinRequest &request : requests) {
        if (request.path.startsWith(pathStart))
            return true;
    }
    return false;
}

class LaunchPipelineProcessTest : public studiotest::StandinMarksTest
{
};

TEST_F(LaunchPipelineProcessTest, AFreshHomeIsSignedInAndReachesTheStudio)
{
    Studio studio;
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());
    ASSERT_TRUE(qovtest::waitUntil([&] {
        return studiotest::startupMarksIn(marksPath()).size() >= 4;
    })) << qPrintable(studio.describe());

    // One line per phase, in order, on one clock.
    const auto marks = studiotest::startupMarksIn(marksPath());
    ASSERT_EQ(marks.size(), 4);
    EXPECT_EQ(marks.at(0).first, "LaunchEnd");
    EXPECT_EQ(marks.at(1).first, "LoginEnd");
    EXPECT_EQ(marks.at(2).first, "AfterLoginEnd");
    EXPECT_EQ(marks.at(3).first, "StudioShown");
    EXPECT_LE(marks.at(0).second, marks.at(1).second);
    EXPECT_LE(marks.at(1).second, marks.at(2).second);
    EXPECT_LE(marks.at(2).second, marks.at(3).second);

    for (const char *text : {"sensors event data: LaunchEnd", "sensors event data: LoginEnd",
             "sensors event data: AfterLoginEnd", "Language Utils Load Success!",
             "refreshing the stored login"})
        EXPECT_TRUE(studio.logContains(text)) << text << "\n" << qPrintable(studio.describe());

    const QList<StandinRequest> requests = m_standin.requests();
    for (const char *path :
        {"/api/vx/conf/client", "/api/vx/conf/version", "/files/plan/", "/api/vx/auth/token",
            "/api/vx/user/info", "/api/vx/voice/seed/v3", "/api/vx/singer/list/v2"})
        EXPECT_TRUE(recorded(requests, QString::fromLatin1(path))) << path;
}

// Nothing is decoded before a user imports, plays or exports: the codec libraries, a hundred
// with their dependencies, are no cost of the start.
TEST_F(LaunchPipelineProcessTest, TheStudioShowsWithoutTheCodecLibrariesLoaded)
{
    Studio studio;
    ASSERT_TRUE(studio.waitForMark("StudioShown")) << qPrintable(studio.describe());
    QFile maps(QStringLiteral("/proc/%1/maps").arg(studio.pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly)) << qPrintable(maps.errorString());
    const QByteArray mapped = maps.readAll();
    ASSERT_TRUE(mapped.contains("libQOVAudioSDK.so")) << "the engine is linked";
    for (const char *library : {"libavformat.so", "libavcodec.so", "libswresample.so"})
        EXPECT_FALSE(mapped.contains(library)) << library;
}

TEST_F(LaunchPipelineProcessTest, AFailedConfigurationStopsTheLaunchBehindItsAlert)
{
    StandinRoute route;
    route.path = QStringLiteral("/api/vx/conf/client");
    route.status = 500;
    route.body = "down";
    ASSERT_TRUE(m_standin.addRoute(route)) << qPrintable(m_standin.errorString());

    Studio studio;
    ASSERT_TRUE(studio.waitForLog("启动资源配置失败", 30000)) << qPrintable(studio.describe());
    EXPECT_TRUE(studio.waitForLog("sensors event data: LaunchFail"));
    EXPECT_TRUE(studio.isRunning()) << "waiting for the answer";
    EXPECT_FALSE(studio.logContains("sensors event data: LaunchEnd"));
    EXPECT_FALSE(recorded(m_standin.requests(), QStringLiteral("/api/vx/user/info")));
    EXPECT_TRUE(studiotest::startupMarksIn(marksPath()).isEmpty());
}

} // namespace
