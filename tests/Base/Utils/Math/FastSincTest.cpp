/*
 * Checks the windowed sinc table, the look-up into it and the shared instances. Expected entries
 * are computed from the sine and Bessel functions or from the window function, so the table is not
 * compared with itself. The look-up tests then rely on the table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Base/Utils/Math/FastSinc.h"
#include "Base/Utils/Math/MathUtils.h"

namespace {

TEST(FastSincTest, TableOfHalfWidthFour)
{
    const FastSinc sinc(4, 512);
    const QList<double> &table = sinc.table();
    // 4 * 512 steps plus the entry for distance 0.
    ASSERT_EQ(table.size(), 2049);
    EXPECT_DOUBLE_EQ(table[0], 1.0);
    // A sinc crosses zero at whole distances, every 512 entries.
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(table[512 * k], 0.0, 1e-12) << "distance " << k;
}

TEST(FastSincTest, EntryPairsTheSincWithTheWindowThatFarFromItsCentre)
{
    const FastSinc sinc(4, 512);
    // Distance 0.5: sinc(pi / 2) times the Kaiser window (4096 values, beta 4.8) at index
    // 2048 - 256, computed here from the Bessel function itself.
    const double u = 2.0 * (2048 - 256) / 4095 - 1.0;
    const double window
        = std::cyl_bessel_i(0.0, 4.8 * std::sqrt(1 - u * u)) / std::cyl_bessel_i(0.0, 4.8);
    // sinc(pi / 2) is 1 / (pi / 2), that is 2 / pi.
    EXPECT_NEAR(sinc.table()[256], 2.0 / M_PI * window, 1e-12);
    // Entry 1 takes the window next to its centre, the last entry its edge.
    const QList<double> kaiser = MathUtils::KaiserWin(4096, 4.8);
    EXPECT_NEAR(sinc.table()[1], std::sin(M_PI / 512) / (M_PI / 512) * kaiser[2047], 1e-12);
    EXPECT_NEAR(
        sinc.table()[2047], std::sin(2047 * M_PI / 512) / (2047 * M_PI / 512) * kaiser[1], 1e-12);
}

TEST(FastSincTest, LookUpTruncatesTheDistance)
{
    const FastSinc sinc;
    // 0.3 * 512 = 153.6, cut to 153.
    EXPECT_EQ(sinc(0.3), sinc.table()[153]);
    EXPECT_EQ(sinc(-0.3), sinc(0.3));
    // 0.0019 * 512 = 0.97, cut to entry 0.
    EXPECT_EQ(sinc(0.0019), 1.0);
}

TEST(FastSincTest, LookUpBeyondTheTableIsZero)
{
    const FastSinc sinc;
    // 4.0 still hits the last entry, 2048; 4.01 would need 2053.
    EXPECT_EQ(sinc(4.0), sinc.table()[2048]);
    EXPECT_EQ(sinc(4.01), 0.0);
    EXPECT_EQ(sinc(1e300), 0.0);
    EXPECT_EQ(sinc(std::nan("")), 0.0);
}

TEST(FastSincTest, SharedTablesOnePerHalfWidth)
{
    const FastSinc &four = MathUtils::getFastSinc(4);
    // Compares addresses: the same object must come back, not an equal copy.
    EXPECT_EQ(&MathUtils::getFastSinc(4), &four);
    EXPECT_EQ(four.table().size(), 2049);
    EXPECT_EQ(four.resolution(), 512);

    const FastSinc &eight = MathUtils::getFastSinc(8);
    EXPECT_EQ(eight.table().size(), 4097);
    // Earlier references survive later insertions.
    for (int halfWidth = 9; halfWidth < 40; ++halfWidth)
        MathUtils::getFastSinc(halfWidth);
    EXPECT_EQ(&MathUtils::getFastSinc(4), &four);
    EXPECT_EQ(four.table().size(), 2049);
}

} // namespace
