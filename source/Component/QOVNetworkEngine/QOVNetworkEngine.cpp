/*
 * Holds what the REST clients share: the current server, the common headers, fixed lists of paths
 * and codes, and a registry of clients. A client registers in its constructor and reads the base
 * URL and headers when it builds a request, so a changed server, language or token counts from the
 * next one built. Its clientDidFinish takes it out of m_clients and schedules its deletion. A
 * server switch updates the member, tells the listeners and then stores the name.
 */
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"

QOVNetworkEngine *QOVNetworkEngine::instance()
{
    return singletonInstance<QOVNetworkEngine>();
}

QOVNetworkEngine::QOVNetworkEngine(QObject *parent)
    : QObject(parent)
{
    // Using the setter also writes "Online" to the settings file, replacing the name stored by an
    // earlier run. Nobody can be connected yet, so the signal reaches no one.
    setServerType(Online);
    QOV_LOG_INFO << "server type" << toServerName(m_serverType) << "at" << getCurrentServerURL();
}

QOVNetworkEngine::~QOVNetworkEngine() = default;

QOVNetworkEngine::ServerType QOVNetworkEngine::serverType() const
{
    return m_serverType;
}

void QOVNetworkEngine::setServerType(ServerType type)
{
    // The member changes before the signal, so a slot that calls getCurrentServerURL gets the new
    // address. The name is stored after directly connected slots return, so they still read the
    // old one from the settings.
    m_serverType = type;
    Q_EMIT serverTypeChanged(type);
    writeServerTypeToUserDefault(type);
}

void QOVNetworkEngine::configServerURL()
{
    setServerType(Online);
}

void QOVNetworkEngine::writeServerTypeToUserDefault(ServerType type)
{
    UserDefaults::setString(settingsFilePath(), kSettingsGroup, kSettingsKey, toServerName(type));
}

QOVNetworkEngine::ServerType QOVNetworkEngine::readServerTypeFromUserDefault()
{
    if (!UserDefaults::exist(settingsFilePath(), kSettingsGroup, kSettingsKey))
        return Online;
    return toServerType(UserDefaults::getString(settingsFilePath(), kSettingsGroup, kSettingsKey));
}

QOVNetworkEngine::ServerType QOVNetworkEngine::toServerType(const QString &name)
{
    // Must match the names toServerName writes: Test is stored as "Test" and read back as Test. If
    // a name changes in one place only, stored values fall back to Online.
    if (name == QLatin1String("Test"))
        return Test;
    if (name == QLatin1String("Develop"))
        return Develop;
    return Online;
}

QString QOVNetworkEngine::toServerName(ServerType type)
{
    switch (type) {
    case Develop:
        return QStringLiteral("Develop");
    case Test:
        return QStringLiteral("Test");
    default:
        return QStringLiteral("Online");
    }
}

QString QOVNetworkEngine::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

QString QOVNetworkEngine::getCurrentServerURL() const
{
    // Mapped case by case rather than cast, so the two enums need not share their numbering. A
    // value outside the enum gets the Online address.
    switch (m_serverType) {
    case Develop:
        return ServerEndpoints::apiBaseUrl(ServerEndpoints::Develop);
    case Test:
        return ServerEndpoints::apiBaseUrl(ServerEndpoints::Test);
    default:
        return ServerEndpoints::apiBaseUrl(ServerEndpoints::Online);
    }
}

QJsonObject QOVNetworkEngine::getCommonHeaders() const
{
    QJsonObject headers;
    AppInfo *appInfo = AppInfo::instance();
    // Without AppInfo the names are still present, with empty values.
    headers.insert(QStringLiteral("platform"), appInfo ? appInfo->platform() : QString());
    headers.insert(QStringLiteral("device"), appInfo ? appInfo->device() : QString());
    headers.insert(QStringLiteral("version"), appInfo ? appInfo->version() : QString());
    headers.insert(QStringLiteral("channel"), appInfo ? appInfo->channel() : QString());
    headers.insert(QStringLiteral("User-Agent"), appInfo ? appInfo->getUserAgent() : QString());

    // Stays in use when the settings plugin or its general group does not exist.
    auto language = InterfaceLanguageNS::InterfaceLanguage::Chinese;
    if (SettingsPlugin *settings = SettingsPlugin::instance()) {
        if (SettingsGeneralDataGroup *general = settings->general())
            language = general->interfaceLanguage();
    }
    headers.insert(QStringLiteral("lan"),
        InterfaceLanguageNS::getServerHeadStringForInterfaceLanguage(language));

    // The transport drops it from plain http requests (NetworkPolicy::applyTransportRules).
    LoginPlugin *login = LoginPlugin::instance();
    // Headers are built in the client's request methods, after the token check, so a token
    // refreshed there is the one read here. Signed out, the header is absent rather than empty.
    if (login && login->hasLogin())
        headers.insert(QStringLiteral("token"), login->getToken());
    return headers;
}

QStringList QOVNetworkEngine::getNoTokenRequiredApis()
{
    // A path used before sign-in need not be listed: with nobody signed in, the checker lets it
    // through at once. The list matters when a signed-in user's token is no longer valid, because
    // these paths then go out without waiting for a refresh.
    static const QStringList apis
        = {QStringLiteral("api/vx/auth/code/v2"), QStringLiteral("api/vx/auth/phone"),
            QStringLiteral("api/vx/auth/token"), QStringLiteral("api/vx/auth/conf"),
            QStringLiteral("api/vx/conf/version"), QStringLiteral("api/vx/conf/client")};
    return apis;
}

QStringList QOVNetworkEngine::getSecretApis()
{
    // Sign-in (the texted code's request, the code, the password, the browser's code and
    // verifier, each answered with the login token) and its refresh; the one-time tickets of
    // the user centre and the training pages; the storage, push and AI credentials.
    static const QStringList apis
        = {QStringLiteral("api/vx/auth/code/v2"), QStringLiteral("api/vx/auth/phone"),
            QStringLiteral("api/vx/auth/email/login"), QStringLiteral("api/vx/auth/web/token"),
            QStringLiteral("api/vx/auth/token"), QStringLiteral("api/vx/user/web/page"),
            QStringLiteral("api/vx/train/web/page"), QStringLiteral("api/vx/oss/sts"),
            QStringLiteral("api/vx/im/sign"), QStringLiteral("api/vx/ai/token/vx"),
            QStringLiteral("api/vx/ai/token/vt"), QStringLiteral("api/vx/ai/token/td")};
    return apis;
}

QList<int> QOVNetworkEngine::getNoToastRequiredCodes()
{
    // All but 435 are codes that QOVNetworkClient hands to LoginManager.
    static const QList<int> codes = {429, 430, 431, 432, 434, 435};
    return codes;
}

void QOVNetworkEngine::registerClient(QOVNetworkClient *client)
{
    if (!client)
        return;
    connect(client, &QOVNetworkClient::clientDidFinish, this, &QOVNetworkEngine::onClientDidFinish);
    // Only the key is ever looked up. The hash does not own the client, and a client destroyed
    // without clientDidFinish would leave a dangling key.
    m_clients.insert(client, client);
}

bool QOVNetworkEngine::isRegistered(QOVNetworkClient *client) const
{
    return m_clients.contains(client);
}

int QOVNetworkEngine::registeredClientCount() const
{
    // Clients register on construction, so one that has not started a request is counted too.
    return static_cast<int>(m_clients.size());
}

void QOVNetworkEngine::onClientDidFinish(QOVNetworkClient *client)
{
    QOV_LOG_DEBUG;
    m_clients.remove(client);
    // The signal comes from a method of the client that is still running, so deleting it at once
    // would destroy the object under that call.
    if (client)
        client->deleteLater();
}
