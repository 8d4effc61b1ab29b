/*
 * Checks how PaintUtils turns outlines into pixel columns, from single blocks up to whole waves.
 * The first tests paint over a sentinel colour and compare alphas worked out by hand from the
 * covered share of each row. Later ones set one way of painting against another: drawCops()
 * against a plain column loop over the Rasterizer, drawWaveStrips() against one drawWave() image
 * laid over a background, and drawWaveOver() against the strips. These comparisons are exact, so a
 * change in rounding on one side has to be made on the other as well.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Base/Utils/Paint/PaintUtils.h"
#include "Base/Utils/Rasterizer/Rasterizer.h"

namespace {

// Untouched pixels keep this value.
const QRgb kSentinel = qRgba(1, 2, 3, 4);

// Goes through fromRgba() because the QColor constructor for a QRgb ignores alpha. In a
// premultiplied image the stored value isn't kSentinel, since channels as small as 3 * 4 / 255
// round to 0. Tests on that format compare with a copy or check painted pixels instead.
QImage sentinelImage(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(QColor::fromRgba(kSentinel));
    return image;
}

// The first two values are the upper and lower outline at the column's left edge, the next two
// those at its right edge. Equal pairs give a band with level edges.
CopBlock level(float top, float bottom)
{
    return CopBlock {Cop {top, bottom, top, bottom, 1.0f}};
}

// The band from 2.25 to 5.75 covers three quarters of rows 2 and 5, and 0.75 * 255 = 191.25 is cut
// to 191. Rows 3 and 4 are covered whole. Pixels are replaced, not blended, so nothing of the
// sentinel remains in them.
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

// Coverage multiplies the colour's own alpha: 0.5 * 128 = 64.
TEST(PaintUtilsWaveTest, HalfCoverageOfHalfAlphaWritesAQuarter)
{
    QImage image = sentinelImage(1, 10);
    PaintUtils::drawCops(image, QColor(255, 0, 0, 128), QRect(0, 0, 1, 10), {level(2.5f, 3.0f)});
    EXPECT_EQ(image.pixel(0, 2), qRgba(255, 0, 0, 64));
}

// A band of no height still touches the row it lies in. That row is overwritten with the colour at
// alpha 0 and doesn't keep its old content.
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
    // In turn: no blocks, a rectangle starting right of the last column, and one starting below
    // the last row.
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
    // Block i goes to column -2 + i, counted from the rectangle's unclipped left edge. Blocks 0
    // and 1 fall off the image, and block 3 lands in column 1, the rectangle's last. Counting from
    // the clipped edge would paint row 0 of column 0 instead.
    for (int i = 0; i < 4; ++i)
        blocks.append(level(i, i + 1));
    PaintUtils::drawCops(image, QColor(255, 0, 0), QRect(-2, 0, 4, 10), blocks);
    EXPECT_EQ(image.pixel(0, 2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), kSentinel);
    EXPECT_EQ(image.pixel(1, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(2, 3), kSentinel);
}

// A row takes 5 * 3 = 15 bytes, padded to 16. A 32-bit write at column 4 would start at byte 16,
// already in the next row, so the image must be converted before it is painted. As with
// multiply(), the caller's image changes format.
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

// The straight value is formed first, with alpha 0.5 * 255 = 127.5 cut to 127, and premultiplied
// afterwards. Doing it in another order would round differently.
TEST(PaintUtilsWaveTest, PremultipliedImagesGetPremultipliedPixels)
{
    QImage image = sentinelImage(1, 10, QImage::Format_ARGB32_Premultiplied);
    PaintUtils::drawCops(image, QColor(200, 100, 0, 255), QRect(0, 0, 1, 10), {level(2.5f, 4.0f)});
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(0, 2), qPremultiply(qRgba(200, 100, 0, 127)));
}

// Each value sits on a column boundary, so n values give n - 1 columns and neighbours share an
// edge. In column 0 the upper outline crosses row 2 in the left half of the pixel, which leaves a
// triangle of area 0.5 * 1 / 2 = 0.25 and alpha 63. Row 3 gets the remaining 0.75, or 191. The
// lower outline at 7.5 covers half of row 7, or 127.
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

// Ten values would fill nine columns from x = 2, but the image ends after column 3. The rest must
// be dropped without running into the next row.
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
    // One value has no second edge to form a column with. Where the lists differ in length the
    // shorter one counts, so three upper values and one lower value give nothing either.
    PaintUtils::drawWave(image, Qt::green, QRect(0, 0, 4, 10), {1.0f}, {5.0f});
    PaintUtils::drawWave(image, Qt::green, QRect(0, 0, 4, 10), {1.0f, 1.0f, 1.0f}, {5.0f});
    PaintUtils::drawWave(image, Qt::green, QRect(4, 0, 4, 10), {1.0f, 1.0f}, {5.0f, 5.0f});
    EXPECT_EQ(image, untouched);
}

// What drawCops paints, column by column straight from the rasterizer's coverage buffers:
// the reference its row-by-row painting of single bands must equal bit for bit.
QImage columnByColumn(
    QImage image, const QColor &color, const QRect &rect, const QList<CopBlock> &blocks)
{
    // The image is taken by value, so the caller's stays as it was. It must be in one of the two
    // 32-bit formats the tests use, because pixels are written as QRgb without a conversion.
    QRect target = rect;
    target.setWidth(std::min<int>(rect.width(), int(blocks.size())));
    const QRect clipped = target.intersected(image.rect());
    if (clipped.isEmpty())
        return image;
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    Rasterizer rasterizer(image.height());
    for (int j = 0; j < clipped.width(); ++j) {
        const int x = clipped.left() + j;
        // The index counts from the unclipped left edge, so with a rectangle at x = -3 column 0
        // uses block 3. The end row is exclusive, while QRect::bottom() is inclusive, hence the +
        // 1.
        const Rasterizer::Coverage coverage = rasterizer.rasterize(
            blocks[clipped.left() - target.left() + j], clipped.top(), clipped.bottom() + 1);
        // The coverage values are indexed by image row, not by row within the rectangle.
        for (int y = coverage.rows.start; y < coverage.rows.end; ++y) {
            const float share = std::clamp(coverage.values[y], 0.0f, 1.0f);
            // The cast cuts the fraction instead of rounding, and the premultiplication comes
            // last. The bit-for-bit comparison depends on both.
            const QRgb value
                = (color.rgba() & 0x00FFFFFFu) | (QRgb(int(share * color.alpha())) << 24);
            reinterpret_cast<QRgb *>(image.scanLine(y))[x]
                = premultiplied ? qPremultiply(value) : value;
        }
    }
    return image;
}

// The fixed seed gives the same blocks on each run. The four edges are drawn independently, so
// outlines may cross or lie upside down.
QList<CopBlock> noise(int count, float low, float high)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> row(low, high);
    QList<CopBlock> blocks;
    for (int i = 0; i < count; ++i)
        blocks.append(CopBlock {Cop {row(random), row(random), row(random), row(random), 1.0f}});
    return blocks;
}

TEST(PaintUtilsWaveTest, RowByRowPaintingMatchesTheColumnCoverage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The range goes three rows beyond the 20-row image at either end, so clipping at the top and
    // the bottom is covered too.
    const QList<CopBlock> noisy = noise(64, -3.0f, 23.0f);
    QList<CopBlock> smooth; // whole rows across many columns
    for (int i = 0; i < 64; ++i) {
        // The right edge of block i is the left edge of block i + 1, which makes the outline
        // continuous. The swell is at most 6, so the upper outline stays between 3.7 and 9.7 and
        // the lower one between 10.4 and 16.4, with whole rows in the middle.
        const float swell = 6.0f * float(std::abs(std::sin(i / 12.0)));
        const float next = 6.0f * float(std::abs(std::sin((i + 1) / 12.0)));
        smooth.append(
            CopBlock {Cop {9.7f - swell, 10.4f + swell, 9.7f - next, 10.4f + next, 1.0f}});
    }
    const struct
    {
        const char *name;
        QList<CopBlock> blocks;
        QRect rect;
    } cases[] = {
        {"level, sub-row and whole-row edges",
            {level(2.25f, 5.75f), level(3.0f, 8.0f), level(3.5f, 3.5f), level(3.0f, 3.0f),
                level(0.1f, 0.9f)},
            QRect(0, 0, 5, 20)},
        {"slanted and steep outlines",
            {CopBlock {Cop {2.0f, 7.5f, 4.0f, 7.5f, 1.0f}},
                CopBlock {Cop {1.0f, 3.0f, 12.0f, 19.0f, 1.0f}},
                CopBlock {Cop {15.0f, 16.0f, 0.5f, 2.5f, 1.0f}}},
            QRect(0, 0, 3, 20)},
        {"crossing outlines and a band upside down",
            {CopBlock {Cop {2.0f, 9.0f, 9.0f, 2.0f, 1.0f}},
                CopBlock {Cop {8.0f, 3.0f, 8.0f, 3.0f, 1.0f}}},
            QRect(0, 0, 2, 20)},
        {"beyond the image and not finite",
            {level(-5.0f, 2.5f), level(18.5f, 40.0f), level(-10.0f, 30.0f), level(nan, 4.0f),
                level(2.0f, inf)},
            QRect(0, 0, 5, 20)},
        {"a row window and a left clip", noisy, QRect(-3, 4, 64, 9)},
        {"noise over the whole image", noisy, QRect(0, 0, 64, 20)},
        {"outlines on row boundaries only", QList<CopBlock>(40, level(2.0f, 8.0f)),
            QRect(0, 0, 40, 20)},
        {"a smooth wave", smooth, QRect(0, 0, 64, 20)},
        {"a smooth wave in a row window", smooth, QRect(5, 6, 50, 8)},
        {"a two-band block among single ones",
            {level(2.0f, 6.0f),
                CopBlock {Cop {1.0f, 5.0f, 1.0f, 5.0f, 1.0f}, Cop {4.0f, 9.5f, 4.0f, 9.5f, 3.0f}},
                level(3.5f, 12.25f)},
            QRect(0, 0, 3, 20)},
    };
    for (const auto &c : cases) {
        for (const QImage::Format format :
            {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(testing::Message() << c.name << ", format " << format);
            const QImage before = sentinelImage(64, 20, format);
            // The translucent colour makes the coverage and the colour's alpha both matter in each
            // pixel.
            const QColor color(200, 120, 40, 170);
            QImage painted = before;
            PaintUtils::drawCops(painted, color, c.rect, c.blocks);
            EXPECT_EQ(painted, columnByColumn(before, color, c.rect, c.blocks));
        }
    }
}

TEST(PaintUtilsWaveTest, StripsLaidOverABackgroundGiveTheWholeWave)
{
    // Large enough for several strips; noisy outlines, partly outside, and a smooth wave
    // whose columns are mostly whole.
    const QSize picture(1400, 400);
    QList<float> upper;
    QList<float> lower;
    QList<float> smoothUpper;
    QList<float> smoothLower;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> row(-20.0f, 420.0f);
    // 1420 values make 1419 columns. The rectangle that starts at -7 therefore still runs past the
    // picture's last column, 1399, and is clipped on both sides.
    for (int i = 0; i < 1420; ++i) {
        const float a = row(random);
        const float b = row(random);
        // Sorting the pair keeps the upper outline above the lower one.
        upper.append(std::min(a, b));
        lower.append(std::max(a, b));
        const float swell = 150.0f * float(std::abs(std::sin(i / 200.0)));
        smoothUpper.append(200.0f - swell - 0.3f);
        smoothLower.append(200.0f + swell + 0.7f);
    }
    // The outlines are held by reference, so the lists must be filled before and outlive the
    // table.
    const struct
    {
        const char *name;
        QRect rect;
        bool premultiplied;
        const QList<float> &upper;
        const QList<float> &lower;
    } cases[] = {
        {"the whole picture", QRect(0, 0, 1400, 400), true, upper, lower},
        {"a lane, not premultiplied", QRect(0, 150, 1400, 170), false, upper, lower},
        {"clipped on the left and the right", QRect(-7, 0, 1430, 400), true, upper, lower},
        {"a lane of one row", QRect(3, 200, 40, 1), true, upper, lower},
        {"a smooth wave", QRect(0, 0, 1400, 400), true, smoothUpper, smoothLower},
        {"a smooth wave in a lane", QRect(0, 100, 1400, 200), false, smoothUpper, smoothLower},
    };
    const QColor color(30, 140, 220, 230);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The reference wave is painted on a transparent picture and then laid over the background
        // in one drawImage() call. The strips must give the same result piece by piece.
        QImage expected(picture, QImage::Format_ARGB32_Premultiplied);
        expected.fill(0);
        PaintUtils::drawWave(expected, color, c.rect, c.upper, c.lower);
        QImage background(picture, QImage::Format_ARGB32_Premultiplied);
        background.fill(QColor(20, 30, 40));
        QImage composed = background;
        {
            QPainter painter(&composed);
            painter.drawImage(0, 0, expected);
        }
        QImage stripped = background;
        int strips = 0;
        {
            QPainter painter(&stripped);
            PaintUtils::drawWaveStrips(picture, c.premultiplied, color, c.rect, c.upper, c.lower,
                [&](const QImage &strip, const QPoint &topLeft) {
                    // The flag chooses the strips' format; straight and premultiplied strips have
                    // to compose to equal pixels.
                    EXPECT_EQ(strip.format(),
                        c.premultiplied ? QImage::Format_ARGB32_Premultiplied
                                        : QImage::Format_ARGB32);
                    // The strip is drawn at once, within the callback, and isn't kept. As the
                    // colour has alpha 230, strips that overlapped would blend twice in the shared
                    // pixels and fail the comparison below.
                    painter.drawImage(topLeft, strip);
                    ++strips;
                });
        }
        // Several strips for the tall cases.
        EXPECT_GE(strips, c.rect.height() > 100 ? 2 : 1);
        EXPECT_EQ(stripped, composed);
    }

    // Nothing to paint reaches no sink.
    int calls = 0;
    const auto count = [&calls](const QImage &, const QPoint &) { ++calls; };
    // In turn: a rectangle that starts at the picture's right edge, a single value that forms no
    // column, and outlines between rows 500 and 600, below the 400-row picture.
    PaintUtils::drawWaveStrips(picture, true, color, QRect(1400, 0, 10, 400), upper, lower, count);
    PaintUtils::drawWaveStrips(picture, true, color, QRect(0, 0, 1400, 400), {1.0f}, {5.0f}, count);
    PaintUtils::drawWaveStrips(
        picture, true, color, QRect(0, 0, 1400, 400), {500.0f, 500.0f}, {600.0f, 600.0f}, count);
    EXPECT_EQ(calls, 0);
}

// Laid straight over a background, the wave gives what its strips drawn over it give; rows
// outside the clip keep the background; what it cannot take (a translucent colour, columns the
// clip cuts, another format) it refuses untouched.
TEST(PaintUtilsWaveTest, WaveOverTheDestMatchesTheStrips)
{
    const QSize picture(600, 300);
    QList<float> upper;
    QList<float> lower;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> row(-10.0f, 310.0f);
    for (int i = 0; i < 620; ++i) {
        const float a = row(random);
        const float b = row(random);
        const float swell = 100.0f * float(std::abs(std::sin(i / 90.0)));
        // Smooth on the left, noise on the right.
        upper.append(i < 300 ? 150.0f - swell - 0.4f : std::min(a, b));
        lower.append(i < 300 ? 150.0f + swell + 0.6f : std::max(a, b));
    }
    // A background of every shade, premultiplied with its own alpha.
    const auto background = [](QImage::Format format) {
        // The generator is created inside the lambda, so each call for the same format returns the
        // same picture.
        QImage image(700, 400, format);
        std::mt19937 shades(3);
        std::uniform_int_distribution<int> channel(0, 255);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb value = qRgba(channel(shades), channel(shades), channel(shades),
                    format == QImage::Format_RGB32 ? 255 : channel(shades));
                // With alpha 255 this changes nothing, so the one line serves RGB32 as well.
                line[x] = qPremultiply(value);
            }
        }
        return image;
    };
    const QColor color(200, 90, 40);
    // Where the picture's top-left corner lies in the destination. The 600 x 300 picture then ends
    // at column 636 and row 340, inside the 700 x 400 image.
    const QPoint origin(37, 41);
    // The rectangle is in the picture's coordinates, the clip in those of the destination. In the
    // last case the clip keeps destination rows 120 to 189, which are picture rows 79 to 148.
    const struct
    {
        const char *name;
        QImage::Format format;
        QRect rect;
        QRect clip;
    } cases[] = {
        {"whole, premultiplied", QImage::Format_ARGB32_Premultiplied, QRect(0, 0, 600, 300),
            QRect(0, 0, 700, 400)},
        {"a lane over RGB32", QImage::Format_RGB32, QRect(0, 60, 600, 150), QRect(0, 0, 700, 400)},
        {"rows clipped", QImage::Format_ARGB32_Premultiplied, QRect(0, 0, 600, 300),
            QRect(0, 120, 700, 70)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage base = background(c.format);
        QImage expected = base;
        {
            // The clip is set before the strips are drawn, so their rows outside it leave the
            // background as it was.
            QPainter painter(&expected);
            painter.setClipRect(c.clip);
            PaintUtils::drawWaveStrips(picture, true, color, c.rect, upper, lower,
                [&](const QImage &strip, const QPoint &topLeft) {
                    painter.drawImage(origin + topLeft, strip);
                });
        }
        QImage over = base;
        // The call reports whether it took the job. It has to be true here, as an untouched image
        // would make the comparison meaningless.
        ASSERT_TRUE(
            PaintUtils::drawWaveOver(over, origin, c.clip, picture, color, c.rect, upper, lower));
        EXPECT_EQ(over, expected);
    }

    const QImage base = background(QImage::Format_ARGB32_Premultiplied);
    QImage untouched = base;
    const QRect all(0, 0, 700, 400);
    EXPECT_FALSE(PaintUtils::drawWaveOver(untouched, origin, all, picture, QColor(200, 90, 40, 128),
        QRect(0, 0, 600, 300), upper, lower));
    // The wave starts at destination column 37, so a clip from column 100 on cuts away columns.
    // Clipped rows, by contrast, are accepted above.
    EXPECT_FALSE(PaintUtils::drawWaveOver(untouched, origin, QRect(100, 0, 600, 400), picture,
        color, QRect(0, 0, 600, 300), upper, lower));
    QImage other(700, 400, QImage::Format_ARGB32);
    other.fill(0);
    EXPECT_FALSE(PaintUtils::drawWaveOver(
        other, origin, all, picture, color, QRect(0, 0, 600, 300), upper, lower));
    // The first two refused calls share this image, so one comparison covers both.
    EXPECT_EQ(untouched, base);
}

TEST(PaintUtilsWaveTest, GeneratedPixels)
{
    // The size is asserted before the loop, because qRgb() is a plain pointer and the six values
    // are read from it in one go.
    const Pixels cleared = PaintUtils::generatePixels(3, 2, 0);
    ASSERT_EQ(cleared.width(), 3);
    ASSERT_EQ(cleared.height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cleared.qRgb()[i], 0u);

    const Pixels filled = PaintUtils::generatePixels(QSize(2, 2), 0xFF00FF00u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(filled.qRgb()[i], 0xFF00FF00u);

    // Without a fill value the contents are left open here; the checks stop at the size and a
    // non-null buffer.
    const Pixels sized = PaintUtils::generatePixels(QSize(5, 4));
    EXPECT_EQ(sized.width(), 5);
    EXPECT_EQ(sized.height(), 4);
    EXPECT_NE(sized.qRgb(), nullptr);
    // A negative size is accepted and results in a width of 0.
    EXPECT_EQ(PaintUtils::generatePixels(-1, 4).width(), 0);
}

} // namespace
