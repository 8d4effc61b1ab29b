#include "Component/Service/OSS/OssFixture.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/QtWaiters.h"

void OssFixture::SetUp()
{
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    CredentialStore::clearTestRecords();
    // The storage is the stand-in's TLS listener, whose CA RestFixture trusts for loopback
    // names as QOV_STANDIN_CA does.
    RestFixture::SetUp();
    OSSService::setThreadPoolUnavailableForTesting(false);
    OSSService::instance()->setTokenDataModel(nullptr);
    UserPlugin::instance()->setUserDataModel(nullptr);
}

void OssFixture::TearDown()
{
    // The switch has to be off before the pool is asked for, or getThreadPool() would return null
    // and the jobs would not be waited for. They are waited for first because they read the
    // credential that is cleared next.
    OSSService::setThreadPoolUnavailableForTesting(false);
    if (QThreadPool *pool = OSSService::instance()->getThreadPool())
        pool->waitForDone();
    OSSService::instance()->setTokenDataModel(nullptr);
    UserPlugin::instance()->setUserDataModel(nullptr);
    RestFixture::TearDown();
    CredentialStore::clearTestRecords();
    CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
}

void OssFixture::signInUser(qint64 uid)
{
    signIn(uid, 3600);
    auto *user = new UserDataModel;
    // UserDataModel takes an int, so test uids have to fit into one.
    user->setUid(static_cast<int>(uid));
    UserPlugin::instance()->setUserDataModel(user);
}

// Returns a new record that the tests hand to the service. A negative secsLeft gives one that has
// already expired.
OSSTokenDataModel *OssFixture::credential(const QString &uid, qint64 secsLeft)
{
    auto *model = new OSSTokenDataModel;
    model->setAccessKey(QStringLiteral("key"));
    model->setAccessSecret(QStringLiteral("S3cr3t-Value"));
    model->setSecurityToken(QStringLiteral("T0ken-Value"));
    model->setEndPoint(QStringLiteral("https://storage.example"));
    model->setBucket(QStringLiteral("bucket"));
    // Whole seconds without a zone, in UTC. Any fraction of a second is cut off, so tests of an
    // exact limit pin the clock.
    model->setExpiration(UtcClock::now().addSecs(secsLeft).toString("yyyy-MM-ddThh:mm:ss"));
    model->setUid(uid);
    return model;
}

void OssFixture::answerSts(const QByteArray &stsTokenJson)
{
    // The text is inserted as it stands, so it must be a complete JSON object.
    answer(QStringLiteral("/api/vx/oss/sts"),
        R"({"code":200,"data":{"sts_token":)" + stsTokenJson + "}}");
}

int OssFixture::stsRequestCount()
{
    return static_cast<int>(requestsFor(QStringLiteral("/api/vx/oss/sts")).size());
}

QByteArray OssFixture::cachedRecord()
{
    // A missing record and an empty one look the same to the caller.
    return CredentialStore::instance()
        ->get(OSSService::kTokenGroup, OSSService::kTokenKey)
        .value_or(QByteArray());
}

int OssFixture::postControl(const QString &path, const QByteArray &json)
{
    QNetworkAccessManager network;
    QNetworkRequest request(m_server.httpUrl(path));
    request.setRawHeader(StandinServer::controlTokenHeader(), m_server.controlToken());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = network.post(request, json);
    // Runs the event loop until the reply is in. If none comes, the status attribute is unset and
    // the method returns 0, which fails the callers' comparison with 200.
    qovtest::waitUntil([reply] { return reply->isFinished(); }, 15000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

QByteArray OssFixture::fetch(const QString &url)
{
    return m_server.fetchStored(url);
}
