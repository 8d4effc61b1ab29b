/*
 * Moves notes, parameter curves and pitch anchors between the current pattern, the clipboard and
 * the undo stack. A copy packs the selected range into a NoteClip; a paste shifts that clip by the
 * distance from the clip's start to the target tick, and a clip without notes takes the shorter
 * curves-only path. Cloning is a copy followed by a paste, and cutting is a copy followed by a
 * delete. The model, the graphics items and the selection state change together, so selection
 * snapshots are taken at fixed points around the edits, and undo macros join the resulting
 * commands into single steps.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QString>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Key in the clip's extras for how far the range start moved when a copy widened the selection to
// whole groups.
const QString kGroupCopyOffsetKey = QStringLiteral("groupCopyOffset");

// The clip when the clipboard holds notes' content, else nothing.
bool copyNoteClip(NoteClip *clip)
{
    // The clip is written on success alone; after false it is unchanged and both callers return at
    // once.
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (!clipboard || clipboard->type() != QOVClipboard::Note)
        return false;
    *clip = clipboard->getNotes();
    return true;
}

// Writes the clip's anchor groups, moved by offset, into the pattern's anchors: each
// replacing what lies under it (cover) or added beside it; gives what changed.
QList<AnchorChangeInfo *> placeAnchorGroups(
    AnchorGroups &anchors, const QList<QList<AnchorUIInfo>> &groups, double offset, bool cover)
{
    QList<AnchorChangeInfo *> changes;
    // The group is taken by value, so shifting its anchors leaves the clip's own positions as they
    // were.
    for (QList<AnchorUIInfo> group : groups) {
        if (group.isEmpty())
            continue;
        // The offset is target tick minus clip start: with a clip starting at 480 and pasted at
        // 1000, it is 520 and an anchor at 500 lands at 1020.
        for (AnchorUIInfo &anchor : group)
            anchor.pos += offset;
        if (cover)
            anchors.cover({group}, &changes);
        else
            anchors.insert(group, &changes);
    }
    return changes;
}

// The pattern's present curves where the clip's curves land, replaced by them.
FacePChangeCommand *makeParamsPasteCommand(SingPatternEditState *state,
    const std::shared_ptr<SingPattern> &pattern, const MetaParameters &params, double offset,
    QUndoCommand *parent)
{
    // The sums are truncated to whole ticks, so a start of 470 with an offset of 479.5 gives 949.
    // These bounds pick the present curves that the command is given as its old state.
    const int start = int(params.start() + offset);
    const int end = int(params.end() + offset);
    // The command belongs to the parent, which is why both callers ignore the returned pointer.
    return new FacePChangeCommand(
        state, QList<MetaParameters>{pattern->getParams(start, end)}, {params}, parent);
}

// Records anchor changes already made. None: no command, whose undo and redo would only
// switch the toolbar back to the tool of that moment.
void addAnchorCommand(
    SingPatternEditState *state, const QList<AnchorChangeInfo *> &changes, QUndoCommand *parent)
{
    // Ownership passes to the parent command, so it must not be null. The last argument goes with
    // changes that the pattern's anchors already hold.
    if (!changes.isEmpty())
        new NotePitchAnchorCommand(state, changes, parent, false);
}

} // namespace

// Pastes the clipboard at a tick. The new notes are added to the pattern, shown as previews and
// taken out again; the commands gathered in one group then make the lasting change when the group
// is pushed.
void SingPatternEditGraphicsScene::pasteNotes(int tick)
{
    SingPatternEditState *state = m_singState;
    NoteClip clip;
    if (!state || !copyNoteClip(&clip))
        return;
    // An open lyric editor is cancelled once there is a clip to paste, so an unsuitable clipboard
    // leaves the editing alone, while a tick outside the pattern still ends it.
    if (m_lyricEditingNote) {
        if (NoteLRCEditBaseProxyItem *editor = m_lyricEditingNote->activeLRCEditItem())
            editor->cancelEdit();
    }
    // Without notes the paste goes to the caret, not to the given tick, and pasteParams() reads
    // the clipboard again for itself.
    if (clip.notes.isEmpty()) {
        pasteParams(state->caretTick());
        return;
    }
    const std::shared_ptr<SingPattern> pattern = state->currPattern();
    // A tick equal to the pattern's duration is accepted.
    if (!pattern || tick < 0 || tick > pattern->dur())
        return;

    const int parkedOffset = pattern->dur();
    const double offset = double(tick) - clip.range.start;

    // Must come before the selection is cleared, as undo returns to this state.
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    clearSelection();
    state->clearHorizontalSelectionRange();
    hideShadows(nullptr);

    // The notes enter the pattern beyond its end, where they meet no note, and reach their
    // place as previews, so that the notes they land on are cut or hidden as by a drag.
    QList<std::shared_ptr<SingNote>> newNotes;
    NoteItemList newItems;
    for (const std::shared_ptr<SingNoteInfo> &copied : std::as_const(clip.notes)) {
        if (!copied)
            continue;
        // A fresh copy of the info is moved, so the clip's info keeps its position and the same
        // clip can be pasted again.
        auto info = std::make_shared<SingNoteInfo>(*copied);
        info->pos += parkedOffset;
        auto note = std::make_shared<SingNote>(info);
        state->addNoteInCurrPattern(note);
        auto *item = new SingNoteGraphicsObject(state, scaleCalcX(), m_scaleCalcY, note, nullptr);
        addNoteItem(item);
        item->beginPreview();
        // Takes the parking shift off and puts the clip's start on the tick. With a duration of
        // 1920, a note copied from 600, a clip start of 480 and a tick of 960, the view position
        // 2520 becomes 2520 - 1920 - 480 + 960 = 1080, still 120 after the start.
        item->setPreviewPos(int(double(item->viewPos() - parkedOffset) - clip.range.start + tick));
        item->setSelected(true);
        newNotes.append(note);
        newItems.append(item);
    }
    resortNoteItems(SingPatternEditEnums::Entity);
    for (auto it = newItems.crbegin(); it != newItems.crend(); ++it) {
        (*it)->previewExclusive();
        (*it)->refresh(QRectF(), false);
    }
    if (!newItems.isEmpty())
        newItems.last()->expandPatternWhenNeeded();
    // Takes the parked notes out of the pattern. Their items stay in newItems, since the previews
    // are still to be committed.
    for (auto it = newNotes.crbegin(); it != newNotes.crend(); ++it)
        state->deleteNoteInCurrPattern(*it);

    // Only the paste's own parked notes may be left over; notes the pattern held beyond its
    // end before the paste are the user's and stay.
    for (qsizetype i = newNotes.size() - 1; i >= 0; --i) {
        const std::shared_ptr<SingNote> &note = newNotes.at(i);
        if (!pattern->contains(note))
            continue;
        QOV_LOG_WARN << "Note still beyond pattern's end:"
                     << QStringLiteral("[(%1) pos=%2, end=%3, pattern pos:%4, pattern clipPos:%5, "
                                       "pattern clipDur:%6, pattern dur:%7], removed.")
                            .arg(quintptr(note.get()), 0, 16)
                            .arg(note->pos())
                            .arg(note->endPos())
                            .arg(pattern->pos())
                            .arg(pattern->clipPos())
                            .arg(pattern->clipDur())
                            .arg(pattern->dur());
        if (SingNoteGraphicsObject *item = m_noteItemLookupTable.value(note)) {
            removeNoteItem(item);
            // The item must leave newItems before it is deleted, or the later clean-up loop would
            // delete it a second time.
            newItems.removeOne(item);
            delete item;
        }
        state->deleteNoteInCurrPattern(note);
    }

    resortNoteItems(SingPatternEditEnums::Entity);
    reRoundAllConsontantLength();
    // Taken while the new items are still selected, so that the selection can be put back after
    // those items are gone.
    SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);

    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->beginMacro(QString());
    // The group is filled completely before it is pushed, because pushing runs its redo.
    auto *group = new NoteCommandGroup(state, nullptr);
    commitPreviews(group);

    // Here the clip's anchors replace those beneath them; pasteParams() adds them beside the
    // present ones instead.
    const QList<AnchorChangeInfo *> anchorChanges
        = placeAnchorGroups(pattern->pitchDeltaAnchors(), clip.anchorGroups, offset, true);
    addAnchorCommand(state, anchorChanges, group);
    makeParamsPasteCommand(state, pattern, clip.params, offset, group);

    // The group's redo brings the notes back with items of their own.
    clearSelection();
    for (SingNoteGraphicsObject *item : std::as_const(newItems)) {
        removeNoteItem(item);
        delete item;
    }
    stack->push(group);
    // Has to follow the push, when the pasted notes exist again and can be selected.
    after.apply(state, SingNoteSelectionSnapshot::NoteSelection);

    const double start = double(tick);
    // The selected range starts at the tick and keeps the clip's length: a clip of 480 to 960
    // pasted at 1000 selects 1000 to 1480.
    after.horizontalSelectionRange = {start, start + (clip.range.end - clip.range.start)};
    // Worked out from the selected notes, so it needs the selection applied just above.
    after.horizontalSelectionExtend = state->getHorizontalExtendFromSelectedNotes(start);
    stack->push(new NoteSelectCommand(state, before, after, nullptr));
    stack->endMacro();
    scrollCaretIntoVision();
}

// Pastes curves and anchors without notes. The anchors are changed at once and then recorded, and
// the whole paste is a single parent command, so no macro is needed.
void SingPatternEditGraphicsScene::pasteParams(int tick)
{
    SingPatternEditState *state = m_singState;
    NoteClip clip;
    if (!state || !copyNoteClip(&clip))
        return;
    const std::shared_ptr<SingPattern> pattern = state->currPattern();
    if (!pattern || tick < 0 || tick > pattern->dur())
        return;
    const double offset = double(tick) - clip.range.start;

    const QList<AnchorChangeInfo *> anchorChanges
        = placeAnchorGroups(pattern->pitchDeltaAnchors(), clip.anchorGroups, offset, false);

    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    clearSelection();
    SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    // The new range is set in the snapshot, not in the state; the selection command carries it. It
    // spans the curves, so it can begin before the tick when they include a lead-in.
    after.horizontalSelectionRange
        = {double(clip.params.start()) + offset, double(clip.params.end()) + offset};

    auto *parent = new QUndoCommand();
    addAnchorCommand(state, anchorChanges, parent);
    makeParamsPasteCommand(state, pattern, clip.params, offset, parent);
    // Children redo in the order they were added and undo in reverse, so the selection changes
    // last on redo and first on undo.
    new NoteSelectCommand(state, before, after, parent);
    RIRUndoStack::instance()->push(parent);
    scrollCaretIntoVision();
}

// Fills the clipboard from the selection and, for a cut, deletes what was copied. Notes are
// included when some are selected and the action focus is on notes; otherwise the clip holds
// curves and anchors, which pasteNotes() recognises by its empty note list.
void SingPatternEditGraphicsScene::saveSelectionToClipboard(bool cut)
{
    SingPatternEditState *state = m_singState;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (!pattern || !clipboard)
        return;
    hideShadows();
    NoteClip clip;
    clip.range = RangeF(0.0, 0.0);
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);

    NoteItemList selected = selectedNoteItems();
    const ActionFocus *focus = ActionFocus::instance();
    const bool copiesNotes
        = !selected.isEmpty() && focus && focus->currentFocus() == ActionFocus::Note;
    // A cut is one step: the selection it widens goes with what it deletes. A cut that
    // deletes nothing leaves no empty step behind.
    RIRUndoStack *stack = RIRUndoStack::instance();
    const bool cutMacro = cut && (copiesNotes || state->hasHorizontalSelectionRange());
    if (cutMacro)
        stack->beginMacro(QString());
    if (copiesNotes) {
        const double startBefore = state->horizontalSelectionRange().first;
        // A continuation note means nothing without its lyric note: copy whole groups.
        bool widened = false;
        for (const SingNoteGraphicsObject *item : std::as_const(selected)) {
            const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(state, item, true);
            for (SingNoteGraphicsObject *member : group.noteItems()) {
                if (!member->isSelected()) {
                    member->setSelected(true);
                    widened = true;
                }
            }
        }
        if (widened)
            state->updateHorizontalSelectionFromSelectedNotes();
        const double extend = state->horizontalSelectionExtend();
        // Keeps the range but cleans its extension: 1e-13 and -5 both become 0, while 30 stays 30.
        state->setHorizontalSelectionRange(state->horizontalSelectionRange(),
            std::abs(extend) <= 1e-12 ? 0.0 : std::max(0.0, extend));

        // Read again, because the widening may have selected more notes than the first list holds.
        selected = selectedNoteItems();
        for (const SingNoteGraphicsObject *item : std::as_const(selected))
            clip.notes.append(item->note()->info());
        // If widening moves the start from 480 back to 240, the stored value is -240; without
        // widening it is 0.
        clip.extras.insert(
            kGroupCopyOffsetKey, state->horizontalSelectionRange().first - startBefore);
    }

    const auto range = state->horizontalSelectionRange();
    clip.range = RangeF(range.first, range.second);
    // The head consonants of the first note sound before the range; their curves go along.
    const double paramsStart = range.first - state->horizontalSelectionExtend();
    // With a range of 480 to 960 and an extension of 30, curves are taken from 450. The clip's
    // range still starts at 480, so a paste puts 480 on the tick and the lead-in before it.
    clip.params = pattern->getParams(int(paramsStart), int(range.second));
    clip.anchorGroups = pattern->pitchDeltaAnchors().rangeInfo(paramsStart, range.second);
    clipboard->setNotes(clip);

    pushSelectionChange(before);

    // A plain copy ends here with no macro open, as cutMacro requires cut.
    if (!cut)
        return;
    // What was copied goes: never notes the clip does not hold.
    if (copiesNotes)
        deleteSelectedNotes();
    else
        deleteParamsInSelection();
    if (cutMacro)
        stack->endMacro();
}

// Duplicates the selection directly behind itself as one undo step. The clipboard's state is saved
// before and restored after, so what the user had copied earlier survives.
void SingPatternEditGraphicsScene::cloneSelection()
{
    if (isNoteDragging() || !haveNoteSelection())
        return;
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (!clipboard || !m_singState)
        return;
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->beginMacro(QString());
    clipboard->saveState();
    saveSelectionToClipboard(false);
    // The range end is read after the copy, which may have widened the selection. A range of 480
    // to 960 puts the duplicate at 960.
    pasteNotes(int(m_singState->horizontalSelectionRange().second));
    clipboard->restoreState();
    stack->endMacro();
    viewTakeFocus();
}

// Deletes the curves and anchors under the selected range, then collapses the range to the caret.
// Without a range it returns before touching the undo stack.
void SingPatternEditGraphicsScene::deleteParamsInSelection()
{
    SingPatternEditState *state = m_singState;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern || !state->hasHorizontalSelectionRange())
        return;
    const auto range = state->horizontalSelectionRange();
    // Includes the extension before the range, the same stretch that a copy takes.
    const int start = int(range.first - state->horizontalSelectionExtend());
    const int end = int(range.second);

    // The model changes first; the commands record it (their first redo repeats it).
    const MetaParameters params = pattern->getParams(start, end);
    pattern->clearParams(start, end);
    QList<AnchorChangeInfo *> anchorChanges;
    pattern->pitchDeltaAnchors().deleteRange(start, end, &anchorChanges);

    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->beginMacro(QString());
    auto *parent = new QUndoCommand();
    addAnchorCommand(state, anchorChanges, parent);
    new FacePDeleteCommand(state, {params}, parent);
    stack->push(parent);
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    const double caret = state->caretTick();
    // Both ends are set to the caret with no extension, leaving an empty range. The snapshots on
    // either side let undo bring the old range back.
    state->setHorizontalSelectionRange(caret, caret, 0.0);
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    stack->push(new NoteSelectCommand(state, before, after, nullptr));
    stack->endMacro();
}

void SingPatternEditGraphicsScene::deleteSelection()
{
    // A running drag owns the selection and its curves.
    if (refuseWhileDragging() || !m_singState)
        return;
    if (haveNoteSelection()) {
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->beginMacro(QString());
        // The curves go first, while the range still spans the selection; this call collapses it
        // to the caret. Its own macro nests in the outer one, so a single undo restores both notes
        // and curves.
        deleteParamsInSelection();
        deleteSelectedNotes();
        stack->endMacro();
    } else {
        deleteParamsInSelection();
    }
    scrollCaretIntoVision();
    viewTakeFocus();
}
