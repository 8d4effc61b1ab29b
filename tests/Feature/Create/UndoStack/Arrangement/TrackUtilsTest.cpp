/*
 * Checks two track helpers against the shared arrangement: one queues the commands that make a
 * track fit for a pattern, the other picks the visually first pattern among graphics items. The
 * first is judged by the children it adds to a parent command, then by the tracks after push and
 * undo.
 */
#include <gtest/gtest.h>

#include <QUndoCommand>

#include <memory>

#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace {

using TrackUtilsTest = arrangement_test::ArrangementFixture;

} // namespace

TEST_F(TrackUtilsTest, PreparingATrackForAnAudioPattern)
{
    // Tracks: 0 sing "s" (two patterns), 1 audio "a", 2 sing "t" (empty).
    const struct
    {
        const char *name;
        int index;
        int children;
        bool audioAfter;
        const char *trackName;
    } cases[] = {
        {"past the last track", 3, 1, true, ""},
        {"empty track of the other kind", 2, 2, true, "t"},
        {"track of the same kind", 1, 0, true, "a"},
        {"non-empty track of the other kind", 0, 0, false, "s"},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        stack->clear();
        auto *parent = new QUndoCommand();
        // Children do nothing until their parent is pushed, so their count is read before the push
        // and the track is looked up after it.
        TrackUtils::prepareTrackFor(c.index, audioPattern("n", 0), state.get(), parent);
        EXPECT_EQ(parent->childCount(), c.children) << c.name;
        stack->push(parent);
        const auto track = Project::instance()->getTrackAt(c.index);
        ASSERT_TRUE(track) << c.name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<AudioTrack>(track)), c.audioAfter) << c.name;
        EXPECT_EQ(track->rawName().toStdString(), c.trackName) << c.name;
        stack->undo();
        EXPECT_EQ(Project::instance()->trackCount(), 3) << c.name;
    }
}

TEST_F(TrackUtilsTest, TheVisuallyFirstPatternIsOnTheLowestTrack)
{
    // An item whose pattern its track does not hold (here: never added) names no pattern.
    const std::unique_ptr<PatternBaseGraphicsObject> orphan(PatternGraphicsObjectFactory::create(
        scene->scaleCalcX(), scene->scaleCalcY(), state.get(), s, singPattern("x", 0, 60)));
    PatternBaseGraphicsObject *const itemS0 = scene->getPatternItemFor(s0);
    PatternBaseGraphicsObject *const itemS1 = scene->getPatternItemFor(s1);
    PatternBaseGraphicsObject *const itemA0 = scene->getPatternItemFor(a0);
    const struct
    {
        const char *name;
        QList<PatternBaseGraphicsObject *> items;
        // Track index, then pattern index on that track; both are -1 when no item gives a pattern.
        std::pair<int, int> first;
    } cases[] = {
        {"none", {}, {-1, -1}},
        // a0 starts before s1, but s1 is on the lower track index.
        {"lower track wins over earlier start", {itemA0, itemS1}, {0, 1}},
        {"earliest on that track", {itemS1, itemA0, itemS0}, {0, 0}},
        {"orphan passed over", {orphan.get(), itemA0}, {1, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackUtils::findVisualFirstPatternIn(c.items), c.first) << c.name;
}
