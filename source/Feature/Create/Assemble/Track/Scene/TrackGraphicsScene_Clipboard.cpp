// Copy, cut, paste, clone, delete and select all of whole patterns and of whole tracks.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QCoreApplication>
#include <QSet>
#include <QUndoCommand>

#include <algorithm>
#include <climits>
#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/PatternInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Component/Project/TrackInfo.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

void scrollCaretIntoVision(TrackViewState *state)
{
    TimelineView *view = state ? static_cast<TimelineView *>(state->view()) : nullptr;
    if (view && !view->isCaretInVision())
        view->scrollCaretToHorCenter();
}

std::shared_ptr<PatternTrack> patternTrackAt(int index)
{
    return std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(index));
}

// Asks the tracks in row order and gives the first that holds the pattern. pastePattern calls it
// after its commit and takes -1 to mean that there is no current pattern to set.
int trackIndexHolding(const std::shared_ptr<BasePattern> &pattern)
{
    const Project *project = Project::instance();
    for (int i = 0; i < project->trackCount(); ++i) {
        const std::shared_ptr<PatternTrack> track = patternTrackAt(i);
        if (track && track->containsPattern(pattern))
            return i;
    }
    return -1;
}

} // namespace

// The clip, with its selection range, is complete before a cut deletes anything, because the
// deletion removes the items and collapses the selection to the caret.
void TrackGraphicsScene::saveSelectedPatternToClipboard(bool cut)
{
    if (!m_trackState)
        return;
    // The clip holds what the selection shows of each pattern, as a cut at its edges would
    // leave it, without making that cut on the history.
    const auto [begin, end] = m_trackState->horizontalSelectionRange();
    const int beginTick = int(begin);
    const int endTick = int(end);
    PatternClip clip;
    for (PatternBaseGraphicsObject *item : std::as_const(m_patternItems)) {
        if (!item->pattern() || !item->isPartiallySelected(false))
            continue;
        const int pos = item->viewPos(false);
        const int itemEnd = item->viewEnd(false);
        // A pattern that starts before the selection is left out when too short a tail of it lies
        // behind the selection's start. The tail runs to the pattern's end, not to the
        // selection's: a pattern from 0 to 1000 under a selection from 990 has a tail of 10 ticks
        // and is skipped if kMinPatternTicks is above 10.
        if (pos < beginTick && itemEnd - beginTick < TrackUtils::kMinPatternTicks)
            continue;
        // The piece is the overlap of pattern and selection: a pattern from 100 to 500 under a
        // selection from 200 to 400 gives 200 to 400. A pattern that starts just at the
        // selection's end gives an empty piece and is skipped.
        const int pieceBegin = std::max(pos, beginTick);
        const int pieceEnd = std::min(itemEnd, endTick);
        if (pieceEnd <= pieceBegin)
            continue;
        PatternClip::Entry entry;
        entry.info = item->pattern()->info();
        // clipPos counts from the pattern's own pos, while pos keeps its place in the project. A
        // pos of 100 with a piece from 200 to 400 gives clipPos 100 and clipDur 200. pastePattern
        // relies on the unchanged pos when it shifts the pattern.
        entry.info->clipPos = pieceBegin - entry.info->pos;
        entry.info->clipDur = pieceEnd - pieceBegin;
        entry.track = item->track();
        entry.trackIndex = Project::instance()->getTrackIndex(entry.track);
        clip.patterns.append(entry);
    }
    clip.fillSelectionRangeFrom(m_trackState);

    if (cut)
        deleteSelectedPatterns();
    syncPatternSelectedStateWithSelectionRange();
    if (QOVClipboard *clipboard = QOVClipboard::instance())
        clipboard->setPatterns(clip);
}

// Splits patterns at the selection's edges, then deletes the pieces inside it, all in one macro
// and so in one undo press. With a pattern from 0 to 1000 and a selection from 400 to 600, the
// parts before 400 and after 600 stay.
void TrackGraphicsScene::deleteSelectedPatterns()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack)
        return;
    // An empty step would only take an undo press.
    if (strictPartiallySelectedPatternItems(false).isEmpty()
        && fullySelectedPatternItems().isEmpty())
        return;

    stack->beginMacro(QString());
    splitStrictPartiallySelectedPatterns(false);
    m_trackState->resetCurrentPattern();
    // Read after the split, since the pieces it makes inside the range count as fully selected
    // only now.
    const QList<PatternBaseGraphicsObject *> fully = fullySelectedPatternItems();
    if (!fully.isEmpty()) {
        auto *parent = new QUndoCommand;
        // QUndoCommand undoes its children in reverse order. As the first child, the old selection
        // is restored last, when the deleted patterns are back.
        PatternSelectCommand::constructUndoOnlySide(
            m_trackState, PatternSelectionSnapshot::takeSnapshot(m_trackState), parent);
        for (PatternBaseGraphicsObject *item : fully) {
            // The deletion is marked as a preview and turned into commands by commitPreviews.
            // Given a parent, that call adds children to it and pushes nothing itself, so the push
            // below is what puts the deletion on the stack.
            item->beginPreview();
            item->setPreviewDeleted(true);
        }
        commitPreviews(parent);
        PatternSelectionSnapshot after;
        const double caretTick = m_trackState->caretTick();
        const int caretTrack = m_trackState->caretTrack();
        after.horizontalRange = {caretTick, caretTick};
        after.verticalRange = {caretTrack, caretTrack};
        PatternSelectCommand::constructRedoOnlySide(m_trackState, after, parent, false);
        stack->push(parent);
    }
    stack->endMacro();
    scrollCaretIntoVision(m_trackState);
}

// Makes an item for each clip entry, previews it at the target and tests the limits, and then adds
// the items to the scene and commits them. trackIndex and tick say where the clip's first row and
// its start land. A refusal at any stage returns false.
bool TrackGraphicsScene::pastePattern(int trackIndex, int tick)
{
    if (m_isPasting) {
        QOV_LOG_WARN << "pastePattern called when it is pasting!!";
        return false;
    }
    m_isPasting = true;
    // Clears the flag on each return below. The return above comes before the guard exists, so a
    // nested call does not clear the flag of the paste that is still running.
    struct PastingGuard
    {
        bool &flag;
        ~PastingGuard() { flag = false; }
    } guard {m_isPasting};

    RIRUndoStack *stack = RIRUndoStack::instance();
    QOVClipboard *clipboard = QOVClipboard::instance();
    // commitPreviews works on the previews of the whole scene, so a paste in the middle of a
    // pattern drag would commit the drag's previews along with its own.
    if (!m_trackState || !stack || !clipboard || m_currPatternDragActionSource)
        return false;
    Project *project = Project::instance();
    if (trackIndex < 0 || trackIndex >= project->trackCount()) {
        QOVRouterToast::show(tr("无法在这个位置创建 Pattern。"), QOVRouterToast::Normal, 3.0);
        return false;
    }
    if (clipboard->type() != QOVClipboard::Pattern)
        return false;
    const PatternClip clip = clipboard->getPatterns();
    if (clip.patterns.isEmpty())
        return false;

    // The anchor is the start of the copied selection, so empty space before the first pattern is
    // kept. With a negative start the earliest pattern becomes the anchor instead; an entry
    // without info counts as INT_MAX and cannot win against one that has it.
    double anchorTick = clip.horizontalRange.first;
    if (anchorTick < 0) {
        int smallest = INT_MAX;
        for (const PatternClip::Entry &entry : clip.patterns)
            smallest = std::min(smallest, entry.info ? entry.info->pos : INT_MAX);
        anchorTick = smallest;
    }
    int anchorTrack = clip.verticalRange.first;
    if (anchorTrack < 0) {
        anchorTrack = INT_MAX;
        for (const PatternClip::Entry &entry : clip.patterns)
            anchorTrack = std::min(anchorTrack, entry.trackIndex);
    }

    const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(m_trackState);
    QList<PatternBaseGraphicsObject *> items;
    bool allMayCommit = true;
    for (const PatternClip::Entry &entry : clip.patterns) {
        const std::shared_ptr<BasePattern> pattern = PatternFactory::create(entry.info);
        PatternBaseGraphicsObject *item = pattern
            ? PatternGraphicsObjectFactory::create(scaleCalcX(), m_scaleCalcY, m_trackState,
                std::dynamic_pointer_cast<PatternTrack>(entry.track), pattern, nullptr)
            : nullptr;
        if (!item) {
            // One failed entry refuses the whole paste, yet the loop goes on; the items that were
            // made stay in the list for refuse to delete.
            allMayCommit = false;
            continue;
        }
        items.append(item);
        item->beginPreview();
        // An entry with pos 100 from a selection that started at 200, pasted at 1000, gets 100 -
        // 200 + 1000 = 900. With its clipPos of 100 the visible piece then starts at 1000, as
        // asked. Rows shift the same way: row 3 with anchor row 2, pasted on row 5, goes to row 6.
        item->setPreviewPos(int(double(pattern->pos()) - anchorTick + tick));
        item->setPreviewTrackIndex(entry.trackIndex + trackIndex - anchorTrack);
        allMayCommit = allMayCommit && item->canCommitPreview();
    }
    // For use before the items join the scene, since it deletes them without removing them from
    // it. It returns false so that callers can return its result directly.
    const auto refuse = [&items](const QString &text) {
        QOVRouterToast::show(text, QOVRouterToast::Normal, 3.0);
        for (PatternBaseGraphicsObject *item : std::as_const(items))
            item->deleteLater();
        return false;
    };
    if (!allMayCommit)
        return refuse(tr("无法完成操作，因为目标中有不兼容的轨道，或播放时长超过了限制。"));
    // Refused before the commit, so that a refusal leaves the history as it was.
    if (TrackUtils::singTrackCountAfterPlacing(items) > TrackUtils::kMaxSingTrackCount)
        return refuse(tr("操作后歌手轨道数量超过了数量限制，请减少到限制范围内再操作。"));
    // Every pasted item ends within the limit (canCommitPreview); only content already
    // past it could break it.
    if (project->getContentRealDurationInTime() > TrackUtils::kMaxProjectSeconds)
        return refuse(tr("操作后播放时长超过了数量限制，请减少到限制范围内再操作。"));

    clearSelection();
    // Stable, so items of equal priority keep the clip's order. The first item is now the one with
    // the highest previewPriority, not necessarily the clip's first entry, and its pattern becomes
    // the current one after the paste.
    std::stable_sort(items.begin(), items.end(), [](const auto *lhs, const auto *rhs) {
        return lhs->previewPriority() > rhs->previewPriority();
    });
    for (PatternBaseGraphicsObject *item : std::as_const(items)) {
        addPatternItem(item);
        item->setSelected(true);
        item->updatePosition();
    }
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        (*it)->previewExclusive();
    for (PatternBaseGraphicsObject *item : std::as_const(items))
        m_trackState->expandProjectWhenNeeded(item->viewEnd(false));

    stack->beginMacro(QString());
    // First in the macro, so that undo, which runs backwards, restores the selection after the
    // commit has been taken back.
    stack->push(PatternSelectCommand::constructUndoOnlySide(m_trackState, before, nullptr));
    const std::shared_ptr<BasePattern> firstPattern = items.first()->pattern();
    const bool ok = commitPreviews(nullptr);

    const double clipLength = clip.horizontalRange.first < 0
        ? 0.0
        : clip.horizontalRange.second - clip.horizontalRange.first;
    const int trackSpan
        = clip.verticalRange.first < 0 ? 0 : clip.verticalRange.second - clip.verticalRange.first;
    // A clip copied from 200 to 400 and pasted at 1000 selects 1000 to 1200; rows 2 to 4 pasted on
    // row 5 select 5 to 7. Without a recorded range the length is 0 and the selection is empty.
    m_trackState->setHorizontalSelectionRange({double(tick), tick + clipLength}, 0);
    m_trackState->setVerticalSelection({trackIndex, trackIndex + trackSpan});
    syncPatternSelectedStateWithSelectionRange();
    PatternSelectionSnapshot after = PatternSelectionSnapshot::takeSnapshot(m_trackState);
    // Looked up after the commit, when a track holds the pattern. Index and pattern go together:
    // if no track has it, the index is -1 and the pattern null.
    after.trackIndex = trackIndexHolding(firstPattern);
    after.pattern = after.trackIndex >= 0 ? firstPattern : nullptr;
    stack->push(PatternSelectCommand::constructRedoOnlySide(m_trackState, after, nullptr, false));
    stack->endMacro();

    // Should the estimate above miss a case, the paste is still taken back.
    if (project->getSingTrackCount() > TrackUtils::kMaxSingTrackCount) {
        QOVRouterToast::show(tr("操作后歌手轨道数量超过了数量限制，请减少到限制范围内再操作。"),
            QOVRouterToast::Normal, 3.0);
        // Needs endMacro to have run, as QUndoStack does not undo while a macro is open. The one
        // call takes back the whole paste, selection included.
        stack->undo();
        return false;
    }
    if (project->getContentRealDurationInTime() > TrackUtils::kMaxProjectSeconds) {
        QOVRouterToast::show(tr("操作后播放时长超过了数量限制，请减少到限制范围内再操作。"),
            QOVRouterToast::Normal, 3.0);
        stack->undo();
        return false;
    }
    scrollCaretIntoVision(m_trackState);
    return ok;
}

// Pastes the copy right behind the selection, from its first row on: a selection from 200 to 400
// is cloned to 400. The work goes through the clipboard, so its state is saved first and restored
// afterwards, also when the paste is refused.
void TrackGraphicsScene::cloneSelectedPatterns()
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (!m_trackState || !clipboard || !m_trackState->havePartiallyPatternSelection(false))
        return;
    const int firstTrack = m_trackState->verticalSelection().first;
    const int endTick = int(m_trackState->horizontalSelectionRange().second);
    clipboard->saveState();
    saveSelectedPatternToClipboard(false);
    pastePattern(firstTrack, endTick);
    clipboard->restoreState();
}

void TrackGraphicsScene::selectAllPattern()
{
    if (!m_trackState)
        return;
    for (PatternBaseGraphicsObject *item : std::as_const(m_patternItems)) {
        // Placeholders and ghosts take no part in selection.
        if (!item->shouldBeActionTransparent())
            item->setSelected(true);
    }
    // Must follow the loop, since the range is built from the items' selected flags.
    buildSelectionRangeFromPatternSelectedState();
    const QList<PatternBaseGraphicsObject *> selected = selectedPatternItems();
    if (selected.isEmpty() || !selected.first()->track())
        m_trackState->resetCurrentPattern();
    else
        m_trackState->setCurrentPattern(selected.first()->track(), selected.first()->pattern());
}

// ---- whole tracks ----------------------------------------------------------------------

namespace {

// A copy of a track never comes back armed for recording.
std::shared_ptr<TrackInfo> unarmedRecordOf(const std::shared_ptr<BaseTrack> &track)
{
    std::shared_ptr<TrackInfo> record = track->info();
    if (record)
        record->record = false;
    return record;
}

QString singTrackLimitText()
{
    // A free function has no tr, so the context is named by hand. Qt finds a translation by
    // context and source text together, and a change to either loses it.
    return QCoreApplication::translate("TrackUtils", "歌手轨道数量已经到达上限。");
}

} // namespace

// The records are on the clipboard before the cut deletes anything. If deleteSelectedTrack
// refuses, the cut has worked as a copy.
void TrackGraphicsScene::saveSelectedTrackToClipboard(bool cut)
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (!m_trackState || !clipboard)
        return;
    const QList<std::shared_ptr<BaseTrack>> tracks = m_trackState->selectedTracks();
    // Nothing selected leaves what the user copied before.
    if (tracks.isEmpty())
        return;
    TrackClip records;
    for (const std::shared_ptr<BaseTrack> &track : tracks) {
        if (std::shared_ptr<TrackInfo> record = unarmedRecordOf(track))
            records.append(record);
    }
    clipboard->setTrack(records);
    if (cut)
        deleteSelectedTrack();
}

// index is the row the first pasted track takes. trackCount itself is allowed and appends behind
// the last track.
void TrackGraphicsScene::pasteTrack(int index)
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    RIRUndoStack *stack = RIRUndoStack::instance();
    const Project *project = Project::instance();
    if (index < 0 || index > project->trackCount()) {
        QOV_LOG_WARN << "being called with invalid index: " << index
                     << " while trackCount=" << project->trackCount() << ". Ignored.";
        return;
    }
    if (!m_trackState || !clipboard || !stack || clipboard->type() != QOVClipboard::Track)
        return;
    const TrackClip records = clipboard->getTrack();
    if (records.isEmpty())
        return;
    const int singCount = int(std::count_if(records.cbegin(), records.cend(),
        [](const auto &record) { return record && record->type() == TrackTypeNS::Sing; }));
    if (!TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(
            singCount + project->getSingTrackCount(), singTrackLimitText()))
        return;

    QList<std::shared_ptr<BaseTrack>> tracks;
    // Built back to front because each track is inserted at the same index and pushes the earlier
    // ones down. Records A, B, C pasted at 2 are added as C, B, A and end with A on 2, B on 3 and
    // C on 4.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (std::shared_ptr<BaseTrack> track = *it ? TrackFactory::create(*it) : nullptr)
            tracks.append(track);
    }
    if (tracks.isEmpty())
        return;
    TrackSelectionSnapshot after;
    for (int i = 0; i < tracks.size(); ++i)
        after.selectedTrackIDs.append(index + i);
    auto *parent = new QUndoCommand;
    // First: undoing an insertion deselects its row, which would eat into the selection
    // this command brings back.
    new TrackSelectCommand(
        m_trackState, TrackSelectionSnapshot::takeSnapshot(m_trackState), after, parent);
    for (const std::shared_ptr<BaseTrack> &track : std::as_const(tracks))
        new TrackAddCommand(m_trackState, track, index, parent, false);
    stack->push(parent);
}

void TrackGraphicsScene::cloneSelectedTrack()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack)
        return;
    const QList<int> ids = m_trackState->selectedTrackIDs();
    const Project *project = Project::instance();
    QList<std::shared_ptr<BaseTrack>> tracks;
    for (int id : ids)
        tracks.append(project->getTrackAt(id));
    if (tracks.isEmpty() || tracks.contains(nullptr))
        return;
    const int singCount = int(std::count_if(tracks.cbegin(), tracks.cend(),
        [](const auto &track) { return track->type() == TrackTypeNS::Sing; }));
    if (!TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(
            singCount + project->getSingTrackCount(), singTrackLimitText()))
        return;

    TrackSelectionSnapshot after;
    // Each copy goes directly below its original, which the earlier copies have already moved down
    // by k rows. Rows 1 and 3 give 2 and 5: once the first copy is in, row 3 has become row 4.
    // This needs ids in ascending order and the additions run in that order.
    for (int k = 0; k < ids.size(); ++k)
        after.selectedTrackIDs.append(ids.at(k) + k + 1);
    auto *parent = new QUndoCommand;
    // First, as in pasteTrack.
    new TrackSelectCommand(
        m_trackState, TrackSelectionSnapshot::takeSnapshot(m_trackState), after, parent);
    for (int k = 0; k < ids.size(); ++k)
        new TrackAddCommand(m_trackState, TrackFactory::create(unarmedRecordOf(tracks.at(k))),
            after.selectedTrackIDs.at(k), parent, false);
    stack->push(parent);
}

void TrackGraphicsScene::deleteSelectedTrack()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack)
        return;
    const QList<std::shared_ptr<BaseTrack>> tracks = m_trackState->selectedTracks();
    if (tracks.isEmpty())
        return;
    Project *project = Project::instance();
    if (tracks.size() == project->trackCount()) {
        QOVRouterToast::show(tr("轨道不能全部删除！"), QOVRouterToast::Normal, 3.0);
        return;
    }
    if (m_trackState->isRecording()
        && std::any_of(tracks.cbegin(), tracks.cend(), [](const auto &track) {
               const auto audio = std::dynamic_pointer_cast<AudioTrack>(track);
               return audio && audio->record();
           })) {
        QOVRouterToast::show(
            tr("录音中不能删除录音轨道，请结束录音后再试。"), QOVRouterToast::Normal, 3.0);
        return;
    }

    const TrackSelectionSnapshot trackBefore = TrackSelectionSnapshot::takeSnapshot(m_trackState);
    auto *parent = new QUndoCommand;
    PatternSelectCommand::constructUndoOnlySide(
        m_trackState, PatternSelectionSnapshot::takeSnapshot(m_trackState), parent);
    // Goes from the end of the list, so that undo, which runs the children backwards, restores the
    // tracks in the list's order.
    for (auto it = tracks.crbegin(); it != tracks.crend(); ++it)
        new TrackDeleteCommand(m_trackState, *it, parent, false);
    // The row above the first selected one: deleting 3 and 4 selects 2. For row 0 the -1 is raised
    // to 0, where the first remaining track then stands. first() needs a non-empty list, which the
    // test of tracks above ensures.
    const int above = std::max(m_trackState->selectedTrackIDs().first() - 1, 0);
    PatternSelectionSnapshot after;
    const double begin = m_trackState->horizontalSelectionRange().first;
    after.horizontalRange = {begin, begin};
    after.verticalRange = {above, above};
    PatternSelectCommand::constructRedoOnlySide(m_trackState, after, parent, false);
    TrackSelectionSnapshot trackAfter;
    trackAfter.selectedTrackIDs = {above};
    // Behind the deletions, so that redo applies the new row to the shortened list of tracks.
    new TrackSelectCommand(m_trackState, trackBefore, trackAfter, parent);
    stack->push(parent);
}

void TrackGraphicsScene::selectAllTracks()
{
    if (!m_trackState)
        return;
    QList<int> ids;
    for (int i = 0; i < Project::instance()->trackCount(); ++i)
        ids.append(i);
    m_trackState->setSelectedTrackIDs(ids);
}
