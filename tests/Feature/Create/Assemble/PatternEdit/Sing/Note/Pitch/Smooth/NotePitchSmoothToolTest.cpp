#include "../PitchFixture.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePDrawCommand.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"

// The smooth tool over the pitch fixture; gestures go through the viewport. The parts of the
// fixture's notes (no consonants unless a test sets them): note 0 body [0, 480), note 1 body [480, 960) with the user's
// -0.5 over 600..840 and no AI pitch from 900, the tenuto note 2 body [960, 1440), note 3
// body [1440, 1920).
class NotePitchSmoothToolTest : public PitchFixture
{
protected:
    void SetUp() override
    {
        PitchFixture::SetUp();
        m_state->setPitchModeTool(PianoTools::PIT_Smooth);
        QCoreApplication::processEvents();
    }

    NotePitchSmoothTool *smooth() { return layer()->smoothTool(); }

    // The layout normally runs at every paint; tests run it where they need it.
    void layOut() { smooth()->updateItems(); }

    const NotePitchSmoothItem *itemFor(int note, int index)
    {
        layOut();
        for (const NotePitchSmoothItem *item : smooth()->items()) {
            if (item->note == pattern()->getNoteAt(note) && item->index == index)
                return item;
        }
        return nullptr;
    }
    // The viewport point at the middle of a part's rectangle.
    QPoint partPoint(int note, int index)
    {
        const NotePitchSmoothItem *item = itemFor(note, index);
        EXPECT_NE(item, nullptr) << "no part " << index << " of note " << note;
        return item ? m_view->mapFromScene(QRectF(smooth()->getRect(item)).center()) : QPoint();
    }
    void sceneMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button)
    {
        const QPointF scenePos = m_view->mapToScene(pos);
        if (type == QEvent::GraphicsSceneMousePress)
            m_held |= button;
        else if (type == QEvent::GraphicsSceneMouseRelease)
            m_held &= ~Qt::MouseButtons(button);
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(scenePos);
        event.setLastScenePos(scenePos);
        event.setScreenPos(viewport()->mapToGlobal(pos));
        event.setButtonDownScenePos(button, scenePos);
        event.setButton(button);
        event.setButtons(m_held);
        event.setAccepted(false);
        QApplication::sendEvent(m_scene, &event);
    }
    // Straight to the scene, past the view's own caret handling, where a test is about the
    // tool alone.
    void scenePress(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        sceneMouse(QEvent::GraphicsSceneMousePress, pos, button);
    }
    void sceneMoveTo(QPoint pos)
    {
        sceneMouse(QEvent::GraphicsSceneMouseMove, pos, Qt::NoButton);
    }
    void sceneRelease(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        sceneMouse(QEvent::GraphicsSceneMouseRelease, pos, button);
    }
    void hover(QPoint pos)
    {
        layOut();
        moveTo(pos);
    }
    // Hover, press, one move dy pixels up (negative: down), release.
    void drag(QPoint from, int dyUp)
    {
        hover(from);
        press(from);
        if (dyUp != 0)
            moveTo(from - QPoint(0, dyUp));
        release(from - QPoint(0, dyUp));
    }
    void setShift(bool down)
    {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Shift,
            down ? Qt::ShiftModifier : Qt::NoModifier);
        smooth()->keyPressEvent(&event);
        if (!down)
            smooth()->keyReleaseEvent(&event);
    }

    float userAt(int tick) { return pattern()->getUserPitchDelta(tick, tick).data().value(0); }
    bool userSetAt(int tick) { return pattern()->getUserPitchDelta(tick, tick).mask().value(0); }
    // The AI default pitch's offset from the notes at a tick, NaN where it has none.
    float defaultAt(int tick)
    {
        return pattern()->getDefaultPitch(QList<int> {tick}, QList<float> {0.0f}).value(0);
    }
    // What the tool scales at a tick: the user's value, else the AI default.
    float baseAt(int tick) { return userSetAt(tick) ? userAt(tick) : defaultAt(tick); }
};

// ---- the factor -----------------------------------------------------------------------------

struct FactorRow
{
    const char *name;
    int dyUp;
    float factor;
};

class SmoothFactorTest : public NotePitchSmoothToolTest,
                         public ::testing::WithParamInterface<FactorRow>
{ };

// Note 1's body [480, 960): the user's stretch is scaled; its ends and the eased-in ticks
// join the neighbours.
TEST_P(SmoothFactorTest, ScalesThePartByTheDragHeight)
{
    const FactorRow row = GetParam();
    const PitchSnapshot start = snapshot();
    const float userMid = baseAt(720);
    const float defaultInner = baseAt(540);
    const float first = baseAt(480);
    const float easing = baseAt(485);
    ASSERT_NEAR(userMid, -0.5f, 1e-4);
    ASSERT_FALSE(std::isnan(defaultInner));

    drag(partPoint(1, 0), row.dyUp);

    EXPECT_EQ(smooth()->opState(), 0);
    EXPECT_NEAR(userAt(720), userMid * row.factor, 1e-4);
    EXPECT_NEAR(userAt(540), defaultInner * row.factor, 1e-4);
    EXPECT_TRUE(userSetAt(540));
    EXPECT_NEAR(userAt(480), first, 1e-6);
    // No AI pitch at the part's end: nothing to copy, nothing to scale.
    EXPECT_FALSE(userSetAt(959));
    // Halfway into the 15-tick ease.
    EXPECT_NEAR(userAt(485), easing * (1 + (row.factor - 1) * 5 / 15.0f), 1e-4);
    // Ticks outside the part are left alone.
    EXPECT_FALSE(userSetAt(479));
    EXPECT_FALSE(userSetAt(960));
    expectOneStep(start, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SmoothFactorTest,
    ::testing::Values(FactorRow {"AtPressHeight", 0, 1.0f}, FactorRow {"Up60", 60, 2.0f},
        FactorRow {"Up30", 30, 1.5f}, FactorRow {"Up180", 180, 4.0f},
        FactorRow {"Up300", 300, 4.0f}, FactorRow {"Down60", -60, 0.0f},
        FactorRow {"Down200", -200, 0.0f}),
    [](const ::testing::TestParamInfo<FactorRow> &info) { return std::string(info.param.name); });

// ---- short ranges, via a selection --------------------------------------------------------

struct RangeRow
{
    const char *name;
    int begin;
    int end;
    int dyUp;
    // Per tick of the range, the weight its value is multiplied by.
    QList<float> weights;
};

class SmoothRangeTest : public NotePitchSmoothToolTest,
                        public ::testing::WithParamInterface<RangeRow>
{ };

// Inside the user's stretch, so no default is copied and every weight shows directly.
TEST_P(SmoothRangeTest, EasesInAtBothEnds)
{
    const RangeRow row = GetParam();
    ASSERT_EQ(row.weights.size(), row.end - row.begin);
    m_state->setHorizontalSelectionRange(row.begin, row.end);
    const PitchSnapshot start = snapshot();
    QList<float> base;
    for (int tick = row.begin - 1; tick <= row.end; ++tick) {
        ASSERT_TRUE(userSetAt(tick)) << tick;
        base.append(userAt(tick));
    }

    const QPoint from = partPoint(1, 0);
    hover(from);
    ASSERT_EQ(smooth()->getApplyRanges(), QList<Range>({Range(row.begin, row.end)}));
    drag(from, row.dyUp);

    for (int i = 0; i < row.weights.size(); ++i)
        EXPECT_NEAR(userAt(row.begin + i), base.at(i + 1) * row.weights.at(i), 1e-5)
            << "tick " << row.begin + i;
    EXPECT_EQ(userAt(row.begin - 1), base.first());
    EXPECT_EQ(userAt(row.end), base.last());
    expectOneStep(start, 0);
}

namespace {
// Factor 0 over n ticks: 15 eased ticks from each end (weight 1 - j / 15), 0 between.
QList<float> factorZeroWeights(int n)
{
    QList<float> weights(n, 0.0f);
    for (int j = 0; j < 15; ++j) {
        weights[j] = 1.0f - float(j) / 15.0f;
        weights[n - 1 - j] = 1.0f - float(j) / 15.0f;
    }
    return weights;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Rows, SmoothRangeTest,
    ::testing::Values(RangeRow {"FactorZeroOn30Ticks", 610, 640, -60, factorZeroWeights(30)},
        RangeRow {"FactorZeroOn40Ticks", 700, 740, -60, factorZeroWeights(40)},
        RangeRow {"TwoTicksUnchanged", 700, 702, 60, {1.0f, 1.0f}},
        RangeRow {"OneTickScaled", 700, 701, 60, {2.0f}}),
    [](const ::testing::TestParamInfo<RangeRow> &info) { return std::string(info.param.name); });

// ---- clicks, steps, ends ----------------------------------------------------------------

TEST_F(NotePitchSmoothToolTest, ClickWithoutMoveCopiesTheDefault)
{
    const PitchSnapshot start = snapshot();
    const float ai = defaultAt(540);
    const float user = userAt(720);
    ASSERT_FALSE(userSetAt(540));
    ASSERT_FALSE(pattern()->getVUV(540, 540).mask().value(0));
    drag(partPoint(1, 0), 0);

    // The default became the user's where the user had not drawn; the user's stays.
    EXPECT_TRUE(userSetAt(540));
    EXPECT_EQ(userAt(540), ai);
    EXPECT_EQ(userAt(720), user);
    const MetaRealParamInfo vuv = pattern()->getVUV(540, 540);
    EXPECT_TRUE(vuv.mask().value(0));
    EXPECT_EQ(vuv.data().value(0), 1.0f);
    // Where the AI gave no pitch there is nothing to copy.
    EXPECT_FALSE(userSetAt(930));
    EXPECT_FALSE(pattern()->getVUV(930, 930).mask().value(0));
    EXPECT_NE(snapshot(), start);
    expectOneStep(start, 0);
}

using SmoothSynthesisTest = NotePitchSmoothToolTest;

// The step holds the pitch records, then the voicing records, of the part; redo and undo
// mark that span at level 6.
TEST_F(SmoothSynthesisTest, StepIsPitchThenVoicingMarkedAtLevelSix)
{
    SVSGroup *group = cleanSynthesisGroup(pattern());
    ASSERT_FALSE(group->pieces().isEmpty());

    drag(partPoint(1, 0), 60);
    ASSERT_EQ(undo()->count(), 1);
    const QUndoCommand *step = undo()->command(0);
    ASSERT_EQ(step->childCount(), 2);
    using Draw = FacePDrawCommand<MetaRealParamInfo>;
    const auto *pitch = dynamic_cast<const Draw *>(step->child(0));
    const auto *voicing = dynamic_cast<const Draw *>(step->child(1));
    ASSERT_TRUE(pitch && voicing);
    for (const Draw *command : {pitch, voicing}) {
        ASSERT_EQ(command->after().size(), 1);
        EXPECT_EQ(command->after().first().start(), 480);
        EXPECT_EQ(command->after().first().end(), 960);
    }
    EXPECT_EQ(pitch->after().first().data().value(240), userAt(720));
    EXPECT_EQ(voicing->after().first().data().value(60), 1.0f);

    const double t0 = Project::instance()->pos2Time(kPatternPos + 480);
    const double t1 = Project::instance()->pos2Time(kPatternPos + 960);
    expectMarkedAtLevel6(group, t0, t1);
    for (SVSPiece *piece : group->pieces())
        SVSTestSupport::handOverAudio(piece);
    undo()->undo();
    expectMarkedAtLevel6(group, t0, t1);
}

TEST_F(NotePitchSmoothToolTest, TwoDragsAreTwoSteps)
{
    const PitchSnapshot start = snapshot();
    drag(partPoint(0, 0), 60);
    const PitchSnapshot afterFirst = snapshot();
    drag(partPoint(1, 0), -60);
    EXPECT_EQ(undo()->count(), 2);
    undo()->undo();
    EXPECT_EQ(snapshot(), afterFirst);
    undo()->undo();
    EXPECT_EQ(snapshot(), start);
}

// A press over nothing is the view's: it places the caret; the pitch stays.
TEST_F(NotePitchSmoothToolTest, PressOverNothingChangesNothing)
{
    const PitchSnapshot start = snapshot();
    const auto selectionBefore = m_state->horizontalSelectionRange();
    const QPoint empty = at(240, 63);
    hover(empty);
    EXPECT_TRUE(smooth()->hoverOnNone());
    press(empty);
    EXPECT_EQ(smooth()->opState(), 1);
    release(empty);
    EXPECT_EQ(smooth()->opState(), 0);
    EXPECT_EQ(snapshot(), start);
    const auto selection = m_state->horizontalSelectionRange();
    EXPECT_NE(selection, selectionBefore);
    EXPECT_EQ(selection.first, selection.second);
    EXPECT_GE(undo()->count(), 1);
}

// The drag is the step: the view's release and the scene's press add no caret step, so the
// first undo restores the pitch.
TEST_F(NotePitchSmoothToolTest, DragThroughTheViewLeavesTheCaret)
{
    const PitchSnapshot start = snapshot();
    const auto selectionBefore = m_state->horizontalSelectionRange();
    const QPoint from = partPoint(1, 0);
    hover(from);
    press(from);
    // A second button inside the drag is no caret click either.
    press(from, Qt::RightButton);
    release(from, Qt::RightButton);
    moveTo(from - QPoint(0, 60));
    release(from - QPoint(0, 60));
    EXPECT_EQ(m_state->horizontalSelectionRange(), selectionBefore);
    expectOneStep(start, 0);
}

TEST_F(NotePitchSmoothToolTest, RightButtonIsIgnored)
{
    const PitchSnapshot start = snapshot();
    const QPoint from = partPoint(1, 0);
    hover(from);
    scenePress(from, Qt::RightButton);
    EXPECT_EQ(smooth()->opState(), 0);
    sceneRelease(from, Qt::RightButton);
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(snapshot(), start);
}

TEST_F(NotePitchSmoothToolTest, HoverHighlightsThePartAndSetsTheCursor)
{
    const QPoint from = partPoint(1, 0);
    hover(from);
    ASSERT_FALSE(smooth()->hoverOnNone());
    int lit = 0;
    for (const NotePitchSmoothItem *item : smooth()->items())
        lit += item->highlighted ? 1 : 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(m_state->rememberedCustomCursor(), CursorFactory::QovCustomCursors::Smooth);

    // The fill lands on the note's key row over the part.
    QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setTransform(m_view->viewportTransform());
        smooth()->drawBack(&painter);
    }
    EXPECT_NE(image.pixelColor(from), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(at(240, 63)), QColor(Qt::white));

    hover(at(240, 63));
    EXPECT_TRUE(smooth()->hoverOnNone());
}

// A drag left open when the tool or the pattern changes is ended there, as one step.
TEST_F(NotePitchSmoothToolTest, OpenDragEndsOnToolChange)
{
    const PitchSnapshot start = snapshot();
    const QPoint from = partPoint(1, 0);
    hover(from);
    press(from);
    moveTo(from - QPoint(0, 60));
    const PitchSnapshot live = snapshot();
    m_state->setPitchModeTool(PianoTools::PIT_Pen);
    EXPECT_EQ(smooth()->opState(), 0);
    EXPECT_EQ(snapshot(), live);
    release(from - QPoint(0, 60));
    expectOneStep(start, 0);
}

TEST_F(NotePitchSmoothToolTest, OpenDragEndsOnPatternChangeAndUndoesOnItsPattern)
{
    const auto first = pattern();
    const PitchSnapshot start = snapshot();
    const QPoint from = partPoint(1, 0);
    hover(from);
    // To the scene: the view would place the caret in the other pattern at this release.
    scenePress(from);
    sceneMoveTo(from - QPoint(0, 60));
    const PitchSnapshot live = snapshot();
    const auto other = scene().addPattern(20000, 1920, {SVSTestSupport::span(0, 480)});
    m_state->setCurrPattern(track(), other);
    EXPECT_EQ(smooth()->opState(), 0);
    ASSERT_EQ(undo()->count(), 1);
    sceneRelease(from - QPoint(0, 60));
    EXPECT_EQ(undo()->count(), 1);
    EXPECT_FALSE(other->getUserPitchDelta(0, 479).mask().contains(true));

    m_state->setCurrPattern(track(), first);
    EXPECT_EQ(snapshot(), live);
    m_state->setCurrPattern(track(), other);
    undo()->undo();
    m_state->setCurrPattern(track(), first);
    EXPECT_EQ(snapshot(), start);
}

TEST_F(NotePitchSmoothToolTest, NoPatternIgnoresInput)
{
    m_state->setCurrPattern(track(), nullptr);
    layOut();
    EXPECT_TRUE(smooth()->items().isEmpty());
    EXPECT_TRUE(smooth()->hoverOnNone());
    const QPoint p = at(700, 62);
    sceneMoveTo(p);
    scenePress(p);
    sceneRelease(p);
    EXPECT_EQ(smooth()->opState(), 0);
    EXPECT_EQ(undo()->count(), 0);
}

// ---- consonants and selections ---------------------------------------------------------------

// Note 3 (la 64 at 1440..1920) gets a 60-tick head consonant [1380, 1440), over the tenuto
// note's body, and a 60-tick tail consonant [1860, 1920); its body is [1440, 1860).
class SmoothConsonantTest : public NotePitchSmoothToolTest
{
protected:
    void SetUp() override
    {
        NotePitchSmoothToolTest::SetUp();
        const auto note = pattern()->getNoteAt(3);
        note->setHeadConsonants({60});
        note->setTailConsonants({60});
    }
};

TEST_F(SmoothConsonantTest, PartsOfANote)
{
    const auto note = pattern()->getNoteAt(3);
    EXPECT_EQ(smooth()->getRange(note, 1), Range(1380, 1440));
    EXPECT_EQ(smooth()->getRange(note, 0), Range(1440, 1860));
    EXPECT_EQ(smooth()->getRange(note, -1), Range(1860, 1920));
    // No such consonant: an empty part, and no item for it.
    EXPECT_LE(smooth()->getRange(note, 2).duration(), 0);
    EXPECT_LE(smooth()->getRange(note, -2).duration(), 0);
    EXPECT_NE(itemFor(3, 1), nullptr);
    EXPECT_EQ(itemFor(3, 2), nullptr);
    // The tenuto note offers its body only.
    EXPECT_NE(itemFor(2, 0), nullptr);
}

// Without Shift a consonant is changed alone and in full, also outside the selection.
TEST_F(SmoothConsonantTest, ConsonantAloneInASelection)
{
    m_state->setHorizontalSelectionRange(1400, 1920);
    const PitchSnapshot start = snapshot();
    const QPoint from = partPoint(3, 1);
    hover(from);
    for (const NotePitchSmoothItem *item : smooth()->items())
        EXPECT_EQ(item->highlighted, item->index == 1) << item->index;
    EXPECT_EQ(smooth()->getApplyRanges(), QList<Range>({Range(1380, 1440)}));

    const float before = baseAt(1396);
    drag(from, 60);
    EXPECT_NEAR(userAt(1396), before * 2, 1e-4);
    EXPECT_FALSE(userSetAt(1379));
    EXPECT_FALSE(userSetAt(1440));
    expectOneStep(start, 0);
}

// A body with a selection and no Shift: every body in the selection.
TEST_F(SmoothConsonantTest, BodyInASelectionTakesEveryBody)
{
    m_state->setHorizontalSelectionRange(500, 1900);
    hover(partPoint(3, 0));
    for (const NotePitchSmoothItem *item : smooth()->items())
        EXPECT_EQ(item->highlighted, item->index == 0) << item->index;
    // The bodies of notes 1 and 2 touch and merge; note 3's head consonant parts them from
    // note 3's body.
    EXPECT_EQ(smooth()->getApplyRanges(), QList<Range>({Range(500, 1380), Range(1440, 1860)}));
}

// With Shift every part of the selected notes: the tenuto body, note 3's head consonant, body
// and tail consonant run end to end as one range, eased only at its outer ends.
TEST_F(SmoothConsonantTest, ShiftMergesEndToEnd)
{
    m_state->setHorizontalSelectionRange(1300, 1920);
    const PitchSnapshot start = snapshot();
    const QPoint from = partPoint(3, 0);
    setShift(true);
    hover(from);
    for (const NotePitchSmoothItem *item : smooth()->items())
        EXPECT_TRUE(item->highlighted) << item->index;
    ASSERT_EQ(smooth()->getApplyRanges(), QList<Range>({Range(1300, 1920)}));

    const float consonant = baseAt(1400);
    const float headJoint = baseAt(1380);
    const float joint = baseAt(1440);
    const float tailJoint = baseAt(1860);
    const float first = baseAt(1300);
    drag(from, 60);
    setShift(false);
    EXPECT_NEAR(userAt(1400), consonant * 2, 1e-4);
    EXPECT_NEAR(userAt(1380), headJoint * 2, 1e-4);
    // No easing where the parts meet.
    EXPECT_NEAR(userAt(1440), joint * 2, 1e-4);
    EXPECT_NEAR(userAt(1860), tailJoint * 2, 1e-4);
    EXPECT_NEAR(userAt(1300), first, 1e-6);
    expectOneStep(start, 0);
}

// A part wholly before the pattern's first tick has nothing to scale: the press starts
// no drag and writes nothing outside the layers.
TEST_F(NotePitchSmoothToolTest, PartOutsideThePatternIsNotScaled)
{
    const auto note = pattern()->getNoteAt(0);
    note->setHeadConsonants({40});
    EXPECT_EQ(smooth()->getRange(note, 1), Range(-40, 0));
    const PitchSnapshot start = snapshot();
    const QPoint from = partPoint(0, 1);
    hover(from);
    ASSERT_FALSE(smooth()->hoverOnNone());
    EXPECT_TRUE(smooth()->getApplyRanges().isEmpty());
    // To the scene: a press that starts no drag places the caret in the view.
    scenePress(from);
    EXPECT_EQ(smooth()->opState(), 1);
    sceneMoveTo(from - QPoint(0, 60));
    sceneRelease(from - QPoint(0, 60));
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(snapshot(), start);
}
