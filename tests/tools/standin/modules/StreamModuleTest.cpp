#include <QTcpSocket>

#include "support/QtWaiters.h"
#include "tools/standin/StandinFixture.h"

namespace {

using StreamModuleTest = StandinFixture;

TEST_F(StreamModuleTest, BodiesGoOnAsLongAsTheClientReads)
{
    constexpr qint64 kEnough = 4 * 1024 * 1024;
    const struct
    {
        const char *path;
        QByteArray lengthLine; // empty: none
    } cases[] = {
        {"/stream/endless", {}},
        {"/stream/announced", "content-length: 1099511627776"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server.httpPort());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(QByteArray("GET ") + c.path + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QByteArray received;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                received += socket.readAll();
                return received.size() > kEnough
                    || socket.state() == QAbstractSocket::UnconnectedState;
            },
            15000));
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        ASSERT_GT(headEnd, 0);
        const QByteArray head = received.left(headEnd).toLower();
        EXPECT_EQ(rawStatus(received), 200);
        EXPECT_TRUE(head.contains("connection: close"));
        if (c.lengthLine.isEmpty())
            EXPECT_FALSE(head.contains("content-length"));
        else
            EXPECT_TRUE(head.contains(c.lengthLine)) << head.toStdString();
        EXPECT_GT(received.size() - headEnd, kEnough - 1024);
        EXPECT_NE(socket.state(), QAbstractSocket::UnconnectedState);
        socket.abort();
    }
    // Clients that walked away leave the server as it was.
    const FetchResult after = fetch(m_server.httpUrl(QStringLiteral("/__standin/echo")));
    EXPECT_EQ(after.status, 200);
}

} // namespace
