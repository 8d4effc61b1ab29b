/*
 * Checks where edit menu commands go, depending on which editor holds the action focus. Select all
 * and apply loop range have to reach the audio state under audio focus and the arrangement's state
 * under pattern focus, and never both. Spies on the signals of the two states show which one was
 * asked. The focus is global, so it is released after each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

#include "../AudioEditorFixture.h"

namespace audioeditor_test {
namespace {

class AudioEditMenuReachTest : public AudioEditorFixture
{
protected:
    void TearDown() override
    {
        // Released before the base fixture takes down the states that the focus leads to.
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        AudioEditorFixture::TearDown();
    }
};

TEST_F(AudioEditMenuReachTest, SelectAllAndLoopRangeGoToTheAudioStateWithAudioFocus)
{
    // The menu centre has to know the live audio state already, without any help from the test.
    EXPECT_EQ(SystemMenuCenter::instance()->audioEditState(), audioState.get());
    QSignalSpy audioSelectAll(audioState.get(), &AudioPatternEditState::selectAllAsked);
    QSignalSpy audioLoop(audioState.get(), &TimelineState::applyLoopRangeAsked);
    QSignalSpy patternSelectAll(state.get(), &TrackViewState::selectAllPatternAsked);
    QSignalSpy patternLoop(state.get(), &TimelineState::applyLoopRangeAsked);
    const struct
    {
        ActionFocus::Focusable focus;
        int audio;
        int pattern;
    } cases[] = {{ActionFocus::Audio, 1, 0}, {ActionFocus::Pattern, 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.focus));
        // The spies live through both cases, so they are emptied to count each case alone.
        audioSelectAll.clear();
        audioLoop.clear();
        patternSelectAll.clear();
        patternLoop.clear();
        // The focus is set before the actions are created, since their enabled state is checked
        // right away.
        ActionFocus::instance()->grabFocus(c.focus);
        QObject owner;
        QAction *selectAll
            = SystemMenuCenter::instance()->createAction(SystemMenuAction::SelectAll, &owner);
        QAction *loop
            = SystemMenuCenter::instance()->createAction(SystemMenuAction::ApplyLoopRange, &owner);
        EXPECT_TRUE(selectAll->isEnabled());
        EXPECT_TRUE(loop->isEnabled());
        selectAll->trigger();
        loop->trigger();
        EXPECT_EQ(audioSelectAll.count(), c.audio);
        EXPECT_EQ(audioLoop.count(), c.audio);
        EXPECT_EQ(patternSelectAll.count(), c.pattern);
        EXPECT_EQ(patternLoop.count(), c.pattern);
    }
}

TEST_F(AudioEditMenuReachTest, OtherTypesDoNothingWithAudioFocus)
{
    ActionFocus::instance()->grabFocus(ActionFocus::Audio);
    QSignalSpy patternDelete(state.get(), &TrackViewState::deleteSelectedPatternAsked);
    QSignalSpy audioSelectAll(audioState.get(), &AudioPatternEditState::selectAllAsked);
    // These two have no counterpart in the audio editor. Under audio focus they must not fall
    // through to the arrangement, where Delete would remove the selected pattern.
    SystemMenuCenter::trigger(SystemMenuAction::Delete);
    SystemMenuCenter::trigger(SystemMenuAction::Copy);
    EXPECT_EQ(patternDelete.count(), 0);
    EXPECT_EQ(audioSelectAll.count(), 0);
}

} // namespace
} // namespace audioeditor_test
