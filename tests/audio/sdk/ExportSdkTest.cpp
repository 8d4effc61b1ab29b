// The offline export through libQOVAudioSDK.so, as the program's export tasks use it.
#include "QOVAudioSDK/ContextBridge.h"

#include "coder/GeneratedAudio.h"
#include "support/AudioCliTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Bridge = qov::ContextBridge;

// Each test gets a new audio context and its own folder, with handlers that record how an export
// ends. The handlers store progress and outcome under m_mutex, and waitEnd sleeps on m_ended until
// an end is counted. A test therefore builds its track, starts the export, waits, and only then
// reads the results.
class ExportSdk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test main points TMPDIR at this run's private folder.
        m_folder = std::filesystem::temp_directory_path() / "export-sdk";
        std::filesystem::create_directories(m_folder);
        Bridge::registerExportProgressHandler([this](double fraction) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_lastProgress = fraction;
        });
        Bridge::registerExportFinishedHandler([this] { end(""); });
        Bridge::registerExportFailedHandler([this](std::string reason) { end(reason); });
        Bridge::createAudioContext();
    }

    void TearDown() override
    {
        Bridge::releaseAudioContext();
        // The handlers capture this, so they are replaced before the fixture is destroyed.
        Bridge::registerExportProgressHandler(nullptr);
        Bridge::registerExportFinishedHandler(nullptr);
        Bridge::registerExportFailedHandler(nullptr);
        // Removes a symlink itself and does not follow it, so a link to a device leaves the device
        // alone.
        std::filesystem::remove_all(m_folder);
    }

    // A track playing a 1 s stereo 440 Hz sine from time 0.
    void addSineTrack()
    {
        const std::string source = path("sine.wav");
        ASSERT_TRUE(qovtest::makeAudioFile(
            source, {"sine=f=440:r=48000:d=1"}, {"-ac", "2", "-c:a", "pcm_s16le"}));
        const std::int64_t track = Bridge::addTrack();
        const std::int64_t pattern = Bridge::addPattern(track);
        Bridge::setPatternRange(track, pattern, 0.0, 1.0, 0.0, 1.0);
        const std::int64_t segment = Bridge::addSegment(track, pattern);
        ASSERT_TRUE(Bridge::setSegment(track, pattern, segment, source));
        Bridge::setSegmentRange(track, pattern, segment, 0.0, 1.0);
    }

    // The finished handler's "" or the failed handler's reason.
    bool waitEnd(std::string &outcome)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Only keeps a broken export from hanging the run.
        if (!m_ended.wait_for(lock, std::chrono::minutes(2), [this] { return m_ends > 0; }))
            return false;
        outcome = m_outcome;
        // Both handlers raise m_ends, so a finish followed by a failure before the wake-up gives 2
        // and fails the wait, even though outcome is filled in.
        return m_ends == 1;
    }

    std::string path(const std::string &name) const { return (m_folder / name).string(); }

    std::mutex m_mutex;
    double m_lastProgress = 0.0;

private:
    void end(const std::string &outcome)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Count and reason change under one lock, so a waiter that sees the count also sees its
        // reason.
        ++m_ends;
        m_outcome = outcome;
        m_ended.notify_all();
    }

    std::filesystem::path m_folder;
    std::condition_variable m_ended;
    int m_ends = 0;
    std::string m_outcome;
};

TEST_F(ExportSdk, ExportsTheMixAndCallsFinished)
{
    addSineTrack();
    const std::string out = path("mix.wav");
    ASSERT_TRUE(Bridge::exportAudio(out, 2, 48000.0, 16, 0.0, 0.5));
    std::string outcome;
    ASSERT_TRUE(waitEnd(outcome));
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(m_lastProgress, 1.0);

    const std::vector<float> samples = qovtest::decodeWithFfmpeg(out);
    // 0.5 s at 48000 Hz is 24000 frames, times 2 channels. A failed decode returns an empty vector
    // and stops here too.
    ASSERT_EQ(samples.size(), 2u * 24000u);
    // The mix of one track at unity gain is the source itself.
    const std::vector<float> source = qovtest::decodeWithFfmpeg(path("sine.wav"));
    // The source lasts 1 s, so only its first 48000 values are measured, the stretch that was
    // exported.
    EXPECT_NEAR(qovtest::rmsOf(samples, 0, samples.size()),
        qovtest::rmsOf(source, 0, samples.size()), 1e-3);
}

TEST_F(ExportSdk, WriteErrorCallsFailedAndRemovesTheFile)
{
    addSineTrack();
    const std::string out = path("full.wav");
    // /dev/full opens normally but refuses written data with a disk-full error, so the export can
    // start and then fail.
    std::filesystem::create_symlink("/dev/full", out);
    ASSERT_TRUE(Bridge::exportAudio(out, 2, 48000.0, 16, 0.0, 1.0));
    std::string outcome;
    ASSERT_TRUE(waitEnd(outcome));
    // The finished handler's empty outcome cannot contain the path, so a reported success fails
    // here as well.
    EXPECT_NE(outcome.find(out), std::string::npos) << outcome;
    // symlink_status looks at the link itself, not at its target, which still exists.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(out)));
}

} // namespace
