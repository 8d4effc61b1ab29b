/*
 * Checks how selection changes in the piano roll become undo steps: when neighbouring commands
 * fuse, what undo and redo bring back, and where the caret lands. Most tests change the selection
 * through the fixture's scene and state, take a snapshot on either side and push a command built
 * from the pair. The parameterized suite feeds hand-made snapshots without notes instead, so that
 * the ranges alone decide whether two commands merge. A few tests apply a snapshot or run a
 * command directly, with no stack between.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"
#include "PianoRollFixture.h"

namespace {

using Range = std::pair<double, double>;

class NoteSelectionCommandTest : public PianoRollFixture
{
protected:
    // The editor's selection as the user leaves it: the notes by index, and a range.
    void select(const QList<int> &notes, Range range)
    {
        // Without this, notes left selected by an earlier call would stay in the selection beside
        // the listed ones.
        m_scene->clearSelection();
        for (int i : notes)
            itemOf(note(i))->setSelected(true);
        m_state->setHorizontalSelectionRange(range, 0);
    }

    // Takes the snapshots around a selection change and pushes its command.
    void selectAndPush(const QList<int> &notes, Range range)
    {
        // Has to come before select(), which overwrites the state this snapshot reads.
        SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(m_state.get());
        select(notes, range);
        SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(m_state.get());
        RIRUndoStack::instance()->push(
            new NoteSelectCommand(m_state.get(), std::move(before), std::move(after)));
    }

    QList<int> selectedNotes()
    {
        QList<int> selected;
        for (int i = 0; i < pattern()->noteCount(); ++i)
            if (itemOf(note(i))->isSelected())
                selected.append(i);
        return selected;
    }

    static int caretTick() { return TimelineGlobalState::instance()->caretTick(); }
};

struct MergeCase
{
    const char *name;
    Range firstAfter;
    Range secondBefore;
    Range secondAfter;
    bool merges;
};

class NoteSelectionMergeTest : public NoteSelectionCommandTest,
                               public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(NoteSelectionMergeTest, MergesOnlyRunsOfCaretSelections)
{
    const MergeCase &c = GetParam();
    SingNoteSelectionSnapshot a0;
    SingNoteSelectionSnapshot a1;
    a1.horizontalSelectionRange = c.firstAfter;
    SingNoteSelectionSnapshot b0;
    b0.horizontalSelectionRange = c.secondBefore;
    SingNoteSelectionSnapshot b1;
    b1.horizontalSelectionRange = c.secondAfter;
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new NoteSelectCommand(m_state.get(), a0, a1));
    stack->push(new NoteSelectCommand(m_state.get(), b0, b1));

    EXPECT_EQ(stack->count(), c.merges ? 1 : 2);
    // Index 0 is the bottom of the stack: the fused command after a merge, otherwise the first
    // command, whose after range must be untouched.
    const auto *top = static_cast<const NoteSelectCommand *>(stack->command(0));
    EXPECT_EQ(top->after().horizontalSelectionRange, c.merges ? c.secondAfter : c.firstAfter);
}

// A range counts as a caret while it is narrower than one tick: 959.9 to 960.8 spans 0.9 and
// merges although it crosses tick 960, while 1919 to 1920 spans exactly 1 and does not. One wide
// range in any of the three places is enough to keep the steps apart.
INSTANTIATE_TEST_SUITE_P(Ranges, NoteSelectionMergeTest,
    ::testing::Values(MergeCase {"allCarets", {100, 100}, {100, 100}, {480, 480}, true},
        MergeCase {"narrowerThanATick", {100, 100.9}, {100.9, 100}, {959.9, 960.8}, true},
        MergeCase {"firstAfterIsARange", {0, 480}, {0, 480}, {480, 480}, false},
        MergeCase {"secondBeforeIsARange", {100, 100}, {0, 480}, {480, 480}, false},
        MergeCase {"secondAfterIsARange", {100, 100}, {100, 100}, {480, 960}, false},
        MergeCase {"exactlyOneTick", {100, 100}, {100, 100}, {1919, 1920}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NoteSelectionCommandTest, ClickRunIsOneStepThatUndoesToTheFirstSelection)
{
    // Set without a command, so this is the state the first pushed command records as its before
    // side.
    select({2}, {240.5, 240.5});
    RIRUndoStack *stack = RIRUndoStack::instance();
    selectAndPush({0}, {0, 0});
    selectAndPush({1}, {480, 480});
    selectAndPush({0, 1}, {960, 960});
    EXPECT_EQ(stack->count(), 1);

    stack->undo();
    EXPECT_EQ(selectedNotes(), QList<int>({2}));
    EXPECT_EQ(m_state->horizontalSelectionRange(), Range(240.5, 240.5));
    EXPECT_EQ(caretTick(), 240);

    // The fused step goes straight to the last selection; the stops at 0 and 480 are gone.
    stack->redo();
    EXPECT_EQ(selectedNotes(), QList<int>({0, 1}));
    EXPECT_EQ(caretTick(), 960);
}

TEST_F(NoteSelectionCommandTest, TimeRangeStartsAndEndsAStep)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    selectAndPush({0}, {0, 0});
    // The wide range is the after side of the second command and the before side of the third, so
    // neither merges with its predecessor and all three remain.
    selectAndPush({0, 1}, {0, 960});
    selectAndPush({1}, {480, 480});
    EXPECT_EQ(stack->count(), 3);

    stack->undo();
    EXPECT_EQ(selectedNotes(), QList<int>({0, 1}));
    EXPECT_EQ(m_state->horizontalSelectionRange(), Range(0, 960));
}

TEST_F(NoteSelectionCommandTest, CaretTruncatesTheRangeBegin)
{
    // Rounding would give 1920 and 960; the expected ticks are 1919 and 959.
    for (const double begin : {1919.7, 959.9}) {
        SingNoteSelectionSnapshot before;
        before.horizontalSelectionRange = {begin, begin};
        SingNoteSelectionSnapshot after;
        after.horizontalSelectionRange = {0, 0};
        NoteSelectCommand command(m_state.get(), before, after);
        // Moves the caret to 0 first, so the undo has to move it back for the check to pass.
        command.redo();
        command.undo();
        EXPECT_EQ(caretTick(), int(begin)) << begin;
    }
}

TEST_F(NoteSelectionCommandTest, NoteSelectionOnlyKeepsTheRangeButMovesTheCaret)
{
    select({}, {0, 960});
    SingNoteSelectionSnapshot snapshot;
    snapshot.noteSelection.insert(note(1), true);
    snapshot.horizontalSelectionRange = {480, 480};

    // With this flag the stored range stays 0 to 960, yet the caret still goes to the begin of the
    // snapshot's own range, 480.
    snapshot.apply(m_state.get(), SingNoteSelectionSnapshot::NoteSelection);

    EXPECT_EQ(selectedNotes(), QList<int>({1}));
    EXPECT_EQ(m_state->horizontalSelectionRange(), Range(0, 960));
    EXPECT_EQ(caretTick(), 480);
}

TEST_F(NoteSelectionCommandTest, SnapshotsCompareRangesRelatively)
{
    SingNoteSelectionSnapshot a;
    a.horizontalSelectionRange = {480, 960};
    SingNoteSelectionSnapshot b = a;
    // The sum is a different double from 960, so an exact comparison would fail here; a gap of
    // 0.001 must still count as a difference.
    b.horizontalSelectionRange.second = 960 + 1e-10;
    EXPECT_TRUE(a == b);
    b.horizontalSelectionRange.second = 960.001;
    EXPECT_FALSE(a == b);
    b = a;
    // An entry with the value false is still an entry, so the snapshots differ.
    b.noteSelection.insert(note(0), false);
    EXPECT_FALSE(a == b);
}

TEST_F(NoteSelectionCommandTest, CaretRunsOfTwoPatternsStayTwoSteps)
{
    selectAndPush({1}, {480, 480});
    // The before snapshot is taken after this switch, so both of its sides belong to the second
    // pattern.
    m_state->setCurrPattern(track(), m_other);
    SingNoteGraphicsObject *shown = itemOf(m_other->getNoteAt(0));
    SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(m_state.get());
    shown->setSelected(true);
    SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(m_state.get());
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new NoteSelectCommand(m_state.get(), std::move(before), std::move(after)));
    EXPECT_EQ(stack->count(), 2);

    stack->undo();
    EXPECT_FALSE(shown->isSelected());
}

TEST_F(NoteSelectionCommandTest, StepOfAnotherPatternChangesNothingShown)
{
    selectAndPush({1}, {480, 480});
    m_state->setCurrPattern(track(), m_other);
    SingNoteGraphicsObject *shown = itemOf(m_other->getNoteAt(0));
    shown->setSelected(true);
    m_state->setHorizontalSelectionRange(Range(0, 240), 0);

    // The undone command belongs to the first pattern while the second is shown, so the visible
    // selection and range must survive it.
    RIRUndoStack::instance()->undo();

    EXPECT_TRUE(shown->isSelected());
    EXPECT_EQ(m_state->horizontalSelectionRange(), Range(0, 240));
}

} // namespace
