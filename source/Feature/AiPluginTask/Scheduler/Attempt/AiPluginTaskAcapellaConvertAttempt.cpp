/*
 * Carries one vocal conversion through a chain of asynchronous steps: export the audio, create the
 * service job, start it, keep its result and paste that as a new pattern. Each step can find the
 * attempt cancelled or destroyed, so the callbacks hold weak references or are bound to the
 * attempt's lifetime. The result is stored in members rather than used on arrival, which lets a
 * pause hold it back until resume() calls processResult() again. Every failure on the way removes
 * the placeholder and ends the attempt through informFinished.
 */
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/internal/AttemptJobHooks.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {

// Prefers the replacement maker when one is set, otherwise asks the service. The task comes back
// unstarted, and null when the service instance is gone.
AiPluginTaskAcapellaConvertAttempt::ConvertTask *makeTask(const QString &uid,
    const QString &version, AcapellaConvert::AcapellaConvertLanguage lang, const QString &path,
    bool applyPitch)
{
    if (const auto &maker = AttemptJobHooks::replacement<AiPluginTaskAcapellaConvertAttempt,
            AiPluginTaskAcapellaConvertAttempt::TaskMaker>())
        return maker(uid, version, lang, path, applyPitch);
    AcapellaConvertService *service = AcapellaConvertService::instance();
    return service ? service->createTransitionTask(uid, version, lang, path, applyPitch) : nullptr;
}

} // namespace

AiPluginTaskAcapellaConvertAttempt::AiPluginTaskAcapellaConvertAttempt(
    const QUuid &id, TrackViewState *state)
    : AiPluginTaskBaseAttempt(id)
    , m_state(state)
{ }

AiPluginTaskAcapellaConvertAttempt::~AiPluginTaskAcapellaConvertAttempt()
{
    // Covers an attempt destroyed between onExported and startTask. Once startTask has run,
    // m_unstartedTask is null and nothing is deleted here.
    dropUnstartedTask();
}

TrackViewState *AiPluginTaskAcapellaConvertAttempt::state() const
{
    return m_state.data();
}

AiPluginTaskUI::GroupType AiPluginTaskAcapellaConvertAttempt::uiGroupType() const
{
    return AiPluginTaskUI::AcapellaConvert;
}

void AiPluginTaskAcapellaConvertAttempt::setResourceExporterForTests(ResourceExporter exporter)
{
    AttemptJobHooks::replacement<AiPluginTaskAcapellaConvertAttempt, ResourceExporter>()
        = std::move(exporter);
}

void AiPluginTaskAcapellaConvertAttempt::setTaskMakerForTests(TaskMaker maker)
{
    AttemptJobHooks::replacement<AiPluginTaskAcapellaConvertAttempt, TaskMaker>()
        = std::move(maker);
}

QPointer<PatternAcapellaConvertPreviewGraphicsObject>
AiPluginTaskAcapellaConvertAttempt::pendingVtObj() const
{
    return m_pendingVtObj;
}

void AiPluginTaskAcapellaConvertAttempt::setPendingVtObj(
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> item)
{
    m_pendingVtObj = item;
    if (m_pendingVtObj)
        m_pendingVtObj->setAssociatingAttempt(weak_from_this());
}

void AiPluginTaskAcapellaConvertAttempt::pause()
{
    // Has an effect only while running, so a waiting attempt can't be paused. The flag doesn't
    // touch the export or the job, and processResult is where it is read.
    if (isRunning() && !m_paused)
        m_paused = true;
}

void AiPluginTaskAcapellaConvertAttempt::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Harmless when no result is there yet: processResult returns without marking anything, and
    // the result is placed when it arrives.
    processResult();
}

void AiPluginTaskAcapellaConvertAttempt::bootstrap()
{
    QOV_LOG_INFO << "bootstraping acapella convert attempt for pattern" << m_patternName;
    if (PatternAcapellaConvertPreviewGraphicsObject *item = m_pendingVtObj.data()) {
        item->setIsWaitingAcapellaConvertConfirm(false);
        TrackGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
        // The placeholder may already stand in a scene, so it is added only when it has none.
        if (!item->scene() && scene)
            scene->addPatternItem(item);
        item->setAcapellaConvertingPreviewGeometry(
            m_targetTrack, m_targetPos, m_targetClipDur, m_source.rangeBegin);
        item->updatePosition();
        item->update();
    }
    AiPluginTaskBaseAttempt::bootstrap();
}

void AiPluginTaskAcapellaConvertAttempt::onCancel()
{
    dropPlaceholder();
    // Deletes a job that has not started. One already started keeps running, and processResult
    // discards its result because the attempt is then cancelled.
    dropUnstartedTask();
}

void AiPluginTaskAcapellaConvertAttempt::onRun()
{
    // The export may call back after the attempt is gone. A weak reference neither keeps the
    // attempt alive for the export's sake nor leaves a dangling pointer.
    std::weak_ptr<AiPluginTaskAcapellaConvertAttempt> weak = weak_from_this();
    AttemptJobHooks::exportResource(
        AttemptJobHooks::replacement<AiPluginTaskAcapellaConvertAttempt, ResourceExporter>(),
        &AiPluginResourceExportManager::tryExportAcapellaConvertRes, m_source,
        [weak](const QString &path) {
            const std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> self = weak.lock();
            if (!self || self->isCancelled()) {
                QOV_LOG_DEBUG
                    << "tryExportAcapellaConvertRes finished, but attempt is cancelled. return.";
                return;
            }
            self->onExported(path);
        });
}

void AiPluginTaskAcapellaConvertAttempt::onExported(const QString &path)
{
    if (path.isEmpty()) {
        QOV_LOG_WARN << "resPath is empty.";
        dropPlaceholder();
        informFinished(false, tr("抽参用资源准备失败"));
        return;
    }
    UserPlugin *user = UserPlugin::instance();
    ConvertTask *task = makeTask(user ? user->getUid() : QString(), m_backendVersion, m_targetLang,
        path, m_shouldApplyPitch);
    if (!task) {
        // Only while the service registry tears down.
        dropPlaceholder();
        informFinished(
            false, tr("[%1] 转换失败：%2，请重试。").arg(m_patternName, tr("网络初始化失败！")));
        return;
    }
    // Connected before the job starts, so its end can't be missed.
    task->connectFinished(this, [this](const AcapellaConvertResult &result, const QString &error) {
        onTaskFinished(result, error);
    });
    // Until it starts, the job is the attempt's: it goes if the attempt does.
    m_unstartedTask = task;
    // The start waits for the next turn of the event loop. A cancel before then deletes the job
    // and startTask finds null; if the attempt itself is destroyed, the timer never fires, because
    // the attempt is its context object.
    QTimer::singleShot(0, this, [this] { startTask(); });
}

void AiPluginTaskAcapellaConvertAttempt::startTask()
{
    // The cast holds because onExported is the only place that sets m_unstartedTask, and it stores
    // a ConvertTask. Clearing the pointer before handle() ends the attempt's ownership, so a
    // cancel during or after the start can't delete a running job.
    auto *task = static_cast<ConvertTask *>(m_unstartedTask.data());
    m_unstartedTask.clear();
    if (task)
        task->handle();
}

void AiPluginTaskAcapellaConvertAttempt::dropUnstartedTask()
{
    TaskSignalCarrier *task = m_unstartedTask.data();
    m_unstartedTask.clear();
    delete task;
}

void AiPluginTaskAcapellaConvertAttempt::onTaskFinished(
    const AcapellaConvertResult &result, const QString &error)
{
    // The result is copied because it may have to outlive this call by a whole pause.
    m_taskResult = std::make_unique<AcapellaConvertResult>(result);
    m_taskError = error;
    m_resultArrived = true;
    // Placing the result is deferred so that it runs after the job's finished callback has
    // returned.
    QTimer::singleShot(0, this, [this] { processResult(); });
}

void AiPluginTaskAcapellaConvertAttempt::processResult()
{
    // Tested before m_resultProcessed is set; otherwise a result arriving during a pause would
    // count as handled and resume() could no longer place it.
    if (isPaused()) {
        QOV_LOG_INFO << "attempt is paused. processResult is no-op.";
        return;
    }
    if (!m_resultArrived) {
        QOV_LOG_WARN << "invalid taskResult";
        return;
    }
    // Two calls can meet here: the result arrives during a pause, its timer is still pending, and
    // resume() places it first. The timer's call then stops at this test instead of pasting a
    // second pattern.
    if (m_resultProcessed) {
        QOV_LOG_INFO << "taskResult has been processed";
        return;
    }
    m_resultProcessed = true;
    if (isCancelled()) {
        QOV_LOG_INFO << "AcapellaConvert: Attempt cancelled by user. Ignoring result...";
        return;
    }
    // Removed before the outcome is known, so success and every failure below leave no placeholder
    // behind.
    dropPlaceholder();
    if (!m_taskError.isEmpty()) {
        QOV_LOG_INFO << "AcapellaConvert: error" << m_taskError
                     << ", requestTransition result ignored.";
        informFinished(false, tr("[%1] 转换失败：%2，请重试。").arg(m_patternName, m_taskError));
        return;
    }
    Project *project = Project::instance();
    // A missing project, a null target track and a track no longer in the project all give -1. The
    // index is looked up only now because tracks may have moved while the job ran.
    const int trackIndex = project && m_targetTrack ? project->getTrackIndex(m_targetTrack) : -1;
    if (trackIndex == -1) {
        QOV_LOG_INFO << "AcapellaConvert: targetTrack has been removed from project.";
        informFinished(
            false, tr("[%1] 转换成功，但是目标轨道已被删除，请重试。").arg(m_patternName));
        return;
    }
    QString readError;
    const std::shared_ptr<SingPatternInfo> info = patternInfoOfResult(&readError);
    if (!info) {
        // A document the piece reader refuses is a failed conversion, not a crash.
        QOV_LOG_WARN << "AcapellaConvert: result unreadable:" << readError;
        informFinished(false,
            tr("[%1] 转换失败：%2，请重试。")
                .arg(m_patternName, readError.isEmpty() ? tr("转换结果格式无效") : readError));
        return;
    }
    if (pasteResult(info, trackIndex))
        informFinished(true, tr("[%1] 转换完成。").arg(m_patternName));
    else
        informFinished(false, tr("[%1] 转换成功，但是此时无法建立新片段。").arg(m_patternName));
}

std::shared_ptr<SingPatternInfo> AiPluginTaskAcapellaConvertAttempt::patternInfoOfResult(
    QString *error) const
{
    // The vocal's second 0 is the target position; both conversions read the live tempo map.
    const double targetPos = m_targetPos;
    // Goes through absolute time so that tempo changes after the target count. With the target at
    // 10 s, a note 2 s into the vocal maps to time2Pos(12) minus the target position.
    const auto toTicks = [targetPos](double seconds) {
        const Project *project = Project::instance();
        return project ? project->time2Pos(project->pos2Time(targetPos) + seconds) - targetPos
                       : 0.0;
    };
    // The inverse: a length in ticks from the target, measured as the time between the two
    // positions.
    const auto toSeconds = [targetPos](double ticks) {
        const Project *project = Project::instance();
        return project ? project->pos2Time(targetPos + ticks) - project->pos2Time(targetPos) : 0.0;
    };
    return m_taskResult ? m_taskResult->info(toTicks, toSeconds, m_targetClipDur, error) : nullptr;
}

bool AiPluginTaskAcapellaConvertAttempt::pasteResult(
    const std::shared_ptr<SingPatternInfo> &info, int trackIndex)
{
    TrackGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    QOVClipboard *clipboard = QOVClipboard::instance();
    // Checked before saveState, so this early return leaves the clipboard untouched.
    if (!scene || !clipboard)
        return false;

    clipboard->saveState();
    PatternClip clip;
    PatternClip::Entry entry;
    entry.info = info;
    // Stays 0 whatever the target is, as the project's track index goes to pastePattern
    // separately.
    entry.trackIndex = 0;
    clip.patterns.append(entry);
    clip.fillSelectionRangeByContent();
    clipboard->setPatterns(clip);
    const bool pasted = scene->pastePattern(trackIndex, m_targetPos);
    // The user's clipboard is back whatever the paste did.
    clipboard->restoreState();
    return pasted;
}

void AiPluginTaskAcapellaConvertAttempt::dropPlaceholder()
{
    PatternAcapellaConvertPreviewGraphicsObject *item = m_pendingVtObj.data();
    if (!item)
        return;
    if (TrackGraphicsScene *scene = m_state ? m_state->scene() : nullptr)
        scene->removePatternItem(item);
    // Deletion is left to the event loop, so callers further up the stack that still use the item
    // don't hold a deleted object.
    item->deleteLater();
}
