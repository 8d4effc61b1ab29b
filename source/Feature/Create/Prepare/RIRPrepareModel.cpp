/*
 * Runs the after-load tasks through a stage pipeline, to which the queue methods here simply
 * forward. prepare() is the gate: its first call starts the clock and the queue, and later calls
 * turn to a recovery offer that runs by itself. Messages reach the log through the sink set in the
 * constructor. At the end of the queue the pipeline asks endProperties() for the elapsed time,
 * which also drops the clock.
 */
#include "Feature/Create/Prepare/RIRPrepareModel.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareCrashUploadTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareNoticeTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareRecoverTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareRookieGuideTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareVideoGuideTask.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

RIRPrepareModel::RIRPrepareModel(QObject *parent)
    : QObject(parent)
    , m_pipeline(std::make_unique<StagePipeline<RIRPrepareStageTraits>>(this))
{
    // Both callbacks capture this; the model owns the pipeline that holds them.
    m_pipeline->setMessageSink(
        [this](const QString &message) { updateDialogInfoMessage(message); });
    m_pipeline->setEndProperties([this] { return endProperties(); });
}

RIRPrepareModel::~RIRPrepareModel() = default;

void RIRPrepareModel::prepare()
{
    QOV_LOG_DEBUG;
    if (m_hasPrepared) {
        offerKeptWorkIfNeeded();
        return;
    }
    // Set before start(), so another prepare() while the queue runs goes to the recovery offer and
    // does not build a second queue.
    m_hasPrepared = true;
    if (!m_elapsedTimer)
        m_elapsedTimer = std::make_unique<QElapsedTimer>();
    m_elapsedTimer->invalidate();
    AnalyticsPlugin::event(QStringLiteral("AfterCreateStart"), {});
    // Started after the event has been recorded, so that call is not part of time_cost.
    m_elapsedTimer->start();
    start();
}

void RIRPrepareModel::offerKeptWorkIfNeeded()
{
    const RIRProjectIO *projectIO = RIRProjectIO::instance();
    // One offer at a time: m_laterRecovery is a QPointer and reads null again once the finished
    // task has been deleted.
    if (m_laterRecovery || !projectIO || projectIO->hasAutosaveRecoverChecked()
        || projectIO->getAutoSaveRecord().isEmpty())
        return;
    // Outside the pipeline: its events and guides belong to the first load of the run.
    auto *task = new RIRPrepareRecoverTask(this);
    task->setReportsAbnormalEnd(false);
    // Connected before start() because a task may finish inside that call, as the base class does.
    // deleteLater() keeps the task alive until its own signal has returned.
    connect(task, &RIRPrepareBaseTask::taskDidFinish, this,
        [this, task](const RIRPrepareTaskFinishInfo &info) {
            updateDialogInfoMessage(info.message);
            task->deleteLater();
        });
    m_laterRecovery = task;
    task->start();
}

void RIRPrepareModel::start()
{
    m_pipeline->enter();
    if (m_shouldUseTest)
        makeTestTaskQueue();
    else
        makeTaskQueue();
    m_pipeline->startTaskQueue();
}

void RIRPrepareModel::makeTaskQueue()
{
    // Tasks run in the order added here, so the recovery question comes before the guides, and a
    // failed task holds back those behind it.
    m_pipeline->addTask<RIRPrepareRecoverTask>(QStringLiteral("Unsaved Project File Recover"));
    m_pipeline->addTask<RIRPrepareCrashUploadTask>(QStringLiteral("崩溃文件上传"));
    m_pipeline->addTask<RIRPrepareNoticeTask>(tr("公告栏检查"));
    m_pipeline->addTask<RIRPrepareVideoGuideTask>(QStringLiteral("Starting video guide if needed"));
    m_pipeline->addTask<RIRPrepareRookieGuideTask>(
        QStringLiteral("Starting rookie guide if needed"));
}

QHash<QString, QVariant> RIRPrepareModel::endProperties()
{
    // Read and dropped here: the clock lives only from prepare() to the end of the queue.
    const qint64 elapsedMs
        = m_elapsedTimer && m_elapsedTimer->isValid() ? m_elapsedTimer->elapsed() : 0;
    m_elapsedTimer.reset();
    // Milliseconds become seconds: 1500 gives 1.5. Without a running clock, as after a direct
    // start(), the value is 0.
    return {{QStringLiteral("time_cost"), static_cast<double>(elapsedMs) / 1000.0}};
}

bool RIRPrepareModel::hasFinished() const
{
    return m_pipeline->hasFinished();
}

void RIRPrepareModel::setHasFinished(bool hasFinished)
{
    if (m_pipeline->hasFinished() == hasFinished)
        return;
    m_pipeline->setFinished(hasFinished);
    emit hasFinishedChanged();
}

void RIRPrepareModel::setHasPrepared(bool hasPrepared)
{
    if (m_hasPrepared == hasPrepared)
        return;
    m_hasPrepared = hasPrepared;
    emit hasPreparedChanged();
}

void RIRPrepareModel::setShouldUseTest(bool shouldUseTest)
{
    if (m_shouldUseTest == shouldUseTest)
        return;
    m_shouldUseTest = shouldUseTest;
    emit shouldUseTestChanged();
}

void RIRPrepareModel::showPrepareDialog()
{ }

void RIRPrepareModel::dismissPrepareDialog()
{ }

void RIRPrepareModel::updateDialogInfoMessage(const QString &message)
{
    QOV_LOG_DEBUG << "prepare task:" << message;
}

void RIRPrepareModel::startTaskQueue()
{
    m_pipeline->startTaskQueue();
}

void RIRPrepareModel::removeFinishedTask()
{
    m_pipeline->removeFinishedTask();
}

void RIRPrepareModel::moveToNextTask()
{
    m_pipeline->moveToNextTask();
}

void RIRPrepareModel::pauseTaskQueue(const RIRPrepareTaskErrorInfo &info)
{
    m_pipeline->pauseTaskQueue(info);
}

void RIRPrepareModel::showPausedDialog(QString message)
{
    m_pipeline->showPausedDialog(std::move(message));
}

void RIRPrepareModel::dismissPausedDialog()
{ }

void RIRPrepareModel::resumeTaskQueue()
{
    m_pipeline->retryFailedTask();
}

void RIRPrepareModel::retryFailedTask()
{
    m_pipeline->retryFailedTask();
}

void RIRPrepareModel::onAllTasksFinished()
{
    m_pipeline->onAllTasksFinished();
}

void RIRPrepareModel::onPauseDialogDidCancel()
{
    // Cancelling does not skip the failed task and go on with the queue; it asks to leave
    // altogether.
    m_pipeline->requestExit();
}

void RIRPrepareModel::onPauseDialogDidResume()
{
    m_pipeline->retryFailedTask();
}
