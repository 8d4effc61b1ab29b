#include "FacePFixture.h"

// The fixture itself: the panel shares the roll's x axis and the pattern is as described.
TEST_F(FacePFixture, PanelSharesTheRollsAxis)
{
    EXPECT_EQ(m_state->paramsView(), panel());
    EXPECT_EQ(panel()->size(), QSize(kViewWidth, kViewHeight));
    EXPECT_EQ(xAt(960) - xAt(0), 192);
    EXPECT_GT(xAt(4320), xAt(480));
    EXPECT_LT(xAt(4320), kViewWidth);
    EXPECT_NEAR(m_state->computeTimeX(float(xAt(960))), timeOf(960), 1e-3);
    EXPECT_EQ(pattern()->noteCount(), 4);
    EXPECT_EQ(snapshot(), snapshot());
}
