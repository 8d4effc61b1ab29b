/*
 * Drives the audio editor view through its shared edit state and checks what the view shows and
 * what it writes back. Selecting patterns decides between notice and waveform; a single loaded
 * pattern is framed on its clip, and the zoom goes into the state's vision, from which the next
 * pattern takes it. Ticks are counted from the pattern's start, except those handed to the
 * arrangement or the ruler, which have the pattern's position added. The band and ruler tests
 * count steps on the one shared undo stack, so they clear it after their setup has selected a
 * pattern.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditLeftbar.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/View/AudioViewFixture.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/FakeEngine.h"
#include "support/PointerEvents.h"

namespace audioeditor_test {
namespace {

using AudioViewTest = AudioViewFixture;

// ---- waveform or notice ----------------------------------------------------------------

TEST_F(AudioViewTest, TwoSelectedPatternsShowTheNoticeOverRulerAndViewportBesideTheLeftBar)
{
    // Loaded patterns rule out the loading notice, which leaves the number selected as the reason
    // for this one.
    b0->setLoadStatus(true, true);
    b1->setLoadStatus(true, true);
    // The range ends at 5760, before f0 at 7680 on the same track, so only two patterns are
    // caught.
    select(0, 5760, {3, 3});
    ASSERT_EQ(audioState->selectedPatterns().size(), 2);

    PatternEditInvalidView *notice = view->notice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text().toStdString(), "有 2 个音频片段被选中");
    EXPECT_FALSE(view->viewport()->isVisible());

    const int left = view->viewport()->geometry().x();
    EXPECT_EQ(left, view->leftbar()->sizeHint().width());
    // A QRect built from two points includes both corners, hence the -1: a width of 1000 ends at x
    // 999.
    EXPECT_EQ(
        notice->geometry(), QRect(QPoint(left, 0), QPoint(view->width() - 1, view->height() - 1)));
    // Above the ruler, which it covers.
    EXPECT_TRUE(notice->geometry().contains(view->tlWidget()->geometry() & view->rect()));
    // Qt paints sibling widgets in the order of the child list, so a later index means the notice
    // lies over the ruler.
    const QObjectList &children = view->children();
    EXPECT_GT(children.indexOf(notice), children.indexOf(view->tlWidget()));
    EXPECT_TRUE(view->leftbar()->isVisible());
    EXPECT_EQ(
        view->leftbar()->geometry(), QRect(QPoint(0, 0), QPoint(left - 1, view->height() - 1)));
}

TEST_F(AudioViewTest, APatternStillLoadingShowsItsNameThenItsWaveformOnceLoaded)
{
    edit(b, f0);
    ASSERT_FALSE(view->notice()->isVisible());
    ASSERT_TRUE(view->viewport()->isVisible());

    // Created after f0 was selected, so the spy counts only what follows: the single change to b1.
    // A count still at 1 at the end shows that the waveform appeared through the load status,
    // without the selection being announced again.
    QSignalSpy selectionChanges(audioState.get(), &AudioPatternEditState::selectedPatternsChanged);
    edit(b, b1); // not loaded
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_EQ(view->notice()->text().toStdString(), "音频片段 b1 正在加载……");
    EXPECT_FALSE(view->viewport()->isVisible());

    // Another pattern's load leaves the notice as it is.
    setLoadStatus(c0, true, true);
    EXPECT_TRUE(view->notice()->isVisible());

    setLoadStatus(b1, true, true);
    EXPECT_FALSE(view->notice()->isVisible());
    EXPECT_TRUE(view->viewport()->isVisible());
    EXPECT_EQ(selectionChanges.count(), 1);
}

TEST_F(AudioViewTest, APatternThatFailedToLoadShowsTheTwoLineFailureNotice)
{
    setLoadStatus(c0, true, false);
    edit(c, c0);
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_EQ(
        view->notice()->text().toStdString(), "音频片段 c0 加载失败！\n请在轨道窗重新链接文件。");
    EXPECT_FALSE(view->viewport()->isVisible());
}

// ---- framing ---------------------------------------------------------------------------

TEST_F(AudioViewTest, TheFirstPatternFramesItsClipAndTheNextKeepsTheZoomAndLeftEdge)
{
    ASSERT_FALSE(audioState->vision().isValid());
    edit(b, f0);
    // Read after the selection, because the value depends on the zoom that framing sets: 3840
    // ticks across a viewport of at most 1000 pixels is at least 3.84 ticks per pixel.
    const double tolerance = ticksPerPixel();
    EXPECT_NEAR(viewBegin(), kBar, tolerance);
    EXPECT_NEAR(viewEnd(), 3 * kBar, tolerance);
    ASSERT_TRUE(audioState->vision().isValid());
    EXPECT_DOUBLE_EQ(audioState->vision().scaleFactor, scaleX());

    const double zoom = scaleX();
    const double left = viewBegin();
    edit(c, f1);
    EXPECT_DOUBLE_EQ(scaleX(), zoom);
    EXPECT_NEAR(viewBegin(), left, 1e-6);
    EXPECT_EQ(audioScene()->tickBegin(), f1->pos());
}

TEST_F(AudioViewTest, TheUsersZoomIsWhatTheNextPatternKeeps)
{
    edit(b, f0);
    // f1's clip is as long as f0's, so framing it afresh would bring back the undoubled zoom.
    // Doubling it tells a kept zoom from a recomputed one.
    view->setScaleX(scaleX() * 2);
    const double zoom = scaleX();
    EXPECT_DOUBLE_EQ(audioState->vision().scaleFactor, zoom);
    edit(c, f1);
    EXPECT_DOUBLE_EQ(scaleX(), zoom);
}

TEST_F(AudioViewTest, AnArrangementCaretCentresWithoutZoomAndARangeFillsTheViewport)
{
    edit(b, f0);
    const double zoom = scaleX();

    // An empty range is a caret: the view scrolls to centre it and leaves the zoom alone.
    audioState->tryEmitVisionChange({3000, 3000});
    EXPECT_DOUBLE_EQ(scaleX(), zoom);
    EXPECT_NEAR(viewCentre(), 3000, ticksPerPixel());

    // This range is [960, 4800), and its start lies before the clip's at 1920, so the view must be
    // able to show ticks outside the clip.
    audioState->tryEmitVisionChange({kBar / 2.0, kBar / 2.0 + 2 * kBar});
    EXPECT_NEAR(viewBegin(), kBar / 2.0, ticksPerPixel());
    EXPECT_NEAR(viewEnd(), kBar / 2.0 + 2 * kBar, ticksPerPixel());
    EXPECT_DOUBLE_EQ(audioState->vision().scaleFactor, scaleX());
}

TEST_F(AudioViewTest, ACaretInTheArrangementFramesTheClipThenCentresTheCaret)
{
    // Through the arrangement: the first selection frames the clip, the caret inside the
    // pattern then only scrolls. The range comes first, so that no other pattern of the
    // track is touched on the way.
    const int caret = f0->pos() + 3000;
    // These are project ticks: 7680 + 3000 = 10680, which the editor sees as 3000 inside the
    // pattern.
    state->setHorizontalSelectionRange(caret, caret, 0);
    state->setVerticalSelection({3, 3});
    scene->syncPatternSelectedStateWithSelectionRange();
    ASSERT_EQ(audioState->targetPattern(), f0);
    // Only the span is compared, since centring moves both edges: 3000 plus and minus 1920 gives
    // about [1080, 4920).
    EXPECT_NEAR(viewEnd() - viewBegin(), 2 * kBar, 2 * ticksPerPixel());
    EXPECT_NEAR(viewCentre(), 3000, ticksPerPixel());
}

TEST_F(AudioViewTest, OutsideSingleModeTheVisionRangeIsEmpty)
{
    EXPECT_EQ(view->getVisionHorRange(), std::make_pair(0.0, 0.0));
    edit(b, f0);
    const auto range = view->getVisionHorRange();
    EXPECT_NEAR(range.first, kBar, ticksPerPixel());
    EXPECT_NEAR(range.second, 3 * kBar, 2 * ticksPerPixel());
    // A second pattern ends single mode, so the range goes back to empty although f0 is still
    // selected.
    edit({AudioTrackPatternPair(b, f0), AudioTrackPatternPair(c, f1)});
    EXPECT_EQ(view->getVisionHorRange(), std::make_pair(0.0, 0.0));
}

// ---- rubber band -----------------------------------------------------------------------

class AudioViewBandTest : public AudioViewFixture
{
protected:
    void SetUp() override
    {
        AudioViewFixture::SetUp();
        edit(b, f0);
        // One tick a pixel.
        view->setScaleX(30.0);
        // Comes last, so that no step left by the setup is counted by the tests.
        RIRUndoStack::instance()->clear();
    }

    QPointF at(double tick) const { return QPointF(audioScene()->getPaintXForTick(tick), 100); }

    // A band from the anchor through the given ticks, as the base reports it.
    void band(double anchor, std::initializer_list<double> through)
    {
        // The rectangles are passed empty, so the resulting range can come only from the anchor
        // and the ticks. The end callback repeats the last tick, or the anchor if there was none.
        view->rubberBandSelectBeginCallback(at(anchor), at(anchor));
        double last = anchor;
        for (double tick : through) {
            view->rubberBandSelectingCallback(QRectF(), at(tick));
            last = tick;
        }
        view->rubberBandSelectEndCallback(QRectF(), at(last), {}, nullptr);
    }
};

TEST_F(AudioViewBandTest, ShortBandsSnapToACaretOrTheLeastWidth)
{
    const struct
    {
        const char *name;
        // Copying an initializer_list does not copy its elements. The ticks stay valid in the loop
        // because they belong to the braces that initialise the array in place and live as long as
        // it does.
        std::initializer_list<double> through;
        std::pair<double, double> range;
    } cases[] = {
        {"10 right", {1030, 1010}, {1000, 1015}},
        {"6 right", {1030, 1006}, {1000, 1000}},
        {"7 right", {1030, 1007}, {1000, 1015}},
        {"10 left", {970, 990}, {1000, 1000}},
        {"14 left", {970, 986}, {1000, 1000}},
        {"40 left", {960}, {960, 1000}},
        {"40 right", {1040}, {1000, 1040}},
        {"past the end", {9000}, {1000, 4 * kBar}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a range left by the case before could pass for this one's result.
        audioState->clearHorizontalSelectionRange();
        band(1000, c.through);
        EXPECT_EQ(audioState->horizontalSelectionRange(), c.range);
        // The caret takes the lower end whichever way the band was drawn: "40 left" starts at 1000
        // but leaves the caret at 960.
        EXPECT_EQ(audioState->caretTick(), int(c.range.first));
    }
}

TEST_F(AudioViewBandTest, ABandIsOneUndoStepAndTheSameRangePushesNothing)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Set directly on the state, this pushes no step; it is the selection the undo below has to
    // bring back.
    audioState->setHorizontalSelectionRange(100, 200, 0);
    // The band passes 1030 on its way to 1040, yet the whole gesture must give one step, so the
    // intermediate ranges are not pushed.
    band(1000, {1030, 1040});
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(audioState->horizontalSelectionRange(), std::make_pair(1000.0, 1040.0));
    stack->undo();
    EXPECT_EQ(audioState->horizontalSelectionRange(), std::make_pair(100.0, 200.0));
    stack->redo();
    EXPECT_EQ(audioState->horizontalSelectionRange(), std::make_pair(1000.0, 1040.0));

    // QUndoStack does not merge into the command at its clean index, so a push here would both
    // raise the count and lose the clean mark.
    stack->setClean();
    band(1000, {1060, 1040});
    EXPECT_EQ(stack->count(), 1);
    // The history's own clean mark: a selection step leaves the project clean either way.
    EXPECT_TRUE(stack->QUndoStack::isClean());
}

// Dragged with the mouse: the scene takes the press, the view the band.
TEST_F(AudioViewBandTest, AMouseDragIsOneStepBackToTheSelectionBeforeThePress)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    QWidget *port = view->viewport();
    // Rounded to a whole tick because the range is compared exactly below; at one tick a pixel,
    // whole ticks also stay a whole number of pixels apart. The 60 ticks dragged are well over the
    // least width of 15, so nothing snaps.
    const double from = std::round(viewBegin()) + 100;
    for (const Qt::KeyboardModifiers modifiers :
        {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "plain" : "control");
        stack->clear();
        audioState->setHorizontalSelectionRange(100, 200, 0);
        const QPoint start = view->mapFromScene(at(from));
        const QPoint end = view->mapFromScene(at(from + 60));
        // The base follows the band's end by the cursor.
        auto send
            = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
                  QCursor::setPos(port->mapToGlobal(p));
                  qovtest::sendMouse(port, type, p, button, buttons, modifiers);
              };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // As in real Qt events, a move names no button of its own but lists the left one as held,
        // and the release no longer lists it.
        send(QEvent::MouseMove, start + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);

        EXPECT_EQ(audioState->horizontalSelectionRange(), std::make_pair(from, from + 60));
        ASSERT_EQ(stack->count(), 1);
        // The press may already change the selection, so undo has to return to 100 to 200 and not
        // to a caret at the press.
        stack->undo();
        EXPECT_EQ(audioState->horizontalSelectionRange(), std::make_pair(100.0, 200.0));
    }
}

// ---- ruler -----------------------------------------------------------------------------

TEST_F(AudioViewTest, ARulerClickMovesTheCaretAsOneStepAndSeeksEvenWhenNothingChanged)
{
    edit(b, f0);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->clear();
    const double global = f0->pos() + 2000;
    const double seconds = Project::instance()->pos2Time(global);

    // The seek reaches the engine only once there is an audio context.
    FakeEngine::setContextExists(true);
    FakeEngine::clearCalls();
    // The signal carries the place both as seconds and as project ticks, here 7680 + 2000 = 9680;
    // the selection then holds 2000. The last argument is the request to seek.
    Q_EMIT view->tlWidget()->clickSeekAsked(seconds, global, true);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(audioState->horizontalSelectionRange(), std::make_pair(2000.0, 2000.0));
    // A lower bound, because the moved caret may seek besides the ruler's own request. On the
    // repeat the caret stays put, so exactly one is expected.
    EXPECT_GE(FakeEngine::count(QStringLiteral("seek")), 1);

    // The same place again: no step (not even one merged into the last), but a seek.
    stack->setClean();
    FakeEngine::clearCalls();
    Q_EMIT view->tlWidget()->clickSeekAsked(seconds, global, true);
    // The history's own clean mark: a selection step leaves the project clean either way.
    EXPECT_TRUE(stack->QUndoStack::isClean());
    EXPECT_EQ(FakeEngine::count(QStringLiteral("seek")), 1);

    // Without the ruler's seek request an unchanged caret seeks nothing.
    FakeEngine::clearCalls();
    Q_EMIT view->tlWidget()->clickSeekAsked(seconds, global, false);
    EXPECT_TRUE(stack->QUndoStack::isClean());
    EXPECT_EQ(FakeEngine::count(QStringLiteral("seek")), 0);
}

} // namespace
} // namespace audioeditor_test
