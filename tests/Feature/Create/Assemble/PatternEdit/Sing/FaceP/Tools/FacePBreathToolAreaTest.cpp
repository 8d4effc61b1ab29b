/*
 * Tests the breath button and the automatic insertion of breaths behind it. The first group checks
 * the widget: it asks on press, fills its area and has a half transparent look. The second runs
 * autoAddBreath on a table of note layouts and compares the breath length of each note, the return
 * value and the undo stack, which must agree on whether anything changed. The last group covers
 * the time limits, calls without a pattern and a repeated call.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QSignalSpy>
#include <QTest>

#include "../../PianoRollFixture.h"
#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/FacePBreathToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "support/TempHome.h"

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an area of its own,
// constructed after the base class.
class FacePBreathButtonTest : public TempHomeTest
{
protected:
    FacePBreathToolArea m_area;
};

TEST_F(FacePBreathButtonTest, PressNotReleaseAsksForBreaths)
{
    m_area.resize(83, 200);
    m_area.show();
    QCoreApplication::processEvents();
    ColorButton *button = m_area.button();
    ASSERT_NE(button, nullptr);
    QSignalSpy spy(&m_area, &FacePBreathToolArea::autoAddBreathAsked);

    // Press and release are sent apart, so the counts show that the signal belongs to the press
    // and that the release adds none.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

// The margins are 12 at the sides and 8 above and below: an area of 83 by 124 leaves a button of
// 59 by 108. The small last size, 40 by 30, leaves 16 by 14 and shows that no larger minimum size
// holds the button open.
TEST_F(FacePBreathButtonTest, ButtonFillsTheAreaInsideItsMarginsAfterEachResize)
{
    EXPECT_EQ(m_area.objectName(), QStringLiteral("FacePBreathToolArea"));
    EXPECT_NE(m_area.findChild<QFrame *>(QStringLiteral("frame")), nullptr);
    EXPECT_EQ(m_area.button()->text(), QStringLiteral("自动\n添加\n呼吸"));
    for (QSize size : {QSize(83, 124), QSize(83, 300), QSize(40, 30)}) {
        m_area.resize(size);
        m_area.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_area.button()->geometry(), QRect(12, 8, size.width() - 24, size.height() - 16))
            << size.width() << "x" << size.height();
    }
}

TEST_F(FacePBreathButtonTest, ButtonLooksHalfTransparentOverThePanel)
{
    const ColorButtonStyle &style = m_area.button()->style();
    // Read with 16 bits per channel, which also shows differences smaller than one 8-bit step. An
    // 8-bit 127 widens to 127 * 257 = 0x7F7F, and 76 to 0x4C4C.
    EXPECT_EQ(style.backColor().normal().rgba64().alpha(), 0x7F7F);
    EXPECT_EQ(style.backColor().hover().rgba64().alpha(), 0x7F7F);
    EXPECT_EQ(style.backColor().pressed().rgba64().alpha(), 0x4C4C);
    // rgb() leaves the alpha out, so this line compares the colour alone.
    EXPECT_EQ(style.backColor().normal().rgb(), QColor(0x1A, 0x1B, 0x1F).rgb());
    EXPECT_EQ(style.textColor().normal(), QColor(255, 255, 255, 127));
    EXPECT_EQ(style.textColor().pressed(), QColor(255, 255, 255, 127));
    EXPECT_EQ(style.textColor().hover(), QColor(Qt::white));
    EXPECT_EQ(style.colorChangeTime(), 0.0);
}

// ---- automatic insertion --------------------------------------------------------------

struct AutoBreathCase
{
    const char *name;
    int patternPos; // ticks; 960 a second at 120 bpm
    // Positions count from the start of the pattern, not of the song.
    QList<SVSTestSupport::NoteSpec> notes;
    QList<int> breaths; // expected breath lengths, in note order
    double bpm = 120.0;
};

// GoogleTest picks this overload up and names the row in its messages instead of dumping the bytes
// of the struct.
void PrintTo(const AutoBreathCase &c, std::ostream *os)
{
    *os << c.name;
}

// A breath length of 0 means that the note has none. Head consonants lie before the note's
// position, so they take room from the gap in front of it.
SVSTestSupport::NoteSpec note(int pos, int dur = 480, int brLen = 0, QList<int> head = {})
{
    SVSTestSupport::NoteSpec spec = SVSTestSupport::span(pos, dur);
    spec.brLen = brLen;
    spec.headConsonants = head;
    return spec;
}

// The overrides hand the notes and position of the current row to the base fixture, so each row
// runs on a pattern of its own.
class FacePAutoBreathTest : public PianoRollTestFixture,
                            public ::testing::WithParamInterface<AutoBreathCase>
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override { return GetParam().notes; }
    int patternPos() const override { return GetParam().patternPos; }

    QList<int> breaths()
    {
        QList<int> lengths;
        for (const auto &n : pattern()->notes())
            lengths << n->brLen();
        return lengths;
    }
};

// At 120 bpm the limits are min 192 ticks, default 288, gap 2880.
TEST_P(FacePAutoBreathTest, AddsBreathsWhereThereIsRoomAsOneUndoStep)
{
    const AutoBreathCase &c = GetParam();
    // The tempo has to be set before the breaths are added, as the limits are seconds turned into
    // ticks. It must leave nothing on the undo stack, because the count below expects exactly one
    // entry.
    if (c.bpm != 120.0) {
        ASSERT_TRUE(Project::instance()->setBpm(0, c.bpm));
    }
    const QList<int> before = breaths();
    // One flag drives three expectations: the return value, the undo count and whether undo is
    // tried at all.
    const bool changes = before != c.breaths;

    EXPECT_EQ(FacePBreathToolArea::autoAddBreath(m_state.get()), changes);
    EXPECT_EQ(breaths(), c.breaths);
    ASSERT_EQ(RIRUndoStack::instance()->count(), changes ? 1 : 0);
    if (!changes)
        return;
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(breaths(), before);
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(breaths(), c.breaths);
}

// Some rows worked out: with a consonant of 96, the note at 1440 has its consonant start at 1344,
// so a breath of 288 before it makes 384. A breath before a note at 240 would begin 48 ticks ahead
// of the pattern and is dropped. After a breath ending at 960 the next may begin at 960 + 2880 =
// 3840: the note at 4128 gives 4128 - 288 = 3840 and passes, the one at 4127 falls one tick short.
INSTANTIATE_TEST_SUITE_P(Table, FacePAutoBreathTest,
    ::testing::Values(
        // Gap = consonant start - previous end, strictly above the minimum.
        AutoBreathCase {"GapEqualToMinimum", 1920, {note(0), note(480 + 192)}, {0, 0}},
        AutoBreathCase {"GapOneTickAboveMinimumStartsAtPreviousEnd", 1920,
            {note(0), note(480 + 193)}, {0, 193}},
        AutoBreathCase {
            "GapShorterThanDefaultStartsAtPreviousEnd", 1920, {note(0), note(480 + 240)}, {0, 240}},
        AutoBreathCase {"LongGapTakesTheDefault", 1920, {note(0), note(1440)}, {0, 288}},
        AutoBreathCase {
            "HeadConsonantsAreCovered", 1920, {note(0), note(1440, 480, 0, {96})}, {0, 96 + 288}},
        AutoBreathCase {"FirstNoteAtSongStart", 0, {note(0)}, {0}},
        // The first note measures from 0 s; the gap rule keeps breaths inside the pattern.
        AutoBreathCase {"FirstNoteAtPatternStartHasNoRoom", 1920, {note(0)}, {0}},
        AutoBreathCase {"FirstBreathWouldLeaveThePattern", 1920, {note(240)}, {0}},
        AutoBreathCase {"FirstBreathStartsInsideThePattern", 1920, {note(480)}, {288}},
        // An existing breath ends at its note's start (1 s); the next breath may begin 3 s
        // later at the earliest.
        AutoBreathCase {"ExistingBreathBlocksTheNextWithinTheGap", 0,
            {note(960, 480, 100), note(2880), note(4127)}, {100, 0, 0}},
        AutoBreathCase {"BreathExactlyOneGapAfterIsAllowed", 0,
            {note(960, 480, 100), note(2880), note(4128)}, {100, 0, 288}},
        AutoBreathCase {
            "OnlyTheAddedBreathsCount", 0, {note(960), note(2400), note(4128)}, {288, 0, 288}},
        // 1016 ticks a second: the default 0.3 s is 304.8 ticks, cut to 304.
        AutoBreathCase {"LengthIsTruncated", 0, {note(0), note(1480)}, {0, 304}, 127.0},
        AutoBreathCase {
            "EveryNoteHasABreath", 0, {note(960, 480, 50), note(4800, 480, 60)}, {50, 60}},
        AutoBreathCase {"NoNotes", 1920, {}, {}}),
    [](const ::testing::TestParamInfo<AutoBreathCase> &info) {
        // The row's name becomes part of the test name, so it must be unique and hold only
        // letters, digits and underscores.
        return std::string(info.param.name);
    });

class FacePAutoBreathEdgeTest : public PianoRollTestFixture
{
protected:
    // The gap from 480 to 1440 leaves room for a breath at the second note, while the first note
    // starts with the pattern and has none.
    QList<SVSTestSupport::NoteSpec> notes() const override { return {note(0), note(1440)}; }
};

TEST_F(FacePAutoBreathEdgeTest, LimitsAreTheConfiguredOnes)
{
    using namespace SingPatternEditUtils::SVSClientConfigs;
    EXPECT_DOUBLE_EQ(breathMinTime(), 0.2);
    EXPECT_DOUBLE_EQ(breathMaxTime(), 1.2);
    EXPECT_DOUBLE_EQ(breathDefaultTime(), 0.3);
    EXPECT_DOUBLE_EQ(breathMinGap(), 3.0);
}

TEST_F(FacePAutoBreathEdgeTest, WithoutPatternNothingChanges)
{
    // Only the state loses its pattern. The fixture still holds it, so the last check can look at
    // the note that would have received a breath.
    m_state->setCurrPattern(track(), nullptr);
    EXPECT_FALSE(FacePBreathToolArea::autoAddBreath(m_state.get()));
    EXPECT_FALSE(FacePBreathToolArea::autoAddBreath(nullptr));
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_EQ(pattern()->getNoteAt(1)->brLen(), 0);
}

TEST_F(FacePAutoBreathEdgeTest, SecondPressFindsNothingToAdd)
{
    ASSERT_TRUE(FacePBreathToolArea::autoAddBreath(m_state.get()));
    // The second note has its breath by now and the first still has no room, so nothing is changed
    // and no empty step lands on the undo stack.
    EXPECT_FALSE(FacePBreathToolArea::autoAddBreath(m_state.get()));
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_EQ(pattern()->getNoteAt(1)->brLen(), 288);
}

} // namespace
