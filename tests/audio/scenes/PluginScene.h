#pragma once

// A project scene played the way the DAW bridge plays it: plug-in mode on, one audio context,
// blocks pulled through ContextBridge::pluginAudioCallBack on the test's own thread. The
// scene is built only through the public facades; the context, plug-in mode and every handler
// a scene registers are put back after each test.

#include "EngineNotifier.h"
#include "support/AudioFixtures.h"
#include "support/RampFiles.h"

#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/ContextBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qovtest {

constexpr double kSceneRate = 48000.0;

struct StereoBlock
{
    std::vector<float> left;
    std::vector<float> right;
};

// What a rendered sample should be: value at timeline sample t (left and right).
using ExpectedAt = std::function<std::pair<float, float>(std::int64_t t)>;

class PluginScene : public ::testing::Test
{
public:
    void SetUp() override
    {
        qov::AudioDevice::setIsPluginMode(true);
        qov::ContextBridge::createAudioContext();
        ASSERT_TRUE(qov::ContextBridge::existsAudioContext());
    }

    void TearDown() override
    {
        qov::ContextBridge::releaseAudioContext();
        qov::AudioDevice::setIsPluginMode(false);
        // Reports already queued reach the handlers before they are cleared, so no handler
        // outlives the test that owns what it captured.
        qov::EngineNotifier::waitUntilDelivered();
        qov::ContextBridge::registerPlaybackProgressHandler(nullptr);
        qov::ContextBridge::registerExportProgressHandler(nullptr);
        qov::ContextBridge::registerExportFinishedHandler(nullptr);
        qov::ContextBridge::registerExportFailedHandler(nullptr);
        qov::ContextBridge::registerRMSHandler(nullptr);
        qov::ContextBridge::registerPeakHandler(nullptr);
        qov::ContextBridge::registerMasterRMSHandler(nullptr);
        qov::ContextBridge::registerMasterPeakHandler(nullptr);
        qov::ContextBridge::registerProjectReloadStartedHandler(nullptr);
        qov::ContextBridge::registerProjectReloadFinishedHandler(nullptr);
    }

    // Seconds for a sample position; the scenes use positions whose seconds turn back into
    // the same sample count, so that where a sample lands never hinges on rounding.
    static double sec(std::int64_t samples, double rate = kSceneRate)
    {
        const double seconds = static_cast<double>(samples) / rate;
        EXPECT_EQ(static_cast<std::int64_t>(seconds * rate), samples)
            << "test data: " << samples << " samples at " << rate << " Hz do not round-trip";
        return seconds;
    }

    std::string writeRamp(const std::string &name, const RampSpec &shape)
    {
        const std::string path = m_folder.file(name);
        EXPECT_TRUE(writeRampWav(path, shape)) << path;
        return path;
    }

    // A pattern whose real range starts at realStart and whose play range is [playStart,
    // playEnd), all in samples at the scene rate.
    static std::int64_t addPattern(std::int64_t track, std::int64_t realStart,
        std::int64_t playStart = 0, std::int64_t playEnd = 480000)
    {
        const std::int64_t pattern = qov::ContextBridge::addPattern(track);
        EXPECT_NE(pattern, 0);
        qov::ContextBridge::setPatternRange(
            track, pattern, sec(realStart), sec(480000), sec(playStart), sec(playEnd));
        return pattern;
    }

    // A segment playing path from start (samples after the pattern's real start) for length
    // samples.
    static std::int64_t addSegment(std::int64_t track, std::int64_t pattern,
        const std::string &path, std::int64_t start, std::int64_t length)
    {
        const std::int64_t segment = qov::ContextBridge::addSegment(track, pattern);
        EXPECT_NE(segment, 0);
        EXPECT_TRUE(qov::ContextBridge::setSegment(track, pattern, segment, path)) << path;
        qov::ContextBridge::setSegmentRange(
            track, pattern, segment, sec(start), sec(start + length));
        return segment;
    }

    // One host block. Samples the engine leaves untouched keep a value no scene produces.
    static StereoBlock render(std::int64_t start, int count, double rate = kSceneRate)
    {
        StereoBlock block {
            std::vector<float>(count, kUntouched), std::vector<float>(count, kUntouched)};
        qov::ContextBridge::pluginAudioCallBack(
            start, count, rate, block.left.data(), block.right.data());
        return block;
    }

    // Host blocks of blockSize from start up to end (exclusive), joined.
    static StereoBlock renderRange(std::int64_t start, std::int64_t end, int blockSize)
    {
        StereoBlock all;
        for (std::int64_t at = start; at < end; at += blockSize) {
            const int count = static_cast<int>(std::min<std::int64_t>(blockSize, end - at));
            const StereoBlock block = render(at, count);
            all.left.insert(all.left.end(), block.left.begin(), block.left.end());
            all.right.insert(all.right.end(), block.right.begin(), block.right.end());
        }
        return all;
    }

    // Compares a block rendered from timeline sample first with what the scene should sound
    // like there; names the first few differing samples.
    static ::testing::AssertionResult matches(const StereoBlock &block, std::int64_t first,
        const ExpectedAt &expected, float tolerance = kExact)
    {
        std::ostringstream differences;
        int count = 0;
        for (std::size_t j = 0; j < block.left.size(); ++j) {
            const std::int64_t t = first + static_cast<std::int64_t>(j);
            const auto [left, right] = expected(t);
            const bool same = std::fabs(block.left[j] - left) <= tolerance
                && std::fabs(block.right[j] - right) <= tolerance;
            if (!same && ++count <= 5)
                differences << "\n  t=" << t << " (index " << j << "): got (" << block.left[j]
                            << ", " << block.right[j] << ") = frames (" << rampFrame(block.left[j])
                            << ", " << rampFrame(block.right[j]) << "), expected (" << left << ", "
                            << right << ")";
        }
        if (count == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << count << " of " << block.left.size() << " samples differ:" << differences.str();
    }

    // Rendered values are the file's values times exact gains: a tenth of a ramp step tells
    // a frame from its neighbours with room for float rounding in the mix.
    static constexpr float kExact = static_cast<float>(kRampStep / 10.0);
    static constexpr float kUntouched = 1000.0f;

    TempFolder m_folder;
};

// A mono ramp sounds on both channels; a stereo one mirrored on the right.
inline std::pair<float, float> rampAt(std::int64_t frame, int channels, double gain = 1.0)
{
    const auto value = static_cast<float>(rampValue(frame) * gain);
    return {value, channels > 1 ? -value : value};
}

} // namespace qovtest
