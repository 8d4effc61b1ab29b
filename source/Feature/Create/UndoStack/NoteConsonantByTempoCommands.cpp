/*
 * Builds undo steps that rewrite one note's consonant lengths and can be absorbed by an open tempo
 * step. Both constructors hand the base empty functions and then let install fill them with
 * closures over a Target and the two length lists. Undo and redo both end in apply, which writes
 * the lengths, refreshes the item if it is shown and marks the note dirty.
 */
#include "Feature/Create/UndoStack/NoteConsonantByTempoCommands.h"

#include <QCoreApplication>
#include <QRectF>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/UndoStack/SingPatternCommandTarget.h"
#include "Feature/Create/UndoStack/TempoCommands.h"

namespace {

enum class Side { Head, Tail };

// Values only: a merged command is deleted while its functions live on in the tempo step.
struct Target
{
    SingPatternCommandTarget pattern;
    // Shared ownership keeps the note alive as long as a closure holds it, even after the note has
    // left its pattern.
    std::shared_ptr<SingNote> note;
};

Target makeTarget(SingPatternEditState *state, std::shared_ptr<SingNote> note,
    std::shared_ptr<SingPattern> pattern)
{
    A_ASSERT(note);
    return {SingPatternCommandTarget(state, std::move(pattern)), std::move(note)};
}

void markDirty(const Target &target)
{
    if (SVSGroup *group = target.pattern.synthesisGroup())
        group->setDirty(target.note);
}

// Looks the item up on each run, since the editor may have switched patterns since the last one.
// Without an item the lengths are still written and the note is still marked.
void apply(Side side, const Target &target, const QList<int> &lengths)
{
    if (!target.note)
        return;
    // An item of another pattern's scene must not be touched.
    SingNoteGraphicsObject *item = target.pattern.shownItemFor(target.note);
    if (side == Side::Head) {
        // Head consonants reach before the note: the item's outline changes.
        if (item)
            item->callPrepareGeometryChange();
        target.note->setHeadConsonants(lengths);
    } else {
        target.note->setTailConsonants(lengths);
    }
    if (item)
        item->refresh(QRectF(), false);
    markDirty(target);
}

// Each closure copies what it needs and must not capture command. If lengths went from 60 to 45
// and the step was absorbed, redo writes 45 after the tempo's own redo, and undo writes 60 before
// the tempo is put back.
void install(MergeableUndoCommand *command, Side side, const Target &target,
    const QList<int> &before, const QList<int> &after)
{
    command->setUndoImpl([side, target, before] { apply(side, target, before); });
    command->setRedoImpl([side, target, after] { apply(side, target, after); });
}

} // namespace

NoteConsonantHeadByTempoCommand::NoteConsonantHeadByTempoCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, const QList<int> &lengthsBefore, const QList<int> &lengthsAfter,
    std::shared_ptr<SingPattern> pattern)
    : MergeableUndoCommand(std::function<void()>(), std::function<void()>(), false)
{
    setText(QCoreApplication::translate("NoteConsonantByTempoCommands", "Round head consonants"));
    // Done in the body because the setters need a constructed base.
    install(this, Side::Head, makeTarget(state, std::move(note), std::move(pattern)), lengthsBefore,
        lengthsAfter);
}

int NoteConsonantHeadByTempoCommand::id() const
{
    // QUndoStack tries a merge only between commands whose ids are equal and not -1, so head and
    // tail commands must both return the tempo family's id to join the same step.
    return kTempoCommandMergeId;
}

NoteConsonantTailByTempoCommand::NoteConsonantTailByTempoCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, const QList<int> &lengthsBefore, const QList<int> &lengthsAfter,
    std::shared_ptr<SingPattern> pattern)
    : MergeableUndoCommand(std::function<void()>(), std::function<void()>(), false)
{
    setText(QCoreApplication::translate("NoteConsonantByTempoCommands", "Round tail consonants"));
    install(this, Side::Tail, makeTarget(state, std::move(note), std::move(pattern)), lengthsBefore,
        lengthsAfter);
}

int NoteConsonantTailByTempoCommand::id() const
{
    return kTempoCommandMergeId;
}
