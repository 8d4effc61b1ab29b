/*
 * Proves that the change records of an edit are enough to take it back and to apply it again. A
 * table of edits feeds one parameterized test, which binds a set to a user pitch layer, records
 * the edit and replays the records both ways, comparing text snapshots of the anchors and the
 * layer. Two further tests work on single records: one replays hand-built records, the other uses
 * a record after its set is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "AnchorTestSupport.h"

using namespace anchortest;

namespace {

using Groups = QList<QList<AnchorUIInfo>>;
using Edit = std::function<void(AnchorGroups &, QList<AnchorChangeInfo *> *)>;

// Group 0 from 0 to 100, group 1 from 200 to 300 (first anchor selected), group 2 a single
// anchor at 400.
Groups baseGroups()
{
    // Modes 0, 1 and 2 and a selected anchor are mixed in, so a replay that restores positions but
    // loses a flag still fails.
    return {points({{0, 60}, {50, 62, 1}, {100, 61}}),
        points({{200, 64, 0, true}, {250, 63, 2}, {300, 65}}), points({{400, 60, 1}})};
}

// Held as text, so equality is exact and a failure prints both states.
struct Snapshot
{
    std::string anchors;
    std::string layer;
};

Snapshot snapshot(const AnchorGroups &set, const UserPitchLayer &layer)
{
    QString text;
    // Nine significant digits identify a float uniquely, so equal text means equal values. The
    // mask is written too, since a cleared tick differs in both.
    for (int i = 0; i < layer.values.size(); ++i)
        text += QString::asprintf("%d:%.9g:%d ", i, layer.values[i], layer.mask[i] ? 1 : 0);
    return {dump(set.uiinfo()), text.toStdString()};
}

struct ReplayCase
{
    // Becomes part of the test name, so it must be unique in the table and hold only characters
    // that gtest accepts there.
    const char *name;
    Groups groups;
    Edit edit;
    // Whether the edit must clear user pitch. The test checks it against both the records and the
    // layer.
    bool clearsUserPitch;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ReplayCase.
// Without it, a failure would print the raw bytes of the struct.
void PrintTo(const ReplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnchorReplayTest : public ::testing::TestWithParam<ReplayCase>
{
};

// The edit with a list, then its list replayed: backwards gives the state before exactly,
// forwards the state after, twice over.
TEST_P(AnchorReplayTest, UndoAndRedoRestoreExactState)
{
    const ReplayCase &c = GetParam();
    UserPitchLayer layer;
    // The callbacks of the set point into the layer, so the layer is declared first and outlives
    // the set.
    AnchorGroups set = layer.bind(c.groups);
    const Snapshot before = snapshot(set, layer);

    ChangeList changes;
    c.edit(set, changes.list());
    const Snapshot after = snapshot(set, layer);
    // Guards against an empty pass: an edit that records or changes nothing would survive undo and
    // redo trivially.
    ASSERT_FALSE(changes.records.isEmpty());
    EXPECT_NE(before.anchors, after.anchors);
    // Type 5 is the user pitch record. Together with the next check this rules out both a clear
    // that leaves no record and a record without an effect on the layer.
    EXPECT_EQ(changes.types().contains(5), c.clearsUserPitch);
    EXPECT_EQ(before.layer != after.layer, c.clearsUserPitch);

    // The first undo starts from the result of the edit itself, the second from a replayed state,
    // so a redo that leaves hidden differences behind can show up in round 1.
    for (int round = 0; round < 2; ++round) {
        AnchorChangeReplay::undo(set, changes.records);
        const Snapshot undone = snapshot(set, layer);
        EXPECT_EQ(undone.anchors, before.anchors) << "round " << round;
        EXPECT_EQ(undone.layer, before.layer) << "round " << round;

        AnchorChangeReplay::redo(set, changes.records);
        const Snapshot redone = snapshot(set, layer);
        EXPECT_EQ(redone.anchors, after.anchors) << "round " << round;
        EXPECT_EQ(redone.layer, after.layer) << "round " << round;
    }
}

// Aimed at group 1, which runs from 200 to 300: 180 lies before its start, 252 two past its anchor
// at 250, and 310 past its end. At namespace scope the lambdas can use it without a capture.
const QList<AnchorUIInfo> kIntoGroup1 = points({{180, 70}, {252, 71, 0, true}, {310, 72, 2}});

// The last argument turns the name of each case into the suffix of its test.
INSTANTIATE_TEST_SUITE_P(AnchorEveryEdit, AnchorReplayTest,
    ::testing::Values(
        ReplayCase {"InsertOntoAnchorSelectsIt", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 103 lies three past the last anchor of group 0, which is not selected
                // beforehand.
                s.insert(AnchorUIInfo(103, 70, 0, true), false, true, l);
            },
            false},
        ReplayCase {"InsertReplacingSelectedAnchor", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 198 lies two before the selected anchor at 200. Undo has to bring back that
                // anchor with pitch 64, mode 0 and its selection.
                s.insert(AnchorUIInfo(198, 70, 2, false), true, true, l);
            },
            true},
        ReplayCase {"InsertNewGroupInGap", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 150 lies in the gap between the groups ending at 100 and starting at 200.
                s.insert(AnchorUIInfo(150, 70, 0, false), false, true, l);
            },
            false},
        ReplayCase {"GroupInsertPrepends", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // Goes through the group object instead of the set, but the record must replay on
                // the set all the same.
                s[1].insert(AnchorUIInfo(180, 70, 0, false), false, 1, true, l);
            },
            true},
        ReplayCase {"GroupInsertIntoEmptySet", {},
            [](AnchorGroups &s, auto *l) {
                // Two edits share one list. Undo must get back to a set without groups, and redo
                // must recreate group 0 before the records of the second edit can apply to it.
                s.insert(AnchorUIInfo(10, 70, 0, true), false, true, l);
                s.insertTo(0, false, points({{60, 71}, {90, 72}}), l);
            },
            true},
        ReplayCase {"InsertWholeGroup", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // Fits entirely into the gap from 100 to 200 and carries a selected anchor of its
                // own.
                s.insert(points({{120, 70}, {150, 71, 0, true}, {180, 72}}), l);
            },
            true},
        ReplayCase {"InsertAtClearingUser", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.insertAt(2, points({{320, 70}, {380, 71}}), true, l); },
            true},
        ReplayCase {"InsertAtKeepingUser", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.insertAt(0, points({{-50, 70}}), false, l); }, false},
        ReplayCase {"InsertToReplacing", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.insertTo(1, true, kIntoGroup1, l); }, true},
        ReplayCase {"InsertToKeeping", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.insertTo(1, false, kIntoGroup1, l); }, true},
        ReplayCase {"AppendTo", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.appendTo(0, points({{120, 70}, {140, 71}}), l); },
            false},
        ReplayCase {"ConnectNearGroup", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.connectNearGroup(0, l); }, false},
        ReplayCase {"RemoveGroup", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.removeAt(1, l); }, false},
        ReplayCase {"RemovePoint", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.removeAt(AnchorIndex(1, 0), l); }, false},
        ReplayCase {"RemoveLastPointOfGroup", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.removeAt(AnchorIndex(2, 0), l); }, false},
        ReplayCase {"Cut", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.cut({25, 100, 150, 250, 275}, l); }, false},
        ReplayCase {"DeleteRange", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.deleteRange(30, 260, l); }, false},
        ReplayCase {"DeleteEmptyRange", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.deleteRange(75, 75, l); }, false},
        ReplayCase {"RemoveAnchorGroups", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.removeAnchorGroups(150, 450, l); }, false},
        ReplayCase {"DeleteAnchors", baseGroups(),
            [](AnchorGroups &s, auto *l) { s.deleteAnchors(40, 260, l); }, false},
        ReplayCase {"CoverInsideGroup", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // The span from 20 to 40 lies between the anchors at 0 and 50, so no old anchor is
                // replaced and undo has to remove the added points again.
                s.cover({points({{20, 70}, {30, 71, 0, true}, {40, 72}})}, l);
            },
            true},
        ReplayCase {"CoverAcrossGroups", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // The span from 80 to 270 straddles the end of group 0 and the start of group 1.
                // The anchors at 100, 200 and 250 lie inside, among them the selected one and the
                // one with mode 2.
                s.cover({points({{80, 70}, {120, 71}}), points({{180, 72}, {270, 73}})}, l);
            },
            true},
        ReplayCase {"MoveRightRejoining", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 50 and 100 go to 90 and 140, still short of group 1 at 200.
                s.moveTo({AnchorIndex(0, 1), AnchorIndex(0, 2)}, false, QPointF(40, 1), l);
            },
            true},
        ReplayCase {"MoveLeftRejoining", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 200 and 250 go to 140 and 190, past the end of group 0 at 100, while 300 stays
                // behind.
                s.moveTo({AnchorIndex(1, 0), AnchorIndex(1, 1)}, false, QPointF(-60, -1), l);
            },
            true},
        ReplayCase {"MoveOntoGroupExistingWins", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 400 - 98 = 302, two past the last anchor of group 1. The next case makes the
                // same move with the moved anchor winning.
                s.moveTo({AnchorIndex(2, 0)}, false, QPointF(-98, 0.5), l);
            },
            true},
        ReplayCase {"MoveOntoGroupMovedWins", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                s.moveTo({AnchorIndex(2, 0)}, true, QPointF(-98, 0.5), l);
            },
            true},
        ReplayCase {"MoveSeveralGroupsRight", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // Lifts one anchor out of each group at once: 100, 200 and 400 go to 120, 220 and
                // 420. Groups 0 and 1 keep a remainder, group 2 is emptied.
                s.moveTo({AnchorIndex(0, 2), AnchorIndex(1, 0), AnchorIndex(2, 0)}, true,
                    QPointF(20, 0), l);
            },
            true},
        ReplayCase {"MoveSeveralGroupsLeft", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // The same anchors go to 80, 180 and 380.
                s.moveTo({AnchorIndex(0, 2), AnchorIndex(1, 0), AnchorIndex(2, 0)}, false,
                    QPointF(-20, 0), l);
            },
            true},
        ReplayCase {"MoveOnlyAnchorAway", baseGroups(),
            [](AnchorGroups &s, auto *l) {
                // 430 is clear of the other groups, and the lone anchor leaves no remainder to
                // rejoin, so no user pitch is cleared.
                s.moveTo({AnchorIndex(2, 0)}, false, QPointF(30, 0), l);
            },
            false}),
    [](const ::testing::TestParamInfo<ReplayCase> &info) { return std::string(info.param.name); });

TEST(AnchorReplayRecordTest, ChangePointAndSelectionRecords)
{
    AnchorGroups set(baseGroups(), {}, {}, {});
    ChangeList changes;
    // Allocated with new because the ChangeList deletes its records.
    auto *moved = new AnchorChangePointInfo(RangeF(0, 100));
    moved->index = AnchorIndex(0, 1);
    // Must match the anchor at this index in baseGroups(), since undo writes it back and the final
    // dump is compared with those groups.
    moved->before = AnchorInfo(50, 62, 1);
    moved->after = AnchorInfo(55, 66, 2);
    changes.records.append(moved);
    changes.records.append(new AnchorSelectInfo(AnchorIndex(0, 1), true));

    // Both records address the same anchor, so its new pitch, its new mode and its selection must
    // all arrive.
    AnchorChangeReplay::redo(set, changes.records);
    EXPECT_EQ(set.at(AnchorIndex(0, 1)).uiinfo().pitch, 66);
    EXPECT_EQ(set.at(AnchorIndex(0, 1)).mode(), 2);
    EXPECT_TRUE(set.at(AnchorIndex(0, 1)).selected());
    AnchorChangeReplay::undo(set, changes.records);
    EXPECT_EQ(dump(set.uiinfo()), dump(baseGroups()));
}

TEST(AnchorReplayRecordTest, UserPitchRecordOutlivesItsSet)
{
    UserPitchLayer layer;
    ChangeList changes;
    {
        // The set ends with this block, while the layer and the record live on.
        AnchorGroups set = layer.bind({});
        set.deleteUser(100, 200, changes.list());
    }
    ASSERT_EQ(changes.types(), QList<int>({5}));
    // The cast is unchecked and relies on the type asserted just above.
    auto *record = static_cast<AnchorParamDeleteInfo *>(changes.records[0]);
    // Called on the record itself, without a set, so the record must reach the layer on its own.
    // The layer still has to be alive.
    record->undo();
    EXPECT_TRUE(layer.clearedTicks().isEmpty());
    record->redo();
    // As with covering, the bounds are excluded: 100 to 200 clears 101 to 199.
    EXPECT_EQ(layer.clearedTicks(), tickRange(101, 199));
}

} // namespace
