// Previews of the arrangement: the room a placed item makes on its track, the sections an
// item keeps around inner cuts, and the commit of all previews as one exact undo step (or
// none), against the arrangement fixture's live project.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/LogCapture.h"

namespace arrangement_test {
namespace {

using Spans = QList<std::pair<int, int>>;

// Tests stage edits with place(), which only sets up previews. The project changes when
// commitPreviews() makes an undo step and that step runs. Checks read either the previewing items
// or the project through record() and spans().
class PreviewCommitTest : public ArrangementFixture
{
protected:
    // Previews the item with its visible span at [begin, end) on the track row, the clip
    // starting at the pattern's origin.
    static void place(PatternBaseGraphicsObject *it, int trackIndex, int begin, int end)
    {
        // The preview has to be open before its fields are set, and updatePosition() comes last so
        // that it sees them all. place(it, 0, 960, 1440) gives preview position 960 and clip
        // length 480 on row 0.
        it->beginPreview();
        it->setPreviewClipPos(0);
        it->setPreviewPos(begin);
        it->setPreviewClipDur(end - begin);
        it->setPreviewTrackIndex(trackIndex);
        it->updatePosition();
    }

    // Commits, then checks that undo gives back the starting project and redo the commit's.
    void expectExactUndoRedo(const QByteArray &before)
    {
        // The check against the starting record stops a commit that changed nothing from passing.
        // The helper ends with the step redone, so a caller that wants the starting project again
        // has to undo once more.
        const QByteArray after = record();
        ASSERT_NE(after, before);
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
        RIRUndoStack::instance()->redo();
        EXPECT_EQ(record(), after);
    }
};

// S is s1's item placed on row 0 over G, s0's item at [0, 1920).
TEST_F(PreviewCommitTest, APlacedItemDeletesOrCutsItsNeighbourKeepingAtLeastFifteenTicks)
{
    // What is left of G decides the outcome. An S ending at 1905 leaves 1920 - 1905 = 15 ticks and
    // G is trimmed to [1905, 1920); one ending at 1910 leaves 10, so G is marked deleted and its
    // span stays [0, 1920). An S that lies inside keeps G's outer span and is noted as an inner
    // clip instead.
    const struct
    {
        const char *name;
        int s0;
        int s1;
        bool gSelected;
        bool previews;
        bool deleted;
        std::pair<int, int> span;
        Spans innerClips;
    } cases[] = {
        {"same span", 0, 1920, false, true, true, {0, 1920}, {}},
        {"left part, 20 left", 0, 1900, false, true, false, {1900, 1920}, {}},
        {"left part, 15 left", 0, 1905, false, true, false, {1905, 1920}, {}},
        {"left part, 10 left", 0, 1910, false, true, true, {0, 1920}, {}},
        {"right part, 20 left", 20, 2500, false, true, false, {0, 20}, {}},
        {"right part, 10 left", 10, 2500, false, true, true, {0, 1920}, {}},
        {"inside", 960, 1440, false, true, false, {0, 1920}, {{960, 1440}}},
        {"touches the end", 1920, 3000, false, false, false, {0, 1920}, {}},
        {"selected neighbour", 0, 1920, true, false, false, {0, 1920}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PatternBaseGraphicsObject *g = item(s0);
        PatternBaseGraphicsObject *sItem = item(s1);
        // A selected item counts as moving along with the placed one, so it is neither cut nor
        // deleted, even when both have the same span.
        g->setSelected(c.gSelected);
        place(sItem, 0, c.s0, c.s1);
        sItem->previewExclusive();
        EXPECT_EQ(g->isPreview(), c.previews);
        EXPECT_EQ(g->previewDeleted(), c.deleted);
        EXPECT_EQ(std::make_pair(g->viewPos(false), g->viewEnd(false)), c.span);
        // Inner clips mean something only while the item previews.
        if (g->isPreview())
            EXPECT_EQ(g->previewInnerClips(), c.innerClips);
        // The cases share one fixture, so the cut and the selection of this case are taken back
        // before the next one places S again.
        scene->discardPreviews();
        g->setSelected(false);
    }
}

// The neighbours to cut have to be found by preview row, not by what touches on screen. The
// assertion that both items collide makes sure the overlap is really there before the row check is
// tried.
TEST_F(PreviewCommitTest, ItemsOfTheNeighbourRowAreUntouchedAtHalfZoom)
{
    // At half height the item rectangles of rows 0 and 1 overlap on screen.
    scene->scaleCalcY()->setScaleFactor(0.5);
    PatternBaseGraphicsObject *sItem = item(s1);
    sItem->setSelected(true);
    place(sItem, 0, 960, 1440);
    ASSERT_TRUE(sItem->collidesWithItem(item(a0)));
    // The mark on the placed item is expected to pass to the neighbour it cuts, s0, and not to a0,
    // which it merely overlaps on screen.
    sItem->setIsClipActionTgt(true);

    sItem->previewExclusive();
    EXPECT_FALSE(item(a0)->isPreview());
    EXPECT_FALSE(item(a0)->isClipActionTgt());
    EXPECT_EQ(item(s0)->previewInnerClips(), Spans({{960, 1440}}));
    EXPECT_TRUE(item(s0)->isClipActionTgt());
}

// The result lists the part before the first clip, then the part after the last, and only then the
// gaps between clips. Clips {2000, 2500} and {500, 1000} are taken in order of start and give [0,
// 500), [2500, 3000), then [1000, 2000).
TEST_F(PreviewCommitTest, SectionsAreTheSpansTheInnerClipsLeaveOfAtLeastFifteenTicks)
{
    const struct
    {
        const char *name;
        Spans clips;
        Spans sections;
        // The warning is due when a clip ends after the next one starts, as with 2000 > 1500 in
        // the overlapping case. Sections are still returned then, without the doubtful gap.
        bool warns;
    } cases[] = {
        {"none", {}, {}, false},
        {"one in the middle", {{1000, 2000}}, {{0, 1000}, {2000, 3000}}, false},
        {"ending 10 before the end", {{1000, 2990}}, {{0, 1000}}, false},
        {"starting at the start", {{0, 1000}}, {{1000, 3000}}, false},
        {"two, unsorted", {{2000, 2500}, {500, 1000}}, {{0, 500}, {2500, 3000}, {1000, 2000}},
            false},
        {"overlapping", {{1000, 2000}, {1500, 2500}}, {{0, 1000}, {2500, 3000}}, true},
        {"nested in an earlier one", {{500, 2500}, {1000, 1200}, {1400, 1600}},
            {{0, 500}, {2500, 3000}}, true},
        {"reaching past the span", {{-100, 200}, {2800, 3500}}, {{200, 2800}}, false},
    };
    PatternBaseGraphicsObject *g = item(s0);
    // The preview may be longer than the item's own 1920 ticks. With a span of [0, 3000), a clip
    // ending at 2990 leaves 10 ticks, too few for a section.
    place(g, 0, 0, 3000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a warning from an earlier case out of this one's
        // check.
        LogCapture log;
        g->setPreviewInnerClips(c.clips);
        EXPECT_EQ(g->getValidSectionsInPreview(), c.sections);
        EXPECT_EQ(log.contains("curr.second > next.first"), c.warns);
    }
}

TEST_F(PreviewCommitTest, AnItemPlacedInsideAnotherSplitsItInOneExactStep)
{
    const QByteArray before = record();
    PatternBaseGraphicsObject *sItem = item(s1);
    sItem->setSelected(true);
    place(sItem, 0, 960, 1440);
    sItem->previewExclusive();

    // The spy is connected before the commit, since it counts only signals sent after it exists.
    QSignalSpy removed(state.get(), &TrackViewState::patternRemoved);
    // With a null parent the commit pushes its own step, so the split is already in the project
    // when this returns.
    ASSERT_TRUE(scene->commitPreviews(nullptr));
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_EQ(removed.count(), 1);
    // The text follows the order of the track's list and not time: s1 comes first although the
    // left piece of s0 starts at 0.
    EXPECT_EQ(spans(s), "s1[960,1440) s0[0,960) s0[1440,1920)");
    // Both pieces keep the origin and the content of the pattern they come from.
    s->foreachPattern([](std::shared_ptr<BasePattern> p) {
        // Both pieces carry the name s0, so both are checked. They differ only in their clip
        // bounds: the right piece shows [1440, 1920) of a pattern that still starts at 0 and lasts
        // 1920 ticks.
        if (p->rawName() == "s0") {
            EXPECT_EQ(p->pos(), 0);
            EXPECT_EQ(p->dur(), 1920);
        }
    });
    EXPECT_EQ(itemsText(), "a0@a s0@s s0@s s1@s");
    // The selected item that committed is the current pattern.
    EXPECT_EQ(state->currentPattern(), s1);
    for (PatternBaseGraphicsObject *it : scene->patternItems())
        EXPECT_FALSE(it->isPreview());
    expectExactUndoRedo(before);
}

TEST_F(PreviewCommitTest, APatternCoveredByOneMovedItemAndCutInsideByAnotherIsDeletedWhole)
{
    const auto c = singPattern("c", 6000, 60);
    s->appendPattern(c);
    addItem(s, c);
    // Recorded after c joined the track, so undo is compared with a project that already holds c.
    const QByteArray before = record();
    // Moved together, so they do not cut each other: s0 covers c, s1 lies inside it.
    PatternBaseGraphicsObject *cover = item(s0);
    PatternBaseGraphicsObject *inside = item(s1);
    cover->setSelected(true);
    inside->setSelected(true);
    place(cover, 0, 6000, 7920);
    place(inside, 0, 6400, 6800);
    // The item inside goes first and leaves an inner clip on c, then the cover marks c deleted
    // without clearing that clip. The commit meets both states and has to let the deletion win, or
    // a piece such as [6000, 6400) would remain.
    inside->previewExclusive();
    cover->previewExclusive();
    ASSERT_EQ(item(c)->previewInnerClips(), Spans({{6400, 6800}}));
    ASSERT_TRUE(item(c)->previewDeleted());

    ASSERT_TRUE(scene->commitPreviews(nullptr));
    EXPECT_EQ(spans(s), "s0[6000,7920) s1[6400,6800)");
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    expectExactUndoRedo(before);
}

TEST_F(PreviewCommitTest, ItemsPlacedPastTheLastTrackGetPreparedTracksInRowOrder)
{
    // The fixture has rows 0 to 2, so rows 3 and 4 do not exist yet. Two items on row 3 share one
    // new track, which makes 4 tracks; items on rows 4 and 3 need two, which makes 5.
    const struct
    {
        const char *name;
        int s0Row;
        int s1Row;
        int trackCount;
        std::string row3;
        std::string row4;
    } cases[] = {
        {"same row", 3, 3, 4, "s0 s1", ""},
        // s0 stands first in the list, yet row 3 is made and filled first.
        {"two rows", 4, 3, 5, "s1", "s0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = record();
        place(item(s0), c.s0Row, 0, 1920);
        place(item(s1), c.s1Row, 3840, 5760);
        ASSERT_TRUE(scene->commitPreviews(nullptr));
        Project *project = Project::instance();
        ASSERT_EQ(project->trackCount(), c.trackCount);
        EXPECT_EQ(patternNames(s), "");
        const auto row = [project](int i) {
            return std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(i));
        };
        ASSERT_TRUE(std::dynamic_pointer_cast<SingTrack>(row(3)));
        EXPECT_EQ(patternNames(row(3)), c.row3);
        // Row 4 exists only in the case that made two tracks.
        if (c.trackCount > 4)
            EXPECT_EQ(patternNames(row(4)), c.row4);
        expectExactUndoRedo(before);
        // The helper left the step redone. Undoing it again takes the new tracks away for the next
        // case, and clearing the stack drops the step still waiting to be redone.
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
        RIRUndoStack::instance()->clear();
    }
}

TEST_F(PreviewCommitTest, ARefusedCommitDropsEveryPreviewAndTheItemsTheEditMade)
{
    const QByteArray before = record();
    // This preview could be committed by itself. It is here to show that one refused item makes
    // the whole commit fail.
    place(item(s1), 0, 960, 2880);
    // A pasted pattern whose end would pass 900 seconds (864000 ticks at 120 bpm).
    const auto pasted = singPattern("p", 0, 60);
    // The pattern gets an item in the scene but is not appended to track t, so the project record
    // stays as it was before the item was made.
    addItem(t, pasted);
    QPointer<PatternBaseGraphicsObject> made = item(pasted);
    place(made, 2, 863000, 865000);
    EXPECT_FALSE(scene->canCommitPreview());

    EXPECT_FALSE(scene->commitPreviews(nullptr));
    EXPECT_FALSE(item(s1)->isPreview());
    EXPECT_FALSE(scene->patternItems().contains(made.data()));
    // The refused commit takes the item out of the scene's list at once, but the object itself
    // goes only when deferred deletes are flushed. The QPointer turns null at that moment.
    flushDeletes();
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");

    // Nothing previewing: nothing to commit.
    EXPECT_FALSE(scene->commitPreviews(nullptr));
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(PreviewCommitTest, ACommitStartedDuringTheCommitsPushIsRefused)
{
    place(item(s1), 2, 3840, 5760);
    // Starting from true makes the test fail both when the inner commit is accepted and when the
    // signal never fires.
    bool nested = true;
    LogCapture log;
    // The slot runs directly inside the signal, while the outer commit is still pushing its step.
    QObject::connect(state.get(), &TrackViewState::patternAdded, scene,
        [this, &nested] { nested = scene->commitPreviews(nullptr); });
    ASSERT_TRUE(scene->commitPreviews(nullptr));
    EXPECT_FALSE(nested);
    EXPECT_TRUE(log.contains("commitPreviews called within a commitPreviews session!!"));
    EXPECT_FALSE(scene->commitSessionActive());
    EXPECT_EQ(patternNames(t), "s1");
    EXPECT_EQ(patternNames(s), "s0");
}

TEST_F(PreviewCommitTest, WithTheCallersParentNothingChangesUntilItIsPushed)
{
    const QByteArray before = record();
    place(item(s1), 0, 4800, 6720);
    scene->setPreviewVerticalSelection({0, 1});
    // The spy is made after the preview selection is set, so the one signal it counts comes from
    // the commit.
    QSignalSpy previewTracks(scene, &TrackGraphicsScene::previewVerticalSelectionChanged);
    auto *parent = new QUndoCommand;
    ASSERT_TRUE(scene->commitPreviews(parent));
    EXPECT_EQ(record(), before);
    EXPECT_EQ(parent->childCount(), 1);
    // The previewed track selection is already in the state before the push, while the pattern
    // move still waits in the parent command.
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 1));
    EXPECT_EQ(previewTracks.count(), 1);
    // Pushing runs the parent's child command and hands the parent over to the stack.
    RIRUndoStack::instance()->push(parent);
    EXPECT_EQ(spans(s), "s0[0,1920) s1[4800,6720)");
    expectExactUndoRedo(before);
}

TEST_F(PreviewCommitTest, TheGhostOfADragNeitherCommitsNorIsDeleted)
{
    QPointer<PatternBaseGraphicsObject> ghost = item(s1)->clone();
    // This mark sets the ghost apart from ordinary previews. Without it, its preview at 0 would
    // count as an edit of its own and lie over s0, which is expected to stay [0, 1920).
    ghost->setIsDragActionPreviewSrc(true);
    scene->addPatternItem(ghost);
    ghost->beginPreview();
    ghost->setPreviewPos(0);
    item(s1)->setSelected(true);
    place(item(s1), 2, 3840, 5760);

    ASSERT_TRUE(scene->commitPreviews(nullptr));
    flushDeletes();
    ASSERT_FALSE(ghost.isNull());
    EXPECT_TRUE(scene->patternItems().contains(ghost.data()));
    EXPECT_TRUE(ghost->isPreview());
    EXPECT_EQ(spans(s), "s0[0,1920)");
    EXPECT_EQ(spans(t), "s1[3840,5760)");

    // Discarding also passes over the ghost, which stays in preview. The test made it, so the test
    // takes it out of the scene and deletes it.
    scene->discardPreviews();
    flushDeletes();
    ASSERT_FALSE(ghost.isNull());
    EXPECT_TRUE(ghost->isPreview());
    scene->removePatternItem(ghost);
    delete ghost.data();
}

} // namespace
} // namespace arrangement_test
