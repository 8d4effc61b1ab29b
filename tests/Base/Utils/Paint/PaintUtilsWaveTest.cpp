#include <gtest/gtest.h>

#include <QImage>

#include "Base/Utils/Paint/PaintUtils.h"

namespace {

// Untouched pixels keep this value.
const QRgb kSentinel = qRgba(1, 2, 3, 4);

QImage sentinelImage(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(QColor::fromRgba(kSentinel));
    return image;
}

CopBlock level(float top, float bottom)
{
    return CopBlock {Cop {top, bottom, top, bottom, 1.0f}};
}

TEST(PaintUtilsWaveTest, CopsOverwriteCoveredRowsWithScaledAlpha)
{
    QImage image = sentinelImage(3, 10);
    PaintUtils::drawCops(image, QColor(10, 20, 30, 255), QRect(0, 0, 3, 10), {level(2.25f, 5.75f)});
    EXPECT_EQ(image.pixel(0, 1), kSentinel);
    EXPECT_EQ(image.pixel(0, 2), qRgba(10, 20, 30, 191));
    EXPECT_EQ(image.pixel(0, 3), qRgba(10, 20, 30, 255));
    EXPECT_EQ(image.pixel(0, 5), qRgba(10, 20, 30, 191));
    EXPECT_EQ(image.pixel(0, 6), kSentinel);
    // One block: the rectangle shrinks to one column.
    EXPECT_EQ(image.pixel(1, 3), kSentinel);
}

TEST(PaintUtilsWaveTest, HalfCoverageOfHalfAlphaWritesAQuarter)
{
    QImage image = sentinelImage(1, 10);
    PaintUtils::drawCops(image, QColor(255, 0, 0, 128), QRect(0, 0, 1, 10), {level(2.5f, 3.0f)});
    EXPECT_EQ(image.pixel(0, 2), qRgba(255, 0, 0, 64));
}

TEST(PaintUtilsWaveTest, ZeroCoverageRowIsWrittenTransparent)
{
    QImage image = sentinelImage(1, 10);
    PaintUtils::drawCops(image, QColor(255, 0, 0), QRect(0, 0, 1, 10), {level(3.5f, 3.5f)});
    EXPECT_EQ(image.pixel(0, 3), qRgba(255, 0, 0, 0));
    EXPECT_EQ(image.pixel(0, 2), kSentinel);
}

TEST(PaintUtilsWaveTest, NothingIsDrawnWithoutBlocksOrOutsideTheImage)
{
    const QImage untouched = sentinelImage(4, 10);
    QImage image = untouched;
    PaintUtils::drawCops(image, Qt::red, QRect(0, 0, 4, 10), {});
    PaintUtils::drawCops(image, Qt::red, QRect(4, 0, 4, 10), {level(0, 10)});
    PaintUtils::drawCops(image, Qt::red, QRect(0, 10, 4, 10), {level(0, 10)});
    EXPECT_EQ(image, untouched);
}

TEST(PaintUtilsWaveTest, RectangleLimitsTheRows)
{
    QImage image = sentinelImage(1, 10);
    PaintUtils::drawCops(image, QColor(255, 0, 0), QRect(0, 3, 1, 2), {level(0, 10)});
    EXPECT_EQ(image.pixel(0, 2), kSentinel);
    EXPECT_EQ(image.pixel(0, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(0, 4), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(0, 5), kSentinel);
}

TEST(PaintUtilsWaveTest, BlocksKeepTheirColumnsWhenTheImageClipsTheLeft)
{
    QImage image = sentinelImage(3, 10);
    // Block i has its band at row i: block 2 belongs to column 0.
    QList<CopBlock> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.append(level(i, i + 1));
    PaintUtils::drawCops(image, QColor(255, 0, 0), QRect(-2, 0, 4, 10), blocks);
    EXPECT_EQ(image.pixel(0, 2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), kSentinel);
    EXPECT_EQ(image.pixel(1, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(2, 3), kSentinel);
}

TEST(PaintUtilsWaveTest, OtherFormatsAreConvertedNotOverrun)
{
    // Three bytes a pixel and rows padded to four bytes.
    QImage image(5, 10, QImage::Format_RGB888);
    image.fill(Qt::white);
    PaintUtils::drawCops(image, QColor(255, 0, 0, 255), QRect(4, 0, 1, 10), {level(1, 3)});
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(4, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(4, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(3, 1), qRgba(255, 255, 255, 255));
}

TEST(PaintUtilsWaveTest, PremultipliedImagesGetPremultipliedPixels)
{
    QImage image = sentinelImage(1, 10, QImage::Format_ARGB32_Premultiplied);
    PaintUtils::drawCops(image, QColor(200, 100, 0, 255), QRect(0, 0, 1, 10), {level(2.5f, 4.0f)});
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(0, 2), qPremultiply(qRgba(200, 100, 0, 127)));
}

TEST(PaintUtilsWaveTest, WaveDrawsTheBandBetweenTheOutlines)
{
    QImage image = sentinelImage(6, 10);
    // Upper outline from 2 to 4 across column 0, then level.
    PaintUtils::drawWave(
        image, QColor(0, 0, 255), QRect(0, 0, 6, 10), {2, 4, 4}, {7.5f, 7.5f, 7.5f});
    EXPECT_EQ(qAlpha(image.pixel(0, 2)), 63); // coverage 0.25
    EXPECT_EQ(qAlpha(image.pixel(0, 3)), 191);
    EXPECT_EQ(qAlpha(image.pixel(1, 4)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 7)), 127);
    // Two blocks from three values: column 2 stays.
    EXPECT_EQ(image.pixel(2, 5), kSentinel);
}

TEST(PaintUtilsWaveTest, WaveStopsAtTheImagesRightEdge)
{
    QImage image = sentinelImage(4, 10);
    const QList<float> upper(10, 1.0f);
    const QList<float> lower(10, 9.0f);
    PaintUtils::drawWave(image, Qt::green, QRect(2, 0, 10, 10), upper, lower);
    EXPECT_EQ(image.pixel(1, 5), kSentinel);
    EXPECT_EQ(image.pixel(2, 5), qRgba(0, 255, 0, 255));
    EXPECT_EQ(image.pixel(3, 5), qRgba(0, 255, 0, 255));
}

TEST(PaintUtilsWaveTest, WaveNeedsTwoValuesAndARectangleInsideTheImage)
{
    const QImage untouched = sentinelImage(4, 10);
    QImage image = untouched;
    PaintUtils::drawWave(image, Qt::green, QRect(0, 0, 4, 10), {1.0f}, {5.0f});
    PaintUtils::drawWave(image, Qt::green, QRect(0, 0, 4, 10), {1.0f, 1.0f, 1.0f}, {5.0f});
    PaintUtils::drawWave(image, Qt::green, QRect(4, 0, 4, 10), {1.0f, 1.0f}, {5.0f, 5.0f});
    EXPECT_EQ(image, untouched);
}

TEST(PaintUtilsWaveTest, GeneratedPixels)
{
    const Pixels cleared = PaintUtils::generatePixels(3, 2, 0);
    ASSERT_EQ(cleared.width(), 3);
    ASSERT_EQ(cleared.height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cleared.qRgb()[i], 0u);

    const Pixels filled = PaintUtils::generatePixels(QSize(2, 2), 0xFF00FF00u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(filled.qRgb()[i], 0xFF00FF00u);

    const Pixels sized = PaintUtils::generatePixels(QSize(5, 4));
    EXPECT_EQ(sized.width(), 5);
    EXPECT_EQ(sized.height(), 4);
    EXPECT_NE(sized.qRgb(), nullptr);
    EXPECT_EQ(PaintUtils::generatePixels(-1, 4).width(), 0);
}

} // namespace
