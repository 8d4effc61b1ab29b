#include <QNetworkInterface>
#include <QTcpSocket>

#include "tools/standin/StandinFixture.h"

namespace {

using StandinCoreTest = StandinFixture;

TEST_F(StandinCoreTest, ListensOnLoopbackOnly)
{
    QHostAddress outside;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            outside = address;
            break;
        }
    }
    if (outside.isNull())
        GTEST_SKIP() << "this machine has no address besides loopback";

    for (quint16 port : {m_server.httpPort(), m_server.httpsPort()}) {
        QTcpSocket socket;
        socket.connectToHost(outside, port);
        EXPECT_FALSE(socket.waitForConnected(3000))
            << outside.toString().toStdString() << ":" << port;
    }
}

} // namespace
