/*
 * Checks how RegionDefaultFetcher asks the server for the user's region and hands the answer to
 * RegionPlugin as the default. Each test signs in, calls fetch() and waits for fetchDidFinish,
 * after which the plugin and the requesting flag are read. One fetcher handles a single request at
 * a time and can be used again after its reply.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Component/Plugin/ClientSetup/ConfigApiFixture.h"
#include "support/QtWaiters.h"

#include "Component/Plugin/Region/RegionDefaultFetcher.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

namespace {

const QString kRegionPath = QStringLiteral("/api/vx/user/region");

class RegionDefaultFetcherTest : public ConfigApiFixture
{
};

} // namespace

TEST_F(RegionDefaultFetcherTest, SecondFetchWhileRequestingOnlyToasts)
{
    signIn(7);
    RegionDefaultFetcher fetcher;
    int finished = 0;
    QObject::connect(&fetcher, &RegionDefaultFetcher::fetchDidFinish,
        [&finished](const QOVNetworkReply &) { ++finished; });
    QSignalSpy flag(&fetcher, &RegionDefaultFetcher::isRequestingChanged);
    fetcher.fetch();
    EXPECT_TRUE(fetcher.isRequesting());
    // Sent while the first request is still open, so it must add a toast but neither a second
    // request nor a second fetchDidFinish.
    fetcher.fetch();
    ASSERT_TRUE(qovtest::waitUntil([&finished] { return finished == 1; }, 15000));
    EXPECT_FALSE(fetcher.isRequesting());
    EXPECT_EQ(flag.count(), 0); // fetch and its reply change the flag quietly
    EXPECT_EQ(requestsFor(kRegionPath).size(), 1);
    EXPECT_EQ(toastTexts().count(QStringLiteral("请求中，请稍等")), 1);
    EXPECT_EQ(RegionPlugin::instance()->defaultRegion(), "CN"); // the stand-in's proposal

    // Reusable once the reply is in.
    answerData(kRegionPath, R"({"region": "JP"})");
    fetcher.fetch();
    ASSERT_TRUE(qovtest::waitUntil([&finished] { return finished == 2; }, 15000));
    EXPECT_EQ(RegionPlugin::instance()->defaultRegion(), "JP");
}

TEST_F(RegionDefaultFetcherTest, RepliesSetOrKeepTheDefault)
{
    signIn(7);
    const struct
    {
        const char *name;
        bool ok;
        QByteArray data;
        const char *expected;
    } cases[] = {
        {"server error keeps it", false, {}, "KEEP"},
        {"region missing", true, "{}", ""},
        {"region not a string", true, R"({"region": 12})", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        RegionPlugin::instance()->setDefaultRegion("KEEP");
        if (c.ok)
            answerData(kRegionPath, c.data);
        else
            answerError(kRegionPath, 520, "busy");
        RegionDefaultFetcher fetcher;
        // Zero means no reply yet. Adding the codes would also expose a double report, for example
        // 400 for two replies of 200.
        int codes = 0;
        QObject::connect(&fetcher, &RegionDefaultFetcher::fetchDidFinish,
            [&codes](const QOVNetworkReply &reply) { codes += reply.code; });
        fetcher.fetch();
        ASSERT_TRUE(qovtest::waitUntil([&codes] { return codes != 0; }, 15000));
        EXPECT_EQ(codes, c.ok ? 200 : 520);
        EXPECT_EQ(RegionPlugin::instance()->defaultRegion(), c.expected);
        EXPECT_FALSE(fetcher.isRequesting());
    }
}
