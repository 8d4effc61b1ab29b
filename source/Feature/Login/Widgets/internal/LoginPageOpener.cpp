#include "Feature/Login/Widgets/internal/LoginPageOpener.h"

#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/QUrl/QUrlHelper.h"
#include "Platform/LaunchServices/UrlOpener.h"

bool openLoginPage(const QString &address)
{
    const QUrl url(QUrlHelper::appendUserSourceQuery(address), QUrl::TolerantMode);
    // The address is the server's word: a file or another scheme handed to the desktop
    // could start something on this machine.
    if (!NetworkPolicy::allowsUrl(url)) {
        QOV_LOG_WARN << "login page not opened:" << NetworkPolicy::refusal(url);
        return false;
    }
    QOV_LOG_DEBUG << "open login page:"
                  << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    return UrlOpener::open(url);
}
