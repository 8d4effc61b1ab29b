#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

#include "support/QtWaiters.h"
#include "tools/standin/StandinFixture.h"

namespace {

const QByteArray kEcho = "GET /__standin/echo HTTP/1.1\r\nHost: x\r\n\r\n";

// A small connection limit, so that reaching it takes few connections. Raw sockets only:
// Qt's network access would keep connections of its own open.
class ConnectionLimitTest : public StandinFixture
{
protected:
    static constexpr int Limit = 2;

    void SetUp() override
    {
        m_server.setExtraArguments({QStringLiteral("--max-connections"), QString::number(Limit)});
        StandinFixture::SetUp();
    }

    std::unique_ptr<QTcpSocket> connectTo(bool tls)
    {
        if (!tls) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, m_server.httpPort());
            EXPECT_TRUE(socket->waitForConnected(5000)) << socket->errorString().toStdString();
            return socket;
        }
        auto socket = std::make_unique<QSslSocket>();
        socket->setSslConfiguration(m_server.sslConfiguration());
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server.httpsPort());
        EXPECT_TRUE(socket->waitForEncrypted(5000)) << socket->errorString().toStdString();
        return socket;
    }

    // Sends one request and reads the answer's head (all that came until the server closed,
    // when closes is set).
    static QByteArray exchange(QTcpSocket &socket, bool closes)
    {
        socket.write(kEcho);
        QByteArray received;
        const bool done = qovtest::waitUntil([&] {
            received += socket.readAll();
            return closes ? socket.state() == QAbstractSocket::UnconnectedState
                          : received.contains("\r\n\r\n");
        });
        received += socket.readAll();
        EXPECT_TRUE(done) << (closes ? "the server kept the connection open: " : "no answer: ")
                          << received.toStdString();
        return received;
    }
};

TEST_F(ConnectionLimitTest, ConnectionPastTheLimitGets503UntilAPlaceIsFree)
{
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        // Each held connection has had an answer, so the server surely counts it.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < Limit; ++i) {
            held.push_back(connectTo(tls));
            EXPECT_EQ(rawStatus(exchange(*held.back(), false)), 200);
        }

        const std::unique_ptr<QTcpSocket> extra = connectTo(tls);
        const QByteArray refused = exchange(*extra, true);
        EXPECT_EQ(rawStatus(refused), 503) << refused.toStdString();
        EXPECT_TRUE(refused.contains("\r\nConnection: close\r\n")) << refused.toStdString();
        EXPECT_TRUE(refused.contains("\r\nRetry-After: 1\r\n")) << refused.toStdString();
        EXPECT_TRUE(refused.contains("too many connections")) << refused.toStdString();
        EXPECT_EQ(rawStatus(exchange(*held.front(), false)), 200) << "the held ones still work";

        // Once a connection ends its place is free again (as soon as the server has seen the
        // end).
        held.back()->disconnectFromHost();
        held.pop_back();
        EXPECT_TRUE(qovtest::waitUntil([&] {
            const std::unique_ptr<QTcpSocket> next = connectTo(tls);
            return rawStatus(exchange(*next, false)) == 200;
        }));
    }
}

} // namespace
