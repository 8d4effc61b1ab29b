// The arrangement scene: its item list and indexes, the selection seen from the items, the
// preview track range, the drag source, the hooks of the timeline scene and the items made
// for added tracks, against the arrangement fixture's live project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/QtWaiters.h"

namespace arrangement_test {
namespace {

// A preview item of a conversion (id 0) or a recording (id 1).
class TransparentItem : public PatternSingGraphicsObject
{
public:
    // The pattern must be a sing pattern, as the cast gives null for another kind. The item is
    // built but not added, so the caller hands it to addPatternItem().
    TransparentItem(TrackGraphicsScene *scene, TrackViewState *state,
        std::shared_ptr<SingTrack> track, std::shared_ptr<BasePattern> pattern, int id)
        : PatternSingGraphicsObject(scene->scaleCalcX(), scene->scaleCalcY(), state,
            std::move(track), std::dynamic_pointer_cast<SingPattern>(pattern))
        , m_id(id)
    { }
    // The scene lists transparent items but keeps them out of the lookup by pattern, and
    // clearActionTransparentPatterns() picks them by the id below.
    bool shouldBeActionTransparent() const override { return true; }
    int actionTransparentId() const override { return m_id; }

private:
    int m_id;
};

class TrackGraphicsSceneTest : public ArrangementFixture
{
protected:
    // Uses the factory with the scene's own calculators, so the item is placed on the same scales.
    // It is not added to the scene: the caller adds it or deletes it.
    PatternBaseGraphicsObject *make(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
    {
        return PatternGraphicsObjectFactory::create(
            scene->scaleCalcX(), scene->scaleCalcY(), state.get(), track, pattern);
    }

    // An item spanning [begin, end) on the track at the index, its pattern of the track's
    // kind and not in the track.
    PatternBaseGraphicsObject *itemAt(int trackIndex, int begin, int end)
    {
        const auto track
            = std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(trackIndex));
        std::shared_ptr<BasePattern> pattern;
        if (std::dynamic_pointer_cast<SingTrack>(track)) {
            pattern = std::make_shared<SingPattern>(
                std::make_shared<SingPatternInfo>("p", begin, end - begin, 0, end - begin, true,
                    QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
        } else {
            // The audio constructor is given no clip length, so it is set by hand to make the item
            // span [begin, end) like the sing pattern above.
            auto info = std::make_shared<AudioPatternInfo>("/none.wav", begin, end - begin, 0.0f);
            info->clipDur = end - begin;
            pattern = std::make_shared<AudioPattern>(info);
        }
        PatternBaseGraphicsObject *item = make(track, pattern);
        // The scene lists the item from here on, and clearPatternItems() both removes and deletes
        // it.
        scene->addPatternItem(item);
        return item;
    }

    // Time first, tracks second, since a track range also selects its tracks. Equal ticks make a
    // caret line, and the track pair includes both ends.
    void select(std::pair<double, double> ticks, std::pair<int, int> tracks)
    {
        state->setHorizontalSelectionRange(ticks, 0);
        state->setVerticalSelection(tracks);
    }

    void addSingTrack(const QString &name) { Project::instance()->addTrack(singTrack(name)); }
};

TEST_F(TrackGraphicsSceneTest, ASecondOpaqueItemTakesThePatternAndRemovingTheFirstKeepsIt)
{
    PatternBaseGraphicsObject *first = scene->getPatternItemFor(s0);
    // A second item for s0, which already has one. The lookup by pattern follows the item added
    // last.
    PatternBaseGraphicsObject *second = make(s, s0);
    scene->addPatternItem(second);
    EXPECT_EQ(scene->getPatternItemFor(s0), second);

    // The lookup now points at the second item, so the removal must compare the item and not just
    // drop the entry of s0. A removed item leaves the scene undeleted, and the caller has to
    // delete it.
    scene->removePatternItem(first);
    EXPECT_EQ(scene->getPatternItemFor(s0), second);
    EXPECT_FALSE(scene->patternItems().contains(first));
    EXPECT_EQ(first->QGraphicsItem::scene(), nullptr);
    delete first;

    scene->removePatternItem(second);
    EXPECT_EQ(scene->getPatternItemFor(s0), nullptr);
    delete second;
}

TEST_F(TrackGraphicsSceneTest, TransparentItemsAreListedByIdAndGhostsInNoIndex)
{
    PatternBaseGraphicsObject *original = scene->getPatternItemFor(s1);
    PatternBaseGraphicsObject *ghost = original->clone();
    // Marked before it is added: an unmarked second item would take over the lookup of s1, as the
    // opaque one does for s0 in the test above.
    ghost->setIsDragActionPreviewSrc(true);
    scene->addPatternItem(ghost);
    auto *conversion = new TransparentItem(scene, state.get(), t, singPattern("c", 0, 60), 0);
    auto *recording = new TransparentItem(scene, state.get(), t, singPattern("r", 0, 60), 1);
    scene->addPatternItem(conversion);
    scene->addPatternItem(recording);
    ASSERT_EQ(scene->patternItems().size(), 6);
    EXPECT_EQ(scene->getPatternItemFor(s1), original);
    EXPECT_EQ(scene->getPatternItemFor(conversion->pattern()), nullptr);

    // No item here has the id -2, so nothing goes. Next, 0 takes the conversion alone, and -1
    // takes transparent items whatever their id. The ghost is not transparent and stays, which
    // leaves the fixture's three items plus one.
    scene->clearActionTransparentPatterns(-2);
    EXPECT_EQ(scene->patternItems().size(), 6);

    scene->clearActionTransparentPatterns(0);
    EXPECT_FALSE(scene->patternItems().contains(conversion));
    EXPECT_TRUE(scene->patternItems().contains(recording));
    EXPECT_EQ(conversion->QGraphicsItem::scene(), nullptr);

    scene->clearActionTransparentPatterns(-1);
    EXPECT_FALSE(scene->patternItems().contains(recording));
    EXPECT_TRUE(scene->patternItems().contains(ghost));
    EXPECT_EQ(scene->patternItems().size(), 4);
    delete conversion;
    delete recording;
}

// Qt fixes a BSP index's depth at its first indexing: an index built again after a removal
// while few items were left would keep a thousand items in a few leaves.
TEST_F(TrackGraphicsSceneTest, TheIndexBuiltAfterARemovalGrowsWithTheItems)
{
    const auto fitting = [this] {
        // The depth wanted for the current number of items: the base-2 logarithm rounded up, and
        // at least 5. With 2 + 1000 items log2 is about 9.97, which gives the 10 expected below.
        return std::max(5, int(std::ceil(std::log2(double(scene->patternItems().size())))));
    };
    PatternBaseGraphicsObject *removed = scene->getPatternItemFor(s0);
    scene->removePatternItem(removed);
    delete removed;
    EXPECT_EQ(scene->itemIndexMethod(), QGraphicsScene::NoIndex);
    // The removal switched the index off, and the work at the end of the step switches it on
    // again. The items() query below then makes Qt build it while two pattern items are left.
    scene->flushStepEndWork();
    ASSERT_EQ(scene->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    // The first indexing, with the few items left.
    EXPECT_FALSE(scene->items(scene->sceneRect()).isEmpty());

    QList<PatternBaseGraphicsObject *> added;
    // Rows 0 and 1 take turns, and each item is 60 ticks long and starts 100 after the one before.
    // Number 501 starts at 50100 on row 1, far from number 0 at 0 and number 999 at 99900.
    for (int i = 0; i < 1000; ++i)
        added.append(itemAt(i % 2, i * 100, i * 100 + 60));
    scene->flushStepEndWork();
    EXPECT_EQ(scene->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    EXPECT_GE(scene->bspTreeDepth(), fitting());
    EXPECT_GE(scene->bspTreeDepth(), 10);
    // Found where they are, and only there.
    const QRectF around = added.at(501)->sceneBoundingRect();
    const QList<QGraphicsItem *> found = scene->items(around, Qt::IntersectsItemBoundingRect);
    EXPECT_TRUE(found.contains(added.at(501)));
    EXPECT_FALSE(found.contains(added.at(0)));
    EXPECT_FALSE(found.contains(added.at(999)));
}

TEST_F(TrackGraphicsSceneTest, AddingTwiceListsOnceAndRemovingTwiceChangesNothing)
{
    PatternBaseGraphicsObject *item = scene->getPatternItemFor(s0);
    s0->setPos(960);
    // Adding a listed item again does not list it twice, but it does bring the item to its
    // pattern's new place at tick 960.
    scene->addPatternItem(item);
    EXPECT_EQ(scene->patternItems().count(item), 1);
    EXPECT_EQ(scene->patternItems().size(), 3);
    EXPECT_DOUBLE_EQ(item->pos().x(), scene->getPaintXForTick(960));

    scene->removePatternItem(item);
    scene->removePatternItem(item);
    // Made for s0 as well but not added, so removing it must leave the list at two items.
    PatternBaseGraphicsObject *stranger = make(s, s0);
    scene->removePatternItem(stranger);
    EXPECT_EQ(scene->patternItems().size(), 2);
    EXPECT_EQ(scene->getPatternItemFor(s0), nullptr);
    delete stranger;
    delete item;
}

TEST_F(TrackGraphicsSceneTest, ADestroyedItemLeavesTheListAndBothIndexes)
{
    auto *conversion = new TransparentItem(scene, state.get(), t, singPattern("c", 0, 60), 0);
    scene->addPatternItem(conversion);
    // Deleted without removePatternItem(), so the destruction itself has to take the item out of
    // the list and the lookups. A pointer left behind would be used by the clearing of transparent
    // items below. The count is 3 + 1 - 2 = 2.
    delete conversion;
    delete scene->getPatternItemFor(s0);
    EXPECT_EQ(scene->patternItems().size(), 2);
    EXPECT_EQ(scene->getPatternItemFor(s0), nullptr);
    scene->clearActionTransparentPatterns(-1);
    EXPECT_EQ(scene->patternItems().size(), 2);

    QPointer<PatternBaseGraphicsObject> other = scene->getPatternItemFor(a0);
    // Unlike removePatternItem(), this deletes the items, which the guarded pointer shows by
    // turning null.
    scene->clearPatternItems();
    EXPECT_TRUE(scene->patternItems().isEmpty());
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(scene->getPatternItemFor(a0), nullptr);
}

// Tracks 0 sing, 1 audio, 2 sing, 3 sing.
TEST_F(TrackGraphicsSceneTest, SelectionQueriesFollowTheItemRules)
{
    addSingTrack("u");
    // The fixture's items go, so each case queries a scene that holds just its own item.
    scene->clearPatternItems();
    const struct
    {
        const char *name;
        std::pair<double, double> ticks;
        std::pair<int, int> tracks;
        // Spans and ranges are half-open: an item from 1920 does not touch a range ending at 1920.
        // A caret at 960 likewise hits the item that starts there but not the one that ends there.
        int track, begin, end;
        // Fully means inside the range and the tracks, partially means any overlap, and strict is
        // partially without fully. The last flag is the partial query with caret lines left out,
        // so it differs from partially in the two caret cases that hit.
        bool fully, partially, strict, partiallyWithoutLine;
    } cases[] = {
        {"inside", {960, 1920}, {1, 2}, 1, 960, 1920, true, true, false, true},
        {"outside the tracks", {960, 1920}, {1, 2}, 3, 960, 1920, false, false, false, false},
        {"touching the end", {960, 1920}, {1, 2}, 1, 1920, 2400, false, false, false, false},
        {"touching the start", {960, 1920}, {1, 2}, 1, 480, 960, false, false, false, false},
        {"overlapping", {960, 1920}, {1, 2}, 2, 1440, 2400, false, true, true, true},
        {"caret at the start", {960, 960}, {1, 1}, 1, 960, 1920, false, true, true, false},
        {"caret at the end", {960, 960}, {1, 1}, 1, 480, 960, false, false, false, false},
        {"caret inside", {960, 960}, {1, 1}, 1, 0, 1920, false, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PatternBaseGraphicsObject *item = itemAt(c.track, c.begin, c.end);
        select(c.ticks, c.tracks);
        EXPECT_EQ(scene->fullySelectedPatternItems().contains(item), c.fully);
        EXPECT_EQ(scene->partiallySelectedPatternItems(true).contains(item), c.partially);
        EXPECT_EQ(scene->strictPartiallySelectedPatternItems(true).contains(item), c.strict);
        EXPECT_EQ(
            scene->partiallySelectedPatternItems(false).contains(item), c.partiallyWithoutLine);
        scene->clearPatternItems();
    }
}

TEST_F(TrackGraphicsSceneTest, QueriesAnswerInListOrder)
{
    select({0, 5760}, {0, 1});
    // The order is that of the item list and not of time: a0 starts at 960, before s1 at 3840, and
    // still comes last.
    const QList<PatternBaseGraphicsObject *> expected {
        scene->getPatternItemFor(s0), scene->getPatternItemFor(s1), scene->getPatternItemFor(a0)};
    EXPECT_EQ(scene->fullySelectedPatternItems(), expected);
    EXPECT_EQ(scene->partiallySelectedPatternItems(true), expected);
}

TEST_F(TrackGraphicsSceneTest, SyncSelectsOnlyFullySelectedItems)
{
    // Selected beforehand and outside the range, so the sync has to deselect it as well as select
    // s0.
    scene->getPatternItemFor(s1)->setSelected(true);
    // s0 [0, 1920) lies inside; a0 [960, 2880) only overlaps.
    select({0, 2000}, {0, 1});
    scene->syncPatternSelectedStateWithSelectionRange();
    EXPECT_EQ(scene->selectedPatternItems(),
        QList<PatternBaseGraphicsObject *> {scene->getPatternItemFor(s0)});
}

TEST_F(TrackGraphicsSceneTest, TheRangeEnclosesTheSelectedItems)
{
    scene->getPatternItemFor(s0)->setSelected(true);
    scene->getPatternItemFor(a0)->setSelected(true);
    // s0 [0,1920) on row 0 and a0 [960,2880) on row 1 join to the ticks 0 to 2880 and the rows 0
    // to 1.
    scene->buildSelectionRangeFromPatternSelectedState();
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 2880.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 1));
}

TEST_F(TrackGraphicsSceneTest, WithNothingSelectedACaretLineStaysAndARangeIsCleared)
{
    // With no item selected, a line of zero length is kept as it is, so the caret does not lose
    // its place.
    select({960, 960}, {1, 1});
    scene->buildSelectionRangeFromPatternSelectedState();
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(960.0, 960.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(1, 1));

    // A real range without selected items is dropped instead: the ticks become (0, 0) and the
    // tracks (-1, -1), which stands for none.
    select({960, 1920}, {1, 2});
    scene->buildSelectionRangeFromPatternSelectedState();
    EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(state->verticalSelection(), std::make_pair(-1, -1));
}

TEST_F(TrackGraphicsSceneTest, APreviewTrackRangeIsOrderedAndClampedToTheTracks)
{
    addSingTrack("u");
    state->setVerticalSelection({0, 0});
    QSignalSpy changed(scene, &TrackGraphicsScene::previewVerticalSelectionChanged);
    // With four tracks the last row is 3, so {5, 2} is ordered to (2, 5) and then clamped to (2,
    // 3). The view range shows the preview while there is one and the state's own range otherwise.
    scene->setPreviewVerticalSelection({5, 2});
    EXPECT_EQ(scene->previewVerticalSelection(), std::make_pair(2, 3));
    EXPECT_EQ(scene->viewVerticalSelection(), std::make_pair(2, 3));
    scene->setPreviewVerticalSelection({3, 2});
    EXPECT_EQ(changed.size(), 1);

    // Stores the pair as given, neither ordered nor clamped. The signals add up to three: the
    // first preview, this call and the discard. {3, 2} sent none, since it orders to the (2, 3)
    // already there.
    scene->doSetPreviewVerticalSelection({5, 2});
    EXPECT_EQ(scene->previewVerticalSelection(), std::make_pair(5, 2));
    scene->discardPreviewVerticalSelection();
    EXPECT_EQ(scene->previewVerticalSelection(), std::make_pair(-1, -1));
    EXPECT_EQ(scene->viewVerticalSelection(), std::make_pair(0, 0));
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(TrackGraphicsSceneTest, APreviewTrackRangeWithoutTracksIsNone)
{
    scene->clearPatternItems();
    while (Project::instance()->trackCount() > 0)
        Project::instance()->deleteTrack(0);
    // There is no row to clamp to, so the preview has to become none instead of a pair such as (0,
    // -1).
    scene->setPreviewVerticalSelection({5, 2});
    EXPECT_EQ(scene->previewVerticalSelection(), std::make_pair(-1, -1));
    EXPECT_FALSE(scene->hasPreviewVerticalSelection());
}

TEST_F(TrackGraphicsSceneTest, TheDragSourceAnnouncesChangesAndHoldsThePlaybackShortcut)
{
    QSignalSpy changed(scene, &TrackGraphicsScene::currPatternDragActionTargetChanged);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    ASSERT_TRUE(engine);
    // The first answer after an earlier test's scene is gone refuses once for it.
    engine->canProcessPlaybackShortcut();
    ASSERT_TRUE(engine->canProcessPlaybackShortcut());
    QPointer<PatternBaseGraphicsObject> source = scene->getPatternItemFor(s0);
    scene->setCurrPatternDragActionSource(source);
    // Another guarded pointer to the same item counts as no change, so the signal is sent once.
    scene->setCurrPatternDragActionSource(QPointer<PatternBaseGraphicsObject>(source.data()));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(engine->canProcessPlaybackShortcut());

    // The item dies without the source being reset. The engine must accept the shortcut again by
    // itself, or playback would stay blocked after a drag whose item is gone.
    delete source.data();
    EXPECT_TRUE(engine->canProcessPlaybackShortcut());
    // A gone item counts as none: clearing the source changes nothing.
    scene->resetCurrPatternDragActionSource();
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(TrackGraphicsSceneTest, HooksMeasureTrackRowsAndTheSelection)
{
    const double h = scene->scaleCalcY()->trackHeight();
    // Three tracks and one spare row below them.
    EXPECT_DOUBLE_EQ(scene->sceneRectHeightProvider(), 4 * h);

    select({960, 1920}, {1, 2});
    const double x0 = scene->getPaintXForTick(960);
    const double x1 = scene->getPaintXForTick(1920);
    const QRectF selection = scene->selectionRangeRectToDraw();
    // Rows 1 and 2 start at h and are 2h high, while the width comes from the two ticks.
    EXPECT_EQ(selection, QRectF(x0, h, x1 - x0, 2 * h));
    // The preview replaces the rows but not the ticks: the rectangle moves to row 0 with the same
    // x and width.
    scene->setPreviewVerticalSelection({0, 0});
    EXPECT_EQ(scene->selectionRangeRectToDraw(), QRectF(x0, 0, x1 - x0, h));
    scene->discardPreviewVerticalSelection();

    // One unit right of the range's start, over the full height. It is cut to the selected rows,
    // from h to 3h, and a line one unit past the end gives nothing.
    const QLineF inside(x0 + 1, 0, x0 + 1, 4 * h);
    EXPECT_EQ(scene->invertedPlayheadProvider(0, inside),
        QList<QLineF> {QLineF(x0 + 1, h, x0 + 1, 3 * h)});
    EXPECT_TRUE(scene->invertedPlayheadProvider(0, QLineF(x1 + 1, 0, x1 + 1, 4 * h)).isEmpty());

    // The caret's width comes from the style, with 1 as the least, so a style that reports 0 still
    // gives a visible caret.
    const int cursor = std::max(1, scene->style()->pixelMetric(QStyle::PM_TextCursorWidth));
    EXPECT_EQ(scene->getCaretRect(2, 960), QRectF(x0, 2 * h, cursor, h));

    scene->clearPatternItems();
    while (Project::instance()->trackCount() > 0)
        Project::instance()->deleteTrack(0);
    // Without tracks the spare row alone remains, so the height does not fall to 0.
    EXPECT_DOUBLE_EQ(scene->sceneRectHeightProvider(), h);
}

TEST_F(TrackGraphicsSceneTest, EveryTrackRowHasItsBlackBottomEdge)
{
    scene->syncSceneRect();
    const int h = scene->scaleCalcY()->trackHeight();
    QImage image(200, 4 * h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target have the same size, so one scene unit is one pixel and the edge below row
    // n is found at y = n * h.
    scene->render(&painter, QRectF(image.rect()), QRectF(0, 0, 200, 4 * h));
    painter.end();
    // x 10 lies between grid lines.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(QColor(image.pixel(10, row * h)), QColor(Qt::black)) << row;
    // The fourth row has no track. Its middle must not be black, which shows that the edges above
    // are lines and not a black picture.
    EXPECT_NE(QColor(image.pixel(10, 3 * h + h / 2)), QColor(Qt::black));
}

// Selected tracks lie under a translucent band; painting their rows in the band's colours
// instead must give the very pixels of the band blended over them: across the whole rows and
// cut by the painted area, over a selection range and the grid, and where the band falls on
// part of a pixel.
TEST_F(TrackGraphicsSceneTest, SelectedTrackRowsAreTheBandBlendedOverThem)
{
    // The rows alone: items paint over the band.
    scene->clearPatternItems();
    while (Project::instance()->trackCount() < 5)
        addSingTrack(QStringLiteral("more"));
    scene->syncSceneRect();
    const int h = scene->scaleCalcY()->trackHeight();
    const struct
    {
        const char *name;
        QSet<int> tracks;
        std::pair<double, double> range;
        // Each source is as large as the image, so nothing is scaled and just the origin moves.
        // The origin (0.5, 0.25) puts the band's edges between pixels.
        QRectF source;
    } cases[] = {
        {"one track", {1}, {-1, -1}, QRectF(0, 0, 300, 4.0 * h)},
        {"adjacent tracks over a range", {0, 1, 2}, {480, 2400}, QRectF(0, 0, 300, 4.0 * h)},
        {"apart, cut at the top", {1, 3}, {0, 1920}, QRectF(20, h / 2.0, 300, 4.0 * h)},
        {"a band of two rows", {0, 2}, {-1, -1}, QRectF(0, h - 2.0, 300, 4.0 * h)},
        {"on part of a pixel", {1, 2}, {960, 1440}, QRectF(0.5, 0.25, 300, 4.0 * h)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The range first: a track range selects its tracks.
        select(c.range, {0, 4});
        // select() has just selected the tracks 0 to 4, so they are deselected to render the plain
        // rows first.
        state->setSelectedTrackIDs({});
        const auto render = [&] {
            QImage image(300, 4 * h, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            scene->render(&painter, QRectF(image.rect()), c.source);
            return image;
        };
        // The reference is the unselected picture with the band painted over it by hand. The
        // second rendering, with the tracks selected, has to match it.
        QImage expected = render();
        {
            const QRectF area = scene->sceneRectEx();
            QPainter painter(&expected);
            // Moves the painter to the source's origin, so the bands can be given in scene
            // coordinates.
            painter.translate(-c.source.topLeft());
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x64, 0x68, 0x76));
            // At 0.2 a white pixel's red becomes 255 * 0.8 + 100 * 0.2 = 224. Colour and opacity
            // must be those the scene uses for its selected rows, or the comparison fails.
            painter.setOpacity(0.2);
            for (int index : c.tracks)
                painter.drawRect(QRectF(area.x(), scene->scaleCalcY()->getPaintYForTrackIndex(index),
                    scene->sceneRect().width(), h));
        }
        state->setSelectedTrackIDs(c.tracks);
        const QImage drawn = render();
        // The caret paints over the band.
        const QRect caret
            = scene->TimelineGraphicsScene::getCaretRect()
                  .translated(-c.source.topLeft())
                  .toAlignedRect()
                  .adjusted(-1, -1, 1, 1);
        // Pixels in the caret's rectangle, widened by one on each side, are left out. Elsewhere a
        // difference of one level in one channel already counts.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += !caret.contains(QPoint(x, y)) && drawn.pixel(x, y) != expected.pixel(x, y)
                    ? 1
                    : 0;
        EXPECT_EQ(differing, 0);
    }
    state->setSelectedTrackIDs({});
}

TEST_F(TrackGraphicsSceneTest, AnAddedTrackGetsItemsAndItsPatternsAreAnnouncedNextTurn)
{
    auto track = singTrack("n");
    const auto first = singPattern("n0", 0, 60);
    const auto second = singPattern("n1", 1920, 62);
    track->appendPattern(first);
    track->appendPattern(second);
    Project::instance()->addTrack(track);
    QSignalSpy announced(state.get(), &TrackViewState::patternAdded);

    // Sent by hand, with false for a track that is new and not moved. The items exist as soon as
    // the call returns, but the patterns are announced later, from the event loop.
    emit state->trackAdded(track, false);
    ASSERT_TRUE(scene->getPatternItemFor(first));
    ASSERT_TRUE(scene->getPatternItemFor(second));
    EXPECT_EQ(announced.size(), 0);
    EXPECT_TRUE(qovtest::waitUntil([&] { return announced.size() == 2; })) << announced.size();
    // The announcements follow the order of the patterns in the track, and their second argument
    // is the pattern.
    EXPECT_EQ(announced.at(0).at(1).value<std::shared_ptr<BasePattern>>(),
        std::shared_ptr<BasePattern>(first));

    // Announced again, the track keeps its items.
    PatternBaseGraphicsObject *item = scene->getPatternItemFor(first);
    emit state->trackAdded(track, false);
    EXPECT_EQ(scene->getPatternItemFor(first), item);
}

TEST_F(TrackGraphicsSceneTest, AMovedTrackKeepsItsItemsAndARemovedOneLosesThem)
{
    QPointer<PatternBaseGraphicsObject> item = scene->getPatternItemFor(s0);
    // True on both signals marks a move, so the item must survive the removal and be the same
    // object afterwards, not a new one for s0.
    emit state->trackRemoved(s, 0, true);
    emit state->trackAdded(s, true);
    EXPECT_EQ(scene->getPatternItemFor(s0), item.data());

    // With false the track is really gone: its items are deleted, s1's included, while a0 on the
    // other track keeps its own.
    emit state->trackRemoved(s, 0, false);
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(scene->getPatternItemFor(s1), nullptr);
    EXPECT_TRUE(scene->getPatternItemFor(a0));
}

} // namespace
} // namespace arrangement_test
