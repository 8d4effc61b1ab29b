#include "Component/Application/internal/InstanceHandOver.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QTimer>
#include <QUrlQuery>

#include <utility>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Application/internal/LaunchArguments.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Login/LoginManager.h"
#include "Platform/LaunchServices/OpenUrlArguments.h"

namespace {

void raiseStudioWhenBuilt(QObject *context)
{
    if (CreateManager *create = CreateManager::instance()) {
        create->runAfterMainStudioWidgetConstructed(context, [] {
            if (CreateManager *create = CreateManager::instance())
                create->raiseMainWidget();
        });
    }
}

void handleLoginLink(InstanceHandOver::OpenUrlKind kind, const QString &link)
{
    LoginManager *login = LoginManager::instance();
    if (!login)
        return;
    if (kind == InstanceHandOver::OpenUrlKind::GoogleLogin)
        login->handleGoogleLoginOpenUrl(link);
    else if (kind == InstanceHandOver::OpenUrlKind::EmailLogin)
        login->handleEmailLoginOpenUrl(link);
}

} // namespace

void InstanceHandOver::handOver(bool pluginConnect, int pluginPort, const QString &firstArgument)
{
    if (pluginConnect) {
        QOVBridgeService::writePortToUserDefaults(pluginPort);
        return;
    }
    if (OpenUrlArguments::isOpenUrl(firstArgument)) {
        const QString link = openUrlText(QUrl(firstArgument, QUrl::StrictMode));
        // A sign-in result counts only as a one-time code of the request the running instance
        // holds: a link carrying a token is a secret worth nothing there, so it is not stored.
        if (QUrlQuery(QUrl(link)).hasQueryItem(QStringLiteral("token")))
            return;
        switch (classifyOpenUrl(link)) {
        case OpenUrlKind::GoogleLogin:
            LoginPlugin::writeGoogleUrlToUserDefaults(link);
            break;
        case OpenUrlKind::EmailLogin:
            LoginPlugin::writeEmailUrlToUserDefaults(link);
            break;
        case OpenUrlKind::None:
            QOV_LOG_WARN << "link not handed over:" << LaunchArguments::forLog(firstArgument);
            break;
        }
        return;
    }
    if (firstArgument.isEmpty() || !LaunchArguments::isQuickOpenCandidate(firstArgument))
        return;
    // Only a file that exists now: a name left for later would open whatever appears under
    // it before the running instance looks.
    const QString path = LaunchArguments::quickOpenPath(firstArgument);
    if (!QFileInfo(path).isFile()) {
        QOV_LOG_WARN << "file to open not handed over, no such file:"
                     << LaunchArguments::forLog(firstArgument);
        return;
    }
    CreateConfig::writeQuickOpenLinkToUserDefaults(path);
}

void InstanceHandOver::checkHandOvers(QObject *context)
{
    CreateManager *create = CreateManager::instance();
    if (!create)
        return;

    // Requests left in a folder that another user controls are not ours to follow.
    const QString handOverFolder = FileManager::getUserDefaultsFolderPath();
    if (QFileInfo::exists(handOverFolder) && !PrivateFolder::isTrusted(handOverFolder)) {
        static bool warned = false;
        if (!std::exchange(warned, true))
            QOV_LOG_WARN << "hand-over files ignored, folder not private:" << handOverFolder;
        return;
    }

    const int port = QOVBridgeService::readPortFromUserDefaults();
    if (port < 0 || port > 65535) {
        QOV_LOG_WARN << "handed-over plugin port out of range:" << port;
        QOVBridgeService::writePortToUserDefaults(0);
    } else if (port != 0) {
        // Stays stored until the studio exists; each look until then queues one more task.
        create->runAfterMainStudioWidgetConstructed(context, [port] {
            if (CreateManager *create = CreateManager::instance())
                create->raiseMainWidget();
            if (QOVBridgeService *bridge = QOVBridgeService::instance())
                bridge->setupPluginConnectAction(static_cast<quint16>(port));
            QOVBridgeService::writePortToUserDefaults(0);
        });
    }

    const QString googleLink = LoginPlugin::readGoogleUrlFromUserDefaults();
    LoginPlugin::removeGoogleUrlFromUserDefaults();
    if (!googleLink.isEmpty()) {
        handleLoginLink(OpenUrlKind::GoogleLogin, googleLink);
        raiseStudioWhenBuilt(context);
    }

    const QString emailLink = LoginPlugin::readEmailUrlFromUserDefaults();
    LoginPlugin::removeEmailUrlFromUserDefaults();
    if (!emailLink.isEmpty()) {
        handleLoginLink(OpenUrlKind::EmailLogin, emailLink);
        raiseStudioWhenBuilt(context);
    }

    // Taken at the first look whatever it names: an entry kept for later stays armed for
    // a file someone else may create.
    const QString quickOpenLink = CreateConfig::readQuickOpenLinkFromUserDefaults();
    CreateConfig::removeQuickOpenLinkToUserDefaults();
    if (quickOpenLink.isEmpty())
        return;
    if (!QFileInfo(quickOpenLink).isFile()) {
        QOV_LOG_WARN << "handed-over file to open not found:"
                     << LaunchArguments::forLog(quickOpenLink);
        return;
    }
    create->runAfterMainStudioWidgetConstructed(context, [context, quickOpenLink] {
        QTimer::singleShot(0, context, [quickOpenLink] {
            if (RIRProjectIO *projectIO = RIRProjectIO::instance())
                projectIO->loadProject(quickOpenLink);
        });
    });
}

void InstanceHandOver::handleFileOpenEvent(const QFileOpenEvent &event)
{
    if (!event.file().isEmpty()) {
        QOV_LOG_INFO << "opened event file:" << LaunchArguments::forLog(event.file());
        CreateConfig::writeQuickOpenLinkToUserDefaults(event.file());
    }
    const QString text = openUrlText(event.url());
    QOV_LOG_DEBUG << "OpenUrl =" << LaunchArguments::forLog(text);
    handleLoginLink(classifyOpenUrl(text), text);
}

QString InstanceHandOver::openUrlText(const QUrl &url)
{
    if (!url.hasQuery())
        return url.toString();
    // Value by value: decoding the query whole would turn an encoded "&" or "=" inside a
    // value into a parameter of its own. QUrlQuery keeps those delimiters encoded.
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QUrlQuery decoded;
    for (const QPair<QString, QString> &item : items)
        decoded.addQueryItem(item.first, item.second);
    QUrl text(url);
    text.setQuery(decoded);
    return text.toString();
}

InstanceHandOver::OpenUrlKind InstanceHandOver::classifyOpenUrl(const QString &text)
{
    const QUrl url(text);
    if (url.scheme() != OpenUrlArguments::kScheme)
        return OpenUrlKind::None;
    if (url.host() == QLatin1String("google_login"))
        return OpenUrlKind::GoogleLogin;
    if (url.host() == QLatin1String("email_login"))
        return OpenUrlKind::EmailLogin;
    return OpenUrlKind::None;
}
