/*
 * Drives the breath layer of the panel through painting and mouse events and checks the slots,
 * pixels, breath lengths, selection and undo steps that result. A paint works out one slot per
 * note that has room for a breath, and the tests then aim their clicks and drags by those slots.
 * Notes are therefore set up first, painted next and only then pointed at; a few tests break this
 * order on purpose to leave stale slots behind. Edits of a length must end as a single undo step,
 * while selection changes push none.
 */
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <set>

#include "../FacePFixture.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBreathRender.h"
#include "support/ColourProbe.h"

namespace {
// Opaque, so the expected colour of each translucent layer can be computed by blending it over
// this one.
const QColor kBackground(0x1A, 0x1B, 0x1F);
const QColor kBreathBlock(144, 135, 246);

QString label()
{
    // Goes through the same translation lookup as other UI text, so the width measured from it
    // fits the language in use.
    return QCoreApplication::translate("FacePBreathRender", "呼吸");
}

// The notes whose breath is selected, by index.
std::set<int> selectedBreaths(const std::shared_ptr<SingPattern> &p)
{
    // Reads the flag alone, so a note with the flag set but no breath length is listed too.
    std::set<int> indexes;
    for (int i = 0; i < p->noteCount(); ++i) {
        if (p->getNoteAt(i)->breathSelected())
            indexes.insert(i);
    }
    return indexes;
}
} // namespace

// The breath tab in front of the fixture's panel. Gaps before the notes: 0.5 s (from the
// pattern's start), 0.5 s, none, 1 s.
class FacePBreathTest : public FacePFixture
{
protected:
    void SetUp() override
    {
        FacePFixture::SetUp();
        use(FaceP::PA_Breath);
    }

    void TearDown() override
    {
        // The breath menu has no parent widget, so it wouldn't go away with the panel. Menus left
        // open are closed here, before the fixture is torn down.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonMenu *>(widget))
                widget->close();
        }
        FacePFixture::TearDown();
    }

    FacePBreathRender *render() { return panel()->breathRender(); }
    std::shared_ptr<SingNote> note(int i) { return pattern()->getNoteAt(i); }

    // Paints the panel's breath layer as the view would and keeps the slots of that paint.
    QImage paintBreaths(qreal ratio = 1)
    {
        // The image is sized in device pixels while the painter works in panel coordinates. At
        // ratio 2 the panel point (10, 4) is found at pixel (20, 8).
        QImage image(panel()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(kBackground);
        QPainter painter(&image);
        render()->draw(&painter, panel()->rect(), FaceP::PA_None, FaceP::PM_Envelop);
        return image;
    }

    // The slot of the note in the last paint; (0, 0) when it has none.
    QPointF slotOf(int noteIndex)
    {
        // The two lists run in parallel: entry k of one names the note, entry k of the other holds
        // its slot. In that point x is the left edge and y the right edge, both panel x
        // coordinates.
        const qsizetype k = render()->breathNoteIndexes().indexOf(noteIndex);
        return k < 0 ? QPointF() : render()->breathRanges().at(k);
    }

    // Panel x of a breath's start edge.
    int breathEdgeX(int noteIndex) { return xAt(note(noteIndex)->brPos()); }
    static int midY() { return kViewHeight / 2; }

    // Undo gives the lengths back but not the selection, which the deletion cleared.
    static FacePSnapshot withoutSelection(FacePSnapshot s)
    {
        // The snapshot is passed by value, so the caller's own copy keeps its selection marks.
        for (QString &line : s.lines)
            line.remove(QStringLiteral(" *"));
        return s;
    }

    // Zooms the roll, which the panel follows.
    void zoom(double factor)
    {
        m_view->setScaleX(factor);
        // Scrolling back to the start keeps the first notes in view after the scale changed.
        // Pending events are then handled, so the panel has followed before a test reads
        // coordinates from it.
        m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
        QCoreApplication::processEvents();
    }
};

// ---- slots ---------------------------------------------------------------------------------

TEST_F(FacePBreathTest, SlotsStartAtThePreviousEndOrThePatternStart)
{
    paintBreaths();
    // Note 2 follows note 1 without a gap: no slot. Last note first.
    EXPECT_EQ(render()->breathNoteIndexes(), QList<int>({3, 1, 0}));
    // The first note's breath may not reach before the pattern.
    EXPECT_EQ(slotOf(0), QPointF(xAt(0), xAt(480)));
    // From the end of note 0 at 960 to the start of note 1 at 1440.
    EXPECT_EQ(slotOf(1), QPointF(xAt(960), xAt(1440)));
    EXPECT_EQ(slotOf(3), QPointF(xAt(2400), xAt(3360)));

    // A slot reaches at most the longest breath back; consonants end it early.
    note(3)->setPos(4000);
    note(3)->setHeadConsonants({96});
    paintBreaths();
    EXPECT_NEAR(slotOf(3).x(), xAt(3904 - 1152), 1);
    EXPECT_EQ(slotOf(3).y(), xAt(3904));
}

TEST_F(FacePBreathTest, BreathWithoutSlotIsNeitherPaintedNorSelectable)
{
    note(2)->setBrLen(200);
    const QImage image = paintBreaths();
    // Note 2's breath lies over note 1's end, where no slot is.
    const int x = xAt(1920 - 100);
    EXPECT_EQ(QColor(image.pixel(x, midY())), kBackground);
    // Its start edge offers no drag.
    moveTo(QPoint(breathEdgeX(2), midY()));
    // An index of -1 stands for no hovered edge.
    EXPECT_EQ(render()->hoverIndex(), -1);
}

// An empty slot offers a plus sign and a label by its width. Zoomed out to 128 px a second
// (7.5 ticks a pixel), the second note's consonants set its slot's width.
TEST_F(FacePBreathTest, EmptySlotLooksByWidth)
{
    enum Look { Background, Plus, PlusAndLabel };
    struct Row
    {
        int slotTicks;
        int width;
        Look look;
    };
    // The rows sit on both sides of each limit: 195 / 7.5 = 26 px shows nothing and 203 / 7.5 = 27
    // px the plus; 390 / 7.5 = 52 px still shows only the plus and 398 / 7.5 = 53 px adds the
    // label.
    const Row rows[] = {
        {195, 26, Background},
        {203, 27, Plus},
        {390, 52, Plus},
        {398, 53, PlusAndLabel},
        {480, 64, PlusAndLabel},
    };
    // The slot is a faint tint over the background and the plus is half-transparent white over
    // that tint, so the blends have to be built in this order.
    const QColor slotColour = qovtest::over(QColor(144, 135, 246), 25 / 255.0, kBackground);
    const QColor plusColour = qovtest::over(Qt::white, 127 / 255.0, slotColour);
    QFont font;
    font.setPixelSize(11);
    const int labelWidth = QFontMetrics(font).horizontalAdvance(label());
    // zoom() drops the result of setScaleX(), so it is asserted here; at another scale the widths
    // in the table would not come out.
    ASSERT_TRUE(m_view->setScaleX(4));
    zoom(4);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.width);
        // The gap before this note is 480 ticks and its consonants take up the rest: 285 ticks of
        // them leave a slot of 195.
        note(1)->setHeadConsonants({480 - row.slotTicks});
        const QImage image = paintBreaths();
        const QPointF slot = slotOf(1);
        // slotOf() gives (0, 0) for a missing slot, which would otherwise pass for a place at the
        // panel's left edge.
        ASSERT_GT(slot.x(), 0);
        ASSERT_EQ(int(slot.y() - slot.x()), row.width);
        const int left = int(slot.x());
        const int right = int(slot.y());
        const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
        // Counts pixels over the full height in columns x0 up to but not including x1 that differ
        // visibly from the colour. The tolerance of 2 absorbs rounding in the blending.
        const auto countNot = [&](int x0, int x1, const QColor &colour) {
            int count = 0;
            for (int x = x0; x < x1; ++x) {
                for (int y = 0; y < kViewHeight; ++y)
                    count += qovtest::channelDistance(at(x, y), colour) > 2;
            }
            return count;
        };
        // This is the left edge of the area that holds the plus, which is less than 10 px wide and
        // has its centre 4 px in. With the label it moves left to make room: in a 27 px slot it
        // starts at 27 - 18 = 9, in a 53 px slot at 53 - 48 = 5.
        const int plusRight = row.look == PlusAndLabel ? right - 48 : right - 18;
        switch (row.look) {
        case Background:
            EXPECT_EQ(countNot(left, right, slotColour), 0);
            break;
        case Plus:
        case PlusAndLabel:
            // Both bars of the plus, crossing at its centre.
            EXPECT_LE(qovtest::channelDistance(at(plusRight + 1, midY()), plusColour), 2);
            EXPECT_LE(qovtest::channelDistance(at(plusRight + 4, midY() - 4), plusColour), 2);
            EXPECT_LE(qovtest::channelDistance(at(plusRight + 4, midY() + 4), plusColour), 2);
            // The corner between the bars keeps the slot's colour, which tells a plus from a
            // filled square.
            EXPECT_LE(qovtest::channelDistance(at(plusRight + 1, midY() - 4), slotColour), 2);
            if (row.look == Plus) {
                // Nothing but the plus.
                EXPECT_EQ(countNot(left, plusRight, slotColour), 0);
                EXPECT_EQ(countNot(plusRight + 10, right, slotColour), 0);
            } else {
                // The label ends 10 px left of the slot's end; nothing lies beyond it.
                EXPECT_GT(countNot(right - 10 - labelWidth, right - 10, slotColour), 0);
                EXPECT_EQ(countNot(right - 9, right, slotColour), 0);
            }
            break;
        }
    }
}

TEST_F(FacePBreathTest, BreathBlockCarriesItsLabelFrom31Px)
{
    // 960 ticks are 192 px: 5 ticks a pixel.
    const struct
    {
        int brLen;
        bool labelled;
    } rows[] = {{150, false}, {155, true}, {480, true}};
    // A length of 150 ticks gives 30 px and 155 ticks give 31 px, so the first two rows are the
    // two sides of the limit.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.brLen);
        note(3)->setBrLen(row.brLen);
        const QImage image = paintBreaths();
        const int x0 = breathEdgeX(3);
        const int w = int(slotOf(3).y()) - x0;
        // Guards the table itself: if the scale changed, the rows would no longer lie around the
        // limit.
        ASSERT_EQ(w >= 31, row.labelled);
        // The block is inset 4 px from top and bottom.
        EXPECT_LE(qovtest::channelDistance(QColor(image.pixel(x0 + 2, 10)), kBreathBlock), 2);
        // Row 1 is above the inset block and still shows the tint of the slot behind it.
        EXPECT_LE(qovtest::channelDistance(QColor(image.pixel(x0 + 2, 1)),
                      qovtest::over(kBreathBlock, 25 / 255.0, kBackground)),
            2);
        // The block's red is 144 and the background's is lower still, so a red above 200 can only
        // come from the white label. The rows scanned leave out the inset.
        int whitish = 0;
        for (int x = x0; x < x0 + w; ++x) {
            for (int y = 4; y < kViewHeight - 4; ++y)
                whitish += QColor(image.pixel(x, y)).red() > 200;
        }
        EXPECT_EQ(whitish > 0, row.labelled);
    }
}

TEST_F(FacePBreathTest, SelectedOutlineIsOpaqueOnlyWithTheBreathFocus)
{
    note(3)->setBrLen(480);
    // Halfway along the breath, away from the outline's vertical sides. At y = 4 this is the
    // block's top row, where the outline runs.
    const int x = (breathEdgeX(3) + xAt(3360)) / 2;
    for (qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The selection is set after each focus change: losing the focus may clear it.
        ActionFocus::instance()->grabFocus(ActionFocus::Note);
        note(3)->setBreathSelected(true);
        const QColor other = paintBreaths(ratio).pixelColor(int(x * ratio), int(4 * ratio));
        ActionFocus::instance()->grabFocus(ActionFocus::Breath);
        note(3)->setBreathSelected(true);
        const QColor focused = paintBreaths(ratio).pixelColor(int(x * ratio), int(4 * ratio));
        EXPECT_LE(qovtest::channelDistance(focused, Qt::white), 2);
        // Without the focus the outline is white at half opacity, so the block's colour shows
        // through.
        const QColor half = qovtest::over(Qt::white, 0.5, kBreathBlock);
        EXPECT_LE(qovtest::channelDistance(other, half), 4) << other.name().toStdString();
    }
    // Unselected: no outline.
    note(3)->setBreathSelected(false);
    EXPECT_LE(qovtest::channelDistance(paintBreaths().pixelColor(x, 4), kBreathBlock), 2);
}

// ---- adding --------------------------------------------------------------------------------

// A click in an empty slot adds the default breath before the consonants, clipped at the
// previous note's end (the pattern's start for the first note).
TEST_F(FacePBreathTest, ClickAddsBreathClippedAtThePreviousEnd)
{
    struct Row
    {
        const char *name;
        int note;
        int headConsonant;
        int expected;
    };
    // The length counts back from the note's start, consonants included. Note 1 would get 200 +
    // 288 = 488, which starts at 952, before the previous end at 960, so it is cut to 480. Note 0
    // would get 240 + 288 = 528 and start before tick 0, so it also ends up with 480.
    const Row rows[] = {
        {"room for the default", 3, 0, 288},
        {"clipped at the previous note", 1, 200, 480},
        {"first note clipped at the pattern start", 0, 240, 480},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts with an empty undo stack and no breaths, so the click has to add the
        // one step that is counted and an earlier row's breath can't fill the slot.
        undo()->clear();
        for (int i = 0; i < pattern()->noteCount(); ++i)
            note(i)->setBrLen(0);
        note(row.note)->setHeadConsonants(
            row.headConsonant ? QList<int> {row.headConsonant} : QList<int> {});
        paintBreaths();
        const QPointF slot = slotOf(row.note);
        ASSERT_LT(slot.x(), slot.y());
        // Taken after the setup and before the click, as this is the state that undoing the step
        // has to restore.
        const FacePSnapshot start = snapshot();
        QSignalSpy selection(m_state.get(), &SingPatternEditState::breathSelectionChanged);
        const QPoint p(int((slot.x() + slot.y()) / 2), midY());
        press(p);
        release(p);
        EXPECT_NEAR(note(row.note)->brLen(), row.expected, 1);
        EXPECT_GE(note(row.note)->brPos(), row.note == 0 ? 0 : note(row.note - 1)->endPos());
        // A new breath isn't selected by the click that adds it, so listeners hear nothing about
        // the selection.
        EXPECT_EQ(selection.count(), 0);
        expectOneStep(start, 0);
    }
}

TEST_F(FacePBreathTest, RightClickInAnEmptySlotAddsNothing)
{
    paintBreaths();
    const QPoint p(int((slotOf(3).x() + slotOf(3).y()) / 2), midY());
    press(p, Qt::RightButton);
    release(p, Qt::RightButton);
    EXPECT_EQ(note(3)->brLen(), 0);
    EXPECT_EQ(undo()->count(), 0);
}

// ---- dragging ------------------------------------------------------------------------------

// A drag on a breath's start edge keeps it within the limits and after the previous end.
TEST_F(FacePBreathTest, DragClampsTheBreathLength)
{
    struct Row
    {
        const char *name;
        int note;
        int movedPos; // 0: where the fixture has it
        int targetTick;
        int expected;
    };
    // With the note at 3360, tick 3000 gives 360 and tick 2000 stops at the previous end, 3360 -
    // 2400 = 960. Tick 3350 would leave 10 and is raised to 192. From 4000, tick 2500 would give
    // 1500 and is cut to 1152. The first note can't reach before tick 0, so it gets 480.
    const Row rows[] = {
        {"free", 3, 0, 3000, 360},
        {"past the previous end", 3, 0, 2000, 960},
        {"shorter than the minimum", 3, 0, 3350, 192},
        {"longer than the maximum", 3, 4000, 2500, 1152},
        {"first note, before the pattern", 0, 0, -400, 480},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        undo()->clear();
        if (row.movedPos)
            note(3)->setPos(row.movedPos);
        note(row.note)->setBrLen(288);
        paintBreaths();
        const FacePSnapshot start = snapshot();
        const QPoint edge(breathEdgeX(row.note), midY());
        moveTo(edge);
        // The press starts a drag only on a hovered edge, so a missed edge is reported here rather
        // than as a wrong length later.
        ASSERT_EQ(render()->hoverIndex(), row.note);
        EXPECT_EQ(panel()->cursor().shape(), Qt::SizeHorCursor);
        press(edge);
        EXPECT_TRUE(render()->isDragging());
        // Past the panel's left edge too, as a held drag reports it.
        moveTo(QPoint(xAt(row.targetTick), midY()));
        EXPECT_EQ(undo()->count(), 0); // live, not yet a step
        release(QPoint(xAt(row.targetTick), midY()));
        EXPECT_FALSE(render()->isDragging());
        EXPECT_NEAR(note(row.note)->brLen(), row.expected, 1);
        expectOneStep(start, 0);
        // Puts back the fixture's state, as the next row may use another note or rely on note 3
        // being at 3360.
        note(row.note)->setBrLen(0);
        note(3)->setPos(3360);
    }
}

TEST_F(FacePBreathTest, DragReleasedAtItsStartLengthPushesNothing)
{
    note(3)->setBrLen(288);
    paintBreaths();
    const QPoint edge(breathEdgeX(3), midY());
    moveTo(edge);
    press(edge);
    // No move came between press and release, so the length is still 288 and a step would undo
    // nothing.
    release(edge);
    EXPECT_FALSE(render()->isDragging());
    EXPECT_EQ(note(3)->brLen(), 288);
    EXPECT_EQ(undo()->count(), 0);
}

// A second button during a drag must not restart it from the live length: the one step
// still undoes the whole drag.
TEST_F(FacePBreathTest, SecondButtonDuringDragKeepsItsStartLength)
{
    note(3)->setBrLen(288);
    paintBreaths();
    const FacePSnapshot start = snapshot();
    const QPoint edge(breathEdgeX(3), midY());
    moveTo(edge);
    press(edge);
    const QPoint moved(xAt(3000), midY());
    moveTo(moved);
    // The live length must differ from the start by now (360 against 288); otherwise a drag
    // restarted by the second button would look the same.
    ASSERT_NE(note(3)->brLen(), 288);
    press(moved, Qt::RightButton);
    release(moved, Qt::RightButton);
    release(moved);
    EXPECT_FALSE(render()->isDragging());
    expectOneStep(start, 0);
}

TEST_F(FacePBreathTest, EdgeGripIsFourPixelsEachSide)
{
    note(3)->setBrLen(480);
    paintBreaths();
    const int xs = breathEdgeX(3);
    // Whole pixels up to 3 on either side count as on the edge, and a distance of exactly 4 is
    // already off it.
    for (const auto &[dx, hovered] :
        {std::pair {0, true}, {3, true}, {-3, true}, {4, false}, {-4, false}}) {
        SCOPED_TRACE(dx);
        moveTo(QPoint(xs + dx, midY()));
        EXPECT_EQ(render()->hoverIndex(), hovered ? 3 : -1);
        EXPECT_EQ(panel()->cursor().shape() == Qt::SizeHorCursor, hovered);
    }
}

// ---- selection -----------------------------------------------------------------------------

TEST_F(FacePBreathTest, ClickSelection)
{
    enum Where { OnBreath, LeftOfBreath, OutsideSlots };
    struct Row
    {
        const char *name;
        std::set<int> before;
        int note;
        Where where;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::set<int> after;
    };
    const Row rows[] = {
        {"click selects alone", {0, 1}, 3, OnBreath, Qt::LeftButton, Qt::NoModifier, {3}},
        {"control adds", {1}, 3, OnBreath, Qt::LeftButton, Qt::ControlModifier, {1, 3}},
        {"control removes", {1, 3}, 3, OnBreath, Qt::LeftButton, Qt::ControlModifier, {1}},
        {"left of the breath clears", {1, 3}, 3, LeftOfBreath, Qt::LeftButton, Qt::NoModifier, {}},
        {"outside every slot clears", {0, 3}, 3, OutsideSlots, Qt::LeftButton, Qt::NoModifier, {}},
        {"right on unselected selects alone", {0, 1}, 3, OnBreath, Qt::RightButton, Qt::NoModifier,
            {3}},
        {"right on selected keeps all", {0, 1, 3}, 3, OnBreath, Qt::RightButton, Qt::NoModifier,
            {0, 1, 3}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Note 2 is left out because it has no gap before it and so no slot. Length and flag are
        // set again for each row, so the rows don't depend on each other.
        for (int i : {0, 1, 3}) {
            note(i)->setBrLen(240);
            note(i)->setBreathSelected(row.before.count(i) > 0);
        }
        paintBreaths();
        const int edge = breathEdgeX(row.note);
        // The breath is 240 ticks or 48 px wide, so 20 px to the right is inside it and clear of
        // the edge's grip. 20 px to the left is still in the slot of note 3, which is 192 px wide.
        // Tick 3840 is past the last slot.
        const int x = row.where == OnBreath ? edge + 20
            : row.where == LeftOfBreath     ? edge - 20
                                            : xAt(3360 + 480);
        QSignalSpy selection(m_state.get(), &SingPatternEditState::breathSelectionChanged);
        press(QPoint(x, midY()), row.button, row.modifiers);
        release(QPoint(x, midY()), row.button, row.modifiers);
        EXPECT_EQ(selectedBreaths(pattern()), row.after);
        // Press and release together report one change, for either button.
        EXPECT_EQ(selection.count(), 1);
        EXPECT_EQ(undo()->count(), 0);
        // The right-button rows open a menu; it is closed so that it can't stand in the way of the
        // next row.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonMenu *>(widget))
                widget->close();
        }
    }
}

// The right button's release offers the application's Delete, which removes every selected
// breath as one step.
TEST_F(FacePBreathTest, RightClickMenuDeletesTheSelection)
{
    for (int i : {0, 1, 3})
        note(i)->setBrLen(240);
    note(0)->setBreathSelected(true);
    note(3)->setBreathSelected(true);
    paintBreaths();
    ActionFocus::instance()->grabFocus(ActionFocus::Breath);
    const FacePSnapshot start = snapshot();
    const QPoint p(breathEdgeX(3) + 20, midY());
    press(p, Qt::RightButton);
    // Taken again after the press so that the breath area holds the focus when the release opens
    // the menu, whose Delete has to be enabled.
    ActionFocus::instance()->grabFocus(ActionFocus::Breath);
    release(p, Qt::RightButton);

    CommonMenu *menu = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *m = qobject_cast<CommonMenu *>(widget); m && m->isVisible())
            menu = m;
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction *remove = menu->actions().first();
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(remove->shortcut(), QKeySequence(QKeySequence::Delete));
    remove->trigger();

    EXPECT_EQ(note(0)->brLen(), 0);
    // Note 1 has a breath but wasn't selected, so it must come through the deletion unchanged.
    EXPECT_EQ(note(1)->brLen(), 240);
    EXPECT_EQ(note(3)->brLen(), 0);
    EXPECT_TRUE(selectedBreaths(pattern()).empty());
    expectOneStep(withoutSelection(start), 0);
}

TEST_F(FacePBreathTest, NoMenuWithoutSelection)
{
    paintBreaths();
    // Tick 3840 is outside every slot, so the right press selects nothing the menu could act on.
    const QPoint p(xAt(3360 + 480), midY());
    press(p, Qt::RightButton);
    release(p, Qt::RightButton);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CommonMenu *>(widget) && widget->isVisible());
}

TEST_F(FacePBreathTest, DeleteWithoutSelectionPushesNothing)
{
    note(3)->setBrLen(240);
    const FacePSnapshot start = snapshot();
    QSignalSpy selection(m_state.get(), &SingPatternEditState::breathSelectionChanged);
    render()->deleteSelectedBr();
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(snapshot(), start);
    // The signal comes even though no breath was selected, so listeners can't take it as proof of
    // a change.
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(FacePBreathTest, SelectAllAndClearLeaveNotesWithoutBreathAlone)
{
    note(0)->setBrLen(240);
    note(3)->setBrLen(240);
    // A flag on a note without breath is not the breath area's to change.
    note(2)->setBreathSelected(true);
    QSignalSpy selection(m_state.get(), &SingPatternEditState::breathSelectionChanged);
    render()->selectAllBr();
    // Note 1 has no breath and isn't selected. Note 2 is listed only because its flag was set by
    // hand, and it keeps that flag when the selection is cleared.
    EXPECT_EQ(selectedBreaths(pattern()), (std::set<int> {0, 2, 3}));
    render()->clearBrSelection();
    EXPECT_EQ(selectedBreaths(pattern()), (std::set<int> {2}));
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(undo()->count(), 0);
}

// ---- stale input -------------------------------------------------------------------------

TEST_F(FacePBreathTest, PressOnASlotWhoseNoteIsGoneIsIgnored)
{
    paintBreaths();
    const QPoint p(int((slotOf(3).x() + slotOf(3).y()) / 2), midY());
    // There is no paint after the deletion, so the last slots still name index 3 while the pattern
    // now ends at index 2.
    pattern()->deleteNote(3);
    press(p);
    release(p);
    EXPECT_EQ(undo()->count(), 0);
    for (int i = 0; i < pattern()->noteCount(); ++i)
        EXPECT_EQ(note(i)->brLen(), 0);
}

TEST_F(FacePBreathTest, DragWhoseNoteLeftEndsUnpushed)
{
    // Keeps the note alive after it leaves the pattern, so its length can still be read at the
    // end.
    const auto dragged = note(3);
    dragged->setBrLen(288);
    paintBreaths();
    const QPoint edge(breathEdgeX(3), midY());
    moveTo(edge);
    press(edge);
    moveTo(QPoint(xAt(3000), midY()));
    ASSERT_NE(dragged->brLen(), 288);
    // Removed in the middle of the drag, after the live length has already changed. The moves and
    // the release that follow have to cope with a note the pattern no longer holds.
    pattern()->deleteNote(3);
    moveTo(QPoint(xAt(2800), midY()));
    release(QPoint(xAt(2800), midY()));
    EXPECT_FALSE(render()->isDragging());
    EXPECT_EQ(undo()->count(), 0);
    // The live change had no step to undo it.
    EXPECT_EQ(dragged->brLen(), 288);
}

TEST_F(FacePBreathTest, WithoutPatternEventsDoNothing)
{
    note(3)->setBrLen(288);
    paintBreaths();
    const QPoint edge(breathEdgeX(3), midY());
    moveTo(edge);
    // The pattern goes away after the edge was hovered, so the press arrives with a hover that
    // refers to nothing current.
    m_state->setCurrPattern(track(), nullptr);
    press(edge);
    moveTo(QPoint(xAt(3000), midY()));
    // Released with the other button to cover the right button's path without a pattern as well.
    release(QPoint(xAt(3000), midY()), Qt::RightButton);
    render()->deleteSelectedBr();
    render()->selectAllBr();
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(note(3)->brLen(), 288);
    EXPECT_FALSE(note(3)->breathSelected());
}
