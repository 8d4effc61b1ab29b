#include "process/RepeatedReportGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qov::RepeatedReportGate;

struct Report
{
    float left;
    float right;
    bool passes;
};

std::vector<Report> repeats(float left, float right, int count, bool passes)
{
    return std::vector<Report>(static_cast<std::size_t>(count), Report {left, right, passes});
}

// A meter's reports after a sound ends: the falling values all pass, the final zeros pass
// for the stretch of repeats, then they are held back until a value changes.
TEST(RepeatedReportGate, ChangesPassRepeatsPassForAStretchThenAreHeldBack)
{
    constexpr int kPassed = RepeatedReportGate::kRepeatsPassed;
    std::vector<Report> script = {{0.5f, 0.4f, true}, {0.25f, 0.2f, true}, {0.0f, 0.0f, true}};
    for (const Report &r : repeats(0.0f, 0.0f, kPassed, true))
        script.push_back(r);
    for (const Report &r : repeats(0.0f, 0.0f, 100, false))
        script.push_back(r);
    // One channel changing is a change; a steady level that returns goes quiet again.
    script.push_back({0.0f, 0.1f, true});
    for (const Report &r : repeats(0.0f, 0.1f, kPassed, true))
        script.push_back(r);
    script.push_back({0.0f, 0.1f, false});
    script.push_back({0.0f, 0.0f, true});

    RepeatedReportGate gate;
    for (std::size_t i = 0; i < script.size(); ++i)
        EXPECT_EQ(gate.pass(script[i].left, script[i].right), script[i].passes) << "report " << i;
}

// A meter that starts silent still tells its receiver so, at once and for a while.
TEST(RepeatedReportGate, AFreshGateLetsItsFirstZerosThrough)
{
    RepeatedReportGate gate;
    for (int i = 0; i <= RepeatedReportGate::kRepeatsPassed; ++i)
        EXPECT_TRUE(gate.pass(0.0f, 0.0f)) << i;
    EXPECT_FALSE(gate.pass(0.0f, 0.0f));
}

} // namespace
