#include "Component/Plugin/ClientSetup/ConfigApiFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Base/UIKit/Toast/DynamicToast.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "support/QtWaiters.h"

void ConfigApiFixture::SetUp()
{
    MetaRegistry::registerMetaTypes();
    ASSERT_TRUE(m_home.isValid());
    ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    m_hadServerUrl = qEnvironmentVariableIsSet("QOV_SERVER_URL");
    m_savedServerUrl = qgetenv("QOV_SERVER_URL");
    qputenv("QOV_SERVER_URL", baseUrl().toUtf8());
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    LoginPlugin::instance()->setTokenDataModel(nullptr);
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDefaultRegion(QString());

    m_page = std::make_unique<NavigatorWidget>();
    m_page->setRouterToastEnabled(true);
    m_page->resize(400, 300);
    m_page->show();
    m_page->activateWindow();
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return Navigator::instance()->activeWidget() == m_page.get(); }));
}

void ConfigApiFixture::TearDown()
{
    m_page.reset();
    Navigator::instance()->cleanUpNull();
    LoginPlugin::instance()->setTokenDataModel(nullptr);
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDefaultRegion(QString());
    if (m_hadServerUrl)
        qputenv("QOV_SERVER_URL", m_savedServerUrl);
    else
        qunsetenv("QOV_SERVER_URL");
}

QString ConfigApiFixture::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort());
}

void ConfigApiFixture::answerData(const QString &path, const QByteArray &dataJson, int delayMs)
{
    StandinRoute route;
    route.path = path;
    route.headers = {{"Content-Type", "application/json"}};
    route.body = R"({"code": 200, "timestamp": 0, "data": )" + dataJson + "}";
    route.delayMs = delayMs;
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

void ConfigApiFixture::answerError(const QString &path, int code, const QString &message)
{
    StandinRoute route;
    route.path = path;
    route.headers = {{"Content-Type", "application/json"}};
    route.body = QJsonDocument(QJsonObject {{"code", code}, {"timestamp", 0}, {"error", message}})
                     .toJson(QJsonDocument::Compact);
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

void ConfigApiFixture::serveFile(const QString &path, const QByteArray &body, int status)
{
    StandinRoute route;
    route.path = path;
    route.status = status;
    route.body = body;
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

void ConfigApiFixture::signIn(qint64 uid)
{
    QNetworkAccessManager network;
    QNetworkRequest request(m_server.httpUrl(QStringLiteral("/__standin/api/accounts")));
    request.setRawHeader(StandinServer::controlTokenHeader(), m_server.controlToken());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = network.post(
        request, QJsonDocument(QJsonObject {{"uid", uid}, {"expiresInSecs", 3600}}).toJson());
    ASSERT_TRUE(qovtest::waitUntil([reply] { return reply->isFinished(); }));
    const QJsonObject account = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    auto *model = new LoginTokenDataModel;
    model->setToken(account.value("token").toString());
    model->setExpiration(account.value("expiration").toString());
    LoginPlugin::instance()->setTokenDataModel(model);
}

QList<StandinRequest> ConfigApiFixture::requestsFor(const QString &path)
{
    QList<StandinRequest> found;
    const QList<StandinRequest> all = m_server.requests();
    for (const StandinRequest &request : all) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

QStringList ConfigApiFixture::toastTexts() const
{
    QStringList texts;
    if (!m_page)
        return texts;
    const QList<DynamicToast *> toasts = m_page->findChildren<DynamicToast *>();
    for (DynamicToast *toast : toasts) {
        if (QLabel *label = toast->findChild<QLabel *>())
            texts.append(label->text());
    }
    return texts;
}
