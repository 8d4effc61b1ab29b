#include "Feature/Login/LoginManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Login/LogoutManager.h"

LoginManager *LoginManager::instance()
{
    return singletonInstance<LoginManager>();
}

LoginManager::LoginManager(QObject *parent)
    : QObject(parent)
{ }

bool LoginManager::startLogin()
{
    AnalyticsPlugin::event(QStringLiteral("LoginStart"), {});
    QOV_LOG_INFO << "login start";
    m_finished = true;
    QTimer::singleShot(0, this, [] {
        if (QOVRouter *router = QOVRouter::instance())
            router->switchToAfterLogin();
    });
    return true;
}

bool LoginManager::hasFinished() const
{
    return m_finished;
}

void LoginManager::handleGoogleLoginOpenUrl(const QString &url)
{
    Q_UNUSED(url)
    QOV_LOG_INFO << "google login link ignored: no sign-in window is open";
}

void LoginManager::handleEmailLoginOpenUrl(const QString &url)
{
    Q_UNUSED(url)
    QOV_LOG_INFO << "email login link ignored: no sign-in window is open";
}

void LoginManager::handleNetworkErrorCode(QOVNetworkReply::ErrorCode code)
{
    QOV_LOG_DEBUG << QStringLiteral("QOVNetworkReply::ErrorCode = %1").arg(static_cast<int>(code));
    switch (code) {
    case QOVNetworkReply::LoggedInElsewhere:
    case QOVNetworkReply::AccountBanned:
    case QOVNetworkReply::AccountDeleted:
        if (LoginPlugin *login = LoginPlugin::instance())
            login->setTokenDataModel(nullptr);
        if (LogoutManager *logout = LogoutManager::instance())
            logout->networkLogout();
        break;
    case QOVNetworkReply::TokenExpired:
    case QOVNetworkReply::TokenInvalid:
        if (LoginPlugin *login = LoginPlugin::instance())
            login->setTokenDataModel(nullptr);
        break;
    default:
        break;
    }
}
