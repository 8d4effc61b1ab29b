/*
 * Checks Pixels, a row-by-row QRgb buffer: drawing a band into one column, ignoring columns
 * outside the width, copying deeply and adopting a caller's array.
 */
#include <gtest/gtest.h>

#include "Base/Utils/Paint/PaintUtils.h"
#include "Base/Utils/Rasterizer/Pixels.h"

namespace {

TEST(PixelsTest, SetPixelsWritesOneAntiAliasedBandIntoAColumn)
{
    Pixels pixels = PaintUtils::generatePixels(3, 10, 0x11223344u);
    pixels.setPixels(1, 2.25f, 5.75f, 2.25f, 5.75f, 0x80FF0000u);
    const auto at = [&pixels](int x, int y) { return pixels.qRgb()[y * pixels.width() + x]; };
    EXPECT_EQ(at(1, 1), 0x11223344u);
    // Coverage scales the alpha alone: 0x80 becomes 0x60 while red stays 0xFF. The old value
    // 0x11223344 is replaced, not blended in.
    EXPECT_EQ(at(1, 2), 0x60FF0000u); // 128 * 0.75
    EXPECT_EQ(at(1, 3), 0x80FF0000u);
    EXPECT_EQ(at(1, 5), 0x60FF0000u);
    EXPECT_EQ(at(1, 6), 0x11223344u);
    EXPECT_EQ(at(0, 3), 0x11223344u);
    EXPECT_EQ(at(2, 3), 0x11223344u);
}

TEST(PixelsTest, ColumnsOutsideTheBufferDoNothing)
{
    Pixels pixels = PaintUtils::generatePixels(2, 4, 0);
    // Column 2 is one past the last. Without a check, y * 2 + 2 would hit column 0 of the next
    // row, and in row 3 the end of the buffer.
    pixels.setPixels(2, 0, 4, 0, 4, 0xFFFFFFFFu);
    pixels.setPixels(-1, 0, 4, 0, 4, 0xFFFFFFFFu);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixels.qRgb()[i], 0u);
}

TEST(PixelsTest, CopyIsDeep)
{
    Pixels original = PaintUtils::generatePixels(2, 2, 7);
    Pixels copy(original);
    copy.qRgb()[0] = 9;
    EXPECT_EQ(original.qRgb()[0], 7u);
    EXPECT_NE(copy.qRgb(), original.qRgb());

    Pixels assigned;
    assigned = original;
    EXPECT_EQ(assigned.width(), 2);
    EXPECT_EQ(assigned.qRgb()[3], 7u);
    EXPECT_NE(assigned.qRgb(), original.qRgb());
}

TEST(PixelsTest, TakesOwnershipOfItsBuffer)
{
    // Must come from new[] and not be deleted here, as the Pixels below takes it over.
    auto *buffer = new QRgb[6] {1, 2, 3, 4, 5, 6};
    const Pixels pixels(buffer, 3, 2);
    EXPECT_EQ(pixels.qRgb(), buffer);
    EXPECT_EQ(pixels.qRgb()[5], 6u);
}

} // namespace
