// The audio files behind segments, heard through the plug-in path: mono and stereo files at
// the project's rate and at another one, one decoded copy per file, and a file rewritten at
// a path the project already plays.

#include "scenes/PluginScene.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using qov::ContextBridge;
using qovtest::PluginScene;
using qovtest::rampAt;
using qovtest::RampSpec;
using qovtest::StereoBlock;

// --- file layouts ------------------------------------------------------------------------

struct FileKind
{
    const char *name;
    int channels;
    double rate;
};

class FileKinds : public PluginScene, public ::testing::WithParamInterface<FileKind>
{
};

// A file is held at the project's rate (48000) on two channels: a mono file on both, a
// stereo one as it is; a 44100 Hz file is resampled once, at load.
TEST_P(FileKinds, PlayAtTheProjectRateOnBothChannels)
{
    const FileKind &kind = GetParam();
    constexpr std::int64_t kFileFrames = 9600;
    const std::string path = writeRamp("ramp.wav", {kind.channels, kind.rate, kFileFrames});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 0);
    const std::int64_t segment = addSegment(track, pattern, path, 0, 20000);

    const qov::AudioInfo info = ContextBridge::getSegmentAudioInfo(track, pattern, segment);
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(info.numChannels, kind.channels);
    EXPECT_EQ(info.sampleRate, 48000.0);
    const double ratio = 48000.0 / kind.rate;
    EXPECT_EQ(info.frameCount, std::llround(kFileFrames * ratio));

    const StereoBlock block = renderRange(0, 2048, 512);
    if (kind.rate == 48000.0) {
        EXPECT_TRUE(matches(block, 0, [&](std::int64_t t) { return rampAt(t, kind.channels); }));
        return;
    }
    // Resampled: project sample t comes from file frame t / ratio, to a few frames once the
    // resampler's filter has settled; the channels stay exact mirrors or copies.
    for (std::size_t t = 64; t < block.left.size(); ++t) {
        ASSERT_NEAR(qovtest::rampFrame(block.left[t]), static_cast<double>(t) / ratio, 4.0)
            << "t=" << t;
        ASSERT_EQ(block.right[t], kind.channels > 1 ? -block.left[t] : block.left[t]) << "t=" << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FileKinds,
    ::testing::Values(FileKind {"mono48000", 1, 48000.0}, FileKind {"stereo48000", 2, 48000.0},
        FileKind {"mono44100", 1, 44100.0}, FileKind {"stereo44100", 2, 44100.0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- one decoded copy per file -----------------------------------------------------------

TEST_F(PluginScene, SegmentsOfOneFileShareOneCopyThatOutlivesEitherSegment)
{
    const std::string stereo = writeRamp("shared.wav", {2, 48000.0, 8192});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern1 = addPattern(track, 0);
    const std::int64_t first = addSegment(track, pattern1, stereo, 0, 8192);
    const std::int64_t pattern2 = addPattern(track, 0);
    const std::int64_t second = addSegment(track, pattern2, stereo, 0, 8192);

    const qov::AudioInfo firstInfo = ContextBridge::getSegmentAudioInfo(track, pattern1, first);
    const qov::AudioInfo secondInfo = ContextBridge::getSegmentAudioInfo(track, pattern2, second);
    ASSERT_NE(firstInfo.data, nullptr);
    ASSERT_NE(secondInfo.data, nullptr);
    EXPECT_EQ(firstInfo.data[0], secondInfo.data[0]);
    EXPECT_TRUE(
        matches(renderRange(0, 1024, 512), 0, [](std::int64_t t) { return rampAt(t, 2, 2.0); }));

    EXPECT_TRUE(ContextBridge::removeSegment(track, pattern1, first));
    EXPECT_EQ(
        ContextBridge::getSegmentAudioInfo(track, pattern2, second).data[0], secondInfo.data[0]);
    EXPECT_TRUE(matches(render(1024, 1024), 1024, [](std::int64_t t) { return rampAt(t, 2); }));

    // Gone with its last segment, the file loads again for a new one.
    EXPECT_TRUE(ContextBridge::removeSegment(track, pattern2, second));
    EXPECT_TRUE(matches(render(2048, 1024), 2048,
        [](std::int64_t) { return std::pair<float, float>(0.0f, 0.0f); }));
    addSegment(track, pattern2, stereo, 0, 8192);
    EXPECT_TRUE(matches(render(3072, 1024), 3072, [](std::int64_t t) { return rampAt(t, 2); }));
}

// --- a file rewritten at a known path ----------------------------------------------------

struct RewriteCase
{
    const char *name;
    std::int64_t newFrames;
    bool laterTime; // the rewrite keeps the size; only its time tells it apart
};

class RewrittenFile : public PluginScene, public ::testing::WithParamInterface<RewriteCase>
{
};

// The first segment keeps the audio it loaded; a segment added after the rewrite plays the
// new audio (here the ramp times -2), so together they sound as -1 × ramp.
TEST_P(RewrittenFile, LoadsAnewForANewSegment)
{
    const RewriteCase &scene = GetParam();
    const std::string path = writeRamp("take.wav", {1, 48000.0, 4096});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern1 = addPattern(track, 0);
    const std::int64_t first = addSegment(track, pattern1, path, 0, 4096);
    EXPECT_TRUE(matches(render(0, 1024), 0, [](std::int64_t t) { return rampAt(t, 1); }));

    ASSERT_TRUE(qovtest::writeRampWav(path, {1, 48000.0, scene.newFrames, -2.0}));
    if (scene.laterTime) {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(path, error);
        std::filesystem::last_write_time(path, written + std::chrono::seconds(2), error);
        ASSERT_FALSE(error) << error.message();
    }
    const std::int64_t pattern2 = addPattern(track, 0);
    const std::int64_t second = addSegment(track, pattern2, path, 0, 4096);

    EXPECT_NE(ContextBridge::getSegmentAudioInfo(track, pattern1, first).data[0],
        ContextBridge::getSegmentAudioInfo(track, pattern2, second).data[0]);
    EXPECT_EQ(
        ContextBridge::getSegmentAudioInfo(track, pattern2, second).frameCount, scene.newFrames);
    EXPECT_TRUE(
        matches(render(1024, 1024), 1024, [](std::int64_t t) { return rampAt(t, 1, -1.0); }));

    EXPECT_TRUE(ContextBridge::removeSegment(track, pattern1, first));
    EXPECT_TRUE(
        matches(render(2048, 1024), 2048, [](std::int64_t t) { return rampAt(t, 1, -2.0); }));
}

INSTANTIATE_TEST_SUITE_P(Scenes, RewrittenFile,
    ::testing::Values(
        RewriteCase {"longer", 5000, false}, RewriteCase {"sameSizeLater", 4096, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
