#include "../AudioEditorFixture.h"

#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

using audioeditor_test::AudioEditorFixture;

class AudioPatternEditStateRemovalTest : public AudioEditorFixture
{
};

// A pattern that leaves the project while the editor shows it leaves the editor too, also when
// the arrangement's selection range stays where it was; undo brings it back into the editor.
TEST_F(AudioPatternEditStateRemovalTest, DeletedPatternLeavesTheEditor)
{
    selectPattern(b, b0);
    ASSERT_EQ(audioState->targetPattern(), b0);

    scene->deleteSelectedPatterns();
    EXPECT_EQ(audioState->editMode(), AudioEditMode::None);
    EXPECT_FALSE(audioState->containsPattern(b0));

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(audioState->targetPattern(), b0);
}

// A project reload empties the editor.
TEST_F(AudioPatternEditStateRemovalTest, ReloadEmptiesTheEditor)
{
    selectPattern(b, b0);
    ASSERT_EQ(audioState->editMode(), AudioEditMode::Single);
    QSignalSpy changed(audioState.get(), &AudioPatternEditState::selectedPatternsChanged);
    emit audioState->reloadModuleAsked();
    EXPECT_EQ(audioState->editMode(), AudioEditMode::None);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
