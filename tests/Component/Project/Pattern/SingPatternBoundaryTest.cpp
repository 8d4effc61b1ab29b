#include <gtest/gtest.h>

#include <QPointF>

#include <limits>

#include "Base/Utils/Math/MathUtils.h"
#include "SingPatternTestSupport.h"

using namespace SingPatternTestSupport;

namespace {

constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

void expectSame(float actual, float expected, const std::string &what)
{
    if (isNaN(expected)) {
        EXPECT_TRUE(isNaN(actual)) << what << ": " << actual;
    } else {
        EXPECT_NEAR(actual, expected, 1e-4) << what;
    }
}

class SingPatternBoundaryTest : public TempoMapTest
{
};

TEST_P(SingPatternBoundaryTest, RunStartAndEndValues)
{
    const auto pattern = makePattern(480, 100);
    const auto at = [](double patternTick) { return timeOf(480 + patternTick); };
    const QList<float> values {10, 11, 12, 13, 14, 15};
    const QList<bool> mask {true, true, false, true, true, true};

    struct Row
    {
        double tick;
        float start;
        float end;
    };
    const QList<Row> rows {
        {-50.0, 10, 11}, // before the pattern: index 0
        {1000.0, 13, 15}, // after it: the last index
        {0.5, 10, 11}, // a run reaching index 0
        {1.5, 10, NoValue}, // the end rounds up onto the unset index
        {2.3, NoValue, 15}, // unset, though a run begins at the next index
        {4.5, 13, 15}, // a run reaching the end
    };
    for (const Row &row : rows) {
        const std::string what = "tick " + std::to_string(row.tick);
        expectSame(pattern->findStartParamValue(values, mask, at(row.tick)), row.start, what);
        expectSame(pattern->findEndParamValue(values, mask, at(row.tick)), row.end, what);
    }

    // Too short a layer answers nothing, even where it is set.
    EXPECT_TRUE(isNaN(pattern->findStartParamValue({1, 2}, {true, true}, at(0.5))));
    EXPECT_TRUE(isNaN(pattern->findEndParamValue({1, 2}, {true, true}, at(0.5))));
}

TEST_P(SingPatternBoundaryTest, PitchRunsAddTheOriginAtTheAskedTime)
{
    // 60 then 64, joined at tick 480; past the glide the origin is 64.
    const auto pattern = makePattern(0, 960, {noteInfo(0, 480, 60), noteInfo(480, 480, 64)});
    pattern->setUserPitchDelta(filledRecord(400, 301, 1.0f));
    pattern->setDefaultPitch(
        {QPointF(timeOf(100.5), 62), QPointF(timeOf(110.5), 64)}, timeOf(0), timeOf(960));

    EXPECT_NEAR(pattern->findStartUserPitch(timeOf(600.5)), 65.0f, 1e-4);
    EXPECT_NEAR(pattern->findEndUserPitch(timeOf(600.5)), 65.0f, 1e-4);
    EXPECT_TRUE(isNaN(pattern->findStartUserPitch(timeOf(300.5))));

    // The default run covers ticks 101..110 of the line from 62 to 64.
    const double line0
        = MathUtils::LineValue(QPointF(timeOf(100.5), 62), QPointF(timeOf(110.5), 64), timeOf(101));
    const double line1
        = MathUtils::LineValue(QPointF(timeOf(100.5), 62), QPointF(timeOf(110.5), 64), timeOf(110));
    EXPECT_NEAR(pattern->findStartDefaultPitch(timeOf(105.5)), line0, 1e-4);
    EXPECT_NEAR(pattern->findEndDefaultPitch(timeOf(105.5)), line1, 1e-4);
    EXPECT_TRUE(isNaN(pattern->findEndDefaultPitch(timeOf(150.5))));
}

TEST_P(SingPatternBoundaryTest, AnchorGroupStartAndEndValues)
{
    const auto pattern = makePattern(480, 960, {},
        anchorParameters({{AnchorInfo(100, 61, 0), AnchorInfo(150, 66, 0), AnchorInfo(200, 63, 0)},
            {AnchorInfo(400, 65, 0), AnchorInfo(500, 62, 0)}}));
    const AnchorGroups &groups = pattern->pitchDeltaAnchors();
    struct Row
    {
        double tick;
        float start;
        float end;
    };
    const QList<Row> rows {
        {50.0, NoValue, NoValue},
        {120.5, 61, 63},
        {300.0, NoValue, NoValue},
        {450.5, 65, 62},
        {700.0, NoValue, NoValue},
    };
    for (const Row &row : rows) {
        const float t = timeOf(480 + row.tick);
        const std::string what = "tick " + std::to_string(row.tick);
        expectSame(pattern->findStartAnchorValue(groups, t), row.start, what);
        expectSame(pattern->findEndAnchorValue(groups, t), row.end, what);
    }
}

TEST_P(SingPatternBoundaryTest, VibratoStartAndEndPitch)
{
    // A plain note, then one whose vibrato runs over its whole length, ticks 1920..2880
    // (2.0 s to 3.0 s at 120 BPM). User pitch rises by 0.001 a tick, so each tick has a
    // pitch of its own: 60 + tick / 1000.
    auto vibrato = VibratoInfo::DefaultVibrato();
    vibrato->startPos = 0;
    const auto vibratoNote = noteInfo(1920, 960, 60);
    vibratoNote->vibrato = vibrato;
    const auto pattern = makePattern(0, 3840, {noteInfo(960, 480, 60), vibratoNote});
    QList<float> ramp;
    for (int i = 0; i <= 3840; ++i)
        ramp.append(float(i) * 0.001f);
    pattern->setUserPitchDelta(maskedRecord(0, ramp, QList<bool>(ramp.size(), true)));

    struct Row
    {
        double tick;
        float start;
        float end;
    };
    const QList<Row> rows {
        {2400.0, 61.92f, 62.88f}, // inside: the pitch at 2.0 s and at 3.0 s
        {1440.0, NoValue, NoValue}, // before the first vibrato that has not ended
        {2880.0, 61.92f, 62.88f}, // the end itself still belongs to it
        {3000.0, NoValue, NoValue}, // after every vibrato
    };
    for (const Row &row : rows) {
        const float t = timeOf(row.tick);
        const std::string what = "tick " + std::to_string(row.tick);
        const float start = pattern->findStartVibratoPitch(t);
        const float end = pattern->findEndVibratoPitch(t);
        if (isNaN(row.start)) {
            EXPECT_TRUE(isNaN(start)) << what;
            EXPECT_TRUE(isNaN(end)) << what;
        } else {
            EXPECT_NEAR(start, row.start, 1e-3) << what;
            EXPECT_NEAR(end, row.end, 1e-3) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternBoundaryTest,
    ::testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);

TEST(SingPatternApplyVUVTest, UnvoicedNumbersBecomeZero)
{
    QList<float> pitch {60.0f, NoValue, 62.0f};
    SingPattern::applyVUV(pitch, {false, false, true});
    EXPECT_EQ(pitch[0], 0.0f);
    EXPECT_TRUE(isNaN(pitch[1]));
    EXPECT_EQ(pitch[2], 62.0f);

    // Too few flags: the pitches without one stay as they are.
    QList<float> longer {60.0f, 61.0f};
    SingPattern::applyVUV(longer, {false});
    EXPECT_EQ(longer, QList<float>({0.0f, 61.0f}));
}

} // namespace
