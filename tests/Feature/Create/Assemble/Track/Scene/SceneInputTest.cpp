// The arrangement scene's own mouse and keys, driven through its view: caret clicks, right
// clicks, Shift extension, the one selection step of a gesture, the recording row, where a
// selection may start, and Option during a pattern move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Feature/Create/Assemble/Track/Scene/ViewInputFixture.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace arrangement_test {
namespace {

using Cursor = CursorFactory::QovCustomCursors;

// Four ticks per pixel and no grid: every tick below is a multiple of 4, so a click lands
// on it exactly.
class SceneInputTest : public ViewInputFixture
{
protected:
    SceneInputTest()
        : ViewInputFixture(4, 4)
    { }

    // Sends a press and a release, then flushes deferred deletes, so that the checks that follow
    // do not meet items the click has replaced.
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(viewport(), button, modifiers, p);
        flushDeletes();
    }

    // Track first, then tick; the expected pairs in the tables use the same order.
    std::pair<int, int> caret() const { return {state->caretTrack(), state->caretTick()}; }

    // As the window system sends it: the modifiers held before the key, which
    // QKeyEvent::modifiers() then flips for the modifier key itself.
    void altKey(bool press)
    {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Alt,
            press ? Qt::NoModifier : Qt::AltModifier);
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the cursor can be checked right after the call.
        QCoreApplication::sendEvent(view.get(), &event);
    }
};

TEST_F(SceneInputTest, ACaretClickSelectsItsLineAndTheFirstItemStartingThere)
{
    // Spans are half open: u0 covers [1440, 1920) and u1 covers [1920, 2400), so a caret at 1920
    // meets both edges but lies only in u1.
    const std::shared_ptr<SingPattern> u0 = addToT("u0", 1440, 480);
    const std::shared_ptr<SingPattern> u1 = addToT("u1", 1920, 480);
    RIRUndoStack *stack = RIRUndoStack::instance();

    click(at(1920, bodyY(2)));

    EXPECT_EQ(caret(), std::make_pair(2, 1920));
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(1920.0, 1920.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(2, 2));
    // u1 starts at the caret and counts; u0 ends there and does not.
    EXPECT_EQ(state->currentPattern(), u1);
    EXPECT_EQ(stack->count(), 1);

    // One undo takes back the track selection and the current pattern together, as they belong to
    // the same step as the caret.
    stack->undo();
    EXPECT_EQ(state->verticalSelection(), std::make_pair(-1, -1));
    EXPECT_FALSE(state->currentPattern());
}

TEST_F(SceneInputTest, OneGestureIsOneStepAndCaretMovesOnOneTrackMerge)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    const struct
    {
        const char *name;
        int tick;
        int track;
        // The number of steps on the stack so far, not those added by this click. Going from 2400
        // to 2800 on track 2 stays at 1, and the change to track 1 makes it 2.
        int steps;
    } clicks[] = {
        {"first caret click", 2400, 2, 1},
        {"the same place again", 2400, 2, 1},
        {"elsewhere on the same track", 2800, 2, 1},
        {"another track", 2800, 1, 2},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.name);
        click(at(c.tick, bodyY(c.track)));
        EXPECT_EQ(caret(), std::make_pair(c.track, c.tick));
        EXPECT_EQ(stack->count(), c.steps);
    }
    // A press, a drag over empty space and a release is one gesture too.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at(3200, bodyY(2)));
    // The press lands on track 2 while the last caret step was on track 1, so it cannot merge with
    // that step. The drag and the release add nothing more, and the count goes from 2 to 3.
    QTest::mouseMove(viewport(), at(3400, bodyY(2)));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at(3600, bodyY(2)));
    EXPECT_EQ(stack->count(), 3);
}

TEST_F(SceneInputTest, ARightClickInsideTheSelectionKeepsItOutsideMovesTheCaretFirst)
{
    QStringList menus;
    QObject::connect(
        scene, &TrackGraphicsScene::contextMenuAboutToPopup, scene, [&menus](QMenu *menu) {
            // The menu is told by its entries. The titles that disable or enable a clip are looked
            // for first, so a paste entry means the create menu only where those are absent.
            QStringList titles;
            for (const QAction *action : menu->actions())
                titles.append(action->text());
            if (titles.contains(QStringLiteral("禁用片段"))
                || titles.contains(QStringLiteral("启用片段")))
                menus.append(QStringLiteral("edit"));
            else if (titles.contains(QStringLiteral("粘贴")))
                menus.append(QStringLiteral("create"));
            else
                menus.append(QStringLiteral("non-track"));
            // The signal comes before the menu is shown, so closing is left to the event loop.
            // With the menu as context, the timer is dropped if the menu is destroyed first.
            QTimer::singleShot(0, menu, &QMenu::close);
        });
    // A range of no width still counts as a selection: a click exactly on the line at 3000 keeps
    // it and leaves the caret at {0, 960}. In the outside cases the caret moves to the click and
    // both range ends collapse onto it.
    const struct
    {
        const char *name;
        std::pair<double, double> range;
        std::pair<int, int> tracks;
        int tick;
        double y;
        std::pair<int, int> caret;
        std::pair<double, double> rangeAfter;
        const char *menu;
    } cases[] = {
        {"inside a range over a0", {960, 2880}, {0, 1}, 1200, bodyY(1), {0, 960}, {960, 2880},
            "edit"},
        {"on a caret line touching nothing", {3000, 3000}, {2, 2}, 3000, bodyY(2), {0, 960},
            {3000, 3000}, "create"},
        {"outside, onto empty space", {960, 2880}, {0, 1}, 3000, bodyY(2), {2, 3000}, {3000, 3000},
            "create"},
        {"outside, into a0", {3000, 3000}, {2, 2}, 2000, bodyY(1), {1, 2000}, {2000, 2000}, "edit"},
        // The caret goes to the last track, the nearest one.
        {"below the last track", {960, 2880}, {0, 1}, 1200, headerY(3), {2, 1200}, {1200, 1200},
            "non-track"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.range.first, c.range.second, c.tracks);
        // Puts the caret at a place none of the clicks use and leaves the selection alone, so a
        // caret that moved can be told from one that stayed.
        state->askCaretChange(0, 960, false);
        menus.clear();
        const QPoint p = at(c.tick, c.y);
        // Caret and range are checked between press and release, because the press alone has to
        // settle them before a menu is chosen.
        QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, p);
        EXPECT_EQ(caret(), c.caret);
        EXPECT_EQ(state->horizontalSelectionRange(), c.rangeAfter);
        QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, p);
        EXPECT_EQ(menus, QStringList {QString::fromLatin1(c.menu)});
        // The next case must not start while a popup is still open, since that popup would take
        // its mouse events.
        EXPECT_TRUE(qovtest::waitUntil([&] { return !QApplication::activePopupWidget(); }));
        flushDeletes();
    }
}

TEST_F(SceneInputTest, ShiftExtendsTheNearerEndOfBothRanges)
{
    // The selection of tracks 1 to 3 needs a fourth row, which the three fixture tracks do not
    // give.
    Project::instance()->addTrack(singTrack("w"));
    scene->syncSceneRect();
    // The time range [960, 1920] has its middle at 1440. A click at 3000 lies after it and moves
    // the end, giving {960, 3000}; one at 480 lies before it and moves the start, giving {480,
    // 1920}. Tracks follow the same idea around row 2.
    const struct
    {
        const char *name;
        int tick;
        int track;
        std::pair<double, double> range;
        std::pair<int, int> tracks;
    } cases[] = {
        {"after the middle", 3000, 1, {960, 3000}, {1, 3}},
        {"before the middle", 480, 1, {480, 1920}, {1, 3}},
        {"track above", 3000, 0, {960, 3000}, {0, 3}},
        // m = (1 + 3) / 2 = 2, not below it: the last track comes to the pointer.
        {"track at the middle", 3000, 2, {960, 3000}, {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(960, 1920, {1, 3});
        state->askCaretChange(1, 960, false);
        // The setup may have pushed steps of its own. Clearing them lets the final count of 1
        // stand for the gesture alone.
        RIRUndoStack::instance()->clear();
        const QPoint p = at(c.tick, bodyY(c.track));
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::ShiftModifier, p);
        EXPECT_EQ(state->horizontalSelectionRange(), c.range);
        EXPECT_EQ(state->verticalSelection(), c.tracks);
        EXPECT_EQ(caret(), std::make_pair(1, 960));
        // The press has already extended the selection. The release must neither move it again nor
        // add a second step.
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::ShiftModifier, p);
        EXPECT_EQ(state->horizontalSelectionRange(), c.range);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    }
}

TEST_F(SceneInputTest, ASelectionStartsFromBodiesAndEmptySpaceOnly)
{
    // s0 spans [0, 1920) on track 0: x 0 to 480.
    const struct
    {
        const char *name;
        int tick;
        double y;
        bool allowed;
    } cases[] = {
        {"header", 960, headerY(0), false},
        {"left handle", 8, headerY(0), false},
        {"right handle", 1912, headerY(0), false},
        {"body", 960, bodyY(0), true},
        {"body at the edge", 8, bodyY(0), true},
        {"empty row", 3000, headerY(2), true},
        {"below the tracks", 960, headerY(3), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF scenePoint(scene->getPaintXForTick(c.tick), c.y);
        EXPECT_EQ(scene->canProcessSelectionProvider(scenePoint, QPoint()), c.allowed);
        // A mouse position is a whole pixel, so the point is also sent through the view and back.
        // The answer has to be the same as for the exact scene point.
        const QPoint viewPoint = view->mapFromScene(scenePoint);
        EXPECT_EQ(
            scene->canProcessSelectionProvider(view->mapToScene(viewPoint), viewPoint), c.allowed);
    }
    // The item takes header clicks: the caret goes to the start of what it selected, never
    // to the tick clicked.
    click(at(2000, headerY(1)));
    EXPECT_EQ(caret(), std::make_pair(1, 960));
    EXPECT_EQ(state->currentPattern(), a0);
    // Moves the caret away from the item, so that a click on its handle would show if it brought
    // the caret back to 960.
    state->askCaretChange(2, 3000, false);
    // On a selected item's handle nothing changes: no step, no caret move.
    click(at(968, headerY(1)));
    EXPECT_EQ(caret(), std::make_pair(2, 3000));
}

TEST_F(SceneInputTest, ADoubleClickOnASingTrackCreatesAPatternInOneStep)
{
    select(960, 2880, {0, 1});
    RIRUndoStack *stack = RIRUndoStack::instance();
    const QByteArray before = record();

    doubleClick(at(0, bodyY(2)));
    flushDeletes();

    // The first click's caret step is taken back: the new pattern is the only step.
    EXPECT_EQ(spans(t), "[0,7680)");
    ASSERT_EQ(stack->index(), 1);
    // This single undo restores the time range and tracks selected before the double click, not
    // the caret line its first click drew in between.
    stack->undo();
    flushDeletes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(960.0, 2880.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 1));
}

TEST_F(SceneInputTest, ADoubleClickKeepsACaretStepItsFirstClickMergedInto)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Leaves a caret step on track 2. The first click of the double click falls on the same track
    // and merges into it, so the stack still has one step when the pattern is made.
    click(at(400, bodyY(2)));
    ASSERT_EQ(stack->index(), 1);

    // The first click merges into the caret step before: that step is not the click's own.
    doubleClick(at(0, bodyY(2)));
    flushDeletes();
    EXPECT_EQ(spans(t), "[0,7680)");
    ASSERT_EQ(stack->index(), 2);

    stack->undo();
    flushDeletes();
    EXPECT_EQ(spans(t), "");
    // The range comes back at 400, where the separate click had put it, and not at 0, where the
    // double click began.
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(400.0, 400.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(2, 2));
}

TEST_F(SceneInputTest, ADoubleClickCreatesNothingWhilePlayingOrPast900Seconds)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->setPlayingForTests(true));
    doubleClick(at(0, bodyY(2)));
    // Playback ends here so that only the time limit can refuse the second double click. The step
    // counted below is the caret's.
    engine->setPlayingForTests(false);
    EXPECT_EQ(spans(t), "");
    EXPECT_EQ(stack->index(), 1);

    // 10 bpm: 80 ticks a second, so 900 s end at tick 72000.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 10.0, false)});
    stack->clear();
    // Tick 72004 is 18001 pixels from the start, one pixel past the limit, and has to be scrolled
    // into view before a click can reach it.
    view->centerOnTick(72004);
    doubleClick(at(72004, bodyY(2)));
    // Confirms that the click landed past the limit; on an earlier tick the checks below would
    // prove nothing about it.
    ASSERT_EQ(state->caretTick(), 72004);
    EXPECT_EQ(spans(t), "");
    EXPECT_EQ(stack->index(), 1);
}

TEST_F(SceneInputTest, ADoubleClickOnAnAudioTrackAsksForAnAudioFile)
{
    QStringList captions;
    // The answerer stands in for the file dialog and notes the caption of each request. It refers
    // to a local list, so it is removed before the test ends.
    FileDialogs::setAnswerer([&captions](const FileDialogs::Request &request) {
        captions.append(request.caption);
        return QString();
    });
    doubleClick(at(400, bodyY(1)));
    FileDialogs::setAnswerer(nullptr);
    EXPECT_EQ(captions, QStringList {QStringLiteral("导入音频")});
    EXPECT_EQ(spans(a), "a0[960,2880)");
}

TEST_F(SceneInputTest, TheRecordingRowTakesNoMouse)
{
    // Arming track a makes it the recording target once the engine reports recording, hence target
    // row 1.
    a->setRecord(true);
    FakeEngine::setRecording(true);
    ASSERT_TRUE(state->isRecording());
    ASSERT_EQ(state->recordTargetTrackIdx(), 1);
    state->askCaretChange(2, 400, true);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->clear();

    // Row 1 covers y from 88 up to but not including 176, so 88 is inside the recording row and
    // 176 already belongs to row 2.
    EXPECT_TRUE(scene->isPosInRecordingTrack(QPointF(0, 88)));
    EXPECT_FALSE(scene->isPosInRecordingTrack(QPointF(0, 176)));
    EXPECT_FALSE(scene->canProcessSelectionProvider(QPointF(3000, 120), QPoint()));
    click(at(3000, bodyY(1)));
    click(at(1200, headerY(1)));
    doubleClick(at(3000, bodyY(1)));
    EXPECT_EQ(caret(), std::make_pair(2, 400));
    EXPECT_TRUE(scene->selectedPatternItems().isEmpty());
    EXPECT_EQ(stack->count(), 0);

    // A move without buttons places the pointer: it must come from somewhere else.
    QTest::mouseMove(viewport(), at(2000, bodyY(2)));
    QTest::mouseMove(viewport(), at(3000, bodyY(1)));
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::Forbidden);
    QTest::mouseMove(viewport(), at(3000, bodyY(2)));
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::Normal);

    // Track a is still armed here. The row is blocked only while the engine records.
    FakeEngine::setRecording(false);
    EXPECT_FALSE(scene->isPosInRecordingTrack(QPointF(0, 88)));
}

TEST_F(SceneInputTest, OptionTogglesTheCopyPointerDuringAMove)
{
    const QPoint from = at(400, headerY(0));
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The move of 30 pixels is 120 ticks, enough to turn the press on the header into a drag.
    QTest::mouseMove(viewport(), from + QPoint(30, 0));
    ASSERT_EQ(scene->currPatternDragAction(), 4);
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::CloseHand);

    // No mouse move follows the key, so the pointer has to change on the key event itself.
    altKey(true);
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::Clone);
    altKey(false);
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::CloseHand);

    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
    flushDeletes();
    EXPECT_EQ(scene->currPatternDragAction(), 0);
    // Without a drag the keys change no cursor.
    altKey(true);
    EXPECT_NE(state->rememberedCustomCursor(), Cursor::Clone);
    altKey(false);
}

} // namespace
} // namespace arrangement_test
