// Copy, cut, paste and clone of patterns through the studio clipboard: what the clip holds,
// one undo step per edit, and refusals that leave the project and the history alone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {
namespace {

// Drives pattern copy, cut, paste and clone through the scene and checks the clipboard, the tracks
// and the undo stack after each. A test sets a selection on the shared state, takes record() as a
// snapshot, edits, and compares again after undo. select() feeds the copying tests, clipOn()
// builds a clip without copying, and clipText() turns the clipboard's patterns into comparable
// text. The clipboard is a single instance that outlives a test, so TearDown has to empty it.
class PatternClipboardTest : public ArrangementFixture
{
protected:
    void TearDown() override
    {
        QOVClipboard::instance()->clearStack();
        QOVClipboard::instance()->clear();
        ArrangementFixture::TearDown();
    }

    // "name@track:origin+clipPos,clipDur" of each entry.
    static std::string clipText()
    {
        // Entries keep the clip's order, and an empty clip gives an empty string. "s0@0:0+480,960"
        // reads as s0 on track 0 with its origin at tick 0, showing 960 ticks from 480 on, which
        // is 480 to 1440.
        QStringList texts;
        for (const PatternClip::Entry &e : QOVClipboard::instance()->getPatterns().patterns)
            texts.append(QStringLiteral("%1@%2:%3+%4,%5")
                             .arg(e.info->name)
                             .arg(e.trackIndex)
                             .arg(e.info->pos)
                             .arg(e.info->clipPos)
                             .arg(e.info->clipDur));
        return texts.join(' ').toStdString();
    }

    // The track pair holds the first and last row, both included; the default is the row of s
    // alone. Equal begin and end make a caret line, as in select(1000, 1000).
    void select(double begin, double end, std::pair<int, int> tracks = {0, 0})
    {
        state->setHorizontalSelectionRange({begin, end}, 0);
        state->setVerticalSelection(tracks);
    }

    // A clip of empty sing patterns "c" of 1920 ticks copied from s, one per track index.
    PatternClip clipOn(const QList<int> &trackIndexes, std::pair<int, int> tracks) const
    {
        // Rows count from the first row of the clip's vertical range. With tracks {0, 2}, an entry
        // at index 1 pasted at track 19 lands on row 20.
        PatternClip clip;
        for (int index : trackIndexes) {
            PatternClip::Entry entry;
            entry.info = std::make_shared<SingPatternInfo>("c", 0, 1920, 0, 1920, true,
                QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo());
            // Each entry names s as its source whatever its index, so the index alone tells the
            // rows apart.
            entry.track = s;
            entry.trackIndex = index;
            clip.patterns.append(entry);
        }
        // The range begins where the patterns do, so the paste tick becomes their start.
        clip.horizontalRange = {0, 1920};
        clip.verticalRange = tracks;
        return clip;
    }
};

TEST_F(PatternClipboardTest, CopyHoldsWhatTheRangeShowsAndLeavesTheHistoryAlone)
{
    // The middle range reaches 4000 - 3840 = 160 ticks into s1, hence clipPos 0 and clipDur 160
    // there.
    const struct
    {
        const char *name;
        double begin;
        double end;
        std::string clip;
    } cases[] = {
        {"inside one pattern", 480, 1440, "s0@0:0+480,960"},
        // A cut 10 ticks before s0's end would keep nothing after it.
        {"10 ticks of s0, part of s1", 1910, 4000, "s1@0:3840+0,160"},
        {"whole patterns", 0, 5760, "s0@0:0+0,1920 s1@0:3840+0,1920"},
    };
    // Something to redo, which a copy must not throw away.
    select(1000, 1000);
    // Splits s0 at the caret. After the undo the stack holds one step at index 0, the state each
    // copy below must leave as it is.
    ASSERT_TRUE(scene->splitStrictPartiallySelectedPatterns(true));
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->undo();
    ASSERT_TRUE(stack->canRedo());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.begin, c.end);
        // Taken after the selection is set, so that just the copy lies between the two snapshots.
        const QByteArray before = record();
        scene->saveSelectedPatternToClipboard(false);
        ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Pattern);
        EXPECT_EQ(clipText(), c.clip);
        const PatternClip &clip = QOVClipboard::instance()->getPatterns();
        // The clip keeps the selection's own range, not the hull of its entries: in the second
        // case it begins at 1910 although its one entry starts at 3840.
        EXPECT_EQ(clip.horizontalRange, std::make_pair(c.begin, c.end));
        EXPECT_EQ(clip.verticalRange, std::make_pair(0, 0));
        EXPECT_EQ(record(), before);
        EXPECT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->index(), 0);
        EXPECT_TRUE(stack->canRedo());
        EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    }
}

TEST_F(PatternClipboardTest, CutDeletesTheCoveredPieceInOneStep)
{
    select(480, 1440);
    const QByteArray before = record();
    scene->saveSelectedPatternToClipboard(true);
    EXPECT_EQ(clipText(), "s0@0:0+480,960");
    // The middle of s0 goes and 480 ticks stay on either side. The tail is listed after s1, so the
    // order of this text is not by position.
    EXPECT_EQ(spans(s), "s0[0,480) s1[3840,5760) s0[1440,1920)");
    // The selection becomes the caret line.
    EXPECT_TRUE(state->isLineSelection());
    // Splitting s0 and removing its middle share a step; a single undo has to bring the whole
    // record back.
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
}

TEST_F(PatternClipboardTest, PasteKeepsTheClipsLayoutAndSelectsWhatItPasted)
{
    select(480, 1440);
    scene->saveSelectedPatternToClipboard(false);
    const QByteArray before = record();

    ASSERT_TRUE(scene->pastePattern(2, 7680));
    // The visible part lands on the paste tick: 7680 + 960 = 8640. The 480 hidden ticks before it
    // don't shift it.
    EXPECT_EQ(spans(t), "s0[7680,8640)");
    EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760)");
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(7680.0, 8640.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(2, 2));
    EXPECT_EQ(state->currentPattern(), t->getPatternAt(0));
    EXPECT_EQ(itemsText(), "a0@a s0@s s0@t s1@s");
    EXPECT_FALSE(scene->isPasting());
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
    const QByteArray after = record();
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
    // Undo also returns the selection to the copied range, checked here apart from the record.
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(480.0, 1440.0));
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(record(), after);
}

TEST_F(PatternClipboardTest, RefusedPastesPushNothing)
{
    Project *project = Project::instance();
    // 2 sing tracks of the fixture and 17 more: 19, the last one at index 19.
    for (int i = 0; i < 17; ++i)
        project->addTrack(singTrack(QStringLiteral("x%1").arg(i)));
    // The audio track a is not counted, so 20 tracks hold 19 sing tracks.
    ASSERT_EQ(project->getSingTrackCount(), 19);
    // At 120 bpm 960 ticks last a second, so 900 seconds end at 864000; a paste at 863000 would
    // end at 864920. The clip's first range row is 0, so pasting at 19 puts entry row 1 on row 20
    // and row 2 on row 21.
    const struct
    {
        const char *name;
        int trackIndex;
        int tick;
        QList<int> rows;
        bool pasted;
    } cases[] = {
        {"no track", -1, 0, {1}, false},
        {"past the last track", 20, 0, {1}, false},
        {"ends after 900 seconds", 2, 863000, {1}, false},
        // Both land past the last track: 21 sing tracks.
        {"two new sing tracks", 19, 0, {1, 2}, false},
        {"one new sing track", 19, 0, {1}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QOVClipboard::instance()->setPatterns(clipOn(c.rows, {0, 2}));
        const QByteArray before = record();
        const std::string itemsBefore = itemsText();
        EXPECT_EQ(scene->pastePattern(c.trackIndex, c.tick), c.pasted);
        flushDeletes();
        EXPECT_FALSE(scene->isPasting());
        if (c.pasted) {
            EXPECT_EQ(project->getSingTrackCount(), 20);
            EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
            // Undoing the accepted paste takes its new track away too, so the record check below
            // holds for both branches.
            RIRUndoStack::instance()->undo();
        } else {
            EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
            EXPECT_EQ(itemsText(), itemsBefore);
        }
        EXPECT_EQ(record(), before);
        EXPECT_FALSE(scene->havePreview());
        // An undone step still counts, so the stack is emptied to let a following case start from
        // 0.
        RIRUndoStack::instance()->clear();
    }
}

TEST_F(PatternClipboardTest, CloneLandsAfterTheSelectionAndKeepsTheClipboard)
{
    // A note clip serves as a marker: if cloning left its own patterns in the clipboard, the type
    // would no longer be Note.
    QOVClipboard::instance()->setNotes(NoteClip());
    select(0, 1920);
    const QByteArray before = record();
    scene->cloneSelectedPatterns();
    // The clone starts at the selection's end, 1920, and its 1920 ticks just fit before s1 at
    // 3840.
    EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760) s0[1920,3840)");
    EXPECT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Note);
    EXPECT_FALSE(QOVClipboard::instance()->haveStateSaved());
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);

    // Without anything in the selection there is nothing to clone.
    select(2000, 3000);
    scene->cloneSelectedPatterns();
    // The undone clone is still on the stack, so the index shows that nothing was pushed, where
    // the count would stay at 1.
    EXPECT_EQ(RIRUndoStack::instance()->index(), 0);
    EXPECT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Note);
}

TEST_F(PatternClipboardTest, SelectAllEnclosesEveryPatternWithoutAnUndoStep)
{
    scene->selectAllPattern();
    EXPECT_EQ(scene->selectedPatternItems().size(), 3);
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 5760.0));
    // The last row is 1 because t, on row 2, has no patterns to enclose.
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 1));
    EXPECT_NE(state->currentPattern(), nullptr);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

} // namespace
} // namespace arrangement_test
