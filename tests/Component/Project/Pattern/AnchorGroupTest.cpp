/*
 * Covers a single anchor and a group of anchors along the tick axis. Every edit is checked in up
 * to three places: the group's own anchors, the records added to the caller's change list, and the
 * callback that reports a span the group has newly grown over. Record types are compared as
 * numbers: in these tests 1 goes with an inserted anchor, 2 with a deleted one and 7 with a
 * changed selection. The order of the records matters, since a replacement is a deletion followed
 * by an insertion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnchorTestSupport.h"
#include "Component/Project/Pattern/AnchorGroup.h"

using namespace anchortest;

namespace {

struct Span
{
    double from;
    double to;
};

// A group whose callback only notes the spans it is given.
struct RecordingGroup
{
    // The callback captures this, so a copied or moved RecordingGroup would go on writing to the
    // spans of the first object.
    explicit RecordingGroup(const QList<AnchorUIInfo> &anchors)
        : group(anchors, [this](double from, double to, QList<AnchorChangeInfo *> *) {
            spans.append({from, to});
        })
    { }

    // Declared before the group so that it already exists when the callback is handed over.
    QList<Span> spans;
    AnchorGroup group;
};

TEST(AnchorTest, EqualityIsFuzzyOnPositionAndPitchOnly)
{
    // The tolerance grows with the value: at 100 a difference of 1e-11 is still equal and 1e-9 is
    // not. Mode and selection differ in the first comparison and must not count.
    const Anchor a(AnchorUIInfo(100, 60, 1, true));
    EXPECT_EQ(a, Anchor(AnchorInfo(100 + 1e-11, 60, 2)));
    EXPECT_NE(a, Anchor(AnchorInfo(100 + 1e-9, 60, 1)));
    EXPECT_NE(a, Anchor(AnchorInfo(100, 60.001, 1)));
    // At exactly zero the tolerance is absolute.
    EXPECT_EQ(Anchor(AnchorInfo(0, 60, 0)), Anchor(AnchorInfo(1e-13, 60, 0)));
    // The same 1e-11 that passed at position 100 is a real difference here.
    EXPECT_NE(Anchor(AnchorInfo(0, 60, 0)), Anchor(AnchorInfo(1e-11, 60, 0)));
}

TEST(AnchorTest, ChangeKeepsSelection)
{
    Anchor a(AnchorUIInfo(10, 60, 1, true));
    // Position, pitch and mode are replaced together. The selection belongs to the anchor and is
    // not part of what change is given.
    a.change(AnchorInfo(20, 62, 2));
    EXPECT_EQ(a.pos(), 20);
    EXPECT_EQ(a.pitch(), 62);
    EXPECT_EQ(a.mode(), 2);
    EXPECT_TRUE(a.selected());
    EXPECT_FALSE(Anchor(AnchorInfo(1, 2, 1)).selected());
}

TEST(AnchorGroupTest, InsertIntoEmptyGroupCallsNoCallback)
{
    RecordingGroup g({});
    ChangeList changes;
    // After the anchor come whether it may replace one it lands on, the group index to write into
    // the records, whether the callback may be called, and the change list. A first anchor spans
    // nothing, so there is no span to report.
    EXPECT_EQ(g.group.insert(AnchorUIInfo(40, 60, 0, false), false, 0, true, changes.list()), 0);
    EXPECT_EQ(g.group.size(), 1);
    EXPECT_TRUE(g.spans.isEmpty());
    EXPECT_EQ(changes.types(), QList<int>({1}));
}

TEST(AnchorGroupTest, InsertOntoAnchorWithinTolerance)
{
    {
        // 103 is 3 ticks from the anchor at 100 and counts as landing on it. Without replacing,
        // the anchor in place is kept and its index comes back complemented: ~1 means that anchor
        // 1 was hit and nothing was inserted.
        RecordingGroup g(points({{0, 60}, {100, 62}}));
        ChangeList changes;
        EXPECT_EQ(
            g.group.insert(AnchorUIInfo(103, 70, 0, false), false, 3, true, changes.list()), ~1LL);
        EXPECT_EQ(positions(g.group.uiinfo()), QList<double>({0, 100}));
        EXPECT_EQ(g.group.at(1).pitch(), 62);
        EXPECT_TRUE(changes.records.isEmpty());
    }
    {
        RecordingGroup g(points({{0, 60}, {100, 62}}));
        ChangeList changes;
        EXPECT_EQ(
            g.group.insert(AnchorUIInfo(103, 70, 0, false), true, 3, true, changes.list()), 1);
        EXPECT_EQ(positions(g.group.uiinfo()), QList<double>({0, 103}));
        ASSERT_EQ(changes.types(), QList<int>({2, 1}));
        EXPECT_EQ(changes.as<AnchorDeletePointInfo>(0)->groupIndex, 3);
        EXPECT_EQ(changes.as<AnchorDeletePointInfo>(0)->pointIndex, 1);
        EXPECT_EQ(changes.as<AnchorDeletePointInfo>(0)->anchor.pos, 100);
        EXPECT_EQ(changes.as<AnchorInsertPointInfo>(1)->pointIndex, 1);
        EXPECT_EQ(changes.as<AnchorInsertPointInfo>(1)->anchor.pitch, 70);
        // Replacing an end anchor counts as growing there.
        ASSERT_EQ(g.spans.size(), 1);
        // With the anchor at 100 deleted, the group holds just the one at 0, so 103 is its second
        // anchor and the whole span is new.
        EXPECT_EQ(g.spans[0].from, 0);
        EXPECT_EQ(g.spans[0].to, 103);
    }
}

TEST(AnchorGroupTest, GrowingAtAnEndReportsTheNewSpan)
{
    struct Case
    {
        QList<AnchorUIInfo> anchors;
        double pos;
        long long index;
        double from;
        double to;
    };
    // The reported span reaches 2 ticks back into the old group: growing from 100 to 106 reports
    // 98 to 106. With anchors at 0 and 1, going back 2 from 1 would give -1, so the span starts at
    // 0 instead.
    const QList<Case> cases {
        {points({{0, 60}, {100, 62}}), 106, 2, 98, 106},
        {points({{0, 60}, {50, 61}, {100, 62}}), -7, 0, -7, 2},
        // Second anchor: the whole span.
        {points({{40, 60}}), 90, 1, 40, 90},
        // Close neighbours: the margin stops at the group's other end.
        {points({{0, 60}, {1, 61}}), 10, 2, 0, 10},
        {points({{0, 60}, {1, 61}}), -10, 0, -10, 1},
    };
    for (const Case &c : cases) {
        RecordingGroup g(c.anchors);
        ChangeList changes;
        EXPECT_EQ(g.group.insert(AnchorUIInfo(c.pos, 65, 0, false), false, 0, true, changes.list()),
            c.index);
        ASSERT_EQ(g.spans.size(), 1) << c.pos;
        EXPECT_DOUBLE_EQ(g.spans[0].from, c.from) << c.pos;
        EXPECT_DOUBLE_EQ(g.spans[0].to, c.to) << c.pos;
    }
}

TEST(AnchorGroupTest, InnerInsertNullListOrNoNotifyCallsNoCallback)
{
    // Four edits that must stay silent: an insert between two anchors, one with notifying switched
    // off, and an insert and a removal without a change list. The last two still alter the group
    // but leave no record.
    RecordingGroup g(points({{0, 60}, {50, 61}, {100, 62}}));
    ChangeList changes;
    g.group.insert(AnchorUIInfo(25, 65, 0, false), false, 0, true, changes.list());
    g.group.insert(AnchorUIInfo(200, 65, 0, false), false, 0, false, changes.list());
    EXPECT_EQ(changes.types(), QList<int>({1, 1}));
    g.group.insert(AnchorUIInfo(300, 65, 0, false), false, 0, true, nullptr);
    g.group.removeAt(0, 0, nullptr);
    EXPECT_EQ(changes.records.size(), 2);
    EXPECT_TRUE(g.spans.isEmpty());
    EXPECT_EQ(positions(g.group.uiinfo()), QList<double>({25, 50, 100, 200, 300}));
}

TEST(AnchorGroupTest, InsertMergesSelection)
{
    {
        // A replacing anchor inherits the selection of the one it replaces.
        RecordingGroup g(points({{0, 60}, {100, 62, 0, true}}));
        ChangeList changes;
        EXPECT_EQ(
            g.group.insert(AnchorUIInfo(101, 70, 2, false), true, 5, true, changes.list()), 1);
        EXPECT_TRUE(g.group.at(1).selected());
        EXPECT_EQ(g.group.at(1).mode(), 2);
        ASSERT_EQ(changes.types(), QList<int>({2, 1, 7}));
        // The group index in the record is the 5 passed to insert, since a group does not know its
        // own place in a set.
        EXPECT_EQ(changes.as<AnchorSelectInfo>(2)->index, AnchorIndex(5, 1));
        EXPECT_TRUE(changes.as<AnchorSelectInfo>(2)->selected);
        // Selecting moves no part of the curve, so the record has the range (-1, -1), the same one
        // an empty group returns.
        EXPECT_EQ(changes.records[2]->range(), RangeF(-1, -1));
    }
    {
        // Landing a selected anchor selects the kept one.
        RecordingGroup g(points({{0, 60}, {100, 62}}));
        ChangeList changes;
        EXPECT_EQ(
            g.group.insert(AnchorUIInfo(98, 70, 0, true), false, 0, true, changes.list()), ~1LL);
        // The incoming anchor is dropped, but its selection passes to the anchor it landed on,
        // whose pitch stays.
        EXPECT_TRUE(g.group.at(1).selected());
        EXPECT_EQ(g.group.at(1).pitch(), 62);
        EXPECT_EQ(changes.types(), QList<int>({7}));
    }
}

TEST(AnchorGroupTest, RecordRangesSpanTwoNeighboursEachSide)
{
    struct Case
    {
        long long index;
        double pos;
        RangeF range;
    };
    // Four anchors at 10, 20, 30, 40; the fifth makes the neighbourhood.
    const QList<Case> cases {
        {0, 0, RangeF(0, 20)},
        {4, 50, RangeF(30, 50)},
        {2, 25, RangeF(10, 40)},
    };
    for (const Case &c : cases) {
        RecordingGroup g(points({{10, 60}, {20, 60}, {30, 60}, {40, 60}}));
        ChangeList changes;
        // A record's range spans the anchor and up to two neighbours on each side. With 25 at
        // index 2 the order is 10, 20, 25, 30, 40, so the range is 10 to 40; at the front, 0 has
        // neighbours on one side and gives 0 to 20.
        g.group.insertAt(c.index, AnchorUIInfo(c.pos, 61, 1, true), 9, false, changes.list());
        // The removal has to give the same range as the insertion, so its neighbours must be
        // looked up as if the anchor were still in place.
        g.group.removeAt(c.index, 9, changes.list());
        ASSERT_EQ(changes.types(), QList<int>({1, 2}));
        EXPECT_EQ(changes.records[0]->range(), c.range) << c.index;
        EXPECT_EQ(changes.records[1]->range(), c.range) << c.index;
        const auto *removed = changes.as<AnchorDeletePointInfo>(1);
        EXPECT_EQ(removed->groupIndex, 9);
        EXPECT_EQ(removed->anchor.mode, 1);
        EXPECT_TRUE(removed->anchor.selected);
    }
}

TEST(AnchorGroupTest, RaycastAndSelection)
{
    // A hit needs a distance of at most 5 along the ticks: -5 hits and -5.5 misses. The height is
    // ignored, as the points at 0 hit anchors at pitch 60 and above. A miss returns the complement
    // of the index where a new anchor would go, so 106 gives ~3.
    const AnchorGroup g(points({{0, 60}, {50, 61, 0, true}, {100, 62, 0, true}}), {});
    EXPECT_EQ(g.raycast(QPointF(-5, 0)), 0);
    EXPECT_EQ(g.raycast(QPointF(-5.5, 0)), ~0LL);
    EXPECT_EQ(g.raycast(QPointF(25, 0)), ~1LL);
    EXPECT_EQ(g.raycast(QPointF(55, 0)), 1);
    EXPECT_EQ(g.raycast(QPointF(106, 0)), ~3LL);
    EXPECT_EQ(g.selectedAnchorIndexs(), QList<long long>({1, 2}));
    EXPECT_EQ(g.range(), RangeF(0, 100));
}

TEST(AnchorGroupTest, CurveSampling)
{
    const AnchorGroup line(points({{0, 60}, {100, 70}}), {});
    // Two anchors give a straight line: a quarter of the way from 60 to 70 is 62.5.
    EXPECT_EQ(line.sample({0, 25, 100}), QList<double>({60, 62.5, 70}));
    const AnchorGroup curve(points({{0, 60}, {50, 64}, {100, 62}}), {});
    // With three anchors the curve still passes through each of them. Between the last two it has
    // to stay inside 62 to 64, without overshooting.
    const QList<double> values = curve.sample({0, 50, 75, 100});
    EXPECT_DOUBLE_EQ(values[0], 60);
    EXPECT_DOUBLE_EQ(values[1], 64);
    EXPECT_DOUBLE_EQ(values[3], 62);
    EXPECT_GT(values[2], 62);
    EXPECT_LT(values[2], 64);
}

TEST(AnchorGroupTest, BrokenPreconditionsChangeNothing)
{
    AnchorGroup empty(QList<AnchorUIInfo> {}, {});
    EXPECT_EQ(empty.range(), RangeF(-1, -1));
    EXPECT_EQ(empty.startPos(), 0.0);
    EXPECT_EQ(empty.endValue(), 0.0);

    AnchorGroup g(points({{0, 60}, {100, 62}}), {});
    ChangeList changes;
    // With two anchors index 2 is the last legal place to insert, as it means appending. Both 3
    // and -1 are ignored and leave no record.
    g.insertAt(3, AnchorUIInfo(200, 60, 0, false), 0, true, changes.list());
    g.insertAt(-1, AnchorUIInfo(200, 60, 0, false), 0, true, changes.list());
    g.removeAt(2, 0, changes.list());
    // Out of range, the index operator gives an anchor that can be written to without reaching the
    // group; the pitch of 62 checked below would show a stray write.
    g[7].setPitch(99);
    EXPECT_EQ(g.at(-1).pos(), 0.0);
    EXPECT_TRUE(changes.records.isEmpty());
    EXPECT_EQ(positions(g.uiinfo()), QList<double>({0, 100}));
    EXPECT_EQ(g.at(1).pitch(), 62);

    // A grown group without a callback logs and goes on.
    g.insertAt(2, AnchorUIInfo(200, 60, 0, false), 0, true, changes.list());
    EXPECT_EQ(g.size(), 3);
}

} // namespace
