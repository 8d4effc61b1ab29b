/*
 * Checks that PixelsImage keeps a Pixels buffer and a QImage over the same memory in step, through
 * construction, copying and cutting. Apart from the default case, the tests start from numbered,
 * so a pixel's value still tells its source position after a copy or cut.
 */
#include <gtest/gtest.h>

#include "Base/Utils/Paint/PaintUtils.h"
#include "Base/Utils/Rasterizer/PixelsImage.h"

namespace {

// Pixels whose value tells their position: 0xFF000000 | (y << 8) | x.
Pixels numbered(int width, int height)
{
    Pixels pixels = PaintUtils::generatePixels(width, height);
    // The packing stays unambiguous while x is below 256; a larger x would run into the bits of y.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.qRgb()[y * width + x] = 0xFF000000u | QRgb(y << 8) | QRgb(x);
    return pixels;
}

TEST(PixelsImageTest, DefaultHoldsNothing)
{
    const PixelsImage empty;
    EXPECT_EQ(empty.pixels(), nullptr);
    EXPECT_TRUE(empty.image().isNull());
    EXPECT_TRUE(empty.cut(0, 3).image().isNull());
}

TEST(PixelsImageTest, ImageShowsThePixelsWithoutCopying)
{
    PixelsImage image(numbered(4, 3));
    ASSERT_NE(image.pixels(), nullptr);
    EXPECT_EQ(image.image().format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.image().size(), QSize(4, 3));
    EXPECT_EQ(reinterpret_cast<const QRgb *>(image.image().constBits()), image.pixels()->qRgb());
    // Index 5 in rows of 4 is 1 * 4 + 1, which is pixel (1, 1).
    image.pixels()->qRgb()[5] = 0xFFABCDEFu;
    EXPECT_EQ(image.image().pixel(1, 1), 0xFFABCDEFu);
}

TEST(PixelsImageTest, CopyHasItsOwnPixelsAndImage)
{
    const PixelsImage original(numbered(4, 3));
    PixelsImage copy(original);
    EXPECT_NE(copy.pixels()->qRgb(), original.pixels()->qRgb());
    // The copy's image must look at the copy's buffer; one still tied to the original's would miss
    // the write below.
    EXPECT_EQ(reinterpret_cast<const QRgb *>(copy.image().constBits()), copy.pixels()->qRgb());
    copy.pixels()->qRgb()[0] = 0;
    EXPECT_EQ(original.image().pixel(0, 0), 0xFF000000u);
}

TEST(PixelsImageTest, CutCopiesTheColumnsOfEveryRow)
{
    const PixelsImage original(numbered(5, 3));
    const PixelsImage cut = original.cut(1, 3);
    ASSERT_EQ(cut.image().size(), QSize(3, 3));
    // The arguments of cut are first column and count, so column 0 of the cut is column 1 of the
    // original.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(cut.image().pixel(x, y), 0xFF000000u | QRgb(y << 8) | QRgb(x + 1));
}

TEST(PixelsImageTest, CutIsClippedToTheWidth)
{
    const PixelsImage original(numbered(5, 2));
    EXPECT_EQ(original.cut(3, 10).pixels()->width(), 2);
    EXPECT_EQ(original.cut(3, 10).image().pixel(1, 1), 0xFF000000u | QRgb(1 << 8) | QRgb(4));
    // Of the columns -2 to 0 asked for, only column 0 exists. A cut wholly past the width still
    // has a Pixels, of width 0, but its image is null.
    EXPECT_EQ(original.cut(-2, 3).pixels()->width(), 1);
    EXPECT_EQ(original.cut(7, 3).pixels()->width(), 0);
    EXPECT_TRUE(original.cut(7, 3).image().isNull());
}

} // namespace
