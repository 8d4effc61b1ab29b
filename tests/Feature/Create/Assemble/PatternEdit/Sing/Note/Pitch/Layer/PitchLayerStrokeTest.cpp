// Pen, fixed-brush and eraser strokes of the pitch layer, driven through the viewport: what
// each leaves in the pattern and that it lands as exactly one undo step.
#include <QAction>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "LayerFixture.h"

namespace {

class PitchLayerStrokeTest : public LayerFixture
{
protected:
    // Points from `from`, each `step` further: on one straight line in whole pixels, so
    // every tick the stroke writes lies on the line from the first to the last point.
    static QList<QPoint> line(QPoint from, QPoint step, int count)
    {
        QList<QPoint> points;
        for (int i = 0; i <= count; ++i)
            points.append(from + step * i);
        return points;
    }

    // The line through the first and last point as (seconds, semitones).
    float lineValueAt(const QList<QPoint> &points, float seconds)
    {
        const float t0 = m_state->computeTimeX(float(points.first().x()));
        const float t1 = m_state->computeTimeX(float(points.last().x()));
        const float v0 = layer()->mouse2ParamR(float(points.first().y()));
        const float v1 = layer()->mouse2ParamR(float(points.last().y()));
        return v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
    }
};

TEST_F(PitchLayerStrokeTest, PenDrawsItsLineWithTheDefaultVoicing)
{
    useTool(PianoTools::PIT_Pen);
    const PitchSnapshot start = snapshot();
    // From tick 870 to 1110, across the unvoiced stretch.
    const QList<QPoint> points = line(at(870, 62), QPoint(16, -2), 5);
    stroke(points);
    EXPECT_EQ(layer()->strokeState(), 0);

    const int first = int(std::ceil(tickAtX(points.first().x())));
    const int last = int(std::floor(tickAtX(points.last().x())));
    for (int tick = first; tick <= last; tick += 7) {
        SCOPED_TRACE(tick);
        EXPECT_NEAR(userAt(tick), lineValueAt(points, timeOf(tick)), 1e-3);
        EXPECT_TRUE(vuvMaskAt(tick));
        EXPECT_EQ(voicedAt(tick), defaultVoicedAt(tick));
    }
    EXPECT_FALSE(userMaskAt(first - 2));
    EXPECT_FALSE(userMaskAt(last + 2));
    expectOneStep(start, 0);
}

// Alt sets the swept voicing: voiced with Shift, unvoiced without.
TEST_F(PitchLayerStrokeTest, AltSetsTheVoicingOfTheSweptTicks)
{
    useTool(PianoTools::PIT_Pen);
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        bool voiced;
    } rows[] = {{Qt::AltModifier | Qt::ShiftModifier, true}, {Qt::AltModifier, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.voiced);
        undo()->clear();
        const PitchSnapshot start = snapshot();
        stroke(line(at(870, 62), QPoint(16, 0), 5), Qt::LeftButton, row.modifiers);
        for (int tick : {900, 960, 1000, 1080})
            EXPECT_EQ(voicedAt(tick), row.voiced) << tick;
        expectOneStep(start, 0);
        undo()->undo();
    }
}

// Pressing Alt mid-stroke changes only the steps that follow; letting go returns them to
// the default flags, and swept ticks keep what they got.
TEST_F(PitchLayerStrokeTest, AltMidStrokeChangesOnlyTheFollowingSteps)
{
    useTool(PianoTools::PIT_Pen);
    const PitchSnapshot start = snapshot();
    press(at(1110, 62));
    moveTo(at(1170, 62));
    moveTo(at(1260, 62), Qt::AltModifier);
    moveTo(at(1320, 62), Qt::AltModifier | Qt::ShiftModifier);
    moveTo(at(1380, 62));
    release(at(1380, 62));
    EXPECT_EQ(voicedAt(1140), defaultVoicedAt(1140));
    EXPECT_FALSE(voicedAt(1220)) << "Alt alone: unvoiced";
    EXPECT_TRUE(voicedAt(1290)) << "Alt and Shift: voiced";
    EXPECT_EQ(voicedAt(1350), defaultVoicedAt(1350));
    EXPECT_TRUE(vuvMaskAt(1220));
    expectOneStep(start, 0);
}

TEST_F(PitchLayerStrokeTest, BackAndForthUndoesToBeforeTheFirstPass)
{
    useTool(PianoTools::PIT_Pen);
    const PitchSnapshot start = snapshot();
    const QList<QPoint> there = line(at(120, 60), QPoint(16, -2), 5);
    QList<QPoint> back = line(there.last(), QPoint(-16, -3), 5);
    press(there.first());
    for (qsizetype i = 1; i < there.size(); ++i)
        moveTo(there.at(i));
    for (qsizetype i = 1; i < back.size(); ++i)
        moveTo(back.at(i));
    release(back.last());
    // The last pass is what stays.
    const int first = int(std::ceil(tickAtX(back.last().x())));
    const int last = int(std::floor(tickAtX(back.first().x())));
    for (int tick = first; tick <= last; tick += 11)
        EXPECT_NEAR(userAt(tick), lineValueAt(back, timeOf(tick)), 1e-3) << tick;
    expectOneStep(start, 0);
    for (int tick = first; tick <= last; tick += 11)
        EXPECT_NEAR(userAt(tick), lineValueAt(back, timeOf(tick)), 1e-3) << "redo " << tick;
}

// The right button with the pen or the brush clears the user pitch and voicing under the
// stroke and leaves the anchors alone.
TEST_F(PitchLayerStrokeTest, RightButtonClearsAndKeepsAnchors)
{
    for (PianoTools::PitchTool tool : {PianoTools::PIT_Pen, PianoTools::PIT_Fixed}) {
        SCOPED_TRACE(int(tool));
        useTool(tool);
        undo()->clear();
        pattern()->setVUV(tickTime(600), tickTime(700), true);
        const QList<double> anchors = anchorList();
        const PitchSnapshot start = snapshot();
        stroke({at(540, 62), at(700, 62), at(1800, 62)}, Qt::RightButton);
        for (int tick : {600, 700, 839, 1500, 1700}) {
            EXPECT_FALSE(userMaskAt(tick)) << tick;
            EXPECT_FALSE(vuvMaskAt(tick)) << tick;
        }
        EXPECT_EQ(anchorList(), anchors);
        expectOneStep(start, 0);
        undo()->undo();
        EXPECT_EQ(snapshot(), start);
    }
}

TEST_F(PitchLayerStrokeTest, EraserClearsUserPitchAndVoicing)
{
    useTool(PianoTools::PIT_Eraser);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        undo()->clear();
        pattern()->setVUV(tickTime(600), tickTime(700), true);
        const PitchSnapshot start = snapshot();
        stroke({at(540, 62), at(900, 62)}, button);
        for (int tick : {600, 650, 839}) {
            EXPECT_FALSE(userMaskAt(tick)) << tick;
            EXPECT_FALSE(vuvMaskAt(tick)) << tick;
        }
        expectOneStep(start, 0);
        undo()->undo();
    }
}

// A pen or eraser stroke through the anchor group cuts it at the swept bounds; one undo
// brings group and pitch back exactly.
TEST_F(PitchLayerStrokeTest, StrokeAcrossTheAnchorGroupCutsItAtTheSweptBounds)
{
    for (PianoTools::PitchTool tool : {PianoTools::PIT_Pen, PianoTools::PIT_Eraser}) {
        SCOPED_TRACE(int(tool));
        useTool(tool);
        undo()->clear();
        const PitchSnapshot start = snapshot();
        const QPoint from = at(1560, 65);
        const QPoint to = at(1680, 65);
        stroke({from, at(1620, 65), to});
        const double lo = std::min(tickAtX(from.x()), tickAtX(to.x()));
        const double hi = std::max(tickAtX(from.x()), tickAtX(to.x()));
        const QList<QList<AnchorUIInfo>> groups = pattern()->pitchDeltaAnchors().uiinfo();
        ASSERT_EQ(groups.size(), 2);
        EXPECT_NEAR(groups.at(0).first().pos, 1500, 1e-6);
        EXPECT_NEAR(groups.at(0).last().pos, lo, 3.0);
        EXPECT_NEAR(groups.at(1).first().pos, hi, 3.0);
        EXPECT_NEAR(groups.at(1).last().pos, 1740, 1e-6);
        for (const auto &group : groups) {
            for (const AnchorUIInfo &a : group)
                EXPECT_FALSE(a.pos > lo + 3 && a.pos < hi - 3) << a.pos;
        }
        // Children: the cut anchors, then the voicing, then the pitch.
        const QUndoCommand *parent = undo()->command(0);
        ASSERT_EQ(parent->childCount(), 3);
        EXPECT_NE(dynamic_cast<const NotePitchAnchorCommand *>(parent->child(0)), nullptr);
        const auto *voicing = dynamic_cast<const DrawCommand *>(parent->child(1));
        const auto *pitch = dynamic_cast<const DrawCommand *>(parent->child(2));
        ASSERT_TRUE(voicing && pitch);
        ASSERT_EQ(voicing->after().size(), 1);
        ASSERT_EQ(pitch->after().size(), 1);
        const MetaRealParamInfo &v = voicing->after().first();
        const MetaRealParamInfo &u = pitch->after().first();
        EXPECT_EQ(describe(v), describe(pattern()->getVUV(v.start(), v.end() - 1)));
        EXPECT_EQ(describe(u), describe(pattern()->getUserPitchDelta(u.start(), u.end() - 1)));
        expectOneStep(start, 0);
        undo()->undo();
        EXPECT_EQ(snapshot(), start);
    }
}

// The brush copies the AI pitch and voicing only where the user gave no value.
TEST_F(PitchLayerStrokeTest, BrushFillsOnlyWhereTheUserGaveNoValue)
{
    useTool(PianoTools::PIT_Fixed);
    const PitchSnapshot start = snapshot();
    stroke({at(480, 62), at(800, 62), at(1080, 62)});
    for (int tick : {500, 590, 850, 890, 1030, 1070})
        EXPECT_NEAR(userAt(tick), 62.5, 1e-3) << tick;
    for (int tick : {600, 700, 839})
        EXPECT_NEAR(userAt(tick), 61.5, 1e-3) << tick;
    for (int tick : {910, 1000})
        EXPECT_FALSE(userMaskAt(tick)) << "no AI pitch to copy at " << tick;
    EXPECT_FALSE(userMaskAt(1100));
    expectOneStep(start, 0);
}

// A brush step repaints the columns it swept, not the whole roll, and the roll then shows
// what a whole repaint shows.
TEST_F(PitchLayerStrokeTest, BrushStepsRepaintTheirColumnsAsAWholeRepaintWould)
{
    useTool(PianoTools::PIT_Fixed);
    QWidget *vp = m_view->viewport();
    const auto grab = [vp] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return vp->screen()->grabWindow(vp->window()->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    vp->repaint();
    grab();
    const QList<QPoint> points = line(at(480, 62), QPoint(6, 0), 40);
    press(points.first());
    QCoreApplication::processEvents();
    QSignalSpy changed(m_scene, &QGraphicsScene::changed);
    for (qsizetype i = 1; i < points.size(); ++i) {
        changed.clear();
        moveTo(points.at(i));
        QCoreApplication::processEvents();
        QRectF swept;
        for (const QList<QVariant> &signal : std::as_const(changed))
            for (const QRectF &r : signal.at(0).value<QList<QRectF>>())
                swept |= m_view->mapFromScene(r).boundingRect();
        SCOPED_TRACE(i);
        EXPECT_LE(swept.left(), points.at(i - 1).x());
        EXPECT_GE(swept.right(), points.at(i).x());
        EXPECT_LT(swept.width(), vp->width() / 4.0);
    }
    release(points.last());
    const QImage partial = grab();
    vp->repaint();
    const QImage full = grab();
    EXPECT_TRUE(partial == full);
}

// A click makes a step of empty commands (voicing, then pitch) that changes nothing.
TEST_F(PitchLayerStrokeTest, ClickWithoutMoveIsAStepWithEmptyChildren)
{
    for (PianoTools::PitchTool tool :
        {PianoTools::PIT_Pen, PianoTools::PIT_Fixed, PianoTools::PIT_Eraser}) {
        SCOPED_TRACE(int(tool));
        useTool(tool);
        undo()->clear();
        const PitchSnapshot start = snapshot();
        stroke({at(300, 62)});
        EXPECT_EQ(snapshot(), start);
        const QList<const DrawCommand *> commands = lastStrokeCommands();
        ASSERT_EQ(commands.size(), 2);
        EXPECT_EQ(undo()->command(0)->childCount(), 2);
        for (const DrawCommand *command : commands) {
            EXPECT_TRUE(command->before().isEmpty());
            EXPECT_TRUE(command->after().isEmpty());
        }
        expectOneStep(start, 0);
        EXPECT_EQ(snapshot(), start);
    }
}

// Another button pressed during a stroke starts nothing; the first release ends the stroke.
TEST_F(PitchLayerStrokeTest, SecondButtonIsIgnored)
{
    useTool(PianoTools::PIT_Pen);
    const PitchSnapshot start = snapshot();
    press(at(150, 60));
    moveTo(at(300, 60));
    press(at(300, 60), Qt::RightButton);
    EXPECT_EQ(layer()->strokeState(), NotePitchLayer::DrawStroke);
    moveTo(at(450, 60));
    release(at(450, 60), Qt::RightButton);
    EXPECT_EQ(layer()->strokeState(), 0);
    EXPECT_NEAR(userAt(400), 60, 0.1) << "the pen went on, nothing was cleared";
    expectOneStep(start, 0);
    release(at(450, 60), Qt::LeftButton);
    EXPECT_EQ(undo()->count(), 1);
}

// Past the pattern's last tick a stroke records nothing: written back on redo or undo, those
// ticks would grow every layer of the pattern for good.
TEST_F(PitchLayerStrokeTest, StrokePastThePatternEndLeavesItsLayersAlone)
{
    m_view->alignTickToX(pattern()->paramLength() - 400, 100);
    QCoreApplication::processEvents();
    const int length = pattern()->paramLength();
    const struct
    {
        PianoTools::PitchTool tool;
        Qt::MouseButton button;
    } rows[] = {{PianoTools::PIT_Pen, Qt::LeftButton}, {PianoTools::PIT_Pen, Qt::RightButton},
        {PianoTools::PIT_Fixed, Qt::LeftButton}, {PianoTools::PIT_Eraser, Qt::LeftButton}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.tool) << " " << int(row.button));
        useTool(row.tool);
        undo()->clear();
        const PitchSnapshot start = snapshot();
        stroke({at(length - 200, 62), at(length, 62), at(length + 200, 62)}, row.button);
        EXPECT_EQ(pattern()->paramLength(), length);
        for (const DrawCommand *command : lastStrokeCommands()) {
            for (const MetaRealParamInfo &record : command->after())
                EXPECT_LE(record.end(), length);
        }
        expectOneStep(start, 0);
        EXPECT_EQ(pattern()->paramLength(), length);
        undo()->undo();
    }
}

// Choosing another pitch tool leaves the stroke running, so the shortcuts stay refused
// until its release.
TEST_F(PitchLayerStrokeTest, ToolChangeMidStrokeKeepsUndoRefused)
{
    QWidget owner;
    QAction *undoAction = undo()->createUndoAction(&owner);
    for (PianoTools::PitchTool next :
        {PianoTools::PIT_Anchor, PianoTools::PIT_Vibrato, PianoTools::PIT_Smooth}) {
        SCOPED_TRACE(int(next));
        useTool(PianoTools::PIT_Pen);
        undo()->clear();
        stroke({at(150, 60), at(300, 60)});
        const PitchSnapshot start = snapshot();
        press(at(480, 62));
        moveTo(at(600, 62));
        useTool(next);
        EXPECT_FALSE(undo()->canShortcutUndo());
        undoAction->trigger();
        EXPECT_EQ(undo()->index(), 1);
        moveTo(at(700, 62));
        release(at(700, 62));
        EXPECT_EQ(layer()->strokeState(), 0);
        EXPECT_TRUE(undo()->canShortcutUndo());
        expectOneStep(start, 1);
    }
}

// The stroke's records run from its first tick to its end; redo and undo mark that span of
// the stroke's own pattern at level 6.
TEST_F(PitchLayerStrokeTest, MarksTheSweptSpanOfItsPatternAtLevelSix)
{
    useTool(PianoTools::PIT_Pen);
    SVSGroup *group = cleanSynthesisGroup(pattern());
    ASSERT_FALSE(group->pieces().isEmpty());
    const QPoint from = at(150, 60);
    const QPoint to = at(450, 61);
    stroke({from, at(300, 60), to});

    const QList<const DrawCommand *> commands = lastStrokeCommands();
    ASSERT_EQ(commands.size(), 2);
    for (const DrawCommand *command : commands) {
        ASSERT_EQ(command->after().size(), 1);
        EXPECT_EQ(command->pattern(), pattern());
        EXPECT_EQ(command->after().first().start(), int(std::ceil(tickAtX(from.x()))));
        EXPECT_EQ(command->after().first().end(), int(std::floor(tickAtX(to.x()))) + 1);
    }
    const double t0 = Project::instance()->pos2Time(kPatternPos + commands.first()->after().first().start());
    const double t1 = Project::instance()->pos2Time(kPatternPos + commands.first()->after().first().end());
    expectMarkedAtLevel6(group, t0, t1);
    for (SVSPiece *piece : group->pieces())
        SVSTestSupport::handOverAudio(piece);
    undo()->undo();
    expectMarkedAtLevel6(group, t0, t1);
}

// Opening another pattern mid-stroke ends the stroke there as one step of the first pattern,
// the anchors it cut included; its undo and redo write and mark that pattern, not the one
// shown.
TEST_F(PitchLayerStrokeTest, PatternSwitchEndsTheStrokeOnItsOwnPattern)
{
    useTool(PianoTools::PIT_Pen);
    const auto first = pattern();
    const auto other = scene().addPattern(kPatternPos + 4800, 1920, {SVSTestSupport::span(0, 960)});
    SVSGroup *firstGroup = cleanSynthesisGroup(first);
    SVSGroup *otherGroup = cleanSynthesisGroup(other);
    const PitchSnapshot start = snapshot();

    press(at(1560, 65));
    moveTo(at(1620, 65));
    moveTo(at(1680, 65));
    m_state->setCurrPattern(track(), other);
    EXPECT_EQ(layer()->strokeState(), 0);
    ASSERT_EQ(undo()->count(), 1);
    EXPECT_TRUE(userMaskAt(1620));
    EXPECT_EQ(pattern()->pitchDeltaAnchors().uiinfo().size(), 2);
    EXPECT_EQ(firstGroup->dirtyType(), 6);
    EXPECT_EQ(otherGroup->dirtyType(), SVSDirty::Clean);
    const MetaRealParamInfo otherUser = other->getUserPitchDelta(0, 1920);

    // The moves and release that follow belong to no stroke.
    moveTo(at(1800, 60));
    release(at(1800, 60));
    EXPECT_EQ(undo()->count(), 1);

    for (SVSPiece *piece : firstGroup->pieces())
        SVSTestSupport::handOverAudio(piece);
    expectOneStep(start, 0);
    EXPECT_EQ(firstGroup->dirtyType(), 6);
    EXPECT_EQ(otherGroup->dirtyType(), SVSDirty::Clean);
    EXPECT_EQ(other->getUserPitchDelta(0, 1920).mask(), otherUser.mask());
}

// Leaving pitch mode mid-stroke ends it too: the release would never reach the layer.
TEST_F(PitchLayerStrokeTest, LeavingPitchModeEndsTheStroke)
{
    useTool(PianoTools::PIT_Fixed);
    const PitchSnapshot start = snapshot();
    press(at(480, 62));
    moveTo(at(560, 62));
    m_state->setToolMode(PianoTools::PTM_Mouse);
    EXPECT_EQ(layer()->strokeState(), 0);
    release(at(560, 62));
    expectOneStep(start, 0);
}

TEST_F(PitchLayerStrokeTest, NoPatternStartsNoStroke)
{
    useTool(PianoTools::PIT_Pen);
    m_state->setCurrPattern(track(), nullptr);
    press(at(150, 60));
    EXPECT_EQ(layer()->strokeState(), 0);
    moveTo(at(300, 60));
    release(at(300, 60));
    EXPECT_EQ(undo()->count(), 0);
}

// While a stroke runs the undo and redo shortcuts do nothing; afterwards they act again.
TEST_F(PitchLayerStrokeTest, NoUndoShortcutDuringAStroke)
{
    QWidget owner;
    QAction *undoAction = undo()->createUndoAction(&owner);
    QAction *redoAction = undo()->createRedoAction(&owner);
    for (PianoTools::PitchTool tool :
        {PianoTools::PIT_Pen, PianoTools::PIT_Fixed, PianoTools::PIT_Eraser}) {
        SCOPED_TRACE(int(tool));
        useTool(tool);
        undo()->clear();
        // One step to undo and one to redo.
        stroke({at(150, 60), at(300, 60)});
        stroke({at(1110, 62), at(1200, 62)});
        undo()->undo();
        const PitchSnapshot start = snapshot();
        press(at(480, 62));
        moveTo(at(600, 62));
        EXPECT_FALSE(undo()->canShortcutUndo());
        undoAction->trigger();
        redoAction->trigger();
        EXPECT_EQ(undo()->index(), 1);
        EXPECT_EQ(undo()->count(), 2);
        release(at(600, 62));
        EXPECT_TRUE(undo()->canShortcutUndo());
        expectOneStep(start, 1);
        undoAction->trigger();
        EXPECT_EQ(snapshot(), start);
    }
}

} // namespace
