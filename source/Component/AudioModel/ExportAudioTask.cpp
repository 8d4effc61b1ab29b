#include "Component/AudioModel/ExportAudioTask.h"

#include <QMetaObject>

#include <memory>
#include <string>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "QOVAudioSDK/ContextBridge.h"

QReadWriteLock ExportAudioTask::s_callbackRunningLock;
QPointer<ExportAudioTask> ExportAudioTask::s_engineOwner;

ExportAudioTask::ExportAudioTask(QObject *parent)
    : Task<ExportAudioResult>(parent)
    , m_handlerGuard(s_callbackRunningLock, this)
{
    qRegisterMetaType<ExportAudioResult>("ExportAudioResult");
}

ExportAudioTask::~ExportAudioTask()
{
    m_handlerGuard.close();
}

bool ExportAudioTask::claimEngine()
{
    if (s_engineOwner && s_engineOwner != this && !s_engineOwner->hasFinished()) {
        QOV_LOG_WARN << "Another audio export is running, refusing to start";
        // Nothing was overridden and the running export keeps its handlers.
        m_finished.store(true, std::memory_order_release);
        finish(ExportAudioResult::Failed);
        return false;
    }
    s_engineOwner = this;
    // Releasing the context ends the engine's export without a report; cancelled here while
    // the context is still there, the task ends once and leaves no partial file.
    connect(RIRAudioGraphModel::instance(), &RIRAudioGraphModel::audioContextAboutToBeDestroyed,
        this, [this] { cancel(); });
    return true;
}

void ExportAudioTask::registerEngineHandlers(
    std::function<void(ExportAudioTask *, double)> onProgress,
    std::function<void(ExportAudioTask *)> onFinished)
{
    // The engine reports every block, thousands of times per file, and each report crosses
    // to the GUI thread: only steps of half a percent go on, and the end, and a report that
    // goes back (the next file of a run).
    auto lastPassed = std::make_shared<double>(-1.0);
    qov::ContextBridge::registerExportProgressHandler(m_handlerGuard.wrap(
        [onProgress = std::move(onProgress), lastPassed](ExportAudioTask *task, double progress) {
            if (task->hasFinished())
                return;
            constexpr double kStep = 0.005;
            if (progress < 1.0 && progress >= *lastPassed && progress - *lastPassed < kStep)
                return;
            *lastPassed = progress;
            onProgress(task, progress);
        }));
    qov::ContextBridge::registerExportFinishedHandler(
        m_handlerGuard.wrap([onFinished = std::move(onFinished)](ExportAudioTask *task) {
            // The task is the context: a queued call to a deleted task is dropped.
            QMetaObject::invokeMethod(
                task, [task, onFinished] { onFinished(task); }, Qt::QueuedConnection);
        }));
    qov::ContextBridge::registerExportFailedHandler(
        m_handlerGuard.wrap([](ExportAudioTask *task, const std::string &reason) {
            QOV_LOG_WARN << "Audio export failed:" << QStringHelper::fromAudioBackendStr(reason);
            QMetaObject::invokeMethod(
                task, [task] { task->taskFinish(ExportAudioResult::Failed); },
                Qt::QueuedConnection);
        }));
}

void ExportAudioTask::taskFinish(ExportAudioResult result)
{
    if (m_finished.exchange(true, std::memory_order_acq_rel))
        return;
    // Cleared before finished is emitted, so that a receiver may start the next export
    // at once without its handlers being cleared behind it.
    if (s_engineOwner == this) {
        qov::ContextBridge::registerExportProgressHandler({});
        qov::ContextBridge::registerExportFinishedHandler({});
        qov::ContextBridge::registerExportFailedHandler({});
        s_engineOwner = nullptr;
    }
    finish(result);
}
