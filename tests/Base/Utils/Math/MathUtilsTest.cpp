/*
 * Pins down the numeric helpers for interpolation, colours, images, alignment, hit tests and
 * window functions. Expected values are worked out by hand or taken from Qt and the standard
 * Bessel function. Many cases sit on a boundary: a factor just below 1, a touching edge, the
 * largest factorial that fits an int, or NaN. Colour helpers signal a channel out of range with an
 * invalid QColor, so tests check validity before or instead of the channels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

#include "Base/Utils/Math/MathUtils.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An invalid colour ends this helper only, not the calling test; the channel checks would mean
// nothing then.
void expectColor(const QColor &actual, int r, int g, int b, int a)
{
    ASSERT_TRUE(actual.isValid());
    EXPECT_EQ(actual.red(), r);
    EXPECT_EQ(actual.green(), g);
    EXPECT_EQ(actual.blue(), b);
    EXPECT_EQ(actual.alpha(), a);
}

// At factor 0 the first value counts, at 1 the second, and in between both must be true. So
// (false, true) is still false at 0.99.
TEST(MathUtilsTest, FloorLerpTakesTheEndsAndOtherwiseBoth)
{
    EXPECT_TRUE(MathUtils::FloorLerp(true, false, 0.0f));
    EXPECT_FALSE(MathUtils::FloorLerp(true, false, 0.5f));
    EXPECT_TRUE(MathUtils::FloorLerp(false, true, 1.0f));
    EXPECT_TRUE(MathUtils::FloorLerp(true, true, 0.5f));
    EXPECT_FALSE(MathUtils::FloorLerp(false, true, 0.99f));
}

TEST(MathUtilsTest, LineLerpOfNumbersAndPoints)
{
    EXPECT_FLOAT_EQ(MathUtils::LineLerp(1.0f, 3.0f, 0.25f), 1.5f);
    // A factor above 1 goes past the end: 1 + (3 - 1) * 1.5 = 4.
    EXPECT_DOUBLE_EQ(MathUtils::LineLerp(1.0, 3.0, 1.5), 4.0);
    EXPECT_EQ(MathUtils::LineLerp(QPointF(0, 10), QPointF(4, 20), 0.5f), QPointF(2, 15));
}

TEST(MathUtilsTest, LineLerpOfColoursTruncatesEachChannel)
{
    // 127.5 becomes 127.
    expectColor(
        MathUtils::LineLerp(QColor(0, 0, 0), QColor(255, 255, 255), 0.5f), 127, 127, 127, 255);
    expectColor(
        MathUtils::LineLerp(QColor(255, 255, 255), QColor(0, 0, 0), 0.5f), 127, 127, 127, 255);
    expectColor(MathUtils::LineLerp(QColor(10, 20, 30, 40), QColor(110, 120, 130, 140), 0.0f), 10,
        20, 30, 40);
}

TEST(MathUtilsTest, LineLerpOfColoursOutsideTheChannelRangeIsInvalid)
{
    // 255 * 1.5 = 382.5 is no channel value, and the result is invalid, not clamped to 255.
    EXPECT_FALSE(MathUtils::LineLerp(QColor(0, 0, 0), QColor(255, 255, 255), 1.5f).isValid());
    EXPECT_FALSE(MathUtils::LineLerp(QColor(0, 0, 0), QColor(255, 255, 255), -0.5f).isValid());
    EXPECT_FALSE(MathUtils::LineLerp(QColor(0, 0, 0), QColor(255, 255, 255), kNaN).isValid());
    // Only the alpha channel leaves the range.
    EXPECT_FALSE(MathUtils::LineLerp(QColor(0, 0, 0, 200), QColor(0, 0, 0, 255), 2.0f).isValid());
}

TEST(MathUtilsTest, MixColorPaintsOverByItsAlpha)
{
    // Alpha 128 of 255 is about 0.502, so green falls from 255 to about 127. The tolerance of 1
    // leaves the rounding open.
    const QColor mixed = MathUtils::MixColor(QColor(255, 255, 255), QColor(255, 0, 0, 128));
    ASSERT_TRUE(mixed.isValid());
    EXPECT_EQ(mixed.red(), 255);
    EXPECT_NEAR(mixed.green(), 127, 1);
    EXPECT_NEAR(mixed.blue(), 127, 1);
    EXPECT_EQ(mixed.alpha(), 255);
}

TEST(MathUtilsTest, AlphaOfPackedValueScalesOnlyTheAlphaByte)
{
    // The top byte is alpha: 0x80 is 128, and half of it is 64, or 0x40.
    EXPECT_EQ(MathUtils::Alpha(0x80FF0000u, 0.5f), 0x40FF0000u);
    EXPECT_EQ(MathUtils::Alpha(0xFF123456u, 0.0f), 0x00123456u);
    // 255 * 0.999 = 254.7 truncates.
    EXPECT_EQ(MathUtils::Alpha(0xFF123456u, 0.999f), 0xFE123456u);
    // A factor above 1 stays within the byte and leaves the colour bytes alone.
    EXPECT_EQ(MathUtils::Alpha(0xC0123456u, 2.0f), 0xFF123456u);
}

TEST(MathUtilsTest, AlphaOfColour)
{
    expectColor(MathUtils::Alpha(QColor(1, 2, 3, 200), 0.5f), 1, 2, 3, 100);
    // 200 * 1.5 = 300 gives an invalid colour, whereas the packed version caps the byte at 0xFF.
    EXPECT_FALSE(MathUtils::Alpha(QColor(1, 2, 3, 200), 1.5f).isValid());
}

TEST(MathUtilsTest, MultiplyOfPackedValuesWorksPerByte)
{
    // Each byte is a * b / 255, truncated: 0x20 * 0x80 is 32 * 128 / 255 = 16.06, hence 0x10.
    EXPECT_EQ(MathUtils::Multiply(0xFF804020u, 0x80FF0080u), 0x80800010u);
    // 0xFF acts as factor 1, so white leaves the other value unchanged.
    EXPECT_EQ(MathUtils::Multiply(0xFFFFFFFFu, 0x12345678u), 0x12345678u);
}

TEST(MathUtilsTest, MultiplyOfImageChangesEveryPixel)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(200, 100, 50, 255));
    // QImage copies share their pixels until one is written to, so this copy reveals writes that
    // skip the detach.
    const QImage shared = image; // must be detached, not changed
    // Alpha 255 becomes 128, red stays 200, green is 100 * 128 / 255 = 50 and blue is 0.
    MathUtils::Multiply(image, 0x80FF8000u);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixel(x, y), qRgba(200, 50, 0, 128)) << x << "," << y;
    EXPECT_EQ(shared.pixel(0, 0), qRgba(200, 100, 50, 255));
}

TEST(MathUtilsTest, MultiplyOfImageConvertsOtherFormatsInsteadOfOverrunning)
{
    // Three bytes a pixel: walking it as four would read and write past the rows.
    QImage image(5, 3, QImage::Format_RGB888);
    image.fill(QColor(200, 100, 50));
    MathUtils::Multiply(image, 0xFF808080u);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    // The last pixel of the last row shows that the whole image was covered: 200 * 128 / 255 =
    // 100.4, cut to 100.
    EXPECT_EQ(image.pixel(4, 2), qRgba(100, 50, 25, 255));
}

TEST(MathUtilsTest, ReverseLighterDarker)
{
    // Each colour channel becomes 255 minus itself, 10 giving 245; alpha stays.
    expectColor(MathUtils::Reverse(QColor(10, 20, 30, 40)), 245, 235, 225, 40);
    const QColor base(100, 50, 20);
    EXPECT_EQ(MathUtils::Lighter(base, 0.0), base.lighter(100));
    EXPECT_EQ(MathUtils::Lighter(base, 0.0), base);
    // The helpers take an increase and Qt a percentage: 0.2 becomes 120.
    EXPECT_EQ(MathUtils::Lighter(base, 0.2), base.lighter(120));
    EXPECT_EQ(MathUtils::Darker(base, 0.5), base.darker(150));
}

TEST(MathUtilsTest, PowersAndAverage)
{
    EXPECT_DOUBLE_EQ(MathUtils::Average(1.0, 4.0), 2.5);
    EXPECT_DOUBLE_EQ(MathUtils::Square(-3.0), 9.0);
    EXPECT_DOUBLE_EQ(MathUtils::Cubic(-2.0), -8.0);
    EXPECT_DOUBLE_EQ(MathUtils::Quad(-2.0), 16.0);
    // sin(pi/4 - pi/4) is 0, so the midpoint.
    EXPECT_NEAR(MathUtils::SinLerp(0.0f, 2.0f, 0.25f), 1.0f, 1e-6f);
}

TEST(MathUtilsTest, LineValueFollowsTheLineBeyondItsPoints)
{
    // The slope is (5 - 1) / (3 - 1) = 2, so x = 2 gives 3, and x = 0, left of both points, gives
    // -1.
    EXPECT_DOUBLE_EQ(MathUtils::LineValue(QPointF(1, 1), QPointF(3, 5), 2.0f), 3.0);
    EXPECT_DOUBLE_EQ(MathUtils::LineValue(QPointF(1, 1), QPointF(3, 5), 0.0f), -1.0);
}

TEST(MathUtilsTest, DistanceIsEuclidean)
{
    EXPECT_FLOAT_EQ(MathUtils::Distance(QPointF(1, 1), QPointF(4, 5)), 5.0f);
}

// One alignment and the rectangle it must give; name becomes part of the test name and may hold
// only letters, digits and underscores.
struct AlignCase
{
    const char *name;
    int alignment;
    QRectF expected;
};

class MathUtilsAlignTest : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P(MathUtilsAlignTest, PlacesTheSizeInTheFrame)
{
    // Right: 10 + 100 - 20 + 1 = 91. Bottom: 20 + 50 - 10 + 2 = 62. Centred: 10 + 40 + 1 = 51 and
    // 20 + 20 + 2 = 42. The offset is added in every case.
    const AlignCase &c = GetParam();
    // Frame (10, 20) 100 x 50, offset (1, 2), size 20 x 10.
    EXPECT_EQ(MathUtils::GetRectFromAlign(
                  QRectF(10, 20, 100, 50), QPointF(1, 2), QSizeF(20, 10), c.alignment),
        c.expected);
}

// An axis without a flag falls back to left or top: "Right" alone has y = 22.
INSTANTIATE_TEST_SUITE_P(Table, MathUtilsAlignTest,
    ::testing::Values(AlignCase {"TopLeft", Qt::AlignLeft | Qt::AlignTop, QRectF(11, 22, 20, 10)},
        AlignCase {"Right", Qt::AlignRight, QRectF(91, 22, 20, 10)},
        AlignCase {"Bottom", Qt::AlignBottom, QRectF(11, 62, 20, 10)},
        AlignCase {"Centre", Qt::AlignCenter, QRectF(51, 42, 20, 10)},
        AlignCase {"CentreWinsOverRightAndBottom",
            Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom,
            QRectF(51, 42, 20, 10)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MathUtilsTest, RangesOfARectangle)
{
    // The range holds start and end, not start and length: 1 + 3 = 4.
    EXPECT_EQ(MathUtils::RangeX(QRectF(1, 2, 3, 4)), RangeF(1, 4));
    EXPECT_EQ(MathUtils::RangeY(QRectF(1, 2, 3, 4)), RangeF(2, 6));
}

TEST(MathUtilsTest, HitTestsAreClosed)
{
    EXPECT_TRUE(MathUtils::Raycast(RangeF(1, 2), 2.0f));
    EXPECT_TRUE(MathUtils::Raycast(RangeF(1, 2), 1.0f));
    EXPECT_FALSE(MathUtils::Raycast(RangeF(1, 2), 2.001f));
    // Ranges that share just the end point 2 count as a hit, in either order.
    EXPECT_TRUE(MathUtils::Raycast(RangeF(1, 2), RangeF(2, 3)));
    EXPECT_TRUE(MathUtils::Raycast(RangeF(2, 3), RangeF(1, 2)));
    EXPECT_FALSE(MathUtils::Raycast(RangeF(1, 2), RangeF(2.5, 3)));

    const QRectF rect(0, 0, 10, 5);
    EXPECT_TRUE(MathUtils::Raycast(rect, QPointF(10, 2)));
    EXPECT_TRUE(MathUtils::Raycast(rect, QPointF(0, 5)));
    EXPECT_FALSE(MathUtils::Raycast(rect, QPointF(10.01, 2)));
    EXPECT_TRUE(MathUtils::Raycast(rect, QRectF(10, 5, 3, 3))); // corners touch
    EXPECT_FALSE(MathUtils::Raycast(rect, QRectF(10.5, 0, 3, 3)));

    const Circle circle {QPointF(0, 0), 5.0f};
    // Lies exactly on the circle, 9 + 16 = 25; with 4.1 the sum is 25.81.
    EXPECT_TRUE(MathUtils::Raycast(circle, QPointF(3, 4)));
    EXPECT_FALSE(MathUtils::Raycast(circle, QPointF(3, 4.1)));
}

// Comparisons with NaN are false, so a test written as "not outside" would report a hit here.
TEST(MathUtilsTest, HitTestsWithNaNAreFalse)
{
    EXPECT_FALSE(MathUtils::Raycast(RangeF(1, 2), kNaN));
    EXPECT_FALSE(MathUtils::Raycast(RangeF(kNaN, 2), RangeF(1, 3)));
    EXPECT_FALSE(MathUtils::Raycast(QRectF(0, 0, 10, 10), QPointF(kNaN, 1)));
    EXPECT_FALSE(MathUtils::Raycast(Circle {QPointF(0, 0), 5.0f}, QPointF(kNaN, 0)));
}

TEST(MathUtilsTest, Factorial)
{
    EXPECT_EQ(MathUtils::Factorial(0), 1);
    EXPECT_EQ(MathUtils::Factorial(-3), 1);
    EXPECT_EQ(MathUtils::Factorial(5), 120);
    // 12! is the largest factorial that fits a 32-bit int; 13! is 6227020800, and the result stays
    // at the maximum.
    EXPECT_EQ(MathUtils::Factorial(12), 479001600);
    EXPECT_EQ(MathUtils::Factorial(13), std::numeric_limits<int>::max());
}

TEST(MathUtilsTest, BesselSeriesAndSinc)
{
    // With 0 as the first argument the result is 1 whatever x is.
    EXPECT_DOUBLE_EQ(MathUtils::I0(0, 7.5), 1.0);
    for (const double x : {0.5, 2.0, 4.8, 9.6})
        EXPECT_NEAR(
            MathUtils::I0(20, x), std::cyl_bessel_i(0.0, x), 1e-9 * std::cyl_bessel_i(0.0, x))
            << x;
    // Beyond 12! the terms must not overflow.
    EXPECT_NEAR(
        MathUtils::I0(40, 30.0), std::cyl_bessel_i(0.0, 30.0), 1e-6 * std::cyl_bessel_i(0.0, 30.0));
    // The plain formula would divide 0 by 0 here; the limit is 1.
    EXPECT_DOUBLE_EQ(MathUtils::Sinc(0.0), 1.0);
    EXPECT_NEAR(MathUtils::Sinc(M_PI), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(MathUtils::Sinc(M_PI / 2), 2.0 / M_PI);
}

TEST(MathUtilsTest, KaiserWindow)
{
    EXPECT_TRUE(MathUtils::KaiserWin(0, 4.8).isEmpty());
    EXPECT_EQ(MathUtils::KaiserWin(1, 4.8), QList<double> {1.0});

    const QList<double> two = MathUtils::KaiserWin(2, 4.8);
    ASSERT_EQ(two.size(), 2);
    EXPECT_DOUBLE_EQ(two[0], two[1]);
    // Both points are window edges, where the root is 0 and I0(0) = 1, leaving 1 / I0(4.8).
    EXPECT_NEAR(two[0], 1.0 / std::cyl_bessel_i(0.0, 4.8), 1e-12);

    // With beta 0 every Bessel argument is 0, so the window is flat.
    for (const double value : MathUtils::KaiserWin(7, 0.0))
        EXPECT_DOUBLE_EQ(value, 1.0);

    const QList<double> odd = MathUtils::KaiserWin(9, 4.8);
    // Index 4 of 9 is the exact centre: u = 2 * 4 / 8 - 1 = 0, so the quotient is 1.
    EXPECT_DOUBLE_EQ(odd[4], 1.0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(odd[i], odd[8 - i], 1e-15);
        // Maps the indices 0 to 8 onto -1 to 1, both ends included.
        const double u = 2.0 * i / 8 - 1.0;
        EXPECT_NEAR(odd[i],
            std::cyl_bessel_i(0.0, 4.8 * std::sqrt(1 - u * u)) / std::cyl_bessel_i(0.0, 4.8),
            1e-12);
    }
}

} // namespace
