/*
 * Checks how a Vibrato wraps a VibratoInfo record: ratios and levels become a four point envelope,
 * setters move those points, and info() gives a record back. Point 1 is the attack and point 2 the
 * release, whose ratio is stored as a distance from the end, so it is converted with 1 - x in both
 * directions.
 */
#include <gtest/gtest.h>

#include "Component/Project/Vibrato.h"

namespace {

TEST(VibratoTest, NullRecordGivesNoVibrato)
{
    EXPECT_EQ(Vibrato::create(nullptr), nullptr);
}

TEST(VibratoTest, DefaultEnvelope)
{
    const auto vibrato = Vibrato::create(VibratoInfo::DefaultVibrato());
    ASSERT_NE(vibrato, nullptr);
    // The values are compared exactly, so the expected ones repeat the single precision
    // arithmetic: 1.0f - 0.1f is worked out as float and only then widened.
    const QList<QPointF> expected {QPointF(0, 0), QPointF(double(0.2f), double(0.8f)),
        QPointF(double(1.0f - 0.1f), 1.0), QPointF(1, 0)};
    ASSERT_EQ(vibrato->envelope().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vibrato->envelope()[i].x(), expected[i].x()) << i;
        EXPECT_EQ(vibrato->envelope()[i].y(), expected[i].y()) << i;
    }
    EXPECT_EQ(vibrato->attack(), expected[1]);
    EXPECT_EQ(vibrato->release(), expected[2]);
    EXPECT_EQ(vibrato->frequency(), 6.0f);
}

TEST(VibratoTest, ReleaseRatioSettlesAfterOneRoundTrip)
{
    const auto once = Vibrato(VibratoInfo::DefaultVibrato()).info();
    // 1 - (1 - 0.1 in single precision), narrowed: 0.100000024.
    EXPECT_EQ(once->releaseRatio, static_cast<float>(1.0 - static_cast<double>(1.0f - 0.1f)));
    EXPECT_NE(once->releaseRatio, 0.1f);
    EXPECT_NEAR(once->releaseRatio, 0.10000002, 1e-8);
    EXPECT_EQ(once->attackRatio, 0.2f);
    EXPECT_EQ(once->attackLevel, 0.8f);
    EXPECT_EQ(once->releaseLevel, 1.0f);
    // 0.100000024 gives the same release point again, so a further round trip no longer shifts the
    // value.
    const auto twice = Vibrato(once).info();
    EXPECT_EQ(twice->releaseRatio, once->releaseRatio);
}

TEST(VibratoTest, MovingPointsChangesTheRecord)
{
    Vibrato vibrato(std::make_shared<VibratoInfo>(30, 5.0f, 0.5f, 0.25f, 0.2f, 0.8f, 0.1f, 1.0f));
    vibrato.setPointRatio(1, 0.5f);
    vibrato.setPointRatio(2, 0.7f);
    vibrato.setPointLevel(2, 0.6f);
    vibrato.setPointRatio(7, 0.9f); // outside the envelope: nothing
    vibrato.setStartPos(40);
    const auto info = vibrato.info();
    EXPECT_EQ(info->startPos, 40);
    EXPECT_FLOAT_EQ(info->attackRatio, 0.5f);
    // The release point was moved to x = 0.7, which the record stores as 1 - 0.7 = 0.3.
    EXPECT_FLOAT_EQ(info->releaseRatio, 0.3f);
    EXPECT_FLOAT_EQ(info->releaseLevel, 0.6f);
    EXPECT_FLOAT_EQ(info->frequency, 5.0f);
    EXPECT_FLOAT_EQ(info->amplitude, 0.5f);
    EXPECT_FLOAT_EQ(info->phase, 0.25f);
    EXPECT_EQ(vibrato.envelope().size(), 4);
}

} // namespace
