/*
 * Checks the AnchorGroups operations that act on a span of positions or on a list of anchors:
 * cutting, deleting, covering, reading, lifting and moving. A test builds a set from literal
 * groups, applies an operation and compares the outcome as a full dump or as positions alone.
 * Edits that get a ChangeList must also leave the expected record types in order, while nullptr
 * runs the edit unrecorded. Apart from the first cover test, the sets have empty callbacks, so no
 * user pitch is involved.
 */
#include <gtest/gtest.h>

#include "AnchorTestSupport.h"
#include "Base/Utils/Curve/CurveUtils.h"

using namespace anchortest;

namespace {

using Groups = QList<QList<AnchorUIInfo>>;

// Bent in the middle and mixed in mode and selection, so a cut that loses a flag or interpolates
// in a straight line shows in the comparison. arcAt() repeats these positions and pitches, so the
// two must change together.
const QList<AnchorUIInfo> kArc = points({{100, 60, 1, true}, {150, 64, 2, true}, {200, 62, 1}});

double arcAt(double pos)
{
    // The sampler takes a list of positions and returns a list of values; one position goes in, so
    // first() is its value.
    return CurveUtils::getMonotonicHermiteSampleAt(
        {QPointF(100, 60), QPointF(150, 64), QPointF(200, 62)}, {pos})
        .first();
}

TEST(AnchorRangeEditTest, CutOutsideOrAtEndsChangesNothing)
{
    AnchorGroups set(Groups {kArc, points({{300, 60}, {400, 61}})}, {}, {}, {});
    ChangeList changes;
    // 50 and 500 lie outside both groups, 250 in the gap between them, and 100, 200, 300 and 400
    // on a first or last anchor, where a cut would leave a single point on one side.
    set.cut({50, 100, 200, 250, 300, 400, 500}, changes.list());
    EXPECT_TRUE(changes.records.isEmpty());
    EXPECT_EQ(dump(set.uiinfo()), dump(Groups {kArc, points({{300, 60}, {400, 61}})}));
}

TEST(AnchorRangeEditTest, CutOnAnAnchorReplacesItWithACutPoint)
{
    AnchorGroups set(Groups {kArc}, {}, {}, {});
    ChangeList changes;
    set.cut({150}, changes.list());
    // Both pieces get their own point at 150 with the old pitch 64, but mode 2 and the selection
    // of the replaced anchor are gone.
    EXPECT_EQ(dump(set.uiinfo()),
        dump(Groups {points({{100, 60, 1, true}, {150, 64}}), points({{150, 64}, {200, 62, 1}})}));
    // An ASSERT, because as() gives null for a missing record and the lines below dereference its
    // result.
    ASSERT_EQ(changes.types(), QList<int>({4, 3, 3}));
    EXPECT_EQ(changes.as<AnchorInsertGroupInfo>(1)->groupIndex, 0);
    // The right piece is inserted first, at index 0, and the left piece after it, yet the left one
    // ends up in front.
    EXPECT_EQ(positions(changes.as<AnchorInsertGroupInfo>(1)->points), QList<double>({150, 200}));
    EXPECT_EQ(positions(changes.as<AnchorInsertGroupInfo>(2)->points), QList<double>({100, 150}));
}

TEST(AnchorRangeEditTest, SeveralCutsInOneGroupUseTheOriginalCurve)
{
    AnchorGroups set(Groups {kArc}, {}, {}, {});
    set.cut({120, 170}, nullptr);
    ASSERT_EQ(set.size(), 3);
    EXPECT_EQ(
        positions(set.uiinfo()), QList<QList<double>>({{100, 120}, {120, 150, 170}, {170, 200}}));
    // Both values must come from the uncut arc. Sampling the second cut on the piece left by the
    // first would make 120 the neighbour of 150 and could bend the curve differently at 170.
    EXPECT_DOUBLE_EQ(set.at(1).startValue(), arcAt(120));
    EXPECT_DOUBLE_EQ(set.at(1).endValue(), arcAt(170));
}

TEST(AnchorRangeEditTest, DeleteRange)
{
    {
        AnchorGroups set(Groups {kArc}, {}, {}, {});
        set.deleteRange(120, 180, nullptr);
        // The anchor at 150 goes with the range, and each bound gets an interpolated point with
        // mode 0 and no selection, so the remaining pieces still end on the old curve.
        EXPECT_EQ(dump(set.uiinfo()),
            dump(Groups {points({{100, 60, 1, true}, {120, arcAt(120)}}),
                points({{180, arcAt(180)}, {200, 62, 1}})}));
    }
    {
        AnchorGroups set(Groups {kArc}, {}, {}, {});
        ChangeList changes;
        // Reversed bounds are not swapped: the call leaves the set whole and records nothing.
        set.deleteRange(180, 120, changes.list());
        EXPECT_TRUE(changes.records.isEmpty());
        EXPECT_EQ(set.size(), 1);
    }
    {
        // An empty range splits the group into two pieces that meet.
        AnchorGroups set(Groups {kArc}, {}, {}, {});
        set.deleteRange(130, 130, nullptr);
        EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{100, 130}, {130, 150, 200}}));
        EXPECT_DOUBLE_EQ(set.at(0).endValue(), arcAt(130));
    }
    {
        // Groups within the closed range go, the one ending at its end too; one that
        // starts before the range stays.
        AnchorGroups set(Groups {points({{0, 60}, {20, 60}}), points({{40, 60}, {60, 60}}),
                             points({{80, 60}, {100, 60}}), points({{140, 60}, {160, 60}})},
            {}, {}, {});
        set.deleteRange(20, 100, nullptr);
        // The group from 0 to 20 only touches the range with its last anchor and keeps both
        // anchors.
        EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{0, 20}, {140, 160}}));
    }
}

TEST(AnchorRangeEditTest, RemoveAnchorGroupsCutsNothing)
{
    AnchorGroups set(Groups {kArc, points({{300, 60}, {320, 60}})}, {}, {}, {});
    // The arc starts at 100, before the range, so it stays whole although the range overlaps it,
    // and gets no point at 120. The group from 300 to 320 lies inside and goes.
    set.removeAnchorGroups(120, 400, nullptr);
    EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{100, 150, 200}}));
}

TEST(AnchorRangeEditTest, DeleteAnchors)
{
    {
        AnchorGroups set(Groups {points({{0, 60}}), kArc}, {}, {}, {});
        ChangeList changes;
        set.deleteAnchors(100, 200, changes.list());
        // Both bounds are included, so all three anchors of the arc go. They are recorded from the
        // last to the first, which keeps the lower indices valid, and the record for the emptied
        // group comes last.
        EXPECT_EQ(changes.types(), QList<int>({2, 2, 2, 4}));
        EXPECT_EQ(changes.as<AnchorDeletePointInfo>(0)->pointIndex, 2);
        EXPECT_EQ(changes.as<AnchorDeletePointInfo>(2)->pointIndex, 0);
        EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{0}}));
    }
    {
        AnchorGroups set(Groups {points({{0, 60}, {10, 60}}), kArc}, {}, {}, {});
        set.deleteAnchors(5, 150, nullptr);
        // Unlike deleteRange(), this adds no points at 5 or 150. The survivors at 0 and 200 stay
        // in their own groups.
        EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{0}, {200}}));
    }
    {
        // Positions are compared in single precision: 150.000001 counts as 150.
        AnchorGroups set(Groups {points({{100, 60}, {150.000001, 61}, {200, 62}})}, {}, {}, {});
        // Neighbouring floats near 150 are about 0.000015 apart, so the extra 0.000001 rounds
        // away. Compared as doubles, the anchor would lie past the end of the range and survive.
        set.deleteAnchors(120, 150, nullptr);
        EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{100, 200}}));
    }
}

TEST(AnchorRangeEditTest, CoverInsideAGroupSplicesToCutPoints)
{
    UserPitchLayer layer;
    AnchorGroups set = layer.bind({kArc});
    ChangeList changes;
    set.cover({points({{120, 70}, {140, 71, 0, true}, {160, 72}, {180, 73}})}, changes.list());
    // The new points span 120 to 180. At these two bounds the old curve wins over the given
    // pitches 70 and 73, so the splice has no jump; between them the new points replace the anchor
    // at 150.
    EXPECT_EQ(dump(set.uiinfo()),
        dump(Groups {points({{100, 60, 1, true}, {120, arcAt(120)}, {140, 71, 0, true}, {160, 72},
            {180, arcAt(180)}, {200, 62, 1}})}));
    // The bounds themselves keep their user pitch: covering 120 to 180 clears 121 to 179.
    EXPECT_EQ(layer.clearedTicks(), tickRange(121, 179));
}

TEST(AnchorRangeEditTest, CoverBetweenGroupsAndAcrossGaps)
{
    // Nothing straddles the bounds: the new groups simply go in.
    AnchorGroups set(
        Groups {points({{0, 60}, {20, 60}}), points({{300, 60}, {320, 60}})}, {}, {}, {});
    set.cover({points({{100, 70}, {150, 70}}), points({{200, 70}, {250, 70}})}, nullptr);
    EXPECT_EQ(positions(set.uiinfo()),
        QList<QList<double>>({{0, 20}, {100, 150}, {200, 250}, {300, 320}}));

    // Two groups over a straddled left bound and a straddled right bound.
    AnchorGroups spliced(
        Groups {points({{0, 60}, {100, 60}}), points({{200, 60}, {300, 60}})}, {}, {}, {});
    spliced.cover({points({{50, 70}, {80, 70}}), points({{220, 70}, {250, 70}})}, nullptr);
    // The covered span is 50 to 250, so the anchors at 100 and 200 go. What is left of the first
    // group joins the new points at 50, what is left of the second joins them at 250, and the gap
    // from 80 to 220 stays.
    EXPECT_EQ(positions(spliced.uiinfo()), QList<QList<double>>({{0, 50, 80}, {220, 250, 300}}));
}

TEST(AnchorRangeEditTest, RangeInfo)
{
    // Const on purpose: rangeInfo() builds its pieces as copies, and the checks at the end confirm
    // the set is unchanged.
    const AnchorGroups set(
        Groups {points({{0, 60}, {50, 60}}), kArc, points({{300, 60}, {320, 61}})}, {}, {}, {});
    EXPECT_TRUE(set.rangeInfo(220, 280).isEmpty());
    EXPECT_TRUE(AnchorGroups().rangeInfo(0, 100).isEmpty());
    // The bounds get interpolated points with mode 0, while the anchor inside keeps its mode 2 and
    // its selection.
    EXPECT_EQ(dump(set.rangeInfo(120, 180)),
        dump(Groups {points({{120, arcAt(120)}, {150, 64, 2, true}, {180, arcAt(180)}})}));
    // Touching a range only with the last anchor at its start leaves a group out.
    EXPECT_EQ(positions(set.rangeInfo(50, 120)), QList<QList<double>>({{100, 120}}));
    // A range wider than the set adds no points at its bounds, so the groups come back with their
    // own anchors.
    EXPECT_EQ(positions(set.rangeInfo(-10, 400)), positions(set.uiinfo()));
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(
        positions(set.uiinfo()), QList<QList<double>>({{0, 50}, {100, 150, 200}, {300, 320}}));
}

TEST(AnchorRangeEditTest, PickUpAnchors)
{
    AnchorGroups set(Groups {points({{0, 60}}), kArc}, {}, {}, {});
    ChangeList changes;
    const auto bundles = set.pickUpAnchors(
        {AnchorIndex(0, 0), AnchorIndex(1, 0), AnchorIndex(1, 2)}, changes.list());
    // Three points are lifted, and the first group, now empty, is removed after them.
    EXPECT_EQ(changes.types(), QList<int>({2, 2, 2, 4}));
    ASSERT_EQ(bundles.size(), 2);
    EXPECT_EQ(positions(bundles[0].points), QList<double>({0}));
    EXPECT_FALSE(bundles[0].remainder.has_value());
    EXPECT_EQ(positions(bundles[1].points), QList<double>({100, 200}));
    ASSERT_TRUE(bundles[1].remainder.has_value());
    // The remainder is named by serial, not by index, because indices shift: the arc was group 1,
    // but it becomes group 0 once the first group is gone.
    EXPECT_EQ(set.indexOfSerial(*bundles[1].remainder), 0);
    EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{150}}));
}

TEST(AnchorRangeEditTest, MoveOnlyAnchorOfAGroup)
{
    AnchorGroups set(Groups {points({{0, 60}, {20, 60}}), points({{100, 60, 0, true}}),
                         points({{300, 60}, {320, 60}})},
        {}, {}, {});
    ChangeList changes;
    set.moveTo({AnchorIndex(1, 0)}, false, QPointF(30, 2), changes.list());
    // The lifted point leaves its group empty, so the group is removed and a new one inserted at
    // the target. The offset adds 30 to the position and 2 to the pitch, giving 130 and 62; mode
    // and selection travel along.
    EXPECT_EQ(changes.types(), QList<int>({2, 4, 3}));
    EXPECT_EQ(dump(set.uiinfo()),
        dump(Groups {points({{0, 60}, {20, 60}}), points({{130, 62, 0, true}}),
            points({{300, 60}, {320, 60}})}));
}

TEST(AnchorRangeEditTest, MovedAnchorsRejoinTheirGroup)
{
    for (const double dx : {40.0, -20.0}) {
        AnchorGroups set(Groups {points({{0, 60}, {50, 61, 0, true}, {100, 62, 0, true}}),
                             points({{300, 60}, {320, 60}})},
            {}, {}, {});
        // With 40 the anchors land on 90 and 140, with -20 on 30 and 80. Both stay between the
        // remaining anchor at 0 and the next group at 300, so they join the anchor they left and
        // keep their indices.
        set.moveTo({AnchorIndex(0, 1), AnchorIndex(0, 2)}, false, QPointF(dx, 0), nullptr);
        EXPECT_EQ(
            positions(set.uiinfo()), QList<QList<double>>({{0, 50 + dx, 100 + dx}, {300, 320}}))
            << dx;
        EXPECT_EQ(
            set.selectedAnchorIndexs(), QList<AnchorIndex>({AnchorIndex(0, 1), AnchorIndex(0, 2)}));
    }
}

TEST(AnchorRangeEditTest, MovingOntoAnotherGroupAbsorbsIt)
{
    struct Case
    {
        bool movedWin;
        QList<AnchorUIInfo> result;
    };
    // The moved anchor lands on 198 with pitch 61, close enough to the one at 200 to collide.
    // Either the existing position and pitch stay or the moved ones replace them, but the
    // surviving anchor is selected in both cases.
    const QList<Case> cases {
        {false, points({{200, 64, 0, true}, {300, 65}})},
        {true, points({{198, 61, 0, true}, {300, 65}})},
    };
    for (const Case &c : cases) {
        AnchorGroups set(
            Groups {points({{150, 60, 0, true}}), points({{200, 64}, {300, 65}})}, {}, {}, {});
        set.moveTo({AnchorIndex(0, 0)}, c.movedWin, QPointF(48, 1), nullptr);
        EXPECT_EQ(dump(set.uiinfo()), dump(Groups {c.result})) << c.movedWin;
    }
}

TEST(AnchorRangeEditTest, MovingLeftOverTheRemainderKeepsOneGroup)
{
    // The lifted anchor passes the rest of its group and lands before it.
    AnchorGroups set(Groups {points({{100, 60}, {150, 61}, {200, 62, 0, true}})}, {}, {}, {});
    // 200 - 130 = 70, which is left of the remaining anchors at 100 and 150.
    set.moveTo({AnchorIndex(0, 2)}, false, QPointF(-130, 0), nullptr);
    EXPECT_EQ(positions(set.uiinfo()), QList<QList<double>>({{70, 100, 150}}));
    // The selection follows the anchor from index 2 to index 0.
    EXPECT_EQ(set.selectedAnchorIndexs(), QList<AnchorIndex>({AnchorIndex(0, 0)}));
}

} // namespace
