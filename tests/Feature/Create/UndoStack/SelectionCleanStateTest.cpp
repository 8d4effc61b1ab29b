// Selections are steps of the undo history but leave the project as it was: what the stack's
// clean state says after selection steps alone, inside macros and groups, after undoing over
// the clean index, after merges and with the extra-dirty flag.
#include <gtest/gtest.h>

#include <QUndoCommand>

#include <functional>
#include <memory>

#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// A change of the project as far as the stack can tell: a command of its own kind.
class Edit : public QUndoCommand
{
public:
    // The inherited id of -1 keeps Qt from merging edits, so each one stays a step of its own.
    explicit Edit(int *value, int to, QUndoCommand *parent = nullptr)
        : QUndoCommand(parent)
        , m_value(value)
        , m_to(to)
    { }
    void redo() override
    {
        // Read on each redo rather than in the constructor, so undo returns to the value found
        // just before the edit ran.
        m_from = *m_value;
        *m_value = m_to;
    }
    void undo() override { *m_value = m_from; }

private:
    int *m_value;
    int m_to;
    int m_from = 0;
};

// Pushes on a stack of its own, with an arrangement state for the selection commands to act on.
struct Steps
{
    // The commands keep pointers to state and value, so the cases get their Steps by reference and
    // push on the stack that lives beside them.
    RIRUndoStack stack;
    TrackViewState state;
    int value = 0;

    // A point, not an area: both ends of each range are equal, as in ticks 480 to 480 on row 0 to
    // 0.
    static PatternSelectionSnapshot at(double tick, int row = 0)
    {
        PatternSelectionSnapshot snapshot;
        snapshot.horizontalRange = {tick, tick};
        snapshot.verticalRange = {row, row};
        return snapshot;
    }
    // A caret move on row 0: runs of them merge.
    PatternSelectCommand *caret(double from, double to, QUndoCommand *parent = nullptr)
    {
        return new PatternSelectCommand(&state, at(from), at(to), parent);
    }
    // A band over two rows: never merges.
    PatternSelectCommand *band(QUndoCommand *parent = nullptr)
    {
        PatternSelectionSnapshot after = at(0);
        after.horizontalRange = {0, 1920};
        after.verticalRange = {0, 1};
        return new PatternSelectCommand(&state, at(0), after, parent);
    }
    // Uses a band because it does not merge: two calls give two steps, which keeps the indexes in
    // the tests below predictable.
    void select() { stack.push(band()); }
    void edit(int to) { stack.push(new Edit(&value, to)); }
};

} // namespace

// Each case starts with the clean index at 0 and, apart from the open macro, asks whether any step
// since then changes the project.
TEST(SelectionCleanStateTest, SelectionStepsKeepTheStackCleanEditsDoNot)
{
    const struct
    {
        const char *name;
        std::function<void(Steps &)> steps;
        bool clean;
    } cases[] = {
        {"nothing yet", [](Steps &) {}, true},
        {"an arrangement selection", [](Steps &s) { s.select(); }, true},
        {"a caret move", [](Steps &s) { s.stack.push(s.caret(0, 480)); }, true},
        {"the two sides of a pattern selection",
            [](Steps &s) {
                // Selecting can be split into one command that acts on undo and one that acts on
                // redo. Both halves have to count as selections, or the pair would make the
                // project unclean.
                s.stack.push(
                    PatternSelectCommand::constructUndoOnlySide(&s.state, s.at(0), nullptr));
                s.stack.push(PatternSelectCommand::constructRedoOnlySide(
                    &s.state, s.at(960), nullptr, false));
            },
            true},
        {"a track selection",
            [](Steps &s) {
                s.stack.push(new TrackSelectCommand(
                    &s.state, TrackSelectionSnapshot {}, TrackSelectionSnapshot {QList<int> {1}}));
            },
            true},
        {"a note selection",
            [](Steps &s) {
                SingNoteSelectionSnapshot after;
                after.horizontalSelectionRange = {0, 480};
                s.stack.push(new NoteSelectCommand(nullptr, {}, after));
            },
            true},
        {"an audio editor selection",
            [](Steps &s) {
                s.stack.push(new AudioPatternSelectCommand(nullptr, {}, {{0, 480}}));
            },
            true},
        {"a macro of selections, nested",
            [](Steps &s) {
                // The inner macro becomes a child of the outer one, so finding that there is no
                // edit takes a walk through both levels.
                s.stack.beginMacro(QString());
                s.select();
                s.stack.beginMacro(QString());
                s.stack.push(s.caret(0, 480));
                s.stack.endMacro();
                s.stack.endMacro();
            },
            true},
        {"a parent of selections",
            [](Steps &s) {
                // A plain QUndoCommand is judged by its children here: with selections alone it
                // counts as a selection, while the same class without children counts as an edit
                // further down.
                auto *parent = new QUndoCommand;
                s.band(parent);
                new TrackSelectCommand(&s.state, TrackSelectionSnapshot {},
                    TrackSelectionSnapshot {QList<int> {0}}, parent);
                s.stack.push(parent);
            },
            true},
        {"a note group that committed nothing",
            [](Steps &s) {
                auto *group = new NoteCommandGroup(nullptr);
                // The group's one child is a selection, so the group counts as a selection too.
                new NoteSelectCommand(nullptr, {}, {}, group);
                s.stack.push(group);
            },
            true},
        {"an edit", [](Steps &s) { s.edit(1); }, false},
        {"a selection after an edit",
            [](Steps &s) {
                // The edit is step 0 and the selection step 1. Looking at the latest step alone
                // would give clean, so the steps from index 0 up to 2 all matter.
                s.edit(1);
                s.select();
            },
            false},
        {"a macro of a selection and an edit",
            [](Steps &s) {
                s.stack.beginMacro(QString());
                s.select();
                s.edit(1);
                s.stack.endMacro();
            },
            false},
        {"an edit deep in a parent of selections",
            [](Steps &s) {
                // The edit sits two levels down, beside a selection and below a parent whose first
                // child is one too. A check that stops at the first child or the first level would
                // miss it.
                auto *parent = new QUndoCommand;
                s.band(parent);
                auto *inner = new QUndoCommand(parent);
                s.caret(0, 480, inner);
                new Edit(&s.value, 1, inner);
                s.stack.push(parent);
            },
            false},
        // A bare command changes nothing, yet stands in for an edit often enough.
        {"a bare command", [](Steps &s) { s.stack.push(new QUndoCommand); }, false},
        {"a selection macro still open",
            [](Steps &s) {
                // Qt reports unclean while a macro is open, whatever it holds. The same selection
                // is clean once the macro has been closed.
                s.stack.beginMacro(QString());
                s.select();
            },
            false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Steps s;
        c.steps(s);
        EXPECT_EQ(s.stack.isClean(), c.clean);
    }
}

// Moves the index away from the saved one in both directions. The value column confirms that the
// edits really ran or were undone, so that clean is not judged on an unchanged project.
TEST(SelectionCleanStateTest, UndoAndRedoAcrossTheCleanIndex)
{
    const struct
    {
        const char *name;
        std::function<void(Steps &)> steps;
        bool clean;
        int value;
    } cases[] = {
        {"selection saved, then undone",
            [](Steps &s) {
                s.select();
                s.stack.setClean();
                // The index goes to 0 with the clean index at 1. The one step between them is a
                // selection, so the project is still as saved.
                s.stack.undo();
            },
            true, 0},
        {"selection saved, undone, another selection",
            [](Steps &s) {
                s.select();
                s.stack.setClean();
                s.stack.undo();
                // This push deletes the undone step that the clean index stood behind, and Qt
                // alone would then forget the saved state. As the lost step was a selection, the
                // stack still has to answer clean.
                s.select();
            },
            true, 0},
        {"edit and selection saved, both undone",
            [](Steps &s) {
                s.edit(1);
                s.select();
                s.stack.setClean();
                s.stack.undo();
                // Between index 0 and the clean index 2 lies the edit, so the value is 0 while the
                // saved one was 1.
                s.stack.undo();
            },
            false, 0},
        {"both undone, the edit redone",
            [](Steps &s) {
                s.edit(1);
                s.select();
                s.stack.setClean();
                s.stack.undo();
                s.stack.undo();
                // The index is 1 and the clean index 2, with only the selection between them. The
                // value is back at the saved 1.
                s.stack.redo();
            },
            true, 1},
        {"both undone, then a selection: the saved state is gone",
            [](Steps &s) {
                s.edit(1);
                s.select();
                s.stack.setClean();
                s.stack.undo();
                s.stack.undo();
                // The push deletes the edit as well as the selection, so no redo can bring back
                // the saved value of 1. The new selection must not make the stack look clean.
                s.select();
            },
            false, 0},
        {"saved, edit, undone, selection",
            [](Steps &s) {
                s.stack.setClean();
                s.edit(1);
                s.stack.undo();
                // The discarded edit lay above the clean index 0, so that index stays valid and
                // only the new selection is between it and the top.
                s.select();
            },
            true, 0},
        {"saved before selections, redo over them",
            [](Steps &s) {
                s.stack.setClean();
                s.select();
                s.select();
                s.stack.undo();
                s.stack.undo();
                s.stack.redo();
                s.stack.redo();
            },
            true, 0},
        {"clean state reset", [](Steps &s) { s.stack.resetClean(); }, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Steps s;
        c.steps(s);
        EXPECT_EQ(s.stack.isClean(), c.clean);
        EXPECT_EQ(s.value, c.value);
    }
}

// Checks the count along with the clean state, since a wrong merge could leave the clean state
// right by chance.
TEST(SelectionCleanStateTest, MergedStepsKeepWhatTheyAre)
{
    const struct
    {
        const char *name;
        std::function<void(Steps &)> steps;
        int count;
        bool clean;
    } cases[] = {
        {"caret moves merge into one clean step",
            [](Steps &s) {
                s.stack.push(s.caret(0, 480));
                // At this push the index is 1 and the clean index 0, so Qt may merge, and the
                // joined move from 0 to 960 is still a selection.
                s.stack.push(s.caret(480, 960));
            },
            1, true},
        // Qt never merges into the step at the clean index.
        {"a caret move after saving one is a step of its own",
            [](Steps &s) {
                s.stack.push(s.caret(0, 480));
                s.stack.setClean();
                // The index and the clean index are both 1, so the move becomes step 1. The stack
                // is clean because that step is a selection.
                s.stack.push(s.caret(480, 960));
            },
            2, true},
        {"audio editor caret moves merge",
            [](Steps &s) {
                s.stack.push(new AudioPatternSelectCommand(nullptr, {}, {{480, 480}}));
                s.stack.push(new AudioPatternSelectCommand(nullptr, {{480, 480}}, {{960, 960}}));
            },
            1, true},
        {"edits merge into an unclean step",
            [](Steps &s) {
                s.stack.push(new MergeableUndoCommand(7, true));
                // The second command is no key and has the same id, so it joins the first. What is
                // left is one step that still counts as an edit.
                s.stack.push(new MergeableUndoCommand(7, false));
            },
            1, false},
        {"a caret move after an edit",
            [](Steps &s) {
                s.edit(1);
                // The edit below cannot take this move, so it starts step 1, and the next move
                // then joins it. That makes 2 steps from 3 pushes, unclean because of the edit.
                s.stack.push(s.caret(0, 480));
                s.stack.push(s.caret(480, 960));
            },
            2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Steps s;
        c.steps(s);
        EXPECT_EQ(s.stack.count(), c.count);
        EXPECT_EQ(s.stack.isClean(), c.clean);
    }
}

TEST(SelectionCleanStateTest, ExtraDirtyOutweighsSelections)
{
    Steps s;
    s.select();
    s.stack.makeExtraDirty();
    EXPECT_FALSE(s.stack.isClean());
    // Back at index 0, the clean index, Qt's state is clean again. Only the flag can make the
    // answer false.
    s.stack.undo();
    EXPECT_FALSE(s.stack.isClean()) << "an undo leaves the flag";
    s.stack.setClean();
    EXPECT_TRUE(s.stack.isClean());
    s.select();
    EXPECT_TRUE(s.stack.isClean());
    // Sets the flag directly, with the same effect on isClean() as makeExtraDirty().
    s.stack.setExtraDirty(true);
    EXPECT_FALSE(s.stack.isClean());
}

// An index counts the steps done, so a range covers the steps from the lower index up to, but not
// including, the higher one. From 1 to 2 that is step 1, the edit; from 2 to 4 it is steps 2 and
// 3, both selections.
TEST(SelectionCleanStateTest, EditsBetweenTwoIndexes)
{
    // 0 selection, 1 edit, 2 selection, 3 selection
    Steps s;
    s.select();
    s.edit(1);
    s.select();
    s.select();
    ASSERT_EQ(s.stack.count(), 4);
    // The order of the two ends does not matter, and 4, the count, is still a valid index. An
    // index outside 0 to 4 is answered with true: from 2 to 5 holds selections alone, yet 5 is
    // beyond the history. Likewise -1 to -1 gives true where 2 to 2 gives false, as -1 is Qt's
    // value for a missing clean index.
    const struct
    {
        const char *name;
        int from;
        int to;
        bool edits;
    } cases[] = {
        {"same index", 2, 2, false},
        {"the top", 4, 4, false},
        {"over selections", 2, 4, false},
        {"over selections, downward", 4, 2, false},
        {"over the first selection", 0, 1, false},
        {"over the edit", 1, 2, true},
        {"over everything, downward", 4, 0, true},
        {"below the history", -1, 2, true},
        {"unknown, both", -1, -1, true},
        {"above the history", 2, 5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.stack.hasEditsBetween(c.from, c.to), c.edits);
    }
}
