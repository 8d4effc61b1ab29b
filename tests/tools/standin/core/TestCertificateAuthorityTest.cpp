#include <QSslSocket>

#include "support/QtWaiters.h"
#include "tools/standin/StandinFixture.h"

namespace {

using TestCertificateAuthorityTest = StandinFixture;

TEST_F(TestCertificateAuthorityTest, HttpsWorksWhenTheClientTrustsTheStandinCa)
{
    StandinRoute route;
    route.path = QStringLiteral("/secure");
    route.body = "over tls";
    addRoute(route);

    const FetchResult r = fetch(
        m_server.httpsUrl(QStringLiteral("/secure")), "GET", {}, {}, m_server.sslConfiguration());
    EXPECT_EQ(r.error, QNetworkReply::NoError);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "over tls");
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.first().tls);
}

TEST_F(TestCertificateAuthorityTest, HttpsFailsWithATlsErrorWithoutTheCa)
{
    const FetchResult r = fetch(m_server.httpsUrl(QStringLiteral("/__standin/echo")));
    EXPECT_EQ(r.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// Names given with --tls-name verify; others do not.
class ExtraTlsNameTest : public StandinFixture
{
protected:
    void SetUp() override
    {
        m_server.setTlsNames({QStringLiteral("api.example.test"), QStringLiteral("10.1.2.3")});
        StandinFixture::SetUp();
    }

    // Connects to the TLS port and verifies the certificate against name.
    QList<QSslError::SslError> handshakeErrors(const QString &name)
    {
        QSslSocket socket;
        socket.setSslConfiguration(m_server.sslConfiguration());
        QList<QSslError::SslError> errors;
        QObject::connect(&socket, &QSslSocket::sslErrors, [&](const QList<QSslError> &list) {
            for (const QSslError &e : list)
                errors << e.error();
        });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server.httpsPort(), name);
        const bool done = qovtest::waitUntil([&] {
            return socket.isEncrypted() || !errors.isEmpty()
                || socket.state() == QAbstractSocket::UnconnectedState;
        });
        EXPECT_TRUE(done);
        return errors;
    }
};

TEST_F(ExtraTlsNameTest, ServerCertificateCoversTheDefaultAndExtraNames)
{
    EXPECT_TRUE(handshakeErrors(QStringLiteral("localhost")).isEmpty());
    EXPECT_TRUE(handshakeErrors(QStringLiteral("api.example.test")).isEmpty());
    EXPECT_TRUE(handshakeErrors(QStringLiteral("10.1.2.3")).isEmpty());
    EXPECT_TRUE(handshakeErrors(QStringLiteral("other.example.test"))
                    .contains(QSslError::HostNameMismatch));
}

} // namespace
