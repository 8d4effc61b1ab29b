// A frozen studio must cost the host nothing: while jalv rolls on the dummy backend the peer
// is stopped with SIGSTOP for three seconds (far inside the link's limit, far beyond any
// cycle's budget) and let go again. Meanwhile JACK reports no xrun and every cycle still
// reaches the recorder, which runs after jalv in each one; the plug-in plays silence instead
// of the audio it lacks, and after a locate the ramp comes back exact.

#include "JalvRig.h"

#include "support/QtWaiters.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace {

// A long period: a loaded machine's scheduling alone must not make the xruns looked for.
constexpr int kPeriod = 1024;
constexpr int kStopMs = 3000;

// The state letter of /proc/<pid>/stat ('T' once stopped), or 0 when it cannot be read.
char processState(pid_t pid)
{
    const QByteArray stat = qovtest::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name in parentheses may hold spaces; the state follows its closing one.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat[close + 2] : 0;
}

bool carriesAudio(const JalvRig::Cycle &cycle)
{
    return cycle.rolling
        && std::any_of(cycle.left.begin(), cycle.left.end(), [](float v) { return v != 0.0f; });
}

TEST(JalvStall, AStoppedStudioCostsJackNoCycle)
{
    JalvRig rig(kPeriod, false);
    ASSERT_TRUE(rig.start());
    std::size_t mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("locate 0")));
    ASSERT_TRUE(rig.transport(QStringLiteral("play")));
    ASSERT_GE(rig.waitForCycle(
                  mark,
                  [](const JalvRig::Cycle &cycle) {
                      return carriesAudio(cycle) && cycle.transportFrame >= 6000;
                  },
                  60000),
        0)
        << rig.diagnostics();

    const pid_t pid = rig.peerPid();
    ASSERT_GT(pid, 0);
    const std::int64_t stopUs = JalvRig::monotonicUs();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(qovtest::waitUntil([pid] { return processState(pid) == 'T'; }, 10000))
        << "peer state " << processState(pid);
    QElapsedTimer stopped;
    stopped.start();
    qovtest::waitUntil(
        [&] {
            rig.poll();
            return stopped.elapsed() >= kStopMs;
        },
        kStopMs + 5000);
    const std::int64_t contUs = JalvRig::monotonicUs();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);

    // The transport has run past the ramp meanwhile: back into it, where it must sound again.
    mark = rig.poll().size();
    ASSERT_TRUE(rig.transport(QStringLiteral("locate 20000")));
    const std::int64_t back = rig.waitForCycle(
        mark,
        [](const JalvRig::Cycle &cycle) {
            return carriesAudio(cycle) && cycle.transportFrame >= 40000
                && cycle.transportFrame < 90000;
        },
        60000);
    ASSERT_TRUE(rig.transport(QStringLiteral("stop")));
    rig.stop();

    int during = 0;
    std::int64_t latestUs = 0;
    for (const JalvRig::Cycle &cycle : rig.cycles()) {
        if (cycle.monotonicUs >= stopUs && cycle.monotonicUs <= contUs) {
            ++during;
            latestUs = std::max(latestUs, cycle.lateUs);
        }
    }
    const std::vector<std::int64_t> xruns = rig.xrunTimes();
    const auto xrunsDuring = std::count_if(
        xruns.begin(), xruns.end(), [&](std::int64_t at) { return at >= stopUs && at <= contUs; });
    const std::int64_t due = (contUs - stopUs) * JalvRig::kRate / 1000000 / kPeriod;
    const std::string summary = std::to_string(during) + " of " + std::to_string(due)
        + " cycles reached the recorder while the studio was stopped, the latest "
        + std::to_string(latestUs) + " us after its cycle's start; " + std::to_string(xrunsDuring)
        + " xruns then, " + std::to_string(xruns.size()) + " in all\n";
    std::printf("%s", summary.c_str());
    EXPECT_EQ(xrunsDuring, 0) << summary << rig.diagnostics();
    // A loaded machine may lose a few cycles for reasons of its own, never whole seconds.
    EXPECT_GE(during * 10, due * 9) << summary;
    EXPECT_GE(back, 0) << "the ramp never came back after the studio ran again\n" << summary;

    // Silence is what a block the studio did not cover plays, while it is stopped and until
    // it has caught up.
    const std::int64_t quietUntilUs = contUs + 2000000;
    const JalvRig::Verdict verdict = JalvRig::check(
        rig.cycles(), JalvRig::kRate / 2,
        [&](const JalvRig::Cycle &cycle) {
            return cycle.monotonicUs >= stopUs && cycle.monotonicUs <= quietUntilUs;
        },
        true);
    EXPECT_EQ(verdict.wrongCycles, 0)
        << summary << verdict.unknownCycles << " cycles next to an xrun left out\n"
        << verdict.faults;
}

} // namespace
