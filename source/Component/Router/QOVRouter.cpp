/*
 * Moves the program between its phases by calling the managers' singletons, holding nothing itself
 * but two flags. Managers are looked up at the moment of use and checked for null, so a step whose
 * manager is absent is skipped or answered with false. The way out has two parts:
 * askApplicationExit() queues exit() on the event loop, and exit() closes windows, clears audio
 * and project state, then releases process-wide services. The log service goes near the end
 * because the steps before it still log. restart() only sets the flag that exit() later hands to
 * the application object.
 */
#include "Component/Router/QOVRouter.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Application/QOVApplication.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/LoginManager.h"

QOVRouter *QOVRouter::instance()
{
    return singletonInstance<QOVRouter>();
}

QOVRouter::QOVRouter(QObject *parent)
    : QObject(parent)
{ }

bool QOVRouter::switchToLogin()
{
    LaunchManager *launch = LaunchManager::instance();
    if (!launch || !launch->hasFinished())
        return false;
    // The studio is hidden before the sign-in is tried, so it stays hidden when startLogin() then
    // answers false.
    if (CreateManager *create = CreateManager::instance())
        create->hideCreate();
    LoginManager *login = LoginManager::instance();
    return login && login->startLogin();
}

void QOVRouter::switchToAfterLogin()
{
    if (LaunchManager *launch = LaunchManager::instance())
        launch->dismissLaunchDialog();
    if (AfterLoginManager *afterLogin = AfterLoginManager::instance())
        afterLogin->prepare();
}

void QOVRouter::switchToCreate()
{
    if (CreateManager *create = CreateManager::instance())
        create->constructMainStudioWidget();
    if (RIRProjectIO *projectIO = RIRProjectIO::instance())
        projectIO->initNewProject();
}

bool QOVRouter::logout()
{
    LaunchManager *launch = LaunchManager::instance();
    LoginManager *login = LoginManager::instance();
    // Both managers are checked before anything changes, so a refused call leaves the user signed
    // in.
    if (!launch || !login || !launch->hasFinished() || !login->hasFinished())
        return false;
    if (LoginPlugin *loginPlugin = LoginPlugin::instance())
        loginPlugin->logout();
    // Restarted between sign-out and sign-in, so that events of the next sign-in go through a
    // newly set-up plugin.
    AnalyticsPlugin::shutdown(false);
    AnalyticsPlugin::initSetup();
    return switchToLogin();
}

void QOVRouter::restart()
{
    // Set before close(), because the closing leads to exit(), which reads the flag. Without a
    // studio window nothing is closed, and the flag waits for whichever exit comes next.
    m_restart = true;
    if (CreateManager *create = CreateManager::instance()) {
        if (QWidget *studio = create->getMainStudioWidget())
            studio->close();
    }
}

void QOVRouter::askApplicationExit()
{
    if (m_exitScheduled) {
        QOV_LOG_WARN << "askApplicationExit has been called more than once!";
        return;
    }
    QOV_LOG_DEBUG << "application exit has been scheduled";
    // The zero timer lets the caller return first: the request comes out of the studio's closing,
    // and exit() closes windows itself.
    QTimer::singleShot(0, this, &QOVRouter::exit);
    m_exitScheduled = true;
}

void QOVRouter::exit()
{
    QOV_LOG_INFO << "begin exit clean up...";

    if (Navigator *navigator = Navigator::instance())
        navigator->closeAllWindows();

    AnalyticsPlugin::event(
        QStringLiteral("ExitApp"), {{QStringLiteral("reason"), QStringLiteral("Normal")}});

    if (SVSManager *svs = SVSManager::instance())
        svs->clear();
    if (RIRAudioGraphModel *graph = RIRAudioGraphModel::instance())
        graph->clear();
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        // Joined first: a save completing after the record was cleared would set it again,
        // and the next start would offer to recover from a clean exit.
        projectIO->joinFileAsyncSaveFutures();
        if (projectIO->hasAutosaveRecoverChecked()) {
            QOV_LOG_INFO << "clearAutoSaveRecord being called on quit, current record:"
                         << projectIO->getAutoSaveRecord();
            projectIO->clearAutoSaveRecord();
        } else {
            // The record survives, so that the next start offers the recovery again.
            QOV_LOG_INFO << "Application quits when autosaveRecover has not been checked ";
        }
    }
    if (TimelineGlobalState *timeline = TimelineGlobalState::instance())
        timeline->cleanUp();

    QOVApplication::clearApp();

    if (QCoreApplication *app = QCoreApplication::instance()) {
        // A property on the application object can still be read after the event loop has ended.
        app->setProperty("restart", m_restart);
        if (auto *qovApp = qobject_cast<QOVApplication *>(app))
            qovApp->unlockLockFile();
    }

    QOV_LOG_INFO << "clean up almost done. LogPlugin will be shutdown, and then app will exit "
                    "it self.";
    QOV_LOG_INFO << "please don't log anything sensitive or important after this line, since "
                    "LogPlugin will not save nor protect it! They will be logged right into "
                    "stdout/stderr.";

    if (LogPlugin *log = LogPlugin::instance())
        log->shutdown();

    ZstdUtils::freeDCtx();

    // The code is 0 for a restart as well; only the "restart" property tells the two apart.
    QCoreApplication::exit(0);
}
