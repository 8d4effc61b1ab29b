/*
 * Exports the requests one at a time as a chain: handle() claims the engine, registers the
 * handlers and starts the first file, and the engine's finish handler calls gotoNext() for each
 * later one. Every step first undoes the previous request's overrides, then sets its own and hands
 * the file to the engine. The index of the running request links the threads: it is written around
 * each export, read by the progress handler, and guarded by the mutex. Success, failure and cancel
 * all end in taskFinish(), which puts the mixer state back.
 */
#include "Component/AudioModel/TrackExportAudioTask.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "QOVAudioSDK/ContextBridge.h"

namespace {

void foreachAudioPattern(const TrackExportRequest &request,
    const std::function<void(const std::shared_ptr<BasePattern> &)> &f)
{
    // A track that is not an AudioTrack fails the cast and f is never called. The inner lambda
    // holds f by reference, so it is valid only during this walk.
    if (const auto audioTrack = std::dynamic_pointer_cast<AudioTrack>(request.track()))
        audioTrack->foreachPattern([&f](std::shared_ptr<AudioPattern> pattern) { f(pattern); });
}

} // namespace

TrackExportAudioTask::TrackExportAudioTask(
    const QList<TrackExportRequest> &requests, QObject *parent)
    : ExportAudioTask(parent)
    , m_requests(requests)
{
    A_ASSERT(!requests.isEmpty());
    // With this as the receiver, a signal emitted on the export thread is queued to the task's own
    // thread, and progressUpdated goes out there.
    connect(this, &TrackExportAudioTask::trackProgressUpdated, this,
        [this](qsizetype index, double progress) {
            // A report queued from the export thread before a cancel arrives after finished.
            if (!hasFinished())
                Q_EMIT progressUpdated(calculateTotalProgress(index, progress));
        });
}

TrackExportAudioTask::~TrackExportAudioTask()
{
    // Before the members go: a progress handler on the export thread reads them.
    closeEngineHandlers();
}

bool TrackExportAudioTask::isRunning() const
{
    QMutexLocker locker(&m_mutex);
    return m_runningIndex.has_value();
}

double TrackExportAudioTask::calculateTotalProgress(qsizetype index, double progress) const
{
    const auto n = static_cast<double>(m_requests.size());
    // Each file weighs the same, whatever its duration: with 4 requests, index 1 at 0.5 gives
    // 0.125 + 0.25 = 0.375.
    return progress / n + static_cast<double>(index) / n;
}

void TrackExportAudioTask::handle()
{
    A_ASSERT(!isRunning());
    // Never set back to false, so a task object runs once; another export needs a new one.
    if (m_started) {
        QOV_LOG_WARN << "Track export already started";
        return;
    }
    m_started = true;
    if (!claimEngine())
        return;

    registerEngineHandlers(
        [](ExportAudioTask *task, double progress) {
            auto *self = static_cast<TrackExportAudioTask *>(task);
            std::optional<qsizetype> index;
            {
                // Copied under the lock because the GUI thread changes the index between files.
                QMutexLocker locker(&self->m_mutex);
                index = self->m_runningIndex;
            }
            if (!index.has_value()) {
                qov_assert_online("m_runningIndex.has_value()", __FILE__, __LINE__);
                return;
            }
            // Outside the mutex: a direct receiver may ask isRunning().
            Q_EMIT self->trackProgressUpdated(*index, progress);
        },
        [](ExportAudioTask *task) { static_cast<TrackExportAudioTask *>(task)->gotoNext(); });

    auto *model = RIRAudioGraphModel::instance();
    // The snapshot must come after the real solo and mute state is applied and before gotoNext()
    // makes its first override, or it would record the wrong tracks as muted.
    model->applyAllTrackSoloMuteState();
    m_mutedSnapshot = model->trackActuallyMutedSnapshot();
    gotoNext();
}

void TrackExportAudioTask::undoRunningOverrides()
{
    std::optional<qsizetype> running;
    {
        QMutexLocker locker(&m_mutex);
        // Taking and clearing the index in one locked step makes a second call do nothing, so
        // taskFinish() can call this again after gotoNext() has. The model is then called without
        // the mutex held.
        running.swap(m_runningIndex);
    }
    if (!running.has_value())
        return;
    const TrackExportRequest &request = m_requests.at(*running);
    auto *model = RIRAudioGraphModel::instance();
    if (request.ignoreAudioPatternDisabledState()) {
        foreachAudioPattern(request, [model](const std::shared_ptr<BasePattern> &pattern) {
            model->updatePatternEnabledState(pattern);
        });
    }
    if (request.ignoreTrackGainAndPan() && request.track())
        model->applyVolumePanState(request.track());
    // Otherwise the next stem would keep this one's 0 dB master.
    if (request.ignoreMasterGain())
        model->applyMasterGain();
}

void TrackExportAudioTask::gotoNext()
{
    // A finish report that arrives after a cancel must not start another file.
    if (hasFinished())
        return;
    // Read before undoRunningOverrides(), which clears the index. Without a running request the
    // chain starts at 0; after request 1 it goes on with 2.
    qsizetype next = 0;
    {
        QMutexLocker locker(&m_mutex);
        if (m_runningIndex.has_value())
            next = *m_runningIndex + 1;
    }
    undoRunningOverrides();
    if (next >= m_requests.size()) {
        taskFinish(ExportAudioResult::Success);
        return;
    }

    const TrackExportRequest request = m_requests.at(next);
    A_ASSERT(request.isValid());
    auto *model = RIRAudioGraphModel::instance();
    const std::shared_ptr<BaseTrack> track = request.track();
    // Only the start counts: the live table holds this task's own overrides by now.
    const bool mutedInEffect = m_mutedSnapshot.value(track, false);
    // The empty list enables no track: the file is still rendered, so the number of files stays
    // equal to the number of requests.
    if (request.respectActualMuteState() && mutedInEffect)
        model->overrideTrackEnableState({});
    else
        model->overrideTrackEnableState({track});
    // Each override from here on is paired with a restore under the same flag in
    // undoRunningOverrides(); a new one needs its counterpart there.
    if (request.ignoreAudioPatternDisabledState()) {
        foreachAudioPattern(request, [model](const std::shared_ptr<BasePattern> &pattern) {
            model->overridePatternEnabledState(pattern, true);
        });
    }
    if (request.ignoreMasterGain())
        model->overrideMasterGain(0.0);
    if (request.ignoreTrackGainAndPan())
        model->overrideTrackGainPanState(track, 0.0, 0.0);

    QOV_LOG_DEBUG << "Exporting track audio to" << request.path() << "duration"
                  << request.duration();
    {
        // Set before the engine starts, since the progress handler needs the index from its first
        // report, and taskFinish() needs it to undo the overrides if the start fails.
        QMutexLocker locker(&m_mutex);
        m_runningIndex = next;
    }
    // A start that fails ends the whole task; the requests after it are not tried.
    if (!qov::ContextBridge::exportAudio(QStringHelper::toAudioBackendStr(request.path()),
            static_cast<int>(request.channelCount()), static_cast<double>(request.sampleRate()),
            request.sampleFormat(), request.startPosition(), request.duration()))
        taskFinish(ExportAudioResult::Failed);
}

void TrackExportAudioTask::cancel()
{
    // Idle or ended: no running file to remove.
    if (!isRunning() || hasFinished())
        return;
    qov::ContextBridge::cancelExport();
    // The path has to be fetched before taskFinish() clears the index. It stays empty if the index
    // is already gone, and then nothing is removed.
    QString path;
    {
        QMutexLocker locker(&m_mutex);
        if (m_runningIndex.has_value())
            path = m_requests.at(*m_runningIndex).path();
    }
    // isFile() follows links, so isSymLink() is what catches a link whose target does not exist.
    // Files finished earlier in the task are kept.
    const QFileInfo file(path);
    if (!path.isEmpty() && (file.isFile() || file.isSymLink()))
        QFile::remove(path);
    taskFinish(ExportAudioResult::Canceled);
}

void TrackExportAudioTask::taskFinish(ExportAudioResult result)
{
    if (hasFinished())
        return;
    // Covers only the running request's own flags. The track enable override is made for every
    // request, so the solo and mute state is applied separately below, before the base class ends
    // the task.
    undoRunningOverrides();
    auto *model = RIRAudioGraphModel::instance();
    model->applyAllTrackSoloMuteState();
    model->applyMasterGain();
    ExportAudioTask::taskFinish(result);
}
