/*
 * Runs the launch sequence on top of a stage pipeline: it shows the dialog, fills the queue and
 * gives the pipeline two callbacks, one that writes messages into the dialog and one that opens
 * the login. launch is the guarded entry, while start does the work and can run again. The queue
 * methods pass straight to the pipeline, which holds the queue and the finished state, so neither
 * is kept twice.
 */
#include "Feature/Launch/LaunchManager.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Application/StartupMarks.h"
#include "Component/LanguageUtils/Chinese/PinyinHelper.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Launch/LaunchLanguageTask.h"
#include "Feature/Launch/Tasks/LaunchClientSetUpTask.h"
#include "Feature/Launch/Tasks/LaunchComponentInitTask.h"
#include "Feature/Launch/Tasks/LaunchDNSResolveTask.h"
#include "Feature/Launch/Tasks/LaunchReachabilityTask.h"
#include "Feature/Launch/Tasks/LaunchTestTask.h"
#include "Feature/Launch/Tasks/LaunchUpgradeTask.h"

LaunchManager *LaunchManager::instance()
{
    return singletonInstance<LaunchManager>();
}

LaunchManager::LaunchManager(QObject *parent)
    : QObject(parent)
    , m_pipeline(std::make_unique<StagePipeline<LaunchStageTraits>>(this))
{
    // Both callbacks capture this, which relies on the manager owning the pipeline.
    m_pipeline->setMessageSink(
        [this](const QString &message) { updateDialogInfoMessage(message); });
    m_pipeline->setEndAction([this] { switchToLogin(); });
}

LaunchManager::~LaunchManager()
{
    // The dialog is created without a parent, so the manager deletes it. If it is already gone the
    // pointer is null and the delete does nothing.
    delete m_launchDialog.data();
}

void LaunchManager::launch(int argc, char **argv)
{
    if (m_launched) {
        QOV_LOG_WARN << "launch has been started already";
        return;
    }
    // Set before any other work, so a second call made while the first is still running is turned
    // away too. A direct call of start does not pass this check.
    m_launched = true;
    AnalyticsPlugin::event(QStringLiteral("LaunchStart"), {});
    setArguments(argc, argv);
    start();
}

void LaunchManager::prefetchResources()
{
    // The dictionaries and avatars are compiled in: they are read on workers while the
    // start-up goes on and the first tasks wait on the network; their tasks take them in
    // their turn.
    MixSinger::prefetchHead();
    CMUDictHelper::prefetchCMUDict();
    PinyinHelper::prefetchConfigFile();
}

void LaunchManager::setArguments(int argc, char **argv)
{
    // Only the pointer is kept, so the array must outlive its use, as the one given to main does.
    m_argc = argc;
    m_argv = argv;
}

void LaunchManager::start()
{
    m_pipeline->enter();
    // The dialog must exist before the queue starts, since updateDialogInfoMessage drops any text
    // that arrives without one.
    showLaunchDialog();
    if (m_shouldUseTest)
        makeTestTaskQueue();
    else
        makeTaskQueue();
    m_pipeline->startTaskQueue();
}

void LaunchManager::testLaunch()
{
    m_shouldUseTest = true;
    start();
}

void LaunchManager::makeTaskQueue()
{
    const auto tr
        = [](const char *text) { return QCoreApplication::translate("LaunchManager", text); };
    m_pipeline->addTask<LaunchComponentInitTask>(tr("组件初始化"));
    m_pipeline->addTask<LaunchReachabilityTask>(tr("网络联通性检查"));
    m_pipeline->addTask<LaunchDNSResolveTask>(QStringLiteral("Host Look Up"));
    m_pipeline->addTask<LaunchUpgradeTask>(tr("版本更新检查"));
    m_pipeline->addTask<LaunchClientSetUpTask>(tr("资源配置请求"));
    // Must follow the client set-up task: it takes the plan's URL from the client configuration
    // and fails at once when there is none.
    m_pipeline->addTask<LaunchLanguageTask>(tr("语言工具初始化"));
}

void LaunchManager::makeTestTaskQueue()
{
    struct TestTask
    {
        const char *title;
        bool shouldFail;
        bool shouldHandleRetry;
    };
    // The rows mix the flags to cover the paths: the first is not set to fail, the second fails
    // with its retry handled, and the last two fail with that handling off.
    static constexpr TestTask kTasks[] = {
        {"Test 任务1", false, true},
        {"Test 任务2", true, true},
        {"Test 任务3", true, false},
        {"Test 任务4", true, false},
    };
    for (const TestTask &spec : kTasks) {
        auto *task = new LaunchTestTask(nullptr);
        task->setTitle(QString::fromUtf8(spec.title));
        task->setTaskTime(10);
        task->setShouldFail(spec.shouldFail);
        task->setShouldHandleRetry(spec.shouldHandleRetry);
        task->setShouldRetryFail(false);
        m_pipeline->appendTask(task);
    }
}

bool LaunchManager::hasFinished() const
{
    return m_pipeline->hasFinished();
}

void LaunchManager::setHasFinished(bool hasFinished)
{
    if (m_pipeline->hasFinished() == hasFinished)
        return;
    m_pipeline->setFinished(hasFinished);
    emit hasFinishedChanged();
}

void LaunchManager::showLaunchDialog()
{
    // A dialog still open from an earlier run is reused, so start never stacks two of them.
    if (m_launchDialog)
        return;
    auto *dialog = new LaunchDialog;
    m_launchDialog = dialog;
    // No studio window yet: the screen under the cursor, else the primary one.
    ScreenUtils::moveToMainScreenCenter(dialog);
    dialog->raise();
    dialog->show();
}

void LaunchManager::dismissLaunchDialog()
{
    if (LaunchDialog *dialog = m_launchDialog.data()) {
        // Cleared before closing, so that anything close() sets off finds no dialog: a nested
        // dismiss then does nothing instead of deleting it a second time. The local pointer keeps
        // it reachable for the delete.
        m_launchDialog.clear();
        dialog->close();
        delete dialog;
    }
}

LaunchDialog *LaunchManager::launchDialog() const
{
    return m_launchDialog.data();
}

void LaunchManager::updateDialogInfoMessage(const QString &message)
{
    if (LaunchDialog *dialog = m_launchDialog.data())
        dialog->setTaskProgressMessage(message);
}

void LaunchManager::switchToLogin()
{
    QOV_LOG_INFO << "LaunchEnd";
    // Marked before the router runs, so the time taken to open the login is not counted in the
    // launch.
    StartupMarks::mark(QStringLiteral("LaunchEnd"));
    if (QOVRouter *router = QOVRouter::instance())
        router->switchToLogin();
}

void LaunchManager::startTaskQueue()
{
    m_pipeline->startTaskQueue();
}

void LaunchManager::removeFinishedTask()
{
    m_pipeline->removeFinishedTask();
}

void LaunchManager::moveToNextTask()
{
    m_pipeline->moveToNextTask();
}

void LaunchManager::pauseTaskQueue(const LaunchTaskErrorInfo &info)
{
    m_pipeline->pauseTaskQueue(info);
}

void LaunchManager::showPausedDialog(QString message)
{
    m_pipeline->showPausedDialog(std::move(message));
}

void LaunchManager::dismissPausedDialog()
{ }

void LaunchManager::resumeTaskQueue()
{
    m_pipeline->retryFailedTask();
}

void LaunchManager::retryFailedTask()
{
    m_pipeline->retryFailedTask();
}

void LaunchManager::onAllTasksFinished()
{
    m_pipeline->onAllTasksFinished();
}

void LaunchManager::onPauseDialogDidCancel()
{
    m_pipeline->requestExit();
}

// The same pipeline call as resumeTaskQueue and retryFailedTask, so whichever comes first uses up
// the failure and the others do nothing.
void LaunchManager::onPauseDialogDidResume()
{
    m_pipeline->retryFailedTask();
}
