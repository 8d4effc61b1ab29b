/*
 * Drives the piano roll scene with arrow keys, sent as key events through press() or, in the last
 * test, as a signal from the state, and compares the notes, the undo steps and the selection with
 * what each press should leave. A key acts on the notes select() chose beforehand. One fixture
 * takes a single note through a table of pattern positions; the other holds a lyric group, a lone
 * note and a note near the top pitch, where stretching, limits and overlaps show. The undo stack
 * is empty after SetUp, so a count is the number of steps the test itself pushed.
 */
#include "KeysFixture.h"

namespace {

struct MoveCase
{
    const char *name;
    int patternPos;
    int notePos;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedPos;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Without it a failing case prints as raw bytes.
void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

// One note of 60 ticks at a scene tick, grid 120.
class ArrowMoveTest : public KeysFixture, public ::testing::WithParamInterface<MoveCase>
{
protected:
    int patternPos() const override { return GetParam().patternPos; }
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        return {SVSTestSupport::span(GetParam().notePos, 60)};
    }
};

// The whole note text is compared after undo and redo, not just the position, so a move that also
// touched the lyric, the pitch or the consonants would be caught.
TEST_P(ArrowMoveTest, MovesToTheGlobalGridInOneUndoStep)
{
    const MoveCase c = GetParam();
    const std::string before = record();
    select({0});

    EXPECT_TRUE(press(c.key, c.modifiers));

    EXPECT_EQ(note(0)->pos(), c.expectedPos);
    EXPECT_EQ(note(0)->dur(), 60);
    EXPECT_EQ(undo()->count(), 1);
    EXPECT_FALSE(item(0)->isPreview());
    // The selection range travels with the note.
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().first, double(c.expectedPos));
    const std::string after = record();
    undo()->undo();
    EXPECT_EQ(record(), before);
    undo()->redo();
    EXPECT_EQ(record(), after);
}

// A plain arrow goes to the neighbouring grid line: 250 falls to 240, but 240, already on a line,
// goes a full cell to 120. With Control the step is 15 ticks and does not snap: 250 becomes 235.
// In the last case the note is at global 110, the line before it is 0, and the resulting -100 is
// held at 0. The generated test names must be unique and hold just letters and digits, which also
// binds the name field.
INSTANTIATE_TEST_SUITE_P(Keys, ArrowMoveTest,
    ::testing::Values(MoveCase {"LeftOffGrid", 1920, 250, Qt::Key_Left, Qt::NoModifier, 240},
        MoveCase {"LeftOnGrid", 1920, 240, Qt::Key_Left, Qt::NoModifier, 120},
        MoveCase {"RightOffGrid", 1920, 250, Qt::Key_Right, Qt::NoModifier, 360},
        MoveCase {"RightOnGrid", 1920, 240, Qt::Key_Right, Qt::NoModifier, 360},
        MoveCase {"CommandLeft", 1920, 250, Qt::Key_Left, Qt::ControlModifier, 235},
        MoveCase {"CommandRight", 1920, 240, Qt::Key_Right, Qt::ControlModifier, 255},
        // The pattern starts at 100: scene 140 is global 240, on the grid.
        MoveCase {"PatternOffGridLeft", 100, 140, Qt::Key_Left, Qt::NoModifier, 20},
        MoveCase {"PatternOffGridRight", 100, 140, Qt::Key_Right, Qt::NoModifier, 260},
        MoveCase {"PatternOffGridOffLeft", 100, 150, Qt::Key_Left, Qt::NoModifier, 140},
        // Nothing starts before the pattern.
        MoveCase {"StopsAtPatternStart", 100, 10, Qt::Key_Left, Qt::NoModifier, 0}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

// "la" [0, 480) with its "-" [480, 960), a lone note [1440, 1920) and one at pitch 126.
class ArrowKeysTest : public KeysFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec la = SVSTestSupport::span(0, 480);
        la.headConsonants = {40, 30};
        SVSTestSupport::NoteSpec tenuto = SVSTestSupport::span(480, 480);
        tenuto.lyric = QStringLiteral("-");
        SVSTestSupport::NoteSpec lone = SVSTestSupport::span(1440, 480);
        lone.pitch = 64;
        SVSTestSupport::NoteSpec high = SVSTestSupport::span(2400, 480);
        // One semitone below 127, the highest pitch, so an octave up has to be cut short.
        high.pitch = 126;
        return {la, tenuto, lone, high};
    }
};

TEST_F(ArrowKeysTest, KeysOutsideTheTableAreNotTakenAndChangeNothing)
{
    // With nothing selected even a handled key changes nothing, so a note is selected to make the
    // unchanged record mean something.
    select({2});
    const std::string before = record();
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case c : {Case {Qt::Key_Left, Qt::AltModifier}, Case {Qt::Key_Up, Qt::ControlModifier},
             Case {Qt::Key_Down, Qt::ControlModifier}, Case {Qt::Key_Right, Qt::MetaModifier},
             Case {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier},
             Case {Qt::Key_A, Qt::NoModifier}}) {
        EXPECT_FALSE(press(c.key, c.modifiers)) << c.key << " " << c.modifiers.toInt();
    }
    EXPECT_EQ(record(), before);
    EXPECT_EQ(undo()->count(), 0);
}

// Qt sets the keypad bit on arrow keys on macOS, so a handler that compared modifiers without
// masking it would miss them there.
TEST_F(ArrowKeysTest, KeypadBitIsNotAModifier)
{
    select({2});
    EXPECT_TRUE(press(Qt::Key_Right, Qt::KeypadModifier));
    EXPECT_EQ(note(2)->pos(), 1560);
}

// Taking the key and pushing a step are separate outcomes: an arrow is accepted even when it has
// no note to act on.
TEST_F(ArrowKeysTest, ArrowKeysWithoutSelectionAreTakenAndPushNothing)
{
    const std::string before = record();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        EXPECT_TRUE(press(key));
        EXPECT_TRUE(press(key, Qt::ShiftModifier));
    }
    EXPECT_EQ(record(), before);
    EXPECT_EQ(undo()->count(), 0);
}

TEST_F(ArrowKeysTest, UpAndDownMoveBySemitoneShiftByOctaveEachOneStep)
{
    select({2});
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(note(2)->pitch(), 65);
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(note(2)->pitch(), 63);
    EXPECT_TRUE(press(Qt::Key_Up, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->pitch(), 75);
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->pitch(), 63);
    // Repeated presses are not merged: five keys leave five steps, and the pitch runs 64, 65, 64,
    // 63, 75, 63.
    EXPECT_EQ(undo()->count(), 5);
    // The hint a move holds ends with the key.
    EXPECT_EQ(m_state->lastHintedPitch(), -1);
    for (int i = 0; i < 5; ++i)
        undo()->undo();
    EXPECT_EQ(note(2)->pitch(), 64);
}

TEST_F(ArrowKeysTest, TheSelectionStopsTogetherAtTheTopOfTheRange)
{
    // The octave is limited for the selection as a whole. The note at 126 has room for one
    // semitone, so the note at 64 also rises by one and the interval of 62 between them is kept.
    select({2, 3});
    EXPECT_TRUE(press(Qt::Key_Up, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->pitch(), 65);
    EXPECT_EQ(note(3)->pitch(), 127);
    EXPECT_EQ(undo()->count(), 1);
    // At the edge nothing moves, and no empty step is left.
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(note(3)->pitch(), 127);
    EXPECT_EQ(undo()->count(), 1);
}

// While folded, each note goes to its own next scale row, so the distances differ: 60 rises two
// semitones to 62, and 64 rises one to 65.
TEST_F(ArrowKeysTest, UpOnAFoldedScaleGoesToTheNextRowOfTheScale)
{
    RIRPianoScaleYAxisCalculator *calcY = m_view->scaleCalcY();
    calcY->setMusicalScaleOn(true);
    calcY->setCurrPrimaryTone(0);
    calcY->setCurrMusicalScaleConf(QStringLiteral("Major"));
    calcY->setMusicalScaleFoldOn(true);
    select({0, 1, 2}); // pitches 60, 60, 64 in C major

    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(note(0)->pitch(), 62);
    EXPECT_EQ(note(2)->pitch(), 65);
    // Shift+Up counts semitones even while folded.
    EXPECT_TRUE(press(Qt::Key_Up, Qt::ShiftModifier));
    EXPECT_EQ(note(0)->pitch(), 74);
    EXPECT_EQ(note(2)->pitch(), 77);
    EXPECT_EQ(undo()->count(), 2);
    calcY->setMusicalScaleFoldOn(false);
}

// The group stays without a gap. The "-" start goes from 480 to 600 and the lyric note grows to
// meet it; the "-" keeps its 480 ticks and now ends at 1080, clear of the lone note at 1440.
TEST_F(ArrowKeysTest, RightMovesAContinuationNoteInsideItsGroup)
{
    // Only the "-" note: its lyric note ends where it now starts.
    select({1});
    const std::string before = record();
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(note(0)->pos(), 0);
    EXPECT_EQ(note(0)->dur(), 600);
    EXPECT_EQ(note(1)->pos(), 600);
    EXPECT_EQ(note(1)->dur(), 480);
    EXPECT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_EQ(record(), before);
}

// With a note from outside the group also selected, the group shifts as one instead of stretching
// inside. Note 1 was not selected but joins the move and the selection; undo has to take it out
// again.
TEST_F(ArrowKeysTest, MovingAPartOfAGroupWithAnotherNoteMovesBothWholeGroups)
{
    select({0, 2});
    const QList<bool> selectionBefore = selectionFlags();
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(note(0)->pos(), 120);
    EXPECT_EQ(note(1)->pos(), 600);
    EXPECT_EQ(note(1)->dur(), 480);
    EXPECT_EQ(note(2)->pos(), 1560);
    EXPECT_EQ(selectionFlags(), (QList<bool> {true, true, true, false}));
    EXPECT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_EQ(note(0)->pos(), 0);
    EXPECT_EQ(selectionFlags(), selectionBefore);
}

TEST_F(ArrowKeysTest, ShiftArrowsMoveTheEndsByTheGridOrFifteenTicks)
{
    // Shift moves the end and leaves the start: 480 goes to 600, 480, then 360, which puts the end
    // at 1440 + 360 = 1800. With the grid off the step falls back to 15 ticks, giving 345.
    select({2});
    EXPECT_TRUE(press(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->dur(), 600);
    EXPECT_TRUE(press(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_TRUE(press(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->pos(), 1440);
    EXPECT_EQ(note(2)->dur(), 360);
    EXPECT_EQ(undo()->count(), 3);
    EXPECT_DOUBLE_EQ(m_state->horizontalSelectionRange().second, 1800.0);

    Project::instance()->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    EXPECT_TRUE(press(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->dur(), 345);
    EXPECT_EQ(undo()->count(), 4);
}

// 31 presses take the note from 480 to 15; the other nine of the 40 find nothing to shorten.
TEST_F(ArrowKeysTest, ShiftLeftKeepsTheMinimumLength)
{
    Project::instance()->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    select({2});
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(note(2)->dur(), 15);
    // A press that changes nothing leaves no step.
    EXPECT_EQ(undo()->count(), (480 - 15) / 15);
}

// 30 presses of 15 ticks leave 480 - 450 = 30, less than the 120-tick cell set next. Clamping to
// the cell as a minimum would then turn a shortening key into a lengthening one. Growing starts
// from the real length: 30 + 120 = 150.
TEST_F(ArrowKeysTest, ShiftLeftNeverLengthensANoteShorterThanTheGridCell)
{
    Project::instance()->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
    select({2});
    for (int i = 0; i < 30; ++i)
        press(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(note(2)->dur(), 30);
    Project::instance()->setPianoCells(4);
    m_view->scaleCalcX()->setCellSpacing(kStep);
    EXPECT_TRUE(press(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->dur(), 30);
    EXPECT_TRUE(press(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(note(2)->dur(), 150);
}

// The end of the group stays at 960 and just the boundary inside it moves: 480, 600, 720, 840. The
// fourth and fifth presses would push the "-" below 120 ticks, so they do nothing.
TEST_F(ArrowKeysTest, ShiftRightOnALyricNoteLeavesItsContinuationTheMinimum)
{
    select({0});
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Right, Qt::ShiftModifier);
    // The "-" note keeps one cell.
    EXPECT_EQ(note(0)->dur(), 840);
    EXPECT_EQ(note(1)->pos(), 840);
    EXPECT_EQ(note(1)->dur(), 120);
}

// After five cells the note would cover [2040, 2520), but the next one starts at 2400, so 360
// ticks remain. Its own length of 480 is not lost: one cell back, at 1920, it fits exactly again.
// A move that started from the shortened length would leave 360 here.
TEST_F(ArrowKeysTest, AMoveIntoTheNextNoteCutsItAndTheNextMoveBringsItBack)
{
    const std::string start = record();
    select({2});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(press(Qt::Key_Right));
    // The earlier note ends where the later one begins.
    EXPECT_EQ(note(2)->pos(), 2040);
    EXPECT_EQ(note(2)->dur(), 360);
    EXPECT_EQ(note(3)->pos(), 2400);
    EXPECT_EQ(note(3)->dur(), 480);
    EXPECT_TRUE(item(2)->showShadow());

    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(note(2)->pos(), 1920);
    EXPECT_EQ(note(2)->dur(), 480);
    EXPECT_EQ(undo()->count(), 6);
    for (int i = 0; i < 6; ++i)
        undo()->undo();
    EXPECT_EQ(record(), start);
}

TEST_F(ArrowKeysTest, ToolbarKeysTakeTheSamePath)
{
    select({2});
    // No key event is sent here; the state's signal carries the key and its modifier. Control+Left
    // gives the same 15 ticks as from the keyboard, 1440 to 1425, and one step.
    emit m_state->pianoToolBarKeyPressed(QKeyCombination(Qt::ControlModifier, Qt::Key_Left));
    EXPECT_EQ(note(2)->pos(), 1425);
    EXPECT_EQ(undo()->count(), 1);
}

} // namespace
