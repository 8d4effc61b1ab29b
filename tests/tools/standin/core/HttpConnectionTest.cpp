/*
 * Checks how the server handles a connection: replies that are whole, late, cut, dripped or
 * aborted, several requests on one connection, idle time-outs and clients that do not read. A test
 * adds its routes first and then sends requests, through fetch() where Qt's view of the reply
 * matters and over a raw socket where the exact bytes or the moment of closing do. The recorded
 * requests, with their connectionId, then tell what the server read and on which connection. Two
 * fixtures start the server with extra arguments, which must be set before it runs.
 */
#include <QElapsedTimer>
#include <QTcpSocket>

#include "support/QtWaiters.h"
#include "tools/standin/StandinFixture.h"

namespace {

using HttpConnectionTest = StandinFixture;

TEST_F(HttpConnectionTest, PlainReplyCarriesStatusHeadersAndBody)
{
    StandinRoute route;
    route.path = QStringLiteral("/plain");
    route.headers = {{"X-First", "one"}, {"Content-Type", "text/plain"}};
    route.body = "hello, stand-in";
    addRoute(route);

    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/plain")));
    EXPECT_EQ(r.error, QNetworkReply::NoError);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello, stand-in");
    EXPECT_EQ(r.header("X-First"), "one");
    EXPECT_EQ(r.header("Content-Type"), "text/plain");
    // The route sets no Content-Length, so the server has to add it: 15 for this body.
    EXPECT_EQ(r.header("Content-Length"), QByteArray::number(route.body.size()));
}

TEST_F(HttpConnectionTest, UnknownPathIsNotFound)
{
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/nowhere")));
    EXPECT_EQ(r.status, 404);
    // Qt reports a 404 as an error of its own, so a fetch can fail in this sense and still carry a
    // status.
    EXPECT_EQ(r.error, QNetworkReply::ContentNotFoundError);
}

TEST_F(HttpConnectionTest, DelayedReplyComesAfterTheDelayAndAfterAQuickOne)
{
    StandinRoute slow;
    slow.path = QStringLiteral("/slow");
    slow.body = "slow";
    slow.delayMs = 250;
    addRoute(slow);
    StandinRoute quick;
    quick.path = QStringLiteral("/quick");
    quick.body = "quick";
    addRoute(quick);

    // Started before either request is sent, so the measured time cannot come out shorter than the
    // delay.
    QElapsedTimer clock;
    clock.start();
    // Declared before the replies and so destroyed after them, as their finished handlers write to
    // it.
    QList<QByteArray> finishOrder;
    std::unique_ptr<QNetworkReply> slowReply(
        m_network.get(QNetworkRequest(m_server.httpUrl(QStringLiteral("/slow")))));
    std::unique_ptr<QNetworkReply> quickReply(
        m_network.get(QNetworkRequest(m_server.httpUrl(QStringLiteral("/quick")))));
    // Connecting after get() misses nothing, because the replies make progress in the event loop,
    // which first runs in waitUntil.
    QObject::connect(slowReply.get(), &QNetworkReply::finished, [&] { finishOrder << "slow"; });
    QObject::connect(quickReply.get(), &QNetworkReply::finished, [&] { finishOrder << "quick"; });
    ASSERT_TRUE(qovtest::waitUntil([&] { return finishOrder.size() == 2; }, 10000));
    const qint64 elapsed = clock.elapsed();

    EXPECT_EQ(finishOrder, (QList<QByteArray> {"quick", "slow"}));
    // Just a lower bound: a slow machine may take longer without failing the test.
    EXPECT_GE(elapsed, slow.delayMs);
    EXPECT_EQ(slowReply->error(), QNetworkReply::NoError);
    EXPECT_EQ(slowReply->readAll(), "slow");
}

TEST_F(HttpConnectionTest, AbortedReplyIsANetworkError)
{
    StandinRoute route;
    route.path = QStringLiteral("/abort");
    route.body = "never sent";
    route.abort = true;
    addRoute(route);

    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/abort")));
    EXPECT_EQ(r.error, QNetworkReply::RemoteHostClosedError);
    // The connection ends before a status line is sent, so there is no status to read.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
}

TEST_F(HttpConnectionTest, TruncatedBodyIsAnErrorNotASuccess)
{
    StandinRoute route;
    route.path = QStringLiteral("/cut");
    route.body = QByteArray(1000, 'x');
    // 100 of the 1000 bytes are sent before the connection ends. The client has to see the
    // shortfall and not take the part for the whole.
    route.truncateAt = 100;
    addRoute(route);

    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/cut")));
    EXPECT_NE(r.error, QNetworkReply::NoError);
    EXPECT_EQ(r.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_LT(r.body.size(), route.body.size());
}

TEST_F(HttpConnectionTest, DrippedBodyArrivesWholeButSpreadOverTheIntervals)
{
    StandinRoute route;
    route.path = QStringLiteral("/drip");
    route.body = "0123456789abcdefghij";
    // 20 bytes in pieces of 5 make four pieces 60 ms apart, so the reply takes at least 180 ms.
    route.dripBytes = 5;
    route.dripIntervalMs = 60;
    addRoute(route);

    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/drip")));
    EXPECT_EQ(r.error, QNetworkReply::NoError);
    EXPECT_EQ(r.body, route.body);
    // Four pieces: the first at once, then three intervals.
    EXPECT_GE(r.elapsedMs, 3 * route.dripIntervalMs);
}

TEST_F(HttpConnectionTest, KeepAliveAnswersPipelinedRequestsInOrderOnOneConnection)
{
    StandinRoute a;
    a.path = QStringLiteral("/a");
    a.body = "first";
    a.delayMs = 100; // the second request must wait for it
    addRoute(a);
    StandinRoute b;
    b.path = QStringLiteral("/b");
    b.body = "second";
    addRoute(b);

    // Both requests go out in one write. The first relies on HTTP/1.1 keeping the connection open
    // by default; the second asks for the close without which rawExchange would time out and fail
    // the test.
    const QByteArray received
        = rawExchange("GET /a HTTP/1.1\r\nHost: x\r\n\r\n"
                      "GET /b HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const qsizetype first = received.indexOf("first");
    const qsizetype second = received.indexOf("second");
    EXPECT_EQ(received.count("HTTP/1.1 200 OK"), 2) << received.toStdString();
    // indexOf gives -1 for a missing body, so the first position is checked before the order.
    EXPECT_TRUE(first >= 0 && second > first) << received.toStdString();
    EXPECT_TRUE(received.contains("Connection: keep-alive"));
    EXPECT_TRUE(received.contains("Connection: close"));

    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).connectionId, requests.at(1).connectionId);
    EXPECT_EQ(requests.at(0).path, "/a");
    EXPECT_EQ(requests.at(1).path, "/b");
}

TEST_F(HttpConnectionTest, Http10ClosesUnlessAskedToKeepAlive)
{
    // rawExchange itself fails if the connection stays open, so getting through it already proves
    // the close. The status line says HTTP/1.1 even for a 1.0 request, as rawStatus accepts no
    // other prefix.
    const QByteArray received = rawExchange("GET /__standin/echo HTTP/1.0\r\n\r\n");
    EXPECT_EQ(rawStatus(received), 200);
    EXPECT_TRUE(received.contains("Connection: close"));
}

TEST_F(HttpConnectionTest, HeadGetsTheHeadOfTheGetRouteWithoutBody)
{
    StandinRoute route;
    route.path = QStringLiteral("/doc");
    route.body = "twelve bytes";
    addRoute(route);

    const QByteArray received
        = rawExchange("HEAD /doc HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(rawStatus(received), 200);
    // The length is that of the body a GET would get, "twelve bytes", although none is sent.
    EXPECT_TRUE(received.contains("Content-Length: 12\r\n"));
    // Ending with the blank line means that nothing follows the head.
    EXPECT_TRUE(received.endsWith("\r\n\r\n")) << received.toStdString();
}

TEST_F(HttpConnectionTest, ExpectContinueGetsAnInterimAnswerBeforeTheBody)
{
    // Uses its own socket because the body must be written after the interim answer; rawExchange
    // writes once and then waits for the close.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server.httpPort());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("POST /__standin/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n"
                 "Expect: 100-continue\r\n\r\n");
    QByteArray received;
    ASSERT_TRUE(qovtest::waitUntil([&] {
        received += socket.readAll();
        return received.contains("\r\n\r\n");
    }));
    // Comparing the whole text shows that no final reply came before the body was sent.
    EXPECT_EQ(received, "HTTP/1.1 100 Continue\r\n\r\n");
    socket.write("ping");
    ASSERT_TRUE(qovtest::waitUntil([&] {
        received += socket.readAll();
        // The interim answer is still at the start of received, so the final status is searched
        // for and not read with rawStatus.
        return received.contains("HTTP/1.1 200");
    }));
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().body, "ping");
}

} // namespace

namespace {

// A short idle time-out, so that waiting it out is quick.
class IdleTimeoutTest : public StandinFixture
{
protected:
    static constexpr int IdleMs = 300;

    void SetUp() override
    {
        // The base SetUp starts the server, so arguments set after it would come too late.
        m_server.setExtraArguments({QStringLiteral("--idle-timeout-ms"), QString::number(IdleMs)});
        StandinFixture::SetUp();
    }
};

TEST_F(IdleTimeoutTest, ConnectionThatGoesQuietIsClosed)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int status; // of the reply before the close; 0: none
    };
    // The half request lacks the blank line that ends the head, so it is dropped without a reply.
    // The last one is complete and gets its 200, and the silence after it leads to the close.
    const QList<Case> cases = {
        {"nothing sent", {}, 0},
        {"half a request", "GET /__standin/echo HTTP/1.1\r\nHost: x\r\n", 0},
        {"quiet after a keep-alive reply", "GET /__standin/echo HTTP/1.1\r\nHost: x\r\n\r\n", 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // rawExchange fails the test when the server keeps the connection open.
        const QByteArray received = rawExchange(c.bytes, 10000);
        EXPECT_EQ(rawStatus(received), c.status) << received.toStdString();
    }
}

TEST_F(IdleTimeoutTest, OwnDelayOrDripLongerThanTheTimeOutIsNotIdleness)
{
    StandinRoute delayed;
    delayed.path = QStringLiteral("/delayed");
    delayed.body = "late";
    // 900 ms against a time-out of 300 ms: a server that counted its own waiting as idleness would
    // close before replying.
    delayed.delayMs = 3 * IdleMs;
    addRoute(delayed);
    StandinRoute dripped;
    dripped.path = QStringLiteral("/dripped");
    dripped.body = "slowly";
    // The 6 bytes of "slowly" go out as two pieces with one gap of 900 ms between them.
    dripped.dripBytes = 3;
    dripped.dripIntervalMs = 3 * IdleMs;
    addRoute(dripped);

    for (const StandinRoute &route : {delayed, dripped}) {
        SCOPED_TRACE(route.path.toStdString());
        const QByteArray received = rawExchange(
            "GET " + route.path.toLatin1() + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
            10000);
        EXPECT_EQ(rawStatus(received), 200) << received.toStdString();
        // The body must follow the blank line directly and be the last thing sent, so a reply cut
        // off in the gap fails here.
        EXPECT_TRUE(received.endsWith("\r\n\r\n" + route.body)) << received.toStdString();
    }
}

// --verbose: the server logs when it stops reading from a connection.
class ReplyBacklogTest : public StandinFixture
{
protected:
    void SetUp() override
    {
        m_server.setExtraArguments({QStringLiteral("--verbose")});
        StandinFixture::SetUp();
    }
};

TEST_F(ReplyBacklogTest, ClientThatLeavesItsRepliesUnreadIsNotReadFromUntilItCatchesUp)
{
    // Far more reply bytes than the socket buffers of both ends and the server's own
    // limit can hold, so the server cannot have answered all requests while the client
    // reads nothing.
    constexpr int RequestCount = 64;
    // 1 MiB for each of 64 requests makes 64 MiB of replies.
    const QByteArray body(1024 * 1024, 'x');
    StandinRoute big;
    big.path = QStringLiteral("/big");
    big.body = body;
    addRoute(big);

    QTcpSocket socket;
    socket.setReadBufferSize(64 * 1024); // Qt stops taking bytes off the wire when full
    socket.connectToHost(QHostAddress::LocalHost, m_server.httpPort());
    ASSERT_TRUE(socket.waitForConnected(5000)) << socket.errorString().toStdString();
    // Shrinks the system's receive buffer as well as Qt's own, so that unread replies soon back up
    // to the server.
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
    QByteArray requests;
    for (int i = 0; i < RequestCount; ++i)
        requests += "GET /big HTTP/1.1\r\nHost: x\r\n\r\n";
    socket.write(requests);

    // Wait for the pause before counting: an earlier count could be below 64 merely because the
    // server had not got that far.
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return m_server.serverLog().contains("reading paused"); }, 10000))
        << m_server.serverLog().toStdString();
    // Some requests were read before the pause and some were not, which proves that the server
    // stopped reading in between.
    const qsizetype answered = m_server.requests().size();
    EXPECT_GT(answered, 0);
    EXPECT_LT(answered, RequestCount);

    // Taking the replies lets the server read and answer the rest, in full. (The server is
    // another process, so blocking reads are fine here.)
    socket.setReadBufferSize(0);
    QByteArray received = socket.readAll();
    // -1 means that the first head has not fully arrived. Once it has, its length gives the total,
    // as the replies are alike: 64 times the head, the 4 bytes of the blank line's separator and
    // the 1048576 bytes of body.
    qsizetype expectedSize = -1;
    while (expectedSize < 0 || received.size() < expectedSize) {
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (expectedSize < 0 && headEnd >= 0)
            expectedSize = RequestCount * (headEnd + 4 + body.size());
        // Ten seconds without new bytes end the loop; the size check below then reports what is
        // missing.
        if (!socket.waitForReadyRead(10000))
            break;
        received += socket.readAll();
    }
    // If no head ever came, expectedSize is still -1, which no size can equal, so that case fails
    // too.
    EXPECT_EQ(received.size(), expectedSize);
    EXPECT_EQ(received.count("HTTP/1.1 200 OK\r\n"), RequestCount);
    EXPECT_EQ(m_server.requests().size(), RequestCount);
}

TEST_F(ReplyBacklogTest, TlsClientThatTakesALargeReplyIsAnsweredAgainOnTheSameConnection)
{
    // Larger than the server's limit, so that it pauses after the first reply and must
    // notice the encrypted bytes leaving to read the second request.
    StandinRoute big;
    big.path = QStringLiteral("/big");
    big.body = QByteArray(4 * 1024 * 1024, 'y');
    addRoute(big);

    // The second fetch starts after the first has finished, so Qt can reuse the open connection
    // for it.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const FetchResult r = fetch(
            m_server.httpsUrl(QStringLiteral("/big")), "GET", {}, {}, m_server.sslConfiguration());
        EXPECT_EQ(r.error, QNetworkReply::NoError);
        EXPECT_EQ(r.body.size(), big.body.size());
    }
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2);
    // Without this check, a client that gave up on a stalled connection and opened a new one would
    // pass unnoticed.
    EXPECT_EQ(requests.at(0).connectionId, requests.at(1).connectionId);
}

} // namespace
