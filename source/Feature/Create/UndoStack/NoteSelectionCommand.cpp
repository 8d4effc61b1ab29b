/*
 * Captures and restores what is selected in the piano roll, and wraps two such captures as an undo
 * step. A snapshot reads the flags from the scene's note items and the range from the edit state;
 * applying it writes them back in that order, then moves the caret and asks playback to follow.
 * The command acts only while its target says the pattern is shown as it was when the step was
 * made. Successive caret moves on one pattern fold into a single step.
 */
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"

#include <QtGlobal>

#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/CaretRange.h"

// ---- SingNoteSelectionSnapshot ------------------------------------------------------------

SingNoteSelectionSnapshot SingNoteSelectionSnapshot::takeSnapshot(SingPatternEditState *state)
{
    // Without a state the result is the default one: no notes and the range 0 to 0. With a state
    // but no scene, the range and its extend are still recorded.
    SingNoteSelectionSnapshot snapshot;
    if (!state)
        return snapshot;
    if (const SingPatternEditGraphicsScene *scene = state->scene()) {
        // Unselected notes are stored as well, with the value false.
        for (const SingNoteGraphicsObject *item : scene->noteItems())
            snapshot.noteSelection.insert(item->note(), item->isSelected());
    }
    snapshot.horizontalSelectionRange = state->horizontalSelectionRange();
    snapshot.horizontalSelectionExtend = state->horizontalSelectionExtend();
    return snapshot;
}

void SingNoteSelectionSnapshot::apply(SingPatternEditState *state, int parts) const
{
    if (!state)
        return;
    SingPatternEditGraphicsScene *scene = state->scene();
    if ((parts & NoteSelection) && scene) {
        // Cleared first because the loop below visits only the notes in the snapshot.
        scene->clearSelection();
        for (auto it = noteSelection.cbegin(); it != noteSelection.cend(); ++it) {
            if (SingNoteGraphicsObject *item = scene->getNoteItemFor(it.key()))
                item->setSelected(it.value());
        }
    }
    if (parts & HorizontalRange)
        state->setHorizontalSelectionRange(horizontalSelectionRange, horizontalSelectionExtend);
    // The caret needs the scene's tick offset.
    if (!scene)
        return;
    // Truncated toward zero, as the stored range may be fractional.
    state->askCaretChange(state->currTrackIndex(), int(horizontalSelectionRange.first), false);
    // Has to follow the caret request above, since playback is moved to wherever the caret is.
    state->tryChangePlaybackPositionToCaret(false);
}

bool SingNoteSelectionSnapshot::operator==(const SingNoteSelectionSnapshot &other) const
{
    // A note stored as unselected differs from a note that is not stored: {n: false} and {} are
    // unequal although neither selects anything.
    return noteSelection == other.noteSelection
        && qFuzzyCompare(horizontalSelectionRange.first, other.horizontalSelectionRange.first)
        && qFuzzyCompare(horizontalSelectionRange.second, other.horizontalSelectionRange.second)
        && qFuzzyCompare(horizontalSelectionExtend, other.horizontalSelectionExtend);
}

// ---- NoteSelectCommand --------------------------------------------------------------------

NoteSelectCommand::NoteSelectCommand(SingPatternEditState *state, SingNoteSelectionSnapshot before,
    SingNoteSelectionSnapshot after, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_target(state)
    , m_before(std::move(before))
    , m_after(std::move(after))
{ }

void NoteSelectCommand::undo()
{
    apply(m_before);
}

void NoteSelectCommand::redo()
{
    apply(m_after);
}

void NoteSelectCommand::apply(const SingNoteSelectionSnapshot &snapshot)
{
    if (!m_target.showsAsMade()) {
        QOV_LOG_INFO << "selection step of a pattern the piano roll does not show skipped";
        return;
    }
    snapshot.apply(m_target.state(),
        SingNoteSelectionSnapshot::NoteSelection | SingNoteSelectionSnapshot::HorizontalRange);
}

// Qt calls this on the older step with the newer one, and discards the newer one when the result
// is true. Caret moves 480 to 960 and then 960 to 1440 thus become one step from 480 to 1440.
bool NoteSelectCommand::mergeWith(const QUndoCommand *other)
{
    if (!other || other->id() != kId)
        return false;
    // Ids are plain numbers that another command class could also use, so the cast confirms the
    // type before its members are read.
    const auto *next = dynamic_cast<const NoteSelectCommand *>(other);
    // A step of another pattern would be skipped whenever this one is not shown.
    if (!next || next->m_target.pattern() != m_target.pattern())
        return false;
    // This step's own m_before is not tested, so a step that goes from a wide range to a caret can
    // still absorb the caret moves after it.
    if (!isCaretRange(m_after.horizontalSelectionRange)
        || !isCaretRange(next->m_before.horizontalSelectionRange)
        || !isCaretRange(next->m_after.horizontalSelectionRange))
        return false;
    // Only the end state is replaced, note flags included. m_before stays, so one undo returns to
    // the selection from before the whole run.
    m_after = next->m_after;
    return true;
}
