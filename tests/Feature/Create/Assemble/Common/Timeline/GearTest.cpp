/*
 * Checks a value holder that keeps a target within optional bounds and reports changes through a
 * callback. A set clamps the value, stores it and, only if the stored value changed, calls back
 * with the old and new values after mapping; the silent setter leaves out the call. The probe
 * supplies the bounds and records the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Feature/Create/Assemble/Common/Timeline/Gear.h"

namespace {

// The functions given to the gear capture this probe, so it must stay in place and outlive the
// gear; the tests therefore declare it first.
struct GearProbe
{
    std::vector<std::pair<double, double>> calls;
    double lo = 0;
    double hi = 10;

    Gear<double, double> make(double init, bool bounded = true)
    {
        // The map doubles its input, so a recorded or returned number is never mistaken for the
        // stored one, except at 0.
        return Gear<double, double>([](double v) { return v * 2; },
            [this](double from, double to) { calls.emplace_back(from, to); },
            bounded ? Gear<double, double>::Bound([this] { return lo; }) : nullptr,
            bounded ? Gear<double, double>::Bound([this] { return hi; }) : nullptr, init);
    }
};

TEST(GearTest, ConstructionStoresStartWithoutCallback)
{
    GearProbe probe;
    auto gear = probe.make(3);
    EXPECT_EQ(gear.value(), 3);
    EXPECT_EQ(gear.initValue(), 3);
    EXPECT_TRUE(probe.calls.empty());
}

TEST(GearTest, SetClampsAndCallsBackWithMappedValues)
{
    struct Case
    {
        double in;
        double stored;
        bool calls;
    };
    // Start at 3 each time; bounds [0, 10]; the map doubles.
    const std::vector<Case> cases {
        {5, 5, true},
        {12, 10, true},
        {-4, 0, true},
        {3, 3, false},
    };
    for (const Case &c : cases) {
        GearProbe probe;
        auto gear = probe.make(3);
        // The return value is mapped too: 12 is clamped to 10 and returned as 20.
        EXPECT_EQ(gear.set(c.in), c.stored * 2) << c.in;
        EXPECT_EQ(gear.value(), c.stored) << c.in;
        ASSERT_EQ(probe.calls.size(), c.calls ? 1u : 0u) << c.in;
        if (c.calls) {
            EXPECT_EQ(probe.calls[0].first, 6) << c.in;
            EXPECT_EQ(probe.calls[0].second, c.stored * 2) << c.in;
        }
    }
}

TEST(GearTest, StepSwallowedByBoundCallsNothing)
{
    GearProbe probe;
    auto gear = probe.make(10);
    gear.set(11);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(gear.value(), 10);
}

TEST(GearTest, BoundsAreAskedAtEveryChange)
{
    GearProbe probe;
    auto gear = probe.make(3);
    probe.hi = 4;
    gear.set(8);
    EXPECT_EQ(gear.value(), 4);
    probe.lo = 6; // the lower bound is applied first, the upper one wins
    probe.hi = 20;
    // The new lower bound lifts 1 to 6, although the stored value was still 4, below that bound.
    gear.set(1);
    EXPECT_EQ(gear.value(), 6);
}

TEST(GearTest, WithoutBoundsAnyValueIsTaken)
{
    GearProbe probe;
    auto gear = probe.make(0, false);
    gear.set(-1e9);
    EXPECT_EQ(gear.value(), -1e9);
    gear.set(1e9);
    EXPECT_EQ(gear.value(), 1e9);
    EXPECT_EQ(probe.calls.size(), 2u);
}

TEST(GearTest, InfiniteBoundIsNoBound)
{
    GearProbe probe;
    probe.lo = -std::numeric_limits<double>::infinity();
    probe.hi = std::numeric_limits<double>::infinity();
    auto gear = probe.make(0);
    gear.set(-50);
    EXPECT_EQ(gear.value(), -50);
}

TEST(GearTest, NotANumberKeepsTarget)
{
    GearProbe probe;
    auto gear = probe.make(3);
    // Returns the unchanged target after mapping: 3 * 2.
    EXPECT_EQ(gear.set(std::nan("")), 6);
    EXPECT_EQ(gear.value(), 3);
    gear.setSilently(std::nan(""));
    EXPECT_EQ(gear.value(), 3);
    EXPECT_TRUE(probe.calls.empty());
}

TEST(GearTest, SetSilentlyClampsWithoutCallback)
{
    GearProbe probe;
    auto gear = probe.make(3);
    gear.setSilently(15);
    EXPECT_EQ(gear.value(), 10);
    EXPECT_TRUE(probe.calls.empty());
    // The next change starts from the silently stored value.
    gear.set(9);
    ASSERT_EQ(probe.calls.size(), 1u);
    // The old value reported is the silently stored 10, mapped to 20, and not the 3 from the
    // start.
    EXPECT_EQ(probe.calls[0].first, 20);
}

} // namespace
