/*
 * Checks RangeF, mostly through its static merge. A table pins exact results for small hand-made
 * inputs, and a seeded random test then checks properties of merge that hold whatever the input:
 * results apart from each other, every input covered, no invented ends. Two short tests cover
 * contains, on which the random test relies, and construction from a pair.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

#include "Base/Utils/Range/RangeF.h"
#include "Base/Utils/Range/RangeTestPrint.h"

namespace {

struct MergeCase
{
    const char *name;
    QList<RangeF> input;
    QList<RangeF> expected;
};

class RangeFMergeTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(RangeFMergeTest, GivesSortedRangesWithoutOverlap)
{
    const MergeCase &c = GetParam();
    EXPECT_EQ(RangeF::merge(c.input), c.expected);
}

// A shared end is enough to join two ranges, as Touching shows. In AbsorbedLate, (0, 4) takes in
// (3, 6.5) and grows to (0, 6.5), and only then reaches (6, 7). The names become part of the test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Table, RangeFMergeTest,
    ::testing::Values(MergeCase {"Empty", {}, {}}, MergeCase {"One", {{1, 2}}, {{1, 2}}},
        MergeCase {"Touching", {{0, 1}, {1, 2}}, {{0, 2}}},
        MergeCase {"DisjointComeSorted", {{5, 6}, {0, 1}}, {{0, 1}, {5, 6}}},
        // A range first passed while the merged one was still short must not survive as
        // an overlapping range of its own.
        MergeCase {"AbsorbedLate", {{3, 6.5}, {6, 7}, {0, 4}}, {{0, 7}}},
        MergeCase {"Contained", {{2, 3}, {0, 10}}, {{0, 10}}},
        MergeCase {"Chain", {{8, 9}, {0, 2}, {4, 6}, {1, 4.5}, {6, 8}}, {{0, 9}}},
        MergeCase {"Duplicates", {{1, 2}, {1, 2}}, {{1, 2}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RangeFTest, MergeOfShuffledRangesCoversTheSameUnionWithoutOverlap)
{
    // The fixed seed repeats the same rounds on each run, so the round number in a failure message
    // is enough to find its input again.
    QRandomGenerator random(7);
    for (int round = 0; round < 50; ++round) {
        QList<RangeF> input;
        for (int i = 0; i < 12; ++i) {
            const double start = random.bounded(100);
            input.append(RangeF(start, start + random.bounded(10)));
        }
        const QList<RangeF> merged = RangeF::merge(input);
        // Strictly less, since ranges that merely touch must have been joined too.
        for (qsizetype i = 1; i < merged.size(); ++i)
            ASSERT_LT(merged[i - 1].end, merged[i].start) << "round " << round;
        for (const RangeF &range : input) {
            const bool covered = std::any_of(
                merged.begin(), merged.end(), [&](const RangeF &m) { return m.contains(range); });
            ASSERT_TRUE(covered) << "round " << round;
        }
        // Every merged range starts and ends at an input range's start and end.
        for (const RangeF &m : merged) {
            EXPECT_TRUE(std::any_of(
                input.begin(), input.end(), [&](const RangeF &r) { return r.start == m.start; }));
            EXPECT_TRUE(std::any_of(
                input.begin(), input.end(), [&](const RangeF &r) { return r.end == m.end; }));
        }
    }
}

// A range contains itself, but sticking out at either end is enough to fail.
TEST(RangeFTest, ContainsIsClosed)
{
    EXPECT_TRUE(RangeF(0, 10).contains(RangeF(0, 10)));
    EXPECT_TRUE(RangeF(0, 10).contains(RangeF(2, 3)));
    EXPECT_FALSE(RangeF(0, 10).contains(RangeF(5, 11)));
    EXPECT_FALSE(RangeF(0, 10).contains(RangeF(-1, 5)));
}

TEST(RangeFTest, PairGivesStartAndEnd)
{
    const RangeF range(std::make_pair(1.5, 4.0));
    EXPECT_EQ(range.start, 1.5);
    EXPECT_EQ(range.end, 4.0);
    EXPECT_EQ(range.duration(), 2.5);
}

} // namespace
