// The solo and mute rules: which tracks change for a button, menu entry or shortcut with a
// given selection and modifiers, always as one undo step that undo takes back exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/LogCapture.h"

namespace arrangement_test {
namespace {

class SoloMuteTest : public ArrangementFixture
{
protected:
    // One character per track in project order, '1' for set.
    static std::string flags(bool (BaseTrack::*flag)() const)
    {
        std::string text;
        Project::instance()->foreachTrack([&text, flag](std::shared_ptr<BaseTrack> track) {
            text += ((*track).*flag)() ? '1' : '0';
        });
        return text;
    }

    static void setFlags(const std::string &text, void (BaseTrack::*setter)(bool))
    {
        for (size_t i = 0; i < text.size(); ++i)
            ((*Project::instance()->getTrackAt(int(i))).*setter)(text[i] == '1');
    }

    static std::shared_ptr<BaseTrack> trackAt(int index)
    {
        return Project::instance()->getTrackAt(index);
    }

    // Runs the action from the given solo or mute flags and selection; checks that it made
    // at most one undo step (none when nothing changed) and that undo restores the project.
    void expectOneStep(const std::function<void()> &action, bool (BaseTrack::*flag)() const,
        const std::string &expected)
    {
        const QByteArray before = record();
        const std::string flagsBefore = flags(flag);
        const int countBefore = RIRUndoStack::instance()->count();
        action();
        EXPECT_EQ(flags(flag), expected);
        const int steps = RIRUndoStack::instance()->count() - countBefore;
        EXPECT_EQ(steps, expected == flagsBefore ? 0 : 1);
        if (steps == 1)
            RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
        RIRUndoStack::instance()->clear();
    }
};

TEST_F(SoloMuteTest, SoloButton)
{
    // Tracks 0, 1, 2 stand for A, B and C.
    const struct
    {
        const char *name;
        std::string soloBefore;
        QList<int> selected;
        int clicked;
        Qt::KeyboardModifiers modifiers;
        std::string soloAfter;
    } cases[] = {
        {"exclusive", "100", {}, 1, Qt::NoModifier, "010"},
        {"Control toggles only the track", "100", {}, 1, Qt::ControlModifier, "110"},
        {"Control unsoloes only the track", "110", {}, 1, Qt::ControlModifier, "100"},
        {"Shift is no different", "100", {}, 1, Qt::ShiftModifier, "010"},
        {"Alt is no different", "100", {}, 1, Qt::AltModifier, "010"},
        {"unsolo the soloed track alone", "010", {}, 1, Qt::NoModifier, "000"},
        {"unsolo also unsoloes others", "011", {}, 1, Qt::NoModifier, "000"},
        // B and C selected, C soloed: old = false, so B is soloed, C stays, A is unsoloed.
        {"selected group", "101", {1, 2}, 1, Qt::NoModifier, "011"},
        {"group of the selection soloed", "000", {0, 2}, 2, Qt::NoModifier, "101"},
        {"unselected track ignores the selection", "001", {0, 2}, 1, Qt::NoModifier, "010"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFlags(c.soloBefore, &BaseTrack::setSolo);
        state->setSelectedTrackIDs(c.selected);
        expectOneStep([&] { state->processSoloButtonClick(trackAt(c.clicked), c.modifiers); },
            &BaseTrack::solo, c.soloAfter);
    }
}

TEST_F(SoloMuteTest, SoloShortcutAndMenuEntryMakeSoloExclusiveToTheSelection)
{
    const struct
    {
        const char *name;
        std::string soloBefore;
        QList<int> selected;
        int menuTrack; // -1: the shortcut
        std::string soloAfter;
    } cases[] = {
        {"shortcut: both soloed are unsoloed", "110", {0, 1}, -1, "000"},
        {"shortcut: one soloed, both become soloed", "100", {0, 1}, -1, "110"},
        {"shortcut: others are unsoloed", "001", {0, 1}, -1, "110"},
        {"shortcut: nothing selected", "101", {}, -1, "101"},
        {"menu: the entry's track decides", "100", {0, 1}, 1, "110"},
        {"menu: soloed entry unsoloes the selection", "110", {0, 1}, 0, "000"},
        {"menu: others unsoloed", "011", {0}, 0, "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFlags(c.soloBefore, &BaseTrack::setSolo);
        state->setSelectedTrackIDs(c.selected);
        expectOneStep(
            [&] {
                if (c.menuTrack < 0)
                    state->processSoloShortcutTrigger();
                else
                    state->processSoloActionTrigger(trackAt(c.menuTrack));
            },
            &BaseTrack::solo, c.soloAfter);
    }
}

TEST_F(SoloMuteTest, Mute)
{
    const struct
    {
        const char *name;
        std::string muteBefore;
        QList<int> selected;
        int clicked;
        std::string muteAfter;
    } cases[] = {
        {"unselected: only the track", "000", {0, 1}, 2, "001"},
        {"unselected: unmutes only the track", "111", {0, 1}, 2, "110"},
        {"selected: the same state follows", "000", {0, 1, 2}, 1, "111"},
        // The clicked track was unmuted: the muted selected one is left alone.
        {"selected: another state is left", "100", {0, 1, 2}, 1, "111"},
        {"selected: unmute", "110", {0, 1, 2}, 0, "000"},
        {"selected: unmute leaves the unmuted", "011", {0, 1, 2}, 1, "000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFlags(c.muteBefore, &BaseTrack::setMute);
        state->setSelectedTrackIDs(c.selected);
        expectOneStep([&] { state->processMuteButtonClick(trackAt(c.clicked)); }, &BaseTrack::mute,
            c.muteAfter);
    }
    // No solo changed on the way.
    EXPECT_EQ(flags(&BaseTrack::solo), "000");
}

TEST_F(SoloMuteTest, MenuEntriesOnAnUnselectedTrackAreLoggedAndStillAct)
{
    state->setSelectedTrackIDs({0});
    {
        LogCapture log;
        expectOneStep(
            [&] { state->processMuteActionTrigger(trackAt(2)); }, &BaseTrack::mute, "001");
        EXPECT_TRUE(log.contains("isTrackSelected(track)"));
    }
    {
        LogCapture log;
        // The entry's track is unsoloed, so the selection is soloed.
        expectOneStep(
            [&] { state->processSoloActionTrigger(trackAt(2)); }, &BaseTrack::solo, "100");
        EXPECT_TRUE(log.contains("isTrackSelected(track)"));
    }
    {
        LogCapture log;
        state->processSoloButtonClick(nullptr, Qt::NoModifier);
        EXPECT_TRUE(log.contains("track"));
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    }
}

TEST_F(SoloMuteTest, SoloCommandsAnnounceEveryChangedTrack)
{
    setFlags("100", &BaseTrack::setSolo);
    QList<std::shared_ptr<BaseTrack>> heard;
    QObject::connect(state.get(), &TrackViewState::trackSoloChanged, state.get(),
        [&heard](std::shared_ptr<BaseTrack> track) { heard.append(track); });
    state->processSoloButtonClick(trackAt(1), Qt::NoModifier);
    EXPECT_EQ(heard.size(), 2);
    EXPECT_TRUE(heard.contains(trackAt(0)));
    EXPECT_TRUE(heard.contains(trackAt(1)));
}

} // namespace
} // namespace arrangement_test
