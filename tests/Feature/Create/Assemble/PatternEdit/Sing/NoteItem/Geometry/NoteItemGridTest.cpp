// The note item's grid operations: ticks from the shown start and item-local x snapped on
// the project's grid, which counts from the project start, not from the pattern's; a note
// group answers through its head item.
#include <gtest/gtest.h>

#include "../../PianoRollFixture.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"

namespace {

// A pattern at tick 2000, off the grid of 480 ticks: "la" [1920, 2920) and its
// continuation "-" [2920, 3880), pattern ticks. Global starts 3920 and 4920.
class NoteItemGridTest : public PianoRollTestFixture
{
protected:
    int patternPos() const override { return 2000; }
    bool restoresProjectValues() const override { return true; }
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec head = SVSTestSupport::span(1920, 1000);
        head.lyric = QStringLiteral("la");
        SVSTestSupport::NoteSpec tenuto = SVSTestSupport::span(2920, 960);
        tenuto.lyric = QStringLiteral("-");
        return {head, tenuto};
    }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        Project::instance()->setPianoCells(4);
        m_view->scaleCalcX()->setCellSpacing(480);
        ASSERT_EQ(pianoScene()->sceneTickToGlobal(0), 2000);
    }
    void TearDown() override
    {
        m_view->scaleCalcX()->setEnableConsiderCell(true);
        PianoRollTestFixture::TearDown();
    }

    // An item-local x inside the given tick from the item's shown start (half-way to the
    // next one, so that rounding cannot move it to the tick before).
    double xOf(const SingNoteGraphicsObject *noteItem, int tick)
    {
        const int pos = noteItem->viewPos();
        const auto x = [&](int t) { return pianoScene()->getPaintXForTick(pos + t); };
        return (x(tick) + x(tick + 1)) / 2 - x(0);
    }
};

TEST_F(NoteItemGridTest, TicksSnapOnTheProjectGrid)
{
    SingNoteGraphicsObject *head = item(0);
    const struct
    {
        int tick;
        CellMode mode;
        int expected;
    } cases[] = {
        {0, CellMode::Floor, -80},
        {0, CellMode::Ceil, 400},
        {0, CellMode::Round, -80},
        {200, CellMode::Round, 400},
        {-80, CellMode::Ceil, -80},
        // Global -100: toward zero gives 0, down would give -480.
        {-4020, CellMode::Trunc, -3920},
        {-4020, CellMode::Floor, -4400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tick << " mode " << int(c.mode));
        EXPECT_EQ(head->getCelledTickForTick(c.tick, c.mode), c.expected);
        EXPECT_EQ(head->getCellConsideredTickForTick(c.tick, c.mode), c.expected);
    }
    // An x in the item snaps as the tick under it does.
    EXPECT_EQ(head->getCelledTickForPaintX(xOf(head, 200), CellMode::Round), 400);
    EXPECT_EQ(head->getCellConsideredTickForPaintX(xOf(head, 100), CellMode::Floor), -80);

    // Snapping off: only the considered forms give the tick itself.
    m_view->scaleCalcX()->setEnableConsiderCell(false);
    EXPECT_EQ(head->getCellConsideredTickForTick(200, CellMode::Round), 200);
    EXPECT_EQ(head->getCelledTickForTick(200, CellMode::Round), 400);
    EXPECT_EQ(head->getCellConsideredTickForPaintX(xOf(head, 240), CellMode::Round), 240);
    EXPECT_EQ(head->getCelledTickForPaintX(xOf(head, 240), CellMode::Round), 400);

    // A preview moves the origin with the shown start.
    head->beginPreview();
    head->setPreviewPos(2000);
    EXPECT_EQ(head->getCelledTickForTick(0, CellMode::Floor), -160);
    head->setPreview(false);

    // Off any scene nothing snaps.
    SingNoteGraphicsObject loose(pattern()->getNoteAt(0));
    EXPECT_EQ(loose.getCelledTickForTick(130, CellMode::Round), 130);
    EXPECT_EQ(loose.getCellConsideredTickForPaintX(25.0, CellMode::Round), 0);
}

// The continuation note's group counts from the head note's start, whatever item it was
// built from.
TEST_F(NoteItemGridTest, AGroupSnapsThroughItsHeadItem)
{
    SingNoteGraphicsObject *head = item(0);
    SingNoteGraphicsObject *tenuto = item(1);
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state.get(), tenuto, true);
    ASSERT_EQ(group.notes().size(), 2);
    EXPECT_EQ(tenuto->getCelledTickForTick(0, CellMode::Floor), -120);
    for (const CellMode mode : {CellMode::Floor, CellMode::Ceil, CellMode::Round}) {
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(group.getCelledTickForTick(0, mode), head->getCelledTickForTick(0, mode));
        EXPECT_EQ(group.getCellConsideredTickForTick(700, mode),
            head->getCellConsideredTickForTick(700, mode));
        EXPECT_EQ(group.getCelledTickForPaintX(xOf(head, 300), mode),
            head->getCelledTickForPaintX(xOf(head, 300), mode));
        EXPECT_EQ(group.getCellConsideredTickForPaintX(xOf(head, 300), mode),
            head->getCellConsideredTickForPaintX(xOf(head, 300), mode));
    }
    EXPECT_EQ(group.getCelledTickForTick(0, CellMode::Floor), -80);
}

} // namespace
