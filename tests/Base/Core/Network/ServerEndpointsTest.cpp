#include "Base/Core/Network/ServerEndpoints.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Base/Core/Network/NetworkClient.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"

namespace {

TEST(ServerEndpointsTest, BuildValuesAreHttpsBaseUrlsWithoutPath)
{
    const ScopedEnv a("QOV_SERVER_URL", QByteArray());
    const ScopedEnv b("QOV_SERVER_URL_TEST", QByteArray());
    const ScopedEnv c("QOV_SERVER_URL_DEVELOP", QByteArray());
    const ScopedEnv d("QOV_DOH_ENDPOINTS", QByteArray());
    // -1 and 3 lie outside the types 0 to 2 and must still give a usable address; 5 below shows
    // that such a type gets the one of type 0.
    for (int type : {0, 1, 2, -1, 3}) {
        const QUrl url(ServerEndpoints::apiBaseUrl(type));
        EXPECT_EQ(url.scheme(), "https") << type;
        EXPECT_FALSE(url.host().isEmpty()) << type;
        EXPECT_TRUE(url.path().isEmpty()) << type;
    }
    EXPECT_EQ(ServerEndpoints::apiBaseUrl(5), ServerEndpoints::apiBaseUrl(0));
    EXPECT_EQ(ServerEndpoints::dohEndpoints().size(), 2);
    EXPECT_EQ(ServerEndpoints::plainDnsServers().size(), 2);
}

TEST(ServerEndpointsTest, EnvironmentOverridesAndUnusableValuesFallBack)
{
    const ScopedEnv d("QOV_DOH_ENDPOINTS", QByteArray());
    const QString built = ServerEndpoints::apiBaseUrl(0);
    const struct
    {
        const char *value;
        QString expected; // empty: the build's value
    } cases[] = {
        {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
        {"  https://api.qov.test:9/// ", "https://api.qov.test:9"},
        {"http://localhost:80", "http://localhost:80"},
        {"https://host/with/path", {}},
        {"https://user:pw@host", {}},
        {"https://host?q=1", {}},
        {"ftp://host", {}},
        {"not a url", {}},
    };
    for (const auto &c : cases) {
        const ScopedEnv env("QOV_SERVER_URL", c.value);
        EXPECT_EQ(ServerEndpoints::apiBaseUrl(0), c.expected.isEmpty() ? built : c.expected)
            << c.value;
    }

    // Split at commas and trimmed. Of the four entries the blank one and "bogus" drop out, and the
    // other two keep their order.
    const ScopedEnv env(
        "QOV_DOH_ENDPOINTS", " https://127.0.0.1:1/dns-query, ,bogus,https://127.0.0.1:1/resolve");
    EXPECT_EQ(ServerEndpoints::dohEndpoints(),
        QStringList({"https://127.0.0.1:1/dns-query", "https://127.0.0.1:1/resolve"}));
    // If no entry is usable, the two built-in endpoints come back instead of an empty list.
    const ScopedEnv none("QOV_DOH_ENDPOINTS", "bogus");
    EXPECT_EQ(ServerEndpoints::dohEndpoints().size(), 2);
}

// The stand-in's certificate also names a production-like host: an extra CA trusted for it
// could speak for the real servers.
TEST(ServerEndpointsTest, ExtraCaIsTrustedOnlyWhereTheCertificateMustNameThisMachine)
{
    StandinServer server;
    server.setTlsNames({"api.example.test", "192.0.2.7"});
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    // host: the "Host" header, which also names what the certificate must match.
    const auto fetch = [&server](const QByteArray &host) {
        NetworkClient client;
        QSignalSpy spy(&client, &NetworkClient::requestDidFinish);
        QHash<QByteArray, QByteArray> headers;
        if (!host.isEmpty())
            headers.insert("Host", host);
        client.Get(server.httpsUrl("/__standin/echo"), headers, 10000);
        EXPECT_TRUE(qovtest::waitForSignals(spy, 1, 15000));
        // The second signal argument carries the result. After a timed-out wait there is none, and
        // UnknownNetworkError matches no expectation in this test.
        return spy.isEmpty() ? QNetworkReply::UnknownNetworkError
                             : spy.first().at(1).value<QOVNetworkResult>().error;
    };
    // The counterpart to the later successes: before the CA is installed, even the plain loopback
    // address fails.
    EXPECT_EQ(fetch({}), QNetworkReply::SslHandshakeFailedError);

    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.pem");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a certificate");
    file.close();
    {
        LogCapture capture;
        const ScopedEnv env("QOV_STANDIN_CA", junk.toUtf8());
        // A file without a certificate must leave a log line and an empty CA list.
        ServerEndpoints::installExtraCa();
        EXPECT_TRUE(capture.contains("holds no PEM certificate"));
        EXPECT_TRUE(NetworkPolicy::loopbackCaCertificates().isEmpty());
    }
    {
        LogCapture capture;
        const ScopedEnv env("QOV_STANDIN_CA", server.caPath().toUtf8());
        // The variable is only needed during this call. The CA stays installed after the block,
        // and the requests below rely on that.
        ServerEndpoints::installExtraCa();
        EXPECT_TRUE(capture.contains("trusting an extra CA"));
    }
    const struct
    {
        const char *host;
        QNetworkReply::NetworkError expected;
    } cases[] = {
        {"", QNetworkReply::NoError},
        {"localhost", QNetworkReply::NoError},
        {"127.0.0.1", QNetworkReply::NoError},
        {"api.example.test", QNetworkReply::SslHandshakeFailedError},
        {"192.0.2.7", QNetworkReply::SslHandshakeFailedError},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fetch(c.host), c.expected) << c.host;

    // Nothing else learns of the CA, and a loopback name trusts it alone: no public CA
    // certifies a loopback name.
    const QList<QSslCertificate> ca = server.caCertificates();
    EXPECT_FALSE(QSslConfiguration::defaultConfiguration().caCertificates().contains(ca.first()));
    const QList<QSslCertificate> trusted
        = NetworkPolicy::tlsConfigurationFor("localhost", QSslConfiguration::defaultConfiguration())
              .caCertificates();
    EXPECT_EQ(trusted, ca);
    const QSslConfiguration publicHost = NetworkPolicy::tlsConfigurationFor(
        "api.example.test", QSslConfiguration::defaultConfiguration());
    EXPECT_FALSE(publicHost.caCertificates().contains(ca.first()));
    // The CA list is shared by the whole process, so it is emptied for the tests that run later.
    NetworkPolicy::setLoopbackCaCertificates({});
}

} // namespace
