// A project rate change while the DAW bridge plays, and an export between bridge blocks:
// what the host hears afterwards and which reports the application gets.

#include "scenes/PluginScene.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace {

using qov::ContextBridge;
using qovtest::PluginScene;
using qovtest::rampAt;
using qovtest::StereoBlock;

class ReloadEvents
{
public:
    ReloadEvents()
    {
        ContextBridge::registerProjectReloadStartedHandler([this] { add("started"); });
        ContextBridge::registerProjectReloadFinishedHandler([this] { add("finished"); });
    }

    // Everything reported so far, once the notifier has handed it on.
    std::vector<std::string> delivered()
    {
        EXPECT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_events;
    }

private:
    void add(const char *event)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_events.emplace_back(event);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// A 100000-frame ramp played from the timeline's start. The handlers are the fixture's, so
// they outlive the test body.
class RateScene : public PluginScene
{
protected:
    void SetUp() override
    {
        PluginScene::SetUp();
        m_mono = writeRamp("long.wav", {1, 48000.0, 100000});
        m_track = ContextBridge::addTrack();
        m_pattern = addPattern(m_track, 0);
        m_segment = addSegment(m_track, m_pattern, m_mono, 0, 100000);
    }

    // The bridge reaches sample 96000 in whole graph blocks (a jump to 93952, then four
    // blocks of 512), so the transport stands exactly there.
    static void playUpTo96000()
    {
        EXPECT_TRUE(matches(
            renderRange(93952, 96000, 512), 93952, [](std::int64_t t) { return rampAt(t, 1); }));
        EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 2.0);
    }

    std::string m_mono;
    std::int64_t m_track = 0;
    std::int64_t m_pattern = 0;
    std::int64_t m_segment = 0;
    ReloadEvents m_events;
};

TEST_F(RateScene, ChangeWhilePlayingKeepsTheTimeAndPlaysOn)
{
    playUpTo96000();

    ContextBridge::setProjectSampleRate(44100.0);

    EXPECT_EQ(ContextBridge::getProjectSampleRate(), 44100.0);
    EXPECT_TRUE(ContextBridge::getIsPlaying());
    EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 2.0); // sample 88200 at 44100 Hz
    EXPECT_EQ(m_events.delivered(), (std::vector<std::string> {"started", "finished"}));
    const qov::AudioInfo info = ContextBridge::getSegmentAudioInfo(m_track, m_pattern, m_segment);
    EXPECT_EQ(info.sampleRate, 44100.0);
    EXPECT_EQ(info.frameCount, 91875); // 100000 × 44100 / 48000

    // The host goes on at the new rate from the same time (2.0 s = its sample 88200): the
    // project plays on from 88200, the file's frame 96000, resampled; judged to a few frames
    // once the block has settled.
    const StereoBlock block = render(88200, 441, 44100.0);
    for (int j = 16; j < 441; ++j) {
        const double fileFrame = (88200.0 + j) * 48000.0 / 44100.0;
        ASSERT_NEAR(qovtest::rampFrame(block.left[j]), fileFrame, 4.0) << "index " << j;
    }
}

// The current rate and rates that are no rate change nothing: no reload, no handler call,
// playback goes on exactly.
TEST_F(RateScene, SameOrInvalidRatesChangeNothing)
{
    playUpTo96000();

    for (const double rate : {48000.0, 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        ContextBridge::setProjectSampleRate(rate);
        EXPECT_EQ(ContextBridge::getProjectSampleRate(), 48000.0);
        EXPECT_TRUE(ContextBridge::getIsPlaying());
    }
    EXPECT_TRUE(m_events.delivered().empty());
    EXPECT_TRUE(matches(render(96000, 512), 96000, [](std::int64_t t) { return rampAt(t, 1); }));
}

// --- export ------------------------------------------------------------------------------

struct ExportOutcome
{
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    std::string failure;

    // Waits for the export's end: "finished", the failure's reason, or "no end" when none
    // comes within a minute.
    std::string waitForEnd()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(
                lock, std::chrono::minutes(1), [this] { return finished || !failure.empty(); }))
            return "no end";
        return finished ? "finished" : failure;
    }
};

class ExportScene : public PluginScene
{
protected:
    std::atomic<int> m_reports {0};
    ExportOutcome m_outcome;
};

TEST_F(ExportScene, NoLevelOrProgressReportsWhileAnExportRuns)
{
    const std::string stereo = writeRamp("song.wav", {2, 48000.0, 48000});
    const std::int64_t track = ContextBridge::addTrack();
    addSegment(track, addPattern(track, 0), stereo, 0, 48000);

    ContextBridge::registerRMSHandler([this](long long, float, float) { ++m_reports; });
    ContextBridge::registerPeakHandler([this](long long, float, float) { ++m_reports; });
    ContextBridge::registerMasterRMSHandler([this](float, float) { ++m_reports; });
    ContextBridge::registerMasterPeakHandler([this](float, float) { ++m_reports; });
    ContextBridge::registerPlaybackProgressHandler([this](double) { ++m_reports; });
    ContextBridge::registerExportFinishedHandler([this] {
        const std::lock_guard<std::mutex> guard(m_outcome.mutex);
        m_outcome.finished = true;
        m_outcome.changed.notify_all();
    });
    ContextBridge::registerExportFailedHandler([this](std::string reason) {
        const std::lock_guard<std::mutex> guard(m_outcome.mutex);
        m_outcome.failure = reason.empty() ? "(no reason)" : reason;
        m_outcome.changed.notify_all();
    });

    // The handlers do hear the bridge's blocks.
    renderRange(0, 4096, 512);
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_GT(m_reports.load(), 0);

    m_reports = 0;
    const std::string out = m_folder.file("out.wav");
    ASSERT_TRUE(ContextBridge::exportAudio(out, 2, 48000.0, 16, 0.0, 0.5));
    ASSERT_EQ(m_outcome.waitForEnd(), "finished");
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_EQ(m_reports.load(), 0);
    std::error_code error;
    EXPECT_GT(std::filesystem::file_size(out, error), 0u) << error.message();

    // Afterwards the bridge's blocks report again.
    renderRange(4096, 8192, 512);
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_GT(m_reports.load(), 0);
}

} // namespace
