/*
 * Tests an ordered set of anchor groups on one tick axis: what a position hits, how groups are
 * inserted, joined and removed, and which user pitch has to make way for them. The set reaches the
 * user pitch through three callbacks that read, write and clear it; UserPitchLayer supplies them
 * and remembers the cleared ticks. When a recorded edit covers new ticks, the insertion is
 * recorded first and the cleared values after it. Record types add 3 for an inserted group, 4 for
 * a deleted group and 5 for cleared user pitch to the numbers used for single anchors.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AnchorTestSupport.h"

using namespace anchortest;

namespace {

// Group 0 at 0, 50, 100; group 1 from 200 to 300.
QList<QList<AnchorUIInfo>> twoGroups(bool select0 = false, bool select1 = false)
{
    return {points({{0, 60, 0, select0}, {50, 61}, {100, 62}}),
        points({{200, 64, 0, select1}, {250, 63}, {300, 65}})};
}

TEST(AnchorGroupsTest, ConstructionSkipsEmptyListsAndKeepsOrder)
{
    // Nothing is sorted on construction: the group at 300 stays before the one at 20, and its
    // anchors stay in the order 20, 10. Callers have to pass them in the order they want.
    const AnchorGroups set(QList<QList<AnchorInfo>> {{AnchorInfo(300, 60, 1)}, {},
                               {AnchorInfo(20, 61, 0), AnchorInfo(10, 62, 2)}},
        {}, {}, {});
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{300}, {20, 10}}));
    EXPECT_EQ(set.at(1).at(1).mode(), 2);
    EXPECT_TRUE(set.selectedAnchorIndexs().isEmpty());
}

TEST(AnchorGroupsTest, Raycast)
{
    const AnchorGroups set(twoGroups(), {}, {}, {});
    struct Case
    {
        double x;
        AnchorIndex hit;
    };
    // A hit gives plain indexes. Inside a group but away from its anchors, the anchor index is the
    // complement of the insertion place, so 75 gives ~2. Between or outside groups the group index
    // is complemented instead and the anchor index is -1. The radius also widens a group: 195 is 5
    // ticks from the anchor at 200 and hits it.
    const QList<Case> cases {
        {104, AnchorIndex(0, 2)},
        {75, AnchorIndex(0, ~2LL)},
        {150, AnchorIndex(~1LL, -1)},
        {400, AnchorIndex(~2LL, -1)},
        {-6, AnchorIndex(~0LL, -1)},
        {-5, AnchorIndex(0, 0)},
        {195, AnchorIndex(1, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(set.raycast(c.x, 5), c.hit) << c.x;
        EXPECT_EQ(set.raycastGroup(c.x, 5), c.hit.groupIndex) << c.x;
    }
    // With a radius of 0 the position 104 lies beyond group 0, which ends at 100, and falls into
    // the gap before group 1.
    EXPECT_EQ(set.raycast(104, 0), AnchorIndex(~1LL, -1));
}

TEST(AnchorGroupsTest, ExtendRangeAndIndexOf)
{
    const AnchorGroups one(QList<QList<AnchorUIInfo>> {points({{10, 60}, {20, 60}})}, {}, {}, {});
    EXPECT_EQ(one.extendRange(0), RangeF(0, double(std::numeric_limits<float>::max())));
    // Compared as an exact number, because the open end is the largest float and not the largest
    // double.
    EXPECT_EQ(one.extendRange(0).end, 3.4028234663852886e38);
    const AnchorGroups three(QList<QList<AnchorUIInfo>> {points({{0, 60}, {40, 60}}),
                                 points({{100, 60}, {120, 60}}), points({{200, 60}})},
        {}, {}, {});
    // The room for a group reaches from the end of the one before it to the start of the one after
    // it.
    EXPECT_EQ(three.extendRange(1), RangeF(40, 200));
    EXPECT_EQ(three.indexOf(Anchor(AnchorInfo(120, 60, 2))), AnchorIndex(1, 1));
    EXPECT_EQ(three.indexOf(Anchor(AnchorInfo(120, 61, 0))), AnchorIndex(-1, -1));
}

TEST(AnchorGroupsTest, SelectionQueries)
{
    QList<QList<AnchorUIInfo>> groups = twoGroups(true, true);
    groups[1][2].selected = true;
    const AnchorGroups set(groups, {}, {}, {});
    EXPECT_EQ(set.selectedAnchorIndexs(),
        QList<AnchorIndex>({AnchorIndex(0, 0), AnchorIndex(1, 0), AnchorIndex(1, 2)}));
    // Group 1 has two selected anchors and is still listed once.
    EXPECT_EQ(set.selectedGroupIndexs(), QList<long long>({0, 1}));
}

TEST(AnchorGroupsTest, LinkGroupIndexs)
{
    struct Case
    {
        bool select0;
        bool select1;
        double x;
        QList<long long> groups;
    };
    // In the gap at 150 the selected groups on either side are linked. On an end anchor that faces
    // the gap, such as 200, its own group joins the selected neighbour. At 250 or 75, away from
    // those ends, the neighbour is left out. With nothing selected the answer is empty, even on an
    // anchor.
    const QList<Case> cases {
        {false, false, 50, {}},
        {true, true, 150, {0, 1}},
        {true, false, 150, {0}},
        {false, true, 150, {1}},
        {true, false, 200, {0, 1}},
        {false, true, 100, {0, 1}},
        {true, false, 250, {1}},
        {false, true, 75, {0}},
        {true, true, 400, {1}},
    };
    for (const Case &c : cases) {
        const AnchorGroups set(twoGroups(c.select0, c.select1), {}, {}, {});
        EXPECT_EQ(set.linkGroupIndexs(c.x), c.groups) << c.x << c.select0 << c.select1;
    }
}

TEST(AnchorGroupsTest, SingleAnchorInGapClearsNoUserPitch)
{
    UserPitchLayer layer;
    AnchorGroups set = layer.bind(twoGroups());
    ChangeList changes;
    // The position is in the gap and out of reach of both groups, so it founds a group at index 1
    // and moves the later one to index 2. One anchor covers no span, so nothing is cleared.
    EXPECT_EQ(set.insert(AnchorUIInfo(150, 60, 0, false), false, true, changes.list()),
        AnchorIndex(1, 0));
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(changes.types(), QList<int>({3}));
    EXPECT_TRUE(layer.clearedTicks().isEmpty());

    // Within 5 ticks of a group's end it lands on the end anchor; growing takes insertTo.
    EXPECT_EQ(set.insert(AnchorUIInfo(305, 60, 0, false), false, true, changes.list()),
        AnchorIndex(2, ~2LL));
    set.insertTo(2, false, points({{310, 60}}), changes.list());
    EXPECT_EQ(positions(set.at(2).uiinfo()), QList<double>({200, 250, 300, 310}));
    EXPECT_EQ(changes.types(), QList<int>({3, 1, 5}));
    // Growing from 300 to 310 reports the span 298 to 310, and the ticks strictly inside it are
    // cleared.
    EXPECT_EQ(layer.clearedTicks(), tickRange(299, 309));
}

TEST(AnchorGroupsTest, InsertGroupClearsUserPitchInside)
{
    UserPitchLayer layer;
    AnchorGroups set = layer.bind({});
    ChangeList changes;
    set.insertAt(0, points({{100, 60}, {150, 62}, {200, 61}}), true, changes.list());
    ASSERT_EQ(changes.types(), QList<int>({3, 5}));
    EXPECT_EQ(changes.records[0]->range(), RangeF(100, 200));
    const auto *deleted = changes.as<AnchorParameterDeleteInfo<MetaRealParamInfo>>(1);
    // The ticks of both end anchors keep their user pitch: 101 to 199 are cleared, which makes 99
    // values. The range of the record ends one past the last value, at 200.
    EXPECT_EQ(deleted->segment.start(), 101);
    EXPECT_EQ(deleted->segment.data().size(), 99);
    EXPECT_EQ(deleted->range(), RangeF(101, 200));
    EXPECT_EQ(layer.clearedTicks(), tickRange(101, 199));

    // Without a change list the group is inserted, but the user pitch under it stays as it is.
    UserPitchLayer quiet;
    AnchorGroups unrecorded = quiet.bind({});
    unrecorded.insertAt(0, points({{100, 60}, {200, 61}}), true, nullptr);
    EXPECT_EQ(unrecorded.size(), 1);
    EXPECT_EQ(quiet.clearCalls, 0);

    // The whole-group form goes after every group starting at or before it.
    EXPECT_EQ(set.insert(points({{20, 60}, {40, 60}}), changes.list()), 0);
    EXPECT_EQ(set.insert(points({{300, 60}}), changes.list()), 2);
    // The groups now start at 20, 100 and 300. The new one also starts at 100 and goes behind the
    // existing one, which makes its index 2.
    EXPECT_EQ(set.insert(points({{100, 60}, {101, 60}}), changes.list()), 2);
}

TEST(AnchorGroupsTest, DeleteUser)
{
    struct Case
    {
        double from;
        double to;
        QList<int> cleared;
    };
    // The first cleared tick is from rounded up plus 1, and the last is to with its fraction cut
    // off minus 1. For 100.5 to 103.7 both are 102. For 100.5 to 102.7 they are 102 and 101, so
    // nothing is cleared. For -3.5 to -0.5 they are -2 and -1.
    const QList<Case> cases {
        {100, 200, tickRange(101, 199)},
        {100.5, 102.7, {}},
        {100.5, 103.7, {102}},
        {99.2, 103, {101, 102}},
        {-7, 2, tickRange(-6, 1)},
        // The end is truncated toward zero, not floored.
        {-3.5, -0.5, {-2, -1}},
    };
    for (const Case &c : cases) {
        UserPitchLayer layer;
        QList<int> clearedRange;
        // The clearer here notes the two bounds it is called with, both included, so the rounding
        // can be checked on negative ticks too.
        AnchorGroups set(QList<QList<AnchorUIInfo>> {}, layer.reader(), layer.writer(),
            [&clearedRange](int first, int last) { clearedRange = tickRange(first, last); });
        ChangeList changes;
        set.deleteUser(c.from, c.to, changes.list());
        EXPECT_EQ(clearedRange, c.cleared) << c.from << " " << c.to;
        // An empty range must not leave an empty record behind.
        EXPECT_EQ(changes.records.size(), c.cleared.isEmpty() ? 0 : 1);
    }

    AnchorGroups unbound;
    ChangeList changes;
    unbound.deleteUser(100, 200, changes.list());
    EXPECT_TRUE(changes.records.isEmpty());

    // A recorded clearing that could not be undone is refused; unrecorded it goes ahead.
    UserPitchLayer layer;
    // Without a reader the old values cannot be saved for the record, and without a writer they
    // cannot be put back. Either one stops a recorded clearing.
    AnchorGroups noReader(QList<QList<AnchorUIInfo>> {}, {}, layer.writer(), layer.clearer());
    noReader.deleteUser(100, 200, changes.list());
    AnchorGroups noWriter(QList<QList<AnchorUIInfo>> {}, layer.reader(), {}, layer.clearer());
    noWriter.deleteUser(100, 200, changes.list());
    EXPECT_TRUE(changes.records.isEmpty());
    EXPECT_TRUE(layer.clearedTicks().isEmpty());
    // With no change list there is nothing to undo later, so the absent reader does not matter.
    noReader.deleteUser(100, 200, nullptr);
    EXPECT_EQ(layer.clearedTicks(), tickRange(101, 199));
}

TEST(AnchorGroupsTest, RemovingTheOnlyAnchorRemovesItsGroup)
{
    AnchorGroups set(
        QList<QList<AnchorUIInfo>> {points({{10, 60}}), points({{50, 60}, {60, 61}})}, {}, {}, {});
    ChangeList changes;
    set.removeAt(AnchorIndex(0, 0), changes.list());
    // The anchor is recorded before its group. The group record therefore has no points left to
    // carry, and its range is (-1, -1).
    ASSERT_EQ(changes.types(), QList<int>({2, 4}));
    EXPECT_TRUE(changes.as<AnchorDeleteGroupInfo>(1)->points.isEmpty());
    EXPECT_EQ(changes.records[1]->range(), RangeF(-1, -1));
    EXPECT_EQ(changes.records[0]->range(), RangeF(10, 10));
    EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{50, 60}}));
}

TEST(AnchorGroupsTest, ConnectNearGroupRecordsGroupDeletionThenAppends)
{
    UserPitchLayer layer;
    AnchorGroups set = layer.bind(twoGroups());
    ChangeList changes;
    set.connectNearGroup(0, changes.list());
    // The deletion of group 1 comes first and then its three anchors, one insertion each, as they
    // are appended to group 0.
    EXPECT_EQ(changes.types(), QList<int>({4, 1, 1, 1}));
    EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{0, 50, 100, 200, 250, 300}}));
    // The joined group now also covers the gap from 100 to 200, but joining clears no user pitch
    // there.
    EXPECT_TRUE(layer.clearedTicks().isEmpty());
}

TEST(AnchorGroupsTest, CopiesKeepSelectionAndCallTheirOwnDeleteUser)
{
    UserPitchLayer first;
    UserPitchLayer second;
    // Held by pointer so that the source can be destroyed while its copies live on.
    auto source = std::make_unique<AnchorGroups>(first.bind(twoGroups(true)));
    AnchorGroups copy(*source);
    AnchorGroups assigned;
    assigned = *source;
    EXPECT_EQ(copy.selectedAnchorIndexs(), QList<AnchorIndex>({AnchorIndex(0, 0)}));
    EXPECT_EQ(assigned.selectedAnchorIndexs(), QList<AnchorIndex>({AnchorIndex(0, 0)}));

    // The source is rebound to another layer, then goes away: the copies still clear
    // through their own callbacks.
    *source = second.bind({});
    source.reset();
    ChangeList changes;
    copy.insertTo(0, false, points({{110, 60}}), changes.list());
    assigned.insertTo(0, false, points({{-10, 60}}), changes.list());
    // The copy grows from 100 to 110 and clears 99 to 109. The assigned set grows down to -10 and
    // reports a span up to 2, of which the layer lists the ticks 0 and 1. Both land in the first
    // layer, the one bound when the copies were made.
    EXPECT_EQ(first.clearedTicks(), QList<int>({0, 1}) + tickRange(99, 109));
    EXPECT_EQ(second.clearCalls, 0);
    EXPECT_EQ(changes.types(), QList<int>({1, 5, 1, 5}));
}

TEST(AnchorGroupsTest, BadIndexesChangeNothing)
{
    AnchorGroups set(twoGroups(), {}, {}, {});
    ChangeList changes;
    // Two groups make 2 the first illegal group index, and three anchors make 3 the first illegal
    // anchor index.
    set.removeAt(2, changes.list());
    set.removeAt(AnchorIndex(1, 3), changes.list());
    set.insertAt(5, points({{900, 60}}), false, changes.list());
    // Group 1 is the last one, so there is no following group to join to it.
    set.connectNearGroup(1, changes.list());
    set.appendTo(-1, points({{900, 60}}), changes.list());
    set[AnchorIndex(4, 0)].setPitch(10);
    EXPECT_FALSE(set.indexLegal(AnchorIndex(0, 3)));
    EXPECT_TRUE(set.indexLegal(AnchorIndex(1, 2)));
    // An illegal index gives an empty group, so callers can read its size without checking first.
    EXPECT_EQ(set.at(7).size(), 0);
    EXPECT_TRUE(changes.records.isEmpty());
    EXPECT_EQ(positions(set.uiinfo()), positions(twoGroups()));
}

} // namespace
