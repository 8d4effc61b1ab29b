#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "Component/DnsResolveCenter/DnsTestSupport.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveClient.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

const QString kCertifiedName = QStringLiteral("api.qov.test");

// The stand-in with a certificate for api.qov.test, its CA trusted, and the process-wide
// center resolving over its DNS-over-HTTPS route.
class NetworkDnsResolveClientTest : public TempHomeTest
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new StandinServer;
        s_server->setTlsNames({kCertifiedName});
        ASSERT_TRUE(s_server->start()) << s_server->errorString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        m_ssl = std::make_unique<dnstest::ScopedDefaultSsl>(s_server->sslConfiguration());
        m_center = NetworkDnsResolveCenter::instance();
        ASSERT_NE(m_center, nullptr);
        // The center is a singleton, so options and cached answers of an earlier test could still
        // be in it. The check below makes sure custom resolving is on before a test relies on it.
        m_center->resetForTesting(
            {s_server->httpsUrl(QStringLiteral("/dns-query")).toString()}, {});
        ASSERT_TRUE(m_center->customResolveEnabled());
        ASSERT_TRUE(s_server->clearRoutes());
        ASSERT_TRUE(s_server->clearRequests());
        StandinRoute ping;
        // The wildcard covers both /api/vx/ping and /api/vx/file, so requests and downloads get
        // the same body.
        ping.path = QStringLiteral("/api/vx/*");
        ping.body = "pong";
        ASSERT_TRUE(s_server->addRoute(ping));
    }
    void TearDown() override
    {
        // The center outlives the test; leave it as the other tests expect it.
        m_center->resetForTesting({QStringLiteral("https://127.0.0.1:1/dns-query")}, {});
        m_ssl.reset();
    }

    QUrl apiUrl(const QString &host, const QString &path = QStringLiteral("/api/vx/ping")) const
    {
        QUrl url = s_server->httpsUrl(path);
        url.setHost(host);
        return url;
    }
    // Requests the stand-in saw below /api/ (its DNS-over-HTTPS queries left out).
    static QList<StandinRequest> apiRequests()
    {
        // A copy of what has been seen so far; call it again after a further request.
        QList<StandinRequest> found;
        for (const StandinRequest &request : s_server->requests()) {
            if (request.path.startsWith(QStringLiteral("/api/")))
                found << request;
        }
        return found;
    }
    // Makes the stand-in's DNS-over-HTTPS answer name as well.
    static void addDohName(const QString &name)
    {
        QNetworkAccessManager network;
        // Keeps the loopback request from going through a proxy configured for the application.
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(s_server->httpUrl(QStringLiteral("/__standin/doh/names")));
        request.setRawHeader(StandinServer::controlTokenHeader(), s_server->controlToken());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Declared after the manager, so the reply is deleted before the manager that is its
        // parent.
        std::unique_ptr<QNetworkReply> reply(
            network.post(request, QByteArray("{\"names\":[\"") + name.toUtf8() + "\"]}"));
        ASSERT_TRUE(qovtest::waitUntil([&] { return reply->isFinished(); }, 10000));
        ASSERT_EQ(reply->error(), QNetworkReply::NoError);
    }

    static StandinServer *s_server;
    std::unique_ptr<dnstest::ScopedDefaultSsl> m_ssl;
    NetworkDnsResolveCenter *m_center = nullptr;
};

StandinServer *NetworkDnsResolveClientTest::s_server = nullptr;

TEST_F(NetworkDnsResolveClientTest, HttpsReachesTheResolvedAddressAndVerifiesTheName)
{
    NetworkDnsResolveClient client;
    QSignalSpy finished(&client, &NetworkDnsResolveClient::requestDidFinish);
    client.Get(apiUrl(kCertifiedName), {{"lan", "en"}}, 10000);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    EXPECT_EQ(finished[0][0].toByteArray(), "pong");
    // A default-constructed QOVNetworkResult stands for success; the first argument of the signal
    // is the body.
    EXPECT_EQ(finished[0][1].value<QOVNetworkResult>(), QOVNetworkResult {});
    const QList<StandinRequest> sent = apiRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].tls);
    // The bare name, without the port, although the connection went to an address and a port that
    // is not the default.
    EXPECT_EQ(sent[0].header("Host"), kCertifiedName.toUtf8());
    EXPECT_EQ(sent[0].header("lan"), "en");

    // Resolved to the same address, but the certificate does not name this host.
    addDohName(QStringLiteral("uncertified.qov.test"));
    client.Get(apiUrl(QStringLiteral("uncertified.qov.test")), {}, 10000);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 2, 15000));
    EXPECT_EQ(
        finished[1][1].value<QOVNetworkResult>().error, QNetworkReply::SslHandshakeFailedError);
    // Still the one request from before: the handshake failed, so no HTTP request was sent on that
    // connection.
    EXPECT_EQ(apiRequests().size(), 1);

    // An address literal is its own "Host" and verify name; the certificate names it too.
    client.Get(apiUrl(QStringLiteral("127.0.0.1")), {}, 10000);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 3, 15000));
    EXPECT_EQ(finished[2][1].value<QOVNetworkResult>(), QOVNetworkResult {});
    ASSERT_EQ(apiRequests().size(), 2);
    EXPECT_EQ(apiRequests()[1].header("Host"), "127.0.0.1");
}

TEST_F(NetworkDnsResolveClientTest, SwitchingCustomResolvingChangesTheNextRouteOnly)
{
    NetworkDnsResolveClient client;
    QSignalSpy finished(&client, &NetworkDnsResolveClient::requestDidFinish);
    const QUrl url = s_server->httpUrl(QStringLiteral("/api/vx/ping"));
    const QByteArray withPort = "127.0.0.1:" + QByteArray::number(s_server->httpPort());

    m_center->setCustomResolveEnabled(false);
    EXPECT_FALSE(client.isCustomResolveEnabled());
    client.Post(url, {{"X-Tag", "abc"}}, "body-1", 10000);
    // The first request is finished before the switch is turned, so each of the two runs under one
    // setting. The client was created before both changes and follows them.
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    m_center->setCustomResolveEnabled(true);
    client.Put(url, {{"X-Tag", "abc"}}, "body-2", 10000);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 2, 15000));

    const QList<StandinRequest> sent = apiRequests();
    ASSERT_EQ(sent.size(), 2);
    // As given: Qt's own Host with the port. Polished: the looked-up name (the literal).
    EXPECT_EQ(sent[0].header("Host"), withPort);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "body-1");
    EXPECT_EQ(sent[1].header("Host"), "127.0.0.1");
    EXPECT_EQ(sent[1].method, "PUT");
    EXPECT_EQ(sent[1].body, "body-2");
    EXPECT_EQ(sent[1].header("X-Tag"), "abc");
}

TEST_F(NetworkDnsResolveClientTest, UnknownHostWithBypassForbiddenSendsNothing)
{
    // With the bypass forbidden, a failed polish ends the request instead of sending it with its
    // original URL. It must be set before the first request.
    m_center->setForbidFailedPolishedRequstBypass(true);
    NetworkDnsResolveClient client;
    QSignalSpy finished(&client, &NetworkDnsResolveClient::requestDidFinish);
    QSignalSpy downloaded(&client, &NetworkDnsResolveClient::downloadDidFinish);
    const QString unknown = QStringLiteral("nowhere.qov.test");

    client.Get(apiUrl(unknown), {}, 10000);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    EXPECT_TRUE(finished[0][0].toByteArray().isEmpty());
    // No reply exists in this case, so the error code and text are made up by the client, in the
    // form a network failure would have.
    EXPECT_EQ(finished[0][1].value<QOVNetworkResult>(),
        (QOVNetworkResult {QNetworkReply::HostNotFoundError, QStringLiteral("Host not found")}));
    EXPECT_EQ(finished[0][2].toLongLong(), -1);

    // The multipart body that is never sent is freed.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The body has no parent and the client takes it over. The QPointer turns null when it is
    // deleted, which shows that the failing path frees it too.
    QPointer<QHttpMultiPart> watch(multiPart);
    client.PostMultiPart(apiUrl(unknown), {}, multiPart, 10000);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 2, 15000));
    EXPECT_EQ(finished[1][1].value<QOVNetworkResult>().error, QNetworkReply::HostNotFoundError);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));

    const QString path = m_home.tempDir() + QStringLiteral("/never.bin");
    client.Download(apiUrl(unknown, QStringLiteral("/api/vx/file")).toString(), path);
    ASSERT_TRUE(qovtest::waitForSignals(downloaded, 1, 15000));
    // A download reports its error text through its own signal, and the target file is not even
    // created.
    EXPECT_EQ(downloaded[0][0].toString(), QStringLiteral("Host not found"));
    EXPECT_FALSE(QFile::exists(path));

    // Only the Get and the multipart post are counted here; the failed download must not emit
    // requestDidFinish as well.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_TRUE(apiRequests().isEmpty());
}

TEST_F(NetworkDnsResolveClientTest, DownloadGoesToTheResolvedAddress)
{
    NetworkDnsResolveClient client;
    QSignalSpy downloaded(&client, &NetworkDnsResolveClient::downloadDidFinish);
    const QString path = m_home.tempDir() + QStringLiteral("/ping.bin");
    client.Download(apiUrl(kCertifiedName, QStringLiteral("/api/vx/file")).toString(), path);
    ASSERT_TRUE(qovtest::waitForSignals(downloaded, 1, 15000));
    EXPECT_EQ(downloaded[0][0].toString(), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "pong");
    const QList<StandinRequest> sent = apiRequests();
    ASSERT_EQ(sent.size(), 1);
    // The original name as Host, with the port missing, shows that the download was polished like
    // the other requests.
    EXPECT_EQ(sent[0].header("Host"), kCertifiedName.toUtf8());
}

TEST_F(NetworkDnsResolveClientTest, FacadeDeletedWhilePolishingReportsNothingAndFreesTheBody)
{
    int reports = 0;
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QPointer<QHttpMultiPart> watch(multiPart);
    {
        // The client goes at the end of this block, before the event loop has turned, so the
        // polish of its request is still waiting for the lookup.
        NetworkDnsResolveClient client;
        QObject::connect(&client, &NetworkDnsResolveClient::requestDidFinish, [&] { ++reports; });
        client.PostMultiPart(apiUrl(kCertifiedName), {}, multiPart, 10000);
    }
    // Both conditions are needed: the end of the lookup shows that the polish could have been
    // answered, and the null pointer that the body was freed without its client. Only then do zero
    // reports and zero requests mean anything.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return !m_center->isTrustedSourceRequesting(kCertifiedName) && watch.isNull(); },
        15000));
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(apiRequests().isEmpty());
}

} // namespace
