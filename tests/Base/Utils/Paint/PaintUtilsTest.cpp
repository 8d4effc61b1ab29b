/*
 * Paints into small in-memory images through PaintUtils and checks the result pixel by pixel. Most
 * tests follow one path: a helper makes a uniformly filled image, one PaintUtils call changes it,
 * and single pixels are compared with values worked out by hand. The aliased fills and the corner
 * mask are instead compared with a second source, either QPainter's own drawRects() or a sampled
 * circle. The cursor tests measure text with QFontMetrics, so their expected sizes follow the
 * installed font. QFontMetrics and QPixmap need a running QGuiApplication, which the test program
 * has to create first.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>

#include <cmath>
#include <cstdlib>

#include "Base/Utils/Paint/PaintUtils.h"

namespace {

// The default format stores straight alpha, so pixel() gives back the very channels of the colour.
// With a premultiplied format the stored channels are scaled by the colour's alpha.
QImage filled(
    int width, int height, const QColor &color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Lengths of the alternating runs of painted and empty pixels along row y.
QList<int> runsAlongRow(const QImage &image, int y)
{
    // The first run may be painted or empty, and the list doesn't say which. The runs add up to
    // the image width, since the last one is appended after the loop. Pixel 0 is read before the
    // loop, so the image needs at least one column. The threshold of 127 counts a half-covered
    // edge pixel as painted from alpha 128 on.
    QList<int> runs;
    bool painted = alphaAt(image, 0, y) > 127;
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool now = alphaAt(image, x, y) > 127;
        if (now != painted) {
            runs.append(length);
            length = 0;
            painted = now;
        }
        ++length;
    }
    runs.append(length);
    return runs;
}

// A line of width 1 centred on y = 10.5 spans 10 to 11, which is exactly pixel row 10. Centred on
// a whole number it would straddle two rows, and the expected full alpha would depend on rounding.
TEST(PaintUtilsTest, SolidLinePen)
{
    QImage image = filled(20, 20, Qt::transparent);
    QPainter painter(&image);
    PaintUtils::drawSolidLine(&painter, QPointF(0, 10.5), QPointF(20, 10.5), Qt::red, 1.0f);
    painter.end();
    EXPECT_EQ(image.pixel(5, 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(alphaAt(image, 5, 12), 0);
}

// Dash and gap lengths are multiples of the line width, as in QPen. With width 2, a dash of 4 is 8
// pixels long and a gap of 2 is 4 pixels long, hence runs of 8, 4, 8, 4. The line spans rows 9 and
// 10, so row 10 lies inside it.
TEST(PaintUtilsTest, DashPatternIsInUnitsOfTheWidth)
{
    QImage image = filled(60, 20, Qt::transparent);
    QPainter painter(&image);
    PaintUtils::drawDashLine(
        &painter, QPointF(0, 10), QPointF(60, 10), Qt::black, 2.0f, 4.0f, 2.0f);
    painter.end();
    const QList<int> runs = runsAlongRow(image, 10);
    ASSERT_GE(runs.size(), 4);
    EXPECT_EQ(runs.mid(0, 4), (QList<int> {8, 4, 8, 4}));
}

TEST(PaintUtilsTest, PainterStateIsRestored)
{
    QImage image = filled(10, 10, Qt::transparent);
    QPainter painter(&image);
    const QPen before(Qt::green, 3);
    painter.setPen(before);
    // Three overloads run on the same painter, so a pen or opacity that any of them leaves behind
    // shows up in the checks below. The last one takes a rectangle and a translucent colour.
    PaintUtils::drawSolidLine(&painter, {QPointF(0, 0), QPointF(5, 5)}, Qt::red, 1.0f);
    PaintUtils::drawDashLine(&painter, {QPointF(0, 0), QPointF(5, 5)}, Qt::red, 1.0f, 2, 2);
    PaintUtils::drawSolidLine(&painter, QRect(0, 0, 10, 10), {QPointF(0, 0), QPointF(5, 5)},
        QColor(255, 0, 0, 100), 1.0f);
    EXPECT_EQ(painter.pen(), before);
    EXPECT_EQ(painter.opacity(), 1.0);
}

// Half-transparent segments blended one after the other would add up where they cross: 128 + 128 *
// 127 / 255 is about 192. The expected 128 on the crossing therefore shows that the whole polyline
// is laid down with its alpha once. Pixel (14, 14) lies on the first segment alone, and the last
// two pixels lie outside the rectangle, which spans 10 to 30 both ways.
TEST(PaintUtilsTest, OffscreenLineLaysItsAlphaOnceOverCrossings)
{
    QImage image = filled(40, 40, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Points are in the rectangle's own coordinates; the polyline crosses itself at (9.5, 9.5).
    const QList<QPointF> crossing {{0, 0}, {20, 20}, {20, 0}, {0, 20}};
    PaintUtils::drawSolidLine(
        &painter, QRect(10, 10, 21, 21), crossing, QColor(255, 0, 0, 128), 3.0f);
    painter.end();
    const QColor onCrossing = image.pixelColor(20, 20);
    const QColor onOneSegment = image.pixelColor(14, 14);
    EXPECT_NEAR(onCrossing.alpha(), 128, 2);
    EXPECT_NEAR(onOneSegment.alpha(), 128, 2);
    EXPECT_EQ(alphaAt(image, 5, 5), 0);
    EXPECT_EQ(alphaAt(image, 35, 20), 0);
}

// With width 2 the first dash covers x from 0 to 8 and the gap runs from 8 to 12, so x = 2 is
// painted and x = 9 is not. The tolerance of 2 leaves room for rounding when the premultiplied
// pixels are composed.
TEST(PaintUtilsTest, OffscreenDashLineUsesTheColoursAlpha)
{
    QImage image = filled(40, 10, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintUtils::drawDashLine(&painter, QRect(0, 0, 40, 10), {QPointF(0, 5), QPointF(40, 5)},
        QColor(0, 0, 255, 64), 2.0f, 4.0f, 2.0f);
    painter.end();
    EXPECT_NEAR(image.pixelColor(2, 5).alpha(), 64, 2);
    EXPECT_EQ(alphaAt(image, 9, 5), 0); // in the first gap
}

struct PenCase
{
    const char *name;
    double ratio;
    double width;
    double expectedWidth;
    int expectedChannel; // from black toward white
};

// The fixture has no state of its own; it gives the test its parameter type.
class PaintUtilsPenTest : public ::testing::TestWithParam<PenCase>
{
};

TEST_P(PaintUtilsPenTest, WidthSnapsToDevicePixelsAndColourCompensates)
{
    const PenCase &c = GetParam();
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    // The ratio is set before the painter opens, so the painter works with it from the start. The
    // image isn't filled, because nothing here reads its pixels.
    image.setDevicePixelRatio(c.ratio);
    QPainter painter(&image);
    PaintUtils::setPenForDrawLine(&painter, Qt::white, Qt::black, c.width);
    const QPen pen = painter.pen();
    EXPECT_DOUBLE_EQ(pen.widthF(), c.expectedWidth);
    EXPECT_EQ(pen.color(), QColor(c.expectedChannel, c.expectedChannel, c.expectedChannel));
    // Solid line, square cap and bevel join are also the defaults of a QPen.
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
    EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
}

// The lambda turns the name field into the test's suffix. GoogleTest wants these to be unique and
// made of letters, digits and underscores, so a new row must not have spaces in its name.
INSTANTIATE_TEST_SUITE_P(Table, PaintUtilsPenTest,
    ::testing::Values(PenCase {"ThreeQuartersAtRatioTwo", 2.0, 0.75, 1.0, 191},
        PenCase {"WholeWidthAtRatioTwo", 2.0, 1.0, 1.0, 255},
        PenCase {"HalfAtRatioOne", 1.0, 0.5, 1.0, 127},
        PenCase {"ZeroWidthKeepsTheLineColour", 1.0, 0.0, 0.0, 255}),
    [](const auto &info) { return std::string(info.param.name); });

// The fill must land on the very pixels the rasteriser covers: note bodies drawn either way
// side by side would otherwise show seams. Rectangles on half and third pixels hit the
// rounding ties; the device ratios and scroll offsets are those of real screens.
TEST(PaintUtilsTest, AliasedFillCoversWhatDrawRectsCovers)
{
    // The offset is in logical units and is scaled by the ratio: 2.75 at ratio 1.5 moves the
    // rectangles by 4.125 device pixels.
    const struct
    {
        const char *name;
        double ratio;
        QPointF offset;
    } cases[] = {{"Plain", 1.0, {0, 0}}, {"Scrolled", 1.0, {-3.25, 0.5}},
        {"HalfRatio", 1.5, {0, 0}}, {"HalfRatioScrolled", 1.5, {-1.0 / 3, 2.75}},
        {"Double", 2.0, {0.5, -0.5}}, {"Quarter", 1.25, {0.2, 0.4}}};
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    QRandomGenerator random(20261219);
    for (const auto &c : cases) {
        int differing = 0;
        for (int i = 0; i < 400; ++i) {
            // The iterations take turns at snapping to halves, thirds and hundredths.
            const double grid = i % 3 == 0 ? 2.0 : i % 3 == 1 ? 3.0 : 100.0;
            // Draws a value in hundredths below the range and rounds it to the grid. For example,
            // 7.38 on the half grid gives round(14.76) / 2 = 7.5. The rounding can reach the range
            // itself, and it can also give 0: the width has 0.01 added and is never zero, while
            // zero heights do occur.
            const auto coordinate = [&](int range) {
                return std::round(random.bounded(range * 100) / 100.0 * grid) / grid;
            };
            // Wholly inside the image: at its edges the rasteriser clips first.
            const QRectF rect(coordinate(20) + 4, coordinate(20) + 4, coordinate(16) + 0.01,
                coordinate(12));
            QImage expected(64, 64, QImage::Format_ARGB32_Premultiplied);
            expected.setDevicePixelRatio(c.ratio);
            expected.fill(Qt::black);
            // The copy takes over the device ratio along with the black fill, so both images start
            // out equal.
            QImage actual = expected;
            {
                // The inner blocks end each painter before the two images are compared.
                QPainter painter(&expected);
                painter.translate(c.offset);
                // The default pen would add an outline, and the covered pixels would no longer be
                // those of the fill alone.
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::white);
                painter.drawRects(&rect, 1);
            }
            {
                QPainter painter(&actual);
                painter.translate(c.offset);
                PaintUtils::fillAliasedRects(&painter, &rect, 1, Qt::white);
            }
            // Differences are counted instead of checked one by one, so a broken case reports one
            // line with its name, not hundreds.
            differing += actual == expected ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// Written straight into an RGB32 or premultiplied image, the fill gives the engine's own
// pixels: its premultiplied translucent colours, its blend, its clip, rectangles in order.
TEST(PaintUtilsTest, AliasedFillOnTheImageMatchesTheEngine)
{
    // The clip is set after the translation, so it moves with the offset just as the rectangles
    // do.
    const struct
    {
        const char *name;
        QPointF offset;
        QRect clip; // logical; empty: none
    } cases[] = {{"Plain", {0, 0}, {}}, {"Scrolled", {-3.25, 0.5}, {}},
        {"Clipped", {2, -1}, {5, 3, 30, 27}}, {"ScrolledClipped", {0.75, 1.5}, {4, 6, 33, 21}}};
    QRandomGenerator random(20261230);
    for (const QImage::Format format :
        {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage background(48, 40, format);
        for (int y = 0; y < background.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(background.scanLine(y));
            for (int x = 0; x < background.width(); ++x) {
                const QRgb value = random.generate();
                // Both formats hold 32 bits a pixel, but not any value is valid in them. RGB32
                // expects its top byte to be 0xff, and a premultiplied channel may not exceed its
                // alpha.
                line[x]
                    = format == QImage::Format_RGB32 ? value | 0xff000000u : qPremultiply(value);
            }
        }
        for (const auto &c : cases) {
            int differing = 0;
            // Goes through each possible alpha, with a new random colour and four new rectangles
            // for each. This includes 0, where nothing may change, and 255, where the fill
            // replaces the background.
            for (int alpha = 0; alpha < 256; ++alpha) {
                const QColor color(int(random.bounded(256)), int(random.bounded(256)),
                    int(random.bounded(256)), alpha);
                // Overlapping, 1 to 30 pixels wide, some across the clip's edge. Wholly inside
                // the image, and across a clip off the half-pixel ties: where it cuts a
                // rectangle, the rasteriser rounds the cut rectangle.
                const auto edge = [&](double offset) {
                    // Without a clip the edges may fall on any quarter, half-pixel ties included.
                    if (c.clip.isEmpty())
                        return random.bounded(4) / 4.0;
                    // Subtracting the offset's fraction puts the edge on .25 or .75 after the
                    // translation. For an offset of 0.75 the result is -0.5 or 0.0, and adding
                    // 0.75 gives a fraction of .25 or .75. Widths and heights are multiples of a
                    // half, so the opposite edge stays off the ties too.
                    return (random.bounded(2) ? 0.25 : 0.75) - (offset - std::floor(offset));
                };
                QRectF rects[4];
                for (QRectF &rect : rects) {
                    // Position and size are drawn together to stay inside the 48 x 40 image. The
                    // right edge reaches at most 5 + 39 + 0.75 + 0.5 = 45.25, and the largest
                    // offset used, 2, brings it to 47.25.
                    const double width = 1 + random.bounded(30) + random.bounded(2) / 2.0;
                    const double height = 1 + random.bounded(12) + random.bounded(2) / 2.0;
                    rect = QRectF(5 + random.bounded(40 - int(width)) + edge(c.offset.x()),
                        3 + random.bounded(34 - int(height)) + edge(c.offset.y()), width, height);
                }
                QImage expected = background;
                QImage actual = background;
                // Both images go through the same setup, so they differ solely in the call that
                // fills them. The painter is created anew in each round and ends with it.
                for (QImage *image : {&expected, &actual}) {
                    QPainter painter(image);
                    painter.translate(c.offset);
                    if (!c.clip.isEmpty())
                        painter.setClipRect(c.clip);
                    if (image == &actual) {
                        PaintUtils::fillAliasedRects(&painter, rects, 4, color);
                        continue;
                    }
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(color);
                    painter.drawRects(rects, 4);
                }
                differing += actual == expected ? 0 : 1;
            }
            EXPECT_EQ(differing, 0) << c.name << " " << format;
        }
    }
}

// Runs the fill with the antialiasing hint off and on, since the pen and brush must survive in
// both settings. The painter has to end before the image is read.
TEST(PaintUtilsTest, AliasedFillLeavesThePainterAsItWas)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QPen pen(Qt::red, 2);
    painter.setPen(pen);
    painter.setBrush(Qt::blue);
    const QRectF rects[] = {{1, 1, 4, 4}, {8.5, 8.5, 3, 3}};
    for (const bool antialiased : {false, true}) {
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        PaintUtils::fillAliasedRects(&painter, rects, 2, Qt::green);
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    }
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::green));
}

// The product is channel * factor / 255: 200 * 128 / 255 = 100.4 gives 100, 100 * 255 / 255 stays
// 100, and 50 * 0 gives 0. The other two pixels lie just outside the 2 x 2 factor and keep their
// colour.
TEST(PaintUtilsTest, MultiplyWithoutRectangleUsesTheFactorAtTheOrigin)
{
    QImage target = filled(4, 4, QColor(200, 100, 50));
    const QImage factor = filled(2, 2, QColor(128, 255, 0));
    PaintUtils::multiply(target, factor);
    EXPECT_EQ(target.pixel(1, 1), qRgba(100, 100, 0, 255));
    EXPECT_EQ(target.pixel(2, 1), qRgba(200, 100, 50, 255));
    EXPECT_EQ(target.pixel(1, 2), qRgba(200, 100, 50, 255));
}

// A 3 x 3 rectangle at (3, 3) meets the 4 x 4 target in a single pixel. The transparent factor
// also shows that alpha is multiplied along with the colours: it drops from 255 to 0.
TEST(PaintUtilsTest, MultiplyIsClippedToTheTarget)
{
    QImage target = filled(4, 4, QColor(200, 100, 50));
    const QImage factor = filled(3, 3, QColor(0, 0, 0, 0));
    PaintUtils::multiply(target, factor, QRect(3, 3, 3, 3));
    EXPECT_EQ(target.pixel(3, 3), qRgba(0, 0, 0, 0));
    EXPECT_EQ(target.pixel(2, 3), qRgba(200, 100, 50, 255));
    EXPECT_EQ(target.pixel(3, 2), qRgba(200, 100, 50, 255));
}

// RGB888 has no alpha byte to multiply, so the caller's image is replaced by an ARGB32 one.
// Callers must not rely on the format staying the same. The factor 128 / 255 turns 200, 100, 50
// into 100, 50, 25.
TEST(PaintUtilsTest, MultiplyConvertsTargetsWithoutAnArgbLayout)
{
    QImage target = filled(3, 2, QColor(200, 100, 50), QImage::Format_RGB888);
    PaintUtils::multiply(target, filled(3, 2, QColor(128, 128, 128)));
    ASSERT_EQ(target.format(), QImage::Format_ARGB32);
    EXPECT_EQ(target.pixel(2, 1), qRgba(100, 50, 25, 255));
}

// The factor is black, yet the target's colour stays: mask() takes nothing but the factor's alpha,
// and 200 * 128 / 255 gives 100.
TEST(PaintUtilsTest, MaskScalesOnlyAlpha)
{
    QImage target = filled(3, 3, QColor(200, 100, 50, 200));
    PaintUtils::mask(target, filled(2, 2, QColor(0, 0, 0, 128)), QRect(1, 1, 2, 2));
    EXPECT_EQ(target.pixel(2, 2), qRgba(200, 100, 50, 100));
    EXPECT_EQ(target.pixel(0, 0), qRgba(200, 100, 50, 200));
}

TEST(PaintUtilsTest, ReversedRectangleMirrorsTheFactor)
{
    // QRect counts its corners inclusively, so these two points give a width and height of -2. The
    // area touched is columns 2 to 3 and rows 0 to 1, and the factor's top-left pixel ends up at
    // (3, 1), the opposite corner.
    QImage target = filled(4, 2, QColor(10, 20, 30, 255));
    QImage factor(2, 2, QImage::Format_ARGB32);
    factor.fill(QColor(255, 255, 255, 255));
    factor.setPixel(0, 0, qRgba(255, 255, 255, 0)); // the factor's top-left corner
    // x from 4 down to 1 and y from 2 down to -1: mirrored both ways.
    PaintUtils::mask(target, factor, QRect(QPoint(4, 2), QPoint(1, -1)));
    EXPECT_EQ(alphaAt(target, 3, 1), 0);
    EXPECT_EQ(alphaAt(target, 0, 0), 255);
    EXPECT_EQ(alphaAt(target, 2, 1), 255);
    EXPECT_EQ(alphaAt(target, 3, 0), 255);
}

// Share of pixel (x, y) inside a corner mask of radius r: everything but the part of the
// top-left r x r square outside the circle of radius r around (r, r).
double cornerCoverage(double r, int x, int y)
{
    // Samples the pixel on a 64 x 64 grid of cell centres and returns the share that isn't cut
    // away. For r = 7.5, pixel (0, 0) gives 0, as even its nearest corner (1, 1) is 9.19 from the
    // centre. Pixel (2, 2) is partly covered: its corners lie between 6.36 and 7.78 away.
    constexpr int kSamples = 64;
    int inside = 0;
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
            const double px = x + (i + 0.5) / kSamples;
            const double py = y + (j + 0.5) / kSamples;
            const bool cut = px < r && py < r && std::hypot(px - r, py - r) > r;
            inside += cut ? 0 : 1;
        }
    return double(inside) / (kSamples * kSamples);
}

// The side is the radius rounded up, 7.5 to 8. The tolerance of 0.06 is about 15 of 255 alpha
// steps, which allows for the difference between antialiasing and sampling.
TEST(PaintUtilsTest, CornerMaskOfRadiusSevenAndAHalf)
{
    const QImage mask = PaintUtils::generateRoundMaskCacheInternal(7.5);
    ASSERT_EQ(mask.size(), QSize(8, 8));
    EXPECT_EQ(mask.format(), QImage::Format_ARGB32);
    EXPECT_EQ(alphaAt(mask, 0, 0), 0);
    EXPECT_EQ(mask.pixel(7, 7), qRgba(255, 255, 255, 255));
    // The curve is the quarter circle that meets both edges 7.5 pixels from the far corner.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_NEAR(alphaAt(mask, x, y) / 255.0, cornerCoverage(7.5, x, y), 0.06)
                << x << "," << y;
}

// A zero or negative radius yields a null image, not an empty or opaque mask, so callers have to
// expect one.
TEST(PaintUtilsTest, CornerMaskOfNoRadiusIsNull)
{
    EXPECT_TRUE(PaintUtils::generateRoundMaskCacheInternal(0.0).isNull());
    EXPECT_TRUE(PaintUtils::generateRoundMaskCacheInternal(-3.0).isNull());
}

TEST(PaintUtilsTest, RoundMaskWithoutCornersLeavesTheImage)
{
    QImage image = filled(20, 10, Qt::red);
    const QImage before = image.copy();
    PaintUtils::roundMask(image, 7.5, 0);
    EXPECT_EQ(image, before);
}

TEST(PaintUtilsTest, RoundMaskRoundsTheChosenCornersSymmetrically)
{
    // In a 20 pixel wide image, column x mirrors to 19 - x. Comparing the two catches a mask that
    // is shifted by a pixel when it is flipped, which the fractional radius makes likely.
    QImage image = filled(20, 20, Qt::red);
    PaintUtils::roundMask(image, 7.5, PaintUtils::TopLeft | PaintUtils::TopRight);
    EXPECT_EQ(alphaAt(image, 0, 0), 0);
    EXPECT_EQ(alphaAt(image, 19, 0), 0);
    EXPECT_EQ(alphaAt(image, 0, 19), 255);
    EXPECT_EQ(alphaAt(image, 19, 19), 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(alphaAt(image, x, y), alphaAt(image, 19 - x, y)) << x << "," << y;
    // Colours stay (non-premultiplied alpha).
    EXPECT_EQ(qRed(image.pixel(2, 2)), 255);

    QImage all = filled(20, 20, Qt::red);
    // The value 15 sets the four lowest corner bits at once.
    PaintUtils::roundMask(all, 7.5, 15);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(alphaAt(all, x, y), alphaAt(all, x, 19 - y)) << x << "," << y;
            EXPECT_EQ(alphaAt(all, x, y), alphaAt(all, 19 - x, 19 - y)) << x << "," << y;
        }
}

TEST(PaintUtilsTest, RoundMaskOnAnImageSmallerThanTheMask)
{
    // The image starts opaque, so each resulting alpha equals the mask's own value. Pixel (3, 2)
    // takes mask pixel (0, 0), and pixel (0, 0) takes mask pixel (3, 2); the rest of the mask
    // falls outside.
    const QImage mask = PaintUtils::generateRoundMaskCacheInternal(7.5);
    QImage image = filled(4, 3, Qt::red);
    PaintUtils::roundMask(image, 7.5, PaintUtils::BottomRight);
    // The mask's corner lands on the image's bottom-right pixel, mirrored both ways.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(alphaAt(image, x, y), alphaAt(mask, 3 - x, 2 - y)) << x << "," << y;
}

TEST(PaintUtilsTest, RoundMaskKeepsPremultipliedImagesRight)
{
    QImage image = filled(16, 16, Qt::red, QImage::Format_ARGB32_Premultiplied);
    PaintUtils::roundMask(image, 7.5, PaintUtils::TopLeft);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Pixel (2, 2) lies on the curve, and the two assertions make sure of it, since a fully opaque
    // or empty pixel would prove nothing. For this format pixelColor() undoes the
    // premultiplication while pixel() returns the stored channels, which the comparison below
    // needs.
    const QColor edge = image.pixelColor(2, 2);
    ASSERT_GT(edge.alpha(), 0);
    ASSERT_LT(edge.alpha(), 255);
    // A premultiplied pixel whose alpha alone shrank would come out brighter than red.
    EXPECT_GE(qAlpha(image.pixel(2, 2)), qRed(image.pixel(2, 2)));
    EXPECT_EQ(edge.green(), 0);
}

TEST(PaintUtilsTest, RoundMaskGivesImagesWithoutAlphaAnAlphaChannel)
{
    QImage image = filled(16, 16, Qt::red, QImage::Format_RGB32);
    PaintUtils::roundMask(image, 7.5, PaintUtils::TopLeft);
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(PaintUtilsTest, CachedAndUncachedMasksRoundAlike)
{
    // The order matters: the first image is rounded before this test puts a mask for the radius in
    // the cache, the second one after. The repeated cache call covers a radius that is already
    // there. The cache outlives the images, so it is cleared at the end to keep later tests from
    // seeing it.
    QImage uncached = filled(16, 16, Qt::blue);
    PaintUtils::roundMask(uncached, 5.0, 15);
    PaintUtils::generateRoundMaskCache(5.0);
    PaintUtils::generateRoundMaskCache(5.0);
    QImage cached = filled(16, 16, Qt::blue);
    PaintUtils::roundMask(cached, 5.0, 15);
    EXPECT_EQ(cached, uncached);
    PaintUtils::clearRoundMaskCache();
}

// Must match the font the cursor is drawn with, because the expected widths below are measured
// with it.
QFont cursorFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

QImage solidImage(const QColor &color)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(PaintUtilsTest, SingerCursorForAnEmptyName)
{
    for (const double ratio : {1.0, 2.0}) {
        const QPixmap cursor
            = PaintUtils::generateSingerItemCursor(solidImage(Qt::red), QString(), ratio);
        EXPECT_EQ(cursor.deviceIndependentSize(), QSizeF(58, 44)) << ratio;
        EXPECT_EQ(cursor.size(), QSize(qRound(58 * ratio), qRound(44 * ratio))) << ratio;
        EXPECT_EQ(cursor.devicePixelRatio(), ratio);
    }
}

TEST(PaintUtilsTest, SingerCursorWidthFollowsTheName)
{
    const QString name = QStringLiteral("Alice Example");
    const QRect bounds = QFontMetrics(cursorFont()).boundingRect(name);
    // QRect::right() is left + width - 1, so this is one less than the width of the bounds. For an
    // empty name it would be -1, and -1 + 59 gives the 58 expected in the test above.
    const int textWidth = bounds.right() - bounds.left();
    const QPixmap cursor = PaintUtils::generateSingerItemCursor(solidImage(Qt::red), name, 1.0);
    EXPECT_EQ(cursor.size(), QSize(textWidth + 59, 44));
}

TEST(PaintUtilsTest, SingerCursorLabelHoldsAvatarOutlineAndName)
{
    const QString name = QStringLiteral("Alice Example");
    const QRect bounds = QFontMetrics(cursorFont()).boundingRect(name);
    const int labelWidth = bounds.right() - bounds.left() + 38;
    const QImage cursor
        = PaintUtils::generateSingerItemCursor(solidImage(Qt::red), name, 1.0).toImage();
    // The label sits at (21, 24); the avatar fills (1, 1) 18 x 18 inside it.
    const QColor avatar = cursor.pixelColor(21 + 10, 24 + 10);
    EXPECT_GT(avatar.red(), 200);
    EXPECT_LT(avatar.green(), 50);
    // The white outline along the label's top edge.
    const QColor outline = cursor.pixelColor(21 + labelWidth / 2, 24);
    EXPECT_GT(outline.red(), 200);
    EXPECT_GT(outline.blue(), 200);
    // Black between the name and the right edge.
    const QColor inside = cursor.pixelColor(21 + labelWidth - 5, 24 + 10);
    EXPECT_LT(inside.red(), 60);
    EXPECT_EQ(inside.alpha(), 255);

    // The name is written in white inside the label (rows 3..16, right of the avatar).
    const auto brightPixels = [](const QImage &image, int from, int to) {
        int count = 0;
        // Covers rows 27 to 40 of the cursor, clear of the outline at the top. Callers start at
        // column 20 of the label, since the red avatar in columns 1 to 18 would also pass the
        // threshold on the red channel.
        for (int y = 24 + 3; y < 24 + 17; ++y)
            for (int x = from; x < to; ++x)
                count += image.pixelColor(x, y).red() > 128 ? 1 : 0;
        return count;
    };
    EXPECT_GT(brightPixels(cursor, 21 + 20, 21 + labelWidth - 3), 0);
    // The same count without a name must be zero, which shows that the bright pixels above come
    // from the text. An empty name makes the label 38 - 1 = 37 wide.
    const QImage unnamed
        = PaintUtils::generateSingerItemCursor(solidImage(Qt::red), QString(), 1.0).toImage();
    EXPECT_EQ(brightPixels(unnamed, 21 + 20, 21 + 37 - 3), 0);
}

} // namespace
