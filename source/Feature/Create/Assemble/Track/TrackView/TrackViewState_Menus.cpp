// The arrangement state's menu entries and its dry-vocal conversion request.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr double kMaxAcapellaSeconds = 240.0;
constexpr double kMinAcapellaSeconds = 2.0;

void showAcapellaRangeAlert(const QString &title)
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(title);
    auto *action = new CommonAlertAction(nullptr);
    action->setStyle(CommonAlertAction::Secondary);
    action->setTitle(QCoreApplication::translate("TrackViewState", "知道了"));
    dialog->addAction(action);
    dialog->show();
}

std::shared_ptr<SingTrack> singTrackAt(int index)
{
    return std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(index));
}

// A placeholder never handed to an attempt is its maker's to delete.
void dropPlaceholder(TrackViewState *state, PatternAcapellaConvertPreviewGraphicsObject *item)
{
    if (!item)
        return;
    if (TrackGraphicsScene *scene = state ? state->scene() : nullptr)
        scene->removePatternItem(item);
    item->deleteLater();
}

} // namespace

QList<std::shared_ptr<BaseTrack>> TrackViewState::selectedTracks() const
{
    QList<std::shared_ptr<BaseTrack>> tracks;
    const Project *project = Project::instance();
    for (int index : selectedTrackIDs()) {
        if (std::shared_ptr<BaseTrack> track = project->getTrackAt(index))
            tracks.append(track);
    }
    return tracks;
}

bool TrackViewState::canDeleteSelectedPattern() const
{
    const TrackGraphicsScene *s = scene();
    return s && !s->fullySelectedPatternItems().isEmpty();
}

bool TrackViewState::canMergeSelectedPattern() const
{
    return !isLineSelection() && havePartiallyPatternSelection(false);
}

QAction *TrackViewState::createDoubleAction(
    const QList<std::shared_ptr<SingTrack>> &tracks, QObject *parent)
{
    auto *action = new QAction(
        tracks.size() == 1 ? tr("为此轨道创建Double") : tr("为这些轨道创建Double"), parent);
    action->setEnabled(
        std::any_of(tracks.cbegin(), tracks.cend(), [](const std::shared_ptr<SingTrack> &track) {
            return track && track->patternCount() > 0;
        }));
    // The Double dialog comes with the track header's own work; until then the entry only
    // says so.
    connect(action, &QAction::triggered, action,
        [count = tracks.size()] { QOV_LOG_INFO << "Double asked for" << count << "tracks"; });
    return action;
}

QMenu *TrackViewState::createTrackCellControlMenu(QWidget *parent)
{
    TimelineGlobalState *global = TimelineState::global();
    if (!global)
        return nullptr;
    return global->createCellControlMenu(
        [] {
            const Project *project = Project::instance();
            return project ? project->trackCells() : 0;
        },
        [self = QPointer<TrackViewState>(this)](int value) {
            Project *project = Project::instance();
            if (!self || !project || project->trackCells() == value)
                return;
            // The project announces the change through the global state.
            project->setTrackCells(value);
            if (RIRUndoStack *stack = RIRUndoStack::instance())
                stack->makeExtraDirty();
        },
        &TimelineGlobalState::trackCellChanged, parent);
}

bool TrackViewState::askAcapellaConvert(const std::shared_ptr<AudioPattern> &pattern,
    int targetTrackIndex, int targetPos, int clipPos, int clipDur, bool showPlaceholderNow,
    std::function<std::shared_ptr<SingTrack>()> onAccepted)
{
    if (!pattern)
        return false;
    if (clipPos < 0)
        clipPos = pattern->clipPos();
    if (clipDur < 0)
        clipDur = pattern->clipDur();
    const Project *project = Project::instance();
    const int begin = pattern->pos() + clipPos;
    const double seconds = project->pos2Time(begin + clipDur) - project->pos2Time(begin);
    if (seconds > kMaxAcapellaSeconds) {
        showAcapellaRangeAlert(
            tr("请确保这段干声 [%1] 的时长小于 %2 分钟").arg(pattern->name()).arg(4));
        return false;
    }
    if (seconds < kMinAcapellaSeconds) {
        showAcapellaRangeAlert(
            tr("请确保这段干声 [%1] 的时长大于 %2 秒").arg(pattern->name()).arg(2));
        return false;
    }

    AiPluginTaskRequestDialogQueue *queue = AiPluginTaskRequestDialogQueue::instance();
    if (!queue)
        return false;
    const size_t requestId = qHashMulti(0, QStringLiteral("acapella_convert"),
        quintptr(pattern.get()), targetTrackIndex, targetPos, clipPos, clipDur);
    // Checked before anything is made: the queue would refuse the dialog and leave it.
    if (queue->contains(requestId)) {
        QOV_LOG_WARN << requestId << "is already in the queue!";
        return false;
    }

    auto *dialog = new AcapellaConvertConfirmDialog(this, pattern, clipPos, clipDur, nullptr);
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> placeholder
        = new PatternAcapellaConvertPreviewGraphicsObject(this, pattern);
    placeholder->setIsWaitingAcapellaConvertConfirm(true);
    const std::shared_ptr<SingTrack> shownTarget = singTrackAt(targetTrackIndex);
    if (showPlaceholderNow && shownTarget && scene()) {
        placeholder->setAcapellaConvertingPreviewGeometry(shownTarget, targetPos, clipDur, -1.0);
        scene()->addPatternItem(placeholder);
    }

    QPointer<TrackViewState> self(this);
    connect(dialog, &AcapellaConvertConfirmDialog::vocalTranscriptAccepted, this,
        [self, pattern, placeholder, targetTrackIndex, targetPos, onAccepted](
            std::shared_ptr<AudioPattern>, int acceptedClipPos, int acceptedClipDur,
            QString version, AcapellaConvert::AcapellaConvertLanguage lang, bool applyPitch) {
            // With a maker, the result goes into the track it made; no track, no request.
            const std::shared_ptr<SingTrack> target
                = onAccepted ? onAccepted() : singTrackAt(targetTrackIndex);
            AiPluginTaskAcapellaConvertScheduler *scheduler
                = AiPluginTaskAcapellaConvertScheduler::instance();
            if (!self || !scheduler || (onAccepted && !target)) {
                dropPlaceholder(self, placeholder);
                return;
            }
            const std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> attempt
                = scheduler->createBlankAttempt();
            attempt->setSource(AiPluginResourceExportSource::fromPattern(
                pattern, acceptedClipPos, acceptedClipDur));
            attempt->setPendingVtObj(placeholder);
            attempt->setPatternName(pattern->name());
            attempt->setTargetPos(targetPos);
            attempt->setTargetTrack(target);
            attempt->setTargetClipDur(acceptedClipDur);
            attempt->setBackendVersion(version);
            attempt->setTargetLang(lang);
            attempt->setShouldApplyPitch(applyPitch);
            scheduler->scheduleAttempt(attempt);
        });
    connect(dialog, &QDialog::rejected, this,
        [self, placeholder] { dropPlaceholder(self, placeholder); });
    // A dialog gone without an answer (the program closing) leaves no stray placeholder.
    connect(dialog, &QObject::destroyed, this, [placeholder] {
        if (placeholder && !placeholder->scene())
            delete placeholder.data();
    });
    queue->request(requestId, dialog);
    return true;
}

bool TrackViewState::askAcapellaConvertToNewTrack(const std::shared_ptr<AudioPattern> &pattern)
{
    TrackGraphicsScene *s = scene();
    PatternBaseGraphicsObject *item = s && pattern ? s->getPatternItemFor(pattern) : nullptr;
    if (!item)
        return false;
    return s->askAcapellaConvertToNewTracks({item}, {item->viewPos(false), item->viewEnd(false)});
}
