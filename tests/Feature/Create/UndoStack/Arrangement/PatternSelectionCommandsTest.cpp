/*
 * Drives the pattern and track selection commands through the shared undo stack and checks what
 * they leave in the view state: selection range, rows, caret and current pattern. Most tests build
 * a snapshot of a selection, wrap it in a two-sided or one-sided command, push it and compare the
 * state after redo and undo. Pushing runs a command's redo at once, so a push is itself the first
 * redo. Tests that push in a loop clear the stack for each case, which keeps the step counts
 * independent.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"

namespace {

using arrangement_test::ArrangementFixture;

class PatternSelectionCommandsTest : public ArrangementFixture
{
protected:
    // With the defaults the snapshot remembers no pattern, so applying it leaves the current
    // pattern to be worked out from the selection.
    static PatternSelectionSnapshot snapshot(std::pair<double, double> range,
        std::pair<int, int> rows, std::shared_ptr<BasePattern> pattern = nullptr,
        int trackIndex = -1)
    {
        PatternSelectionSnapshot result;
        result.trackIndex = trackIndex;
        result.pattern = std::move(pattern);
        result.horizontalRange = range;
        result.verticalRange = rows;
        return result;
    }

    std::string currentName() const
    {
        const auto pattern = state->currentPattern();
        return pattern ? pattern->rawName().toStdString() : "-";
    }

    static int caretTick() { return TimelineGlobalState::instance()->caretTick(); }
};

enum class Side { Both, UndoOnly, RedoOnly };

} // namespace

TEST_F(PatternSelectionCommandsTest, CaretRunsMergeIntoOneStep)
{
    // Here two commands merge when both are two-sided, both ranges are narrow and the rows match.
    // The first case has widths of 0.5 and about 0.6 on row 0 and gives one step; the band from
    // 100 to 1919.7 gives two. The caret takes the start of the last range with its fraction cut
    // off, so 959.9 becomes 959.
    const struct
    {
        const char *name;
        std::pair<double, double> firstRange;
        std::pair<int, int> firstRows;
        Side firstSide;
        std::pair<double, double> secondRange;
        std::pair<int, int> secondRows;
        Side secondSide;
        int steps;
        int caret;
    } cases[] = {
        {"two clicks", {100, 100.5}, {0, 0}, Side::Both, {959.9, 960.5}, {0, 0}, Side::Both, 1,
            959},
        {"click, then band", {100, 100}, {0, 0}, Side::Both, {100, 1919.7}, {0, 0}, Side::Both, 2,
            100},
        {"band, then click", {0, 1920}, {0, 0}, Side::Both, {1919.7, 1919.7}, {0, 0}, Side::Both, 2,
            1919},
        {"other track range", {100, 100}, {0, 0}, Side::Both, {200, 200}, {0, 1}, Side::Both, 2,
            200},
        {"undo-only side first", {100, 100}, {0, 0}, Side::UndoOnly, {200, 200}, {0, 0}, Side::Both,
            2, 200},
        {"redo-only side second", {100, 100}, {0, 0}, Side::Both, {200, 200}, {0, 0},
            Side::RedoOnly, 2, 200},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The old side is read from the live state at each push, so the second command starts from
    // whatever the first left behind.
    const auto push = [&](Side side, std::pair<double, double> range, std::pair<int, int> rows) {
        const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(state.get());
        const PatternSelectionSnapshot after = snapshot(range, rows);
        switch (side) {
        case Side::Both:
            stack->push(new PatternSelectCommand(state.get(), before, after));
            break;
        case Side::UndoOnly:
            stack->push(PatternSelectCommand::constructUndoOnlySide(state.get(), before, nullptr));
            break;
        case Side::RedoOnly:
            stack->push(
                PatternSelectCommand::constructRedoOnlySide(state.get(), after, nullptr, false));
            break;
        }
    };
    for (const auto &c : cases) {
        stack->clear();
        // Set directly rather than by a command, so this start adds no step of its own.
        state->setHorizontalSelectionRange(50.0, 50.0);
        state->setVerticalSelection({2, 2});
        push(c.firstSide, c.firstRange, c.firstRows);
        push(c.secondSide, c.secondRange, c.secondRows);
        EXPECT_EQ(stack->count(), c.steps) << c.name;
        EXPECT_EQ(state->horizontalSelectionRange(), c.secondRange) << c.name;
        EXPECT_EQ(state->verticalSelection(), c.secondRows) << c.name;
        EXPECT_EQ(caretTick(), c.caret) << c.name;
        // One undo must pass over the first click at 100 and land on 50: the merged command keeps
        // the first one's old side and the second one's new side.
        if (c.steps == 1) {
            stack->undo();
            EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(50.0, 50.0)) << c.name;
            EXPECT_EQ(state->verticalSelection(), std::make_pair(2, 2)) << c.name;
            EXPECT_EQ(caretTick(), 50) << c.name;
        }
    }
}

TEST_F(PatternSelectionCommandsTest, AOneSidedCommandDoesNothingTheOtherWay)
{
    state->setHorizontalSelectionRange(50.0, 50.0);
    state->setVerticalSelection({2, 2});
    const PatternSelectionSnapshot other = snapshot({0, 1920}, {0, 1}, s0, 0);
    RIRUndoStack *stack = RIRUndoStack::instance();
    QSignalSpy announced(state.get(), &TrackViewState::patternSelectionChanged);

    // The push runs redo, which has no effect for this command: the range stays at 50 and nothing
    // is announced. Only the undo applies the snapshot.
    stack->push(PatternSelectCommand::constructUndoOnlySide(state.get(), other, nullptr));
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(50.0, 50.0));
    EXPECT_EQ(announced.count(), 0);
    stack->undo();
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 1920.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 1));

    stack->clear();
    state->setHorizontalSelectionRange(50.0, 50.0);
    stack->push(PatternSelectCommand::constructRedoOnlySide(state.get(), other, nullptr, false));
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 1920.0));
    announced.clear();
    stack->undo();
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 1920.0));
    EXPECT_EQ(announced.count(), 0);
}

TEST_F(PatternSelectionCommandsTest, APatternThatMovedTrackIsFoundAtItsNewPlace)
{
    // The snapshot records track 0, but s0 sits on track 2 by the time it is applied. The pattern
    // itself is looked up, so the stale index does not matter.
    const PatternSelectionSnapshot selected = snapshot({0, 1920}, {0, 2}, s0, 0);
    s->deletePattern(s0);
    t->appendPattern(s0);
    selected.apply(state.get(), false);
    EXPECT_EQ(state->currentPatternIdx(), std::make_pair(2, 0));
    EXPECT_EQ(currentName(), "s0");
}

TEST_F(PatternSelectionCommandsTest, WithoutItsPatternTheCurrentOneComesFromTheScreen)
{
    // A live object that is never added to a track, so the snapshot's pattern cannot be found in
    // the project.
    const auto gone = singPattern("gone", 0, 60);
    // A pattern that starts inside the range wins over one that only overlaps it, and a start at
    // 960 still counts for a range from 961. If none starts inside, an overlapping one is taken,
    // as s0 is for 100 to 1900. If nothing overlaps, there is no current pattern.
    const struct
    {
        const char *name;
        std::shared_ptr<BasePattern> pattern;
        std::pair<double, double> range;
        std::pair<int, int> rows;
        const char *current;
    } cases[] = {
        // s0 comes first on screen, but s1 starts inside the selection.
        {"no pattern", nullptr, {1000, 5000}, {0, 1}, "s1"},
        // a0 starts one tick before the selection: still preferred over s0.
        {"pattern gone", gone, {961, 1000}, {0, 1}, "a0"},
        {"nothing starts inside", nullptr, {100, 1900}, {0, 0}, "s0"},
        {"nothing selected", gone, {6000, 7000}, {0, 2}, "-"},
    };
    for (const auto &c : cases) {
        state->setCurrentPatternIdx({0, 1});
        snapshot(c.range, c.rows, c.pattern, 0).apply(state.get(), false);
        EXPECT_EQ(currentName(), c.current) << c.name;
    }
}

TEST_F(PatternSelectionCommandsTest, OnlyTheFirstRedoForcesTheCurrentPattern)
{
    // Nothing is selected on screen at (7000, 7000) on track 2.
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The final true makes the first redo set s1 as current, although the selected spot does not
    // hold it.
    stack->push(PatternSelectCommand::constructRedoOnlySide(
        state.get(), snapshot({7000, 7000}, {2, 2}, s1, 0), nullptr, true));
    EXPECT_EQ(currentName(), "s1");
    stack->undo();
    // Undoing a redo-only command leaves the selection alone, so the current pattern is cleared by
    // hand. The second redo then goes by the screen and finds nothing.
    state->resetCurrentPattern();
    stack->redo();
    EXPECT_EQ(currentName(), "-");
}

TEST_F(PatternSelectionCommandsTest, SidesFrameAModelEditInOneStep)
{
    state->setHorizontalSelectionRange(0.0, 1920.0);
    state->setVerticalSelection({0, 0});
    scene->syncPatternSelectedStateWithSelectionRange();
    state->setCurrentPatternIdx({0, 0});
    const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(state.get());
    EXPECT_EQ(before.pattern, s0);

    // Child order matters: a parent redoes its children first to last and undoes them last to
    // first. The undo-only side comes first so that it runs after the delete is taken back and s0
    // is on its track again; the redo-only side comes last so that it selects after the delete.
    // The parent owns its children, so the returned pointers can be dropped.
    auto *parent = new QUndoCommand();
    PatternSelectCommand::constructUndoOnlySide(state.get(), before, parent);
    new PatternDeleteCommand(state.get(), s, s0, parent);
    PatternSelectCommand::constructRedoOnlySide(
        state.get(), snapshot({0, 0}, {0, 0}), parent, false);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(parent);
    EXPECT_EQ(patternNames(s), "s1");
    EXPECT_EQ(currentName(), "-");
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 0.0));

    stack->undo();
    EXPECT_EQ(patternNames(s), "s0 s1");
    EXPECT_EQ(currentName(), "s0");
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 1920.0));
    ASSERT_TRUE(scene->getPatternItemFor(s0));
    EXPECT_TRUE(scene->getPatternItemFor(s0)->isSelected());
    EXPECT_FALSE(scene->getPatternItemFor(s1)->isSelected());
}

// An undone delete makes the pattern under the caret current by the time undo returns.
TEST_F(PatternSelectionCommandsTest, AnUndoneDeleteFindsTheCurrentPatternAsTheStepEnds)
{
    state->setHorizontalSelectionRange(1000.0, 1000.0);
    state->setVerticalSelection({0, 0});
    RIRUndoStack *stack = RIRUndoStack::instance();
    // No selection command travels with this delete, so the current pattern has to come back
    // through the delete's own undo.
    stack->push(new PatternDeleteCommand(state.get(), s, s0));
    state->resetCurrentPattern();
    stack->undo();
    EXPECT_EQ(currentName(), "s0");
}

// The selection side of a step reads the current pattern the model commands before it left;
// the caret then follows the snapshot's pattern as it becomes current, onto its row.
TEST_F(PatternSelectionCommandsTest, TheSelectionSideSeesTheCurrentPatternOfTheUndoneDelete)
{
    // The snapshot names a0 on track 1 while the step deletes s0 on track 0. On undo the delete is
    // taken back first and the snapshot applied after it, so a0 and its row have the last word.
    const PatternSelectionSnapshot before = snapshot({960, 2880}, {1, 2}, a0, 1);
    auto *parent = new QUndoCommand();
    PatternSelectCommand::constructUndoOnlySide(state.get(), before, parent);
    new PatternDeleteCommand(state.get(), s, s0, parent);
    PatternSelectCommand::constructRedoOnlySide(
        state.get(), snapshot({1000, 1000}, {0, 0}), parent, false);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(parent);
    EXPECT_EQ(currentName(), "-");

    stack->undo();
    EXPECT_EQ(state->caretTrack(), 1);
    EXPECT_EQ(currentName(), "a0");
}

TEST_F(PatternSelectionCommandsTest, TrackSelectionSetsTheShiftAnchor)
{
    // The anchor is the last id in the list, so {0, 2} gives 2; an empty list gives -1.
    const struct
    {
        QList<int> ids;
        int anchor;
    } cases[] = {{{}, -1}, {{0, 2}, 2}, {{1}, 1}};
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        stack->clear();
        state->setSelectedTrackIDs({1});
        const TrackSelectionSnapshot before = TrackSelectionSnapshot::takeSnapshot(state.get());
        stack->push(new TrackSelectCommand(state.get(), before, {c.ids}));
        EXPECT_EQ(state->selectedTrackIDs(), c.ids);
        EXPECT_EQ(state->lastSingleSelectTriggeredTrackID(), c.anchor);
        stack->undo();
        EXPECT_EQ(state->selectedTrackIDs(), QList<int>({1}));
        EXPECT_EQ(state->lastSingleSelectTriggeredTrackID(), 1);
    }
}
