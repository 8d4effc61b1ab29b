/*
 * Checks what a SingPattern returns for stored parameters, both per tick and at given times. Real
 * values come back multiplied by their clamped envelope, user values as stored, and ticks without
 * data as a neutral value or NaN, depending on the layer. The time-based tests run under both
 * tempo maps, because the readers have to turn seconds back into ticks; the clamp functions need
 * no project and are tested once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Component/Project/Pattern/SingPattern.h"
#include "SingPatternTestSupport.h"

namespace {

using namespace SingPatternTestSupport;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class SingPatternValuesTest : public TempoMapTest
{
};

// 101 values fill a pattern of length 100, whose ticks run from 0 to 100 inclusive.
QList<float> filled(float value)
{
    return QList<float>(101, value);
}

TEST_P(SingPatternValuesTest, RealValuesTakeTheClampedEnvelope)
{
    ParametersInfo parameters;
    parameters.energy = {segment(0, filled(3.0f))};
    parameters.realEnergy = {segment(0, filled(0.5f))};
    parameters.tension = {segment(0, filled(0.1f))};
    parameters.realTension = {segment(0, filled(1.0f))};
    parameters.breathiness = {segment(0, filled(0.5f))};
    parameters.realBreathiness = {segment(0, filled(0.8f))};
    parameters.falsetto = {segment(0, filled(5.0f))};
    // Only ticks 0 to 49 hold data, so the read at 20.5 finds a value and the one at 80.5 gives
    // NaN.
    parameters.realFalsetto = {segment(0, QList<float>(50, 0.4f))};
    const auto pattern = makePattern(480, 100, {}, parameters);
    const QList<float> times = timesOf(*pattern, {20.5, 80.5});

    EXPECT_EQ(pattern->getRealEnergy(times), QList<float>({1.0f, 1.0f}));
    EXPECT_EQ(pattern->getUserEnergy(times), QList<float>({0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(pattern->getRealTension(times)[0], 0.3f);
    EXPECT_FLOAT_EQ(pattern->getRealBreathiness(times)[1], 0.4f);
    const QList<float> falsetto = pattern->getRealFalsetto(times);
    EXPECT_FLOAT_EQ(falsetto[0], 1.2f);
    EXPECT_TRUE(isNaN(falsetto[1]));
    EXPECT_TRUE(isNaN(pattern->getUserFalsetto(times)[1]));
    // The envelope itself is returned as stored; the clamp applies only where it is used as a
    // factor.
    EXPECT_FLOAT_EQ(pattern->getEnergy(times)[0], 3.0f);

    // The delivered values (growth values here) times the clamped envelope.
    EXPECT_FLOAT_EQ(pattern->getDefaultTension(times)[0], SingPattern::DefaultTensionValue * 0.3f);
    EXPECT_FLOAT_EQ(pattern->getDefaultBreathiness(times)[0], 0.5f);
    // The growth value of default energy is 0, so even the clamped factor 2 leaves 0.
    EXPECT_FLOAT_EQ(pattern->getDefaultEnergy(times)[0], 0.0f);
}

TEST_P(SingPatternValuesTest, FreshPatternReadsGrowthValues)
{
    const auto pattern = makePattern(960, 480);
    // The times reach from before the pattern to well past its end at 480. Each reader must return
    // one value per time, here the same for all five.
    const QList<float> times = timesOf(*pattern, {-100, 0, 240.5, 480, 2000});
    EXPECT_EQ(pattern->getEnergy(times), QList<float>(5, 1.0f));
    EXPECT_EQ(pattern->getFalsetto(times), QList<float>(5, 1.0f));
    EXPECT_EQ(pattern->getGender(times), QList<float>(5, 0.0f));
    EXPECT_EQ(pattern->getDefaultTension(times), QList<float>(5, SingPattern::DefaultTensionValue));
    EXPECT_EQ(pattern->getDefaultEnergy(times), QList<float>(5, 0.0f));
    EXPECT_EQ(pattern->getDefaultBreathiness(times), QList<float>(5, 1.0f));
    EXPECT_EQ(pattern->getDefaultFalsetto(times), QList<float>(5, 0.0f));
    for (float value : pattern->getUserTension(times))
        EXPECT_TRUE(isNaN(value));
    for (float value : pattern->getRealBreathiness(times))
        EXPECT_TRUE(isNaN(value));
}

// The range -10 to 0 holds ten ticks before the pattern and its first tick, so each layer returns
// eleven values with the stored one last. Envelopes pad with 1, gender and the masked layers with
// 0.
TEST_P(SingPatternValuesTest, ParamsPadEveryRangeBeforeThePattern)
{
    ParametersInfo parameters;
    parameters.pitchDelta = {segment(0, {0.5f})};
    parameters.energy = {segment(0, {0.7f})};
    parameters.gender = {segment(0, {0.2f})};
    parameters.vuv = {segment(0, {1.0f})};
    const auto pattern = makePattern(480, 100, {}, parameters);
    const MetaParameters params = pattern->getParams(-10, 0);

    const QList<bool> padMask = QList<bool>(10, false) + QList<bool> {true};
    EXPECT_EQ(params.pitchDelta.start(), -10);
    EXPECT_EQ(params.pitchDelta.data(), QList<float>(10, 0.0f) + QList<float> {0.5f});
    EXPECT_EQ(params.pitchDelta.mask(), padMask);
    EXPECT_EQ(params.vuv.mask(), padMask);
    // No real falsetto was given, so even tick 0, inside the pattern, is unflagged and reads 0.
    EXPECT_EQ(params.realFalsetto.mask(), QList<bool>(11, false));
    EXPECT_EQ(params.realFalsetto.data(), QList<float>(11, 0.0f));
    EXPECT_EQ(params.energy.data(), QList<float>(10, 1.0f) + QList<float> {0.7f});
    EXPECT_EQ(params.breathiness.data(), QList<float>(11, 1.0f));
    EXPECT_EQ(params.gender.data(), QList<float>(10, 0.0f) + QList<float> {0.2f});
    for (int start : {params.energy.start(), params.tension.start(), params.falsetto.start(),
             params.gender.start(), params.realEnergy.start(), params.realTension.start(),
             params.realBreathiness.start(), params.vuv.start()})
        EXPECT_EQ(start, -10);

    // Past the end: envelopes pad with 1, masked layers with 0 and no flag.
    EXPECT_EQ(pattern->getEnergy(99, 102).data(), QList<float>(4, 1.0f));
    // Ticks 99 and 100 are still inside the pattern but unset, 101 and 102 lie beyond it; both
    // pairs must read alike.
    const MetaRealParamInfo real = pattern->getRealEnergy(99, 102);
    EXPECT_EQ(real.data(), QList<float>(4, 0.0f));
    EXPECT_EQ(real.mask(), QList<bool>(4, false));
    // Time forms take the ticks of the span.
    const MetaParamInfo energy = pattern->getEnergy(timeOf(*pattern, -0.5), timeOf(*pattern, 1.5));
    // The span -0.5 to 1.5 contains ticks 0 and 1, so the record starts at 0 and not at a
    // rounded-down -1.
    EXPECT_EQ(energy.start(), 0);
    EXPECT_EQ(energy.data(), QList<float>({0.7f, 1.0f}));
}

TEST(SingPatternClampTest, EnvelopeFactorsStayInTheirRanges)
{
    const struct
    {
        // A plain function pointer, so one loop can run the four static clamps.
        float (*clamp)(float);
        float low;
        float high;
    } cases[] = {
        {SingPattern::clampEnergy, 0.0f, 2.0f},
        {SingPattern::clampTension, 0.3f, 2.5f},
        {SingPattern::clampBreathiness, 0.2f, 2.5f},
        {SingPattern::clampFalsetto, 0.3f, 3.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.high);
        // -1 lies below and 10 above each range, and 1 lies inside all four, so the neutral factor
        // has to pass unchanged.
        EXPECT_EQ(c.clamp(-1.0f), c.low);
        EXPECT_EQ(c.clamp(10.0f), c.high);
        EXPECT_EQ(c.clamp(1.0f), 1.0f);
        // NaN must pass through the clamp; turning it into a limit would make an unset envelope
        // look like a real factor.
        EXPECT_TRUE(isNaN(c.clamp(nan)));
    }

    // Multiplies in place: 2 * 0.5 = 1, and NaN on either side of the product leaves NaN.
    QList<float> values = {2.0f, nan, 1.0f};
    SingPattern::applyEnvelope(values, {0.5f, 1.0f, nan}, SingPattern::clampTension);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_TRUE(isNaN(values[1]));
    EXPECT_TRUE(isNaN(values[2]));
}

// Runs each TEST_P above once per tempo map; without an instantiation those tests would not run.
INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternValuesTest,
    testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);

} // namespace
