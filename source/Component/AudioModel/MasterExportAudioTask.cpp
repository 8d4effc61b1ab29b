/*
 * Runs one export of the full mix to a file: handle() claims the engine, sets it up and starts the
 * render, and the registered handlers or cancel() end the task.
 */
#include "Component/AudioModel/MasterExportAudioTask.h"

#include <QFile>
#include <QFileInfo>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "QOVAudioSDK/ContextBridge.h"

MasterExportAudioTask::MasterExportAudioTask(const QString &path, unsigned long channelCount,
    int sampleRate, int sampleFormat, double startPosition, double duration, QObject *parent)
    : ExportAudioTask(parent)
    , m_path(path)
    , m_channelCount(channelCount)
    , m_sampleRate(sampleRate)
    , m_sampleFormat(sampleFormat)
    , m_startPosition(startPosition)
    , m_duration(duration)
{
    A_ASSERT(!path.isEmpty());
}

void MasterExportAudioTask::handle()
{
    if (m_started) {
        QOV_LOG_WARN << "Master export already started";
        return;
    }
    // Set before the claim, so a task that was refused the engine cannot be started again either.
    m_started = true;
    if (!claimEngine())
        return;

    RIRAudioGraphModel::instance()->applyAllTrackSoloMuteState();
    // Registered before the export starts, so that an early report already finds its handlers.
    registerEngineHandlers(
        [](ExportAudioTask *task, double progress) { Q_EMIT task->progressUpdated(progress); },
        [](ExportAudioTask *task) { task->taskFinish(ExportAudioResult::Success); });
    if (!qov::ContextBridge::exportAudio(QStringHelper::toAudioBackendStr(m_path),
            static_cast<int>(m_channelCount), static_cast<double>(m_sampleRate), m_sampleFormat,
            m_startPosition, m_duration))
        taskFinish(ExportAudioResult::Failed);
}

void MasterExportAudioTask::cancel()
{
    // Idle or ended: there is no file of ours at the path.
    if (!m_started || hasFinished())
        return;
    // The engine is stopped before its output file is removed.
    qov::ContextBridge::cancelExport();
    const QFileInfo file(m_path);
    // isFile() follows links, so isSymLink() adds a link whose target is missing; a plain
    // directory at the path is left alone.
    if (file.isFile() || file.isSymLink())
        QFile::remove(m_path);
    taskFinish(ExportAudioResult::Canceled);
}
