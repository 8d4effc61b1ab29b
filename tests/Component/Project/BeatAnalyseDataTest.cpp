/*
 * Checks what BeatAnalyseData takes into account when it is compared, tested for emptiness and
 * cleared. Beat times and scales count for equality and emptiness, offset and length for neither,
 * yet clear() resets all four.
 */
#include <gtest/gtest.h>

#include "Component/Project/BeatAnalyseData.h"

namespace {

BeatAnalyseData data(const QList<double> &beats, const QList<BeatAnalyseData::ScaleRange> &scales)
{
    BeatAnalyseData result;
    result.beatTimes = beats;
    result.scales = scales;
    return result;
}

TEST(BeatAnalyseDataTest, EqualityIgnoresOffsetAndLength)
{
    BeatAnalyseData a = data({0.5, 1.0}, {{0.0, 2.0, "C"}});
    BeatAnalyseData b = a;
    b.offset = 3.0;
    b.length = 9.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, a);
}

TEST(BeatAnalyseDataTest, BeatTimesCompareBitForBitAndScalesFuzzily)
{
    EXPECT_NE(data({0.5}, {}), data({0.5000000000001}, {}));
    // As doubles 0.0 and -0.0 are equal, so this pair differs only under a comparison of the bits.
    EXPECT_NE(data({0.0}, {}), data({-0.0}, {}));
    EXPECT_NE(data({0.5}, {}), data({0.5, 1.0}, {}));

    const double begin = 1.0;
    // The tolerance is relative, about one part in 1e12: a factor of 1 + 1e-13 passes and 1 +
    // 1e-11 does not. Next to 0.0 it shrinks to nothing, so even 1e-20 differs.
    EXPECT_EQ(data({}, {{begin, 2.0, "C"}}), data({}, {{begin * (1 + 1e-13), 2.0, "C"}}));
    EXPECT_NE(data({}, {{begin, 2.0, "C"}}), data({}, {{begin * (1 + 1e-11), 2.0, "C"}}));
    EXPECT_NE(data({}, {{0.0, 2.0, "C"}}), data({}, {{1e-20, 2.0, "C"}}));
    EXPECT_EQ(data({}, {{0.0, 2.0, "C"}}), data({}, {{0.0, 2.0, "C"}}));
    EXPECT_NE(data({}, {{0.0, 2.0, "C"}}), data({}, {{0.0, 2.0, "D"}}));
}

TEST(BeatAnalyseDataTest, EmptinessAndClear)
{
    BeatAnalyseData value;
    value.offset = 2.0;
    value.length = 3.0;
    EXPECT_TRUE(value.isEmpty());
    value.scales = {{0.0, 1.0, "C"}};
    EXPECT_FALSE(value.isEmpty());
    value.beatTimes = {0.5};
    value.clear();
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(value.offset, 0.0);
    EXPECT_EQ(value.length, 0.0);
}

} // namespace
