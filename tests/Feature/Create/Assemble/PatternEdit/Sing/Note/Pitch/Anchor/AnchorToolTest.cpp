#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cmath>

#include "../AnchorFixture.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/SystemMenu/SystemMenuAction.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

// Whole anchor gestures through the viewport, over the fixture's group 1500 (64.5),
// 1620 (65), 1740 (64.5) with the anchor tool active.
class AnchorToolTest : public AnchorFixture
{
protected:
    // The tick a viewport point stands for.
    double tickAt(QPoint pos) { return tool()->mouseX2pos()(m_view->mapToScene(pos).x()); }
    void click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        moveTo(pos, modifiers);
        press(pos, Qt::LeftButton, modifiers);
        release(pos, Qt::LeftButton, modifiers);
    }
    // A second group before the fixture's one: 1200 (63), 1300 (63.5).
    void addGroupBefore()
    {
        anchors().insert(QList<AnchorUIInfo>({AnchorUIInfo(1200, 63, 0, false),
                             AnchorUIInfo(1300, 63.5, 0, false)}),
            nullptr);
        ASSERT_EQ(anchors().size(), 2);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(m_view.get(), &release);
    }
    AnchorIndex hovered()
    {
        const NPAnchorRaycastTarget *target = tool()->raycastTarget();
        if (!target || target->type() != 1)
            return {};
        return static_cast<const NPAnchorRaycastTargetAnchor *>(target)->item->index;
    }
};

TEST_F(AnchorToolTest, OverlappingCirclesHitTheLowerIndexFirst)
{
    // Two anchors 6 ticks apart in neighbouring groups overlap on screen at this zoom.
    anchors().insert(QList<AnchorUIInfo>({AnchorUIInfo(1746, 64.5, 0, false),
                         AnchorUIInfo(1800, 64.5, 0, false)}),
        nullptr);
    ASSERT_EQ(anchors().size(), 2);
    const QPointF a = scenePointAt(1740, 64.5);
    const QPointF b = scenePointAt(1746, 64.5);
    ASSERT_LT(std::abs(a.x() - b.x()), 6.0);
    tool()->updateAnchorItems();
    tool()->updateRaycastTarget((a + b) / 2);
    EXPECT_EQ(hovered(), AnchorIndex(0, 2));
    tool()->updateRaycastTarget(b + QPointF(5.5, 0));
    EXPECT_EQ(hovered(), AnchorIndex(1, 0));
}

TEST_F(AnchorToolTest, PitchSnapsToTheCurveBelowEightPixelsOnlyAndNotWithControl)
{
    // At tick 240 the curve without anchors is the AI pitch 60.5.
    const QPointF onCurve = scenePointAt(240, 60.5);
    const auto convert = tool()->mouse2pospitch();
    struct Row
    {
        double dy;
        bool snaps;
    };
    for (const Row &row : {Row {0.0, true}, Row {7.9, true}, Row {-7.9, true}, Row {8.0, false},
             Row {-8.0, false}, Row {12.0, false}}) {
        const QPointF p = onCurve + QPointF(0, row.dy);
        ASSERT_EQ(std::abs(m_view->scaleCalcY()->getPaintYForSemitone(61.0) - p.y()) < 8.0, row.snaps);
        const QPointF tickPitch = convert(p);
        EXPECT_NEAR(tickPitch.x(), 240, 1e-6) << row.dy;
        const double raw = m_view->scaleCalcY()->getSemitoneForPaintY(p.y()) - 0.5;
        EXPECT_NEAR(tickPitch.y(), row.snaps ? 60.5 : raw, 1e-6) << row.dy;
    }
    // Control held (taken from the last pointer event): no snapping at all.
    moveTo(at(240, 60.5), Qt::ControlModifier);
    EXPECT_FALSE(tool()->snapPitch());
    const QPointF p = onCurve + QPointF(0, 3.0);
    EXPECT_NEAR(convert(p).y(), m_view->scaleCalcY()->getSemitoneForPaintY(p.y()) - 0.5, 1e-6);
    moveTo(at(240, 60.5));
    EXPECT_TRUE(tool()->snapPitch());
}

TEST_F(AnchorToolTest, BandSelectsFromEitherCornerIncludingEdgeAnchors)
{
    struct Row
    {
        QPoint from;
        QPoint to;
    };
    // The band's ticks are those of the pointer, so its edges sit on the outer anchors.
    for (const Row &row : {Row {at(1500, 63), at(1740, 66)}, Row {at(1740, 66), at(1500, 63)}}) {
        const PitchSnapshot start = snapshot();
        const int steps = undo()->count();
        const double fromTick = tickAt(row.from);
        const double toTick = tickAt(row.to);
        ASSERT_LE(std::min(fromTick, toTick), 1500);
        ASSERT_GE(std::max(fromTick, toTick), 1740);
        stroke({row.from, QPoint((row.from + row.to) / 2), row.to});
        EXPECT_EQ(tool()->opState(), 0);
        EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}, {0, 1}, {0, 2}}));
        expectOneStep(start, steps);
        // Back to nothing selected for the other direction.
        key(Qt::Key_Escape);
    }
}

TEST_F(AnchorToolTest, PressBesideASelectionInsertsAnAnchorThatFollowsThePointer)
{
    click(at(1620, 65));
    ASSERT_EQ(selection(), QList<AnchorIndex>({{0, 1}}));
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();

    moveTo(at(1000, 62));
    press(at(1000, 62));
    EXPECT_EQ(tool()->opState(), 2);
    ASSERT_EQ(positions().value(0).size(), 4);
    EXPECT_NEAR(positions().at(0).at(0), tickAt(at(1000, 62)), 1e-6);
    moveTo(at(1100, 62));
    release(at(1100, 62));

    EXPECT_EQ(tool()->opState(), 0);
    ASSERT_EQ(positions().size(), 1);
    ASSERT_EQ(positions().at(0).size(), 4);
    EXPECT_NEAR(positions().at(0).at(0), tickAt(at(1100, 62)), 1e-6);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}}));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, PressNearAnAnchorSelectsItInsteadOfInserting)
{
    click(at(1500, 64.5));
    // Three ticks from 1740, far below it so that its circle is not hit.
    moveTo(at(1743, 55));
    ASSERT_EQ(hovered(), AnchorIndex());
    ASSERT_LT(std::abs(tickAt(at(1743, 55)) - 1740), 5);
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    press(at(1743, 55));
    EXPECT_EQ(tool()->opState(), 0);
    release(at(1743, 55));
    EXPECT_EQ(positions(), QList<QList<double>>({{1500, 1620, 1740}}));
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 2}}));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, ClickInAMultiSelectionKeepsOnlyThatAnchor)
{
    tool()->selectAllAnchors();
    ASSERT_EQ(selection().size(), 3);
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    click(at(1620, 65));
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 1}}));
    EXPECT_EQ(positions(), QList<QList<double>>({{1500, 1620, 1740}}));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, DragOnASelectedAnchorMovesTheWholeSelection)
{
    tool()->selectAllAnchors();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    moveTo(at(1620, 65));
    stroke({at(1620, 65), at(1650, 65), at(1680, 65)});
    const double shift = tickAt(at(1680, 65)) - tickAt(at(1620, 65));
    ASSERT_EQ(positions().size(), 1);
    ASSERT_EQ(positions().at(0).size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(positions().at(0).at(i), 1500 + 120 * i + shift, 1.0) << i;
    EXPECT_EQ(selection().size(), 3);
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, ControlClickTogglesWithoutDragging)
{
    click(at(1500, 64.5));
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    moveTo(at(1620, 65), Qt::ControlModifier);
    press(at(1620, 65), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(tool()->opState(), 0);
    EXPECT_EQ(undo()->count(), steps + 1);
    moveTo(at(1680, 60), Qt::ControlModifier);
    release(at(1680, 60), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}, {0, 1}}));
    EXPECT_EQ(positions(), QList<QList<double>>({{1500, 1620, 1740}}));
    expectOneStep(start, steps);
    EXPECT_EQ(tool()->lastSelectIndex(), AnchorIndex(0, 1));

    // A second Control click takes it back out.
    click(at(1620, 65), Qt::ControlModifier);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}}));
}

TEST_F(AnchorToolTest, ShiftClickSelectsTheRangeAcrossGroupsAndKeepsTheLastIndex)
{
    addGroupBefore();
    click(at(1300, 63.5));
    ASSERT_EQ(selection(), QList<AnchorIndex>({{0, 1}}));
    // Shift-clicking the middle anchor of the later group: the last anchor of the group
    // before is selected, so a press on a first anchor would join; the middle one does not.
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    click(at(1620, 65), Qt::ShiftModifier);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(tool()->lastSelectIndex(), AnchorIndex(0, 1));
    EXPECT_EQ(tool()->opState(), 0);
    expectOneStep(start, steps);

    // With no legal last index a Shift click still leaves a (possibly empty) step.
    key(Qt::Key_Escape);
    const int before = undo()->count();
    tool()->updateLastSelectIndex(AnchorIndex(5, 0));
    click(at(1740, 64.5), Qt::ShiftModifier);
    EXPECT_EQ(undo()->count(), before + 1);
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(AnchorToolTest, PressOnAFirstAnchorJoinsTheGroupBeforeWithASelection)
{
    addGroupBefore();
    click(at(1300, 63.5));
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    click(at(1500, 64.5));
    EXPECT_EQ(positions(), QList<QList<double>>({{1200, 1300, 1500, 1620, 1740}}));
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 2}}));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, PressOnALastAnchorJoinsTheGroupAfterWithASelection)
{
    addGroupBefore();
    click(at(1500, 64.5));
    ASSERT_EQ(selection(), QList<AnchorIndex>({{1, 0}}));
    // Hovering shows the join that the press makes.
    moveTo(at(1300, 63.5));
    tool()->updateAnchorItems();
    ASSERT_EQ(tool()->preAnchorGroups().uiinfo().size(), 1);
    EXPECT_EQ(tool()->preAnchorGroups().uiinfo().at(0).size(), 5);
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    click(at(1300, 63.5));
    EXPECT_EQ(positions(), QList<QList<double>>({{1200, 1300, 1500, 1620, 1740}}));
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 1}}));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, DoubleClicks)
{
    // On an anchor: the press selects it (its own step), the double click deselects all.
    doubleClick(at(1620, 65));
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(undo()->count(), 2);
    EXPECT_EQ(tool()->opState(), 0);

    // Elsewhere, within 5 ticks of an anchor of the group: it replaces that anchor.
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    moveTo(at(1623, 67));
    ASSERT_EQ(hovered(), AnchorIndex());
    const double tick = tickAt(at(1623, 67));
    ASSERT_LT(std::abs(tick - 1620), 5);
    doubleClick(at(1623, 67));
    EXPECT_EQ(tool()->opState(), 0);
    ASSERT_EQ(positions().size(), 1);
    ASSERT_EQ(positions().at(0).size(), 3);
    EXPECT_NEAR(positions().at(0).at(1), tick, 1e-6);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 1}}));
    // The press started an empty band (no step); the double click's insertion is one step.
    expectOneStep(start, steps);

    // Far from the group, nothing selected: a new group of its own.
    key(Qt::Key_Escape);
    doubleClick(at(300, 61));
    ASSERT_EQ(positions().size(), 2);
    EXPECT_EQ(positions().at(0).size(), 1);
}

TEST_F(AnchorToolTest, RightDragDeletesWhatItSweptOutAndBack)
{
    click(at(1500, 64.5));
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    // Right press on 1620 removes it, the sweep to 1760 takes 1740, back to 1450 takes 1500.
    stroke({at(1620, 65), at(1760, 60), at(1450, 60)}, Qt::RightButton);
    EXPECT_EQ(tool()->opState(), 0);
    EXPECT_TRUE(positions().isEmpty());
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, RightClickOnAnAnchorRemovesOnlyIt)
{
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    moveTo(at(1620, 65));
    press(at(1620, 65), Qt::RightButton);
    release(at(1620, 65), Qt::RightButton);
    EXPECT_EQ(positions(), QList<QList<double>>({{1500, 1740}}));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, MenuSelectAllAndDeleteEachLeaveOneStep)
{
    ActionFocus::instance()->grabFocus(ActionFocus::Anchor);
    addGroupBefore();
    PitchSnapshot start = snapshot();
    int steps = undo()->count();
    SystemMenuCenter::trigger(SystemMenuAction::SelectAll);
    EXPECT_EQ(selection().size(), 5);
    expectOneStep(start, steps);

    // One anchor out of the selection: that group keeps it, the other goes whole.
    click(at(1300, 63.5), Qt::ControlModifier);
    ActionFocus::instance()->grabFocus(ActionFocus::Anchor);
    start = snapshot();
    steps = undo()->count();
    SystemMenuCenter::trigger(SystemMenuAction::Delete);
    EXPECT_EQ(positions(), QList<QList<double>>({{1300}}));
    expectOneStep(start, steps);

    // Nothing selected: still a step each.
    key(Qt::Key_Escape);
    steps = undo()->count();
    tool()->deleteAllSelectedAnchors();
    EXPECT_EQ(undo()->count(), steps + 1);
}

TEST_F(AnchorToolTest, EscapeDeselectsAsAStepButNotDuringAGesture)
{
    tool()->selectAllAnchors();
    PitchSnapshot start = snapshot();
    int steps = undo()->count();
    key(Qt::Key_Escape);
    EXPECT_TRUE(selection().isEmpty());
    expectOneStep(start, steps);
    steps = undo()->count();
    key(Qt::Key_Escape);
    EXPECT_EQ(undo()->count(), steps + 1);

    // During a drag Escape changes nothing; the drag ends as one step.
    start = snapshot();
    steps = undo()->count();
    moveTo(at(1620, 65));
    press(at(1620, 65));
    moveTo(at(1660, 65));
    key(Qt::Key_Escape);
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 1}}));
    release(at(1660, 65));
    expectOneStep(start, steps);
}

TEST_F(AnchorToolTest, ModifiersGiveTheVoicingModeOfANewAnchor)
{
    struct Row
    {
        Qt::KeyboardModifiers modifiers;
        int mode;
    };
    for (const Row &row : {Row {Qt::AltModifier | Qt::ShiftModifier, 1}, Row {Qt::AltModifier, 2},
             Row {Qt::ShiftModifier, 0}, Row {Qt::NoModifier, 0}}) {
        moveTo(at(300, 61), row.modifiers);
        EXPECT_EQ(tool()->vuvmode(), row.mode);
    }
    // Key presses between pointer events count too, the Option key code like Alt.
    moveTo(at(300, 61));
    QKeyEvent option(QEvent::KeyPress, 0x010000E1, Qt::NoModifier);
    tool()->keyPressEvent(&option);
    EXPECT_EQ(tool()->vuvmode(), 2);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    tool()->keyPressEvent(&shift);
    EXPECT_EQ(tool()->vuvmode(), 1);
    QKeyEvent optionUp(QEvent::KeyRelease, 0x010000E1, Qt::NoModifier);
    tool()->keyReleaseEvent(&optionUp);
    EXPECT_EQ(tool()->vuvmode(), 0);
}

TEST_F(AnchorToolTest, PreviewShowsTheHoveredGroupOrTheInsertion)
{
    // Nothing selected, nothing hovered: no preview.
    moveTo(at(300, 61));
    tool()->updateAnchorItems();
    EXPECT_TRUE(tool()->preAnchorGroups().isEmpty());
    EXPECT_EQ(tool()->previewRadius(), 0.0f);

    moveTo(at(1620, 65));
    tool()->updateAnchorItems();
    EXPECT_EQ(tool()->preAnchorGroups().uiinfo().size(), 1);
    EXPECT_EQ(tool()->preAnchorGroups().uiinfo().value(0).size(), 3);
    EXPECT_EQ(tool()->previewRadius(), 0.0f);
    const QList<float> times = {timeOf(1620)};
    EXPECT_NEAR(tool()->getPreviewPitch(times).value(0), 65, 1e-3);

    // With a selection the dot sits where a press would insert; the model is untouched.
    click(at(1620, 65));
    const PitchSnapshot before = snapshot();
    moveTo(at(1400, 62));
    tool()->updateAnchorItems();
    ASSERT_EQ(tool()->preAnchorGroups().uiinfo().size(), 1);
    EXPECT_EQ(tool()->preAnchorGroups().uiinfo().at(0).size(), 4);
    EXPECT_EQ(tool()->previewRadius(), 2.0f);
    const QPointF tickPitch = tool()->mouse2pospitch()(m_view->mapToScene(at(1400, 62)));
    EXPECT_NEAR(tool()->previewPoint().x(), scenePointAt(tickPitch.x(), 0).x(), 1e-3);
    EXPECT_EQ(snapshot(), before);

    // Within 5 ticks of an anchor of that group: no dot.
    moveTo(at(1503, 55));
    ASSERT_LT(std::abs(tickAt(at(1503, 55)) - 1500), 5);
    tool()->updateAnchorItems();
    EXPECT_EQ(tool()->previewRadius(), 0.0f);

    // The pointer left the view: no preview at the next paint.
    moveTo(at(1400, 62));
    emit m_view->onMouseLeaveViewPort();
    tool()->updateAnchorItems();
    EXPECT_TRUE(tool()->preAnchorGroups().isEmpty());
    EXPECT_EQ(tool()->previewRadius(), 0.0f);
}

TEST_F(AnchorToolTest, PaintsIdleHoveredAndSelectedAnchors)
{
    const QPointF centre = scenePointAt(1620, 65);
    // Paint outside the 4 x 4 dot, within the 11 x 11 ring.
    auto ringPainted = [](const QImage &image) {
        int count = 0;
        for (int y = 12; y < 29; ++y) {
            for (int x = 12; x < 29; ++x) {
                if (std::abs(x - 20) > 3 || std::abs(y - 20) > 3)
                    count += qAlpha(image.pixel(x, y)) > 0;
            }
        }
        return count > 0;
    };
    auto paint = [&]() {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(QPointF(20, 20) - centre);
        tool()->drawBack(&painter);
        tool()->drawFront(&painter);
        return image;
    };
    moveTo(at(300, 61));
    QImage image = paint();
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 255);
    EXPECT_EQ(QColor(image.pixel(20, 20)).rgb() & 0xFFFFFF, 0xFFFFFFu);
    // Idle dots have no ring.
    EXPECT_FALSE(ringPainted(image));

    moveTo(at(1620, 65));
    image = paint();
    EXPECT_TRUE(ringPainted(image));
    EXPECT_EQ(QColor(image.pixel(20, 20)).rgb() & 0xFFFFFF, 0xFFFFFFu);

    click(at(1620, 65));
    moveTo(at(300, 61));
    image = paint();
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(0x90, 0x87, 0xF6));
    EXPECT_TRUE(ringPainted(image));

    // Under the pen the idle dots are faint.
    key(Qt::Key_Escape);
    m_state->setPitchModeTool(PianoTools::PIT_Pen);
    image = paint();
    EXPECT_NEAR(qAlpha(image.pixel(20, 20)), 76, 2);
}

TEST_F(AnchorToolTest, ToolSwitchDuringADragEndsItAsOneStep)
{
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    moveTo(at(1620, 65));
    press(at(1620, 65));
    moveTo(at(1660, 65));
    ASSERT_EQ(tool()->opState(), 2);
    // What the "1" shortcut asks of the toolbar, which shows pitch mode as the editor does.
    QWidget container;
    new QVBoxLayout(&container);
    RIRPatternToolbarModel toolbar(&container);
    ASSERT_NE(toolbar.pianoToolBar(), nullptr);
    toolbar.pianoToolBar()->setPitchMode(true);
    toolbar.switchPatternEditTool(PianoTools::PTM_Pitch, PianoTools::PIT_Pen, PianoTools::PIT_Pen);
    ASSERT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Pen);
    EXPECT_EQ(tool()->opState(), 0);
    // Leaving the tool deselects without a step of its own.
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_NEAR(positions().at(0).at(1), tickAt(at(1660, 65)), 1e-6);
    EXPECT_EQ(undo()->count(), steps + 1);
    // Undo goes back to the tool the drag was made with, not to the one that ended it.
    const auto *step = dynamic_cast<const NotePitchAnchorCommand *>(undo()->command(steps));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->toolRequest().mode, PianoTools::PTM_Pitch);
    EXPECT_EQ(step->toolRequest().menuValue, std::optional<int>(PianoTools::PIT_Anchor));
    undo()->undo();
    EXPECT_EQ(snapshot(), start);
}

TEST_F(AnchorToolTest, PatternChangeDuringABandEndsItOnThatPattern)
{
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const auto shown = pattern();
    moveTo(at(1450, 63));
    press(at(1450, 63));
    moveTo(at(1800, 66));
    ASSERT_EQ(tool()->opState(), 1);
    m_state->setCurrPattern(track(), nullptr);
    EXPECT_EQ(tool()->opState(), 0);
    EXPECT_EQ(undo()->count(), steps + 1);
    EXPECT_EQ(shown->pitchDeltaAnchors().selectedAnchorIndexs().size(), 3);
    undo()->undo();
    EXPECT_TRUE(shown->pitchDeltaAnchors().selectedAnchorIndexs().isEmpty());
    m_state->setCurrPattern(track(), shown);
    release(at(1800, 66));
    EXPECT_EQ(snapshot(), start);
}

TEST_F(AnchorToolTest, NoPatternIgnoresInputAndDrawsNothing)
{
    const auto shown = pattern();
    m_state->setCurrPattern(track(), nullptr);
    const int steps = undo()->count();
    moveTo(at(1620, 65));
    press(at(1620, 65));
    release(at(1620, 65));
    key(Qt::Key_Escape);
    tool()->selectAllAnchors();
    tool()->deleteAllSelectedAnchors();
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(tool()->opState(), 0);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        tool()->drawBack(&painter);
        tool()->drawFront(&painter);
    }
    EXPECT_TRUE(tool()->anchorItems().isEmpty());
    m_state->setCurrPattern(track(), shown);
}
