// Copy, cut, paste, clone, delete and select all of whole tracks: where the new tracks stand,
// what becomes selected, one exact undo step each, and the refusals that change nothing.
#include <gtest/gtest.h>

#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {
namespace {

// Undo steps and the clipboard are checked apart: copying pushes no step, and undoing a cut or
// paste concerns the project and the track selection.
class TrackClipboardTest : public ArrangementFixture
{
protected:
    void TearDown() override
    {
        // The clipboard is one shared instance, so tracks copied in one test would otherwise still
        // be there to paste in the next.
        QOVClipboard::instance()->clearStack();
        QOVClipboard::instance()->clear();
        ArrangementFixture::TearDown();
    }

    // "name:patterns" of every track, "|" between tracks.
    static std::string tracksText()
    {
        // A track without patterns still shows its colon, as in "t:". A copy has the same name as
        // its source, so only its place in the text tells them apart.
        QStringList texts;
        Project::instance()->foreachTrack([&texts](std::shared_ptr<BaseTrack> track) {
            QString text = track->rawName();
            if (const auto patterns = std::dynamic_pointer_cast<PatternTrack>(track))
                text += ":" + QString::fromStdString(patternNames(patterns));
            texts.append(text);
        });
        return texts.join('|').toStdString();
    }

    // Undoes the one step the operation pushed and checks that the project is back.
    void expectOneExactUndo(const QByteArray &before, int stepsBefore)
    {
        RIRUndoStack *stack = RIRUndoStack::instance();
        // Undo does not lower the count, since the step stays on the stack for redo. Callers that
        // go on counting clear the stack or allow for it.
        EXPECT_EQ(stack->count(), stepsBefore + 1);
        stack->undo();
        EXPECT_EQ(record(), before);
    }

    // The tracks go straight into the project without an undo step, so the stack is still empty
    // afterwards.
    void addSingTracks(int count)
    {
        for (int i = 0; i < count; ++i)
            Project::instance()->addTrack(singTrack(QStringLiteral("x%1").arg(i)));
    }
};

TEST_F(TrackClipboardTest, CloneStandsBelowEachSelectedTrack)
{
    const QByteArray before = record();
    // Each clone shifts the tracks below it by one. The clone of track 0 goes to 1, which moves a
    // to 2, so the clone of a stands at 3.
    state->setSelectedTrackIDs({0, 1});
    scene->cloneSelectedTrack();
    EXPECT_EQ(tracksText(), "s:s0 s1|s:s0 s1|a:a0|a:a0|t:");
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({1, 3}));
    // The clones hold copies, not the patterns themselves.
    const auto clone = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(1));
    ASSERT_TRUE(clone);
    EXPECT_FALSE(clone->containsPattern(s0));
    expectOneExactUndo(before, 0);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({0, 1}));
}

TEST_F(TrackClipboardTest, PastedTracksStandAtTheIndexInClipboardOrder)
{
    state->setSelectedTrackIDs({0, 1, 2});
    // The argument chooses between copy and cut: false leaves the tracks in place, true also
    // removes them.
    scene->saveSelectedTrackToClipboard(false);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    const QByteArray before = record();
    scene->pasteTrack(1);
    EXPECT_EQ(tracksText(), "s:s0 s1|s:s0 s1|a:a0|t:|a:a0|t:");
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({1, 2, 3}));
    expectOneExactUndo(before, 0);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({0, 1, 2}));

    // The request pastes below the last selected track, or at the end without a selection.
    state->setSelectedTrackIDs({0});
    emit state->pasteSelectedTrackAsked();
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({1, 2, 3}));
    // Back to three tracks, so a paste at the end starts at index 3 and selects 3, 4 and 5.
    RIRUndoStack::instance()->undo();
    state->setSelectedTrackIDs({});
    emit state->pasteSelectedTrackAsked();
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({3, 4, 5}));
}

TEST_F(TrackClipboardTest, PasteAtAnInvalidIndexOrWithoutTracksChangesNothing)
{
    const QByteArray before = record();
    state->setSelectedTrackIDs({2});
    scene->saveSelectedTrackToClipboard(false);
    // With three tracks the valid places are 0 to 3, so -1 and 4 are the nearest values outside on
    // either side.
    scene->pasteTrack(-1);
    scene->pasteTrack(4);
    EXPECT_EQ(record(), before);
    // The end of the list is a valid place.
    scene->pasteTrack(3);
    EXPECT_EQ(tracksText(), "s:s0 s1|a:a0|t:|t:");
    RIRUndoStack::instance()->undo();

    QOVClipboard::instance()->clear();
    scene->pasteTrack(0);
    EXPECT_EQ(record(), before);
    // The step counted is the undone paste at 3, which is still waiting for redo.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
}

TEST_F(TrackClipboardTest, SingTrackLimitIsCheckedBeforeAnythingIsPushed)
{
    // 2 sing tracks in the fixture: 19 with these.
    addSingTracks(17);
    // The limit is 20 sing tracks and the audio track does not count. Either selection would add
    // two tracks, but 19 + 2 = 21 is refused and 19 + 1 = 20 is accepted. A refusal adds neither
    // of the two.
    const struct
    {
        const char *name;
        QList<int> copied;
        bool pasted;
    } cases[] = {
        {"two sing tracks: 21", {0, 2}, false},
        {"one sing track and the audio track: 20", {0, 1}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int count = Project::instance()->trackCount();
        state->setSelectedTrackIDs(c.copied);
        scene->saveSelectedTrackToClipboard(false);
        scene->pasteTrack(0);
        EXPECT_EQ(Project::instance()->trackCount(), count + (c.pasted ? 2 : 0));
        EXPECT_EQ(RIRUndoStack::instance()->count(), c.pasted ? 1 : 0);
        if (c.pasted)
            RIRUndoStack::instance()->undo();
        // Clears the undone step as well, so that cloning is counted from an empty stack.
        RIRUndoStack::instance()->clear();

        // Cloning the same selection meets the same limit.
        state->setSelectedTrackIDs(c.copied);
        scene->cloneSelectedTrack();
        EXPECT_EQ(Project::instance()->trackCount(), count + (c.pasted ? 2 : 0));
        EXPECT_EQ(RIRUndoStack::instance()->count(), c.pasted ? 1 : 0);
        if (c.pasted)
            RIRUndoStack::instance()->undo();
        RIRUndoStack::instance()->clear();
    }
}

TEST_F(TrackClipboardTest, DeletionSelectsTheTrackAboveAndCollapsesTheRange)
{
    // The track above the first deleted one is selected, but never an index below 0: deleting 2
    // selects 1, while deleting 0 selects the new track 0.
    const struct
    {
        const char *name;
        QList<int> selected;
        std::string after;
        int selectedAfter;
    } cases[] = {
        {"middle", {1}, "s:s0 s1|t:", 0},
        {"two", {1, 2}, "s:s0 s1", 0},
        {"the first: the new first", {0}, "a:a0|t:", 0},
        {"the last", {2}, "s:s0 s1|a:a0", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = record();
        // The tracks follow the rows of the time range, as after a band over them.
        state->setHorizontalSelectionRange({960.0, 2880.0}, 0);
        state->setVerticalSelection({c.selected.first(), c.selected.last()});
        // Makes sure the track selection really followed the rows, as the deletion below works on
        // selected tracks.
        ASSERT_EQ(state->selectedTrackIDs(), c.selected);
        scene->deleteSelectedTrack();
        EXPECT_EQ(tracksText(), c.after);
        EXPECT_EQ(state->selectedTrackIDs(), QList<int>({c.selectedAfter}));
        // The range shrinks to its start: {960, 2880} becomes a line at 960 on the newly selected
        // track.
        EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(960.0, 960.0));
        EXPECT_EQ(state->verticalSelection(), std::make_pair(c.selectedAfter, c.selectedAfter));
        expectOneExactUndo(before, 0);
        EXPECT_EQ(state->selectedTrackIDs(), c.selected);
        RIRUndoStack::instance()->clear();
    }
}

TEST_F(TrackClipboardTest, EveryTrackIsNeverDeleted)
{
    const QByteArray before = record();
    scene->selectAllTracks();
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({0, 1, 2}));
    // A project keeps at least one track, so deleting the full selection is refused as a whole
    // instead of leaving one behind.
    scene->deleteSelectedTrack();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(TrackClipboardTest, CutTakesTheTracksOutInOneStep)
{
    const QByteArray before = record();
    state->setSelectedTrackIDs({1});
    scene->saveSelectedTrackToClipboard(true);
    EXPECT_EQ(tracksText(), "s:s0 s1|t:");
    // The type is asserted first, because the track list is read only when the clipboard holds
    // tracks.
    ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Track);
    EXPECT_EQ(QOVClipboard::instance()->getTrack().size(), 1);
    expectOneExactUndo(before, 0);
}

TEST_F(TrackClipboardTest, CopyOfAnArmedTrackPastesUnarmed)
{
    a->setRecord(true);
    state->setSelectedTrackIDs({1});
    scene->saveSelectedTrackToClipboard(false);
    // Copying must clear the armed state on the copy only, so the source is checked before the
    // paste.
    EXPECT_TRUE(a->record());
    scene->pasteTrack(3);
    const auto pasted = Project::instance()->getTrackAt(3);
    ASSERT_TRUE(std::dynamic_pointer_cast<AudioTrack>(pasted));
    EXPECT_FALSE(pasted->record());
    a->setRecord(false);
}

TEST_F(TrackClipboardTest, NothingSelectedKeepsTheClipboard)
{
    state->setSelectedTrackIDs({0});
    scene->saveSelectedTrackToClipboard(false);
    // With an empty selection, even a cut must leave the earlier copy of track 0 on the clipboard.
    // Clone and delete do nothing either, so the stack stays empty.
    state->setSelectedTrackIDs({});
    scene->saveSelectedTrackToClipboard(true);
    scene->cloneSelectedTrack();
    scene->deleteSelectedTrack();
    ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Track);
    EXPECT_EQ(QOVClipboard::instance()->getTrack().size(), 1);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

} // namespace
} // namespace arrangement_test
