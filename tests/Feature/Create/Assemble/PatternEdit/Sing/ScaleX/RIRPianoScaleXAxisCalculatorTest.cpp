/*
 * Checks how a tick snaps in the piano roll when the grid competes with the start and end of the
 * pattern's notes. The fixture places one note off the grid, and snap() hides the pattern's
 * position so that the same table holds wherever the pattern starts. Further tests take the note,
 * the snapping or the whole state away and look at what remains.
 */
#include <gtest/gtest.h>

#include "../State/PianoStateFixture.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleXAxisCalculator.h"

namespace {

// One note, "la" from 10 to 130 ticks into the pattern; the pattern starts where the
// parameter says, so the scene's tick conversion is part of every answer.
class PianoSnapTest : public PianoStateFixture, public ::testing::WithParamInterface<int>
{
protected:
    int patternPos() const override { return GetParam(); }
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        return {SVSTestSupport::span(10, 120)};
    }

    void SetUp() override
    {
        PianoStateFixture::SetUp();
        // The callback reads m_cells when it is called, so a test can switch snapping off and on
        // without building a new calculator.
        m_calc = std::make_unique<RIRPianoScaleXAxisCalculator>(
            m_state.get(), nullptr, 32.0, 1.0, [this] { return m_cells; });
        m_calc->setCellSpacing(120);
    }

    void TearDown() override
    {
        // The calculator holds a bare pointer to the state, so it goes before the base class takes
        // the state down.
        m_calc.reset();
        PianoStateFixture::TearDown();
    }

    // Pattern-relative in and out; -1 stays -1.
    int snap(double offset, CellMode mode, bool noteBoundRequired) const
    {
        const int result
            = m_calc->getWithNoteCelledTickForTick(GetParam() + offset, mode, noteBoundRequired);
        // Here -1 means that no note bound was found. Shifting it like a tick would give -1921 for
        // a pattern at 1920.
        return result == -1 ? -1 : result - GetParam();
    }

    int m_cells = 4;
    std::unique_ptr<RIRPianoScaleXAxisCalculator> m_calc;
};

struct SnapCase
{
    double tick;
    CellMode mode;
    bool noteBoundRequired;
    int expected;
};

TEST_P(PianoSnapTest, SnapsToGridLinesAndTheBoundsOfUnselectedNotes)
{
    const QList<SnapCase> cases {
        {129, CellMode::Round, false, 130},
        {130, CellMode::Round, false, 130},
        {131, CellMode::Round, false, 130},
        {180, CellMode::Round, false, 130}, // 50 below against 60 above
        {185, CellMode::Round, false, 240}, // equal distances go up
        {130, CellMode::Floor, false, 130},
        {130, CellMode::Ceil, false, 130},
        {200, CellMode::Floor, false, 130},
        {200, CellMode::Trunc, false, 130},
        {125, CellMode::Ceil, false, 130},
        {125, CellMode::Floor, false, 120},
        {135, CellMode::Ceil, false, 240},
        {150, CellMode::Round, true, 130},
        {240, CellMode::Round, true, -1}, // on a grid line: no bound strictly between
        {240, CellMode::Round, false, 240},
        {250, CellMode::Round, true, -1},
        {250, CellMode::Round, false, 240},
        {290, CellMode::Ceil, false, 360},
    };
    for (const SnapCase &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << c.tick << " mode " << int(c.mode) << " bound " << c.noteBoundRequired);
        EXPECT_EQ(snap(c.tick, c.mode, c.noteBoundRequired), c.expected);
    }
}

TEST_P(PianoSnapTest, SelectedNotesGiveNoBounds)
{
    pianoScene()->getNoteItemFor(pattern()->getNoteAt(0))->setSelected(true);
    // With the bound at 130 gone, the nearest line to 129 is 120.
    EXPECT_EQ(snap(129, CellMode::Round, false), 120);
    EXPECT_EQ(snap(150, CellMode::Round, true), -1);
}

TEST_P(PianoSnapTest, WithoutSnappingTheTickPassesTruncated)
{
    // Without cells 129.7 loses its fraction, although the bound at 130 is close and one is asked
    // for.
    m_cells = RIRTimelineScaleXAxisCalculator::kNoQuantizeCells;
    EXPECT_EQ(
        m_calc->getWithNoteCellConsideredTickForTick(GetParam() + 129.7, CellMode::Round, true),
        GetParam() + 129);
    m_cells = 4;
    EXPECT_EQ(
        m_calc->getWithNoteCellConsideredTickForTick(GetParam() + 129.7, CellMode::Round, true),
        GetParam() + 130);
}

TEST_P(PianoSnapTest, WithoutAStateOnlyTheGridCounts)
{
    RIRPianoScaleXAxisCalculator bare(nullptr, nullptr, 32.0, 1.0, [] { return 4; });
    bare.setCellSpacing(120);
    EXPECT_EQ(bare.state(), nullptr);
    EXPECT_EQ(bare.getWithNoteCelledTickForTick(GetParam() + 129, CellMode::Round, false),
        GetParam() + 120);
    EXPECT_EQ(bare.getWithNoteCelledTickForTick(GetParam() + 129, CellMode::Round, true), -1);
}

// As 1920 is 16 times 120, the grid lines fall on the same pattern-relative ticks for both
// positions.
INSTANTIATE_TEST_SUITE_P(PatternAt, PianoSnapTest, ::testing::Values(0, 1920));

} // namespace
