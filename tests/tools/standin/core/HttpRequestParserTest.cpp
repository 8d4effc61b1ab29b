#include <QTcpSocket>

#include "support/QtWaiters.h"
#include "tools/standin/StandinFixture.h"

namespace {

struct MalformedCase
{
    const char *name;
    QByteArray request;
    int status;
};

class HttpRequestParserTest : public StandinFixture
{
};

TEST_F(HttpRequestParserTest, MalformedRequestsGetAnErrorStatusAndTheConnectionCloses)
{
    const QByteArray host = "Host: x\r\n";
    const QList<MalformedCase> cases = {
        {"garbage request line", "garbage\r\n\r\n", 400},
        {"extra blank in request line", "GET  /x HTTP/1.1\r\n" + host + "\r\n", 400},
        {"target not a path", "GET x HTTP/1.1\r\n" + host + "\r\n", 400},
        {"bad method", "G(T /x HTTP/1.1\r\n" + host + "\r\n", 400},
        {"not HTTP", "GET /x FTP/1.1\r\n" + host + "\r\n", 400},
        {"unsupported version", "GET /x HTTP/2.0\r\n" + host + "\r\n", 505},
        {"HTTP/1.1 without Host", "GET /x HTTP/1.1\r\n\r\n", 400},
        {"two Host headers", "GET /x HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"blank in header name", "GET /x HTTP/1.1\r\n" + host + "Bad Name: v\r\n\r\n", 400},
        {"header without colon", "GET /x HTTP/1.1\r\n" + host + "NoColon\r\n\r\n", 400},
        {"folded header", "GET /x HTTP/1.1\r\n" + host + "A: b\r\n  c\r\n\r\n", 400},
        {"control character in value",
            "GET /x HTTP/1.1\r\n" + host + QByteArray("A: b\x01\r\n\r\n"), 400},
        {"bare CR in head", "GET /x HTTP/1.1\r\n" + host + "A: b\rc\r\n\r\n", 400},
        {"Content-Length not a number",
            "POST /x HTTP/1.1\r\n" + host + "Content-Length: 12a\r\n\r\n", 400},
        {"conflicting Content-Length",
            "POST /x HTTP/1.1\r\n" + host + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"Content-Length with chunked",
            "POST /x HTTP/1.1\r\n" + host
                + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
            400},
        {"unsupported transfer coding",
            "POST /x HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip, chunked\r\n\r\n", 501},
        {"bad chunk size",
            "POST /x HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"chunk longer than its size",
            "POST /x HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", 400},
        {"body too large", "POST /x HTTP/1.1\r\n" + host + "Content-Length: 999999999999\r\n\r\n",
            413},
        {"chunked body too large",
            "POST /x HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nfffffffff\r\n", 413},
        {"head too large",
            "GET /x HTTP/1.1\r\n" + host + "Big: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n", 431},
        {"unknown expectation",
            "POST /x HTTP/1.1\r\n" + host + "Content-Length: 1\r\nExpect: magic\r\n\r\n", 417},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray received = rawExchange(c.request);
        EXPECT_EQ(rawStatus(received), c.status) << received.toStdString();
        EXPECT_TRUE(received.contains("Connection: close"));
    }
    // None of them reached a route.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(HttpRequestParserTest, ChunkedBodyIsReassembledWithExtensionsAndTrailers)
{
    StandinRoute route;
    route.method = "POST";
    route.path = QStringLiteral("/upload");
    addRoute(route);

    const QByteArray received
        = rawExchange("POST /upload HTTP/1.1\r\nHost: x\r\n"
                      "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                      "5;name=value\r\nhello\r\n"
                      "1\r\n \r\n"
                      "5\r\nworld\r\n"
                      "0\r\nX-Trailer: t\r\n\r\n");
    EXPECT_EQ(rawStatus(received), 200) << received.toStdString();
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().body, "hello world");
}

TEST_F(HttpRequestParserTest, RequestSplitIntoTinyPiecesIsStillOneRequest)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server.httpPort());
    ASSERT_TRUE(socket.waitForConnected(5000));
    const QByteArray request = "PUT /__standin/echo?q=1 HTTP/1.1\r\nHost: x\r\n"
                               "Content-Length: 3\r\nConnection: close\r\n\r\nabc";
    for (char c : request) {
        socket.write(&c, 1);
        socket.flush();
    }
    QByteArray received;
    ASSERT_TRUE(qovtest::waitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    received += socket.readAll();
    EXPECT_EQ(rawStatus(received), 200);
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, "PUT");
    EXPECT_EQ(requests.first().query, "q=1");
    EXPECT_EQ(requests.first().body, "abc");
}

} // namespace
