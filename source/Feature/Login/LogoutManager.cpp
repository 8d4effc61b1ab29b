/*
 * Passes a sign-out forced by the server on to the router, through one shared object.
 */
#include "Feature/Login/LogoutManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Router/QOVRouter.h"

LogoutManager *LogoutManager::instance()
{
    return singletonInstance<LogoutManager>();
}

LogoutManager::LogoutManager(QObject *parent)
    : QObject(parent)
{ }

bool LogoutManager::networkLogout()
{
    QOV_LOG_INFO << "the server ended the login; logging out";
    // A null router gives false, and so does a logout the router turns down.
    QOVRouter *router = QOVRouter::instance();
    return router && router->logout();
}
