/*
 * Checks three ways of reading a curve at given positions and the builders that expand control
 * points into a denser curve. Behaviour shared by the samplers runs once per entry of a table,
 * while the points where they differ, such as what happens beyond the ends, have tests of their
 * own. The builder tests feed point lists and a step size, then compare the resulting points, also
 * across the forms a point list can come in. No state is shared between tests beyond the constant
 * table.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <functional>

#include "Base/Utils/Curve/CurveUtils.h"

namespace {

using Sampler = std::function<QList<double>(const QList<QPointF> &, const QList<double> &)>;

struct SamplerCase
{
    const char *name;
    Sampler sample;
};

// Each entry adds a full run of the parameterised tests. The name becomes part of the test name,
// so it may hold only letters and digits and must be unique.
const SamplerCase kSamplers[] = {
    {"Linear", &CurveUtils::getSampleAt},
    {"Hermite", &CurveUtils::getHermiteSampleAt},
    {"MonotonicHermite", &CurveUtils::getMonotonicHermiteSampleAt},
};

class CurveSamplerTest : public ::testing::TestWithParam<SamplerCase>
{
};

TEST_P(CurveSamplerTest, NoPointsGiveZeroAndOnePointItsValue)
{
    const Sampler &sample = GetParam().sample;
    // The result has one value per position even without points, so callers can pair the two lists
    // by index.
    EXPECT_EQ(sample({}, {-1.0, 0.0, 3.5}), (QList<double> {0.0, 0.0, 0.0}));
    EXPECT_EQ(sample({QPointF(2, 7)}, {-1.0, 2.0, 3.5}), (QList<double> {7.0, 7.0, 7.0}));
    EXPECT_TRUE(sample({QPointF(0, 1), QPointF(1, 2)}, {}).isEmpty());
}

TEST_P(CurveSamplerTest, PositionsOnPointsGiveTheirValues)
{
    // The x spacing is uneven on purpose: 1, 2, 1. The comparison is exact, so a sampler may not
    // leave rounding errors on a control point.
    const QList<QPointF> points {{0, 2}, {1, 5}, {3, 4}, {4, 9}};
    const QList<double> values = GetParam().sample(points, {0.0, 1.0, 3.0, 4.0});
    EXPECT_EQ(values, (QList<double> {2.0, 5.0, 4.0, 9.0}));
}

// Two points with the same x form a segment of width zero, where a slope or a relative position
// would divide by zero. Only finiteness is required, because which side of the step wins is left
// open here.
TEST_P(CurveSamplerTest, PointsWithEqualXGiveFiniteValues)
{
    // A vertical step, and a step at the very start.
    const QList<QPointF> points {{0, 0}, {0, 3}, {1, 0}, {2, 0}, {2, 1}, {3, 1}};
    const QList<double> positions {-1.0, 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0};
    for (const double value : GetParam().sample(points, positions))
        EXPECT_TRUE(std::isfinite(value));
}

INSTANTIATE_TEST_SUITE_P(AllSamplers, CurveSamplerTest, ::testing::ValuesIn(kSamplers),
    [](const auto &info) { return std::string(info.param.name); });

// Segment slopes are 1 and 3. Position -1 follows the first segment to -1, and 3 follows the last
// one to 4 + 1 * 3 = 7.
TEST(CurveUtilsTest, LinearInterpolatesAndExtrapolatesAlongTheOuterSegments)
{
    const QList<QPointF> points {{0, 0}, {1, 1}, {2, 4}};
    EXPECT_EQ(CurveUtils::getSampleAt(points, {-1.0, 0.5, 1.5, 3.0}),
        (QList<double> {-1.0, 0.5, 2.5, 7.0}));
}

TEST(CurveUtilsTest, CursorDoesNotMoveBackForDescendingPositions)
{
    // Positions are meant to ascend: the segment search carries on from the previous position
    // instead of starting again. A descending list gives extrapolated values, not an error.
    const QList<QPointF> points {{0, 0}, {1, 1}, {2, 4}};
    // 0.5 comes after 1.5, so it is read on the segment (1, 2) extended: 1 + (-0.5) * 3.
    EXPECT_EQ(CurveUtils::getSampleAt(points, {1.5, 0.5}), (QList<double> {2.5, -0.5}));
}

TEST(CurveUtilsTest, MonotoneWithTwoPointsIsLinearBeyondBothEnds)
{
    // The only secant is (5 - 1) / (3 - 1) = 2, so the ends extend to 1 - 2 = -1 and 5 + 2 = 7.
    // From three points on, the same sampler holds the end values instead.
    const QList<QPointF> points {{1, 1}, {3, 5}};
    EXPECT_EQ(CurveUtils::getMonotonicHermiteSampleAt(points, {0.0, 2.0, 4.0}),
        (QList<double> {-1.0, 3.0, 7.0}));
}

TEST(CurveUtilsTest, MonotoneWithThreePointsIsFlatBeyondBothEnds)
{
    const QList<QPointF> points {{0, 0}, {1, 1}, {2, 3}};
    EXPECT_EQ(CurveUtils::getMonotonicHermiteSampleAt(points, {-5.0, -0.1, 2.1, 9.0}),
        (QList<double> {0.0, 0.0, 3.0, 3.0}));
}

TEST(CurveUtilsTest, MonotoneSlopes)
{
    // The secants are 1 and 2. The inner slope is their harmonic mean, 2 * 1 * 2 / (1 + 2) = 4/3.
    // The end values equal the outer secant less half the inner slope: 1 - 2/3 = 1/3 and 2 - 2/3 =
    // 4/3.
    const QList<QPointF> rising {{0, 0}, {1, 1}, {2, 3}};
    EXPECT_NEAR(CurveUtils::MonotonicHermiteSlope(rising, 1), 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(CurveUtils::MonotonicHermiteSlope(rising, 0), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(CurveUtils::MonotonicHermiteSlope(rising, 2), 4.0 / 3.0, 1e-12);

    // The secants 1 and -1 differ in sign, so the slope at the peak must be zero; any other slope
    // would carry the curve above the point.
    const QList<QPointF> peak {{0, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(CurveUtils::MonotonicHermiteSlope(peak, 1), 0.0);
}

TEST(CurveUtilsTest, MonotonePeaksExactlyAtAnExtremum)
{
    const QList<QPointF> peak {{0, 0}, {1, 1}, {2, 0}};
    QList<double> positions;
    for (int i = 0; i <= 200; ++i)
        positions.append(i / 100.0);
    const QList<double> values = CurveUtils::getMonotonicHermiteSampleAt(peak, positions);
    // Index 100 is position 100 / 100.0, exactly the x of the peak.
    EXPECT_EQ(values[100], 1.0);
    for (const double value : values)
        EXPECT_LE(value, 1.0);
}

TEST(CurveUtilsTest, MonotoneKeepsRisingDataRising)
{
    // Secants jump from 0.1 to 9.9, then to 0, which is where an ordinary cubic would overshoot.
    // The tolerance below allows for rounding only, not for a real dip.
    const QList<QPointF> points {{0, 0}, {1, 0.1}, {2, 10}, {3, 10}, {4, 10.5}, {6, 30}};
    QList<double> positions;
    for (int i = 0; i <= 600; ++i)
        positions.append(i / 100.0);
    const QList<double> values = CurveUtils::getMonotonicHermiteSampleAt(points, positions);
    for (qsizetype i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], values[i - 1] - 1e-12) << "at " << positions[i];
    // A flat secant stays flat.
    EXPECT_NEAR(values[250], 10.0, 1e-12);
}

TEST(CurveUtilsTest, HermiteUsesCentralDifferencesAndCopiesThemToTheEnds)
{
    // Slopes: central differences 0 and 0 inside; the ends copy them (not the secant 1).
    const QList<QPointF> points {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    // With zero slopes at both ends of a segment that rises by 1, the value is 3s^2 - 2s^3. At s =
    // 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const QList<double> values = CurveUtils::getHermiteSampleAt(points, {-1.0, 0.25, 0.5, 4.0});
    EXPECT_EQ(values[0], 0.0);
    EXPECT_DOUBLE_EQ(values[1], 0.15625); // (2w + 1) s^2 at s = 0.25
    EXPECT_DOUBLE_EQ(values[2], 0.5);
    EXPECT_EQ(values[3], 1.0);
}

TEST(CurveUtilsTest, HermiteWithTwoPointsIsStraightBetweenThemAndFlatOutside)
{
    // The slope at both points is 2, so a straight extension would give -2 and 6. The expected 0
    // and 4 show that this sampler holds the end values.
    const QList<QPointF> points {{0, 0}, {2, 4}};
    const QList<double> values = CurveUtils::getHermiteSampleAt(points, {-1.0, 0.5, 1.0, 3.0});
    EXPECT_EQ(values[0], 0.0);
    EXPECT_DOUBLE_EQ(values[1], 1.0);
    EXPECT_DOUBLE_EQ(values[2], 2.0);
    EXPECT_EQ(values[3], 4.0);
}

TEST(CurveUtilsTest, LineSlopes)
{
    const QList<QPointF> points {{0, 0}, {1, 1}, {3, 5}};
    // The index names the point itself: one call looks back, (5 - 1) / (3 - 1) = 2, the other
    // looks ahead, (1 - 0) / (1 - 0) = 1.
    EXPECT_DOUBLE_EQ(CurveUtils::LineSlopeWithLast(points, 2), 2.0);
    EXPECT_DOUBLE_EQ(CurveUtils::LineSlopeWithNext(points, 0), 1.0);
}

TEST(CurveUtilsTest, PointPairsHoldEveryPointAndPointsOnlyTheFirst)
{
    const QList<float> flat {0, 0, 2, 2, 4, 0};
    // Slopes are 0 at the ends and (0 - 0) / 4 inside, so the samples sit half way.
    EXPECT_EQ(CurveUtils::getPointPairs(flat, 1.0f),
        (QList<QPointF> {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}}));
    // The flat result starts with the first control point and then holds samples only: (2, 2) and
    // (4, 0) are left out, unlike in the pair form.
    EXPECT_EQ(CurveUtils::getPoints(flat, 1.0f), (QList<float> {0, 0, 1, 1, 3, 1}));
}

TEST(CurveUtilsTest, SamplingRestartsAtEachSegment)
{
    // Step 0.75: segment one samples 0.75, segment two 2.25 and 3.0 (not a global grid).
    const QList<float> flat {0, 0, 1.5, 0, 3.5, 0};
    const QList<QPointF> pairs = CurveUtils::getPointPairs(flat, 0.75f);
    QList<double> xs;
    for (const QPointF &p : pairs)
        xs.append(p.x());
    // The second step of segment one lands on its end, 1.5, which must appear once and not as both
    // sample and control point.
    EXPECT_EQ(xs, (QList<double> {0, 0.75, 1.5, 2.25, 3.0, 3.5}));
}

TEST(CurveUtilsTest, SegmentShorterThanTheStepGivesOnlyItsEnd)
{
    const QList<float> flat {0, 0, 0.5, 1};
    EXPECT_EQ(CurveUtils::getPointPairs(flat, 1.0f), (QList<QPointF> {{0, 0}, {0.5, 1}}));
    EXPECT_EQ(CurveUtils::getPoints(flat, 1.0f), (QList<float> {0, 0}));
}

TEST(CurveUtilsTest, OtherPointFormsMatchTheFlatForm)
{
    // Each coordinate fits a float exactly, so the conversion loses nothing. The x values ascend
    // without duplicates, since the map sorts by key and would merge equal ones.
    const QList<QPointF> points {{0, 1}, {1.5, 3}, {4, -2}, {5, 0}};
    QList<float> flat;
    QMap<float, float> map;
    for (const QPointF &p : points) {
        flat << float(p.x()) << float(p.y());
        map.insert(float(p.x()), float(p.y()));
    }
    EXPECT_EQ(CurveUtils::getPointPairs(points, 0.3f), CurveUtils::getPointPairs(flat, 0.3f));
    EXPECT_EQ(CurveUtils::getPoints(points, 0.3f), CurveUtils::getPoints(flat, 0.3f));
    EXPECT_EQ(CurveUtils::getPoints(map, 0.3f), CurveUtils::getPoints(flat, 0.3f));

    const QPainterPath path = CurveUtils::getPath(flat, 0.3f);
    const QList<QPointF> pairs = CurveUtils::getPointPairs(flat, 0.3f);
    // The sizes must match before the loop below indexes the pairs by path element.
    ASSERT_EQ(path.elementCount(), pairs.size());
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    for (int i = 0; i < path.elementCount(); ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), pairs[i]) << i;
}

TEST(CurveUtilsTest, BuildersWithEmptyOrSinglePoints)
{
    EXPECT_TRUE(CurveUtils::getPath({}, 1.0f).isEmpty());
    EXPECT_TRUE(CurveUtils::getPointPairs(QList<float> {}, 1.0f).isEmpty());
    EXPECT_EQ(CurveUtils::getPoints(QList<float> {3, 4}, 1.0f), (QList<float> {3, 4}));
    EXPECT_EQ(CurveUtils::getPointPairs(QList<float> {3, 4}, 1.0f), (QList<QPointF> {{3, 4}}));
}

TEST(CurveUtilsTest, StepThatCannotAdvanceStillEnds)
{
    // A step of zero or less never reaches the segment end, so a plain loop would not finish. The
    // expected result is the two control points alone.
    const QList<float> flat {0, 0, 10, 1};
    EXPECT_EQ(CurveUtils::getPointPairs(flat, 0.0f), (QList<QPointF> {{0, 0}, {10, 1}}));
    EXPECT_EQ(CurveUtils::getPointPairs(flat, -1.0f).size(), 2);
    // 1 vanishes against 1e8 in single precision.
    EXPECT_LE(CurveUtils::getPointPairs(QList<float> {1e8f, 0, 2e8f, 1}, 1.0f).size(), 3);
}

} // namespace
