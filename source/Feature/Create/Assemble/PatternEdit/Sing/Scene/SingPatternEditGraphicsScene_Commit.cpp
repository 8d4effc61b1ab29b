/*
 * Turns the previews held by the note items into undoable edits, or drops them. A commit gathers
 * the note changes, then moves the parameter curves and pitch anchors under those notes, all as
 * children of one command group. The remaining methods keep shadows, recorded selection curves,
 * consonant lengths and pattern length in step with such edits. Methods that take a command parent
 * leave pushing to the caller; commitPreviews and hideShadows push by themselves when given none.
 * Selection curves must be recorded before the commit that is to move them, and range curves taken
 * before a commit are put back after it.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QUndoCommand>

#include <algorithm>
#include <numeric>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Moves the anchors in place, so the caller's list is changed. With dx 480 and dp 2, an anchor at
// position 100 and pitch 60 ends at 580 and 62.
void shiftAnchors(QList<QList<AnchorUIInfo>> &groups, int dx, int dp)
{
    for (QList<AnchorUIInfo> &group : groups) {
        for (AnchorUIInfo &anchor : group) {
            anchor.pos += dx;
            anchor.pitch += dp;
        }
    }
}

} // namespace

// With a parent, the new group becomes its child and the caller pushes the parent. Without one,
// the group is pushed here, or deleted if it holds no change.
void SingPatternEditGraphicsScene::commitPreviews(QUndoCommand *commandParent)
{
    SingPatternEditState *state = m_singState;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    const NoteItemList items = m_noteItemViewSortCache.items;

    // Runs ahead of the checks below, so the range preview is committed even when the note
    // previews end up discarded.
    commitPreviewHorizontalSelectionRange();

    // Nothing to commit leaves nothing under the caller's parent either: a gesture that
    // changed no note (a click, a right click) must not become an undo step.
    const bool anyChange = std::any_of(items.cbegin(), items.cend(),
        [](const SingNoteGraphicsObject *item) { return item->isPreview() && item->previewDirty(); });
    // One note that cannot be committed refuses the whole edit, so a gesture is never applied to
    // just some of its notes.
    const bool refused
        = std::any_of(items.cbegin(), items.cend(), [](const SingNoteGraphicsObject *item) {
              return item->isPreview() && !item->canCommitPreview();
          });
    if (!pattern || items.isEmpty() || !anyChange || refused) {
        discardPreviews();
        return;
    }

    auto *group = new NoteCommandGroup(state, commandParent);
    // Being created first, this container is the group's first child and is present even when
    // empty. That is why the test before the push asks for more than one child.
    auto *breathParent = new QUndoCommand(group);
    for (SingNoteGraphicsObject *item : items)
        item->moveAndTrimBreath(breathParent);

    m_noteItems = m_noteItemViewSortCache.items;
    m_lastResortBase = SingPatternEditEnums::View;

    AnchorGroups &anchors = pattern->pitchDeltaAnchors();
    // Lists are paired by index: a deletion range with the parameters it held, and a move target
    // with its source. Targets hold what the pattern has at the destination now, sources what it
    // has at the origin.
    QList<RangeF> deletionRanges;
    QList<MetaParameters> deletedParams;
    QList<MetaParameters> moveTargets;
    QList<MetaParameters> moveSources;
    // One entry per travelling note (and the selection): its groups, already shifted.
    QList<QList<QList<AnchorUIInfo>>> anchorCopies;
    QList<AnchorChangeInfo *> anchorChanges;
    // The shift of the last committed note, which is also applied to the recorded selection curves
    // after the loop.
    int lastDx = 0;
    int lastDp = 0;

    for (SingNoteGraphicsObject *item : items) {
        if (!item->isPreview())
            continue;
        // Only changed notes are committed; the others just leave their preview.
        if (!item->previewDirty()) {
            item->discardPreview();
            continue;
        }
        const std::shared_ptr<SingNote> note = item->note();
        // Taken before the note is committed, because the shift is the difference between preview
        // and note: a note at 480 previewed at 960 gives 480.
        const int dx = item->previewPos() - note->pos();
        const int dp = item->previewPitch() - note->pitch();
        // The note's own extent with its breath or head consonants, never reaching back
        // into the note before it.
        const int sourceStart = std::max(note->startPos(), pattern->lastNoteEnd(note));
        const int sourceEnd = note->endPos();
        deletionRanges.append(RangeF(sourceStart, sourceEnd));
        deletedParams.append(pattern->getParams(sourceStart, sourceEnd));
        // A deleted note still has its old extent cleared through the lists above, but it carries
        // no curves to a new place.
        if (!item->isPreviewDelete() && !item->previewShadowDelete()) {
            const int h = item->previewHeadConsonantSumLen();
            const int previewEnd = item->previewEnd();
            // The window starts h ticks early to take in the head consonants. With the note at
            // 480, its preview from 960 to 1440 and h 30, the target is 930 to 1440 and the source
            // 450 to 960, both 510 ticks long.
            moveTargets.append(pattern->getParams(item->previewPos() - h, previewEnd));
            moveSources.append(pattern->getParams(note->pos() - h, previewEnd - dx));
            // Anchors are copied while the pattern still has them all; the deletions wait until
            // after the loop, so one note's old extent cannot be wiped before another note has
            // read from it.
            QList<QList<AnchorUIInfo>> moved
                = anchors.rangeInfo(double(note->pos() - h), double(previewEnd - dx));
            shiftAnchors(moved, dx, dp);
            anchorCopies.push_back(moved);
        }
        item->commitPreview(group);
        item->update();
        lastDx = dx;
        lastDp = dp;
    }

    if (m_selectParamsRecorded && m_shouldMoveSelectParams) {
        // Shifts the recorded anchors themselves, so a record is good for a single commit.
        // Clearing the flag below keeps a later commit from shifting them again.
        shiftAnchors(m_selectAnchors, lastDx, lastDp);
        anchorCopies.push_back(m_selectAnchors);
        deletionRanges.append(m_selectParamsRange);
        deletedParams.append(m_selectParams);
        moveTargets.append(pattern->getParams(
            int(m_selectParamsRange.start + lastDx), int(m_selectParamsRange.end + lastDx)));
        moveSources.append(m_selectParams);
    }
    m_selectParamsRecorded = false;

    if (!deletedParams.isEmpty())
        new FacePDeleteCommand(state, deletedParams, group);
    if (!moveTargets.isEmpty())
        new FacePChangeCommand(state, moveTargets, moveSources, group);
    // All deletions come before any copy is laid down. For a note moved from 480..960 to
    // 600..1080, the reverse order would wipe the new anchors between 600 and 960.
    for (const RangeF &range : std::as_const(deletionRanges))
        anchors.deleteRange(range.start, range.end, &anchorChanges);
    for (const QList<QList<AnchorUIInfo>> &copy : std::as_const(anchorCopies)) {
        if (!copy.isEmpty())
            anchors.cover(copy, &anchorChanges);
    }
    if (!anchorChanges.isEmpty())
        new NotePitchAnchorCommand(state, anchorChanges, group, false);

    if (!commandParent) {
        // Previews that changed nothing leave no step behind (the breath container is
        // always there).
        const bool changed = group->childCount() > 1 || breathParent->childCount() > 0;
        // Pushing hands the group to the stack. Otherwise it is deleted here, and its child
        // commands go with it.
        RIRUndoStack *stack = state->undoStack();
        if (changed && stack)
            stack->push(group);
        else
            delete group;
    }

    // The items were put in view order above for the commit; this returns them to the order of the
    // notes themselves.
    relayoutObjects();
    resortNoteItems(SingPatternEditEnums::Entity);
    if (SingPatternEditView *view = state->view())
        view->visionUpdate();
}

// Covers both the ordinary note items and the temporary drag copies, and finally the preview of
// the horizontal range. Items without a preview are left alone.
void SingPatternEditGraphicsScene::discardPreviews()
{
    const NoteItemList items = m_noteItems;
    for (SingNoteGraphicsObject *item : items) {
        if (item->isPreview())
            item->discardPreview();
    }
    const NoteItemList copies = m_dragCopyPreviewItems;
    for (SingNoteGraphicsObject *item : copies) {
        if (item->isPreview())
            item->discardPreview();
    }
    relayoutObjects();
    if (m_singState && m_singState->view())
        m_singState->view()->visionUpdate();
    discardPreviewHorizontalSelectionRange();
}

// Works into the given parent, or into a temporary command that is pushed only if it gained
// children. Invalid vibratos are removed and drag copies cleared before the shadows are hidden.
void SingPatternEditGraphicsScene::hideShadows(QUndoCommand *commandParent)
{
    const NoteItemList items = m_noteItemViewSortCache.items;
    QUndoCommand *collector = commandParent ? commandParent : new QUndoCommand();
    for (SingNoteGraphicsObject *item : items)
        item->removeInvalidVibrato(collector);
    clearDragCopyPreviewNoteItems();
    for (SingNoteGraphicsObject *item : items)
        item->hideShadow(collector);
    if (!commandParent) {
        RIRUndoStack *stack = m_singState ? m_singState->undoStack() : nullptr;
        if (collector->childCount() > 0 && stack)
            stack->push(collector);
        else
            delete collector;
    }
    resortNoteItems(SingPatternEditEnums::Entity);
}

// Remembers the items whose shadow came back, replacing the previous list. A move then continues
// in snapshot order, any other use in entity order.
void SingPatternEditGraphicsScene::revertShadows(bool isMoving)
{
    m_lastShadowRevertedNotes.clear();
    const NoteItemList items = m_noteItems;
    for (SingNoteGraphicsObject *item : items) {
        if (item->revertShadow(isMoving))
            m_lastShadowRevertedNotes.append(item);
    }
    resortNoteItems(isMoving ? SingPatternEditEnums::Snapshot : SingPatternEditEnums::Entity);
}

// Needs a parent, since it never pushes by itself. With an unselected group A before a selected B
// and an unselected C last, all showing shadows, A keeps its shadow and C loses it.
void SingPatternEditGraphicsScene::hideShadowOnNotSelectedNotes(QUndoCommand *commandParent)
{
    if (!commandParent) {
        A_ASSERT(commandParent);
        A_UNREACHABLE();
    }
    const QList<SingNoteGroupUI> groups = SingNoteGroupUI::getNoteGroupUIs(m_singState, false);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const SingNoteGroupUI &group = groups.at(i);
        if (group.allSelected() || !group.showShadow())
            continue;
        // A shadow just before a selected group may still come back when that group moves.
        const bool last = i + 1 == groups.size();
        if (last || !groups.at(i + 1).allSelected())
            group.hideShadow(commandParent);
    }
}

void SingPatternEditGraphicsScene::recordSelectParams()
{
    SingPatternEditState *state = m_singState;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern)
        return;
    const auto range = state->horizontalSelectionRange();
    // The fraction is dropped before the extension is subtracted: a range from 480.7 with an
    // extension of 30 starts at 450.
    const int start = int(double(int(range.first)) - state->horizontalSelectionExtend());
    const int end = int(range.second);
    m_selectParams = pattern->getParams(start, end);
    m_selectAnchors = pattern->pitchDeltaAnchors().rangeInfo(start, end);
    m_selectParamsRange = RangeF(start, end);
    m_selectParamsRecorded = true;
}

// The rounding is done in view order, and the order in force before is saved first so that it can
// be restored at the end. Tenuto items are skipped.
void SingPatternEditGraphicsScene::reRoundAllConsontantLength()
{
    const ResortBase previous = m_lastResortBase;
    resortNoteItems(SingPatternEditEnums::View);
    const NoteItemList items = m_noteItems;
    for (SingNoteGraphicsObject *item : items) {
        if (!item->viewIsTenuto())
            item->reRoundConsonantLength();
    }
    resortNoteItems(previous);
}

void SingPatternEditGraphicsScene::expandPatternWhenNeeded(int tick)
{
    SingPatternEditState *state = m_singState;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    // The pattern only ever grows here: with a duration of 1920, tick 1900 changes nothing and
    // tick 2400 becomes the new duration.
    if (!pattern || pattern->dur() >= tick)
        return;
    pattern->setDur(tick);
    if (TrackViewState *trackState = TrackViewState::aliveObject())
        trackState->pianoViewPatternExtended(state->currTrack(), pattern);
    setTickDur(tick);
    invalidate(sceneRect(), QGraphicsScene::AllLayers);
    update();
    if (SingPatternEditView *view = state->view())
        view->fakeResize();
}

// Reads without changing the pattern. With no current pattern the result has its bounds set but
// empty curves.
SingPatternEditGraphicsScene::RangeCurves SingPatternEditGraphicsScene::takeRangeCurves(
    int begin, int end) const
{
    RangeCurves curves;
    curves.begin = begin;
    curves.end = end;
    if (const std::shared_ptr<SingPattern> pattern = m_singState ? m_singState->currPattern() : nullptr) {
        curves.params = pattern->getParams(begin, end);
        curves.anchors = pattern->pitchDeltaAnchors().rangeInfo(begin, end);
    }
    return curves;
}

void SingPatternEditGraphicsScene::restoreRangeCurves(
    const RangeCurves &curves, QUndoCommand *commandParent)
{
    SingPatternEditState *state = m_singState;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern || !commandParent)
        return;
    // The same parameters go in on both sides, unlike in commitPreviews, so the command serves to
    // write the taken curve back.
    new FacePChangeCommand(state, {curves.params}, {curves.params}, commandParent);
    // Call this after commitPreviews: that method deletes anchors directly as it runs, so anchors
    // covered earlier could be deleted again.
    QList<AnchorChangeInfo *> anchorChanges;
    if (!curves.anchors.isEmpty())
        pattern->pitchDeltaAnchors().cover(curves.anchors, &anchorChanges);
    if (!anchorChanges.isEmpty())
        new NotePitchAnchorCommand(state, anchorChanges, commandParent, false);
}

