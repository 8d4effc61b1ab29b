/*
 * Reads back the pitch state that the fixture's SetUp builds, so a broken setup shows here apart
 * from any tool gesture.
 */
#include "PitchFixture.h"

class PitchFixtureTest : public PitchFixture
{ };

TEST_F(PitchFixtureTest, PatternHoldsWhatTheToolsStartFrom)
{
    const auto p = pattern();
    ASSERT_EQ(p->noteCount(), 4);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Pitch);
    // Global seconds, tick 240 being (1920 + 240) / 960 = 2.25: it lies in note 0 (60 + 0.5), 960
    // in the cleared 900..1020, hence NaN, and 720 in the user's 600..840.
    const QList<float> times = {timeOf(240), timeOf(960), timeOf(720)};
    const QList<float> origin = p->getOriginPitch(times);
    const QList<float> ai = p->getDefaultPitch(times, origin);
    EXPECT_NEAR(ai.at(0), 60.5, 1e-3);
    EXPECT_TRUE(std::isnan(ai.at(1)));
    EXPECT_NEAR(p->getUserPitch(times, origin).at(2), 61.5, 1e-3);
    ASSERT_EQ(p->pitchDeltaAnchors().uiinfo().size(), 1);
    EXPECT_EQ(p->pitchDeltaAnchors().uiinfo().first().size(), 3);
    EXPECT_NE(p->getNoteAt(3)->vibrato(), nullptr);
}
