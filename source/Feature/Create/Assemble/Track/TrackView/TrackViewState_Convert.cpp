// The arrangement state's dry-vocal conversion requests.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include "Base/Core/Assert/QOVAssert.h"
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
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

namespace {

constexpr double kMaxAcapellaSeconds = 240.0;
constexpr double kMinAcapellaSeconds = 2.0;

void showAcapellaRangeAlert(const QString &title, QWidget *centreOn)
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(title);
    auto *action = new CommonAlertAction(nullptr);
    action->setTitle(QCoreApplication::translate("TrackViewState", "知道了"));
    dialog->addAction(action);
    dialog->show();
    // The content, and with it the size, is made on the first show.
    if (centreOn)
        dialog->move(centreOn->mapToGlobal(centreOn->rect().center()) - dialog->rect().center());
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
    if (TrackGraphicsScene *scene = state ? state->scene() : nullptr; scene && item->scene())
        scene->removePatternItem(item);
    item->deleteLater();
}

} // namespace

bool TrackViewState::askAcapellaConvert(const std::shared_ptr<AudioPattern> &pattern,
    int targetTrackIndex, int targetPos, int clipPos, int clipDur, bool showPlaceholderNow,
    std::function<void()> onAccepted)
{
    // The target is looked up only after onAccepted, so that a track it made is found.
    return askAcapellaConvertInto(pattern, targetTrackIndex, targetPos, clipPos, clipDur,
        showPlaceholderNow, {}, std::move(onAccepted));
}

bool TrackViewState::askAcapellaConvertInto(const std::shared_ptr<AudioPattern> &pattern,
    int targetTrackIndex, int targetPos, int clipPos, int clipDur, bool showPlaceholderNow,
    std::function<std::shared_ptr<SingTrack>()> makeTarget, std::function<void()> onAccepted)
{
    if (!pattern)
        return false;
    if (clipPos < 0)
        clipPos = pattern->clipPos();
    if (clipDur < 0)
        clipDur = pattern->clipDur();
    const AiPluginResourceExportSource source
        = AiPluginResourceExportSource::fromPattern(pattern, clipPos, clipDur);
    if (source.rangeLength > kMaxAcapellaSeconds) {
        showAcapellaRangeAlert(
            tr("请确保这段干声 [%1] 的时长小于 %2 分钟").arg(pattern->name()).arg(4), view());
        return false;
    }
    if (source.rangeLength < kMinAcapellaSeconds) {
        showAcapellaRangeAlert(
            tr("请确保这段干声 [%1] 的时长大于 %2 秒").arg(pattern->name()).arg(2), view());
        return false;
    }

    AiPluginTaskRequestDialogQueue *queue = AiPluginTaskRequestDialogQueue::instance();
    if (!queue)
        return false;
    const size_t requestId = qHashMulti(0, QStringLiteral("acapella_convert"),
        quintptr(pattern.get()), targetTrackIndex, targetPos, clipPos, clipDur);
    // Checked before anything is made: the queue would refuse the dialog and leave it behind.
    if (queue->contains(requestId)) {
        QOV_LOG_WARN << requestId << "is already in the queue!";
        return false;
    }

    auto *dialog = new AcapellaConvertConfirmDialog(this, pattern, clipPos, clipDur, nullptr);
    const QString name = pattern->name();
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> placeholder
        = new PatternAcapellaConvertPreviewGraphicsObject(this, pattern);
    const std::shared_ptr<SingTrack> shownTarget = singTrackAt(targetTrackIndex);
    if (TrackGraphicsScene *s = scene(); showPlaceholderNow && shownTarget && s) {
        placeholder->setIsWaitingAcapellaConvertConfirm(true);
        if (!placeholder->scene())
            s->addPatternItem(placeholder);
        placeholder->setAcapellaConvertingPreviewGeometry(shownTarget, targetPos, clipDur, -1.0);
        placeholder->updatePosition();
        placeholder->update();
    }

    QPointer<TrackViewState> self(this);
    connect(dialog, &AcapellaConvertConfirmDialog::vocalTranscriptAccepted, this,
        [self, source, name, placeholder, targetTrackIndex, targetPos, makeTarget, onAccepted](
            std::shared_ptr<AudioPattern>, int, int acceptedClipDur, QString version,
            AcapellaConvert::AcapellaConvertLanguage lang, bool applyPitch) {
            if (onAccepted)
                onAccepted();
            // A maker answers the track it made; no track, no request.
            const std::shared_ptr<SingTrack> target
                = makeTarget ? makeTarget() : singTrackAt(targetTrackIndex);
            AiPluginTaskAcapellaConvertScheduler *scheduler
                = AiPluginTaskAcapellaConvertScheduler::instance();
            if (!self || !scheduler || (makeTarget && !target)) {
                dropPlaceholder(self, placeholder);
                return;
            }
            const std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> attempt
                = scheduler->createBlankAttempt();
            attempt->setSource(source);
            attempt->setPendingVtObj(placeholder);
            attempt->setPatternName(name);
            attempt->setTargetPos(targetPos);
            attempt->setTargetTrack(target);
            attempt->setTargetClipDur(acceptedClipDur);
            attempt->setBackendVersion(version);
            attempt->setTargetLang(lang);
            attempt->setShouldApplyPitch(applyPitch);
            scheduler->scheduleAttempt(attempt);
        });
    connect(dialog, &QDialog::rejected, this, [self, placeholder] {
        if (self)
            self->unsetViewCursor();
        dropPlaceholder(self, placeholder);
    });
    // A placeholder that was never shown (or a dialog gone without an answer) leaves nothing
    // behind; one handed to an attempt stands in its scene and is the attempt's.
    connect(dialog, &QObject::destroyed, this, [placeholder] {
        if (placeholder && !placeholder->scene())
            placeholder->deleteLater();
    });
    queue->request(requestId, dialog);
    return true;
}

bool TrackViewState::askAcapellaConvertToNewTrack(const std::shared_ptr<AudioPattern> &pattern)
{
    TrackGraphicsScene *s = scene();
    auto *patternUIObj = s && pattern
        ? qobject_cast<PatternAudioGraphicsObject *>(s->getPatternItemFor(pattern))
        : nullptr;
    A_ASSERT(patternUIObj);
    if (!patternUIObj)
        return false;
    // The scene makes the new track below the pattern's own on acceptance only, with the
    // singer of the last sing track above it (else the default official singer), through
    // its clipboard route; a track refused at the sing-track limit drops the request.
    return s->askAcapellaConvertToNewTracks(
        {patternUIObj}, {patternUIObj->viewPos(false), patternUIObj->viewEnd(false)});
}
