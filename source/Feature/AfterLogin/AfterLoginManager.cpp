#include "Feature/AfterLogin/AfterLoginManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Router/QOVRouter.h"

AfterLoginManager *AfterLoginManager::instance()
{
    return singletonInstance<AfterLoginManager>();
}

AfterLoginManager::AfterLoginManager(QObject *parent)
    : QObject(parent)
{ }

void AfterLoginManager::prepare()
{
    QOV_LOG_INFO << "after login prepare";
    m_finished = true;
    QTimer::singleShot(0, this, [] {
        if (QOVRouter *router = QOVRouter::instance())
            router->switchToCreate();
    });
}

bool AfterLoginManager::hasFinished() const
{
    return m_finished;
}
