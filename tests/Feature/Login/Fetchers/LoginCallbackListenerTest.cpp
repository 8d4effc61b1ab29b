#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "Feature/Login/Fetchers/LoginCallbackListener.h"
#include "support/QtWaiters.h"

namespace {

// Everything the listener answers to bytes, until it closes.
QByteArray exchange(quint16 port, const QByteArray &bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(bytes);
    QByteArray received;
    qovtest::waitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    return received + socket.readAll();
}

TEST(LoginCallbackListenerTest, AnswersEachRequestAndStopsAfterTheAcceptedCallback)
{
    LoginCallbackListener listener;
    QList<QUrl> asked;
    ASSERT_TRUE(listener.listen([&asked](const QUrl &url) {
        asked.append(url);
        return url.query() == QLatin1String("code=c&state=s");
    }));
    const QUrl redirect(listener.redirectUri());
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    EXPECT_EQ(redirect.path(), "/callback");
    QSignalSpy received(&listener, &LoginCallbackListener::callbackReceived);

    const struct
    {
        const char *name;
        QByteArray bytes;
        QByteArray status;
    } cases[] = {
        {"head over 8 KiB", "GET /callback?" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n", "431"},
        {"no request line", "hello\r\n\r\n", "400"},
        {"bare line feeds", "GET /callback HTTP/1.1\nHost: x\n\n\r\n\r\n", "400"},
        {"another path", "GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n", "404"},
        {"POST", "POST /callback?code=c&state=s HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
        {"not the awaited result", "GET /callback?code=c&state=t HTTP/1.1\r\nHost: x\r\n\r\n",
            "400"},
        {"the result", "GET /callback?code=c&state=s HTTP/1.1\r\nHost: x\r\n\r\n", "200"},
    };
    for (const auto &c : cases) {
        const QByteArray reply = exchange(redirect.port(), c.bytes);
        EXPECT_EQ(reply.mid(9, 3), c.status) << c.name;
        EXPECT_TRUE(reply.contains("Cache-Control: no-store")) << c.name;
    }
    EXPECT_EQ(asked.size(), 2) << "only whole GET /callback requests reach the acceptor";
    ASSERT_TRUE(qovtest::waitForSignals(received));
    EXPECT_EQ(received.first().first().toUrl().query(), "code=c&state=s");
    EXPECT_FALSE(listener.isListening());
    EXPECT_TRUE(
        exchange(redirect.port(), "GET /callback?code=c&state=s HTTP/1.1\r\n\r\n").isEmpty())
        << "one shot";
}

TEST(LoginCallbackListenerTest, HeadParserTable)
{
    using Head = LoginCallbackListener::Head;
    const struct
    {
        QByteArray bytes;
        Head::Status status;
    } cases[] = {
        {"GET /callback HTTP/1.1\r\n", Head::Incomplete},
        {"GET /callback HTTP/1.0\r\n\r\n", Head::Complete},
        {"GET /callback HTTP/2\r\n\r\n", Head::Malformed},
        {"get /callback HTTP/1.1\r\n\r\n", Head::Malformed},
        {"GET callback HTTP/1.1\r\n\r\n", Head::Malformed},
        {"GET /a\x01 HTTP/1.1\r\n\r\n", Head::Malformed},
        {"GET /callback HTTP/1.1\r\nno colon\r\n\r\n", Head::Malformed},
        {"GET  /callback HTTP/1.1\r\n\r\n", Head::Malformed},
        {QByteArray(LoginCallbackListener::kMaxRequestBytes, 'x'), Head::TooLarge},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoginCallbackListener::parseHead(c.bytes).status, c.status)
            << c.bytes.left(40).toStdString();
}

} // namespace
