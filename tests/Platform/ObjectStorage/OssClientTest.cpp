#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Platform/ObjectStorage/ObjectUrl.h"
#include "Platform/ObjectStorage/OssClient.h"
#include "Platform/ObjectStorage/OssSdk.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace OSS = AlibabaCloud::OSS;

namespace {

struct Sts
{
    std::string accessKey;
    std::string secret;
    std::string token;
    std::string endpoint;
    std::string bucket;
};

// A body that changes after it has been hashed, as a file written to during an upload.
class ChangingBuffer : public std::stringbuf
{
public:
    explicit ChangingBuffer(const std::string &bytes)
        : std::stringbuf(bytes, std::ios::in | std::ios::out | std::ios::binary)
    { }

protected:
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override
    {
        // The hash pass rewinds before and after reading; alter the bytes at the second.
        if (off == 0 && dir == std::ios::beg && ++m_rewinds == 2) {
            std::string bytes = str();
            bytes[0] = static_cast<char>(bytes[0] ^ 1);
            str(bytes);
        }
        return std::stringbuf::seekoff(off, dir, which);
    }

private:
    int m_rewinds = 0;
};

class ChangingStream : public std::iostream
{
public:
    explicit ChangingStream(const std::string &bytes)
        : std::iostream(nullptr)
        , m_buffer(bytes)
    {
        rdbuf(&m_buffer);
    }

private:
    ChangingBuffer m_buffer;
};

class OssClientTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        m_savedSsl = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(m_server.sslConfiguration());
        const QJsonObject account
            = call(m_server.httpUrl("/__standin/api/accounts"), "POST", R"({"uid": 7})", true)
                  .second;
        m_loginToken = account.value("token").toString().toUtf8();
        ASSERT_FALSE(m_loginToken.isEmpty());
    }

    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_savedSsl); }

    // One request; the status and the body as JSON (empty when not JSON).
    std::pair<int, QJsonObject> call(const QUrl &url, const QByteArray &verb,
        const QByteArray &body = {}, bool control = false, QByteArray *raw = nullptr)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (control)
            request.setRawHeader(StandinServer::controlTokenHeader(), m_server.controlToken());
        if (!m_loginToken.isEmpty())
            request.setRawHeader("token", m_loginToken);
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        EXPECT_TRUE(qovtest::waitUntil([reply] { return reply->isFinished(); }, 15000));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        if (raw)
            *raw = bytes;
        return {status, QJsonDocument::fromJson(bytes).object()};
    }

    Sts fetchSts()
    {
        const QJsonObject sts = call(m_server.httpsUrl("/api/vx/oss/sts"), "GET")
                                    .second.value("data")
                                    .toObject()
                                    .value("sts_token")
                                    .toObject();
        return {sts.value("access_key").toString().toStdString(),
            sts.value("access_Secret").toString().toStdString(),
            sts.value("security_token").toString().toStdString(),
            sts.value("endpoint").toString().toStdString(),
            sts.value("bucket").toString().toStdString()};
    }

    // The kit's real use: a blocking put on a pool thread while the GUI thread keeps going.
    OSS::PutObjectOutcome putOnPool(
        const Sts &sts, const std::string &key, const std::shared_ptr<std::iostream> &stream)
    {
        QThreadPool pool;
        QFuture<OSS::PutObjectOutcome> future = QtConcurrent::run(&pool, [&] {
            EXPECT_NE(QThread::currentThread(), qApp->thread());
            if (!OSS::IsSdkInitialized())
                OSS::InitializeSdk();
            const OSS::OssClient client(
                sts.endpoint, sts.accessKey, sts.secret, sts.token, OSS::ClientConfiguration());
            return client.PutObject(OSS::PutObjectRequest(sts.bucket, key, stream));
        });
        EXPECT_TRUE(qovtest::waitUntil([&] { return future.isFinished(); }, 60000));
        return future.result();
    }

    QUrl objectUrl(const Sts &sts, const std::string &key) const
    {
        return OSS::objectUrl(QString::fromStdString(sts.endpoint),
            QString::fromStdString(sts.bucket), QString::fromStdString(key));
    }

    StandinServer m_server;
    QNetworkAccessManager m_network;
    QSslConfiguration m_savedSsl;
    QByteArray m_loginToken;
};

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(15);
    for (char &c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

TEST_F(OssClientTest, SignedPutStoresTheFileAndGetGivesTheSameBytes)
{
    const Sts sts = fetchSts();
    ASSERT_FALSE(sts.accessKey.empty());
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 7);
    const QString path = m_home.tempDir() + "/Mix_01.ZIP";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
    file.close();

    const std::string key = "app/user/feedback/mix_01.zip";
    const auto stream = std::make_shared<std::fstream>(
        QFile::encodeName(path).toStdString(), std::ios::in | std::ios::binary);
    const OSS::PutObjectOutcome outcome = putOnPool(sts, key, stream);
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().Code() << " " << outcome.error().Message();

    QByteArray stored;
    // Read back with the run's token: the storage serves it to no unsigned reader.
    EXPECT_EQ(call(objectUrl(sts, key), "GET", {}, true, &stored).first, 200);
    EXPECT_TRUE(stored == content) << "stored " << stored.size() << " bytes";

    // The credential travels in headers only, never in the URL.
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_FALSE(requests.isEmpty());
    const StandinRequest &put = requests.at(requests.size() - 2);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_TRUE(put.query.isEmpty());
    EXPECT_TRUE(put.tls);
    EXPECT_TRUE(put.header("Authorization").startsWith("QOV-HMAC-SHA256 Credential="));
}

TEST_F(OssClientTest, ServerRefusalsFailWithTheServersError)
{
    const std::string body = randomBytes(100 * 1024).toStdString();
    const struct
    {
        const char *name;
        const char *code;
    } cases[] = {
        {"revoked", "InvalidAccessKeyId"},
        {"expired", "SecurityTokenExpired"},
        {"bad signature", "SignatureDoesNotMatch"},
        {"altered body", "BadDigest"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        call(m_server.httpUrl("/__standin/sts/config"), "POST",
            name == "expired" ? R"({"lifetimeSecs": 0})" : R"({"lifetimeSecs": 3600})", true);
        Sts sts = fetchSts();
        ASSERT_FALSE(sts.accessKey.empty());
        if (name == "revoked") {
            const QByteArray revoke
                = QJsonDocument(QJsonObject {{"accessKey", QString::fromStdString(sts.accessKey)}})
                      .toJson();
            ASSERT_EQ(
                call(m_server.httpUrl("/__standin/storage/revoke"), "POST", revoke, true).first,
                200);
        }
        if (name == "bad signature")
            sts.secret = std::string(sts.secret.size(), '0');
        std::shared_ptr<std::iostream> stream;
        if (name == "altered body")
            stream = std::make_shared<ChangingStream>(body);
        else
            stream = std::make_shared<std::stringstream>(
                body, std::ios::in | std::ios::out | std::ios::binary);

        const std::string key = "app/user/avatar/" + name + ".png";
        const OSS::PutObjectOutcome outcome = putOnPool(sts, key, stream);
        EXPECT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.error().Code(), c.code) << outcome.error().Message();
        EXPECT_FALSE(outcome.error().RequestId().empty());
        EXPECT_EQ(call(objectUrl(sts, key), "GET").first, 404) << "nothing stored";
    }
}

TEST_F(OssClientTest, UnusableRequestsFailWithoutSending)
{
    const Sts sts = fetchSts();
    m_server.clearRequests();
    const auto missingFile = std::make_shared<std::fstream>(
        QFile::encodeName(m_home.tempDir() + "/missing.wav").toStdString(),
        std::ios::in | std::ios::binary);
    const struct
    {
        const char *name;
        std::string endpoint;
        std::shared_ptr<std::iostream> stream;
        const char *code;
    } cases[] = {
        {"no stream", sts.endpoint, nullptr, "ClientError:RequestBodyNotReadable"},
        {"file that cannot be opened", sts.endpoint, missingFile,
            "ClientError:RequestBodyNotReadable"},
        {"plain http to another host", "http://oss.example.com",
            std::make_shared<std::stringstream>("x"), "ClientError:Refused"},
        // The credential goes over TLS only, even to this machine.
        {"plain http to this machine", m_server.httpUrl("/").toString().toStdString(),
            std::make_shared<std::stringstream>("x"), "ClientError:Refused"},
        {"no endpoint", "", std::make_shared<std::stringstream>("x"),
            "ClientError:InvalidArgument"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sts target = sts;
        target.endpoint = c.endpoint;
        const OSS::PutObjectOutcome outcome = putOnPool(target, "a/b.wav", c.stream);
        EXPECT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.error().Code(), c.code);
    }
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(OssClientTest, RepliesThatAreNoStorageErrorGiveAPlainServerError)
{
    const Sts sts = fetchSts();
    const QByteArray huge(1024 * 1024, '{');
    const struct
    {
        const char *name;
        int status;
        QByteArray body;
    } cases[] = {
        {"oversized error body", 403, huge},
        {"oversized success body", 200, huge},
        {"not JSON", 500, "<Error/>"},
        {"code not a text", 403, R"({"code":7,"message":"m","requestId":"r"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        StandinRoute route;
        route.method = "PUT";
        route.path = "/" + QString::fromStdString(sts.bucket) + "/*";
        route.status = c.status;
        route.body = c.body;
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
        const OSS::PutObjectOutcome outcome
            = putOnPool(sts, "a/b.wav", std::make_shared<std::stringstream>("x"));
        EXPECT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.error().Code(), "ServerError");
        EXPECT_EQ(outcome.error().Message(), "HTTP status " + std::to_string(c.status));
    }
}

} // namespace
