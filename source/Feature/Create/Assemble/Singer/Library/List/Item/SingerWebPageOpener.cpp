#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerWebPageOpener.h"

#include <QJsonObject>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/QUrl/QUrlHelper.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace SingerWebPageOpener {

QString signedInAddress(const QString &link)
{
    // The page signs the user in with the token: it may travel over TLS only.
    if (!NetworkPolicy::allowsSecrets(QUrl(link, QUrl::StrictMode)))
        return QString();
    LoginPlugin *login = LoginPlugin::instance();
    const QJsonObject params {{QStringLiteral("pc_token"), login ? login->getToken() : QString()}};
    return QUrlHelper::appendUserSourceQuery(QUrlHelper::makeQueryRequestUrl(link, params));
}

bool open(const QString &link)
{
    const QString address = signedInAddress(link);
    if (address.isEmpty()) {
        // Only the scheme: the rest of the link is the server's and may carry its own secrets.
        QOV_LOG_WARN << "refused to sign in a training page over" << QUrl(link).scheme();
        return false;
    }
    // Never logged: the address carries the login token.
    if (!UrlOpener::open(QUrl(address, QUrl::TolerantMode))) {
        QOV_LOG_WARN << "the browser did not take the training page.";
        return false;
    }
    return true;
}

} // namespace SingerWebPageOpener
