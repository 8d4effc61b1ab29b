/*
 * Checks the note commands of the scene: shortening several notes, quantize, split, select all,
 * delete and language change. Some tests emit the signals of the state and others call the scene
 * directly, and both ways end in the same commands. Each command is judged by the text from
 * record(), the selection flags and the undo stack, which SetUp leaves empty. Split and delete
 * also depend on the caret, so the order of select() and putCaret() matters.
 */
#include "KeysFixture.h"

#include "../Scene/SceneFixture.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"

namespace {

// "la" [0, 480) pitch 62 with consonants, its "-" notes [480, 960) and [960, 1440), and two
// notes off the grid: "li" [1930, 2400) and [2650, 2750).
class NoteCommandsTest : public KeysFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec la = SVSTestSupport::span(0, 480);
        la.pitch = 62;
        la.headConsonants = {40, 30};
        la.tailConsonants = {50};
        SVSTestSupport::NoteSpec first = SVSTestSupport::span(480, 480);
        first.pitch = 62;
        first.lyric = QStringLiteral("-");
        SVSTestSupport::NoteSpec second = SVSTestSupport::span(960, 480);
        second.pitch = 62;
        second.lyric = QStringLiteral("-");
        SVSTestSupport::NoteSpec lone = SVSTestSupport::span(1930, 470);
        lone.lyric = QStringLiteral("li");
        lone.headConsonants = {20};
        SVSTestSupport::NoteSpec off = SVSTestSupport::span(2650, 100);
        return {la, first, second, lone, off};
    }

    // Pushes no undo step. For a split, call it after select(): select() sets the range to the
    // span of the notes, and splitNote() does nothing while there is a range.
    void putCaret(int sceneTick)
    {
        m_state->askCaretChange(m_state->currTrackIndex(), sceneTick, true);
    }
};

// ---- ends of several notes ------------------------------------------------------------------

TEST_F(NoteCommandsTest, ShiftLeftMovesEverySelectedEndByTheSmallestAllowedAmount)
{
    // "li" (470 ticks) leads; the 100-tick note reaches the minimum first, and both stop.
    Project::instance()->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    // Five presses take 15 ticks each and bring the short note from 100 to 25. The sixth can take
    // just 10 before the minimum of 15, and the longer note loses the same 10, so both lose 85 in
    // all. Presses seven and eight change nothing and leave no step, hence six.
    select({3, 4});
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(note(4)->dur(), 15);
    EXPECT_EQ(note(3)->dur(), 470 - 85);
    EXPECT_EQ(undo()->count(), 6);
}

// ---- quantize -------------------------------------------------------------------------------

TEST_F(NoteCommandsTest, QuantizeMovesStartsToTheNearestGridLineAndKeepsTheEnds)
{
    // The nearest lines are 1920 for 1930 and 2640 for 2650. The ends at 2400 and 2750 stay, so
    // both notes grow by 10 ticks; an end off the grid is left there.
    select({3, 4});
    const std::string before = record();
    const QList<bool> selection = selectionFlags();

    emit m_state->quantifyNotesAsked();

    EXPECT_EQ(note(3)->pos(), 1920);
    EXPECT_EQ(note(3)->dur(), 480);
    EXPECT_EQ(note(4)->pos(), 2640);
    EXPECT_EQ(note(4)->dur(), 110);
    EXPECT_EQ(selectionFlags(), selection);
    EXPECT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_EQ(record(), before);
}

// Unlike an arrow key at its limit, quantize pushes its step even when no note moves. The items
// must also be out of preview afterwards.
TEST_F(NoteCommandsTest, QuantizeOnTheGridChangesNothingInOneStep)
{
    select({0, 1});
    const std::string before = record();
    pianoScene()->quantifySelectedNotes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(undo()->count(), 1);
    EXPECT_FALSE(pianoScene()->havePreview());
}

TEST_F(NoteCommandsTest, QuantizeWithoutGridChangesNothing)
{
    Project::instance()->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    select({4});
    const std::string before = record();
    pianoScene()->quantifySelectedNotes();
    EXPECT_EQ(record(), before);
}

// ---- split ----------------------------------------------------------------------------------

TEST_F(NoteCommandsTest, SplitLeavesTheLyricLeftAndAContinuationRightInOneStep)
{
    // The caret at 2100 divides [1930, 2400) into 170 and 300 ticks. The lyric and its head
    // consonants belong to the start of the sound, so they stay left, and the new note is a "-"
    // that takes over pitch and language.
    select({3});
    putCaret(2100);
    const std::string before = record();
    const QList<bool> selectionBefore = selectionFlags();

    emit m_state->splitNoteAsked();

    ASSERT_EQ(pattern()->notes().size(), 6);
    const auto left = note(3);
    const auto right = note(4);
    EXPECT_EQ(left->pos(), 1930);
    EXPECT_EQ(left->dur(), 170);
    EXPECT_EQ(left->lyric(), QStringLiteral("li"));
    EXPECT_EQ(left->headConsonants(), QList<int> {20});
    EXPECT_EQ(right->pos(), 2100);
    EXPECT_EQ(right->dur(), 300);
    EXPECT_EQ(right->pitch(), left->pitch());
    EXPECT_EQ(right->lyric(), QStringLiteral("-"));
    EXPECT_EQ(right->language(), left->language());
    EXPECT_TRUE(right->headConsonants().isEmpty());
    // The right part is inserted at index 4 and becomes the whole selection; the note at 2650
    // moves on to index 5.
    EXPECT_EQ(selectionFlags(), (QList<bool> {false, false, false, false, true, false}));
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 2100.0);
    EXPECT_EQ(undo()->count(), 1);
    const std::string split = record();

    undo()->undo();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(selectionFlags(), selectionBefore);
    undo()->redo();
    EXPECT_EQ(record(), split);
    EXPECT_EQ(selectionFlags(), (QList<bool> {false, false, false, false, true, false}));
}

TEST_F(NoteCommandsTest, SplitKeepsTheCurvesAndAnchorsUnderTheRightPart)
{
    // Anchor commands look for the studio window, which these tests do not build.
    m_expectedAssertion = QStringLiteral("getMainStudioWidget");
    pattern()->setParams(sceneTestBundle(1900, 500, 0.5f));
    // One anchor on each side of the cut at 2100, so a loss in either half is noticed.
    pattern()->pitchDeltaAnchors().insert(
        QList<AnchorUIInfo> {AnchorUIInfo(2000, 60.5, 0, false), AnchorUIInfo(2300, 61, 0, false)},
        nullptr);
    const auto expectCurvesKept = [&](const char *when) {
        // The ticks lie inside the note on both sides of the caret, two of them close to its ends.
        for (const int tick : {1935, 2050, 2150, 2390})
            EXPECT_FLOAT_EQ(energyAt(tick), 0.5f) << when << " " << tick;
    };
    // The list is flat, two numbers per anchor, so two anchors give four entries and the loops
    // below step by 2.
    const QList<double> anchorsBefore = anchorList();
    ASSERT_EQ(anchorsBefore.size(), 4);
    const auto expectAnchorsKept = [&](const char *when) {
        // The curve may gain a point where the split divides it; its own points stay.
        const QList<double> now = anchorList();
        for (int i = 0; i < anchorsBefore.size(); i += 2) {
            bool found = false;
            // Numbers are compared exactly: an anchor must keep its stored values, not come back
            // slightly changed from a recalculation.
            for (int j = 0; j + 1 < now.size(); j += 2)
                found = found || (now[j] == anchorsBefore[i] && now[j + 1] == anchorsBefore[i + 1]);
            EXPECT_TRUE(found) << when << " anchor at " << anchorsBefore[i];
        }
    };

    select({3});
    putCaret(2100);
    pianoScene()->splitNote();
    ASSERT_EQ(pattern()->notes().size(), 6);
    expectCurvesKept("split");
    expectAnchorsKept("split");

    undo()->undo();
    ASSERT_EQ(pattern()->notes().size(), 5);
    expectCurvesKept("undone");
    // Undo is held to more than the split: the list must match exactly, so a point added at the
    // cut has to be gone too.
    EXPECT_EQ(anchorList(), anchorsBefore);

    undo()->redo();
    expectCurvesKept("redone");
    expectAnchorsKept("redone");
}

// A split needs a caret strictly inside a note: 1930 is a start, 2400 an end and 1600 lies in the
// gap after the group. Tick 2100 is inside "li", but there the range from 2000 to 2200 stops it.
TEST_F(NoteCommandsTest, SplitDoesNothingOffANoteInteriorOrWithARange)
{
    const std::string before = record();
    for (int tick : {1930, 2400, 1600}) {
        putCaret(tick);
        pianoScene()->splitNote();
        EXPECT_EQ(record(), before) << tick;
    }
    putCaret(2100);
    m_state->setHorizontalSelectionRange(2000.0, 2200.0, 0.0);
    pianoScene()->splitNote();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(undo()->count(), 0);
}

// ---- select all -----------------------------------------------------------------------------

TEST_F(NoteCommandsTest, SelectAllSelectsEveryNoteAndTheirSpanInOneStep)
{
    // The range runs from the first start to the last end, 2650 + 100 = 2750. Selecting is itself
    // an undo step, so undo clears the flags.
    emit m_state->selectAllNotesAsked();
    EXPECT_EQ(selectionFlags(), (QList<bool> {true, true, true, true, true}));
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 0.0);
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 2750.0);
    EXPECT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_EQ(selectionFlags(), (QList<bool> {false, false, false, false, false}));
}

// A class of its own because notes() is fixed per fixture; this one does not override it.
class EmptyPatternTest : public KeysFixture
{ };

// There are no notes to take a span from, so the range falls back to the full pattern length, and
// a step is still pushed.
TEST_F(EmptyPatternTest, SelectAllOnAnEmptyPatternSelectsTheWholeScene)
{
    pianoScene()->selectAll();
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 0.0);
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, double(kPatternDur));
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionExtend(), 0.0);
    EXPECT_EQ(undo()->count(), 1);
}

// ---- delete ---------------------------------------------------------------------------------

TEST_F(NoteCommandsTest, DeleteTakesNotesOutOfTheirGroupInOneStep)
{
    struct Case
    {
        QList<int> selected;
        const char *expected;
    };
    // Expected lines read start+length, pitch, lyric, language, then head and tail consonants.
    // Removing the middle "-" stretches the lyric note from 480 to 960 ticks; removing the last
    // one just ends the group at 960, as nothing follows that must stay joined.
    const Case cases[] = {
        // The lyric note covers the gap.
        {{1}, "0+960 p62 la lang2 h[40,30] t[50]\n960+480 p62 - lang2 h[] t[]"},
        {{2}, "0+480 p62 la lang2 h[40,30] t[50]\n480+480 p62 - lang2 h[] t[]"},
        {{0, 1, 2}, ""},
    };
    const std::string rest = "1930+470 p60 li lang2 h[20] t[]\n2650+100 p60 la lang2 h[] t[]";
    const std::string before = record();
    for (const Case &c : cases) {
        // The caret is placed first because select() then replaces it with a range. After the
        // delete the selection must be a line at 300 again, not the span of notes that are gone.
        putCaret(300);
        select(c.selected);
        pianoScene()->deleteSelectedNotes();
        const std::string expected
            = std::string(c.expected) + (std::string(c.expected).empty() ? "" : "\n") + rest;
        EXPECT_EQ(record(), expected) << c.selected.size();
        EXPECT_TRUE(m_state->isLineSelection());
        EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, 300.0);
        EXPECT_EQ(undo()->count(), 1);
        undo()->undo();
        EXPECT_EQ(record(), before);
        // Drops the undone delete, so the next case counts from an empty stack.
        undo()->clear();
    }
}

// The gap from 0 to 480 stays open, since no earlier note of the group can cover it. The first
// remaining "-" becomes the lyric note with all consonants, and the one after it still continues
// it.
TEST_F(NoteCommandsTest, DeletingALyricNoteHandsItsLyricAndConsonantsOn)
{
    select({0});
    const std::string before = record();
    pianoScene()->deleteSelectedNotes();
    EXPECT_EQ(record(),
        "480+480 p62 la lang2 h[40,30] t[50]\n960+480 p62 - lang2 h[] t[]\n"
        "1930+470 p60 li lang2 h[20] t[]\n2650+100 p60 la lang2 h[] t[]");
    EXPECT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(NoteCommandsTest, DeleteDuringANoteDragDoesNothing)
{
    select({3});
    // While an item is the source of a drag, delete is refused without a step. Once the source is
    // reset the same call goes through and leaves four of the five notes.
    pianoScene()->setCurrNoteDragActionSource(item(3));
    const std::string before = record();
    pianoScene()->deleteSelectedNotes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(undo()->count(), 0);
    pianoScene()->resetCurrNoteDragActionSource();
    pianoScene()->deleteSelectedNotes();
    EXPECT_EQ(pattern()->notes().size(), 4);
}

// ---- language -------------------------------------------------------------------------------

TEST_F(NoteCommandsTest, LanguageChangeClearsConsonantsInOneStep)
{
    // Just the selected notes change: the "-" at index 1 keeps its language although its lyric
    // note switches, so the group is not pulled in as it is for a move. The cleared consonants are
    // part of the record and must return with the undo.
    select({0, 3});
    const std::string before = record();
    emit m_state->changeNoteLangAsked(LanguageNS::Language::JPN);
    EXPECT_EQ(note(0)->language(), LanguageNS::Language::JPN);
    EXPECT_EQ(note(3)->language(), LanguageNS::Language::JPN);
    EXPECT_EQ(note(1)->language(), LanguageNS::Language::ENG);
    EXPECT_TRUE(note(0)->headConsonants().isEmpty());
    EXPECT_TRUE(note(0)->tailConsonants().isEmpty());
    EXPECT_TRUE(note(3)->headConsonants().isEmpty());
    EXPECT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(NoteCommandsTest, LanguageChangeWithoutSelectionPushesNothing)
{
    pianoScene()->changeSelectedNoteLang(LanguageNS::Language::JPN);
    EXPECT_EQ(undo()->count(), 0);
}

} // namespace
