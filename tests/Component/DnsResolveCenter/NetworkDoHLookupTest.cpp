#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/DnsResolveCenter/NetworkDoHLookup.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"

namespace {

class NetworkDoHLookupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new StandinServer;
        ASSERT_TRUE(s_server->start()) << s_server->errorString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        // Cleared per test so that the tests can count requests absolutely, such as exactly one or
        // none at all.
        ASSERT_TRUE(s_server->clearRoutes());
        ASSERT_TRUE(s_server->clearRequests());
    }

    // Runs one look-up to completion.
    static void run(NetworkDoHLookup &lookup)
    {
        // The spy is attached before lookup() is called, because a request refused as invalid
        // emits finished inside the call and a later spy would miss it.
        QSignalSpy finished(&lookup, &NetworkDoHLookup::finished);
        lookup.lookup();
        // An ASSERT in a helper returns from the helper only: after a timeout the calling test
        // still goes on to its own checks.
        ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    }

    // Static because gtest builds a new fixture object for each test, while one server has to
    // outlive them all.
    static StandinServer *s_server;
};

StandinServer *NetworkDoHLookupTest::s_server = nullptr;

struct RecordExpectation
{
    QString name;
    QDnsLookup::Type type;
    QString data;
    quint32 ttl;
};

// One canned reply and what the look-up should make of it. The records are the complete expected
// list in reply order, empty wherever an error is expected.
struct BodyCase
{
    const char *label;
    int status;
    QByteArray body;
    NetworkDoHLookup::Error error;
    std::vector<RecordExpectation> records;
};

TEST_F(NetworkDoHLookupTest, ReadsRepliesIntoErrorAndRecords)
{
    // A TTL of 0, of -1 or none at all drops a record, and a reply left with no records is
    // NoAnswerError, not an empty success. The oversized row holds kMaxReplyBytes letters plus 10
    // bytes of JSON around them, so the body just passes the limit. The 503 row carries a usable
    // answer to show that the HTTP status decides before the body does.
    const std::vector<BodyCase> cases = {
        {"CNAME then A, in order", 200,
            R"({"Status":0,"Answer":[
                {"name":"www.qov.test.","type":5,"TTL":120,"data":"edge.qov.test."},
                {"name":"edge.qov.test.","type":1,"TTL":30,"data":"127.0.0.9"}]})",
            NetworkDoHLookup::NoError,
            {{"www.qov.test.", QDnsLookup::CNAME, "edge.qov.test.", 120},
                {"edge.qov.test.", QDnsLookup::A, "127.0.0.9", 30}}},
        {"types 0, 6 and 65 skipped", 200,
            R"({"Answer":[{"name":"a.","type":0,"TTL":5,"data":"x"},
                {"name":"a.","type":6,"TTL":5,"data":"x"},
                {"name":"a.","type":65,"TTL":5,"data":"x"},
                {"name":"a.","type":1,"TTL":5,"data":"127.0.0.3"},
                {"name":"a.","TTL":5,"data":"no type"}]})",
            NetworkDoHLookup::NoError, {{"a.", QDnsLookup::A, "127.0.0.3", 5}}},
        {"TTL 0 and -1 only", 200,
            R"({"Answer":[{"name":"a.","type":1,"TTL":0,"data":"127.0.0.1"},
                {"name":"a.","type":1,"TTL":-1,"data":"127.0.0.2"},
                {"name":"a.","type":1,"data":"127.0.0.3"}]})",
            NetworkDoHLookup::NoAnswerError, {}},
        {"empty data still counts", 200, R"({"Answer":[{"name":"a.","type":1,"TTL":7}]})",
            NetworkDoHLookup::NoError, {{"a.", QDnsLookup::A, "", 7}}},
        {"no Answer", 200, R"({"Status":3,"Question":[{"name":"a.","type":1}]})",
            NetworkDoHLookup::NoAnswerError, {}},
        {"Answer not a list", 200, R"({"Answer":{"name":"a."}})", NetworkDoHLookup::NoAnswerError,
            {}},
        {"not JSON", 200, "<html>busy</html>", NetworkDoHLookup::InvalidReplyError, {}},
        {"too large to be an answer", 200,
            "{\"Pad\":\"" + QByteArray(NetworkDoHLookup::kMaxReplyBytes, 'x') + "\"}",
            NetworkDoHLookup::InvalidReplyError, {}},
        {"HTTP error", 503, R"({"Answer":[{"name":"a.","type":1,"TTL":5,"data":"127.0.0.1"}]})",
            NetworkDoHLookup::NetworkRequestError, {}},
    };
    int index = 0;
    for (const BodyCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Routes stay on the server until the next SetUp, so each case gets a path of its own:
        // /doh-case-0, /doh-case-1 and so on.
        const QString path = QStringLiteral("/doh-case-%1").arg(index++);
        StandinRoute route;
        route.path = path;
        route.status = c.status;
        route.body = c.body;
        ASSERT_TRUE(s_server->addRoute(route));

        NetworkDoHLookup lookup(
            s_server->httpUrl(path).toString(), QStringLiteral("a.qov.test"), QDnsLookup::A);
        run(lookup);
        EXPECT_EQ(lookup.error(), c.error);
        const QList<NetworkDoHAnswerRecord> records = lookup.result();
        // Fatal on purpose: the loop below indexes the expected records by the size of the actual
        // list.
        ASSERT_EQ(records.size(), static_cast<qsizetype>(c.records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            const RecordExpectation &expected = c.records[static_cast<size_t>(i)];
            EXPECT_EQ(records[i].name(), expected.name);
            EXPECT_EQ(records[i].type(), expected.type);
            EXPECT_EQ(records[i].data(), expected.data);
            EXPECT_EQ(records[i].timeToLive(), expected.ttl);
            // Only validity is checked, since the clock is not pinned here and the time of arrival
            // is not known in advance.
            EXPECT_TRUE(records[i].birthTime().isValid());
        }
    }
}

TEST_F(NetworkDoHLookupTest, AnEndlessReplyIsCutOffAsTooLargeToBeAnAnswer)
{
    // No route is added for these two paths. The look-up has to end by itself within the 15
    // seconds that run() waits, with the error that an oversized fixed body gives.
    for (const char *path : {"/stream/endless", "/stream/announced"}) {
        SCOPED_TRACE(path);
        NetworkDoHLookup lookup(s_server->httpUrl(QString::fromLatin1(path)).toString(),
            QStringLiteral("a.qov.test"), QDnsLookup::A);
        run(lookup);
        EXPECT_EQ(lookup.error(), NetworkDoHLookup::InvalidReplyError);
        EXPECT_TRUE(lookup.result().isEmpty());
    }
}

TEST_F(NetworkDoHLookupTest, AsksForTypeOneInPunycodeWithTheJsonAcceptHeader)
{
    StandinRoute route;
    route.path = QStringLiteral("/dns-case");
    route.body = R"({"Answer":[{"name":"x.","type":1,"TTL":5,"data":"127.0.0.1"}]})";
    ASSERT_TRUE(s_server->addRoute(route));

    // The endpoint's own query is replaced; the record type kept by the look-up is not sent.
    NetworkDoHLookup lookup(s_server->httpUrl(QStringLiteral("/dns-case?ct=x")).toString(),
        QStringLiteral("Bücher.qov.test"), QDnsLookup::AAAA);
    // The name is already in its ASCII form before lookup() is called: the capital B is lowered
    // and the ü moves into the suffix, giving bcher-kva behind the xn-- prefix.
    EXPECT_EQ(lookup.name(), QStringLiteral("xn--bcher-kva.qov.test"));
    run(lookup);

    const QList<StandinRequest> requests = s_server->requests();
    // Fatal because requests[0] is read next; a second request would also show up here.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, QStringLiteral("name=xn--bcher-kva.qov.test&type=1"));
    EXPECT_EQ(requests[0].header("Accept"), "application/dns-json");
}

TEST_F(NetworkDoHLookupTest, EmptyEndpointOrNameFinishesInsideTheCall)
{
    // The last two rows have a usable endpoint, so it is the name alone that gets them refused.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QStringLiteral("a.qov.test")},
        {s_server->httpUrl(QStringLiteral("/unused")).toString(), QString()},
        // A label longer than 63 letters has no ASCII-compatible form.
        {s_server->httpUrl(QStringLiteral("/unused")).toString(),
            QString(64, QLatin1Char('a')) + QStringLiteral(".test")},
    };
    for (const auto &[endpoint, name] : cases) {
        NetworkDoHLookup lookup(endpoint, name, QDnsLookup::A);
        QSignalSpy finished(&lookup, &NetworkDoHLookup::finished);
        lookup.lookup();
        // No event loop has run since lookup(), so a count of 1 shows that the signal was emitted
        // synchronously.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(lookup.error(), NetworkDoHLookup::InvalidRequestError);
        EXPECT_TRUE(lookup.result().isEmpty());
    }
    // Covers all the rows at once: a refused look-up must not reach the server even when its
    // endpoint is valid.
    EXPECT_TRUE(s_server->requests().isEmpty());
}

TEST_F(NetworkDoHLookupTest, SecondLookupWhileRequestingIsIgnored)
{
    StandinRoute route;
    route.path = QStringLiteral("/dns-twice");
    route.body = R"({"Answer":[{"name":"x.","type":1,"TTL":5,"data":"127.0.0.1"}]})";
    ASSERT_TRUE(s_server->addRoute(route));

    NetworkDoHLookup lookup(s_server->httpUrl(QStringLiteral("/dns-twice")).toString(),
        QStringLiteral("x"), QDnsLookup::A);
    QSignalSpy finished(&lookup, &NetworkDoHLookup::finished);
    LogCapture log;
    lookup.lookup();
    // Control has not gone back to the event loop, so the first request is still pending when this
    // second call comes.
    lookup.lookup();
    EXPECT_TRUE(log.contains(QStringLiteral("called when it's still requesting. Ignored")));
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    EXPECT_EQ(finished.count(), 1);

    // Idle again: one more run is one more request and one more signal, nothing left over
    // from the ignored call.
    run(lookup);
    EXPECT_EQ(lookup.error(), NetworkDoHLookup::NoError);
    // run() waits on a spy of its own while this outer one keeps counting: one signal from the
    // first run and one from the second.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(s_server->requests().size(), 2);
}

TEST(NetworkDoHAnswerRecordTest, ExpiresOnlyAfterBirthPlusTimeToLive)
{
    // With a life of 60 seconds from 01:59:00 the record's last good moment is 02:00:00. Pinned
    // exactly there it is not yet expired; one step later it is.
    const QDateTime t = QDateTime(QDate(2024, 3, 31), QTime(1, 59, 0), Qt::UTC);
    NetworkDoHAnswerRecord record(
        QStringLiteral("a."), QDnsLookup::A, QStringLiteral("1.2.3.4"), 60);
    record.setBirthTime(t);
    UtcClock::pin(t.addSecs(60));
    EXPECT_FALSE(record.isExpired());
    UtcClock::advance(1);
    EXPECT_TRUE(record.isExpired());
    // The checks above are EXPECTs, which carry on after a failure, so the clock is released
    // either way and later tests do not inherit the pinned time.
    UtcClock::unpin();

    EXPECT_TRUE(record.isValid());
    NetworkDoHAnswerRecord copy;
    copy = record;
    EXPECT_EQ(copy.birthTime(), t);
    // Assignment carried the birth time over; taking the data away is enough to make the copy
    // invalid. The look-up itself still lists a record with empty data, as the reply cases show.
    copy.setData(QString());
    EXPECT_FALSE(copy.isValid());
}

} // namespace
