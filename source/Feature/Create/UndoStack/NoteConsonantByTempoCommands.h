#pragma once

#include <QList>

#include <memory>

#include "Feature/Create/UndoStack/MergeableUndoCommand.h"

class SingNote;
class SingPattern;
class SingPatternEditState;

// One note's consonant lengths re-rounded at the end of a tempo edit. Non-key commands of
// the tempo family (merge id 0): pushed while the edit's step is open, they join it, so one
// undo gives back the old tempo and the old lengths together. Pushed with nothing to join,
// a command stays a step of its own.
// The command belongs to the note's sing pattern (the state's current one when none is
// given): its item is touched only while the editor shows that pattern, and the note is
// marked for synthesis in that pattern's group. GUI thread only.

class NoteConsonantHeadByTempoCommand : public MergeableUndoCommand
{
public:
    NoteConsonantHeadByTempoCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        const QList<int> &lengthsBefore, const QList<int> &lengthsAfter,
        std::shared_ptr<SingPattern> pattern = nullptr);

    int id() const override;
};

class NoteConsonantTailByTempoCommand : public MergeableUndoCommand
{
public:
    NoteConsonantTailByTempoCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        const QList<int> &lengthsBefore, const QList<int> &lengthsAfter,
        std::shared_ptr<SingPattern> pattern = nullptr);

    int id() const override;
};
