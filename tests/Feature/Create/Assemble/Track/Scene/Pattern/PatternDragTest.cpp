// The mouse on pattern items, driven through the arrangement view: what a press hits, when a
// drag starts, moves in time and across tracks, clips of shared edges, Option copies, and
// that every drag is one exact undo step or, refused, none at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Track/Scene/ViewInputFixture.h"

namespace arrangement_test {
namespace {

using Cursor = CursorFactory::QovCustomCursors;

// One tick per pixel and no grid, so that a pixel of mouse travel is a tick of the edit.
class PatternDragTest : public ViewInputFixture
{
protected:
    PatternDragTest()
        : ViewInputFixture(1)
    { }

    void press(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, modifiers, p);
    }
    void moveTo(QPoint p) { QTest::mouseMove(viewport(), p); }
    void release(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseRelease(viewport(), Qt::LeftButton, modifiers, p);
        flushDeletes();
    }
    // A whole drag, with one move on the way so that the drag has started before the end.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers atRelease = Qt::NoModifier)
    {
        press(from);
        moveTo(from + (to - from) / 2);
        moveTo(to);
        release(to, atRelease);
    }

    // Gives the pattern a new visible span and its item the place of it.
    void setSpan(const std::shared_ptr<BasePattern> &pattern, int pos, int clipPos, int clipDur)
    {
        pattern->setPos(pos);
        pattern->setClipPos(clipPos);
        pattern->setClipDur(clipDur);
        item(pattern)->updatePosition();
    }

    // One exact undo step: the stack grew by one, and its undo gives back the record.
    void expectOneExactUndo(int stepsBefore, const QByteArray &before)
    {
        RIRUndoStack *stack = RIRUndoStack::instance();
        ASSERT_EQ(stack->count(), stepsBefore + 1);
        stack->undo();
        flushDeletes();
        EXPECT_EQ(record(), before);
    }

    int ghostCount() const
    {
        int count = 0;
        for (PatternBaseGraphicsObject *it : scene->patternItems())
            count += it->isDragActionPreviewSrc() ? 1 : 0;
        return count;
    }
};

TEST_F(PatternDragTest, HoverTargetsAreHandlesAtHeaderHeightThenHeaderAndBody)
{
    setSpan(s0, 0, 0, 200);
    PatternBaseGraphicsObject *it = item(s0);
    const double h = PatternBaseGraphicsObject::nameFontMetrics().height() + 12;
    const struct
    {
        const char *name;
        QPointF pos;
        int target;
    } cases[] = {
        {"left handle inside", {3, 10}, 1},
        {"left handle outside the span", {-0.5, 10}, 1},
        {"left handle at the header's bottom", {3, h + 4}, 1},
        {"left edge at body height", {3, h + 10}, 4},
        {"right handle", {197, 10}, 2},
        {"right handle outside the span", {200.5, 10}, 2},
        {"header", {100, 10}, 3},
        {"header above the handles", {3, 2}, 3},
        {"body", {100, h + 10}, 4},
        {"outside", {300, 10}, 0},
        {"below", {100, 85}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(it->glanceHoverTarget(c.pos), c.target);
    }
}

TEST_F(PatternDragTest, HoverShowsTheCursorOfWhatAPressWouldStart)
{
    setSpan(s0, 100, 0, 300);
    const struct
    {
        const char *name;
        QPoint point;
        Cursor cursor;
    } cases[] = {
        {"header", at(250, headerY(0)), Cursor::OpenHand},
        {"left handle", at(102, headerY(0)), Cursor::StrechLeft},
        {"right handle", at(398, headerY(0)), Cursor::StrechRight},
        {"body", at(250, bodyY(0)), Cursor::Normal},
        {"empty row", at(600, headerY(2)), Cursor::Normal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A move without buttons places the pointer: it must come from somewhere else.
        moveTo(at(700, bodyY(3)));
        moveTo(c.point);
        EXPECT_EQ(state->rememberedCustomCursor(), c.cursor);
    }
}

TEST_F(PatternDragTest, ADragStartsOnlyBeyondTheStartDistance)
{
    const int d = QApplication::startDragDistance();
    const struct
    {
        const char *name;
        int dx;
        int dy;
        bool starts;
    } cases[] = {
        {"exactly the distance across", d, 0, false},
        {"one pixel more", d + 1, 0, true},
        {"the distance split over both axes", d - 4, 4, false},
        {"one more over both axes", d - 3, 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->clear();
        state->clearSelection();
        const QByteArray before = record();
        const QPoint from = at(300, headerY(0));
        const QPoint to = from + QPoint(c.dx, c.dy);
        press(from);
        moveTo(to);
        EXPECT_EQ(item(s0)->dragAction(), c.starts ? 4 : 1);
        EXPECT_EQ(scene->currPatternDragAction(), c.starts ? 4 : 0);
        release(to);
        EXPECT_EQ(item(s0)->dragAction(), 0);
        EXPECT_FALSE(scene->currPatternDragActionSource());
        EXPECT_EQ(s0->pos(), c.starts ? c.dx : 0);
        // The header press selected s0 alone: that is the click's step, or part of the drag's.
        EXPECT_EQ(stack->count(), 1);
        EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 0));
        stack->undo();
        flushDeletes();
        EXPECT_EQ(record(), before);
        EXPECT_EQ(state->verticalSelection(), std::make_pair(-1, -1));
    }
}

TEST_F(PatternDragTest, APressOnTheBodyIsTheScenesEvenAtTheEdge)
{
    setSpan(s0, 100, 0, 300);
    const QByteArray before = record();
    // 3 px inside the left edge, but below the header: the scene moves the caret.
    drag(at(103, bodyY(0)), at(203, bodyY(0)));
    EXPECT_EQ(record(), before);
    EXPECT_EQ(item(s0)->dragAction(), 0);
    EXPECT_EQ(state->caretTick(), 103);
}

TEST_F(PatternDragTest, ClipsKeepFifteenTicksTickZeroAndTheContentsBounds)
{
    const struct
    {
        const char *name;
        bool audio;
        int pos, clipPos, clipDur, dur;
        bool left;
        int mouseTick;
        int wantPos, wantClipPos, wantClipDur;
    } cases[] = {
        {"left edge right by 95 of 100", false, 0, 0, 100, 1920, true, 95, 0, 85, 15},
        {"left edge right by 50", false, 0, 0, 100, 1920, true, 50, 0, 50, 50},
        // Audio cannot start before its content; the origin stops it.
        {"left edge past the origin", true, 200, 100, 300, 1920, true, 50, 200, 0, 400},
        // A sing pattern can, but never before tick 0: it extends by 100.
        {"left edge before tick 0", false, 100, 0, 300, 1920, true, -10, 0, 0, 400},
        {"right edge left by 95 of 100", false, 0, 0, 100, 1920, false, 5, 0, 0, 15},
        {"right edge past the audio's end", true, 100, 0, 300, 600, false, 750, 100, 0, 600},
        {"right edge right by 200", false, 0, 0, 300, 1920, false, 500, 0, 0, 500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->clear();
        state->clearSelection();
        const std::shared_ptr<BasePattern> p
            = c.audio ? std::shared_ptr<BasePattern>(a0) : std::shared_ptr<BasePattern>(s0);
        const int row = c.audio ? 1 : 0;
        p->setDur(c.dur);
        setSpan(p, c.pos, c.clipPos, c.clipDur);
        const QByteArray before = record();

        const int start = c.pos + c.clipPos;
        const int handle = c.left ? start + 3 : start + c.clipDur - 3;
        drag(at(handle, headerY(row)), at(c.mouseTick, headerY(row)));

        EXPECT_EQ(p->pos(), c.wantPos);
        EXPECT_EQ(p->pos() + p->clipPos(), c.wantPos + c.wantClipPos);
        EXPECT_EQ(p->clipDur(), c.wantClipDur);
        EXPECT_FALSE(item(p)->isClipActionTgt());
        expectOneExactUndo(0, before);
    }
}

TEST_F(PatternDragTest, SharedEdgesMoveTogetherByTheMostLimitedDelta)
{
    // s0 could lose 200 of its 215 ticks, u only 50 of its 65.
    setSpan(s0, 0, 0, 215);
    const std::shared_ptr<SingPattern> u = addToT("u", 0, 65);
    select(0, 215, {0, 2});
    const QByteArray before = record();

    drag(at(3, headerY(0)), at(200, headerY(0)));

    EXPECT_EQ(spans(s), "s0[50,215) s1[3840,5760)");
    EXPECT_EQ(spans(t), "u[50,65)");
    EXPECT_EQ(spans(a), "a0[960,2880)");
    expectOneExactUndo(0, before);
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 2));
}

TEST_F(PatternDragTest, AMoveShowsGhostsAndPreviewsTheNewPlaceOnAnotherTrack)
{
    setSpan(s0, 100, 0, 300);
    const QByteArray before = record();
    const QPoint from = at(200, headerY(0));
    const QPoint to = at(350, headerY(2));
    press(from);
    moveTo(at(250, headerY(0)));
    moveTo(to);

    // The old place stays visible at full opacity; the moved item is half transparent.
    ASSERT_EQ(ghostCount(), 1);
    for (PatternBaseGraphicsObject *it : scene->patternItems()) {
        if (!it->isDragActionPreviewSrc())
            continue;
        EXPECT_EQ(it->pattern(), s0);
        EXPECT_DOUBLE_EQ(it->painterBaseOpacity(), 1.0);
        EXPECT_EQ(it->pos(), QPointF(scene->getPaintXForTick(100), 0));
    }
    EXPECT_DOUBLE_EQ(item(s0)->painterBaseOpacity(), 0.5);
    EXPECT_EQ(item(s0)->viewPos(false), 250);
    EXPECT_EQ(item(s0)->viewTrackIndex(false), 2);
    EXPECT_EQ(scene->previewVerticalSelection(), std::make_pair(2, 2));
    EXPECT_EQ(scene->previewHorizontalSelectionRange(), std::make_pair(250.0, 550.0));
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::CloseHand);

    release(to);
    EXPECT_EQ(ghostCount(), 0);
    EXPECT_EQ(spans(s), "s1[3840,5760)");
    EXPECT_EQ(spans(t), "s0[250,550)");
    EXPECT_EQ(state->verticalSelection(), std::make_pair(2, 2));
    expectOneExactUndo(0, before);
    EXPECT_EQ(state->verticalSelection(), std::make_pair(-1, -1));
}

TEST_F(PatternDragTest, EachMoveCutsOnlyOnTheRowItReachesAndTheNextMoveGivesTheCutsBack)
{
    setSpan(s0, 100, 0, 300);
    const std::shared_ptr<SingPattern> u = addToT("u", 300, 300);
    const std::shared_ptr<SingPattern> w = addToT("w", 1000, 300);
    const QByteArray before = record();
    const auto committedPlace = [this](const std::shared_ptr<BasePattern> &pattern, int row) {
        return QPointF(scene->getPaintXForTick(pattern->pos() + pattern->clipPos()),
            scene->scaleCalcY()->getPaintYForTrackIndex(row));
    };
    press(at(200, headerY(0)));
    moveTo(at(250, headerY(0)));

    // Two rows down: u gives its start; w, and a0 on the row passed over, stay whole.
    moveTo(at(200, headerY(2)));
    ASSERT_EQ(item(s0)->viewTrackIndex(false), 2);
    EXPECT_TRUE(item(u)->isPreview());
    EXPECT_EQ(item(u)->viewPos(false), 400);
    EXPECT_EQ(item(u)->viewEnd(false), 600);
    EXPECT_FALSE(item(w)->isPreview());
    EXPECT_FALSE(item(a0)->isPreview());

    // Further right on the same row, over a0's ticks: u is whole and in place again, w gives
    // its start, a0 stays whole.
    moveTo(at(1050, headerY(2)));
    EXPECT_FALSE(item(u)->isPreview());
    EXPECT_EQ(item(u)->pos(), committedPlace(u, 2));
    EXPECT_EQ(item(w)->viewPos(false), 1250);
    EXPECT_EQ(item(w)->viewEnd(false), 1300);
    EXPECT_FALSE(item(a0)->isPreview());

    // Back on its own row nothing is cut.
    moveTo(at(200, headerY(0)));
    for (const std::shared_ptr<BasePattern> &other :
        {std::shared_ptr<BasePattern>(u), std::shared_ptr<BasePattern>(w),
            std::shared_ptr<BasePattern>(a0), std::shared_ptr<BasePattern>(s1)})
        EXPECT_FALSE(item(other)->isPreview()) << other->rawName().toStdString();
    EXPECT_EQ(item(w)->pos(), committedPlace(w, 2));

    moveTo(at(1050, headerY(2)));
    release(at(1050, headerY(2)));
    EXPECT_EQ(spans(s), "s1[3840,5760)");
    EXPECT_EQ(spans(t), "u[300,600) w[1250,1300) s0[950,1250)");
    EXPECT_EQ(spans(a), "a0[960,2880)");
    expectOneExactUndo(0, before);
}

TEST_F(PatternDragTest, AMoveStaysWithinTheTracksAndAfterTickZero)
{
    setSpan(s0, 100, 0, 300);
    setSpan(a0, 150, 0, 300);
    select(100, 450, {0, 1});
    // Above and left of everything: the tracks stay, the selection starts at tick 0.
    drag(at(200, headerY(0)), at(-12, -100));
    EXPECT_EQ(spans(s), "s0[0,300) s1[3840,5760)");
    EXPECT_EQ(spans(a), "a0[50,350)");

    // Tracks 0 to 2 cannot go one down, as the last track would leave the project.
    setSpan(a0, 960, 0, 1920);
    setSpan(s0, 100, 0, 300);
    addToT("u", 100, 300);
    select(100, 400, {0, 2});
    drag(at(200, headerY(0)), at(300, headerY(1)));
    EXPECT_EQ(spans(s), "s0[200,500) s1[3840,5760)");
    EXPECT_EQ(spans(t), "u[200,500)");
    EXPECT_EQ(spans(a), "a0[960,2880)");
}

TEST_F(PatternDragTest, ARefusedMoveLeavesNoCutAndNoStep)
{
    // s0 is selected in its middle only: the drag cuts it first.
    select(400, 600, {0, 0});
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->clear();
    const QByteArray before = record();
    const QPoint from = at(500, headerY(0));
    const QPoint to = at(500, headerY(1));
    press(from);
    moveTo(at(500, headerY(0) + 30));
    moveTo(to);
    // A sing piece over the audio track cannot commit.
    EXPECT_EQ(state->rememberedCustomCursor(), Cursor::Forbidden);
    release(to);

    EXPECT_EQ(record(), before);
    EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760)");
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(stack->canRedo());
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(400.0, 600.0));
    EXPECT_EQ(ghostCount(), 0);
    EXPECT_FALSE(scene->currPatternDragActionSource());
}

TEST_F(PatternDragTest, AMoveOfACutPieceIsOneStepWithTheCut)
{
    select(400, 600, {0, 0});
    const QByteArray before = record();
    drag(at(500, headerY(0)), at(600, headerY(0)));
    // The moved piece [400, 600) now covers the start of the right piece, which gives way.
    EXPECT_EQ(spans(s), "s0[0,400) s1[3840,5760) s0[500,700) s0[700,1920)");
    expectOneExactUndo(0, before);
}

TEST_F(PatternDragTest, OptionAtReleaseCopiesAndKeepsTheClipboard)
{
    setSpan(s0, 100, 0, 300);
    QOVClipboard *clipboard = QOVClipboard::instance();
    PatternClip previous;
    previous.horizontalRange = {7, 8};
    clipboard->setPatterns(previous);
    const QByteArray before = record();

    drag(at(200, headerY(0)), at(260, headerY(2)), Qt::AltModifier);

    EXPECT_EQ(spans(s), "s0[100,400) s1[3840,5760)");
    EXPECT_EQ(spans(t), "s0[160,460)");
    ASSERT_EQ(clipboard->type(), QOVClipboard::Pattern);
    EXPECT_EQ(clipboard->getPatterns().horizontalRange, std::make_pair(7.0, 8.0));
    EXPECT_EQ(ghostCount(), 0);
    expectOneExactUndo(0, before);
}

TEST_F(PatternDragTest, AnOptionCopyThatIsRefusedLeavesNothing)
{
    // The copy of a sing piece onto the audio track is refused by the paste.
    select(400, 600, {0, 0});
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->clear();
    const QByteArray before = record();
    drag(at(500, headerY(0)), at(500, headerY(1)), Qt::AltModifier);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(stack->canRedo());
}

TEST_F(PatternDragTest, ShiftOnAHeaderWidensTheSelectionOnce)
{
    setSpan(s0, 0, 0, 300);
    setSpan(a0, 400, 0, 300);
    select(0, 300, {0, 0});
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->clear();
    const QPoint onA0 = at(500, headerY(1));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, onA0);
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 700.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 1));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(item(a0)->dragAction(), 0);

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, onA0);
    EXPECT_EQ(stack->count(), 1);

    stack->undo();
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 300.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 0));
}

TEST_F(PatternDragTest, DoubleClicksRenameOnTheNameAndOpenTheEditorOnTheBody)
{
    setSpan(s0, 100, 0, 300);
    QSignalSpy expand(state.get(), &TrackViewState::patternEditExpandAsked);
    doubleClick(at(250, bodyY(0)));
    EXPECT_EQ(expand.count(), 1);
    EXPECT_FALSE(item(s0)->renameEditor());

    doubleClick(at(250, headerY(0)));
    EXPECT_EQ(expand.count(), 1);
    ASSERT_TRUE(item(s0)->renameEditor());
    item(s0)->renameEditor()->close();
    flushDeletes();
}

TEST_F(PatternDragTest, APressAfterALostReleaseFinishesTheDrag)
{
    setSpan(s0, 100, 0, 300);
    setSpan(a0, 500, 0, 300);
    const QByteArray before = record();
    PatternBaseGraphicsObject *it = item(s0);
    press(at(200, headerY(0)));
    moveTo(at(300, headerY(0)));
    ASSERT_EQ(scene->currPatternDragActionSource(), it);
    // The grab is lost: the release never reaches the item.
    it->ungrabMouse();
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at(300, headerY(0)));
    ASSERT_EQ(scene->currPatternDragActionSource(), it);

    // Only a press on a pattern item ends it.
    press(at(700, headerY(1)));
    EXPECT_FALSE(scene->currPatternDragActionSource());
    EXPECT_EQ(spans(s), "s0[200,500) s1[3840,5760)");
    EXPECT_EQ(ghostCount(), 0);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at(700, headerY(1)));
    flushDeletes();
    RIRUndoStack *stack = RIRUndoStack::instance();
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(record(), before);
}

} // namespace
} // namespace arrangement_test
