// The pattern item base: geometry, the view rule of previews, selection tests, painting,
// naming and rename, against the arrangement fixture's live project.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/ColourProbe.h"

namespace arrangement_test {
namespace {

// Items are built by the fixture from its project, and the tests change them either through the
// pattern (clip, name, enabled, colour) or through the shared state (selection). A change to the
// pattern's clip is followed by updatePosition() before geometry is read.
class PatternBaseGraphicsObjectTest : public ArrangementFixture
{
protected:
    // Begin and end are ticks, and equal values stand for a line. Both numbers of the track pair
    // are included: {0, 0} selects row 0 alone, {1, 2} leaves row 0 out.
    void select(double begin, double end, std::pair<int, int> tracks)
    {
        state->setHorizontalSelectionRange(begin, end);
        state->setVerticalSelection(tracks);
    }
};

// All rects are in item coordinates and must fit together. The header starts at 4 and is h + 12
// high, so the client area starts at h + 16, and its height of 64 - h ends it at 80, the bottom of
// the base rect. The name rect keeps 4 pixels to each side of the header. The bounding rect
// reaches past the base rect on every side.
TEST_F(PatternBaseGraphicsObjectTest, GeometryFollowsTheVisibleSpanAndTheNameFont)
{
    s0->setClipDur(480);
    PatternBaseGraphicsObject *it = item(s0);
    it->updatePosition();
    const double w = widthOf(480);
    const double h = QFontMetrics(PatternBaseGraphicsObject::nameFont()).height();
    EXPECT_EQ(PatternBaseGraphicsObject::nameFont().pixelSize(), 9);
    EXPECT_EQ(it->baseRect(), QRectF(0, 4, w, 76));
    EXPECT_EQ(it->boundingRect(), QRectF(-1, -1, w + 2, 82));
    EXPECT_EQ(it->headerRect(), QRectF(0, 4, w, h + 12));
    EXPECT_EQ(it->clientAreaRect(), QRectF(0, h + 16, w, 64 - h));
    EXPECT_EQ(it->nameRect(), QRectF(4, 8, w - 8, h + 4));
    // s1 starts at 3840 on row 0, a0 at 960 on row 1.
    EXPECT_EQ(item(s1)->pos(), QPointF(widthOf(3840), 0));
    EXPECT_EQ(item(a0)->pos(), QPointF(widthOf(960), scene->scaleCalcY()->trackHeight()));
    // s1 starts at 3840, yet tick 480 maps to the plain width of 480 ticks: these conversions do
    // not add the item's own place.
    EXPECT_DOUBLE_EQ(item(s1)->getPaintXForTick(480), w);
    EXPECT_DOUBLE_EQ(item(s1)->getTickForPaintX(w), 480);
}

// The boolean given to viewPos() chooses the asker: false gives the preview to everyone, true
// gives what painting may use. Painting gets the preview place when the item is selected, a clip
// target or a drop target, and one of these is enough. Otherwise it stays at the committed 3840.
TEST_F(PatternBaseGraphicsObjectTest, PaintingSeesAPreviewOnlyOnTheItemsBeingEdited)
{
    const struct
    {
        const char *name;
        bool selected;
        bool clipTarget;
        bool dropTarget;
        int paintPos;
    } cases[] = {
        {"cut by another item's edit", false, false, false, 3840},
        {"selected", true, false, false, 4800},
        {"clip target", false, true, false, 4800},
        {"import drop target", false, false, true, 4800},
    };
    for (const auto &c : cases) {
        PatternBaseGraphicsObject *it = item(s1);
        it->beginPreview();
        // A new preview starts from the committed place and track, so a caller that sets just one
        // of them leaves the other as it was.
        EXPECT_EQ(it->previewPos(), 3840) << c.name;
        EXPECT_EQ(it->previewTrackIndex(), 0) << c.name;
        it->setPreviewPos(4800);
        it->setPreviewTrackIndex(2);
        it->setSelected(c.selected);
        it->setIsClipActionTgt(c.clipTarget);
        it->setIsImportDropTgt(c.dropTarget);
        it->updatePosition();
        EXPECT_EQ(it->viewPos(false), 4800) << c.name;
        EXPECT_EQ(it->viewTrackIndex(false), 2) << c.name;
        EXPECT_EQ(it->viewPos(true), c.paintPos) << c.name;
        // The item itself stands at the painting place, not at the preview place: in the first
        // case viewPos(false) is 4800 while the item stays at 3840.
        EXPECT_EQ(it->pos().x(), widthOf(c.paintPos)) << c.name;
        // The flags are cleared as well, because the next case uses the same item and must start
        // with none of them set. No updatePosition() follows, so the item has to return to 3840
        // through these calls.
        it->discardPreview();
        it->setSelected(false);
        it->setIsClipActionTgt(false);
        it->setIsImportDropTgt(false);
        EXPECT_EQ(it->viewPos(false), 3840) << c.name;
        EXPECT_EQ(it->pos().x(), widthOf(3840)) << c.name;
    }
}

// Spans are half open, so a line at 1920 misses the first item, while a line at 3840 hits the
// second. viewPartiallySelected() is wider: it takes no allowLine and also accepts a range that
// merely ends at the item's start, as 0 to 3840 does for the second item.
TEST_F(PatternBaseGraphicsObjectTest, SelectionTestsTellTouchingFromOverlapping)
{
    PatternBaseGraphicsObject *first = item(s0); // [0, 1920) on row 0
    PatternBaseGraphicsObject *second = item(s1); // [3840, 5760) on row 0
    const struct
    {
        const char *name;
        double begin, end;
        std::pair<int, int> tracks;
        bool allowLine;
        bool firstPartial, secondPartial, secondViewPartial, firstFull;
    } cases[] = {
        {"line at the second's start", 3840, 3840, {0, 0}, true, false, true, true, false},
        {"line at the first's end", 1920, 1920, {0, 0}, true, false, false, false, false},
        {"line inside the first", 960, 960, {0, 0}, true, true, false, false, false},
        {"line not allowed", 3840, 3840, {0, 0}, false, false, false, true, false},
        {"range ending at the second's start", 0, 3840, {0, 0}, false, true, false, true, true},
        {"range on other tracks", 0, 6000, {1, 2}, false, false, false, false, false},
        {"range over both", 100, 6000, {0, 1}, false, true, true, true, false},
    };
    for (const auto &c : cases) {
        select(c.begin, c.end, c.tracks);
        EXPECT_EQ(first->isPartiallySelected(c.allowLine), c.firstPartial) << c.name;
        EXPECT_EQ(second->isPartiallySelected(c.allowLine), c.secondPartial) << c.name;
        EXPECT_EQ(second->viewPartiallySelected(), c.secondViewPartial) << c.name;
        EXPECT_EQ(first->isFullySelected(), c.firstFull) << c.name;
        // A full selection counts as partial too, as the range 0 to 3840 shows for the first item.
        // The strict test is the one that leaves full selections out.
        EXPECT_EQ(first->isStrictPartiallySelected(c.allowLine), c.firstPartial && !c.firstFull)
            << c.name;
    }
    // A drag ghost takes no part in the selection.
    select(0, 6000, {0, 0});
    // The range 0 to 6000 covers [0, 1920) wholly, so without the ghost flag both selection tests
    // would be true. The ghost also accepts no mouse button.
    first->setIsDragActionPreviewSrc(true);
    EXPECT_FALSE(first->isFullySelected());
    EXPECT_FALSE(first->isPartiallySelected(true));
    EXPECT_EQ(first->acceptedMouseButtons(), Qt::NoButton);
}

// The rect is the selection cut to the item, in item coordinates: ticks 480 to 960 begin at the
// width of 480 ticks and are as wide again. It reaches from 3 to 81, one pixel beyond the base
// rect above and below. A line keeps a width of 1 so that it can still be seen, and a selection on
// another row gives a null rect and an empty path.
TEST_F(PatternBaseGraphicsObjectTest, SelectionRectCoversTheSelectedPartOfTheItem)
{
    PatternBaseGraphicsObject *it = item(s0);
    select(480, 960, {0, 0});
    EXPECT_EQ(it->selectionRect(), QRectF(widthOf(480), 3, widthOf(480), 78));
    select(480, 480, {0, 0});
    EXPECT_EQ(it->selectionRect().width(), 1.0);
    select(480, 960, {1, 1});
    EXPECT_TRUE(it->selectionRect().isNull());
    EXPECT_TRUE(it->selectionBodyPath().isEmpty());
}

TEST_F(PatternBaseGraphicsObjectTest, PaintShowsEnabledDisabledAndNotAllowedStates)
{
    PatternBaseGraphicsObject *it = item(s0);
    // The probes are item coordinates plus 2 on both axes. Item y 6 lies in the header but above
    // the name rect, which starts at 8, so no letter can cover the track colour.
    const QPoint header(40 + 2, 6 + 2);
    const int bodyY = int(it->clientAreaRect().center().y()) + 2;
    const QPoint body(2 + 3, bodyY);

    const QImage enabled = render(it);
    EXPECT_EQ(enabled.pixelColor(header).rgb(), s->color().rgb());
    EXPECT_GT(enabled.pixelColor(body).alpha(), 0);

    // A disabled pattern has no fill at all at either probe: the pixels stay fully transparent
    // instead of turning paler.
    s0->setEnabled(false);
    const QImage disabled = render(it);
    EXPECT_EQ(disabled.pixelColor(header).alpha(), 0);
    EXPECT_EQ(disabled.pixelColor(body).alpha(), 0);
    // The overlay below is compared with the enabled paint, so the pattern must be enabled again
    // first.
    s0->setEnabled(true);

    // No track there: the preview cannot commit and is overlaid in red.
    it->beginPreview();
    it->setPreviewTrackIndex(-1);
    EXPECT_FALSE(it->canCommitPreview());
    const QColor overlaid = render(it).pixelColor(body);
    EXPECT_GT(overlaid.red(), overlaid.blue());
    // Red above blue could come from the item's own colour, so the pixel must also be redder than
    // the same pixel without the overlay.
    EXPECT_GT(overlaid.red(), enabled.pixelColor(body).red());
    it->discardPreview();
}

TEST_F(PatternBaseGraphicsObjectTest, AKeptFrameFollowsTheColourAndTheSubPixelPlace)
{
    PatternBaseGraphicsObject *it = item(s0);
    const QPoint header(40 + 2, 6 + 2);
    EXPECT_EQ(render(it).pixelColor(header).rgb(), s->color().rgb());
    const QColor other(0x20, 0xA0, 0x60);
    s->setColor(other);
    EXPECT_EQ(render(it).pixelColor(header).rgb(), other.rgb()) << "a new colour, a new frame";

    // A small item's frame comes from an image made at its sub-pixel place; a wide one is
    // drawn in place. Their left ends, away from the name, look the same at any place.
    const int bodyTop = int(it->clientAreaRect().top()) + 4;
    for (const double dx : {0.0, 0.25, 0.5}) {
        SCOPED_TRACE(dx);
        s0->setClipDur(1920);
        it->updatePosition();
        // The two width checks guard the comparison: if both lengths were painted in the same way,
        // the images would agree without proving anything.
        ASSERT_LT(it->boundingRect().width(), 500.0);
        const QImage small = render(it, dx);
        s0->setClipDur(1920 * 12);
        it->updatePosition();
        ASSERT_GT(it->boundingRect().width(), 600.0);
        const QImage wide = render(it, dx);
        int worst = 0;
        // The rows start below the header and run to the item's bottom edge, so the lower border
        // is compared too.
        for (int y = bodyTop; y < 84; ++y)
            for (int x = 0; x < 12; ++x)
                worst = std::max(
                    worst, qovtest::channelDistance(small.pixelColor(x, y), wide.pixelColor(x, y)));
        // The two ways of painting may differ by 2 at the worst pixel; they need not be identical.
        EXPECT_LE(worst, 2);
    }
}

TEST_F(PatternBaseGraphicsObjectTest, AWhollySelectedHalfClearItemLooksTheSameKeptOrInPlace)
{
    // A drag's look: the whole item selected, its body white under the grid, at half opacity.
    // The small item's white body goes into its kept frame; the wide one draws in place.
    PatternBaseGraphicsObject *it = item(s0);
    // The range is twice the length of the wide item, so both lengths are wholly selected and
    // neither shows a selection edge.
    select(0, 1920 * 24, {0, 0});
    it->setPainterBaseOpacityBase(0.5);
    const QPoint body(2 + 3, int(it->clientAreaRect().center().y()) + 2);
    for (const double dx : {0.0, 0.5}) {
        SCOPED_TRACE(dx);
        s0->setClipDur(1920);
        it->updatePosition();
        ASSERT_LT(it->boundingRect().width(), 500.0);
        const QImage small = render(it, dx);
        const QColor white = small.pixelColor(body);
        // pixelColor() returns the colour without its alpha multiplied in, so white reads as
        // bright even at half opacity. This check also keeps the comparison below from passing on
        // two bodies that both lack the white.
        EXPECT_GT(white.red(), 200) << "the selection's white shows in the body";
        s0->setClipDur(1920 * 12);
        it->updatePosition();
        ASSERT_GT(it->boundingRect().width(), 600.0);
        const QImage wide = render(it, dx);
        int worst = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 6; ++x)
                worst = std::max(
                    worst, qovtest::channelDistance(small.pixelColor(x, y), wide.pixelColor(x, y)));
        EXPECT_LE(worst, 2);
    }
    it->setPainterBaseOpacityBase(1.0);
}

TEST_F(PatternBaseGraphicsObjectTest, AKeptLookShowsEveryChangeOfTheNameAndTheNotes)
{
    // The name and the notes are kept with the frame: a change shows at the next paint,
    // without any repaint request, and undoing it brings the first look back.
    PatternBaseGraphicsObject *it = item(s0);
    // The note is shared with the pattern, so a new pitch set through this pointer reaches the
    // pattern without any call on the item.
    const std::shared_ptr<SingNote> note = s0->getNoteAt(0);
    const QString name = s0->name();
    // Each back must undo its change exactly, as all cases are compared with the one image taken
    // before the loop.
    const struct
    {
        const char *what;
        std::function<void()> change;
        std::function<void()> back;
    } cases[] = {
        {"name", [&] { s0->setName(QStringLiteral("renamed")); }, [&] { s0->setName(name); }},
        {"note pitch", [&] { note->setPitch(note->pitch() + 7); },
            [&] { note->setPitch(note->pitch() - 7); }},
        {"disabled", [&] { s0->setEnabled(false); }, [&] { s0->setEnabled(true); }},
    };
    const QImage first = render(it);
    // Painting must be repeatable to the pixel, or the inequality in the loop would hold without
    // any change.
    ASSERT_EQ(render(it), first) << "the same look twice";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NE(render(it), first);
        c.back();
        EXPECT_EQ(render(it), first);
    }
}

TEST_F(PatternBaseGraphicsObjectTest, AMovedItemPaintsAsAFreshItemAtItsNewPlace)
{
    // A drag shows every moved item at a place it has not been, over layers it keeps for one
    // sub-pixel phase. Each step's paint is the paint of a new item of the same pattern
    // standing there, in every pixel.
    const struct
    {
        const char *name;
        double opacity;
        bool selected;
    } looks[] = {{"plain", 1.0, false}, {"dragged: half clear, body selected", 0.5, true}};
    // Neighbouring places share a sub-pixel offset, as 480 and 960 do with 0.25. The first paint
    // at an offset follows a change of phase, and the second can reuse the layers kept for it at
    // another tick.
    const struct
    {
        int tick;
        double dx;
    } places[] = {{480, 0.25}, {960, 0.25}, {1440, 0.5}, {2400, 0.5}, {2880, 0.0}, {3120, 0.75},
        {5280, 0.75}};
    for (const auto &look : looks) {
        SCOPED_TRACE(look.name);
        if (look.selected)
            select(0, 1920 * 8, {0, 0});
        PatternBaseGraphicsObject *it = item(s0);
        // Painting uses the preview place of an edited item only. Without the selection flag the
        // moved item would be painted as if it still stood at its committed place.
        it->setSelected(true);
        it->setPainterBaseOpacityBase(look.opacity);
        // This paint at the old place fills the kept layers, so that the moves below have
        // something stale to show if reuse goes wrong.
        render(it);
        for (const auto &place : places) {
            SCOPED_TRACE(place.tick);
            // Ticks count from the committed start at 0 and do not add up: after 480 and then 960
            // the item is compared with a fresh one at 960, not at 1440.
            it->doHMove(place.tick);
            const QImage moved = render(it, place.dx);

            // The fresh item has its pattern committed at the tick, where the moved one only
            // previews it, and it has no earlier frame to reuse.
            auto *fresh = PatternGraphicsObjectFactory::create(scene->scaleCalcX(),
                scene->scaleCalcY(), state.get(), s, singPattern("s0", place.tick, 60));
            scene->addPatternItem(fresh);
            fresh->updatePosition();
            fresh->setPainterBaseOpacityBase(look.opacity);
            EXPECT_EQ(moved, render(fresh, place.dx));
            // The test deletes the item itself after taking it out of the scene, and does so
            // before the next step, so fresh items do not pile up.
            scene->removePatternItem(fresh);
            delete fresh;
        }
        it->discardPreview();
        it->setSelected(false);
        it->setPainterBaseOpacityBase(1.0);
        state->clearSelection();
    }
}

TEST_F(PatternBaseGraphicsObjectTest, AKeptFrameComesBackForEitherOfTwoLooks)
{
    // A drag swings an item between two rows of other colours: each look keeps its frame,
    // and neither shows the other's colour.
    PatternBaseGraphicsObject *it = item(s0);
    const QPoint header(40 + 2, 6 + 2);
    const QColor first = s->color();
    const QColor second(0x20, 0xA0, 0x60);
    const QColor third(0xC0, 0x40, 0x40);
    // The order goes back and forth between two colours, then brings in a third before returning
    // to the first. Only the colour is checked, so a frame may be kept or made again, but never
    // shown for the wrong look.
    for (const QColor &colour : {first, second, first, second, third, first}) {
        SCOPED_TRACE(colour.name().toStdString());
        s->setColor(colour);
        EXPECT_EQ(render(it).pixelColor(header).rgb(), colour.rgb());
    }
}

// Track index 3 is one past the existing rows and is allowed, since the track can still be made,
// while -1 is no track at all. The position 900 * 960 is the limit itself, so any length from
// there ends too late. The last case starts at 480 - 240 = 240, before its content but still after
// tick 0.
TEST_F(PatternBaseGraphicsObjectTest, APreviewCommitsOnlyWhereThePatternMayStand)
{
    PatternBaseGraphicsObject *it = item(s0);
    const struct
    {
        const char *name;
        int trackIndex;
        int pos;
        int clipPos;
        bool can;
    } cases[] = {
        {"own track", 0, 0, 0, true},
        {"empty track of its kind", 2, 0, 0, true},
        {"audio track with a pattern", 1, 0, 0, false},
        {"a track still to be made", 3, 0, 0, true},
        {"no track", -1, 0, 0, false},
        {"ends past 900 seconds", 0, 900 * 960, 0, false},
        // A sing pattern extends toward its start.
        {"starts before its content", 0, 480, -240, true},
    };
    for (const auto &c : cases) {
        it->beginPreview();
        it->setPreviewTrackIndex(c.trackIndex);
        it->setPreviewPos(c.pos);
        it->setPreviewClipPos(c.clipPos);
        EXPECT_EQ(it->canCommitPreview(), c.can) << c.name;
        it->discardPreview();
    }
    // An audio pattern cannot start before its content.
    PatternBaseGraphicsObject *audio = item(a0);
    audio->beginPreview();
    audio->setPreviewClipPos(-240);
    EXPECT_FALSE(audio->canCommitPreview());
    audio->discardPreview();
}

// Two limits apply and the smaller wins: the given width, and a cap of 30 times the width of the
// letter a. With 100000 pixels on offer the cap still holds, and the surviving "end" shows that
// the cut is not made at the tail. An empty name falls back to the default one.
TEST_F(PatternBaseGraphicsObjectTest, NamesAreElidedInTheMiddleAndCutToTheVisibleWidth)
{
    const QFontMetrics metrics(PatternBaseGraphicsObject::nameFont());
    const int limit = 30 * metrics.horizontalAdvance(QLatin1Char('a'));
    s0->setName(QString(80, QLatin1Char('w')) + QStringLiteral("end"));
    PatternBaseGraphicsObject *it = item(s0);
    const QString wide = it->getViewName(100000);
    EXPECT_TRUE(wide.endsWith(QStringLiteral("end")));
    EXPECT_LE(metrics.horizontalAdvance(wide), limit);
    EXPECT_LE(metrics.horizontalAdvance(it->getViewName(40)), 40);
    s0->setName(QString());
    EXPECT_EQ(it->getViewName(100000), s0->defaultName());
}

TEST_F(PatternBaseGraphicsObjectTest, TheNameStaysOnScreenWhenTheItemIsScrolledHalfOut)
{
    // The long project makes the scene wide enough to scroll s1 partly out of view, and
    // syncSceneRect() below brings the scene to that length.
    Project::instance()->setDuration(1000 * 1920);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    scene->syncSceneRect();
    PatternBaseGraphicsObject *it = item(s1);
    it->updatePosition();
    EXPECT_EQ(it->viewNameRect().left(), 4.0);
    const double half = it->pos().x() + it->baseRect().width() / 2;
    // The bar moves by the distance from the view's current left edge to the middle of the item,
    // which brings that middle to the left edge.
    view->horizontalScrollBar()->setValue(
        int(half - view->mapToScene(QPoint(0, 0)).x()) + view->horizontalScrollBar()->value());
    const double visibleLeft = it->mapFromScene(scene->visionRect().topLeft()).x();
    // Without this check a scroll that did not happen would leave the name at 4 and the test would
    // say nothing about following the view.
    ASSERT_GT(visibleLeft, 4.0);
    EXPECT_DOUBLE_EQ(it->viewNameRect().left(), visibleLeft + 4.0);
}

// The editor opens with the current name, and typing "new" gives "new" rather than "s0new", so the
// typed text replaces the old. Return and Enter commit, Escape drops the text, and a commit of the
// unchanged name pushes nothing.
TEST_F(PatternBaseGraphicsObjectTest, ARenamePushesOneStepOnlyForANewName)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    PatternBaseGraphicsObject *it = item(s0);
    const struct
    {
        const char *name;
        QString typed;
        Qt::Key key;
        int steps;
        QString after;
    } cases[] = {
        {"typed and Return", QStringLiteral("new"), Qt::Key_Return, 1, QStringLiteral("new")},
        {"typed back to the shown name", QStringLiteral("s0"), Qt::Key_Enter, 0,
            QStringLiteral("s0")},
        {"typed and Escape", QStringLiteral("other"), Qt::Key_Escape, 0, QStringLiteral("s0")},
        {"nothing typed", QString(), Qt::Key_Return, 0, QStringLiteral("s0")},
    };
    for (const auto &c : cases) {
        stack->clear();
        it->askUserRename();
        // The QPointer turns null when the editor is destroyed, which lets the test see the
        // deletion without touching a dead object.
        QPointer<FloatLineEdit> editor = it->renameEditor();
        ASSERT_TRUE(editor) << c.name;
        EXPECT_EQ(editor->text(), QStringLiteral("s0")) << c.name;
        EXPECT_EQ(editor->fontSize(), 9) << c.name;
        if (!c.typed.isEmpty())
            QTest::keyClicks(editor.data(), c.typed);
        QTest::keyClick(editor.data(), c.key);
        // Deferred deletes wait for an event loop that does not run here, so they are delivered by
        // hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(editor) << c.name;
        EXPECT_EQ(stack->count(), c.steps) << c.name;
        EXPECT_EQ(s0->rawName(), c.after) << c.name;
        // The undo is checked and also restores "s0", the name with which every case starts.
        if (c.steps)
            stack->undo();
        EXPECT_EQ(s0->rawName(), QStringLiteral("s0")) << c.name;
    }
}

// Layers 0 and 1 are the defaults: selecting gives 1 and deselecting gives 0, even when the item
// began at 1. An item placed on another layer, such as 5, keeps it through both.
TEST_F(PatternBaseGraphicsObjectTest, SelectingRaisesOnlyItemsOnTheDefaultLayers)
{
    PatternBaseGraphicsObject *it = item(s0);
    const struct
    {
        double z;
        double selectedZ;
        double unselectedZ;
    } cases[] = {{0.0, 1.0, 0.0}, {1.0, 1.0, 0.0}, {5.0, 5.0, 5.0}};
    for (const auto &c : cases) {
        it->setZValue(c.z);
        it->setSelected(true);
        EXPECT_EQ(it->zValue(), c.selectedZ) << c.z;
        it->setSelected(false);
        EXPECT_EQ(it->zValue(), c.unselectedZ) << c.z;
    }
}

TEST_F(PatternBaseGraphicsObjectTest, AnItemTakesItsTrackOnlyWhenTheKindsMatch)
{
    // The track is an audio one and the pattern a sing one. The item is still created, but without
    // a track, so it uses a fixed colour and has index -1. It is not added to the scene, so the
    // unique_ptr owns it.
    const std::unique_ptr<PatternBaseGraphicsObject> mismatched(
        PatternGraphicsObjectFactory::create(
            scene->scaleCalcX(), scene->scaleCalcY(), state.get(), a, singPattern("x", 0, 60)));
    ASSERT_TRUE(mismatched);
    EXPECT_FALSE(mismatched->track());
    EXPECT_EQ(mismatched->baseColor(), QColor(0x90, 0x87, 0xF6));
    EXPECT_EQ(mismatched->patternIndex(), -1);

    // The clone keeps the audio type and points to the same pattern object, not to a copy of it,
    // so it also finds the same track and index.
    const std::unique_ptr<PatternBaseGraphicsObject> copy(item(a0)->clone());
    ASSERT_TRUE(dynamic_cast<PatternAudioGraphicsObject *>(copy.get()));
    EXPECT_EQ(copy->pattern(), a0);
    EXPECT_EQ(copy->track(), a);
    EXPECT_EQ(copy->patternIndex(), 0);
}

} // namespace
} // namespace arrangement_test
