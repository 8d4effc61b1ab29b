/*
 * Runs the steps between sign-in and the studio as a queue of tasks in a StagePipeline. prepare
 * records an event and calls start, which enters the pipeline, shows the loading dialog, fills the
 * queue and sets it going; the end action then asks the router for the studio. The queue methods
 * forward to the pipeline, which holds the queue, while the manager itself keeps the dialog and
 * the test switch.
 */
#include "Feature/AfterLogin/AfterLoginManager.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Application/StartupMarks.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/AfterLogin/Tasks/AfterLoginComponentInitTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginCreateSynthesisManagerTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginFetchSingerTask.h"
#include "Feature/AfterLogin/Tasks/AfterLoginNewbieIntroGuideTask.h"
#include "Feature/AfterLogin/Tasks/AudioModel/AfterLoginRetainAudioModelTask.h"

AfterLoginManager *AfterLoginManager::instance()
{
    return singletonInstance<AfterLoginManager>();
}

AfterLoginManager::AfterLoginManager(QObject *parent)
    : QObject(parent)
    , m_pipeline(std::make_unique<StagePipeline<AfterLoginStageTraits>>(this))
{
    // Both callbacks hold a raw this. The manager owns the pipeline, so they do not outlive it.
    m_pipeline->setMessageSink(
        [this](const QString &message) { updateDialogInfoMessage(message); });
    m_pipeline->setEndAction([this] { switchToCreate(); });
}

AfterLoginManager::~AfterLoginManager()
{
    // The dialog is created without a parent, so no other widget frees it. deleteLater leaves the
    // deletion to the event loop, in case the dialog is still handling an event.
    if (AfterLoginDialog *dialog = m_loadingDialog.data())
        dialog->deleteLater();
    m_loadingDialog.clear();
}

void AfterLoginManager::prepare()
{
    AnalyticsPlugin::event(QStringLiteral("AfterLoginStart"), {});
    start();
}

void AfterLoginManager::start()
{
    m_pipeline->enter();
    // Comes before the queue starts, because updateDialogInfoMessage drops messages while there is
    // no dialog.
    showLoadingDialog();
    if (m_shouldUseTest)
        makeTestTaskQueue();
    else
        makeTaskQueue();
    m_pipeline->startTaskQueue();
}

void AfterLoginManager::makeTaskQueue()
{
    // Hides QObject::tr within this method and looks the texts up in the "AfterLoginManager"
    // context.
    const auto tr
        = [](const char *text) { return QCoreApplication::translate("AfterLoginManager", text); };
    m_pipeline->addTask<AfterLoginNewbieIntroGuideTask>(QStringLiteral("Launching App Intro"));
    m_pipeline->addTask<AfterLoginFetchSingerTask>(tr("获取歌手配置"));
    m_pipeline->addTask<AfterLoginComponentInitTask>(tr("初始化登录后资源"));
    m_pipeline->addTask<AfterLoginRetainAudioModelTask>(tr("初始化音频后端"));
    m_pipeline->addTask<AfterLoginCreateSynthesisManagerTask>(tr("初始化合成后端"));
}

void AfterLoginManager::showLoadingDialog()
{
    // A repeated start reuses the dialog that is still there instead of stacking a second one.
    if (AfterLoginDialog *dialog = m_loadingDialog.data()) {
        dialog->show();
        dialog->raise();
        return;
    }
    auto *dialog = new AfterLoginDialog;
    m_loadingDialog = dialog;
    // It deletes itself once closed; the guarded pointer forgets it then.
    ScreenUtils::moveToMainScreenCenter(dialog);
    dialog->raise();
    dialog->show();
}

void AfterLoginManager::dismissLoadingDialog()
{
    if (AfterLoginDialog *dialog = m_loadingDialog.data()) {
        // Cleared before close(): code that runs during the closing already sees no dialog, and a
        // later showLoadingDialog creates a new one rather than showing one about to be deleted.
        m_loadingDialog.clear();
        dialog->close();
    }
}

AfterLoginDialog *AfterLoginManager::loadingDialog() const
{
    return m_loadingDialog.data();
}

void AfterLoginManager::updateDialogInfoMessage(const QString &message)
{
    if (m_loadingDialog)
        QOV_LOG_DEBUG << "after-login task:" << message;
}

void AfterLoginManager::stopAllTask()
{
    m_pipeline->stopAllTask();
}

bool AfterLoginManager::hasFinished() const
{
    return m_pipeline->hasFinished();
}

void AfterLoginManager::setHasFinished(bool hasFinished)
{
    // Setting the same value again returns here, so this setter emits the signal only on a change.
    if (m_pipeline->hasFinished() == hasFinished)
        return;
    m_pipeline->setFinished(hasFinished);
    emit hasFinishedChanged();
}

void AfterLoginManager::switchToCreate()
{
    QOV_LOG_INFO << "AfterLoginEnd";
    StartupMarks::mark(QStringLiteral("AfterLoginEnd"));
    // The dialog covers the wait for the first project: the studio closes it once a project
    // has loaded into it.
    if (QOVRouter *router = QOVRouter::instance())
        router->switchToCreate();
}

void AfterLoginManager::startTaskQueue()
{
    m_pipeline->startTaskQueue();
}

void AfterLoginManager::removeFinishedTask()
{
    m_pipeline->removeFinishedTask();
}

void AfterLoginManager::moveToNextTask()
{
    m_pipeline->moveToNextTask();
}

void AfterLoginManager::pauseTaskQueue(const AfterLoginTaskErrorInfo &info)
{
    m_pipeline->pauseTaskQueue(info);
}

void AfterLoginManager::showPausedDialog(QString message)
{
    m_pipeline->showPausedDialog(std::move(message));
}

void AfterLoginManager::dismissPausedDialog()
{ }

void AfterLoginManager::resumeTaskQueue()
{
    // Same call as in retryFailedTask and onPauseDialogDidResume, so all three follow the
    // pipeline's rule of one retry per failure.
    m_pipeline->retryFailedTask();
}

void AfterLoginManager::retryFailedTask()
{
    m_pipeline->retryFailedTask();
}

void AfterLoginManager::onAllTasksFinished()
{
    m_pipeline->onAllTasksFinished();
}

void AfterLoginManager::onPauseDialogDidCancel()
{
    m_pipeline->requestExit();
}

void AfterLoginManager::onPauseDialogDidResume()
{
    m_pipeline->retryFailedTask();
}
