// The note commands of the piano roll: arrow keys, quantize, split, select all, delete and
// language. Each builds previews on the note items and commits them as one undo step.

#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QPointer>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Lets quantifySelectedNotes bring back both the selected notes and the range after it has
// selected notes one by one.
constexpr int kSnapshotAll
    = SingNoteSelectionSnapshot::NoteSelection | SingNoteSelectionSnapshot::HorizontalRange;
// The step of an arrow key while the grid is off.
constexpr int kFreeStep = 15;
constexpr int kOctave = 12;

// What an arrow key does to the selected notes. None makes keyPressHandler decline the key, so the
// scene can pass it on.
enum class KeyAction {
    None,
    Move, // Left, Right: in time to the grid
    Clip, // Shift+Left, Shift+Right: the ends
    Pitch, // Up, Down: a semitone, or a row of the folded scale
    Octave, // Shift+Up, Shift+Down
};

// Modifiers are compared exactly, so a combination not listed has no action: Ctrl+Shift+Left and
// Ctrl+Up both give None.
KeyAction keyActionOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    if (horizontal && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier))
        return KeyAction::Move;
    if (horizontal && modifiers == Qt::ShiftModifier)
        return KeyAction::Clip;
    if (vertical && modifiers == Qt::NoModifier)
        return KeyAction::Pitch;
    if (vertical && modifiers == Qt::ShiftModifier)
        return KeyAction::Octave;
    return KeyAction::None;
}

// Switches the calculator's snapping off for one exact move, and back to what it was.
class ConsiderCellSuspension
{
public:
    // With suspend false or a null calculator, m_calc stays null and the object does nothing. The
    // old setting is read before the body switches it off.
    ConsiderCellSuspension(RIRTimelineScaleXAxisCalculator *calc, bool suspend)
        : m_calc(suspend ? calc : nullptr)
        , m_was(calc ? calc->enableConsiderCell() : true)
    {
        if (m_calc)
            m_calc->setEnableConsiderCell(false);
    }
    // Restores the saved setting, not simply true, so snapping that was already off stays off.
    ~ConsiderCellSuspension()
    {
        if (m_calc)
            m_calc->setEnableConsiderCell(m_was);
    }
    // Not copyable, since each copy would restore the setting once more, possibly while another
    // suspension is still wanted.
    ConsiderCellSuspension(const ConsiderCellSuspension &) = delete;
    ConsiderCellSuspension &operator=(const ConsiderCellSuspension &) = delete;

private:
    RIRTimelineScaleXAxisCalculator *m_calc;
    bool m_was;
};

} // namespace

// ---- arrow keys ---------------------------------------------------------------------------------

bool SingPatternEditGraphicsScene::keyPressHandler(const QKeyCombination &keyCombination)
{
    // Keypad and group-switch bits say where a key is, not which modifiers are held.
    const Qt::KeyboardModifiers modifiers = keyCombination.keyboardModifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const Qt::Key key = keyCombination.key();
    const KeyAction action = keyActionOf(key, modifiers);
    // The one case that returns false. An arrow key with an action is taken even when no note is
    // selected, so it does not travel on to other handlers.
    if (action == KeyAction::None)
        return false;
    SingPatternEditState *state = m_singState;
    if (!state)
        return true;

    const bool fold = m_scaleCalcY && m_scaleCalcY->isMusicalScaleOn()
        && m_scaleCalcY->isMusicalScaleFoldOn();
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    const NoteItemList selected = selectedNoteItems();
    if (selected.isEmpty())
        return true;
    // The edit is started on the first selected note. A guarded pointer is used because the commit
    // may delete the item, and it is tested again before endVMove.
    const QPointer<SingNoteGraphicsObject> ref = selected.first();
    const int direction = (key == Qt::Key_Left || key == Qt::Key_Down) ? -1 : 1;
    RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    // Command switches the grid off; it is read from the key, which also holds for keys
    // that reach the scene from the toolbar.
    const bool grid
        = calc && calc->shouldConsiderCell() && !(modifiers & Qt::ControlModifier);
    // At least 1, because the step is the divisor of the remainder below.
    const int step = grid ? std::max(1, calc->cellSpacing()) : kFreeStep;

    switch (action) {
    case KeyAction::Move: {
        // Done before the move begins, so that the previews are built with the shadows already
        // back.
        revertShadows(true);
        int delta = direction * step;
        // With the grid off, the free step of 15 ticks must not be rounded, so snapping is
        // suspended from the start.
        bool exact = !grid;
        if (grid) {
            // The remainder on the project's grid, also for a pattern that starts off it.
            const int global = int(sceneTickToGlobal(ref->viewPos()));
            // The second modulo keeps the remainder positive. With a step of 120, tick 500 leaves
            // 20, so Left goes to 480 and Right to 600; tick -50 leaves 70, so Left goes to -120
            // and Right to 0.
            const int remainder = ((global % step) + step) % step;
            if (remainder != 0) {
                delta = direction < 0 ? -remainder : step - remainder;
                // The distance already ends on a grid line, so a further rounding during the move
                // is kept out.
                exact = true;
            }
        }
        {
            // Lives in its own block, so snapping is back to its former setting before the commit
            // runs.
            const ConsiderCellSuspension suspension(calc, exact);
            ref->beginHMove();
            ref->hMove(delta);
            ref->endHMove();
        }
        commitKeyEdit(before, false);
        break;
    }
    case KeyAction::Clip:
        ref->rightClip(direction * step);
        commitKeyEdit(before, true);
        break;
    case KeyAction::Pitch:
        if (fold)
            ref->vMoveMusicalScaleFoldOn(direction);
        else
            ref->vMove(direction);
        // The commit comes before endVMove, while the vertical move still holds its preview.
        commitKeyEdit(before, false);
        if (ref)
            ref->endVMove();
        break;
    case KeyAction::Octave:
        // Twelve semitones even when the scale is folded; the folded rows matter for the single
        // step above.
        ref->vMove(direction * kOctave);
        commitKeyEdit(before, false);
        if (ref)
            ref->endVMove();
        break;
    case KeyAction::None:
        break;
    }
    return true;
}

// Wraps the shadow, note and selection changes of one key press in a macro, so a single undo takes
// them all back.
void SingPatternEditGraphicsScene::commitKeyEdit(
    const SingNoteSelectionSnapshot &before, bool hideShadowsFirst)
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (!stack)
        return;
    const NoteItemList items = m_noteItems;
    const bool changed = std::any_of(items.cbegin(), items.cend(),
        [](const SingNoteGraphicsObject *item) { return item->previewDirty(); });
    if (!changed) {
        // A move against a limit changes nothing: no empty step.
        discardPreviews();
        // If the selection did change, the method goes on and records that alone; commitPreviews
        // then finds no changed preview.
        if (SingNoteSelectionSnapshot::takeSnapshot(state) == before)
            return;
    }
    stack->beginMacro(QString());
    if (hideShadowsFirst)
        hideShadows();
    // Called without a parent, it pushes its own group, which lands inside the open macro.
    commitPreviews();
    pushSelectionChange(before);
    stack->endMacro();
}

// Adds a command only if the selection differs from the snapshot, so it can be called without
// checking first.
void SingPatternEditGraphicsScene::pushSelectionChange(const SingNoteSelectionSnapshot &before)
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (!stack)
        return;
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    if (after != before)
        stack->push(new NoteSelectCommand(state, before, after));
}

// ---- quantize, split ----------------------------------------------------------------------------

void SingPatternEditGraphicsScene::quantifySelectedNotes()
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (!stack || refuseWhileDragging())
        return;
    const NoteItemList selected = selectedNoteItems();
    if (selected.isEmpty())
        return;
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    // One note at a time, each clipped alone: its start goes to the nearest grid line and
    // its end stays.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        SingNoteGraphicsObject *item = *it;
        // Each note is selected alone, so the clip does not take other selected notes along.
        clearSelection();
        item->setSelected(true);
        // On a grid of 120, a note at 500 gets 480 as its target and is clipped by -20. A note
        // already on a line is left untouched.
        const int target = getCelledTickForTick(item->viewPos(), CellMode::Round);
        if (target != item->viewPos())
            item->leftClip(target - item->viewPos());
    }
    // Undoes the selecting done by the loop, before the second snapshot is taken.
    before.apply(state, kSnapshotAll);
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);

    stack->beginMacro(QString());
    stack->push(new NoteSelectCommand(state, before, after));
    // Passing a parent stops commitPreviews from pushing by itself; the group is pushed here,
    // ahead of the shadow changes, within the same macro.
    auto *group = new NoteCommandGroup(state, nullptr);
    commitPreviews(group);
    stack->push(group);
    hideShadows();
    stack->endMacro();
    viewTakeFocus();
}

void SingPatternEditGraphicsScene::splitNote()
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    // A split needs a caret: with a range selected, or the caret outside the pattern, nothing
    // happens.
    if (!stack || refuseWhileDragging() || !state->isCaretInPattern() || !state->isLineSelection())
        return;
    const int tick = state->caretTick();
    SingNoteGraphicsObject *target = state->getNoteUnderCaret();
    if (!target || !target->note())
        return;

    auto *group = new NoteCommandGroup(state, nullptr);
    // Read before the preview shortens the note. For a note from 480 to 1440 cut at 960, the left
    // part keeps 480 to 960 and the right part gets 960 to 1440.
    const int end = target->viewEnd();
    target->beginPreview();
    target->setPreviewEnd(tick);

    // The right part continues the left one's syllable.
    SingNoteGraphicsObject *right = makeScissorRightItem(target, tick, end);
    addNoteItem(right);
    right->beginPreview();

    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    clearSelection();
    right->setSelected(true);
    state->updateHorizontalSelectionFromSelectedNotes();
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);

    // The commit clears curves over the note's whole old extent and copies back those of the
    // shortened left part. The right part's curves are therefore taken before it and restored
    // after it.
    const RangeCurves rightCurves = takeRangeCurves(tick, end);
    commitPreviews(group);
    restoreRangeCurves(rightCurves, group);
    // Made a child of the group, so undoing the split also brings back the earlier selection.
    new NoteSelectCommand(state, before, after, group);
    // Adding the note brings its own item, on the first redo as on every later one.
    removeNoteItem(right);
    delete right;

    stack->push(group);
    scrollCaretIntoVision();
    viewTakeFocus();
}

// ---- select all, delete, language ---------------------------------------------------------------

void SingPatternEditGraphicsScene::selectAll()
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (!stack)
        return;
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    const NoteItemList items = m_noteItems;
    for (SingNoteGraphicsObject *item : items)
        item->setSelected(true);
    // With no notes, the range spans the whole pattern, from 0 to its duration, so select all
    // still selects something.
    if (!items.isEmpty())
        state->updateHorizontalSelectionFromSelectedNotes();
    else
        state->setHorizontalSelectionRange(0.0, tickDur(), 0.0);
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    stack->push(new NoteSelectCommand(state, before, after));
}

void SingPatternEditGraphicsScene::deleteSelectedNotes()
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (!stack || refuseWhileDragging())
        return;
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    const NoteItemList selected = selectedNoteItems();
    // This only marks the notes through their previews; the deletion itself is recorded by
    // commitPreviews below.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it)
        (*it)->previewUserDelete();
    const double caret = state->caretTick();
    // The range collapses onto the caret, with equal ends and no extension, as the selected notes
    // are going away.
    state->setHorizontalSelectionRange(caret, caret, 0.0);
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    auto *parent = new QUndoCommand();
    // Created before the note changes. QUndoCommand undoes its children in reverse, so the notes
    // are back before the selection that refers to them is restored.
    new NoteSelectCommand(state, before, after, parent);
    commitPreviews(parent);
    stack->push(parent);
}

void SingPatternEditGraphicsScene::changeSelectedNoteLang(LanguageNS::Language lang)
{
    SingPatternEditState *state = m_singState;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    const NoteItemList selected = selectedNoteItems();
    if (!stack || selected.isEmpty())
        return;
    auto *group = new NoteCommandGroup(state, nullptr);
    for (SingNoteGraphicsObject *item : selected) {
        const std::shared_ptr<SingNote> note = item->note();
        if (!note)
            continue;
        // One command per note, in the same group as the consonant changes, so undo restores
        // language and lengths together. Items without a note are passed over.
        new NoteLanguageCommand(state, note, item, note->language(), lang, group);
        // The old language's consonant lengths do not fit the new one.
        item->beginPreview();
        item->clearPreviewConsonants();
    }
    // Commits the cleared consonants under the group, which is pushed once all its children are in
    // place.
    commitPreviews(group);
    stack->push(group);
}
