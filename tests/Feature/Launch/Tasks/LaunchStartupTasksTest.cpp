#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "LaunchTaskTestSupport.h"

#include "Base/Core/Animation/AbstractAnimation.h"
#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Network/NetworkReachability.h"
#include "Base/Core/Network/internal/ReachabilitySource.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Feature/Launch/Tasks/LaunchClientSetUpTask.h"
#include "Feature/Launch/Tasks/LaunchComponentInitTask.h"
#include "Feature/Launch/Tasks/LaunchDNSResolveTask.h"
#include "Feature/Launch/Tasks/LaunchReachabilityTask.h"
#include "support/QtWaiters.h"

namespace {

// The reachability singleton of this program answers from a source the tests set: the
// machine's network information (often missing on CI machines) never decides a test.
QPointer<ForcedReachabilitySource> s_reachability;

class ForcedReachabilityEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ReachabilitySource::setFactory([](QObject *parent) {
            auto *source = new ForcedReachabilitySource(
                true, QNetworkInformation::Reachability::Online, parent);
            s_reachability = source;
            return source;
        });
        NetworkReachability::instance();
    }
};

[[maybe_unused]] ::testing::Environment *const s_reachabilityEnvironment
    = ::testing::AddGlobalTestEnvironment(new ForcedReachabilityEnvironment);

// Runs until destroyed; counts the clock's ticks.
class EndlessAnimation : public AbstractAnimation
{
public:
    bool isRunning() const override { return true; }
    void tick() override { ++ticks; }

    int ticks = 0;
};

TEST(LaunchComponentInitTaskTest, reportsEveryStepInsideOneStartCall)
{
    TempHome home;
    LaunchComponentInitTask task;
    task.setTitle(QStringLiteral("组件初始化"));
    TaskReports reports(&task);

    task.start();

    // All of it before start() returned, with the title joined to the texts directly.
    EXPECT_EQ(reports.events,
        QStringList({"start:组件初始化任务开始", "progress:0:加载资源", "progress:0:模块初始化",
            "progress:0:配置应用服务器环境", "finish:组件初始化任务完成"}));
    // The animation clock runs from now on: it ticks an animation registered now (it sleeps
    // while none is).
    const qint64 framesBefore = AnimationManager::FrameIndex();
    EndlessAnimation animation;
    animation.start();
    EXPECT_TRUE(qovtest::waitUntil(
        [framesBefore] { return AnimationManager::FrameIndex() > framesBefore; }));
    EXPECT_GT(animation.ticks, 0);
}

TEST(LaunchComponentInitTaskTest, startAndFinishAreOneTextWithTheTitleInside)
{
    TempHome home;
    const TaggingTranslator translator;
    LaunchComponentInitTask task;
    task.setTitle(QStringLiteral("Components"));
    TaskReports reports(&task);

    task.start();

    ASSERT_FALSE(reports.events.isEmpty());
    EXPECT_EQ(reports.events.first(), "start:LaunchComponentInitTask|Components任务开始");
    EXPECT_EQ(reports.events.last(), "finish:LaunchComponentInitTask|Components任务完成");
}

TEST(LaunchReachabilityTaskTest, bothAnswersFinishInsideStart)
{
    ASSERT_FALSE(s_reachability.isNull()) << "the singleton was made before the forced source";
    const struct
    {
        QNetworkInformation::Reachability reachability;
        QString finish;
    } cases[] = {
        {QNetworkInformation::Reachability::Online, "finish:网络联通性检查成功"},
        {QNetworkInformation::Reachability::Disconnected, "finish:网络联通性检查失败"},
        {QNetworkInformation::Reachability::Local, "finish:网络联通性检查失败"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.finish.toStdString());
        s_reachability->setReachability(c.reachability);
        LaunchReachabilityTask task;
        task.setTitle(QStringLiteral("网络联通性检查"));
        TaskReports reports(&task);

        task.retry();

        EXPECT_EQ(reports.events, QStringList({"start:网络联通性检查", c.finish}));
    }
    s_reachability->setReachability(QNetworkInformation::Reachability::Online);
}

class LaunchDNSResolveTaskTest : public LaunchStandinTest
{
protected:
    // Starts a task and waits for its outcome.
    QStringList resolve()
    {
        LaunchDNSResolveTask task;
        TaskReports reports(&task);
        task.start();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !reports.outcomes().isEmpty(); }, 15000));
        // One outcome, and no start report.
        EXPECT_EQ(reports.events, reports.outcomes());
        return reports.outcomes();
    }

    int dohRequests() { return requestsFor(QStringLiteral("/dns-query")).size(); }
};

TEST_F(LaunchDNSResolveTaskTest, resolvesTheServerHostByTheChosenMethod)
{
    const QString success = QStringLiteral("finish:Host Look Up Success");
    const QString failure = QStringLiteral("fail:0:Host Look Up Failed");
    const struct
    {
        const char *name;
        QString host;
        bool bypass;
        QString outcome;
        bool asksDoH;
    } cases[] = {
        {"literal address, no look-up at all", "127.0.0.1", false, success, false},
        {"name through DNS-over-HTTPS", kKnownHost, false, success, true},
        {"name nobody knows", kUnknownHost, false, failure, true},
        {"bypass: the system resolver only", "localhost", true, success, false},
        {"bypass, unknown name", kUnknownHost, true, failure, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetResolving();
        setResolveBypass(c.bypass);
        useServerHost(c.host);

        EXPECT_EQ(resolve(), QStringList({c.outcome}));

        EXPECT_EQ(dohRequests() > 0, c.asksDoH);
        // The resolve center may race the system resolver against DoH; the bypass asks it alone.
        if (c.bypass) {
            EXPECT_EQ(systemLookups(), QStringList({c.host}));
        } else if (c.host == "127.0.0.1") {
            EXPECT_TRUE(systemLookups().isEmpty());
        }
    }
}

TEST_F(LaunchDNSResolveTaskTest, retryLooksTheHostUpAgain)
{
    useServerHost(kUnknownHost);
    LaunchDNSResolveTask task;
    TaskReports reports(&task);
    task.start();
    ASSERT_TRUE(qovtest::waitUntil([&] { return reports.outcomes().size() == 1; }, 15000));
    EXPECT_EQ(reports.outcomes().first(), "fail:0:Host Look Up Failed");

    // The user fixed the address meanwhile; the retry asks for the host it names now.
    useServerHost(QStringLiteral("localhost"));
    setResolveBypass(true);
    task.retry();
    ASSERT_TRUE(qovtest::waitUntil([&] { return reports.outcomes().size() == 2; }, 15000));
    EXPECT_EQ(reports.outcomes().last(), "finish:Host Look Up Success");
    EXPECT_EQ(systemLookups(), QStringList({kUnknownHost, "localhost"}));
}

TEST_F(LaunchDNSResolveTaskTest, answerForADestroyedTaskIsDropped)
{
    for (const bool bypass : {false, true}) {
        SCOPED_TRACE(bypass);
        setResolveBypass(bypass);
        useServerHost(bypass ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"));
        int reports = 0;
        {
            LaunchDNSResolveTask task;
            QObject::connect(&task, &LaunchBaseTask::taskDidFinish, [&] { ++reports; });
            QObject::connect(&task, &LaunchBaseTask::taskDidFail, [&] { ++reports; });
            task.start();
        }
        // A second look-up of the same host, asked later, is answered later: by then the
        // first answer has been delivered or dropped.
        LaunchDNSResolveTask later;
        TaskReports laterReports(&later);
        later.start();
        ASSERT_TRUE(qovtest::waitUntil([&] { return !laterReports.outcomes().isEmpty(); }, 15000));
        EXPECT_EQ(laterReports.outcomes(), QStringList({"finish:Host Look Up Success"}));
        EXPECT_EQ(reports, 0);
    }
}

class LaunchClientSetUpTaskTest : public LaunchStandinTest
{
};

TEST_F(LaunchClientSetUpTaskTest, configurationReplyDecidesTheOutcome)
{
    const QString confPath = QStringLiteral("/api/vx/conf/client");
    LaunchClientSetUpTask task;
    TaskReports reports(&task);

    StandinRoute broken;
    broken.path = confPath;
    broken.status = 500;
    broken.body = R"({"code": 500, "timestamp": 0, "error": "conf store down"})";
    broken.times = 1;
    ASSERT_TRUE(s_server->addRoute(broken));
    task.start();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !reports.outcomes().isEmpty(); }, 35000));
    // The user sees the fixed text; the plug-in's reason reaches the log only.
    EXPECT_EQ(reports.events, QStringList({"fail:0:启动资源配置失败"}));
    EXPECT_EQ(ClientSetUpPlugin::instance()->dataModel(), nullptr);

    // The retry sends a new request, which the stand-in's own configuration answers.
    task.retry();
    ASSERT_TRUE(qovtest::waitUntil([&] { return reports.outcomes().size() == 2; }, 35000));
    EXPECT_EQ(reports.outcomes().last(), "finish:启动资源配置成功");
    EXPECT_EQ(requestsFor(confPath).size(), 2);
    ASSERT_NE(ClientSetUpPlugin::instance()->dataModel(), nullptr);
    EXPECT_NE(ClientSetUpPlugin::instance()->dataModel()->multiLanPlan(), nullptr);
}

} // namespace
