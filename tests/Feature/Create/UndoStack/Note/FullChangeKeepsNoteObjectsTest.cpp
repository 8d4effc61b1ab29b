#include <gtest/gtest.h>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingPatternInfo.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "PianoRollFixture.h"

namespace {
class FullChangeKeepsNoteObjectsTest : public PianoRollFixture
{
};
} // namespace

// A full change rebuilds the notes from its record; the note commands on either side of it
// hold the objects that were there, so undo and redo must bring those very objects back.
TEST_F(FullChangeKeepsNoteObjectsTest, NoteEditsOnBothSidesUndoAndRedoThroughIt)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    const auto before = note(0);
    const QString lyric = before->lyric();
    stack->push(new NoteLRCCommand(m_state.get(), before, itemOf(before),
        {before->lyric(), before->syllable()}, {QStringLiteral("ma"), Syllable()}));
    const auto info = pattern()->singInfo();
    stack->push(
        new SingPatternFullChangeCommand(m_trackState.get(), track(), pattern(), info, info));
    const auto after = note(0);
    stack->push(new NoteLRCCommand(m_state.get(), after, itemOf(after),
        {after->lyric(), after->syllable()}, {QStringLiteral("mo"), Syllable()}));

    stack->undo();
    EXPECT_EQ(note(0)->lyric(), QStringLiteral("ma"));
    stack->undo();
    EXPECT_EQ(note(0), before);
    stack->undo();
    EXPECT_EQ(note(0)->lyric(), lyric);

    stack->redo();
    stack->redo();
    EXPECT_EQ(note(0), after);
    stack->redo();
    EXPECT_EQ(note(0)->lyric(), QStringLiteral("mo"));
}
