// Merging what the selection covers on each track into one pattern per track: sing patterns
// by copying their notes and curves, audio tracks by rendering the range to a new file.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/UIKit/Dialog/CommonLoadingDialog.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/TrackExportAudioTask.h"
#include "Component/AudioModel/TrackExportRequest.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Used both to find the folder and to register the generated file; the two must name the same
// folder.
const QString kProcessedFolder = QStringLiteral("Processed");
// Characters of a track name kept in a file name; the pattern keeps the whole name.
constexpr int kMaxTrackNameInFileName = 64;

// The track name as one harmless file-name part: no separators, no "..", no control or
// reserved characters, at most kMaxTrackNameInFileName characters.
QString fileNamePartOf(const QString &trackName)
{
    // An empty fallback is passed on purpose: the caller puts a prefix in front, so an empty part
    // still gives a usable name.
    QString part = PathHelper::sanitizeFileName(trackName, QString());
    // Comes before the search for dots, because taking out a control character can bring two
    // single dots together.
    part.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    while (part.contains(QStringLiteral("..")))
        part.replace(QStringLiteral(".."), QString());
    // Cut last; a shortened text cannot gain a ".." it did not have. A run of four dots has
    // vanished by now, and a run of three has become one dot.
    return part.left(kMaxTrackNameInFileName);
}

// baseName + ".wav" in folder, or baseName + "-2.wav", "-3.wav" ... when taken.
QString freeWavFileName(const QDir &folder, const QString &baseName)
{
    // With X.wav and X-2.wav in the folder the result for X is X-3.wav. Counting starts at 2, as
    // the plain name stands for the first file.
    QString name = baseName + QStringLiteral(".wav");
    for (int n = 2; QFileInfo::exists(folder.absoluteFilePath(name)); ++n)
        name = QStringLiteral("%1-%2.wav").arg(baseName).arg(n);
    return name;
}

} // namespace

// Runs the whole merge as one undo step: cut at the range edges, merge sing patterns track by
// track, render and replace audio, then commit the previews and record the new selection. It can
// block in a nested event loop while audio renders.
void TrackGraphicsScene::mergeSelectedPatterns()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack)
        return;
    // While the render turns the event loop, another merge request can arrive here. It would open
    // a second macro inside the first and work on half-merged items, so it is refused.
    if (m_isMerging) {
        QOV_LOG_WARN << "mergeSelectedPatterns: a merge is still waiting for its render";
        return;
    }
    TrackViewState *state = m_trackState;
    QOV_LOG_INFO << "Merge Pattern Start.";
    m_isMerging = true;

    // Taken before the first cut, since the cuts change items and selection.
    const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(state);
    stack->beginMacro(QString());
    // A macro undoes its commands in reverse, so the command pushed first is undone last. The old
    // selection comes back only when the old patterns are there again.
    stack->push(PatternSelectCommand::constructUndoOnlySide(state, before, nullptr));

    // The edges first: the patterns the range covers in part are cut at its ticks.
    const auto [h0, h1] = state->horizontalSelectionRange();
    QList<PatternBaseGraphicsObject *> items = strictPartiallySelectedPatternItems(false);
    if (!items.isEmpty()) {
        QOV_LOG_INFO << "Split Pattern with hSel.first.";
        // For a pattern from 0 to 1920 and a range from 480 to 960, the first cut leaves 0 to 480
        // and 480 to 1920, and the second cut then divides the latter at 960. Each cut is
        // committed at once so the next query sees real patterns.
        previewSplitPattern(items, int(h0), nullptr, true);
        commitPreviews(nullptr);
        // When both edges fall on the same whole tick, a second cut would hit the place of the
        // first one.
        if (int(h0) != int(h1)) {
            QOV_LOG_INFO << "Split Pattern with hSel.second.";
            // The first cut's commands replaced the items of the patterns they touched.
            items = strictPartiallySelectedPatternItems(false);
            previewSplitPattern(items, int(h1), nullptr, true);
            commitPreviews(nullptr);
        }
    }

    QMap<int, QList<PatternBaseGraphicsObject *>> singGroups;
    // Only now, after the cuts, does "fully selected" mean everything the range covers. Audio
    // patterns are left out here; mergeSelectedAudioPatternsPerTrack gathers them itself.
    for (PatternBaseGraphicsObject *item : fullySelectedPatternItems()) {
        if (std::dynamic_pointer_cast<SingPattern>(item->pattern()))
            singGroups[item->trackIndex()].append(item);
    }
    for (auto it = singGroups.begin(); it != singGroups.end(); ++it) {
        QList<PatternBaseGraphicsObject *> &group = it.value();
        // The order in time matters for the curves: of two parts with the same offset the later
        // one in this list wins. A stable sort keeps the given order for items with equal starts.
        std::stable_sort(group.begin(), group.end(),
            [](const PatternBaseGraphicsObject *lhs, const PatternBaseGraphicsObject *rhs) {
                return lhs->viewPos(false) < rhs->viewPos(false);
            });
        mergeSelectedSingPatternsPerTrack(group);
    }

    // The render turns the event loop: the scene may be gone when it returns.
    const QPointer<TrackGraphicsScene> self(this);
    mergeSelectedAudioPatternsPerTrack();
    // With the scene gone no member may be touched, not even m_isMerging. Closing the macro is
    // still needed, or everything pushed later would end up inside it.
    if (!self) {
        stack->endMacro();
        return;
    }

    // The per-track merges only mark sources as deleted and add new items in preview; this one
    // commit turns all of it into commands. It also runs when the audio merge gave up early, so
    // merged sing patterns are kept then.
    commitPreviews(nullptr);
    // The commit has exchanged items, so their selected state is derived again from the range,
    // which has not changed.
    syncPatternSelectedStateWithSelectionRange();
    state->resetCurrentPattern();
    PatternSelectionSnapshot after = PatternSelectionSnapshot::takeSnapshot(state);
    // The recorded selection names no track and no pattern, in line with the reset of the current
    // pattern above.
    after.trackIndex = -1;
    after.pattern = nullptr;
    // Pushed last, so a redo applies it after the merged patterns are back in place.
    stack->push(PatternSelectCommand::constructRedoOnlySide(state, after, nullptr, false));
    emit state->patternSelectionChanged();
    stack->endMacro();
    m_isMerging = false;
    QOV_LOG_INFO << "Merge Pattern End.";
}

// Turns the visible parts of the given items, all on one sing track and sorted by start, into one
// new pattern that spans the selected range. Everything stays a preview until the caller commits.
void TrackGraphicsScene::mergeSelectedSingPatternsPerTrack(
    const QList<PatternBaseGraphicsObject *> &items)
{
    if (!m_trackState || items.isEmpty())
        return;
    const auto track = std::dynamic_pointer_cast<SingTrack>(items.first()->track());
    if (!track)
        return;
    QOV_LOG_INFO << "Merge SingPattern Start.";
    const auto [h0, h1] = m_trackState->horizontalSelectionRange();

    QList<std::shared_ptr<SingNoteInfo>> notes;
    QList<QList<AnchorInfo>> anchorGroups;
    // By offset from h0; a later part at the same offset replaces the earlier one.
    QMap<int, MetaParameters> curveParts;
    for (PatternBaseGraphicsObject *item : items) {
        const auto pattern = std::dynamic_pointer_cast<SingPattern>(item->pattern());
        if (!pattern)
            continue;
        // Three origins meet in this loop: notes and curves count from the pattern's pos, items
        // from the project start, and the merged pattern from h0.
        const int origin = pattern->pos();
        // The preview has to begin before its clip values are read. Its clip range is in the
        // pattern's own ticks, the same as the note positions compared below.
        item->beginPreview();
        const int clipPos = item->previewClipPos();
        const int clipEnd = clipPos + item->previewClipDur();

        for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
            // A note that starts before the visible part is not taken, even when it reaches
            // into it; one that reaches past the visible end is cut there.
            if (note->pos() < clipPos || note->pos() >= clipEnd)
                continue;
            std::shared_ptr<SingNoteInfo> record = note->info();
            // From pattern ticks to project ticks to offsets from h0: with origin 1920, a note at
            // 240 and h0 at 1440, the new position is 720.
            record->pos = int(double(note->pos() + origin) - h0);
            // A note from 720 to 1200 with the visible end at 960 keeps a length of 240.
            if (note->endPos() > clipEnd)
                record->dur = clipEnd - note->pos();
            notes.append(record);
        }

        // The visible part in the pattern's own ticks, as getParams and rangeInfo are asked for
        // it.
        const int b = item->viewPos(false) - origin;
        const int e = item->viewEnd(false) - origin;
        curveParts.insert(int(double(item->viewPos(false)) - h0), pattern->getParams(b, e));

        for (const QList<AnchorUIInfo> &group : pattern->pitchDeltaAnchors().rangeInfo(b, e)) {
            // Each group is rebuilt as a group of its own. Joining them would draw a pitch line
            // across the gap between two source patterns.
            QList<AnchorInfo> moved;
            moved.reserve(group.size());
            for (const AnchorUIInfo &point : group)
                moved.append(AnchorInfo(double(origin) + point.pos - h0, point.pitch, point.mode));
            anchorGroups.append(moved);
        }

        // Only marked here; the pattern goes when the caller commits the previews.
        item->setPreviewDeleted(true);
    }

    // The track name is filled in last, so a "%1" inside it stays plain text.
    const QString name = QStringLiteral("%1_%2_%3")
                             .arg(tr("合并"))
                             .arg(Project::instance()->getNewMergedPatternIndex())
                             .arg(track->name());
    ParametersInfo parameters;
    parameters.anchorGroups = anchorGroups;
    const int length = int(h1 - h0);
    // The pattern is placed at h0, which makes the offsets gathered above its own note positions.
    // It shows its full length, including stretches of the range where no source pattern lay.
    const auto record = std::make_shared<SingPatternInfo>(
        name, int(h0), length, 0, length, true, notes, parameters);
    const auto merged = std::dynamic_pointer_cast<SingPattern>(PatternFactory::create(record));
    if (!merged)
        return;

    PatternBaseGraphicsObject *made = PatternGraphicsObjectFactory::create(
        scaleCalcX(), m_scaleCalcY, m_trackState, track, merged, nullptr);
    if (!made)
        return;
    made->updatePosition();
    // The item must be known to the scene and in preview, or the caller's commit would not pick
    // the new pattern up.
    addPatternItem(made);
    made->beginPreview();

    // The pattern is in no track yet: these change no model object.
    merged->sortNotes();
    // Index 0 is the earliest note only after the sort above; the fixes below concern just that
    // note.
    if (merged->noteCount() > 0) {
        const std::shared_ptr<SingNote> first = merged->getNoteAt(0);
        // A first note at 60 with a breath of 120 would start breathing at -60. Its breath becomes
        // 60 long, or 0 if those 60 ticks last less than the minimum.
        if (first->brLen() > 0 && first->brPos() < 0) {
            // The breath would begin before the pattern: it begins at its start, or not at all
            // when that leaves less than the shortest breath.
            const int notePos = first->pos();
            const Project *tempo = Project::instance();
            // The minimum is a time, the position is in ticks, and the tempo may change along the
            // project. So the gap is measured between two absolute positions, with h0 added.
            const double gap = tempo->pos2Time(int(h0) + notePos) - tempo->pos2Time(int(h0));
            if (SingPatternEditUtils::SVSClientConfigs::breathMinTime() > gap)
                first->setBrLen(0);
            else
                first->setBrLen(notePos);
        }
        // A tenuto mark continues the syllable before it, which is not in this pattern.
        if (first->isTenutoNote())
            merged->deleteNote(0);
    }
    // Keys are offsets from h0 and so positions in the merged pattern; the map hands them over in
    // ascending order.
    for (auto it = curveParts.cbegin(); it != curveParts.cend(); ++it)
        merged->setParams(it.value(), it.key());
    QOV_LOG_INFO << "Merge SingPattern End.";
}

// Works in two phases around a blocking render: first one export request per touched track, then,
// only after success, the clipping of the old patterns and the creation of the new ones. Each
// early return before that leaves the patterns as they were and reports nothing to the caller.
void TrackGraphicsScene::mergeSelectedAudioPatternsPerTrack()
{
    QOV_LOG_INFO << "Merge AudioPattern Start.";
    if (!m_trackState)
        return;
    // Plain copies: the lambdas below capture them, and structured bindings can't be captured
    // by every compiler we build with.
    const auto hRange = m_trackState->horizontalSelectionRange();
    const auto vRange = m_trackState->verticalSelection();
    const double h0 = hRange.first, h1 = hRange.second;
    const int k0 = vRange.first, k1 = vRange.second;
    // Both bounds are inclusive, so k0 == k1 is a single track. The test also keeps the size of
    // the list below positive.
    if (k0 < 0 || k1 < k0)
        return;
    Project *project = Project::instance();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();

    // Only tracks with a pattern the range touches take part; a stereo pattern there makes
    // the track's file stereo. A pattern whose audio cannot be read counts as mono.
    QList<int> channelCounts(k1 - k0 + 1, 1);
    QSet<int> touchedTracks;
    for (PatternBaseGraphicsObject *item : std::as_const(m_patternItems)) {
        const auto pattern = std::dynamic_pointer_cast<AudioPattern>(item->pattern());
        // The partial test must also accept fully covered items, as the clipping pass uses the
        // same test and then looks for full cover.
        if (!pattern || !item->isPartiallySelected(false))
            continue;
        const int index = item->trackIndex();
        if (index < k0 || index > k1)
            continue;
        touchedTracks.insert(index);
        const auto metadata = model->getAudioPatternAudioMetadata(pattern);
        // The list starts at track k0, so with k0 at 2, track 4 uses slot 2. Anything but one
        // channel counts as stereo; one such pattern is enough for its track.
        if (metadata && metadata->channelCount != 1)
            channelCounts[index - k0] = 2;
    }

    const int sampleRate = int(AudioDeviceWrapper::instance()->getCurrentDeviceSampleRate());
    constexpr int kSampleFormat = 24;
    const QDir folder(RIRProjectIO::instance()->getExactProjectSamplesFolderPath(kProcessedFolder));
    QList<TrackExportRequest> requests;
    QMap<int, QString> exportedPaths;
    QMap<int, QString> patternNames;
    bool allLoaded = true;
    project->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track, long long index) {
        const int i = int(index);
        if (i < k0 || i > k1 || !touchedTracks.contains(i))
            return;
        // Looks at every pattern of the track, also those outside the range. One pattern not yet
        // loaded anywhere on a touched track drops the audio merge for all tracks, through
        // allLoaded.
        bool trackLoaded = true;
        track->foreachPattern([&trackLoaded](std::shared_ptr<AudioPattern> pattern) {
            trackLoaded = trackLoaded && pattern->loaded();
        });
        if (!trackLoaded) {
            QOV_LOG_DEBUG << "Not all patterns are loaded on track. Ignored.";
            allLoaded = false;
            return;
        }
        const QString prefix
            = QStringLiteral("%1_%2_").arg(tr("合并")).arg(project->getNewMergedPatternIndex());
        // The pattern name keeps the track name untouched; only the file name goes through the
        // cleaning.
        const QString name = prefix + track->name();
        // The track name may hold anything; in the path it is made harmless.
        const QString fileName = freeWavFileName(folder, prefix + fileNamePartOf(track->name()));
        RIRProjectIO::instance()->registerGeneratedSampleInSession(kProcessedFolder, fileName);
        const QString path = folder.absoluteFilePath(fileName);
        // Start and end are converted separately, as the length of a tick in time depends on the
        // tempo at its place.
        const double start = project->pos2Time(h0);
        const double duration = project->pos2Time(h1) - start;
        const unsigned long channels = unsigned(channelCounts.at(i - k0));
        QOV_LOG_INFO << "Request append => audio File:" << path << "with:"
                     << "channelCount:" << channels << "sampleRate:" << sampleRate
                     << "sampleFormat:" << kSampleFormat << "exportStartAt:" << start
                     << "exportDur:" << duration;
        TrackExportRequest request(
            track, start, duration, channels, sampleRate, kSampleFormat, path);
        request.setRespectActualMuteState(false);
        request.setIgnoreAudioPatternDisabledState(true);
        // The file goes back onto this same track, where track gain, pan and master gain apply
        // again at playback. Rendered in, they would count twice.
        request.setIgnoreMasterGain(true);
        request.setIgnoreTrackGainAndPan(true);
        requests.append(request);
        // Keyed by track index for the creation pass after the render, so the tracks must keep
        // their places while the dialog is open.
        exportedPaths.insert(i, path);
        patternNames.insert(i, name);
    });
    if (requests.isEmpty() || !allLoaded)
        return;
    if (sampleRate <= 0) {
        QOV_LOG_WARN << "Merge AudioPattern: no device sample rate, nothing rendered";
        return;
    }

    // The engine reports the end on the GUI thread, so the merge waits with the event loop
    // turning under an application-modal box whose cancel stops the render.
    struct Outcome
    {
        // Shared between the finish callback and this method and held by shared pointer, since the
        // callback can still run after an early return. Both flags are accessed under
        // m_mergeMutex.
        bool finished = false;
        bool succeeded = false;
    };
    const auto outcome = std::make_shared<Outcome>();
    // Guarded, like the dialog: either object may be deleted while the nested event loop runs.
    QPointer<TrackExportAudioTask> task = model->promiseExportTracks(requests);
    QWidget *window = m_trackState->view() ? m_trackState->view()->window() : nullptr;
    QPointer<CommonLoadingDialog> dialog = new CommonLoadingDialog(window);
    dialog->setTitle(tr("正在合并音频..."));
    task->connectFinished(
        this,
        [this, outcome, dialog](ExportAudioResult result) {
            {
                QMutexLocker locker(&m_mergeMutex);
                if (result == ExportAudioResult::Success) {
                    QOV_LOG_INFO << "Export Audio File: succeed.";
                    outcome->succeeded = true;
                } else if (result == ExportAudioResult::Failed) {
                    QOV_LOG_WARN << "Export Audio File: failed.";
                }
                outcome->finished = true;
                m_mergeWaitCondition.wakeAll();
            }
            // Queued: the end may come before the box shows, or from another thread.
            if (dialog) {
                QMetaObject::invokeMethod(
                    dialog.data(), [dialog] { dialog->close(); }, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
    connect(dialog, &CommonLoadingDialog::cancelClicked, dialog, [task] {
        if (task)
            task->cancel();
    });
    const QPointer<TrackGraphicsScene> self(this);
    // The dialog closes itself when the scene goes: the render then is cancelled below.
    connect(this, &QObject::destroyed, dialog, &QWidget::close);
    // Started only after the finish and cancel connections are in place, so even a task that ends
    // inside this call is noticed.
    task->handle();

    const auto hasFinished = [this, outcome] {
        QMutexLocker locker(&m_mergeMutex);
        return outcome->finished;
    };
    // A task that is already done needs no box. If it ends between this test and exec(), the
    // queued close is still waiting and is handled by the dialog's own loop.
    if (!hasFinished())
        dialog->exec();
    // From here on with the scene gone only locals may be used. The dialog may have gone with its
    // parent window; the pointer is then null and deleting it does nothing.
    if (!self) {
        if (task)
            task->cancel();
        delete dialog.data();
        return;
    }
    // The box can be closed without the task having ended; the render must not go on writing a
    // file nobody waits for.
    if (!hasFinished() && task)
        task->cancel();
    delete dialog.data();
    {
        QMutexLocker locker(&m_mergeMutex);
        // A cancelled or failed render stops here, before any audio pattern has been put into
        // preview.
        if (!outcome->finished || !outcome->succeeded)
            return;
    }

    QOV_LOG_INFO << "start clipping patterns.";
    // First pass: makes room for the result by taking the range out of each old pattern. It runs
    // before the new items are added, so those are not clipped themselves.
    project->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track, long long index) {
        if (index < k0 || index > k1)
            return;
        track->foreachPattern([&](std::shared_ptr<AudioPattern> pattern) {
            PatternBaseGraphicsObject *g = getPatternItemFor(pattern);
            if (!g || !g->isPartiallySelected(false))
                return;
            // Start, end and length of the visible part in project ticks, and the clip start in
            // the pattern's own ticks; read before any preview begins.
            const double p = g->viewPos(false);
            const double e = g->viewEnd(false);
            const double w = g->viewDur(false);
            const double c = pattern->clipPos();
            if (g->isFullySelected()) {
                g->beginPreview();
                g->setPreviewDeleted(true);
            } else if (p >= h0 && e > h1) {
                // The range covers the beginning, so the rest after h1 stays. With p 960, w 1920,
                // c 0 and h1 1920, the clip starts at 960 and lasts 960.
                g->beginPreview();
                g->setPreviewClipPos(int(h1 + c - p));
                g->setPreviewClipDur(int(w + p - h1));
            } else if (h0 > p && h1 >= e) {
                // The range covers the end, so only the clip length shrinks: with p 0 and h0 480,
                // 480 ticks remain.
                g->beginPreview();
                g->setPreviewClipDur(int(h0 - p));
            } else if (h0 > p && h0 < e && h1 > p && h1 < e) {
                // The range lies inside the pattern, which leaves two pieces. With p 0, w 1920, c
                // 0 and a range from 480 to 960, the old pattern keeps 480 ticks as the head, and
                // a copy made from its record shows 960 ticks from clip position 960.
                const std::shared_ptr<BasePattern> tail = PatternFactory::create(pattern->info());
                PatternBaseGraphicsObject *tailItem = tail
                    ? PatternGraphicsObjectFactory::create(
                        scaleCalcX(), m_scaleCalcY, m_trackState, g->track(), tail, nullptr)
                    : nullptr;
                g->beginPreview();
                g->setPreviewClipDur(int(h0 - p));
                if (tailItem) {
                    tailItem->beginPreview();
                    tailItem->setPreviewClipPos(int(h1 + c - p));
                    tailItem->setPreviewClipDur(int(p - h1 + w));
                    addPatternItem(tailItem);
                    tailItem->updatePosition();
                }
            }
        });
    });

    QOV_LOG_INFO << "create merged patterns.";
    // Second pass: one new pattern for each rendered file. Tracks in the range without a touched
    // pattern have no path and are passed over.
    project->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track, long long index) {
        const int i = int(index);
        if (!exportedPaths.contains(i))
            return;
        const QString path = exportedPaths.value(i);
        const auto record = std::make_shared<AudioPatternInfo>(
            patternNames.value(i), int(h0), 0, 0, 0, true, path, 0.0f, BeatAnalyseData());
        const auto pattern = std::make_shared<AudioPattern>(record);
        // The record is built with zeros, so the visible length is set from the range here, and
        // the model then matches the pattern's duration to the rendered file.
        pattern->setClipDur(int(h1 - h0));
        if (!model->updateAudioPatternDurWithRealDuration(pattern, project)) {
            QOVRouterToast::show(tr("无法加载音频 %1。").arg(path), QOVRouterToast::Normal, 3.0);
            return;
        }
        QOV_LOG_INFO << "create merged pattern with:" << path << h0;
        PatternBaseGraphicsObject *made = PatternGraphicsObjectFactory::create(
            scaleCalcX(), m_scaleCalcY, m_trackState, track, pattern, nullptr);
        if (!made)
            return;
        // As with the sing patterns, the item is only in preview; the commit in
        // mergeSelectedPatterns makes it part of the project.
        made->updatePosition();
        addPatternItem(made);
        made->beginPreview();
    });
}

// Needs m_trackState to be set. The merge has its own connection, apart from connectRequests, with
// the same drag check.
void TrackGraphicsScene::connectMergeRequest()
{
    connect(m_trackState, &TrackViewState::mergePatternAsked, this, [this] {
        // A drag in progress owns the patterns it moves.
        if (m_currPatternDragActionSource)
            return;
        // The merge may turn the event loop, and the scene can be destroyed meanwhile; without
        // this guard the lines after it would use a dead object.
        const QPointer<TrackGraphicsScene> self(this);
        mergeSelectedPatterns();
        if (!self)
            return;
        emit m_trackState->patternSelectionChanged();
        // The view is fetched only after the merge, so the pointer is not carried across the event
        // loop.
        TimelineView *view = m_trackState->view();
        if (view && !view->isCaretInVision())
            view->scrollCaretToHorCenter();
    });
}
