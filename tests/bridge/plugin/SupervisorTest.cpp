// The bridge kept alive without the editor: relaunches with back-off while the host runs the
// plug-in, ended studios reaped, and a waiting instance taking the bridge over.
#include "BridgeSupervisor.h"
#include "PluginProcessor.h"
#include "PluginTestSupport.h"

#include "proto/QOVvstToken.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using PluginTestSupport::ScopedHome;
using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class ScopedSettings
{
public:
    explicit ScopedSettings(const BridgeSupervisor::Settings &settings)
        : m_previous(BridgeSupervisor::settings())
    {
        BridgeSupervisor::setSettings(settings);
    }
    ~ScopedSettings() { BridgeSupervisor::setSettings(m_previous); }

private:
    BridgeSupervisor::Settings m_previous;
};

// Short times; a launch that is not answered waits for ever unless a test says otherwise.
BridgeSupervisor::Settings quickSettings()
{
    BridgeSupervisor::Settings settings;
    settings.tick = 10ms;
    settings.claimRetry = 20ms;
    settings.afterLoss = 50ms;
    settings.afterLaunch = 1h;
    settings.backoffCap = 1h;
    settings.hostIdle = 1h;
    return settings;
}

// The supervisor's diagnostic lines, with the time each arrived.
class SupervisorLog
{
public:
    struct Line
    {
        std::string text;
        std::chrono::steady_clock::time_point at;
    };
    SupervisorLog()
    {
        QOVvstAudioProcessor::setDiagnosticSink([this](const juce::String &line) {
            if (!line.contains("[BridgeSupervisor:"))
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back({line.toStdString(), std::chrono::steady_clock::now()});
        });
    }
    ~SupervisorLog() { QOVvstAudioProcessor::setDiagnosticSink(nullptr); }
    std::vector<Line> lines(const std::string &containing) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Line> found;
        for (const Line &line : m_lines)
            if (line.text.find(containing) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

// True once nothing is left of the process, not even a defunct entry for its parent.
bool isReaped(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    return !stat.is_open();
}

// "relaunch in <n> ms" of a launch line.
long plannedDelay(const std::string &line)
{
    std::smatch match;
    static const std::regex pattern("relaunch in ([0-9]+) ms");
    return std::regex_search(line, match, pattern) ? std::stol(match[1]) : -1;
}

struct Launch
{
    int pid = -1;
    std::string argument;
};

// The launcher link names a script that appends "<pid> <first argument>" to a record and then
// ends, or stays until killed.
class LaunchRecord
{
public:
    LaunchRecord(const std::string &home, bool stays)
        : m_path(home + "/launches.txt")
        , m_stays(stays)
    {
        const std::string script = home + "/studio.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "echo \"$$ $1\" >> '" << m_path << "'\n"
                              << (stays ? "exec sleep 600\n" : "");
        fs::permissions(script, fs::perms::owner_all);
        fs::create_directories(home + "/QOV_Studio/bin");
        fs::create_symlink(script, home + "/QOV_Studio/bin/QOV Studio");
    }
    ~LaunchRecord()
    {
        for (const Launch &launch : launches())
            if (m_stays && !isReaped(launch.pid))
                ::kill(launch.pid, SIGKILL);
    }

    std::vector<Launch> launches() const
    {
        std::ifstream in(m_path);
        std::vector<Launch> found;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Launch launch;
            if (fields >> launch.pid >> launch.argument)
                found.push_back(launch);
        }
        return found;
    }
    bool waitForCount(std::size_t count) const
    {
        return waitUntil([&] { return launches().size() >= count; });
    }

private:
    std::string m_path;
    bool m_stays = false;
};

char processState(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '\0';
}

// The host running the plug-in: a block every few milliseconds on a thread of its own.
class HostRunner
{
public:
    explicit HostRunner(QOVvstAudioProcessor &processor)
        : m_processor(processor)
    {
        m_processor.setRateAndBufferSizeDetails(48000.0, 256);
        m_processor.prepareToPlay(48000.0, 256);
        m_thread = std::thread([this] {
            juce::AudioBuffer<float> buffer(2 * QOVvstAudioProcessor::kPairCount, 256);
            juce::MidiBuffer midi;
            while (!m_stopping.load()) {
                m_processor.processBlock(buffer, midi);
                std::this_thread::sleep_for(2ms);
            }
        });
    }
    ~HostRunner()
    {
        m_stopping = true;
        m_thread.join();
    }

private:
    QOVvstAudioProcessor &m_processor;
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

} // namespace

// --- the relaunch plan on a clock of the test's --------------------------------------------

TEST(RelaunchPlanTest, LaunchesWaitLongerEachTimeUpToTheCapAndAConnectionResets)
{
    const auto t0 = RelaunchPlan::Clock::time_point() + 1h;
    RelaunchPlan plan(2s, 20s, 60s);
    EXPECT_FALSE(plan.isDue(t0));

    struct Row
    {
        std::chrono::milliseconds wait;
    };
    // 20 s, 40 s, then the cap.
    const Row rows[] = {{20s}, {40s}, {60s}, {60s}};
    auto now = t0;
    for (const Row &row : rows) {
        EXPECT_EQ(plan.launched(now, false), row.wait);
        EXPECT_FALSE(plan.isDue(now + row.wait - 1ms));
        EXPECT_TRUE(plan.isDue(now + row.wait));
        now += row.wait;
    }

    // The user's launch starts anew.
    EXPECT_EQ(plan.launched(now, true), 20s);
    EXPECT_EQ(plan.launched(now, false), 40s);

    plan.connected();
    EXPECT_FALSE(plan.isDue(now + 24h));
    EXPECT_EQ(plan.lost(now), 2s);
    EXPECT_FALSE(plan.isDue(now + 1999ms));
    EXPECT_TRUE(plan.isDue(now + 2s));
    // The loss came after a connection: the next launch waits the first step again.
    EXPECT_EQ(plan.launched(now + 2s, false), 20s);
}

TEST(RelaunchPlanTest, CapBelowTheFirstStepBounds)
{
    RelaunchPlan plan(5s, 20s, 3s);
    const auto now = RelaunchPlan::Clock::time_point();
    EXPECT_EQ(plan.launched(now, false), 3s);
    EXPECT_EQ(plan.launched(now, false), 3s);
    EXPECT_EQ(plan.lost(now), 3s);
}

// --- relaunch and reaping ------------------------------------------------------------------

TEST(SupervisorTest, EndedStudioIsReapedRelaunchedWhileTheHostRunsAndReconnects)
{
    ScopedHome home;
    ScopedSettings settings(quickSettings());
    SupervisorLog log;
    LaunchRecord record(home.path(), true);

    auto processor = std::make_unique<QOVvstAudioProcessor>();
    const int port = processor->port;
    ASSERT_GT(port, 0);
    ASSERT_TRUE(record.waitForCount(1));
    const Launch first = record.launches()[0];
    EXPECT_EQ(first.argument, "-plugin" + std::to_string(port));

    {
        StudioPeer studio;
        ASSERT_TRUE(studio.connectAndGreet(port));
        ASSERT_TRUE(waitUntil([&] { return processor->isConnected(); }));
        // The studio ends: its process and with it its link.
        ASSERT_EQ(::kill(first.pid, SIGKILL), 0);
        studio.close();
    }
    ASSERT_TRUE(waitUntil([&] { return !processor->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return !log.lines("[link lost]").empty(); }));
    // No defunct child of the host, editor or not.
    EXPECT_TRUE(waitUntil([&] { return isReaped(first.pid); }))
        << "state " << processState(first.pid);

    // A host that runs no blocks gets no studio behind its back, however long it waits.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(record.launches().size(), 1u);

    HostRunner host(*processor);
    ASSERT_TRUE(record.waitForCount(2));
    const Launch second = record.launches()[1];
    EXPECT_EQ(second.argument, "-plugin" + std::to_string(port));
    EXPECT_NE(second.pid, first.pid);

    StudioPeer again;
    ASSERT_TRUE(again.connectAndGreet(port));
    EXPECT_TRUE(waitUntil([&] { return processor->isConnected(); }));
    EXPECT_EQ(processor->supervisor.status().problem, BridgeSupervisor::Problem::None);
    again.close();
}

TEST(SupervisorTest, UnansweredLaunchesBackOffToTheCapTheUserResetsAndNoneStaysDefunct)
{
    ScopedHome home;
    BridgeSupervisor::Settings quick = quickSettings();
    quick.afterLaunch = 40ms;
    quick.backoffCap = 160ms;
    ScopedSettings settings(quick);
    SupervisorLog log;
    LaunchRecord record(home.path(), false);

    auto processor = std::make_unique<QOVvstAudioProcessor>();
    HostRunner host(*processor);
    ASSERT_TRUE(waitUntil([&] { return log.lines("[launch] pid").size() >= 5; }));

    std::vector<long> delays;
    const auto launches = log.lines("[launch] pid");
    for (std::size_t i = 0; i < 5; ++i)
        delays.push_back(plannedDelay(launches[i].text));
    EXPECT_EQ(delays, (std::vector<long> {40, 80, 160, 160, 160}));

    processor->launchStudioApp();
    const auto byUser = log.lines("[launch by user]");
    ASSERT_EQ(byUser.size(), 1u);
    EXPECT_EQ(plannedDelay(byUser[0].text), 40);
    // The back-off runs anew: the step after the first comes again.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &line : log.lines("[launch] pid"))
            if (line.at > byUser[0].at && plannedDelay(line.text) == 80)
                return true;
        return false;
    }));

    // Every started studio ended at once; each is reaped while the host runs.
    ASSERT_TRUE(record.waitForCount(5));
    for (const Launch &launch : record.launches())
        EXPECT_TRUE(waitUntil([&] { return isReaped(launch.pid); }))
            << launch.pid << " " << processState(launch.pid);
}

// --- takeover -------------------------------------------------------------------------------

namespace {

struct TakeoverCase
{
    const char *name;
    const char *refusal; // part of the reason the waiting instance gives
    // Makes an owner in `home` other than the processor under test; returns what ends it.
    std::function<std::function<void()>(const std::string &home)> makeOwner;
};

void PrintTo(const TakeoverCase &row, std::ostream *out)
{
    *out << row.name;
}

class TakeoverTable : public ::testing::TestWithParam<TakeoverCase>
{
};

} // namespace

TEST_P(TakeoverTable, WaitingInstanceStaysInertThenListensWritesItsTokenAndLaunches)
{
    ScopedHome home;
    ScopedSettings settings(quickSettings());
    SupervisorLog log;
    LaunchRecord record(home.path(), false);
    const std::function<void()> endOwner = GetParam().makeOwner(home.path());
    const std::size_t launchesBefore = log.lines("[launch").size();

    QOVvstAudioProcessor waiting;
    EXPECT_FALSE(waiting.holdsBridgeLock);
    EXPECT_EQ(waiting.port, -1);
    const BridgeSupervisor::Status refused = waiting.supervisor.status();
    EXPECT_EQ(refused.problem, BridgeSupervisor::Problem::NotOwner);
    EXPECT_NE(refused.reason.find(GetParam().refusal), std::string::npos) << refused.reason;
    // It asks again and again, and stays inert while the owner lives.
    ASSERT_TRUE(waitUntil([&] { return log.lines("[claim] refused").size() >= 4; }));
    EXPECT_FALSE(waiting.holdsBridgeLock);
    EXPECT_EQ(waiting.port, -1);
    EXPECT_EQ(log.lines("[launch").size(), launchesBefore);

    endOwner();
    ASSERT_TRUE(waitUntil([&] { return waiting.holdsBridgeLock && waiting.port > 0; }));
    const int port = waiting.port;
    EXPECT_TRUE(qovvst::readTokenFile(std::uint16_t(port)).ok());
    EXPECT_TRUE(waitUntil([&] {
        for (const Launch &launch : record.launches())
            if (launch.argument == "-plugin" + std::to_string(port))
                return true;
        return false;
    }));
    // The launched studio may record itself before the supervisor has taken in the launch.
    EXPECT_TRUE(waitUntil(
        [&] { return waiting.supervisor.status().problem == BridgeSupervisor::Problem::None; }))
        << waiting.supervisor.status().reason;

    StudioPeer studio;
    ASSERT_TRUE(studio.connectAndGreet(port));
    EXPECT_TRUE(waitUntil([&] { return waiting.isConnected(); }));
}

INSTANTIATE_TEST_SUITE_P(Owners, TakeoverTable,
    ::testing::Values(TakeoverCase {"InstanceOfThisProcess", "in this program",
                          [](const std::string &) {
                              auto owner = std::make_shared<std::unique_ptr<QOVvstAudioProcessor>>(
                                  std::make_unique<QOVvstAudioProcessor>());
                              EXPECT_TRUE((*owner)->holdsBridgeLock);
                              return std::function<void()>([owner] { owner->reset(); });
                          }},
        TakeoverCase {"AnotherProcess", "in another program",
            [](const std::string &) {
                auto holder = std::make_shared<PluginTestSupport::LockHolder>();
                EXPECT_TRUE(holder->start());
                return std::function<void()>([holder] { holder->release(); });
            }}),
    [](const ::testing::TestParamInfo<TakeoverCase> &info) {
        return std::string(info.param.name);
    });
