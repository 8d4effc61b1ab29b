#include <gtest/gtest.h>

#include <QList>

#include <cmath>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

// 120 bpm: 960 ticks per second.
double tickToTime(int tick)
{
    return tick / 960.0;
}

int timeToTick(double seconds)
{
    return static_cast<int>(std::round(seconds * 960.0));
}

QList<int> round(const QList<int> &lengths, int endTick)
{
    return SingPatternEditUtils::doRoundConsonants(
        3.0, 0.0058, lengths, endTick, tickToTime, timeToTick);
}

} // namespace

TEST(ConsonantRoundingTest, LengthsAreClampedIntoTheLimitsAndStillEndAtTheAnchor)
{
    struct Case
    {
        const char *name;
        QList<int> lengths;
        int endTick;
        QList<int> expected;
    };
    const QList<Case> cases {
        {"within the limits", {96, 480}, 960, {96, 480}},
        // 4 s: starts 1 s later and lasts 3 s.
        {"too long", {3840}, 0, {2880}},
        // 2 ticks (2 ms) start earlier to last the 5.8 ms minimum.
        {"too short", {2}, 500, {6}},
        // The earlier consonant moves with the later one and keeps its own length.
        {"earlier ones move along", {100, 3840}, 0, {100, 2880}},
        {"none", {}, 480, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(round(c.lengths, c.endTick), c.expected) << c.name;
}

TEST(ConsonantRoundingTest, LengthsComeBackFromStartTicks)
{
    EXPECT_EQ(SingPatternEditUtils::calculateCLen({70, 80}, 100), QList<int>({10, 20}));
    EXPECT_TRUE(SingPatternEditUtils::calculateCLen({}, 100).isEmpty());
}
