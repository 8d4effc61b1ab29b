/*
 * Checks that a tempo edit also shortens consonants whose duration in seconds would grow too long,
 * and that undo and redo carry those changes along. The fixture puts one note with a configurable
 * head consonant on the piano roll and pushes the tempo edit as three commands that merge into one
 * undo step. The tests read the consonants back from the notes and work out from the step's merged
 * count how many consonant commands it took in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoRollFixture.h"
#include "Feature/Create/UndoStack/MergeableUndoCommand.h"
#include "Feature/Create/UndoStack/TempoCommands.h"

namespace {

// 120 bpm: 960 ticks a second; at 30 bpm, 240.
class ConsonantReRoundTest : public PianoRollTestFixture
{
protected:
    // Reads m_head, so a derived fixture changes the note's consonants by changing that member
    // before SetUp.
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec note = SVSTestSupport::span(1920, 480);
        note.headConsonants = m_head;
        return {note};
    }

    // The user's tempo edit as the ruler commits it: one step that closes with the end.
    void editFirstTempo(double bpm)
    {
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->push(new TempoEditStartCommand());
        // The old bpm is read before the command is pushed, so undo has 120 to return to.
        stack->push(new TempoBpmCommand(0, Project::instance()->getBpm(0), bpm));
        stack->push(new TempoEditEndCommand());
    }

    // Functions the tempo step took in beyond its own start (the bpm change and the end).
    static qsizetype consonantCommandsIn(const QUndoCommand *step)
    {
        // A plain tempo edit merges two commands, giving 2 - 2 = 0. The -1 for a step of another
        // type keeps it from passing as a step without consonant commands.
        const auto *mergeable = dynamic_cast<const MergeableUndoCommand *>(step);
        return mergeable ? mergeable->mergedCount() - 2 : -1;
    }

    QList<int> m_head {768};
};

TEST_F(ConsonantReRoundTest, ATooLongConsonantShrinksInsideTheTempoStep)
{
    const std::shared_ptr<SingNote> shown = pattern()->getNoteAt(0);
    SVSTestSupport::NoteSpec hiddenSpec = SVSTestSupport::span(960, 480);
    hiddenSpec.tailConsonants = {768};
    hiddenSpec.headConsonants = {96};
    // This pattern is added to the project but not made current in the piano roll.
    const std::shared_ptr<SingPattern> other = scene().addPattern(14400, 4800, {hiddenSpec});
    const std::shared_ptr<SingNote> hidden = other->getNoteAt(0);
    RIRUndoStack *stack = RIRUndoStack::instance();

    // 768 ticks: 0.8 s at 120 bpm, 3.2 s at 30 bpm, over the 3 s the synthesis takes.
    editFirstTempo(30.0);
    ASSERT_EQ(stack->count(), 1);
    // At 30 bpm a second is 240 ticks, so the 3 s limit is 720 ticks.
    EXPECT_EQ(shown->headConsonants(), QList<int>({720}));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({720})) << "a pattern not on show too";
    EXPECT_EQ(hidden->headConsonants(), QList<int>({96})) << "0.4 s is within the limits";
    // Two notes changed, one in each pattern. The head of 96 ticks stayed as it was and adds no
    // command.
    EXPECT_EQ(consonantCommandsIn(stack->command(0)), 2);

    // One undo must restore the tempo and both patterns, as all of it sits in the same step.
    stack->undo();
    EXPECT_DOUBLE_EQ(Project::instance()->getBpm(0), 120.0);
    EXPECT_EQ(shown->headConsonants(), QList<int>({768}));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({768}));

    stack->redo();
    EXPECT_DOUBLE_EQ(Project::instance()->getBpm(0), 30.0);
    EXPECT_EQ(shown->headConsonants(), QList<int>({720}));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({720}));
}

TEST_F(ConsonantReRoundTest, ConsonantsWithinTheLimitsMakeNoCommand)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // 768 ticks at 240 bpm: 0.4 s.
    editFirstTempo(240.0);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(consonantCommandsIn(stack->command(0)), 0);
    EXPECT_EQ(pattern()->getNoteAt(0)->headConsonants(), QList<int>({768}));
}

class ConsonantFreeReRoundTest : public ConsonantReRoundTest
{
protected:
    // The base members exist by now and SetUp has not run yet, so the scene is built from the
    // empty list.
    ConsonantFreeReRoundTest() { m_head = {}; }
};

TEST_F(ConsonantFreeReRoundTest, ANoteWithoutConsonantsMakesNoCommand)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    editFirstTempo(30.0);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(consonantCommandsIn(stack->command(0)), 0);
    EXPECT_TRUE(pattern()->getNoteAt(0)->headConsonants().isEmpty());
}

} // namespace
