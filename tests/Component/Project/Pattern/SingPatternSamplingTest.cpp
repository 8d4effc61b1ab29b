#include <gtest/gtest.h>

#include <limits>

#include "Component/Project/Pattern/SingPattern.h"
#include "SingPatternTestSupport.h"
#include "support/LogCapture.h"

namespace {

using namespace SingPatternTestSupport;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class SingPatternSamplingTest : public TempoMapTest
{
};

TEST_P(SingPatternSamplingTest, LayerSamplersClampAndInterpolate)
{
    const auto pattern = makePattern(960, 480);
    QList<float> layer(481, 0.0f);
    for (int i = 0; i < layer.size(); ++i)
        layer[i] = float(i) * 0.5f;
    const float start = timeOf(*pattern, 0);
    const float end = timeOf(*pattern, 480);
    const QList<float> times = {start - 1.0f, end + 10.0f, timeOf(*pattern, 100.5)};
    const QList<float> values = pattern->getParam(layer, times);
    ASSERT_EQ(values.size(), 3);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[1], 240.0f);
    EXPECT_NEAR(values[2], 50.25f, 1e-3);
    EXPECT_TRUE(pattern->getParam(layer, QList<float>()).isEmpty());
}

TEST_P(SingPatternSamplingTest, MaskedSamplersNeedBothNeighbours)
{
    const auto pattern = makePattern(960, 480);
    QList<float> layer(481, 7.0f);
    layer[10] = 2.0f;
    layer[11] = 4.0f;
    QList<bool> mask(481, false);
    mask[10] = mask[11] = true;

    const struct
    {
        double tick;
        float value; // NaN: no value
    } cases[] = {
        {9.5, nan},
        {10.25, 2.5f},
        {10.5, 3.0f},
        {10.75, 3.5f},
        {11.5, nan},
        {-50.0, nan},
    };
    QList<double> ticks;
    for (const auto &c : cases)
        ticks.append(c.tick);
    const QList<float> times = timesOf(*pattern, ticks);
    const QList<float> values = pattern->getParam(layer, mask, times);
    const QList<bool> flags = pattern->getParam(mask, times);
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(ticks[i]);
        if (isNaN(cases[i].value)) {
            EXPECT_TRUE(isNaN(values[i]));
            EXPECT_FALSE(flags[i]);
        } else {
            EXPECT_NEAR(values[i], cases[i].value, 1e-3);
            EXPECT_TRUE(flags[i]);
        }
    }

    // Whole ticks read the entry itself, no interpolation.
    const QList<float> atTicks
        = pattern->getParam(layer, mask, QList<int> {9, 10, 11, 12, -3, 900});
    EXPECT_TRUE(isNaN(atTicks[0]));
    EXPECT_EQ(atTicks[1], 2.0f);
    EXPECT_EQ(atTicks[2], 4.0f);
    EXPECT_TRUE(isNaN(atTicks[3]));
    EXPECT_TRUE(isNaN(atTicks[4]));
    EXPECT_TRUE(isNaN(atTicks[5]));
}

TEST_P(SingPatternSamplingTest, TimesWithoutAUsableTickStayInsideTheLayer)
{
    const auto pattern = makePattern(960, 480);
    QList<float> layer(481, 1.0f);
    layer[0] = 4.0f;
    QList<bool> mask(481, false);
    mask[0] = true;
    LogCapture log; // the tempo map complains about the NaN time
    // A NaN time has no tick: it reads entry 0 rather than an index outside the layer.
    const QList<float> times = {nan, timeOf(*pattern, 240)};
    EXPECT_EQ(pattern->getParam(layer, times), QList<float>({4.0f, 1.0f}));
    const QList<float> masked = pattern->getParam(layer, mask, times);
    EXPECT_EQ(masked[0], 4.0f);
    EXPECT_TRUE(isNaN(masked[1]));
    EXPECT_EQ(pattern->getParam(mask, times), QList<bool>({true, false}));

    // Past 2^24 entries the last index is no float: a time past the end still reads it.
    QList<float> longLayer(16777220, 0.0f);
    longLayer.last() = 5.0f;
    EXPECT_EQ(pattern->getParam(longLayer, QList<float> {1e7f}), QList<float>({5.0f}));
}

ParametersInfo anchors(const QList<QList<AnchorInfo>> &groups)
{
    ParametersInfo parameters;
    parameters.anchorGroups = groups;
    return parameters;
}

TEST_P(SingPatternSamplingTest, AnchorGroupsCoverFromFirstToBeforeLastAnchor)
{
    // Pattern at tick 0, so the first anchor's time is exact on both maps.
    const auto pattern = makePattern(0, 1920, {},
        anchors({{AnchorInfo(0, 60, 0), AnchorInfo(480, 62, 0)}, {AnchorInfo(600, 70, 0)},
            {AnchorInfo(800, 64, 0), AnchorInfo(900, 64, 0), AnchorInfo(1000, 66, 0)}}));
    const struct
    {
        double tick;
        float pitch;
    } cases[] = {
        {-10, nan},
        {0, 60.0f},
        {240, 61.0f},
        {479.5, 61.998f},
        {480.5, nan},
        {600, nan}, // a lone anchor is no curve
        {700, nan},
        {850, 64.0f},
        {999.5, 65.99f},
        {1000.5, nan},
    };
    QList<double> ticks;
    for (const auto &c : cases)
        ticks.append(c.tick);
    const QList<float> times = timesOf(*pattern, ticks);
    const QList<float> pitch = pattern->getAnchorPitch(times);
    const QList<bool> exist = pattern->getAnchorExist(times, pattern->pitchDeltaAnchors());
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(ticks[i]);
        EXPECT_EQ(exist[i], !isNaN(cases[i].pitch));
        if (isNaN(cases[i].pitch))
            EXPECT_TRUE(isNaN(pitch[i]));
        else
            EXPECT_NEAR(pitch[i], cases[i].pitch, 1e-2);
    }

    const QList<bool> byTick = pattern->getAnchorExist(
        QList<int> {-1, 0, 479, 480, 600, 800, 999, 1000}, pattern->pitchDeltaAnchors());
    EXPECT_EQ(byTick, QList<bool>({false, true, true, false, false, true, true, false}));
}

TEST(SingPatternRangeTest, RangeExtractionPadsOutsideTheLayer)
{
    const QList<float> layer = {5.0f, 6.0f, 7.0f};
    const QList<bool> mask = {true, true, false};
    struct Case
    {
        int start;
        int end;
        QList<float> values;
        QList<bool> flags;
        QList<float> filled; // unmasked form with fill 1
    };
    const Case cases[] = {
        {-2, 1, {0, 0, 5, 6}, {false, false, true, true}, {1, 1, 5, 6}},
        {-5, -3, {0, 0, 0}, {false, false, false}, {1, 1, 1}},
        {4, 3, {}, {}, {}},
        {1, 4, {6, 7, 0, 0}, {true, false, false, false}, {6, 7, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        const MetaRealParamInfo masked = SingPattern::getParam(layer, c.start, c.end, mask);
        EXPECT_EQ(masked.start(), c.start);
        EXPECT_EQ(masked.data(), c.values);
        EXPECT_EQ(masked.mask(), c.flags);
        const MetaParamInfo plain = SingPattern::getParam(layer, c.start, c.end, 1.0f);
        EXPECT_EQ(plain.start(), c.start);
        EXPECT_EQ(plain.data(), c.filled);
    }
}

TEST_P(SingPatternSamplingTest, TimeRangesTakeTheWholeTicksInside)
{
    ParametersInfo parameters;
    parameters.pitchDelta = {segment(0, {0, 1, 2, 3, 4, 5, 6, 7})};
    parameters.gender = {segment(0, {0, 1, 2, 3, 4, 5, 6, 7})};
    const auto pattern = makePattern(480, 7, {}, parameters);
    const MetaRealParamInfo user
        = pattern->getUserPitchDelta(timeOf(*pattern, 2.5), timeOf(*pattern, 5.7));
    EXPECT_EQ(user.start(), 3);
    EXPECT_EQ(user.data(), QList<float>({3, 4, 5}));
    EXPECT_EQ(user.mask(), QList<bool>(3, true));
    const MetaParamInfo gender = pattern->getGender(timeOf(*pattern, 6.5), timeOf(*pattern, 9.2));
    EXPECT_EQ(gender.start(), 7);
    EXPECT_EQ(gender.data(), QList<float>({7, 0, 0}));
}

TEST_P(SingPatternSamplingTest, SpansWithoutUsableTicksGiveNoEntries)
{
    ParametersInfo parameters;
    parameters.pitchDelta = {segment(0, {1, 2, 3})};
    const auto pattern = makePattern(480, 10, {}, parameters);
    const float inf = std::numeric_limits<float>::infinity();
    const float inside = timeOf(*pattern, 5);
    const struct
    {
        const char *name;
        float t1;
        float t2;
    } spans[] = {
        {"NaN start", nan, inside},
        {"NaN end", 0.0f, nan},
        {"endless start", -inf, inside},
        {"endless end", inside, inf},
    };
    LogCapture log;
    for (const auto &span : spans) {
        SCOPED_TRACE(span.name);
        const MetaRealParamInfo user = pattern->getUserPitchDelta(span.t1, span.t2);
        EXPECT_TRUE(user.data().isEmpty());
        EXPECT_TRUE(user.mask().isEmpty());
        EXPECT_TRUE(pattern->getEnergy(span.t1, span.t2).data().isEmpty());
    }
    const int lowest = std::numeric_limits<int>::min();
    EXPECT_TRUE(pattern->getUserPitchDelta(lowest, 2).data().isEmpty());
    EXPECT_TRUE(pattern->getGender(0, std::numeric_limits<int>::max()).data().isEmpty());
}

TEST(SingPatternRangeTest, CoverKeepsTargetWhereCoverHasNoValue)
{
    QList<float> target = {1, 2, 3, nan};
    SingPattern::coverParam(target, {nan, 5, nan, 6, 7});
    EXPECT_EQ(target.mid(0, 3), QList<float>({1, 5, 3}));
    EXPECT_EQ(target[3], 6.0f);
}

INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternSamplingTest,
    testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);

} // namespace
