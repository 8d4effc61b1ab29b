/*
 * Tests both directions between a dense curve, with one value per tick from 0, and a sparse list
 * of segments with offsets. mergeParam lays segments over a default, or over zeros while filling a
 * mask, and splitParam cuts out the runs that differ from the default or are marked in a mask. Run
 * one after the other with the same default, they give the curve back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Component/Project/ParametersInfo.h"

namespace {

std::shared_ptr<DataParamInfo> seg(int offset, const QList<float> &values)
{
    return std::make_shared<DataParamInfo>(offset, values);
}

TEST(ParametersInfoTest, MergeLaysSegmentsAtTheirOwnTicks)
{
    const struct
    {
        DataParamList segments;
        float defaultValue;
        // The last tick, included in the result: 7 gives eight values and -1 gives none.
        int endIndex;
        QList<float> expected;
    } cases[] = {
        {{seg(2, {5, 6}), seg(6, {7})}, 1, 7, {1, 1, 5, 6, 1, 1, 7, 1}},
        {{seg(2, {5, 6}), seg(6, {7})}, 1, 3, {1, 1, 5, 6}},
        // Overlapping segments: the later one wins at its own ticks; nothing shifts.
        {{seg(0, {1, 2, 3}), seg(1, {9})}, 0, 5, {1, 9, 3, 0, 0, 0}},
        // Unsorted segments land where they belong.
        {{seg(4, {8}), seg(0, {1, 2})}, 0, 5, {1, 2, 0, 0, 8, 0}},
        // Ticks before 0 or past the end are dropped.
        {{seg(-2, {1, 2, 3}), seg(3, {4, 5, 6})}, 0, 4, {3, 0, 0, 4, 5}},
        {{}, 0.5f, 2, {0.5f, 0.5f, 0.5f}},
        {{seg(0, {1})}, 0, -1, {}},
    };
    // In the case with a negative offset the values 1, 2, 3 belong to ticks -2, -1, 0, so just the
    // 3 lands. The 6 of the other segment would be at tick 5, past the end of 4.
    for (const auto &c : cases)
        EXPECT_EQ(ParametersInfo::mergeParam(c.segments, c.defaultValue, c.endIndex), c.expected);
}

TEST(ParametersInfoTest, MaskedMergeTellsWhichTicksASegmentSupplied)
{
    // Ten stale entries go in to show that the mask is overwritten and resized to endIndex + 1
    // rather than added to.
    QList<bool> mask {true, true, true, true, true, true, true, true, true, true};
    const QList<float> values = ParametersInfo::mergeParam({seg(2, {5, 6}), seg(6, {7})}, mask, 7);
    EXPECT_EQ(values, QList<float>({0, 0, 5, 6, 0, 0, 7, 0}));
    EXPECT_EQ(mask, QList<bool>({false, false, true, true, false, false, true, false}));

    const QList<float> cut = ParametersInfo::mergeParam({seg(2, {5, 6, 7})}, mask, 2);
    EXPECT_EQ(cut, QList<float>({0, 0, 5}));
    EXPECT_EQ(mask, QList<bool>({false, false, true}));

    EXPECT_TRUE(ParametersInfo::mergeParam({}, mask, -1).isEmpty());
    EXPECT_TRUE(mask.isEmpty());
}

TEST(ParametersInfoTest, SplitMakesOneSegmentPerRun)
{
    // NaN is unequal to every number, the default included, so it forms a run of its own. For the
    // same reason it is checked with isnan and not by comparing lists.
    const DataParamList byDefault
        = ParametersInfo::splitParam(QList<float>({1, 1, 3, 4, 1, NAN, 1}), 1.0f);
    ASSERT_EQ(byDefault.size(), 2);
    EXPECT_EQ(byDefault[0]->offset, 2);
    EXPECT_EQ(byDefault[0]->values, QList<float>({3, 4}));
    EXPECT_EQ(byDefault[1]->offset, 5);
    ASSERT_EQ(byDefault[1]->values.size(), 1);
    EXPECT_TRUE(std::isnan(byDefault[1]->values[0]));

    const DataParamList byMask
        = ParametersInfo::splitParam(QList<float>({0.5f, 0.6f, 0.7f}), {true, false, true});
    ASSERT_EQ(byMask.size(), 2);
    EXPECT_EQ(byMask[0]->offset, 0);
    EXPECT_EQ(byMask[0]->values, QList<float>({0.5f}));
    EXPECT_EQ(byMask[1]->offset, 2);
    EXPECT_EQ(byMask[1]->values, QList<float>({0.7f}));

    // A mask shorter than the values leaves the rest out.
    EXPECT_EQ(ParametersInfo::splitParam(QList<float>({1, 2, 3}), {true}).size(), 1);
    EXPECT_TRUE(ParametersInfo::splitParam(QList<float>({1, 1}), 1.0f).isEmpty());
    EXPECT_TRUE(ParametersInfo::splitParam(QList<float>(), QList<bool>()).isEmpty());
}

TEST(ParametersInfoTest, SplitThenMergeGivesTheCurveBack)
{
    const QList<float> curve {1, 1, 0.5f, 0.25f, 1, 2, 2, 1};
    // Ticks 2 to 3 and 5 to 6 become segments, and the default fills the rest. The end index is
    // the curve's size less one.
    EXPECT_EQ(ParametersInfo::mergeParam(ParametersInfo::splitParam(curve, 1.0f), 1.0f, 7), curve);

    const QList<bool> mask {false, true, true, false, true, false, false, true};
    QList<bool> merged;
    const QList<float> values
        = ParametersInfo::mergeParam(ParametersInfo::splitParam(curve, mask), merged, 7);
    EXPECT_EQ(merged, mask);
    // Ticks outside the mask come back as 0 and lose their curve value. Tick 7 keeps its 1, as the
    // mask alone decides here.
    EXPECT_EQ(values, QList<float>({0, 1, 0.5f, 0, 1, 0, 0, 1}));
}

TEST(ParametersInfoTest, PairsAndSharedCopies)
{
    const QList<QPointF> pairs = DataParamInfo(10, {0.25f, 0.5f}).toPairs();
    EXPECT_EQ(pairs, QList<QPointF>({QPointF(10, 0.25), QPointF(11, 0.5)}));

    ParametersInfo original;
    original.energy = {seg(0, {2})};
    // Copying the struct copies the list of pointers, not the segments, so a write through the
    // copy reaches the original. Code that needs an independent curve has to make new
    // DataParamInfo objects.
    ParametersInfo copy = original;
    copy.energy[0]->values[0] = 3;
    EXPECT_EQ(original.energy[0]->values[0], 3.0f);
}

} // namespace
