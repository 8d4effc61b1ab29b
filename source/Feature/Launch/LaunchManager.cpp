#include "Feature/Launch/LaunchManager.h"

#include <QTimer>
#include <QWidget>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Component/Router/QOVRouter.h"

LaunchManager *LaunchManager::instance()
{
    return singletonInstance<LaunchManager>();
}

LaunchManager::LaunchManager(QObject *parent)
    : QObject(parent)
{ }

void LaunchManager::launch(int argc, char **argv)
{
    if (m_started) {
        QOV_LOG_WARN << "launch has been started already";
        return;
    }
    m_started = true;
    AnalyticsPlugin::event(QStringLiteral("LaunchStart"), {});
    m_argc = argc;
    m_argv = argv;

    // Component initialisation.
    AnimationManager::Start();
    QOVNetworkEngine::instance();
    finishLaunch();
}

bool LaunchManager::hasFinished() const
{
    return m_finished;
}

void LaunchManager::dismissLaunchDialog()
{
    if (QWidget *dialog = m_launchDialog.data()) {
        dialog->close();
        delete dialog;
    }
}

void LaunchManager::finishLaunch()
{
    m_finished = true;
    QOV_LOG_INFO << "launch tasks finished";
    // From the event loop, so that start-up has run to its end first.
    QTimer::singleShot(0, this, [] {
        if (QOVRouter *router = QOVRouter::instance())
            router->switchToLogin();
    });
}
