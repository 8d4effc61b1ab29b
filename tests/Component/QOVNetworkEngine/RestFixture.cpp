#include "Component/QOVNetworkEngine/RestFixture.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/QtWaiters.h"

void RestFixture::SetUp()
{
    MetaRegistry::registerMetaTypes(); // as start-up does; the token model is read by name
    // A failed ASSERT returns from this function only. A derived SetUp must check
    // HasFatalFailure() before it goes on.
    ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    // The login token goes over TLS only: the API is the stand-in's https listener.
    m_server.trustCaForLoopback();
    // qgetenv returns an empty array both for an unset and for an empty variable, so the flag
    // remembers which of the two TearDown has to restore.
    m_hadServerUrl = qEnvironmentVariableIsSet("QOV_SERVER_URL");
    m_savedServerUrl = qgetenv("QOV_SERVER_URL");
    qputenv("QOV_SERVER_URL", apiBaseUrl().toUtf8());
    // QOV_SERVER_URL is the address of the Online type; an engine left on Test or Develop would
    // read another variable.
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    LoginPlugin::instance()->setTokenDataModel(nullptr);

    m_page = std::make_unique<NavigatorWidget>();
    m_page->setRouterToastEnabled(true);
    m_toasts = std::make_unique<ToastRecorder>(m_page.get());
    m_page->resize(400, 300);
    m_page->show();
    m_page->activateWindow();
    // Activation comes through the event loop, so a test may start only when the navigator reports
    // this page as the active one.
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return Navigator::instance()->activeWidget() == m_page.get(); }));
}

void RestFixture::TearDown()
{
    // The recorder was built on a pointer to the page, so it goes first.
    m_toasts.reset();
    m_page.reset();
    Navigator::instance()->cleanUpNull();
    LoginPlugin::instance()->setTokenDataModel(nullptr);
    UtcClock::unpin();
    if (m_hadServerUrl)
        qputenv("QOV_SERVER_URL", m_savedServerUrl);
    else
        qunsetenv("QOV_SERVER_URL");
}

QString RestFixture::apiBaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server.httpsPort());
}

RestOutcome RestFixture::run(const std::function<void(QOVNetworkClient *)> &configureAndStart)
{
    // configureAndStart must lead to clientDidFinish; a client that does not end fails the test
    // after 15 seconds. The client is not deleted here, because its deletion after the end is part
    // of what is observed.
    RestOutcome outcome;
    auto *client = new QOVNetworkClient;
    QPointer<QOVNetworkClient> watch(client);
    QObject::connect(client, &QOVNetworkClient::requestDidFinish,
        [this, &outcome](const QJsonObject &object, const QOVNetworkReply &reply) {
            outcome.events.append(QStringLiteral("request"));
            outcome.object = object;
            outcome.code = reply.code;
            outcome.message = reply.message;
            outcome.url = reply.url;
            outcome.timestamp = reply.timestamp;
            // Counting at the moment of the signal lets a test tell a toast shown before the reply
            // from one shown after it.
            outcome.toastsAtRequest = static_cast<int>(toastTexts().size());
        });
    QObject::connect(
        client, &QOVNetworkClient::downloadDidFinish, [&outcome](const QOVNetworkReply &reply) {
            // Downloads share code and message with requests, so events tells which signal set
            // them; object, url and timestamp keep their defaults.
            outcome.events.append(QStringLiteral("download"));
            outcome.code = reply.code;
            outcome.message = reply.message;
        });
    QObject::connect(client, &QOVNetworkClient::clientDidFinish, [&outcome](QOVNetworkClient *) {
        outcome.events.append(QStringLiteral("client"));
        outcome.finished = true;
    });
    // The signals are connected before this call because a client may answer while it is still
    // running.
    configureAndStart(client);
    EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.finished; }, 15000));
    // The deletion may come in a later turn of the event loop than the signal, hence the second
    // wait. The result is only recorded; judging it is left to the test.
    outcome.deletedLater = qovtest::waitUntil([&] { return watch.isNull(); });
    return outcome;
}

void RestFixture::answer(const QString &path, const QByteArray &body, const QByteArray &method)
{
    StandinRoute route;
    route.method = method;
    route.path = path;
    route.headers = {{"Content-Type", "application/json"}};
    route.body = body;
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

QByteArray RestFixture::signIn(qint64 uid, qint64 expiresInSecs, const QString &programExpiration)
{
    QNetworkAccessManager network;
    // The account is made through the server's control API on its http listener, with a network
    // manager of its own, so the engine and its clients take no part.
    QNetworkRequest request(m_server.httpUrl(QStringLiteral("/__standin/api/accounts")));
    request.setRawHeader(StandinServer::controlTokenHeader(), m_server.controlToken());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = network.post(request,
        QJsonDocument(QJsonObject {{"uid", uid}, {"expiresInSecs", expiresInSecs}}).toJson());
    qovtest::waitUntil([reply] { return reply->isFinished(); });
    const QJsonObject account = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();

    auto *model = new LoginTokenDataModel;
    model->setToken(account.value("token").toString());
    // The two expiries may differ on purpose: signIn(7, 3600, serverTime(60)) gives a token the
    // server honours for an hour while the program sees 60 seconds left.
    model->setExpiration(
        programExpiration.isEmpty() ? account.value("expiration").toString() : programExpiration);
    LoginPlugin::instance()->setTokenDataModel(model);
    return account.value("token").toString().toUtf8();
}

QStringList RestFixture::toastTexts() const
{
    // There is no recorder before SetUp has built it or after TearDown has dropped it.
    return m_toasts ? m_toasts->texts() : QStringList();
}

QList<StandinRequest> RestFixture::requestsFor(const QString &path)
{
    QList<StandinRequest> found;
    const QList<StandinRequest> all = m_server.requests();
    for (const StandinRequest &request : all) {
        // Paths must match exactly, with the leading slash: "api/vx/user/info" finds nothing.
        if (request.path == path)
            found.append(request);
    }
    return found;
}

void RestFixture::signInAsUser(qint64 uid)
{
    // The test backend is selected before anything is cleared or signed in, so the machine's own
    // store stays out of it. The caller has to switch the backend back in its own TearDown.
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    CredentialStore::clearTestRecords();
    // A week is 604800 seconds; without a program expiry both sides use the server's date.
    signIn(uid, 7 * 24 * 3600);
    auto *user = new UserDataModel;
    user->setUid(int(uid));
    UserPlugin::instance()->setUserDataModel(user);
}
