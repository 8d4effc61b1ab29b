/*
 * Checks how Rasterizer turns bands into the share of each pixel row they cover within one column.
 * A band (Cop) lies between an upper and a lower outline, each a straight line from the column's
 * left edge to its right. One overload writes a single band into the caller's array; the other
 * mixes a CopBlock by weight and supplies the values itself. Both return values indexed by row
 * number, to be read only within the returned half-open rows. Expected numbers are worked by hand
 * or come from brute-force integration.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Base/Utils/Range/RangeTestPrint.h"
#include "Base/Utils/Rasterizer/Rasterizer.h"

namespace {

// Coverage lies between 0 and 1, so this marker shows whether a row was written at all.
constexpr float kUntouched = -7.0f;

// Coverage by brute force: the band's overlap with row k, averaged over many
// positions across the column.
double coverageByIntegration(const Cop &cop, int row)
{
    constexpr int kSteps = 20000;
    double sum = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        const double x = (i + 0.5) / kSteps;
        const double top = cop.top0 + (cop.top1 - cop.top0) * x;
        const double bottom = cop.bottom0 + (cop.bottom1 - cop.bottom0) * x;
        // For a level band from 2.25 to 5.75 and row 2 this is min(5.75, 3) - max(2.25, 2) = 0.75.
        // The outer max turns the negative result of a band that misses the row into 0.
        sum += std::max(0.0, std::min(bottom, row + 1.0) - std::max(top, double(row)));
    }
    return sum / kSteps;
}

struct BandCase
{
    const char *name;
    Cop cop;
    // Half-open window of rows to fill. A window of 3 to 5 on a band that touches rows 2 to 5
    // gives rows 3 and 4 only.
    int rowBegin;
    int rowEnd;
    // Half-open as well, and (0, 0) when the band touches no row of the window.
    Range expectedRows;
    std::vector<float> expectedValues; // for the rows of expectedRows
};

class RasterizerBandTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(RasterizerBandTest, GivesExactCoverageOfTheRows)
{
    const BandCase &c = GetParam();
    const Rasterizer rasterizer(10);
    std::vector<float> values(10, kUntouched);
    const Rasterizer::Coverage coverage
        = rasterizer.rasterize(values.data(), c.cop, c.rowBegin, c.rowEnd);
    // The result points at the start of the array, not at the first covered row, so it is indexed
    // by row number.
    EXPECT_EQ(coverage.values, values.data());
    ASSERT_EQ(coverage.rows, c.expectedRows);
    for (int row = 0; row < 10; ++row) {
        if (row >= c.expectedRows.start && row < c.expectedRows.end)
            EXPECT_NEAR(values[row], c.expectedValues[row - c.expectedRows.start], 1e-6)
                << "row " << row;
        else
            EXPECT_EQ(values[row], kUntouched) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RasterizerBandTest,
    ::testing::Values(BandCase {"LevelOutlines", {2.25f, 5.75f, 2.25f, 5.75f}, 0, 10, {2, 6},
                          {0.75f, 1.0f, 1.0f, 0.75f}},
        BandCase {"SlopedUpperOutline", {2.0f, 7.5f, 4.0f, 7.5f}, 0, 10, {2, 8},
            {0.25f, 0.75f, 1.0f, 1.0f, 1.0f, 0.5f}},
        // The upper outline ends on a row boundary: a quarter of row 2 lies below it.
        BandCase {"UpperOutlineEndingOnARowBoundary", {2.5f, 8.0f, 3.0f, 8.0f}, 0, 10, {2, 8},
            {0.25f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        // The mirror case: three quarters of row 6 lie above the lower outline.
        BandCase {"LowerOutlineEndingOnARowBoundary", {1.0f, 6.5f, 1.0f, 7.0f}, 0, 10, {1, 7},
            {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.75f}},
        BandCase {"LevelOutlinesOnRowBoundaries", {3.0f, 6.0f, 3.0f, 6.0f}, 0, 10, {3, 6},
            {1.0f, 1.0f, 1.0f}},
        BandCase {"ZeroHeightOnARowBoundary", {3.0f, 3.0f, 3.0f, 3.0f}, 0, 10, {0, 0}, {}},
        BandCase {"ZeroHeightInsideARow", {3.5f, 3.5f, 3.5f, 3.5f}, 0, 10, {3, 4}, {0.0f}},
        BandCase {"InsideOneRow", {2.2f, 2.7f, 2.2f, 2.7f}, 0, 10, {2, 3}, {0.5f}},
        BandCase {"RowWindow", {2.25f, 5.75f, 2.25f, 5.75f}, 3, 5, {3, 5}, {1.0f, 1.0f}},
        BandCase {
            "ClippedByTheRowCount", {7.5f, 14.0f, 7.5f, 14.0f}, 0, 10, {7, 10}, {0.5f, 1.0f, 1.0f}},
        BandCase {"AboveTheImage", {-5.0f, -1.0f, -4.0f, -0.5f}, 0, 10, {0, 0}, {}},
        BandCase {"BelowTheImage", {10.0f, 12.0f, 10.5f, 13.0f}, 0, 10, {0, 0}, {}},
        BandCase {"StartingAboveTheImage", {-1.5f, 1.5f, -1.5f, 1.5f}, 0, 10, {0, 2}, {1.0f, 0.5f}},
        BandCase {
            "NaN", {std::numeric_limits<float>::quiet_NaN(), 5.0f, 1.0f, 5.0f}, 0, 10, {0, 0}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RasterizerTest, CoverageMatchesIntegrationForRandomBands)
{
    QRandomGenerator random(11);
    const Rasterizer rasterizer(12);
    std::vector<float> values(12);
    for (int round = 0; round < 300; ++round) {
        // Values on quarter rows now and then, to hit boundaries.
        const auto coordinate = [&random](double low, double high) {
            const double v = low + random.generateDouble() * (high - low);
            return float(random.bounded(3) == 0 ? std::round(v * 4) / 4 : v);
        };
        const float top0 = coordinate(-1, 9);
        const float top1 = coordinate(-1, 9);
        // Raising each lower end to at least the upper one keeps the outlines from crossing. The
        // limits -1 and 13 let bands run past both ends of the 12 rows.
        const Cop cop {
            top0, std::max(top0, coordinate(0, 13)), top1, std::max(top1, coordinate(0, 13)), 1.0f};
        const Rasterizer::Coverage coverage = rasterizer.rasterize(values.data(), cop, 0, 12);
        for (int row = 0; row < 12; ++row) {
            const double expected = coverageByIntegration(cop, row);
            const bool inRange = row >= coverage.rows.start && row < coverage.rows.end;
            // Rows outside the returned range may still hold numbers from an earlier round, as
            // values is reused. So the check here is that the band truly leaves such a row
            // uncovered.
            if (!inRange) {
                EXPECT_NEAR(expected, 0.0, 1e-3) << "round " << round << " row " << row;
                continue;
            }
            EXPECT_NEAR(values[row], expected, 1e-3)
                << "round " << round << " row " << row << " cop " << cop.top0 << " " << cop.bottom0
                << " " << cop.top1 << " " << cop.bottom1;
        }
    }
}

TEST(RasterizerTest, BlockOfOneBandIgnoresItsWeight)
{
    // With a single band there is nothing to share, so the weight 3 must not scale the coverage.
    Rasterizer rasterizer(10);
    const Rasterizer::Coverage coverage
        = rasterizer.rasterize(CopBlock {{2.25f, 5.75f, 2.25f, 5.75f, 3.0f}}, 0, 10);
    EXPECT_EQ(coverage.rows, Range(2, 6));
    EXPECT_FLOAT_EQ(coverage.values[2], 0.75f);
    EXPECT_FLOAT_EQ(coverage.values[3], 1.0f);
}

TEST(RasterizerTest, BlockWeighsItsBands)
{
    Rasterizer rasterizer(10);
    const Cop first {2.0f, 6.0f, 2.0f, 6.0f, 1.0f};
    const Cop second {2.5f, 5.5f, 2.5f, 5.5f, 3.0f};
    const Rasterizer::Coverage coverage = rasterizer.rasterize(CopBlock {first, second}, 0, 10);
    ASSERT_EQ(coverage.rows, Range(2, 6));
    // Weights are divided by their sum: 1 and 3 become 0.25 and 0.75. The first band fills row 2
    // and the second covers half of it, which gives 0.625.
    EXPECT_FLOAT_EQ(coverage.values[2], 0.25f * 1.0f + 0.75f * 0.5f);
    EXPECT_FLOAT_EQ(coverage.values[3], 1.0f);
    EXPECT_FLOAT_EQ(coverage.values[5], 0.25f * 1.0f + 0.75f * 0.5f);
}

TEST(RasterizerTest, MergedRangeSpansDisjointBandsWithAnEmptyGap)
{
    Rasterizer rasterizer(10);
    // Leave stale values in every buffer first.
    rasterizer.rasterize(CopBlock {{0, 10, 0, 10}, {0, 10, 0, 10}}, 0, 10);
    const Rasterizer::Coverage coverage
        = rasterizer.rasterize(CopBlock {{6, 8, 6, 8, 1}, {1, 3, 1, 3, 1}}, 0, 10);
    ASSERT_EQ(coverage.rows, Range(1, 8));
    // Rows 3 to 5 belong to neither band but lie inside the merged range, so they must be written
    // as 0 and not keep what the first call left. Elsewhere one band of two equal weights gives
    // 0.5.
    const std::vector<float> expected {0.5f, 0.5f, 0, 0, 0, 0.5f, 0.5f};
    for (int row = 1; row < 8; ++row)
        EXPECT_FLOAT_EQ(coverage.values[row], expected[row - 1]) << "row " << row;
}

TEST(RasterizerTest, AnEmptyBandDoesNotWidenTheMergedRange)
{
    Rasterizer rasterizer(10);
    rasterizer.rasterize(CopBlock {{0, 10, 0, 10}}, 0, 10);
    // The first band is empty: its range (0, 0) must not pull rows 0..5 in.
    const Rasterizer::Coverage coverage
        = rasterizer.rasterize(CopBlock {{3, 3, 3, 3, 1}, {6, 8, 6, 8, 1}}, 0, 10);
    EXPECT_EQ(coverage.rows, Range(6, 8));
    // The empty band adds no rows, yet its weight still counts: 1 / (1 + 1) = 0.5.
    EXPECT_FLOAT_EQ(coverage.values[6], 0.5f);
}

TEST(RasterizerTest, ThreeBandsThenOneBandGivesTheOneBandUnweighted)
{
    Rasterizer rasterizer(10);
    // This call leaves behind three bands' coverage and weights, none of which may leak into the
    // single band that follows.
    rasterizer.rasterize(CopBlock {{0, 9, 0, 9, 1}, {1, 2, 1, 2, 5}, {4, 7, 4, 7, 2}}, 0, 10);
    const Rasterizer::Coverage coverage
        = rasterizer.rasterize(CopBlock {{2.25f, 5.75f, 2.25f, 5.75f, 0.1f}}, 0, 10);
    ASSERT_EQ(coverage.rows, Range(2, 6));
    EXPECT_FLOAT_EQ(coverage.values[2], 0.75f);
    EXPECT_FLOAT_EQ(coverage.values[4], 1.0f);
}

TEST(RasterizerTest, BandsWithoutWeightShareEvenly)
{
    Rasterizer rasterizer(10);
    // The weights sum to 0, so dividing by the sum is no use and each band gets one half. Row 2 is
    // covered by the first band only, row 3 by both.
    const Rasterizer::Coverage coverage
        = rasterizer.rasterize(CopBlock {{2, 4, 2, 4, 0}, {3, 4, 3, 4, 0}}, 0, 10);
    ASSERT_EQ(coverage.rows, Range(2, 4));
    EXPECT_FLOAT_EQ(coverage.values[2], 0.5f);
    EXPECT_FLOAT_EQ(coverage.values[3], 1.0f);
}

TEST(RasterizerTest, EmptyBlockAndNoRows)
{
    Rasterizer rasterizer(10);
    EXPECT_EQ(rasterizer.rasterize(CopBlock {}, 0, 10).rows, Range(0, 0));
    // With a row count of 0 the window 0 to 10 is clipped to nothing, even though the band reaches
    // from -1 to 3.
    Rasterizer none(0);
    EXPECT_EQ(none.rasterize(CopBlock {{-1, 3, -1, 3}}, 0, 10).rows, Range(0, 0));
}

} // namespace
