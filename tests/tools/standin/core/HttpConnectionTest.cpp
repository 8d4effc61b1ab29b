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
    EXPECT_EQ(r.header("Content-Length"), QByteArray::number(route.body.size()));
}

TEST_F(HttpConnectionTest, UnknownPathIsNotFound)
{
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/nowhere")));
    EXPECT_EQ(r.status, 404);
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

    QElapsedTimer clock;
    clock.start();
    QList<QByteArray> finishOrder;
    std::unique_ptr<QNetworkReply> slowReply(
        m_network.get(QNetworkRequest(m_server.httpUrl(QStringLiteral("/slow")))));
    std::unique_ptr<QNetworkReply> quickReply(
        m_network.get(QNetworkRequest(m_server.httpUrl(QStringLiteral("/quick")))));
    QObject::connect(slowReply.get(), &QNetworkReply::finished, [&] { finishOrder << "slow"; });
    QObject::connect(quickReply.get(), &QNetworkReply::finished, [&] { finishOrder << "quick"; });
    ASSERT_TRUE(qovtest::waitUntil([&] { return finishOrder.size() == 2; }, 10000));
    const qint64 elapsed = clock.elapsed();

    EXPECT_EQ(finishOrder, (QList<QByteArray> {"quick", "slow"}));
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
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
}

TEST_F(HttpConnectionTest, TruncatedBodyIsAnErrorNotASuccess)
{
    StandinRoute route;
    route.path = QStringLiteral("/cut");
    route.body = QByteArray(1000, 'x');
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

    const QByteArray received
        = rawExchange("GET /a HTTP/1.1\r\nHost: x\r\n\r\n"
                      "GET /b HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const qsizetype first = received.indexOf("first");
    const qsizetype second = received.indexOf("second");
    EXPECT_EQ(received.count("HTTP/1.1 200 OK"), 2) << received.toStdString();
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
    EXPECT_TRUE(received.contains("Content-Length: 12\r\n"));
    EXPECT_TRUE(received.endsWith("\r\n\r\n")) << received.toStdString();
}

TEST_F(HttpConnectionTest, ExpectContinueGetsAnInterimAnswerBeforeTheBody)
{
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
    EXPECT_EQ(received, "HTTP/1.1 100 Continue\r\n\r\n");
    socket.write("ping");
    ASSERT_TRUE(qovtest::waitUntil([&] {
        received += socket.readAll();
        return received.contains("HTTP/1.1 200");
    }));
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().body, "ping");
}

} // namespace
