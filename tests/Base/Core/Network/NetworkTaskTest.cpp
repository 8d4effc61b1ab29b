#include <gtest/gtest.h>

#include <QHttpMultiPart>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <memory>

#include "Base/Core/Network/NetworkDeleteTask.h"
#include "Base/Core/Network/NetworkGetTask.h"
#include "Base/Core/Network/NetworkPostTask.h"
#include "Base/Core/Network/NetworkPutTask.h"
#include "Base/Core/Network/StandinSuite.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// The limit for one wait in a test, not for a request: a task gets its own transfer time-out in
// its constructor, where most tests pass 0.
constexpr int kTimeoutMs = 5000;

// What finished delivered, plus how often and on which thread. Calls are counted rather than
// flagged so that a task finishing twice is noticed.
struct Outcome
{
    QByteArray body;
    QOVNetworkResult result;
    // Starts at -1 because a failed request reports 0; the two would otherwise look alike.
    long long elapsedMs = -1;
    int calls = 0;
    QThread *thread = nullptr;
};

// Starts the task (unless start is given, which must call handle()) and waits for finished.
Outcome runTask(NetworkTask &task, const std::function<void()> &start = {})
{
    Outcome outcome;
    // Declared after outcome and so destroyed before it. That cuts the connection, and a finished
    // arriving after a timed-out wait cannot write into an Outcome that is gone.
    QObject context;
    task.connectFinished(&context,
        [&outcome](const QByteArray &body, const QOVNetworkResult &result, long long elapsedMs) {
            outcome.body = body;
            outcome.result = result;
            outcome.elapsedMs = elapsedMs;
            outcome.thread = QThread::currentThread();
            ++outcome.calls;
        });
    if (start)
        start();
    else
        task.handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.calls > 0; }, kTimeoutMs));
    QCoreApplication::processEvents(); // a second finished would show here
    return outcome;
}

// An IPv4 address of this machine that is not a loopback one, or a null address.
QHostAddress nonLoopbackAddress()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    // Callers test for this null address and skip, since a machine may have loopback only.
    return {};
}

class NetworkTaskTest : public StandinSuite
{
};

struct KindCase
{
    const char *name;
    // Returns a task made with new; the test puts it into a unique_ptr at once.
    std::function<NetworkTask *(const QUrl &)> make;
    QByteArray method;
    QByteArray sentBody;
};

TEST_F(NetworkTaskTest, EachKindSendsItsMethodBodyAndHeaders)
{
    addRoute({"*", "/echo", 200, {}, "answer"});
    const QList<KindCase> cases = {
        {"get", [](const QUrl &url) { return new NetworkGetTask(url, 0); }, "GET", {}},
        {"post", [](const QUrl &url) { return new NetworkPostTask(url, "posted", 0); }, "POST",
            "posted"},
        {"put", [](const QUrl &url) { return new NetworkPutTask(url, "put body", 0); }, "PUT",
            "put body"},
        {"delete", [](const QUrl &url) { return new NetworkDeleteTask(url, 0); }, "DELETE", {}},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        // One server serves the whole loop, so without this the second kind would find two
        // recorded requests instead of one.
        ASSERT_TRUE(server().clearRequests());
        std::unique_ptr<NetworkTask> task(c.make(server().httpUrl("/echo?x=1")));
        task->addRawHeader("X-Token", "first");
        // Setting a raw header again replaces the value: the server must see "second" alone, not
        // both values joined.
        task->addRawHeader("X-Token", "second");
        const Outcome outcome = runTask(*task);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.body, QByteArray("answer"));
        EXPECT_EQ(outcome.result, QOVNetworkResult {});
        EXPECT_GE(outcome.elapsedMs, 0);
        const QList<StandinRequest> requests = server().requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, c.method);
        EXPECT_EQ(requests[0].query, QStringLiteral("x=1"));
        EXPECT_EQ(requests[0].body, c.sentBody);
        EXPECT_EQ(requests[0].header("X-Token"), QByteArray("second"));
    }
}

TEST_F(NetworkTaskTest, PostsAMultipartFormAndDeletesItWithTheTask)
{
    addRoute({"POST", "/form", 200, {}, "ok"});
    // Made with new and never deleted here, because the task takes it over. The QPointer only
    // watches it and shows when it dies.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"field\"");
    part.setBody("field value");
    multiPart->append(part);
    QPointer<QHttpMultiPart> watch(multiPart);

    auto task = std::make_unique<NetworkPostTask>(server().httpUrl("/form"), multiPart, 0);
    const Outcome outcome = runTask(*task);
    EXPECT_EQ(outcome.result, QOVNetworkResult {});
    EXPECT_EQ(outcome.body, QByteArray("ok"));
    const QList<StandinRequest> requests = server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(requests[0].body.contains("name=\"field\"\r\n\r\nfield value\r\n"));
    // The form outlives the finished request, since it belongs to the task and not to the reply.
    // Only the reset below ends it.
    EXPECT_FALSE(watch.isNull());
    task.reset();
    EXPECT_TRUE(watch.isNull());
}

// An empty body is no sign of failure: the error code and the error text tell success, and a time
// of 0 or more is still reported.
TEST_F(NetworkTaskTest, EmptyBodySucceedsWithAnEmptyArray)
{
    addRoute({"GET", "/empty", 200, {}, {}});
    NetworkGetTask task(server().httpUrl("/empty"), 0);
    const Outcome outcome = runTask(task);
    EXPECT_TRUE(outcome.body.isEmpty());
    EXPECT_EQ(outcome.result.error, QNetworkReply::NoError);
    EXPECT_TRUE(outcome.result.errorString.isEmpty());
    EXPECT_GE(outcome.elapsedMs, 0);
}

TEST_F(NetworkTaskTest, ErrorStatusDeliversTheBodyAndLogsNoQuery)
{
    addRoute({"GET", "/missing", 404, {}, "{\"msg\":\"no such thing\"}"});
    NetworkGetTask task(server().httpUrl("/missing?token=secret123"), 0);
    LogCapture log;
    const Outcome outcome = runTask(task);
    EXPECT_EQ(outcome.body, QByteArray("{\"msg\":\"no such thing\"}"));
    EXPECT_EQ(outcome.result.error, QNetworkReply::ContentNotFoundError);
    // The error text may name the path, which helps to find the failing call, but not the query,
    // where the token sits.
    EXPECT_TRUE(outcome.result.errorString.contains("/missing"))
        << outcome.result.errorString.toStdString();
    EXPECT_FALSE(outcome.result.errorString.contains("secret123"))
        << outcome.result.errorString.toStdString();
    // Failures carry no time, even when the server did answer with a status and a body as it does
    // here.
    EXPECT_EQ(outcome.elapsedMs, 0);

    const QStringList debug = log.messages(QtDebugMsg);
    ASSERT_EQ(debug.size(), 1) << debug.join('\n').toStdString();
    EXPECT_TRUE(debug[0].contains("NetworkTask Failed ContentNotFoundError 127.0.0.1"))
        << debug[0].toStdString();
    EXPECT_FALSE(log.contains("secret123")) << debug[0].toStdString();
}

// A route that breaks off in some way, with the transfer time-out the task needs to notice it.
struct FailureCase
{
    const char *name;
    StandinRoute route;
    int transferTimeoutMs;
};

struct CapCase
{
    const char *name;
    QString path;
    bool refusedUnread; // on the announced length, before a byte of the body is taken
};

TEST_F(NetworkTaskTest, ABodyOverItsCapEndsTheRequestWithItsMemoryBounded)
{
    constexpr qint64 kCap = 1024 * 1024;
    // What may wait in the reply beyond the body taken so far. Qt bounds its read buffer
    // only loosely: chunks the HTTP thread already handed over queue while this thread is
    // busy (over 1 MiB on a loaded machine). An unbounded endless body would pass this on
    // loopback within milliseconds.
    constexpr qint64 kAllowance = 16 * 1024 * 1024;
    // One byte past the cap, the smallest body that must be refused. The test after this one
    // covers the other side of the limit, a body of exactly the cap.
    addRoute({"GET", "/over", 200, {}, QByteArray(kCap + 1, 'o')});
    const QList<CapCase> cases = {
        {"endless, no length", QStringLiteral("/stream/endless?token=s3cr3t"), false},
        {"endless under a 1 TiB length", QStringLiteral("/stream/announced?token=s3cr3t"), true},
        {"one byte over, announced", QStringLiteral("/over?token=s3cr3t"), true},
    };
    for (const CapCase &c : cases) {
        SCOPED_TRACE(c.name);
        // No transfer time-out: nothing but the cap ends an endless body.
        NetworkGetTask task(server().httpUrl(c.path), 0);
        // The cap has to be set before runTask() starts the request.
        task.setMaxReplyBytes(kCap);
        const Outcome outcome = runTask(task);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.result.error, NetworkTask::kTooLargeError);
        const QString &text = outcome.result.errorString;
        // The text names the limit, here 1048576, so that a reader of the log sees why the request
        // ended, but neither the host nor the query.
        EXPECT_TRUE(text.contains(QString::number(kCap))) << text.toStdString();
        EXPECT_FALSE(text.contains("s3cr3t") || text.contains("127.0.0.1")) << text.toStdString();
        // The bytes taken before the cap was hit are not handed out, so a caller cannot mistake a
        // cut body for a whole one.
        EXPECT_TRUE(outcome.body.isEmpty());
        EXPECT_EQ(outcome.elapsedMs, 0);
        if (c.refusedUnread) {
            EXPECT_EQ(task.bodyBytesHeld(), 0);
        } else {
            // Without an announced length the task only learns of the excess by reading past the
            // cap. It therefore holds more than 1048576 bytes, and at most 17825792 with the 16
            // MiB allowance.
            EXPECT_GT(task.bodyBytesHeld(), kCap);
            EXPECT_LE(task.bodyBytesHeld(), kCap + kAllowance);
        }
    }
}

TEST_F(NetworkTaskTest, ABodyOfExactlyItsCapArrivesWhole)
{
    constexpr qint64 kCap = 300 * 1024;
    QByteArray body(kCap, 'f');
    // Different first and last bytes make a lost or shifted end of the 307200 bytes show up in the
    // comparison below.
    body[0] = 'F';
    body[kCap - 1] = 'L';
    addRoute({"GET", "/full", 200, {}, body, 0, false, -1, 64 * 1024, 5});
    NetworkGetTask task(server().httpUrl("/full"), 0);
    task.setMaxReplyBytes(kCap);
    const Outcome outcome = runTask(task);
    EXPECT_EQ(outcome.result, QOVNetworkResult {});
    EXPECT_EQ(outcome.body, body);
}

TEST_F(NetworkTaskTest, BrokenExchangesFinishWithAnErrorAndNoTime)
{
    // Only the stalled case sets a transfer time-out, of 100 ms. The other two pass 0, so the
    // broken exchange itself has to finish the task.
    const QList<FailureCase> cases = {
        {"aborted", {"GET", "/aborted", 200, {}, "never", 0, true}, 0},
        {"truncated", {"GET", "/truncated", 200, {}, QByteArray(1000, 'x'), 0, false, 100}, 0},
        {"stalled", {"GET", "/stalled", 200, {}, "late", 300}, 100},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        addRoute(c.route);
        NetworkGetTask task(server().httpUrl(c.route.path), c.transferTimeoutMs);
        const Outcome outcome = runTask(task);
        EXPECT_EQ(outcome.calls, 1);
        // The exact code is left open, as it depends on how the exchange broke. What callers may
        // rely on is that there is an error, a text for it and a time of 0.
        EXPECT_NE(outcome.result.error, QNetworkReply::NoError);
        EXPECT_FALSE(outcome.result.errorString.isEmpty());
        EXPECT_EQ(outcome.elapsedMs, 0);
    }
}

TEST_F(NetworkTaskTest, HttpsNeedsTheTestCaAndReportsTlsErrors)
{
    addRoute({"GET", "/secure", 200, {}, "secret body"});
    {
        // This block runs before the CA is trusted, so the handshake must fail and no body may
        // arrive. The request after it also shows that the failure does not stick to later
        // requests from the same thread.
        LogCapture log;
        NetworkGetTask task(server().httpsUrl("/secure"), 0);
        const Outcome outcome = runTask(task);
        EXPECT_EQ(outcome.result.error, QNetworkReply::SslHandshakeFailedError);
        EXPECT_TRUE(outcome.body.isEmpty());
        EXPECT_TRUE(log.contains("NetworkTask Failed SslHandshakeFailedError"));
    }
    // Has to stay in scope until the second request is over.
    TrustStandinCa trust(server());
    NetworkGetTask task(server().httpsUrl("/secure"), 0);
    const Outcome outcome = runTask(task);
    EXPECT_EQ(outcome.result, QOVNetworkResult {});
    EXPECT_EQ(outcome.body, QByteArray("secret body"));
}

// A run of requests from one thread shakes hands once; what one server answer sets as a
// cookie does not travel with the next request.
TEST_F(NetworkTaskTest, RequestsFromOneThreadShareAConnectionAndCarryNoCookies)
{
    addRoute({"GET", "/first", 200, {{"Set-Cookie", "session=abc; Path=/"}}, "one"});
    addRoute({"GET", "/second", 200, {}, "two"});
    TrustStandinCa trust(server());
    for (const char *path : {"/first", "/second"}) {
        // Each task is gone before the next one is made, so the connection they share cannot
        // belong to a task.
        NetworkGetTask task(server().httpsUrl(QString::fromLatin1(path)), 0);
        EXPECT_EQ(runTask(task).result, QOVNetworkResult {}) << path;
    }
    const QList<StandinRequest> requests = server().requests();
    ASSERT_EQ(requests.size(), 2);
    // The same connection id for both requests proves the reuse; with a connection for each task
    // the ids would differ.
    EXPECT_EQ(requests[0].connectionId, requests[1].connectionId);
    EXPECT_TRUE(requests[1].header("Cookie").isEmpty());
}

// The connections are shared now: a task that goes before its answer takes its request
// along, and the next request is not held up by it.
TEST_F(NetworkTaskTest, ATaskDestroyedInFlightAbortsItsRequestAlone)
{
    addRoute({"GET", "/slow", 200, {}, "late", 3000});
    addRoute({"GET", "/quick", 200, {}, "now"});
    int slowCalls = 0;
    {
        auto slow = std::make_unique<NetworkGetTask>(server().httpUrl("/slow"), 0);
        QObject context;
        slow->connectFinished(&context,
            [&slowCalls](const QByteArray &, const QOVNetworkResult &, long long) { ++slowCalls; });
        slow->handle();
        // Waits until the server has recorded the request. Without this the task could be
        // destroyed before anything was sent, and the test would not cover a request in flight.
        ASSERT_TRUE(
            qovtest::waitUntil([&] { return server().requests().size() == 1; }, kTimeoutMs));
    }
    NetworkGetTask quick(server().httpUrl("/quick"), 0);
    const Outcome outcome = runTask(quick);
    EXPECT_EQ(outcome.result, QOVNetworkResult {});
    EXPECT_EQ(outcome.body, QByteArray("now"));
    EXPECT_EQ(slowCalls, 0);
}

// A header with its spelling and value, and the error that a request carrying it must end with.
struct HostCase
{
    QByteArray name;
    QByteArray value;
    QNetworkReply::NetworkError error;
};

// "Host" names the server whose certificate must match; "host" is only a header.
TEST_F(NetworkTaskTest, OnlyHostSpelledSoSetsThePeerVerifyName)
{
    addRoute({"GET", "/host", 200, {}, "ok"});
    TrustStandinCa trust(server());
    // All three requests go to the same address, so only the header decides. With "Host:
    // other.example.test" the certificate does not match and the handshake fails; with "host" and
    // the same value it passes, and the server still receives that value.
    const QList<HostCase> cases = {
        {"Host", kCertificateName, QNetworkReply::NoError},
        {"Host", "other.example.test", QNetworkReply::SslHandshakeFailedError},
        {"host", "other.example.test", QNetworkReply::NoError},
    };
    for (const HostCase &c : cases) {
        SCOPED_TRACE((c.name + ": " + c.value).toStdString());
        ASSERT_TRUE(server().clearRequests());
        NetworkGetTask task(server().httpsUrl("/host"), 0);
        task.addRawHeader(c.name, c.value);
        const Outcome outcome = runTask(task);
        EXPECT_EQ(outcome.result.error, c.error);
        if (c.error == QNetworkReply::NoError) {
            const QList<StandinRequest> requests = server().requests();
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].header("Host"), c.value);
            // Counted without regard to case, because a "host" set by the caller must take the
            // place of the header Qt would write itself. Two of them would make the request
            // ambiguous.
            const auto hostHeaders = std::count_if(requests[0].headers.cbegin(),
                requests[0].headers.cend(),
                [](const auto &h) { return h.first.compare("host", Qt::CaseInsensitive) == 0; });
            EXPECT_EQ(hostHeaders, 1);
        }
    }
}

// The shape of a sink configured as plain http to another machine: its token must not leave.
TEST_F(NetworkTaskTest, PlainHttpOffThisMachineIsRefusedWithoutAPacket)
{
    const QHostAddress address = nonLoopbackAddress();
    if (address.isNull())
        GTEST_SKIP() << "this machine has no IPv4 address besides loopback";
    // A real listener stands at the target, so that a connection attempt would arrive and be seen.
    // With a closed port a request that was sent would fail as well and look much like a refusal.
    QTcpServer listener;
    if (!listener.listen(address))
        GTEST_SKIP() << "cannot listen on " << address.toString().toStdString();

    NetworkPostTask task(QUrl(QStringLiteral("http://%1:%2/sa?token=s3cr3t")
                                  .arg(address.toString())
                                  .arg(listener.serverPort())),
        "batch", 0);
    LogCapture log;
    QOVNetworkResult result;
    long long elapsedMs = -1;
    int calls = 0;
    // Connected by hand instead of through runTask(), which runs the event loop while it waits.
    // Here the count is checked right after handle() returns, which proves the refusal comes
    // within that call.
    task.connectFinished(&task, [&](const QByteArray &, const QOVNetworkResult &r, long long e) {
        result = r;
        elapsedMs = e;
        ++calls;
    });
    task.handle();
    EXPECT_EQ(calls, 1) << "the refusal is immediate";
    EXPECT_EQ(result.error, NetworkTask::kRefusedError);
    EXPECT_TRUE(result.errorString.contains("refused")) << result.errorString.toStdString();
    EXPECT_EQ(elapsedMs, 0);
    EXPECT_FALSE(log.contains("s3cr3t")) << log.messages().join('\n').toStdString();
    EXPECT_FALSE(result.errorString.contains("s3cr3t"));

    // Gives a queued second finished, or a connection begun late, the chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(listener.hasPendingConnections());
    // Asks the socket itself as well, since hasPendingConnections() only knows of connections
    // already accepted.
    EXPECT_FALSE(listener.waitForNewConnection(0));
}

// Where the server redirects to, and whether the task may go there.
struct RedirectCase
{
    const char *name;
    QString location;
    bool followed;
};

TEST_F(NetworkTaskTest, RedirectsAreFollowedOnlyWithinTheOrigin)
{
    // Listens for real, so that a redirect followed to the other port would leave a connection
    // behind.
    QTcpServer otherPort;
    ASSERT_TRUE(otherPort.listen(QHostAddress::LocalHost));
    const quint16 port = server().httpPort();
    const QList<RedirectCase> cases = {
        {"same origin", QStringLiteral("http://127.0.0.1:%1/to?sig=s3cr3t").arg(port), true},
        {"other host", QStringLiteral("http://localhost:%1/to?sig=s3cr3t").arg(port), false},
        {"other port",
            QStringLiteral("http://127.0.0.1:%1/to?sig=s3cr3t").arg(otherPort.serverPort()), false},
    };
    for (const RedirectCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The route for /from is registered anew with another Location in each round, so the
        // previous one has to go first.
        ASSERT_TRUE(server().clearRoutes());
        ASSERT_TRUE(server().clearRequests());
        // Status 307 keeps method and body, which is why /to must receive a POST with "batch body"
        // again.
        addRoute({"POST", "/from", 307, {{"Location", c.location.toUtf8()}}, "moved"});
        addRoute({"POST", "/to", 200, {}, "arrived"});

        NetworkPostTask task(server().httpUrl("/from?token=s3cr3t"), "batch body", 0);
        const Outcome outcome = runTask(task);
        const QList<StandinRequest> requests = server().requests();
        if (c.followed) {
            EXPECT_EQ(outcome.result, QOVNetworkResult {});
            EXPECT_EQ(outcome.body, QByteArray("arrived"));
            ASSERT_EQ(requests.size(), 2);
            EXPECT_EQ(requests[1].path, QStringLiteral("/to"));
            EXPECT_EQ(requests[1].body, QByteArray("batch body"));
        } else {
            EXPECT_NE(outcome.result.error, QNetworkReply::NoError);
            EXPECT_FALSE(outcome.result.errorString.contains("s3cr3t"))
                << outcome.result.errorString.toStdString();
            // In the other-host case the target is this same server, so a followed redirect would
            // appear as a second request. The other port is checked after the loop.
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].path, QStringLiteral("/from"));
        }
    }
    EXPECT_FALSE(otherPort.hasPendingConnections());
    EXPECT_FALSE(otherPort.waitForNewConnection(0));
}

TEST_F(NetworkTaskTest, RunsOnceEvenWhenStartedTwice)
{
    addRoute({"GET", "/once", 200, {}, "ok"});
    NetworkGetTask task(server().httpUrl("/once"), 0);
    LogCapture log;
    // The second handle() must send nothing and only log one warning. The task is good for a
    // single run.
    const Outcome outcome = runTask(task, [&] {
        task.handle();
        task.handle();
    });
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(server().requests().size(), 1);
    EXPECT_EQ(log.count(QtWarningMsg), 1);
}

TEST_F(NetworkTaskTest, HandleFromAnotherThreadWorksOnTheTasksThread)
{
    addRoute({"GET", "/thread", 200, {}, "ok"});
    NetworkGetTask task(server().httpUrl("/thread"), 0);
    const Outcome outcome = runTask(task, [&] {
        QFuture<void> call = QtConcurrent::run([&task] { task.handle(); });
        // Blocks the task's own thread until handle() has returned on the worker. So handle() may
        // not wait for the task's thread, or both would hang; the request itself goes on once
        // runTask() runs the event loop.
        call.waitForFinished();
    });
    EXPECT_EQ(outcome.body, QByteArray("ok"));
    EXPECT_EQ(outcome.thread, QThread::currentThread());
}

} // namespace
