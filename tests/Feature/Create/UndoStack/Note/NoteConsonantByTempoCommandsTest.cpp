/*
 * Runs consonant commands on notes of two patterns, each with its own synthesis group, and reads
 * the dirty state of both groups to see which one a push or an undo has marked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/UndoStack/Note/PianoRollFixture.h"
#include "Feature/Create/UndoStack/NoteConsonantByTempoCommands.h"

namespace {

class NoteConsonantByTempoCommandsTest : public PianoRollFixture
{
protected:
    // Order matters: the commands go while the state and patterns they were built on still exist,
    // then the extra group, and the base fixture last.
    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        // Null unless the test added the group.
        if (m_otherGroup)
            SVSManager::instance()->removeGroup(m_other);
        PianoRollFixture::TearDown();
    }

    // Reaches only pieces that exist already, so it has to follow the filling of the group.
    static void clean(SVSGroup *group)
    {
        for (SVSPiece *piece : group->pieces())
            SVSTestSupport::handOverAudio(piece);
    }

    SVSGroup *m_otherGroup = nullptr;
};

// With nothing to join, each command is a step of its own; the note is marked in the group
// of the pattern it belongs to, whichever pattern the editor shows.
TEST_F(NoteConsonantByTempoCommandsTest, MarksTheNoteInItsOwnPatternsGroup)
{
    SVSGroup *shown = makeGroup();
    m_otherGroup = SVSManager::instance()->addGroup(track(), m_other);
    m_otherGroup->resetNotes();
    clean(shown);
    clean(m_otherGroup);
    const auto hidden = m_other->getNoteAt(0);
    RIRUndoStack *stack = RIRUndoStack::instance();

    stack->push(new NoteConsonantTailByTempoCommand(m_state.get(), hidden, {}, {60}, m_other));
    EXPECT_EQ(hidden->tailConsonants(), QList<int>({60}));
    EXPECT_NE(m_otherGroup->dirtyType(), SVSDirty::Clean);
    EXPECT_EQ(shown->dirtyType(), SVSDirty::Clean);

    // No pattern given: the shown one.
    stack->push(new NoteConsonantHeadByTempoCommand(m_state.get(), note(1), {}, {30}));
    EXPECT_EQ(note(1)->headConsonants(), QList<int>({30}));
    EXPECT_NE(shown->dirtyType(), SVSDirty::Clean);

    // Both groups are dirty from the pushes; without this reset the checks after the undo would
    // pass even if undo marked nothing.
    clean(shown);
    clean(m_otherGroup);
    stack->undo();
    stack->undo();
    EXPECT_TRUE(note(1)->headConsonants().isEmpty());
    EXPECT_TRUE(hidden->tailConsonants().isEmpty());
    EXPECT_NE(shown->dirtyType(), SVSDirty::Clean);
    EXPECT_NE(m_otherGroup->dirtyType(), SVSDirty::Clean);
}

} // namespace
