/*
 * Drives moves, clips, drag copies and consonant rounding through real note items and checks the
 * resulting previews. A case table supplies the notes, the fixture's notes() override hands them
 * to the pattern, and the test body replays the drag through moveStep() or clipStep(), or calls
 * the item directly. Expected results are mostly the compact strings built by shown() and
 * record(), so a change to either format touches the tables too. Only the horizontal move and clip
 * suites commit; they record the pattern first so that undo can be compared with it. The other
 * suites read the previews and leave the pattern's notes uncommitted.
 */
#include "MovesFixture.h"

#include <ostream>

namespace {

using Notes = QList<SVSTestSupport::NoteSpec>;

// Overrides only the pitch; lyric and the other fields stay as span() sets them, which the tables
// show as "la".
SVSTestSupport::NoteSpec spanAt(int pos, int dur, int pitch)
{
    SVSTestSupport::NoteSpec spec = SVSTestSupport::span(pos, dur);
    spec.pitch = pitch;
    return spec;
}

// ---- horizontal moves and the overlaps they make --------------------------------------------

struct MoveCase
{
    // Also becomes the test's name suffix through the lambda at the instantiation, so it must be
    // unique within the suite and hold only letters, digits and underscores.
    const char *name;
    Notes notes;
    // Indexes into the pattern's order before the drag. Notes left out may still move, as the
    // continuation note does when {0, 2} is selected.
    QList<int> selected;
    // The item whose hMove() is called; in the table it is always one of the selected ones.
    int lead;
    // The total distance from the starting position, not an increment; negative is to the left.
    int ticks;
    // Shown during the drag, then committed.
    std::string shown;
    // Read from the pattern, so it can differ from the shown text in order and number: a covered
    // note is gone, and a note dropped between two others takes its place by position.
    std::string committed;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. It makes failure messages give the case name instead of the raw bytes of the struct.
void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class HMoveTest : public MovesFixture, public ::testing::WithParamInterface<MoveCase>
{
protected:
    Notes notes() const override { return GetParam().notes; }
};

TEST_P(HMoveTest, ShowsTheMoveThenCommitsItAsOneUndoStep)
{
    const MoveCase c = GetParam();
    // Taken before any preview exists, because undo must later bring back exactly this text.
    const std::string before = record();
    select(c.selected);
    SingNoteGraphicsObject *lead = item(c.lead);
    lead->beginHMove();
    // An earlier step of the same drag must leave no trace.
    moveStep(lead, c.ticks / 2 + 240);
    // Carries the total again rather than the rest: for -720 the earlier step was -720 / 2 + 240 =
    // -120, and the result must still be a move by -720.
    moveStep(lead, c.ticks);
    lead->endHMove();

    // Must come before the commit, since it reads the previews; they have to outlive endHMove().
    EXPECT_EQ(shown(), c.shown);
    commitAndCheckUndo(before);
    // The helper finishes with a redo, so the pattern holds the result again here. An ASSERT
    // failing inside the helper returns from the helper only, and this line still runs.
    EXPECT_EQ(record(), c.committed);
}

// Limits are worked out from the neighbours. In the minimum length case the last note ends at 1440
// and keeps 120 ticks, so it can start no later than 1320; the 480 long note before it therefore
// stops at 840, a move of 360 instead of 480. In the case of the lyric note held by the one before
// it, the move of -480 shrinks to -240 because that note ends at 240; the continuation note then
// starts at 720 and still ends at 1440.
INSTANTIATE_TEST_SUITE_P(Moves, HMoveTest,
    ::testing::Values(
        MoveCase {"CutsTheEarlierGroupWhereTheMovedOneBegins",
            {SVSTestSupport::span(0, 480), SVSTestSupport::span(960, 480)}, {1}, 1, -720,
            "0+240 p60 la | 240+480 p60 la",
            "0+240 p60 la h[] t[] | 240+480 p60 la h[] t[]"},
        MoveCase {"CoversAGroupThatStartsTogether",
            {SVSTestSupport::span(0, 480), SVSTestSupport::span(960, 480)}, {1}, 1, -960,
            "0+480 p60 la covered | 0+480 p60 la", "0+480 p60 la h[] t[]"},
        MoveCase {"EndsWhereTheLaterGroupBegins",
            {SVSTestSupport::span(0, 480), SVSTestSupport::span(480, 480)}, {0}, 0, 240,
            "240+240 p60 la | 480+480 p60 la",
            "240+240 p60 la h[] t[] | 480+480 p60 la h[] t[]"},
        // The earlier group is cut where the moved one begins, the moved one where the
        // later group begins.
        MoveCase {"LandingBetweenTwoGroupsCutsTheEarlierAndItself",
            {SVSTestSupport::span(0, 480), SVSTestSupport::span(960, 480),
                SVSTestSupport::span(1920, 960)},
            {2}, 2, -1680, "0+240 p60 la | 960+480 p60 la | 240+720 p60 la",
            "0+240 p60 la h[] t[] | 240+720 p60 la h[] t[] | 960+480 p60 la h[] t[]"},
        MoveCase {"StopsAtThePatternStart", {SVSTestSupport::span(240, 480)}, {0}, 0, -10000,
            "0+480 p60 la", "0+480 p60 la h[] t[]"},
        MoveCase {"AContinuationNoteMovesInsideItsGroup",
            {SVSTestSupport::span(0, 480), tenutoSpan(480, 480), tenutoSpan(960, 480)}, {1}, 1,
            120, "0+600 p60 la | 600+480 p60 - | 1080+360 p60 -",
            "0+600 p60 la h[] t[] | 600+480 p60 - h[] t[] | 1080+360 p60 - h[] t[]"},
        MoveCase {"TheNextContinuationNoteKeepsTheMinimumLength",
            {SVSTestSupport::span(0, 480), tenutoSpan(480, 480), tenutoSpan(960, 480)}, {1}, 1,
            480, "0+840 p60 la | 840+480 p60 - | 1320+120 p60 -",
            "0+840 p60 la h[] t[] | 840+480 p60 - h[] t[] | 1320+120 p60 - h[] t[]"},
        MoveCase {"ALyricNoteAloneMovesInsideItsGroup",
            {SVSTestSupport::span(0, 480), tenutoSpan(480, 480)}, {0}, 0, 120,
            "120+480 p60 la | 600+360 p60 -", "120+480 p60 la h[] t[] | 600+360 p60 - h[] t[]"},
        MoveCase {"ALyricNoteDoesNotPassTheNoteBeforeIt",
            {SVSTestSupport::span(0, 240), SVSTestSupport::span(480, 480), tenutoSpan(960, 480)},
            {1}, 1, -480, "0+240 p60 la | 240+480 p60 la | 720+720 p60 -",
            "0+240 p60 la h[] t[] | 240+480 p60 la h[] t[] | 720+720 p60 - h[] t[]"},
        MoveCase {"PartOfAGroupWithAnotherNoteMovesBothWholeGroups",
            {SVSTestSupport::span(0, 480), tenutoSpan(480, 480), SVSTestSupport::span(1440, 480)},
            {0, 2}, 0, 120, "120+480 p60 la | 600+480 p60 - | 1560+480 p60 la",
            "120+480 p60 la h[] t[] | 600+480 p60 - h[] t[] | 1560+480 p60 la h[] t[]"}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

// ---- snapping of a group move ---------------------------------------------------------------

struct SnapCase
{
    const char *name;
    // Start of the second note, 230 ticks long; its edges are what the moved note's end may snap
    // to.
    int otherPos;
    int expectedPos;
};

void PrintTo(const SnapCase &c, std::ostream *os)
{
    *os << c.name;
}

// A 100-tick note moved by 150 on the 120 grid; another note elsewhere.
class MoveSnapTest : public MovesFixture, public ::testing::WithParamInterface<SnapCase>
{
protected:
    Notes notes() const override
    {
        // The moved note is first, so it is item 0. At 250 the other note begins exactly where the
        // moved one ends after the raw shift, 150 + 100, so the two touch without overlapping.
        return {spanAt(0, 100, 60), spanAt(GetParam().otherPos, 230, 70)};
    }
};

// Reads the preview while the move is still open. Snapping may shift the note but not resize it,
// hence the fixed length of 100. In the second case the raw start 150 is 30 from the line at 120
// and 90 from the one at 240, so it goes to 120.
TEST_P(MoveSnapTest, SnapsByTheStartOrByANoteEdgeNearTheEnd)
{
    select({0});
    item(0)->beginHMove();
    moveStep(item(0), 150);
    EXPECT_EQ(item(0)->viewPos(), GetParam().expectedPos);
    EXPECT_EQ(item(0)->viewDur(), 100);
    item(0)->endHMove();
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveSnapTest,
    ::testing::Values(
        // The end lands at 250, where the other note begins: a shift of 0 beats 30.
        SnapCase {"EndSnapsToANoteEdgeInItsCell", 250, 150},
        // No note edge near the end: the start goes to the nearest line.
        SnapCase {"StartSnapsWithoutANoteEdgeNearTheEnd", 2000, 120}),
    [](const ::testing::TestParamInfo<SnapCase> &info) { return std::string(info.param.name); });

// ---- pitch moves -----------------------------------------------------------------------------

struct PitchCase
{
    const char *name;
    QList<int> pitches;
    int semitones;
    // In the order of pitches; equal to pitches when the whole move is clamped away.
    QList<int> expected;
};

void PrintTo(const PitchCase &c, std::ostream *os)
{
    *os << c.name;
}

class VMoveTest : public MovesFixture, public ::testing::WithParamInterface<PitchCase>
{
protected:
    Notes notes() const override
    {
        // One 480 tick note per pitch, laid end to end, so item i carries pitches[i] and no
        // overlap can disturb the result.
        Notes specs;
        for (int i = 0; i < GetParam().pitches.size(); ++i)
            specs << spanAt(i * 480, 480, GetParam().pitches.at(i));
        return specs;
    }
};

// The note with the least room limits the whole selection, which keeps the intervals: with 60 and
// 125 moved by 10, the upper note has 127 - 125 = 2 left, so both move by 2 to 62 and 127.
TEST_P(VMoveTest, TheSelectionStopsTogetherAtTheEdgeOfTheRange)
{
    const PitchCase c = GetParam();
    QList<int> all;
    for (int i = 0; i < c.pitches.size(); ++i)
        all << i;
    select(all);
    // Called on one item, yet every selected item has to follow.
    item(0)->vMove(c.semitones);
    item(0)->endVMove();

    QList<int> shownPitches;
    bool anyPreview = false;
    for (int i = 0; i < c.pitches.size(); ++i) {
        shownPitches << item(i)->viewPitch();
        anyPreview = anyPreview || item(i)->isPreview();
    }
    EXPECT_EQ(shownPitches, c.expected);
    // A move that clamps to nothing leaves every item alone.
    EXPECT_EQ(anyPreview, c.expected != c.pitches);
    // Once the move has ended, no hinted pitch may remain.
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
}

INSTANTIATE_TEST_SUITE_P(Moves, VMoveTest,
    ::testing::Values(PitchCase {"UpTenWithOneNoteAt125MovesAllByTwo", {60, 125}, 10, {62, 127}},
        PitchCase {"DownStopsAtZero", {3, 40}, -5, {0, 37}},
        PitchCase {"AtTheTopNothingMoves", {127, 64}, 3, {127, 64}},
        PitchCase {"InsideTheRangeAllMove", {60, 64}, -12, {48, 52}}),
    [](const ::testing::TestParamInfo<PitchCase> &info) { return std::string(info.param.name); });

// ---- clips -----------------------------------------------------------------------------------

struct ClipCase
{
    const char *name;
    // Sets the grid spacing and with it the shortest length a clip may leave.
    int cell;
    Notes notes;
    QList<int> selected;
    int lead;
    // Chooses the edge that is dragged: true for the start, false for the end.
    bool left;
    // Total shift of the edge, negative to the left for either edge. So a negative value shortens
    // a note at its right edge and lengthens it at its left.
    int ticks;
    std::string shown;
};

void PrintTo(const ClipCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClipTest : public MovesFixture, public ::testing::WithParamInterface<ClipCase>
{
protected:
    Notes notes() const override { return GetParam().notes; }
    // Read by the fixture's SetUp(), after construction, so the virtual call reaches this override
    // and the case's spacing is in place before the drag.
    int cell() const override { return GetParam().cell; }
};

TEST_P(ClipTest, LimitsTheEdgeThenCommitsOneUndoStep)
{
    const ClipCase c = GetParam();
    const std::string before = record();
    select(c.selected);
    // A smaller step first, -333 for -1000 by integer division. The next step discards it, so
    // nothing of it may show in the result.
    clipStep(item(c.lead), c.ticks / 3, c.left);
    clipStep(item(c.lead), c.ticks, c.left);

    EXPECT_EQ(shown(), c.shown);
    commitAndCheckUndo(before);
}

// With a cell of 30, the continuation note ends at 580 and must keep 30 ticks, so the dragged edge
// stops at 550 although 680 was asked for. With several notes the tightest one decides: 480 could
// lose 360 and 240 only 120, so both lose 120. In the last case the edge asked for is 960, but the
// next group begins at 720 and the longer note ends there.
INSTANTIATE_TEST_SUITE_P(Moves, ClipTest,
    ::testing::Values(
        ClipCase {"RightClipStopsAtTheCellLength", 120, {SVSTestSupport::span(0, 480)}, {0}, 0,
            false, -1000, "0+120 p60 la"},
        ClipCase {"RightClipLeavesTheNextContinuationNoteOneCell", 30,
            {SVSTestSupport::span(0, 480), tenutoSpan(480, 100)}, {0}, 0, false, 200,
            "0+550 p60 la | 550+30 p60 -"},
        ClipCase {"LeftClipOfALyricNoteReachesThePatternStart", 120,
            {SVSTestSupport::span(480, 480)}, {0}, 0, true, -1000, "0+960 p60 la"},
        ClipCase {"LeftClipOfAContinuationNoteLeavesTheNoteBeforeOneCell", 120,
            {SVSTestSupport::span(0, 480), tenutoSpan(480, 480)}, {1}, 1, true, -1000,
            "0+120 p60 la | 120+840 p60 -"},
        ClipCase {"LeftClipStopsAtTheCellLength", 120, {SVSTestSupport::span(0, 480)}, {0}, 0,
            true, 1000, "360+120 p60 la"},
        ClipCase {"SeveralNotesMoveTheirEdgesByTheSmallestAllowed", 120,
            {SVSTestSupport::span(0, 480), SVSTestSupport::span(960, 240)}, {0, 1}, 0, false,
            -400, "0+360 p60 la | 960+120 p60 la"},
        ClipCase {"ALengthenedNoteCutsTheNextGroup", 120,
            {SVSTestSupport::span(0, 480), spanAt(720, 480, 64)}, {0}, 0, false, 480,
            "0+720 p60 la | 720+480 p64 la"}),
    [](const ::testing::TestParamInfo<ClipCase> &info) { return std::string(info.param.name); });

class ShortNextNoteClipTest : public MovesFixture
{
protected:
    Notes notes() const override
    {
        return {SVSTestSupport::span(0, 480), tenutoSpan(480, 60)};
    }
};

// The next continuation note is already shorter than a cell: dragging the edge right must
// not pull it left to make room.
TEST_F(ShortNextNoteClipTest, RightClipNeverShortensWhileLengthening)
{
    select({0});
    // Leaving the short note a full 120 up to its end at 540 would put the shared edge at 420,
    // left of where it is now. The edge has to stay at 480 instead.
    clipStep(item(0), 200, false);
    EXPECT_EQ(shown(), "0+480 p60 la | 480+60 p60 -");
    // Shortening below a cell stops at the cell, and never lengthens the short note.
    select({1});
    // 60 - 30 = 30 is under the cell of 120, but raising it to 120 would lengthen the note, so the
    // length stays 60.
    clipStep(item(1), -30, false);
    EXPECT_EQ(shown(), "0+480 p60 la | 480+60 p60 -");
}

// ---- drag copies -----------------------------------------------------------------------------

class DragCopyMoveTest : public MovesFixture
{
protected:
    Notes notes() const override
    {
        return {SVSTestSupport::span(0, 480), spanAt(480, 480, 64)};
    }

    // Builds a second item on the same note and marks it as a drag copy before the scene gets it.
    // Tests finish with clearDragCopyPreviewNoteItems() and do not use the returned pointer
    // afterwards.
    SingNoteGraphicsObject *addCopyOf(int index)
    {
        auto *copy = new SingNoteGraphicsObject(
            m_state.get(), m_state->scaleCalcX(), m_state->scaleCalcY(), note(index));
        copy->setDragCopyPreviewItem(true);
        pianoScene()->addDragCopyPreviewNoteItem(copy);
        return copy;
    }
};

TEST_F(DragCopyMoveTest, CopiesMoveTogetherAndTheNotesStayWhereTheyAre)
{
    select({0, 1});
    SingNoteGraphicsObject *first = addCopyOf(0);
    SingNoteGraphicsObject *second = addCopyOf(1);
    const std::string before = record();

    // Called on the original, which leads the drag while the copies move. The 250 snaps to 240,
    // taking the copies from 0 and 480 to 240 and 720.
    item(0)->dragCopyHMove(250);
    item(0)->dragCopyVMove(2);

    // Snapped like a group move; copies are not made exclusive with the originals.
    EXPECT_EQ(first->viewPos(), 240);
    EXPECT_EQ(second->viewPos(), 720);
    EXPECT_EQ(first->viewPitch(), 62);
    EXPECT_EQ(second->viewPitch(), 66);
    EXPECT_FALSE(item(0)->isPreview());
    EXPECT_FALSE(item(1)->isPreview());
    EXPECT_EQ(record(), before);
    // Covers both settings in one check: with the hint enabled some pitch must have been hinted,
    // with it disabled the value must still be -1.
    EXPECT_EQ(m_state->lastHintedPitch() == -1, !m_state->editingPianoHintEnabled());
    item(0)->endVMove();
    pianoScene()->clearDragCopyPreviewNoteItems();
}

TEST_F(DragCopyMoveTest, CopiesPastTheEndLengthenThePattern)
{
    select({1});
    SingNoteGraphicsObject *copy = addCopyOf(1);
    // Saved before the drag, because the drag itself may change dur().
    const int patternEnd = pattern()->dur();

    item(1)->dragCopyHMove(patternEnd);

    // The copied note ends at 480 + 480 = 960, so a shift by the full pattern length gives this
    // end, provided snapping adds nothing.
    EXPECT_EQ(copy->viewEnd(), patternEnd + 960);
    EXPECT_GE(pattern()->dur(), copy->viewEnd());
    pianoScene()->clearDragCopyPreviewNoteItems();
}

// ---- consonant rounding ----------------------------------------------------------------------

struct RoundCase
{
    const char *name;
    // Lengths in ticks, in order; the first entry is the one that may be rounded.
    QList<int> head;
    QList<int> tail;
    QString lyric;
    // Inclusive bounds of the first rounded head and tail length; -1: unchanged.
    int headLow, headHigh, tailLow, tailHigh;
};

void PrintTo(const RoundCase &c, std::ostream *os)
{
    *os << c.name;
}

// At 120 quarter notes a minute a tick lasts 1/960 s: 0.0058 s is 5.6 ticks, 3 s 2880.
class ReRoundTest : public MovesFixture, public ::testing::WithParamInterface<RoundCase>
{
protected:
    Notes notes() const override
    {
        // The rounded note starts 4320 ticks after this one ends and is 4800 long itself, more
        // than the longest consonant of 4000 on either side.
        SVSTestSupport::NoteSpec lead = SVSTestSupport::span(0, 480);
        SVSTestSupport::NoteSpec rounded = SVSTestSupport::span(4800, 4800);
        rounded.lyric = GetParam().lyric;
        rounded.headConsonants = GetParam().head;
        rounded.tailConsonants = GetParam().tail;
        return {lead, rounded};
    }
};

TEST_P(ReRoundTest, KeepsEachConsonantBetweenTheLimits)
{
    const RoundCase c = GetParam();
    // The expected 2880 is 3.0 s at 960 ticks a second, so with another limit the bounds below
    // would mean nothing and the test stops here.
    ASSERT_DOUBLE_EQ(m_state->consonantLengthMaxLimit(), 3.0);
    SingNoteGraphicsObject *rounded = item(1);

    rounded->reRoundConsonantLength();

    // Derived from the bounds: when both are -1 the item must not even enter preview.
    const bool changes = c.headLow >= 0 || c.tailLow >= 0;
    EXPECT_EQ(rounded->isPreview(), changes);
    const QList<int> head = rounded->viewHeadConsonants();
    const QList<int> tail = rounded->viewTailConsonants();
    // Stops the test on a size mismatch, so first() and last() below are not called on an
    // unexpectedly empty list.
    ASSERT_EQ(head.size(), c.head.size());
    ASSERT_EQ(tail.size(), c.tail.size());
    if (c.headLow >= 0) {
        EXPECT_GE(head.first(), c.headLow);
        EXPECT_LE(head.first(), c.headHigh);
    } else {
        EXPECT_EQ(head, c.head);
    }
    if (c.tailLow >= 0) {
        EXPECT_GE(tail.first(), c.tailLow);
        EXPECT_LE(tail.first(), c.tailHigh);
    } else {
        EXPECT_EQ(tail, c.tail);
    }
    // Later consonants keep their own length.
    if (c.head.size() > 1) {
        // For {4000, 100} the first becomes 2880 and this one stays 100.
        EXPECT_EQ(head.last(), c.head.last());
    }
}

// The lower limit falls between whole ticks, so 5 and 6 are both accepted; the upper one is
// exactly 2880. The last case has lengths beyond both limits, and only its "-" lyric keeps them
// unchanged.
INSTANTIATE_TEST_SUITE_P(Moves, ReRoundTest,
    ::testing::Values(RoundCase {"ATooShortHeadConsonantGrows", {2}, {}, "la", 5, 6, -1, -1},
        RoundCase {"ATooLongHeadConsonantShrinks", {4000}, {}, "la", 2880, 2880, -1, -1},
        RoundCase {"OnlyTheFirstOfTwoIsRounded", {4000, 100}, {}, "la", 2880, 2880, -1, -1},
        RoundCase {"ATooLongTailConsonantShrinks", {}, {4000}, "la", -1, -1, 2880, 2880},
        RoundCase {"LengthsWithinTheLimitsStayOutOfPreview", {100, 50}, {200}, "la", -1, -1,
            -1, -1},
        RoundCase {"AContinuationNoteIsLeftAlone", {2}, {4000}, "-", -1, -1, -1, -1}),
    [](const ::testing::TestParamInfo<RoundCase> &info) { return std::string(info.param.name); });

} // namespace
