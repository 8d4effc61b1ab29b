#include "Feature/Login/LoginManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Router/QOVRouter.h"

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
