#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSet>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Analytics/AnalyticsSinkSuite.h"
#include "Platform/Analytics/Sdk.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using sensors_analytics::PropertiesNode;
using sensors_analytics::Sdk;

// Flush blocks for its batches, so tests run it where the client runs it: off the GUI thread.
std::unique_ptr<QThread> startFlush()
{
    // A thread made by QThread::create runs just this call and ends when Flush returns, so waiting
    // for the thread means waiting for the flush.
    std::unique_ptr<QThread> thread(QThread::create([] { Sdk::Flush(); }));
    thread->start();
    return thread;
}

void flushAndWait()
{
    // The test thread blocks here until the flush is over, which lets callers look at the sink and
    // the queue right afterwards without polling.
    std::unique_ptr<QThread> thread = startFlush();
    ASSERT_TRUE(thread->wait(30000));
}

PropertiesNode props(int n)
{
    PropertiesNode node;
    node.SetNumber("n", n);
    return node;
}

// Adds the Sdk's life cycle to the sink suite: init() sets it up in the test's own home, and
// TearDown switches it off even when an assertion ended the test early.
class SdkTest : public AnalyticsSinkSuite
{
protected:
    // The set-up state outlives the fixture object, and Init refuses while the Sdk is already set
    // up, so skipping this would make the next test's init() fail.
    void TearDown() override { Sdk::Shutdown(); }

    QString stagingPath() const
    {
        // The folder is created before the path is handed out, because the staging file can't be
        // written into a missing one. Repeated calls are harmless: mkpath also succeeds when the
        // folder exists.
        QDir().mkpath(m_home.dataFolder() + "/staging");
        return m_home.dataFolder() + "/staging/sensors_staging_file";
    }

    // Init against the stand-in's sink with disk staging on.
    void init(int maxRecords = 200, const QString &url = {})
    {
        ASSERT_TRUE(Sdk::Init(
            stagingPath(), url.isNull() ? sinkUrl() : url, "device-1", false, maxRecords));
        Sdk::AppendRecordsToDisk(true);
        Sdk::EnableLog(true);
    }
};

TEST_F(SdkTest, TrackedEventsReachTheSinkAsOneJsonBatch)
{
    init();
    PropertiesNode node;
    node.SetBool("flag", true);
    node.SetNumber("count", 3);
    node.SetNumber("big", qint64(1) << 40);
    node.SetNumber("ratio", 0.5);
    node.SetString("text", "value");
    ASSERT_TRUE(Sdk::Track("LaunchStart", node));
    ASSERT_TRUE(Sdk::Track("LaunchEnd", PropertiesNode()));
    // Reading the lines waits for the staging work first, so both records must be on disk before
    // the flush begins.
    EXPECT_EQ(stagingLines(stagingPath()).size(), 2);

    flushAndWait();

    const QList<StandinRequest> requests = sinkRequests();
    // Two records tracked before the flush share one request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].query, "token=t0k3n&project=default");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    const QJsonArray batch = QJsonDocument::fromJson(requests[0].body).array();
    ASSERT_EQ(batch.size(), 2);
    const QJsonObject first = batch[0].toObject();
    EXPECT_EQ(first["type"].toString(), "track");
    EXPECT_EQ(first["event"].toString(), "LaunchStart");
    EXPECT_EQ(first["distinct_id"].toString(), "device-1");
    EXPECT_EQ(first["anonymous_id"].toString(), "device-1");
    // No Login took place, so the device id stands in both id fields and login_id is left out
    // altogether.
    EXPECT_FALSE(first.contains("login_id"));
    EXPECT_GT(first["time"].toInteger(), 0);
    // Comparing the whole object also catches extra properties. The big value is 2^40 =
    // 1099511627776, beyond 32 bits, so it shows that the number isn't cut to an int.
    EXPECT_EQ(first["properties"].toObject(),
        (QJsonObject {{"flag", true}, {"count", 3}, {"big", qint64(1) << 40}, {"ratio", 0.5},
            {"text", "value"}}));
    EXPECT_EQ(batch[1].toObject()["event"].toString(), "LaunchEnd");
    EXPECT_EQ(batch[1].toObject()["properties"].toObject(), QJsonObject());

    EXPECT_EQ(Sdk::PendingCount(), 0);
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty());
}

TEST_F(SdkTest, LargeQueuesGoInBatchesOfBoundedSize)
{
    init();
    // Two full batches and a rest of 7 make three requests. The indexes run from 0 to 2 *
    // kBatchSize + 6, which is why the last name checked below ends in + 6.
    for (int i = 0; i < 2 * Sdk::kBatchSize + 7; ++i)
        Sdk::Track(QStringLiteral("E%1").arg(i), props(i));
    flushAndWait();

    const QList<StandinRequest> requests = sinkRequests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).array().size(), Sdk::kBatchSize);
    EXPECT_EQ(QJsonDocument::fromJson(requests[2].body).array().size(), 7);
    const QStringList names = sinkEventNames();
    ASSERT_EQ(names.size(), 2 * Sdk::kBatchSize + 7);
    EXPECT_EQ(names.first(), "E0");
    EXPECT_EQ(names.last(), QStringLiteral("E%1").arg(2 * Sdk::kBatchSize + 6));
}

struct FailureCase
{
    const char *name;
    StandinRoute route; // empty path: no route, the sink URL points at a closed port
};

TEST_F(SdkTest, AFailedFlushKeepsEveryRecordForTheNextOne)
{
    const std::vector<FailureCase> cases = {
        {"server error", {"POST", "/sa", 500, {}, "busy"}},
        {"client error", {"POST", "/sa", 413, {}, "too large"}},
        {"connection dropped", {"POST", "/sa", 200, {}, {}, 0, true}},
        {"refused", {}},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server().clearRoutes());
        ASSERT_TRUE(server().clearRequests());
        QString url = sinkUrl();
        if (c.route.path.isEmpty()) {
            // Listening on a port chosen by the system and letting the object go at the end of
            // this block leaves an address where a connection is refused.
            QTcpServer closed; // a port that was free a moment ago and is closed again
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1/sa?token=t0k3n&project=default")
                      .arg(closed.serverPort());
        } else {
            addRoute(c.route);
        }
        init(200, url);
        Sdk::Track("A", props(1));
        Sdk::Track("B", props(2));
        // Capturing starts after the tracking, so the messages checked below belong to the flush.
        LogCapture log;
        flushAndWait();

        // The failed batch must stay in both places: in memory for the next flush, and on disk in
        // case the process ends first.
        EXPECT_EQ(Sdk::PendingCount(), 2);
        EXPECT_EQ(stagingLines(stagingPath()).size(), 2);
        EXPECT_TRUE(log.contains("analytics flush failed:"))
            << log.messages().join('\n').toStdString();
        EXPECT_FALSE(log.contains("t0k3n")) << "the sink URL carries the token";

        // The refused case has no server behind its URL, so a second flush could not succeed and
        // is skipped.
        if (!c.route.path.isEmpty()) {
            const int failedBodies = sinkRequests().size();
            ASSERT_GE(failedBodies, 1);
            ASSERT_TRUE(server().clearRoutes());
            flushAndWait();
            EXPECT_EQ(Sdk::PendingCount(), 0);
            // Whatever reached the sink before, the accepted batch holds both records once.
            EXPECT_EQ(QJsonDocument::fromJson(sinkRequests().last().body).array().size(), 2);
        }
        // Init for the next case needs a Sdk that is shut down. The file goes too, since records
        // left by a failed case would be loaded again: 2 old and 2 new would make 4 pending
        // instead of 2.
        Sdk::Shutdown();
        QFile::remove(stagingPath());
    }
}

TEST_F(SdkTest, RecordsTrackedDuringAFlushAreNeitherLostNorSentTwice)
{
    StandinRoute slow {"POST", "/sa", 200, {}, R"({"code":0})"};
    slow.delayMs = 500;
    // Only the first answer is held back for 500 ms; the batch that follows is answered without
    // this route.
    slow.times = 1;
    addRoute(slow);
    init();
    Sdk::Track("Before", props(1));
    std::unique_ptr<QThread> flush = startFlush();
    // Once the sink has the request, the first batch is on the wire and its answer still
    // outstanding, so the next Track falls into the middle of the flush.
    ASSERT_TRUE(waitForSinkRequests(1));
    EXPECT_TRUE(Sdk::Track("During", props(2))); // does not wait for the flush
    ASSERT_TRUE(flush->wait(30000));

    // The batch on the wire was a snapshot: the new record follows in a batch of its own.
    const QList<StandinRequest> requests = sinkRequests();
    // Only one flush was started, so the same call must have looked at the queue again after its
    // first batch and sent the second.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).array().size(), 1);
    EXPECT_EQ(sinkEventNames(), (QStringList {"Before", "During"}));
    EXPECT_EQ(Sdk::PendingCount(), 0);
}

TEST_F(SdkTest, ConcurrentFlushesSendEveryRecordExactlyOnce)
{
    init();
    for (int i = 0; i < 120; ++i)
        Sdk::Track(QStringLiteral("E%1").arg(i), props(i));
    std::vector<std::unique_ptr<QThread>> flushes;
    // Four flushes compete for the first 120 records while 30 more are tracked from this thread.
    for (int i = 0; i < 4; ++i)
        flushes.push_back(startFlush());
    for (int i = 120; i < 150; ++i)
        Sdk::Track(QStringLiteral("E%1").arg(i), props(i));
    for (auto &flush : flushes)
        ASSERT_TRUE(flush->wait(30000));
    // Some of the late records may have come after the last running flush looked at the queue;
    // this one collects them.
    flushAndWait();

    const QStringList names = sinkEventNames();
    EXPECT_EQ(names.size(), 150);
    // The total and the number of distinct names are both needed: one record lost and another sent
    // twice would still add up to 150.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 150);
    for (const StandinRequest &request : sinkRequests())
        EXPECT_LE(QJsonDocument::fromJson(request.body).array().size(), Sdk::kBatchSize);
    EXPECT_EQ(Sdk::PendingCount(), 0);
}

TEST_F(SdkTest, AFullStagingDropsTheOldestRecords)
{
    // With room for 3 records, tracking 5 pushes out E1 and E2, one warning each, and leaves E3 to
    // E5 in memory and on disk.
    init(3);
    LogCapture log;
    for (int i = 1; i <= 5; ++i)
        Sdk::Track(QStringLiteral("E%1").arg(i), props(i));
    EXPECT_EQ(Sdk::PendingCount(), 3);
    EXPECT_EQ(stagingLines(stagingPath()).size(), 3);
    EXPECT_EQ(log.count(QtWarningMsg), 2);
    flushAndWait();
    EXPECT_EQ(sinkEventNames(), (QStringList {"E3", "E4", "E5"}));
}

TEST_F(SdkTest, UnsentRecordsSurviveAShutdownAndDamagedLinesAreSkipped)
{
    init();
    Sdk::Track("A", props(1));
    Sdk::Track("B", props(2));
    // Nothing was flushed, so Shutdown must leave both lines in the file for the next Init to
    // load.
    Sdk::Shutdown();
    ASSERT_EQ(stagingLines(stagingPath()).size(), 2);

    // A foreign or damaged line must not cost the good ones.
    QFile file(stagingPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Three bad lines: one that isn't JSON, one that is JSON but has no type, and a record cut off
    // in the middle without a line end, as an interrupted write would leave it.
    file.write("not json\n{\"no_type\":1}\n{\"type\":\"track\",\"event\":\"tr");
    file.close();

    // Loading happens during init, so the capture has to be in place before it.
    LogCapture log;
    init();
    EXPECT_TRUE(log.contains("3 damaged staging lines skipped"));
    EXPECT_EQ(Sdk::PendingCount(), 2);
    // The new record lines up behind the loaded ones, which the order A, B, C at the sink
    // confirms.
    Sdk::Track("C", props(3));
    flushAndWait();
    EXPECT_EQ(sinkEventNames(), (QStringList {"A", "B", "C"}));
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty());
}

TEST_F(SdkTest, AStagingFileThatCannotBeWrittenKeepsRecordsInMemory)
{
    const QString missingFolderPath = m_home.dataFolder() + "/no/such/folder/staging_file";
    // Init is called directly because the fixture's init() would create the folder. It succeeds
    // although the file can't be written: a bad staging path costs the disk copy, not the
    // tracking.
    ASSERT_TRUE(Sdk::Init(missingFolderPath, sinkUrl(), "device-1", false, 200));
    Sdk::AppendRecordsToDisk(true);
    LogCapture log;
    EXPECT_TRUE(Sdk::Track("A", props(1)));
    // The write runs off this thread, so its warning can only be expected after this wait.
    Sdk::WaitForStaging();
    EXPECT_TRUE(log.contains("analytics staging file not written:"));
    EXPECT_FALSE(QFile::exists(missingFolderPath));
    flushAndWait();
    EXPECT_EQ(sinkEventNames(), QStringList {"A"});
}

TEST_F(SdkTest, WithoutDiskStagingTheFileIsLeftEmpty)
{
    init();
    Sdk::Track("A", props(1));
    ASSERT_EQ(stagingLines(stagingPath()).size(), 1);
    // Switching the staging off empties the file but not the queue: A stays pending, and with B
    // the count below is 2.
    Sdk::AppendRecordsToDisk(false);
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty());
    Sdk::Track("B", props(2));
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty());
    EXPECT_EQ(Sdk::PendingCount(), 2);
}

// One set of arguments for Init; each case spoils a single one and keeps the others usable.
struct InitCase
{
    const char *name;
    QString stagingPath;
    QString url;
    QString distinctId;
    int maxRecords;
};

TEST_F(SdkTest, InitRefusesWhatCannotWork)
{
    const QString staging = stagingPath();
    const std::vector<InitCase> cases = {
        {"no staging file", QString(), sinkUrl(), "id", 200},
        {"no distinct id", staging, sinkUrl(), QString(), 200},
        {"no bound", staging, sinkUrl(), "id", 0},
        {"other scheme", staging, "ftp://127.0.0.1/sa", "id", 200},
        {"plain http to another machine", staging, "http://h.test/sa?token=x", "id", 200},
        {"no host", staging, "http:///sa?token=x", "id", 200},
        {"not a URL", staging, "http://exa mple.test/sa", "id", 200},
    };
    for (const InitCase &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Sdk::Init(c.stagingPath, c.url, c.distinctId, false, c.maxRecords));
        // A refused Init must leave the Sdk off, so Track refuses as well and each case starts
        // from the same state.
        EXPECT_FALSE(Sdk::IsInitialized());
        EXPECT_FALSE(Sdk::Track("A", props(1)));
        EXPECT_FALSE(log.contains("token=x"));
    }

    init();
    // A second Init is turned down without disturbing the running set-up.
    EXPECT_FALSE(Sdk::Init(staging, sinkUrl(), "id", false, 200)) << "already set up";
    EXPECT_TRUE(Sdk::IsInitialized());
}

// Plain http to another machine would carry the token in the clear: nothing may be sent.
TEST_F(SdkTest, AnHttpSinkOffThisMachineIsRefusedWithoutAPacket)
{
    QHostAddress address;
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &candidate : addresses) {
        // Takes the first IPv4 address that other machines could also reach; loopback addresses
        // are passed over because plain http is allowed there.
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            address = candidate;
            break;
        }
    }
    if (address.isNull())
        GTEST_SKIP() << "this machine has no IPv4 address besides loopback";
    // A real listener on that address makes any connection attempt visible, so the test doesn't
    // depend on the Sdk's own word that nothing was sent.
    QTcpServer listener;
    if (!listener.listen(address))
        GTEST_SKIP() << "cannot listen on " << address.toString().toStdString();

    const QString url = QStringLiteral("http://%1:%2/sa?token=t0k3n&project=default")
                            .arg(address.toString())
                            .arg(listener.serverPort());
    LogCapture log;
    EXPECT_FALSE(Sdk::Init(stagingPath(), url, "device-1", false, 200));
    EXPECT_TRUE(log.contains("analytics sink URL refused"))
        << log.messages().join('\n').toStdString();
    EXPECT_FALSE(log.contains("t0k3n"));
    EXPECT_FALSE(Sdk::Track("A", props(1)));
    // Flushing after the refused Init must return without connecting anywhere.
    flushAndWait();

    QCoreApplication::processEvents();
    EXPECT_FALSE(listener.hasPendingConnections());
    // The zero timeout asks once more for a connection that the event loop has not announced yet,
    // without waiting for one.
    EXPECT_FALSE(listener.waitForNewConnection(0));
}

TEST_F(SdkTest, WithoutASinkRecordsOnlyAccumulate)
{
    init(200, QStringLiteral(""));
    EXPECT_TRUE(Sdk::Track("A", props(1)));
    flushAndWait();
    // Flushing without a sink neither drops the record nor counts it as sent.
    EXPECT_EQ(Sdk::PendingCount(), 1);
    EXPECT_TRUE(sinkRequests().isEmpty());
}

TEST_F(SdkTest, LoginAttributesLaterRecordsToTheUser)
{
    init();
    Sdk::Track("Before", props(1));
    // An empty user id is refused and leaves the device id in force.
    EXPECT_FALSE(Sdk::Login(QString()));
    EXPECT_TRUE(Sdk::Login("42"));
    Sdk::Track("After", props(2));
    EXPECT_TRUE(Sdk::ProfileSetOnceString("user_source", "general"));
    flushAndWait();

    const QList<QJsonObject> records = sinkRecords();
    ASSERT_EQ(records.size(), 3);
    // This record was sent after the login but tracked before it: the identity is fixed when a
    // record is tracked, not when it is flushed.
    EXPECT_EQ(records[0]["distinct_id"].toString(), "device-1");
    EXPECT_FALSE(records[0].contains("login_id"));
    EXPECT_EQ(records[1]["distinct_id"].toString(), "42");
    EXPECT_EQ(records[1]["login_id"].toString(), "42");
    EXPECT_EQ(records[1]["anonymous_id"].toString(), "device-1");
    // Profile records travel in the same queue and batch, with the user's id, but are marked by
    // their type.
    EXPECT_EQ(records[2]["type"].toString(), "profile_set_once");
    EXPECT_EQ(records[2]["distinct_id"].toString(), "42");
    EXPECT_EQ(records[2]["properties"].toObject(), (QJsonObject {{"user_source", "general"}}));
}

TEST_F(SdkTest, ShutdownWaitsForARunningFlushAndSwitchesTheClientOff)
{
    StandinRoute slow {"POST", "/sa", 200, {}, R"({"code":0})"};
    // The delay keeps the flush waiting for its answer when Shutdown is called.
    slow.delayMs = 700;
    addRoute(slow);
    init();
    Sdk::Track("A", props(1));
    std::unique_ptr<QThread> flush = startFlush();
    ASSERT_TRUE(waitForSinkRequests(1));

    Sdk::Shutdown();
    // The flush's work is over once Shutdown returns (its batch was accepted); its thread
    // may still be on its way out, so that is not asked.
    EXPECT_FALSE(Sdk::IsInitialized());
    EXPECT_TRUE(stagingLines(stagingPath()).isEmpty()) << "the batch was accepted before";
    EXPECT_FALSE(Sdk::Track("B", props(2)));
    EXPECT_FALSE(Sdk::ProfileSetOnceString("k", "v"));
    // A flush after Shutdown has to be a quiet no-op, so the request count stays at 1.
    flushAndWait();
    EXPECT_EQ(sinkRequests().size(), 1);
    EXPECT_TRUE(flush->wait(30000));
}

} // namespace
