#include <gtest/gtest.h>

#include <QNetworkRequest>
#include <QSemaphore>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include "Base/Core/Network/NetworkGetTask.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/StandinSuite.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

class NetworkPolicyTransportTest : public StandinSuite
{
protected:
    void TearDown() override { NetworkPolicy::setLoopbackCaCertificates({}); }

    // Sends a GET with the headers and waits for its end; the network error.
    static QNetworkReply::NetworkError get(
        const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers)
    {
        NetworkGetTask task(url, 10000);
        for (const auto &header : headers)
            task.addRawHeader(header.first, header.second);
        bool done = false;
        QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
        QObject context;
        task.connectFinished(
            &context, [&](const QByteArray &, const QOVNetworkResult &r, long long) {
                error = r.error;
                done = true;
            });
        task.handle();
        EXPECT_TRUE(qovtest::waitUntil([&] { return done; }, 15000));
        return error;
    }
};

// Another local user may hold the loopback port of a plain http address.
TEST_F(NetworkPolicyTransportTest, SecretHeadersGoOverHttpsOnly)
{
    NetworkPolicy::setLoopbackCaCertificates(server().caCertificates());
    StandinRoute route;
    route.path = QStringLiteral("/p");
    addRoute(route);
    const QList<QPair<QByteArray, QByteArray>> headers
        = {{"token", "s3cr3t-login"}, {"Authorization", "s3cr3t-signature"},
            {"x-qov-security-token", "s3cr3t-sts"}, {"X-Plain", "visible"}};
    LogCapture capture;
    EXPECT_EQ(get(server().httpUrl("/p"), headers), QNetworkReply::NoError);
    EXPECT_EQ(get(server().httpUrl("/p"), headers), QNetworkReply::NoError);
    EXPECT_EQ(get(server().httpsUrl("/p"), headers), QNetworkReply::NoError);

    const QList<StandinRequest> requests = server().requests();
    ASSERT_EQ(requests.size(), 3);
    for (const StandinRequest &request : requests) {
        SCOPED_TRACE(request.tls ? "https" : "http");
        EXPECT_EQ(request.header("X-Plain"), "visible");
        for (const auto &header : headers.mid(0, 3)) {
            if (request.tls)
                EXPECT_EQ(request.header(header.first), header.second);
            else
                EXPECT_TRUE(request.header(header.first).isEmpty()) << header.first.constData();
        }
    }
    // Why is logged, once a name, never what.
    for (const QString &line : capture.messages())
        EXPECT_FALSE(line.contains("s3cr3t")) << line.toStdString();
    EXPECT_LE(capture.messages().filter("not sending the token header").size(), 1);
}

// At start-up the CA file is read on a worker while the launch goes on: the first request to
// the stand-in waits for it rather than meeting a certificate nobody trusts yet.
TEST_F(NetworkPolicyTransportTest, TheFirstLoopbackRequestWaitsForAPendingCaSetUp)
{
    StandinRoute route;
    route.path = QStringLiteral("/p");
    addRoute(route);
    const QList<QSslCertificate> ca = server().caCertificates();
    QSemaphore go;
    NetworkPolicy::setPendingLoopbackCaSetup(QtConcurrent::run([&go, ca] {
        go.acquire();
        // Late on purpose: without the wait the request would go out before the CA is in.
        QThread::msleep(100);
        NetworkPolicy::setLoopbackCaCertificates(ca);
    }));
    go.release();
    EXPECT_EQ(get(server().httpsUrl("/p"), {}), QNetworkReply::NoError);
    EXPECT_EQ(NetworkPolicy::loopbackCaCertificates(), ca);
    NetworkPolicy::setPendingLoopbackCaSetup({});
}

// The DNS-over-HTTPS path sends to an address and names the host in "Host": the certificate
// must match that name, so the name decides, not the address.
TEST_F(NetworkPolicyTransportTest, LoopbackCasCountOnlyForALoopbackVerifyName)
{
    const QList<QSslCertificate> ca = server().caCertificates();
    NetworkPolicy::setLoopbackCaCertificates(ca);
    const struct
    {
        const char *url;
        QByteArray host;
        bool trusted;
    } cases[] = {
        {"https://127.0.0.1:1/p", {}, true},
        {"https://LocalHost:1/p", {}, true},
        {"https://[::1]:1/p", {}, true},
        {"https://127.0.0.1:1/p", "api.example.test", false},
        {"https://127.0.0.1:1/p", "localhost.example.test", false},
        {"https://192.0.2.7:1/p", "localhost", true},
        {"https://api.example.test/p", {}, false},
        {"https://192.0.2.7/p", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.url) + " Host: " + c.host.toStdString());
        QNetworkRequest request {QUrl(QString::fromLatin1(c.url))};
        QHash<QByteArray, QByteArray> headers;
        if (!c.host.isEmpty())
            headers.insert("Host", c.host);
        NetworkTask::applyHeadersOnRequest(request, headers);
        NetworkPolicy::applyTransportRules(request);
        EXPECT_EQ(request.sslConfiguration().caCertificates().contains(ca.first()), c.trusted);
    }
}

} // namespace
