/*
 * Runs the fetcher against a test server with a signed-in user and checks what a request carries,
 * which links are let out and when property signals fire. A test sets the mode and singer id
 * first, calls fetch(), and then waits until isRequesting() falls back to false, because the reply
 * arrives through the event loop. Requests are read back from the server's record, results from
 * fetchFinished. The fixture has to be set up before a fetcher is used, since it supplies the
 * server and the login.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

#include "Component/Plugin/Singer/SingerWebPageFetcher.h"
#include "Component/Service/OSS/OssFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kPagePath = QStringLiteral("/api/vx/train/web/page");

// User 7 signed in on the stand-in and in the program, in a fresh home.
class SingerWebPageFetcherTest : public OssFixture
{
protected:
    void SetUp() override
    {
        OssFixture::SetUp();
        // An ASSERT that fails in the base set-up returns only from that function, so without this
        // check the sign-in would still run on a half-built fixture.
        if (HasFatalFailure())
            return;
        signInUser(7);
    }

    // Runs one fetch to its end; the links that fetchFinished carried.
    QStringList fetchLinks(SingerWebPageFetcher &fetcher)
    {
        QStringList links;
        const auto connection = QObject::connect(&fetcher, &SingerWebPageFetcher::fetchFinished,
            [&](const QString &link) { links.append(link); });
        fetcher.fetch();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000));
        // The lambda refers to the local list, so a fetcher that outlives this call must not keep
        // the connection.
        QObject::disconnect(connection);
        return links;
    }

    QString base() const { return apiBaseUrl(); }
};

TEST_F(SingerWebPageFetcherTest, ManagementPageAsksForTheSingerOnce)
{
    SingerWebPageFetcher fetcher;
    QSignalSpy requesting(&fetcher, &SingerWebPageFetcher::isRequestingChanged);
    QStringList links;
    QStringList tickets;
    QObject::connect(&fetcher, &SingerWebPageFetcher::fetchFinished,
        [&](const QString &link, const QString &ticket) {
            links.append(link);
            tickets.append(ticket);
        });
    fetcher.setSingerId(42);
    fetcher.fetch();
    EXPECT_TRUE(fetcher.isRequesting());
    fetcher.fetch(); // still running: a toast, no second request
    EXPECT_EQ(toastTexts().count(QStringLiteral("请求中，请稍等")), 1);
    ASSERT_TRUE(qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000));
    EXPECT_EQ(links,
        QStringList({base() + QStringLiteral("/web/train_manage?mode=train_manage&singer_id=42")}));
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(tickets.first().size(), 32) << "the server's one-time ticket is passed on";
    // isRequesting() went to true and back without this signal, so a wait has to poll the getter.
    EXPECT_EQ(requesting.count(), 0);

    const QList<StandinRequest> requests = requestsFor(kPagePath);
    ASSERT_EQ(requests.size(), 1);
    const QUrlQuery query(requests[0].query);
    EXPECT_EQ(query.queryItemValue("mode"), "train_manage");
    EXPECT_EQ(query.queryItemValue("singer_id"), "42");
}

TEST_F(SingerWebPageFetcherTest, HomePageSendsOnlyTheMode)
{
    SingerWebPageFetcher fetcher;
    fetcher.setSingerId(42);
    fetcher.setMode(SingerWebPageFetcher::TrainHome);
    EXPECT_EQ(fetchLinks(fetcher), QStringList({base() + "/web/train_home?mode=train_home"}));

    const QList<StandinRequest> requests = requestsFor(kPagePath);
    ASSERT_EQ(requests.size(), 1);
    const QUrlQuery query(requests[0].query);
    // Compares the full list, so a singer_id of 42 slipping into the query would fail here;
    // queryItemValue() would not reveal an extra item.
    EXPECT_EQ(query.queryItems(), (QList<QPair<QString, QString>>({{"mode", "train_home"}})));
}

TEST_F(SingerWebPageFetcherTest, OnlyLinksTheNetworkRuleAllowsAreHandedOn)
{
    // The script entry needs the raw-string delimiter j because its text holds )" right after
    // alert(1, which would end a plain raw string early.
    const struct
    {
        const char *name;
        QByteArray reply;
        bool handedOn;
    } cases[] = {
        {"https", R"({"code":200,"data":{"link":"https://train.example.test/manage?id=4"}})", true},
        {"http to this machine", R"({"code":200,"data":{"link":"http://localhost:9/page"}})", true},
        {"http elsewhere", R"({"code":200,"data":{"link":"http://train.example.test/page"}})",
            false},
        {"another scheme", R"({"code":200,"data":{"link":"file:///etc/passwd"}})", false},
        {"script", R"j({"code":200,"data":{"link":"javascript:alert(1)"}})j", false},
        {"no link", R"({"code":200,"data":{}})", false},
        {"server error", R"({"code":520,"error":"down"})", false},
    };
    SingerWebPageFetcher fetcher; // reused, as the panel does
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The route of the previous case has to go first, or its reply could answer this fetch.
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kPagePath, c.reply);
        LogCapture log;
        const QStringList links = fetchLinks(fetcher);
        const QString link = QJsonDocument::fromJson(c.reply)
                                 .object()
                                 .value("data")
                                 .toObject()
                                 .value("link")
                                 .toString();
        EXPECT_EQ(links, c.handedOn ? QStringList({link}) : QStringList());
        const bool successfulReply = c.reply.contains(R"("code":200)");
        // Two kinds of silence are told apart: a reply with code 200 and no link is logged as
        // dropped, while code 520 ends with neither a link nor that log line.
        EXPECT_EQ(
            log.contains("SingerWebPageFetcher dropped a link"), successfulReply && !c.handedOn);
    }
}

TEST_F(SingerWebPageFetcherTest, PropertiesNotifyOnlyOnChange)
{
    SingerWebPageFetcher fetcher;
    QSignalSpy singer(&fetcher, &SingerWebPageFetcher::singerIdChanged);
    QSignalSpy mode(&fetcher, &SingerWebPageFetcher::modeChanged);
    // 0 and TrainManage are the values a new fetcher starts with, so setting them again is no
    // change.
    fetcher.setSingerId(0);
    fetcher.setMode(SingerWebPageFetcher::TrainManage);
    EXPECT_EQ(singer.count() + mode.count(), 0);
    fetcher.setSingerId(5);
    fetcher.setMode(SingerWebPageFetcher::TrainHome);
    EXPECT_EQ(singer.count(), 1);
    EXPECT_EQ(mode.count(), 1);
    // Reads by property name, so the enum must be known to the meta-object system too.
    EXPECT_EQ(fetcher.property("mode").value<SingerWebPageFetcher::Mode>(),
        SingerWebPageFetcher::TrainHome);
}

} // namespace
