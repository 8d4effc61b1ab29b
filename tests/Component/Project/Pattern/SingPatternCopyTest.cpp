/*
 * Checks the SingPattern operations that adopt delivered default curves into user layers, clear
 * ranges and scale the user pitch. Masked layers carry a flag per tick that says whether the value
 * is set; plain layers have only values and return to a neutral one when cleared. Tests with index
 * arguments run at a constant 120 bpm, 960 ticks per second, while those that pass times through
 * timeOf also run under a second tempo map. Index ranges include both ends, but a delivered
 * default piece leaves out its end tick.
 */
#include <gtest/gtest.h>

#include <QPointF>

#include "SingPatternTestSupport.h"

using namespace SingPatternTestSupport;

namespace {

class SingPatternCopyTest : public ::testing::Test
{
protected:
    ScopedTempoMap m_map {TempoMap::Constant120};
};

// Default pitch 62 over ticks 0..959 (to 1.0 s) above a note of 60, user pitch drawn on
// 100..300 and an anchor group over 600..800.
std::shared_ptr<SingPattern> adoptionPattern()
{
    const auto pattern = makePattern(0, 1920, {noteInfo(0, 1920, 60)},
        anchorParameters({{AnchorInfo(600, 61, 0), AnchorInfo(800, 63, 0)}}));
    // The line reaches to 2.0 s, but only the piece 0.0 to 1.0 s is delivered, so nothing is set
    // from tick 960 on.
    pattern->setDefaultPitch({QPointF(0.0, 62), QPointF(2.0, 62)}, 0.0f, 1.0f);
    pattern->setUserPitchDelta(filledRecord(100, 201, 0.5f));
    return pattern;
}

TEST_F(SingPatternCopyTest, DefaultPitchFillsOnlyTheGapsOutsideAnchors)
{
    const auto pattern = adoptionPattern();
    pattern->setDefaultPitch2User(0, 1000);

    const MetaRealParamInfo read = pattern->getUserPitchDelta(0, 1000);
    for (int i = 0; i <= 1000; ++i) {
        if (i >= 100 && i <= 300) {
            ASSERT_TRUE(read.mask()[i]) << i;
            // Values the user has drawn win over the default.
            ASSERT_EQ(read.data()[i], 0.5f) << i;
        } else if ((i > 600 && i < 800) || i >= 960) {
            // Ticks strictly inside the anchor group stay unset, as do those without a delivered
            // default.
            ASSERT_FALSE(read.mask()[i]) << i;
        } else if (i < 600 || (i > 800 && i < 960)) {
            ASSERT_TRUE(read.mask()[i]) << i;
            // User pitch is stored relative to the note: 62 - 60 = 2.
            ASSERT_NEAR(read.data()[i], 2.0f, 1e-5) << i;
        }
    }
}

TEST_F(SingPatternCopyTest, DefaultPitchMarksVoicedButNeverUnvoiced)
{
    const auto pattern = adoptionPattern();
    // Ticks 50..59 are set to 0, which means unvoiced, as opposed to simply not set.
    pattern->setVUV(maskedRecord(50, QList<float>(10, 0.0f), QList<bool>(10, true)));
    pattern->setDefaultPitch2VUV(timeOf(0), timeOf(1000));

    const MetaRealParamInfo read = pattern->getVUV(0, 1000);
    for (int i = 0; i <= 1000; ++i) {
        if (i >= 50 && i < 60) {
            ASSERT_TRUE(read.mask()[i]) << i;
            ASSERT_EQ(read.data()[i], 0.0f) << i;
        } else if ((i > 600 && i < 800) || i >= 960) {
            ASSERT_FALSE(read.mask()[i]) << i;
        } else if (i < 600 || (i > 800 && i < 960)) {
            ASSERT_TRUE(read.mask()[i]) << i;
            // A default pitch marks an unset tick as voiced, 1.0, whatever the pitch is.
            ASSERT_EQ(read.data()[i], 1.0f) << i;
        }
    }
}

TEST_F(SingPatternCopyTest, DefaultEnergyIsAdoptedOnlyWhereDelivered)
{
    const auto pattern = makePattern(0, 100);
    // Delivered on ticks 10..19: the piece's end tick is not written.
    pattern->setDefaultEnergy(
        {QPointF(0.0, 0.7), QPointF(timeOf(100), 0.7)}, timeOf(10), timeOf(20));
    // One user value inside the delivered range, which adoption must not replace.
    pattern->setEnergy(maskedRecord(15, {0.2f}, {true}));

    // An index form reaching before the layer adopts what lies inside it.
    pattern->setDefaultEnergy2User(-3, 12);
    // Tick 12 belongs to both calls; the second finds it already set and the result is the same.
    pattern->setDefaultEnergy2User(12, 30);

    const MetaRealParamInfo read = pattern->getRealEnergy(0, 30);
    for (int i = 0; i <= 30; ++i) {
        ASSERT_EQ(read.mask()[i], i >= 10 && i <= 19) << i;
        if (read.mask()[i]) {
            ASSERT_FLOAT_EQ(read.data()[i], i == 15 ? 0.2f : 0.7f) << i;
        }
    }
}

TEST_F(SingPatternCopyTest, ClearParamsLeavesVoicing)
{
    const auto pattern = makePattern(0, 100);
    // The fill values 0.5 and 1.5 differ from the neutral 1.0 and 0.0, so a cleared plain value
    // cannot be mistaken for an untouched one.
    const auto masked = [] { return filledRecord(0, 101, 0.5f); };
    const auto plain = [] { return plainRecord(0, QList<float>(101, 1.5f)); };
    pattern->setParams(MetaParameters(masked(), plain(), plain(), plain(), plain(), plain(),
        masked(), masked(), masked(), masked(), masked()));

    pattern->clearParams(10, 20);

    const auto inside = [](int i) { return i >= 10 && i <= 20; };
    const MetaRealParamInfo user = pattern->getUserPitchDelta(0, 100);
    const MetaRealParamInfo real = pattern->getRealBreathiness(0, 100);
    const QList<float> tension = pattern->getTension(0, 100).data();
    const QList<float> gender = pattern->getGender(0, 100).data();
    const MetaRealParamInfo vuv = pattern->getVUV(0, 100);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(user.mask()[i], !inside(i)) << i;
        // Clearing a masked layer drops only the flag; the number stays behind, so callers have to
        // look at the mask.
        EXPECT_EQ(user.data()[i], 0.5f) << i;
        EXPECT_EQ(real.mask()[i], !inside(i)) << i;
        // A plain layer has no flag to drop, so the value itself is reset: 1 for tension, 0 for
        // gender.
        EXPECT_EQ(tension[i], inside(i) ? 1.0f : 1.5f) << i;
        EXPECT_EQ(gender[i], inside(i) ? 0.0f : 1.5f) << i;
        EXPECT_TRUE(vuv.mask()[i]) << i;
        EXPECT_EQ(vuv.data()[i], 0.5f) << i;
    }
}

TEST_F(SingPatternCopyTest, ClearsClipToTheLayer)
{
    struct Row
    {
        int from;
        int to;
        int firstCleared; // -1: nothing
        int lastCleared;
    };
    // A pattern of 100 ticks has 101 indices, 0..100. Ranges are cut to these, and a reversed
    // range or one wholly outside clears nothing.
    const QList<Row> rows {
        {-5, 3, 0, 3},
        {95, 200, 95, 100},
        {20, 10, -1, -1},
        {-10, -1, -1, -1},
        {40, 40, 40, 40},
    };
    for (const Row &row : rows) {
        const auto pattern = makePattern(0, 100);
        pattern->setEnergy(plainRecord(0, QList<float>(101, 2.0f)));
        // The kind of record selects the layer: the plain one above fills the energy read by
        // getEnergy, this masked one the real energy, so neither call overwrites the other.
        pattern->setEnergy(filledRecord(0, 101, 0.5f));
        pattern->clearEnergy(row.from, row.to);
        pattern->clearRealEnergy(row.from, row.to);

        const QList<float> energy = pattern->getEnergy(0, 100).data();
        const QList<bool> realMask = pattern->getRealEnergy(0, 100).mask();
        for (int i = 0; i <= 100; ++i) {
            // With -1 for both bounds no index qualifies, so the whole layer is expected to be
            // unchanged.
            const bool cleared = i >= row.firstCleared && i <= row.lastCleared;
            ASSERT_EQ(energy[i], cleared ? 1.0f : 2.0f) << row.from << ".." << row.to << " @" << i;
            ASSERT_EQ(realMask[i], !cleared) << row.from << ".." << row.to << " @" << i;
        }
    }
}

TEST_F(SingPatternCopyTest, ClearingADefaultLayerResetsItsValueAndFlag)
{
    const auto pattern = makePattern(0, 100, {noteInfo(0, 100, 60)});
    pattern->setDefaultTension({QPointF(0.0, 0.8), QPointF(1.0, 0.8)}, 0.0f, 1.0f);
    pattern->setDefaultPitch({QPointF(0.0, 62), QPointF(1.0, 62)}, 0.0f, 1.0f);

    pattern->clearDefaultTension(40, 60);
    pattern->clearDefaultPitch(40, 60);

    EXPECT_FLOAT_EQ(
        pattern->getDefaultTension(QList<float> {timeOf(50)})[0], SingPattern::DefaultTensionValue);
    // Tick 30 lies outside the cleared 40..60 and keeps the delivered value.
    EXPECT_FLOAT_EQ(pattern->getDefaultTension(QList<float> {timeOf(30)})[0], 0.8f);
    const QList<float> pitch
        = pattern->getDefaultPitch(QList<int> {39, 40, 60, 61}, QList<float>(4, 60.0f));
    EXPECT_FLOAT_EQ(pitch[0], 62.0f);
    // Default pitch has no neutral value to return to, so cleared ticks read as NaN. Both ends, 40
    // and 60, are cleared.
    EXPECT_TRUE(isNaN(pitch[1]));
    EXPECT_TRUE(isNaN(pitch[2]));
    EXPECT_FLOAT_EQ(pitch[3], 62.0f);

    // The cleared tension no longer counts as delivered.
    pattern->setDefaultTension2User(0, 100);
    const QList<bool> adopted = pattern->getRealTension(0, 100).mask();
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ(adopted[i], i < 40 || i > 60) << i;
}

TEST_F(SingPatternCopyTest, ScaleUserPitchDeltaRampsInOverFifteenTicks)
{
    const auto pattern = makePattern(0, 150);
    pattern->setUserPitchDelta(filledRecord(0, 151, 1.0f));
    // The mask is neither read nor changed.
    pattern->setUserPitchDelta(maskedRecord(50, {1.0f}, {false}));
    pattern->scaleUserPitchDelta(0, 99, 0.5f);

    const MetaRealParamInfo read = pattern->getUserPitchDelta(0, 150);
    // The factor falls from 1 to 0.5 in steps of 0.5 / 15: one tick in it is 1 - 0.0333 = 0.96667,
    // at fifteen it is 0.5. The far end mirrors this from index 99.
    const QList<std::pair<int, float>> expected {{0, 1.0f}, {1, 0.96667f}, {14, 0.53333f},
        {15, 0.5f}, {50, 0.5f}, {84, 0.5f}, {85, 0.53333f}, {98, 0.96667f}, {99, 1.0f},
        {100, 1.0f}};
    for (const auto &[index, factor] : expected)
        EXPECT_NEAR(read.data()[index], factor, 1e-5) << index;
    EXPECT_FALSE(read.mask()[50]);
    EXPECT_TRUE(read.mask()[51]);
}

TEST_F(SingPatternCopyTest, ScaleUserPitchDeltaShortAndClippedRanges)
{
    struct Row
    {
        int from;
        int to;
        QList<float> from93; // values at indices 93..100 afterwards
    };
    // Short ranges get ramps of half their tick count, rounded down. One tick has no ramp and
    // takes the full 0.5; two ticks are both ramp starts and keep 1; of three only the middle one
    // changes.
    const QList<Row> rows {
        {95, 95, {1, 1, 0.5f, 1, 1, 1, 1, 1}},
        {95, 96, {1, 1, 1, 1, 1, 1, 1, 1}},
        {95, 97, {1, 1, 1, 0.5f, 1, 1, 1, 1}},
        // Past the layer's last index 100: ramps 1, .9, .8, .7, .6 from each end, the
        // part beyond the layer skipped.
        {95, 104, {1, 1, 1, 0.9f, 0.8f, 0.7f, 0.6f, 0.6f}},
        {96, 95, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Row &row : rows) {
        const auto pattern = makePattern(0, 100);
        pattern->setUserPitchDelta(filledRecord(0, 101, 1.0f));
        pattern->scaleUserPitchDelta(row.from, row.to, 0.5f);
        const QList<float> values = pattern->getUserPitchDelta(93, 100).data();
        for (int k = 0; k < values.size(); ++k)
            EXPECT_NEAR(values[k], row.from93[k], 1e-6)
                << row.from << ".." << row.to << " @" << 93 + k;
        // A range past the end must not lengthen the layer.
        EXPECT_EQ(pattern->paramLength(), 101);
    }
}

// Holds the tests that pass times, so that they run once for each tempo map.
class SingPatternCopyTimeTest : public TempoMapTest
{
};

TEST_P(SingPatternCopyTimeTest, DefaultVoicingOverwritesTheSpan)
{
    const auto pattern = makePattern(0, 1000);
    // The line covers only ticks 200..400 of the delivered 0..1000, which makes the default voiced
    // there and unvoiced around it.
    pattern->setDefaultPitch(
        {QPointF(timeOf(200), 62), QPointF(timeOf(400), 62)}, timeOf(0), timeOf(1000));
    pattern->setVUV(filledRecord(100, 401, 0.5f));

    // Unlike adoption from the default pitch, this replaces voicing the user has already set.
    pattern->setDefaultVUV2User(timeOf(150), timeOf(450));

    const MetaRealParamInfo read = pattern->getVUV(0, 600);
    for (int i = 0; i <= 600; ++i) {
        // The span 150..450 was already set by the user, so the flags keep their old extent of
        // 100..500.
        ASSERT_EQ(read.mask()[i], i >= 100 && i <= 500) << i;
        if ((i >= 100 && i < 150) || (i > 450 && i <= 500)) {
            ASSERT_EQ(read.data()[i], 0.5f) << i;
        } else if ((i > 160 && i < 190) || (i > 410 && i < 440)) {
            // Ticks within ten of an edge are not checked for their value.
            ASSERT_EQ(read.data()[i], 0.0f) << i;
        } else if (i > 210 && i < 390) {
            ASSERT_EQ(read.data()[i], 1.0f) << i;
        }
    }
}

TEST_P(SingPatternCopyTimeTest, TimeFormClearsTheWholeTicksInside)
{
    const auto pattern = makePattern(480, 1000);
    pattern->setUserPitchDelta(filledRecord(0, 1001, 1.0f));
    // The pattern starts at tick 480, so the times fall at 10.5 and 20.5 within it and the whole
    // ticks between them are 11..20.
    pattern->clearUserPitch(timeOf(480 + 10.5), timeOf(480 + 20.5));
    // Starting before the pattern clips to its first tick.
    pattern->clearUserPitch(timeOf(0), timeOf(480 + 3.5));

    const QList<bool> mask = pattern->getUserPitchDelta(0, 30).mask();
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(mask[i], !(i <= 3 || (i >= 11 && i <= 20))) << i;
}

// The second map keeps the time forms from passing merely because they assume one fixed number of
// ticks per second.
INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternCopyTimeTest,
    ::testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);

} // namespace
