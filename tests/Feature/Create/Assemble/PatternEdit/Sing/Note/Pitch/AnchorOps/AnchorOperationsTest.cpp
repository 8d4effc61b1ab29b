/*
 * Drives the drag, band, delete and range eraser operations by calling enter, move and exit on
 * them, then checks anchors, selection and undo stack. Points are given as tick and pitch and
 * turned into scene coordinates, so results are compared with a tolerance. Tests usually take a
 * snapshot before the gesture and hand it to expectOneStep together with the undo count from
 * before. The last tests send pointer events through the viewport instead, where positions are
 * also rounded to whole pixels.
 */
#include <QUndoCommand>

#include <memory>

#include "../AnchorFixture.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorOperations.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"

// The anchor gestures driven through the operations themselves, at scene positions of the
// fixture's anchor group 1500 (64.5), 1620 (65), 1740 (64.5). The anchor tool is active, so
// switching patterns keeps the selection.
class AnchorOperationsTest : public AnchorFixture
{
protected:
    double sceneX(double tick) { return scenePointAt(tick, 60).x(); }
    // Sets the flags straight in the model, on top of what is already selected. The undo stack
    // stays empty, which is why tests can still pass 0 as the earlier step count. The indexes must
    // exist.
    void select(const QList<AnchorIndex> &indexes)
    {
        for (const AnchorIndex &index : indexes)
            anchors()[index].setSelected(true);
    }
};

// Ticks come back from scene x through the calculators; this much is rounding.
constexpr double kTickTolerance = 1e-6;

// As a macro, its ASSERT lines return from the test itself, and the size checks keep the at()
// calls in range. Braces do not protect commas from the preprocessor, so an expected list has to
// sit in parentheses, as in QList<QList<double>>({{1500, 1740}}).
#define EXPECT_POSITIONS(actual, expected)                                                         \
    do {                                                                                           \
        const QList<QList<double>> got = (actual);                                                 \
        const QList<QList<double>> want = (expected);                                              \
        ASSERT_EQ(got.size(), want.size());                                                        \
        for (qsizetype g = 0; g < want.size(); ++g) {                                              \
            ASSERT_EQ(got.at(g).size(), want.at(g).size()) << "group " << g;                       \
            for (qsizetype p = 0; p < want.at(g).size(); ++p)                                      \
                EXPECT_NEAR(got.at(g).at(p), want.at(g).at(p), kTickTolerance)                     \
                    << "group " << g << " point " << p;                                            \
        }                                                                                          \
    } while (false)

// ---- drag -----------------------------------------------------------------------------------

TEST_F(AnchorOperationsTest, DragMovesTheSelectionByTheLastStepOnlyAsOneStep)
{
    select({{0, 1}, {0, 2}});
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDragOperation drag(m_state.get(), tool());
    // Pitches far from every curve, so nothing snaps.
    drag.enter(selection(), {0, 1}, {0, 0}, {});
    // The first two moves land on either side of the final tick and pitch, so anything left over
    // from them would show in the result.
    drag.move(scenePointAt(1900, 70));
    drag.move(scenePointAt(1560, 58));
    drag.move(scenePointAt(1680, 68));
    drag.exit({});

    const auto group = anchors().uiinfo().value(0);
    ASSERT_EQ(group.size(), 3);
    EXPECT_NEAR(group.at(0).pos, 1500, kTickTolerance);
    EXPECT_NEAR(group.at(1).pos, 1680, kTickTolerance);
    EXPECT_NEAR(group.at(1).pitch, 68, 1e-6);
    // The other selected anchor takes the pressed one's total shift: 1620 to 1680 is 60 ticks and
    // 65 to 68 is 3 semitones, which brings 1740 to 1800 and 64.5 to 67.5.
    EXPECT_NEAR(group.at(2).pos, 1800, kTickTolerance);
    EXPECT_NEAR(group.at(2).pitch, 67.5, 1e-6);
    EXPECT_TRUE(group.at(1).selected && group.at(2).selected && !group.at(0).selected);
    EXPECT_TRUE(drag.changes().isEmpty());
    expectOneStep(start, 0);
}

TEST_F(AnchorOperationsTest, DragKeepsPressAndReleaseRecordsInItsStep)
{
    select({{0, 0}});
    const PitchSnapshot start = snapshot();
    // What a press on the unselected last anchor records: deselections, then its selection.
    QList<AnchorChangeInfo *> press;
    // Each flag is changed before its record is made, so the records describe changes the model
    // already has. The snapshot above predates them, as undoing the step must revert the press
    // too.
    anchors()[AnchorIndex(0, 0)].setSelected(false);
    press << new AnchorSelectInfo({0, 0}, false);
    anchors()[AnchorIndex(0, 2)].setSelected(true);
    press << new AnchorSelectInfo({0, 2}, true);

    NotePitchAnchorDragOperation drag(m_state.get(), tool());
    // The selection is read after the press changed it, so only {0, 2} is dragged. The records go
    // to the operation along with it, and the test does not touch them again.
    drag.enter(selection(), {0, 2}, {0, 0}, press);
    drag.move(scenePointAt(1780, 69));
    drag.exit({});

    EXPECT_NEAR(anchors().at(AnchorIndex(0, 2)).pos(), 1780, kTickTolerance);
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 2}}));
    expectOneStep(start, 0);
}

TEST_F(AnchorOperationsTest, DragWithoutRecordsPushesNothing)
{
    NotePitchAnchorDragOperation drag(m_state.get(), tool());
    // The pressed anchor exists but the selection is empty. What moves is the selection, not the
    // pressed anchor, so there is nothing to move or record.
    drag.enter({}, {0, 1}, {0, 0}, {});
    drag.move(scenePointAt(1680, 68));
    drag.exit({});
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500, 1620, 1740}}));
}

TEST_F(AnchorOperationsTest, DragWithAnInvalidPressedAnchorMovesNothing)
{
    select({{0, 1}});
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDragOperation drag(m_state.get(), tool());
    // The fixture has only group 0, so {3, 0} names no anchor. Without a pressed anchor there is
    // no shift to apply, and even the selected anchor stays where it is.
    drag.enter(selection(), {3, 0}, {0, 0}, {});
    drag.move(scenePointAt(1680, 68));
    drag.exit({});
    EXPECT_EQ(snapshot(), start);
    EXPECT_EQ(undo()->count(), 0);
}

// ---- rubber band ----------------------------------------------------------------------------

struct BandCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    // The press corner, then the corner the pointer is moved to; either may be the larger in tick
    // or pitch.
    double fromTick, fromPitch, toTick, toPitch;
    // In index order, whichever way the band is drawn.
    QList<AnchorIndex> selected;
};

class AnchorBandTest : public AnchorOperationsTest, public ::testing::WithParamInterface<BandCase>
{
};

// The band's corners sit on anchor coordinates: anchors on its edges are in.
TEST_P(AnchorBandTest, SelectsTheAnchorsInsideEdgesIncludedAsOneStep)
{
    const BandCase &c = GetParam();
    const PitchSnapshot start = snapshot();
    NotePitchAnchorSelectOperation band(m_state.get(), tool());
    // Control off snapping of the far corner's pitch.
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    tool()->keyPressEvent(&control);
    band.enter(scenePointAt(c.fromTick, c.fromPitch), {});
    // DownRight spans ticks 1500 to 1620 and pitches 64.5 to 65. Anchor 1500 (64.5) and anchor
    // 1620 (65) then lie exactly on opposite corners and still count, while 1740 is outside.
    band.move(scenePointAt(c.toTick, c.toPitch));
    EXPECT_EQ(selection(), c.selected);
    EXPECT_EQ(band.band(), c.selected);
    band.exit();
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    tool()->keyReleaseEvent(&controlUp);

    EXPECT_EQ(selection(), c.selected);
    EXPECT_TRUE(band.band().isEmpty());
    // AboveTheAnchors covers all three ticks, but its lowest pitch is 66 and the highest anchor is
    // at 65. An empty band leaves no step, and the return also keeps last() below from being
    // called on an empty list.
    if (c.selected.isEmpty()) {
        EXPECT_EQ(undo()->count(), 0);
        return;
    }
    // The last index, not the anchor nearest the pointer: UpLeft ends at 1500, yet {0, 1} at 1620
    // is expected.
    EXPECT_EQ(tool()->lastSelectIndex(), c.selected.last());
    expectOneStep(start, 0);
}

// Down in a name means that the far corner has the lower pitch, Left that it has the lower tick.
INSTANTIATE_TEST_SUITE_P(Directions, AnchorBandTest,
    ::testing::Values(BandCase {"DownRight", 1500, 65, 1620, 64.5, {{0, 0}, {0, 1}}},
        BandCase {"UpLeft", 1620, 64.5, 1500, 65, {{0, 0}, {0, 1}}},
        BandCase {"UpRight", 1500, 64.5, 1740, 65, {{0, 0}, {0, 1}, {0, 2}}},
        BandCase {"DownLeft", 1740, 65, 1500, 64.5, {{0, 0}, {0, 1}, {0, 2}}},
        BandCase {"AboveTheAnchors", 1400, 66, 1800, 67, {}}),
    [](const ::testing::TestParamInfo<BandCase> &info) { return std::string(info.param.name); });

TEST_F(AnchorOperationsTest, ShrinkingTheBandDeselectsWhatLeavesIt)
{
    NotePitchAnchorSelectOperation band(m_state.get(), tool());
    band.enter(scenePointAt(1450, 67), {});
    band.move(scenePointAt(1800, 63));
    EXPECT_EQ(selection().size(), 3);
    // The band now ends at 1650, before the anchor at 1740, which was selected only by the move
    // before. Selecting and deselecting it within one gesture still ends as a single step.
    band.move(scenePointAt(1650, 63));
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}, {0, 1}}));
    band.exit();
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}, {0, 1}}));
    ASSERT_EQ(undo()->count(), 1);
    undo()->undo();
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(AnchorOperationsTest, BandRectangleFollowsTheRawPointerFromThePress)
{
    NotePitchAnchorSelectOperation band(m_state.get(), tool());
    const QPointF from = scenePointAt(1700, 66);
    const QPointF to = scenePointAt(1500, 63.2);
    band.enter(from, {});
    // No move comes first, so the rectangle depends only on the press point and the point passed
    // in. That point is left of the press, 1500 against 1700, and the edges must still come out in
    // order.
    const QRectF rect = band.rect(to);
    EXPECT_NEAR(rect.left(), to.x(), 1e-6);
    EXPECT_NEAR(rect.right(), from.x(), 1e-6);
    EXPECT_NEAR(rect.top(), std::min(from.y(), to.y()), 1e-6);
    EXPECT_NEAR(rect.bottom(), std::max(from.y(), to.y()), 1e-6);
    band.exit();
    EXPECT_EQ(undo()->count(), 0);
}

// ---- right-drag delete ----------------------------------------------------------------------

TEST_F(AnchorOperationsTest, RightDragOutAndBackKeepsEverythingSweptDeleted)
{
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDeleteOperation erase(m_state.get(), tool());
    // The press at 1560 lies between anchors and brings no records, so whatever is deleted comes
    // from the moves.
    erase.enter(sceneX(1560), {});
    erase.move(sceneX(1700));
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500, 1740}}));
    erase.move(sceneX(1450));
    erase.move(sceneX(1560));
    // Going to 1450 took 1500 as well, and returning to 1560 brings nothing back. Only 1740
    // remains, as the pointer never got past 1700.
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1740}}));
    erase.exit();
    expectOneStep(start, 0);
}

TEST_F(AnchorOperationsTest, RightDragTakesThePressRemovalIntoItsStep)
{
    const PitchSnapshot start = snapshot();
    QList<AnchorChangeInfo *> press;
    // The removal happens before the operation starts and writes its record into the list. Passing
    // that list to enter puts 1620 in the same step as 1740, which the sweep to 1760 takes.
    anchors().removeAt(AnchorIndex(0, 1), &press);
    NotePitchAnchorDeleteOperation erase(m_state.get(), tool());
    erase.enter(sceneX(1620), press);
    erase.move(sceneX(1760));
    erase.exit();
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500}}));
    expectOneStep(start, 0);
}

TEST_F(AnchorOperationsTest, RightDragOverNothingPushesNothing)
{
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDeleteOperation erase(m_state.get(), tool());
    erase.enter(sceneX(100), {});
    erase.move(sceneX(400));
    erase.exit();
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(snapshot(), start);
}

// ---- range eraser ---------------------------------------------------------------------------

TEST_F(AnchorOperationsTest, RangeEraserCutsTheGroupAtTheSweptBoundsAsAChildStep)
{
    const PitchSnapshot start = snapshot();
    // Sampled before the sweep, because the cut replaces the group this curve belongs to.
    const QList<double> curve = anchors().at(0).sample({1560, 1680});
    NotePitchAnchorDeleteRangeOperation eraser(m_state.get(), tool());
    eraser.enter(sceneX(1560));
    eraser.move(sceneX(1680));
    eraser.move(sceneX(1600));
    // The range only grows: after 1560, 1680 and 1600 it still runs from 1560 to 1680, since
    // moving back does not give up what was covered.
    EXPECT_NEAR(eraser.range().start, 1560, kTickTolerance);
    EXPECT_NEAR(eraser.range().end, 1680, kTickTolerance);

    // Anchor 1620 falls inside the range and goes. New anchors at 1560 and 1680 close the two
    // remaining pieces, so one group becomes two and the cut ends are {0, 1} and {1, 0}.
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500, 1560}, {1680, 1740}}));
    // The curve outside the range keeps its shape.
    EXPECT_NEAR(anchors().at(AnchorIndex(0, 1)).pitch(), curve.at(0), 1e-6);
    EXPECT_NEAR(anchors().at(AnchorIndex(1, 0)).pitch(), curve.at(1), 1e-6);

    auto *parent = new QUndoCommand;
    // The records become one child of the parent, and nothing is on the undo stack yet. The push
    // below takes ownership of the parent and calls its redo at once, although the erasing is
    // already done.
    eraser.exitButNotPush(parent);
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_TRUE(eraser.changes().isEmpty());
    undo()->push(parent);
    expectOneStep(start, 0);
}

TEST_F(AnchorOperationsTest, RangeEraserGrowingPastTheGroupRemovesIt)
{
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDeleteRangeOperation eraser(m_state.get(), tool());
    eraser.enter(sceneX(1600));
    // The range is 1450 to 1600 after this move and 1450 to 1800 after the next. It then covers
    // the whole group, including a cut anchor at 1600.
    eraser.move(sceneX(1450));
    eraser.move(sceneX(1800));
    EXPECT_TRUE(anchors().isEmpty());
    auto *parent = new QUndoCommand;
    eraser.exitButNotPush(parent);
    undo()->push(parent);
    expectOneStep(start, 0);
}

TEST_F(AnchorOperationsTest, RangeEraserThatErasedNothingAddsNoChild)
{
    NotePitchAnchorDeleteRangeOperation eraser(m_state.get(), tool());
    // A press without a move erases nothing, even on the group.
    eraser.enter(sceneX(1600));
    // This parent is never pushed, so no stack takes it over and the test has to free it itself.
    auto parent = std::make_unique<QUndoCommand>();
    eraser.exitButNotPush(parent.get());
    EXPECT_EQ(parent->childCount(), 0);

    // The same operation is used again after its exit. This time there is a move, but 200 to 400
    // holds no anchors, so the parent still gets no child.
    eraser.enter(sceneX(200));
    eraser.move(sceneX(400));
    eraser.exitButNotPush(parent.get());
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500, 1620, 1740}}));
}

// Erased anchors must stay undoable: without a parent they become a step of their own.
TEST_F(AnchorOperationsTest, RangeEraserWithoutParentPushesItsOwnStep)
{
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDeleteRangeOperation eraser(m_state.get(), tool());
    eraser.enter(sceneX(1600));
    eraser.move(sceneX(1800));
    eraser.exitButNotPush(nullptr);
    // The sweep runs past the last anchor, so there is a cut only at 1600 and no second group
    // after it.
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500, 1600}}));
    expectOneStep(start, 0);
}

// ---- gestures ended after the editor moved on -------------------------------------------------

// Ends a gesture while the editor shows no pattern, then shows the pattern again.
TEST_F(AnchorOperationsTest, GestureEndedAfterAPatternChangeLandsOnItsOwnPattern)
{
    select({{0, 1}});
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDragOperation drag(m_state.get(), tool());
    drag.enter(selection(), {0, 1}, {0, 0}, {});
    drag.move(scenePointAt(1640, 68));
    // Kept so that the same pattern can be shown again further down.
    const auto shown = pattern();
    const PitchSnapshot moved = snapshot();

    m_state->setCurrPattern(track(), nullptr);
    // Steps after the switch do not touch the pattern any more.
    drag.move(scenePointAt(1580, 69));
    drag.exit({});
    ASSERT_EQ(undo()->count(), 1);

    m_state->setCurrPattern(track(), shown);
    QCoreApplication::processEvents();
    // The anchor is still where the move to 1640 put it, not at 1580, so the later move was
    // ignored while the exit still recorded the earlier one.
    EXPECT_EQ(snapshot(), moved);
    undo()->undo();
    EXPECT_EQ(snapshot(), start);
    undo()->redo();
    EXPECT_EQ(snapshot(), moved);
}

TEST_F(AnchorOperationsTest, EnteringAgainEndsTheOpenGestureAsItsReleaseWould)
{
    const PitchSnapshot start = snapshot();
    NotePitchAnchorDeleteOperation erase(m_state.get(), tool());
    erase.enter(sceneX(1600), {});
    erase.move(sceneX(1650));
    // The first sweep, 1600 to 1650, has removed 1620. Entering again pushes that as its own step
    // before the second sweep, 1700 to 1760, removes 1740, so two undos are needed to get back to
    // the start.
    erase.enter(sceneX(1700), {});
    EXPECT_EQ(undo()->count(), 1);
    erase.move(sceneX(1760));
    erase.exit();
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1500}}));
    ASSERT_EQ(undo()->count(), 2);
    undo()->undo();
    undo()->undo();
    EXPECT_EQ(snapshot(), start);
}

// ---- snapping of the dragged anchor -----------------------------------------------------------

struct SnapCase
{
    const char *name;
    // Added to the curve's y coordinate; negative values lie above the curve on screen.
    double pixelsOffCurve;
    bool control;
    bool snaps;
};

class AnchorDragSnapTest : public AnchorOperationsTest,
                           public ::testing::WithParamInterface<SnapCase>
{
};

// The pressed anchor's pitch takes the curve without anchors when the pointer is near it.
TEST_P(AnchorDragSnapTest, PressedAnchorSnapsToTheCurveUnlessControlIsHeld)
{
    const SnapCase &c = GetParam();
    const QList<float> times = {timeOf(1640)};
    // The pitch at tick 1640 with the user's pitch applied but without anchors, which is what the
    // dragged anchor snaps to. It must be finite, or the target point below would have no usable
    // y.
    const float curve
        = pattern()->getApplyUserPitch(times, pattern()->getOriginPitch(times)).value(0);
    ASSERT_TRUE(std::isfinite(curve));
    // A pitch is painted half a semitone higher on the scale, so 60 is drawn at 60.5. The raw
    // pitch below takes the same half off again.
    const double curveY = m_view->scaleCalcY()->getPaintYForSemitone(curve + 0.5);
    const QPointF target(sceneX(1640), curveY + c.pixelsOffCurve);
    const double raw = m_view->scaleCalcY()->getSemitoneForPaintY(target.y()) - 0.5;

    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    // move() takes no modifiers, so the key goes to the tool and must be down before the drag
    // moves.
    if (c.control)
        tool()->keyPressEvent(&control);
    select({{0, 1}});
    NotePitchAnchorDragOperation drag(m_state.get(), tool());
    drag.enter(selection(), {0, 1}, {0, 0}, {});
    drag.move(target);
    drag.exit({});
    if (c.control)
        tool()->keyReleaseEvent(&controlUp);

    const Anchor &moved = anchors().at(AnchorIndex(0, 1));
    EXPECT_NEAR(moved.pos(), 1640, kTickTolerance);
    // The curve is a float, and floats around 60 are about 4e-6 apart, so the tolerance leaves
    // room for that rounding.
    EXPECT_NEAR(moved.pitch(), c.snaps ? double(curve) : raw, 1e-5);
}

// The limit of eight pixels is exclusive: 7.5 snaps and 8 does not. The row with Control is well
// within the limit, so only the key can prevent its snap.
INSTANTIATE_TEST_SUITE_P(Rows, AnchorDragSnapTest,
    ::testing::Values(SnapCase {"Near", 5, false, true}, SnapCase {"NearAbove", -7.5, false, true},
        SnapCase {"AtEightPixels", 8, false, false}, SnapCase {"NearWithControl", 5, true, false}),
    [](const ::testing::TestParamInfo<SnapCase> &info) { return std::string(info.param.name); });

// ---- whole gestures through the viewport ------------------------------------------------------

class AnchorGestureTest : public AnchorOperationsTest
{
protected:
    // Ticks one viewport pixel spans: the rounding of a pointer position.
    double tickPerPixel() { return m_scene->getTickForPaintX(1) - m_scene->getTickForPaintX(0); }
};

TEST_F(AnchorGestureTest, DraggingASelectedAnchorMovesTheSelectionAsOneStep)
{
    select({{0, 1}, {0, 2}});
    const PitchSnapshot start = snapshot();
    moveTo(at(1620, 65));
    press(at(1620, 65));
    moveTo(at(1650, 68));
    moveTo(at(1680, 68));
    release(at(1680, 68));

    EXPECT_EQ(layer()->anchorTool()->opState(), 0);
    const auto group = anchors().uiinfo().value(0);
    ASSERT_EQ(group.size(), 3);
    // Press and release are each rounded to a whole pixel, so the shift may be off by up to two.
    // The distances between the moved anchors are not affected, since both get the same shift, and
    // are checked closely.
    EXPECT_NEAR(group.at(1).pos, 1680, 2 * tickPerPixel());
    EXPECT_NEAR(group.at(2).pos - group.at(1).pos, 120, 1e-6);
    EXPECT_NEAR(group.at(2).pitch - group.at(1).pitch, -0.5, 1e-6);
    expectOneStep(start, 0);
}

TEST_F(AnchorGestureTest, RubberBandSelectsTheAnchorsInsideAsOneStep)
{
    const PitchSnapshot start = snapshot();
    moveTo(at(1450, 67));
    // With nothing selected, a press away from the anchors opens a band; with a selection it would
    // insert an anchor.
    press(at(1450, 67));
    moveTo(at(1800, 63));
    release(at(1800, 63));
    EXPECT_EQ(selection(), QList<AnchorIndex>({{0, 0}, {0, 1}, {0, 2}}));
    expectOneStep(start, 0);
}

TEST_F(AnchorGestureTest, RightDragOutAndBackDeletesTheSweptAnchorsAsOneStep)
{
    const PitchSnapshot start = snapshot();
    moveTo(at(1560, 62));
    // Pitch 62 is well below the anchors, so the press hits none. The sweep takes 1620 on the way
    // to 1700 and 1500 on the way to 1450, and never reaches 1740.
    press(at(1560, 62), Qt::RightButton);
    moveTo(at(1700, 62));
    moveTo(at(1450, 62));
    moveTo(at(1560, 62));
    release(at(1560, 62), Qt::RightButton);
    EXPECT_POSITIONS(positions(), QList<QList<double>>({{1740}}));
    expectOneStep(start, 0);
}

TEST_F(AnchorGestureTest, PenStrokeAcrossTheGroupCutsItAtTheSweptBounds)
{
    m_state->setPitchModeTool(PianoTools::PIT_Pen);
    QCoreApplication::processEvents();
    // Taken after the switch to the pen, so that the state undo must restore is the one the stroke
    // started from.
    const PitchSnapshot start = snapshot();
    stroke({at(1560, 66), at(1680, 66), at(1600, 66)});

    const auto groups = positions();
    ASSERT_EQ(groups.size(), 2);
    ASSERT_EQ(groups.at(0).size(), 2);
    ASSERT_EQ(groups.at(1).size(), 2);
    EXPECT_NEAR(groups.at(0).at(0), 1500, 1e-6);
    // The cut ends come from pointer positions and may be off by a pixel, while 1500 and 1740 are
    // untouched anchors and keep their ticks. Moving back to 1600 does not shrink the cut.
    EXPECT_NEAR(groups.at(0).at(1), 1560, tickPerPixel());
    EXPECT_NEAR(groups.at(1).at(0), 1680, tickPerPixel());
    EXPECT_NEAR(groups.at(1).at(1), 1740, 1e-6);
    expectOneStep(start, 0);
}
