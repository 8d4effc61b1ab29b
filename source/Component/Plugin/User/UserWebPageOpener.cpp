#include "Component/Plugin/User/UserWebPageOpener.h"

#include <QJsonObject>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/QUrl/QUrlHelper.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Component/Router/LinkCopyToast.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

QString serverHost()
{
    const QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    const int type = engine ? static_cast<int>(engine->serverType()) : ServerEndpoints::Online;
    return QUrl(ServerEndpoints::apiBaseUrl(type), QUrl::StrictMode).host();
}

} // namespace

namespace UserWebPageOpener {

QString pageAddress(const QString &link, const QString &ticket)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString host = serverHost();
    // A link elsewhere would take the user, and the ticket, to a host the program never
    // trusted.
    if (!url.isValid() || host.isEmpty() || url.host().compare(host, Qt::CaseInsensitive) != 0)
        return QString();
    if (!ticket.isEmpty() && !NetworkPolicy::allowsSecrets(url))
        return QString();
    QJsonObject params;
    if (!ticket.isEmpty())
        params.insert(QStringLiteral("pc_token"), ticket);
    return QUrlHelper::appendUserSourceQuery(QUrlHelper::makeQueryRequestUrl(link, params));
}

bool open(const QString &link, const QString &ticket, const char *pageName)
{
    const QString address = pageAddress(link, ticket);
    if (address.isEmpty()) {
        // Host and scheme only: the rest of the link may carry the server's own secrets.
        const QUrl url(link);
        QOV_LOG_WARN << "refused to open the" << pageName << "at" << url.scheme() << url.host();
        return false;
    }
    // Never logged: the address carries the ticket.
    if (!UrlOpener::open(QUrl(address, QUrl::TolerantMode))) {
        QOV_LOG_WARN << "the browser did not take the" << pageName;
        // Without the ticket: it signs in once and must not linger on the clipboard; the page
        // then asks for a sign-in.
        LinkCopyToast::show(QUrl(pageAddress(link, QString()), QUrl::TolerantMode));
        return false;
    }
    return true;
}

} // namespace UserWebPageOpener
