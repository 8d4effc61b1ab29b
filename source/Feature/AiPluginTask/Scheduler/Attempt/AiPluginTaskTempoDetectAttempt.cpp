/*
 * Runs one tempo detection as a chain of two asynchronous steps: onRun() starts the export of the
 * clip, onExported() hands the file to a server job, and onTaskFinished() stores the beats in the
 * pattern. Cancelling stops neither step, so each answer first checks whether the attempt is still
 * wanted and is dropped if it is not. The other endings, good or bad, go through informFinished()
 * with the text for the user. The pattern, offset and length have to be set before the attempt
 * runs, because the export and the stored data are built from them.
 */
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/TempoDetectData.h"
#include "Component/Service/TempoDetect/TempoDetectResult.h"
#include "Component/Service/TempoDetect/TempoDetectService.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/internal/AttemptJobHooks.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// A maker set by a test takes precedence over the service. The job comes back unstarted, and is
// null when there is no service to create it.
AiPluginTaskTempoDetectAttempt::DetectTask *makeTask(const QString &uid, const QString &path)
{
    if (const auto &maker = AttemptJobHooks::replacement<AiPluginTaskTempoDetectAttempt,
            AiPluginTaskTempoDetectAttempt::TaskMaker>())
        return maker(uid, path);
    TempoDetectService *service = TempoDetectService::instance();
    return service ? service->createTempoDetectTask(uid, path) : nullptr;
}

} // namespace

AiPluginTaskTempoDetectAttempt::AiPluginTaskTempoDetectAttempt(
    const QUuid &id, AudioPatternEditState *state)
    : AiPluginTaskBaseAttempt(id)
    , m_state(state)
{ }

AiPluginTaskTempoDetectAttempt::~AiPluginTaskTempoDetectAttempt() = default;

AudioPatternEditState *AiPluginTaskTempoDetectAttempt::state() const
{
    return m_state.data();
}

AiPluginTaskUI::GroupType AiPluginTaskTempoDetectAttempt::uiGroupType() const
{
    return AiPluginTaskUI::TempoDetect;
}

// Without a pattern the title is empty, and messages built from it then begin with "[]".
QString AiPluginTaskTempoDetectAttempt::uiTitile() const
{
    return m_pattern ? m_pattern->name() : QString();
}

void AiPluginTaskTempoDetectAttempt::setResourceExporterForTests(ResourceExporter exporter)
{
    AttemptJobHooks::replacement<AiPluginTaskTempoDetectAttempt, ResourceExporter>()
        = std::move(exporter);
}

void AiPluginTaskTempoDetectAttempt::setTaskMakerForTests(TaskMaker maker)
{
    AttemptJobHooks::replacement<AiPluginTaskTempoDetectAttempt, TaskMaker>() = std::move(maker);
}

void AiPluginTaskTempoDetectAttempt::bootstrap()
{
    QOV_LOG_INFO << "bootstraping tempo detect attempt for pattern" << uiTitile();
    AiPluginTaskBaseAttempt::bootstrap();
}

void AiPluginTaskTempoDetectAttempt::onCancel()
{
    // The export and the job go on; their answers find the attempt cancelled or gone.
}

void AiPluginTaskTempoDetectAttempt::onRun()
{
    m_attemptStage = Exporting;
    const AiPluginResourceExportSource source
        = AiPluginResourceExportSource::fromPattern(m_pattern);
    // The export is not stopped by a cancel and may answer after the attempt is deleted. The
    // guarded pointer turns null in that case, so it has to be tested before isCancelled() is
    // called through it.
    QPointer<AiPluginTaskTempoDetectAttempt> self(this);
    AttemptJobHooks::exportResource(
        AttemptJobHooks::replacement<AiPluginTaskTempoDetectAttempt, ResourceExporter>(),
        &AiPluginResourceExportManager::tryExportTempoDetectRes, source,
        [self](const QString &path) {
            if (!self || self->isCancelled()) {
                QOV_LOG_INFO << "TempoDetect: attempt has been cancelled by user. Res export "
                                "result is ignored.";
                return;
            }
            self->onExported(path);
        });
}

void AiPluginTaskTempoDetectAttempt::onExported(const QString &path)
{
    m_attemptStage = Exported;
    // An empty path is how the exporter reports failure. The attempt ends here with the stage at
    // Exported, and no server job is made.
    if (path.isEmpty()) {
        informFinished(false, tr("节拍分析用资源准备失败"));
        return;
    }
    UserPlugin *user = UserPlugin::instance();
    DetectTask *task = makeTask(user ? user->getUid() : QString(), path);
    if (!task) {
        // Only while the service registry tears down.
        informFinished(
            false, tr("[%1] 曲速分析失败：%2，请重试。").arg(uiTitile(), tr("网络初始化失败！")));
        return;
    }
    // The handler is connected before handle() starts the job, so that even an immediate answer
    // finds it.
    task->connectFinished(this, [this](const TempoDetectResult &result, const QString &error) {
        onTaskFinished(result, error);
    });
    task->handle();
}

void AiPluginTaskTempoDetectAttempt::onTaskFinished(
    const TempoDetectResult &result, const QString &error)
{
    // Tested before anything else, so that a cancelled attempt neither changes the pattern nor
    // reports an end.
    if (isCancelled()) {
        QOV_LOG_INFO << "TempoDetect: attempt has been cancelled by user. Task result is ignored.";
        return;
    }
    if (!isRunning()) {
        // A job that finishes twice must not end the attempt twice.
        QOV_LOG_WARN << "TempoDetect: result for attempt" << id() << "that is not running";
        return;
    }
    // A non-empty error text is the only sign of failure looked at. The result is then left unread
    // and the pattern keeps the tempo data it had.
    if (!error.isEmpty()) {
        QOV_LOG_WARN << "TempoDetect: error" << error << ", result ignored.";
        informFinished(false, tr("[%1] 曲速分析失败：%2，请重试。").arg(uiTitile(), error));
        return;
    }
    // Only the beat times come from the server. The span is the one set on the attempt: with an
    // offset of 2.0 and a length of 8.0, those two numbers are stored whatever beats were found.
    BeatAnalyseData beats;
    beats.beatTimes = result.beats;
    beats.offset = m_offset;
    beats.length = m_len;
    if (m_pattern)
        m_pattern->setTempoDetectData(TempoDetectData(beats));
    if (RIRUndoStack *undo = RIRUndoStack::instance())
        undo->makeExtraDirty();
    // Set before informFinished(), so that whoever reacts to the end already reads Stored.
    m_attemptStage = Stored;
    informFinished(true, tr("[%1] 曲速分析完成。").arg(uiTitile()));
}
