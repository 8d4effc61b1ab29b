#include "Feature/UserProfile/UserProfileManager.h"

#include <QJsonObject>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/QUrl/QUrlHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/User/UserWebPageFetcher.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

QString serverHost()
{
    const QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    const int type = engine ? static_cast<int>(engine->serverType()) : ServerEndpoints::Online;
    return QUrl(ServerEndpoints::apiBaseUrl(type), QUrl::StrictMode).host();
}

} // namespace

UserProfileManager *UserProfileManager::instance()
{
    return singletonInstance<UserProfileManager>();
}

UserProfileManager::UserProfileManager(QObject *parent)
    : QObject(parent)
{ }

UserProfileManager::~UserProfileManager()
{
    if (m_fetcher)
        m_fetcher->deleteLater();
}

void UserProfileManager::openUserProfileWebLink()
{
    ++m_openWebLinkCount;
    if (!m_fetcher) {
        m_fetcher = new UserWebPageFetcher;
        connect(m_fetcher, &UserWebPageFetcher::fetchFinished, this, &UserProfileManager::openPage);
    }
    m_fetcher->fetch(UserWebPageFetcher::AccountHome);
}

QString UserProfileManager::pageAddress(const QString &link, const QString &ticket)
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

bool UserProfileManager::openPage(const QString &link, const QString &ticket)
{
    const QString address = pageAddress(link, ticket);
    if (address.isEmpty()) {
        // Host and scheme only: the rest of the link may carry the server's own secrets.
        const QUrl url(link);
        QOV_LOG_WARN << "refused to open the user centre at" << url.scheme() << url.host();
        return false;
    }
    // Never logged: the address carries the ticket.
    if (!UrlOpener::open(QUrl(address, QUrl::TolerantMode))) {
        QOV_LOG_WARN << "the browser did not take the user centre page.";
        return false;
    }
    return true;
}
