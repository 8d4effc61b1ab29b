// The built bundle in jalv on a private JACK server (dummy backend, 48 kHz, synchronous, so
// that every client of a cycle sees that cycle's transport) at two period sizes: what jalv
// plays on its main pair is the studio's ramp at each cycle's transport frame, sample for
// sample, through play, a locate while rolling, stop, a locate while stopped and a run
// across the ramp's end.

#include "JalvRig.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class JalvTransport : public ::testing::TestWithParam<int>
{
};

TEST_P(JalvTransport, MainPairIsTheRampAtEachCyclesTransportFrame)
{
    JalvRig rig(GetParam(), true);
    ASSERT_TRUE(rig.start());
    const auto rollingAt = [](std::int64_t low, std::int64_t high) {
        return [low, high](const JalvRig::Cycle &cycle) {
            return cycle.rolling && cycle.transportFrame >= low && cycle.transportFrame < high;
        };
    };
    const auto stoppedRun = [&](std::size_t from, std::size_t count) {
        return rig.waitForCycle(
                   from,
                   [count, n = std::size_t(0)](const JalvRig::Cycle &cycle) mutable {
                       n = cycle.rolling ? 0 : n + 1;
                       return n >= count;
                   },
                   30000)
            >= 0;
    };
    std::size_t mark = rig.poll().size();

    // From the start, across the ramp's first frame (3000).
    ASSERT_TRUE(rig.transport(QStringLiteral("locate 0")));
    ASSERT_TRUE(rig.transport(QStringLiteral("play")));
    ASSERT_GE(rig.waitForCycle(mark, rollingAt(24000, 40000), 60000), 0) << rig.diagnostics();
    // A jump while rolling.
    mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("locate 40000")));
    ASSERT_GE(rig.waitForCycle(mark, rollingAt(60000, 90000), 60000), 0) << rig.diagnostics();
    // Stop: silence while the transport stands.
    mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("stop")));
    ASSERT_TRUE(stoppedRun(mark, 20)) << rig.diagnostics();
    // A locate while stopped, before the ramp, then play again.
    mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("locate 1500")));
    ASSERT_TRUE(rig.transport(QStringLiteral("play")));
    ASSERT_GE(rig.waitForCycle(mark, rollingAt(12000, 40000), 60000), 0) << rig.diagnostics();
    // Across the ramp's end (99000) into silence.
    mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("locate 95000")));
    ASSERT_GE(rig.waitForCycle(mark, rollingAt(103000, 200000), 60000), 0) << rig.diagnostics();
    mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("stop")));
    ASSERT_TRUE(stoppedRun(mark, 10)) << rig.diagnostics();
    rig.stop();

    // Half a second of silence at most after a start or a locate, while the studio catches up.
    const JalvRig::Verdict verdict = JalvRig::check(rig.cycles(), JalvRig::kRate / 2);
    const std::string summary = std::to_string(rig.cycles().size()) + " cycles, "
        + std::to_string(verdict.runs) + " runs, " + std::to_string(verdict.rampCycles)
        + " with the ramp, " + std::to_string(verdict.audioCycles) + " carried it, "
        + std::to_string(verdict.silentCycles) + " silent at a run's start, "
        + std::to_string(rig.xrunTimes().size()) + " xruns\n";
    std::printf("%s", summary.c_str());
    EXPECT_EQ(verdict.wrongCycles, 0) << summary << verdict.faults << rig.diagnostics();
    // Four runs: from 0, from 40000, from 1500, from 95000 (a skipped cycle adds one).
    EXPECT_GE(verdict.runs, 4) << summary;
    // About 55000 frames of ramp were played: most of them must have sounded.
    EXPECT_GE(verdict.rampCycles * GetParam(), 40000) << summary;
    EXPECT_GE(verdict.audioCycles * 5, verdict.rampCycles * 4) << summary;
}

INSTANTIATE_TEST_SUITE_P(Periods, JalvTransport, ::testing::Values(512, 64),
    [](const auto &info) { return "Period" + std::to_string(info.param); });

} // namespace
