// Where and how loud segments sound when the DAW bridge pulls blocks: placement inside a
// block, the pattern's play range, automation and volume, the three mutes, the file's last
// frame, and the host's block sequence.

#include "scenes/PluginScene.h"

#include <string>
#include <vector>

namespace {

using qov::ContextBridge;
using qovtest::PluginScene;
using qovtest::rampAt;
using qovtest::RampSpec;
using qovtest::StereoBlock;

constexpr std::int64_t kFrames = 8192;

// --- a segment that starts inside a block ------------------------------------------------

struct PlacementCase
{
    const char *name;
    std::int64_t realStart; // the pattern's real start, samples
    std::int64_t segmentStart; // the segment's start after it, samples
};

class SegmentPlacement : public PluginScene, public ::testing::WithParamInterface<PlacementCase>
{
};

// Blocks of 512: the segment's first frame lands on t = 1636, index 100 of the block at
// 1536, whichever of the two offsets carries it.
TEST_P(SegmentPlacement, FirstFrameLandsAtIndex100AndTheNextBlockGoesOnWithoutGap)
{
    const PlacementCase &scene = GetParam();
    const std::string stereo = writeRamp("stereo.wav", {2, 48000.0, kFrames});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, scene.realStart);
    addSegment(track, pattern, stereo, scene.segmentStart, kFrames);
    constexpr std::int64_t kFirst = 1636;

    const auto expected = [](std::int64_t t) {
        return t >= kFirst ? rampAt(t - kFirst, 2) : std::pair<float, float>(0.0f, 0.0f);
    };
    const StereoBlock before = renderRange(0, 1536, 512);
    EXPECT_TRUE(matches(before, 0, expected));
    const StereoBlock block = render(1536, 512);
    EXPECT_TRUE(matches(block, 1536, expected));
    EXPECT_EQ(block.left[99], 0.0f);
    EXPECT_EQ(block.left[100], qovtest::rampValue(0));
    EXPECT_EQ(block.right[100], -qovtest::rampValue(0));
    const StereoBlock next = render(2048, 512);
    EXPECT_TRUE(matches(next, 2048, expected));
    EXPECT_EQ(next.left[0], qovtest::rampValue(412)); // 1536 + 512 - 1636
}

INSTANTIATE_TEST_SUITE_P(Scenes, SegmentPlacement,
    ::testing::Values(PlacementCase {"segmentOffset", 0, 1636},
        PlacementCase {"patternOffset", 1636, 0}, PlacementCase {"bothOffsets", 1000, 636}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the pattern's play range ------------------------------------------------------------

struct PlayRangeCase
{
    const char *name;
    std::int64_t playStart;
    std::int64_t playEnd;
};

class PlayRange : public PluginScene, public ::testing::WithParamInterface<PlayRangeCase>
{
};

// The segment covers the whole timeline rendered (blocks of 512 up to 2048); only the play
// range decides what sounds.
TEST_P(PlayRange, OnlySamplesInsideThePlayRangeSound)
{
    const PlayRangeCase &scene = GetParam();
    const std::string mono = writeRamp("mono.wav", {1, 48000.0, kFrames});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 0, scene.playStart, scene.playEnd);
    addSegment(track, pattern, mono, 0, kFrames);

    const StereoBlock all = renderRange(0, 2048, 512);
    EXPECT_TRUE(matches(all, 0, [&](std::int64_t t) {
        return t >= scene.playStart && t < scene.playEnd ? rampAt(t, 1)
                                                         : std::pair<float, float>(0.0f, 0.0f);
    }));
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayRange,
    ::testing::Values(PlayRangeCase {"starts30IntoABlock", 1536 + 30, 480000},
        PlayRangeCase {"ends30BeforeABlocksEnd", 0, 2048 - 30},
        PlayRangeCase {"startsAndEndsInOneBlock", 1536 + 30, 2048 - 30},
        PlayRangeCase {"endsOnABlockStart", 0, 1536},
        PlayRangeCase {"startsOnABlockStart", 1024, 480000}),
    [](const auto &info) { return std::string(info.param.name); });

// --- automation and volume ---------------------------------------------------------------

// The function's time is the segment's own: its first 50 frames doubled, the next 50 given a
// negative gain (silent), the rest unchanged, wherever the pattern and segment sit.
TEST_F(PluginScene, AutomationTimesCountFromTheSegmentsOwnStart)
{
    const std::string mono = writeRamp("mono.wav", {1, 48000.0, kFrames});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 1000);
    const std::int64_t segment = addSegment(track, pattern, mono, 636, kFrames);
    ContextBridge::setSegmentAutomationFunc(track, pattern, segment, [](double seconds) {
        const double frame = seconds * qovtest::kSceneRate;
        return frame < 49.5 ? 2.0f : frame < 99.5 ? -0.5f : 1.0f;
    });

    const StereoBlock all = renderRange(0, 2560, 512);
    EXPECT_TRUE(matches(all, 0, [](std::int64_t t) {
        const std::int64_t frame = t - 1636;
        if (frame < 0)
            return std::pair<float, float>(0.0f, 0.0f);
        return rampAt(frame, 1, frame < 50 ? 2.0 : frame < 100 ? 0.0 : 1.0);
    }));
}

struct GainCase
{
    const char *name;
    float volume;
    float automation;
    double expectedGain;
};

class SegmentGain : public PluginScene, public ::testing::WithParamInterface<GainCase>
{
};

TEST_P(SegmentGain, VolumeAndAutomationMultiply)
{
    const GainCase &scene = GetParam();
    const std::string stereo = writeRamp("stereo.wav", {2, 48000.0, kFrames});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 0);
    const std::int64_t segment = addSegment(track, pattern, stereo, 0, kFrames);
    ContextBridge::setSegmentVolume(track, pattern, segment, scene.volume);
    const float automation = scene.automation;
    ContextBridge::setSegmentAutomationFunc(
        track, pattern, segment, [automation](double) { return automation; });

    EXPECT_TRUE(matches(renderRange(0, 1024, 512), 0,
        [&](std::int64_t t) { return rampAt(t, 2, scene.expectedGain); }));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SegmentGain,
    ::testing::Values(GainCase {"halfTimesHalf", 0.5f, 0.5f, 0.25},
        GainCase {"automationHasNoUpperLimit", 1.0f, 3.0f, 3.0},
        GainCase {"negativeAutomationSilencesAnyVolume", 2.0f, -1.0f, 0.0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- mutes -------------------------------------------------------------------------------

struct MuteCase
{
    const char *name;
    bool muteSegment1; // segment 1 of track A
    bool mutePattern2; // pattern 2 of track A (segment 2)
    bool muteTrackA;
    bool muteTrackB;
    // which of segment 1, segment 2 and segment 3 (track B) sound
    bool sounds1;
    bool sounds2;
    bool sounds3;
};

class Mutes : public PluginScene, public ::testing::WithParamInterface<MuteCase>
{
};

// Track A: pattern 1 holds segment 1 (mono ramp), pattern 2 holds segment 2 (stereo ramp);
// track B: segment 3 (mono ramp at a quarter). Together they sound on the left as
// (s1 + s2 + s3 / 4) × ramp and on the right as (s1 - s2 + s3 / 4) × ramp.
TEST_P(Mutes, EachMuteSilencesExactlyItsOwnPart)
{
    const MuteCase &scene = GetParam();
    const std::string mono = writeRamp("mono.wav", {1, 48000.0, kFrames});
    const std::string stereo = writeRamp("stereo.wav", {2, 48000.0, kFrames});
    const std::int64_t trackA = ContextBridge::addTrack();
    const std::int64_t pattern1 = addPattern(trackA, 0);
    const std::int64_t segment1 = addSegment(trackA, pattern1, mono, 0, kFrames);
    const std::int64_t pattern2 = addPattern(trackA, 0);
    addSegment(trackA, pattern2, stereo, 0, kFrames);
    const std::int64_t trackB = ContextBridge::addTrack();
    const std::int64_t pattern3 = addPattern(trackB, 0);
    const std::int64_t segment3 = addSegment(trackB, pattern3, mono, 0, kFrames);
    ContextBridge::setSegmentVolume(trackB, pattern3, segment3, 0.25f);

    EXPECT_TRUE(ContextBridge::setSegmentMute(trackA, pattern1, segment1, scene.muteSegment1));
    EXPECT_TRUE(ContextBridge::setPatternMute(trackA, pattern2, scene.mutePattern2));
    EXPECT_TRUE(ContextBridge::setTrackMute(trackA, scene.muteTrackA));
    EXPECT_TRUE(ContextBridge::setTrackMute(trackB, scene.muteTrackB));

    const auto mix = [](bool s1, bool s2, bool s3) {
        return [=](std::int64_t t) {
            const float ramp = qovtest::rampValue(t);
            const float quarter = s3 ? ramp * 0.25f : 0.0f;
            return std::pair<float, float>((s1 ? ramp : 0.0f) + (s2 ? ramp : 0.0f) + quarter,
                (s1 ? ramp : 0.0f) - (s2 ? ramp : 0.0f) + quarter);
        };
    };
    EXPECT_TRUE(matches(renderRange(0, 1024, 512), 0,
        mix(scene.sounds1, scene.sounds2, scene.sounds3), 4 * kExact));

    // Unmuted, everything sounds again from the next block.
    ContextBridge::setSegmentMute(trackA, pattern1, segment1, false);
    ContextBridge::setPatternMute(trackA, pattern2, false);
    ContextBridge::setTrackMute(trackA, false);
    ContextBridge::setTrackMute(trackB, false);
    EXPECT_TRUE(matches(render(1024, 512), 1024, mix(true, true, true), 4 * kExact));
}

INSTANTIATE_TEST_SUITE_P(Scenes, Mutes,
    ::testing::Values(MuteCase {"none", false, false, false, false, true, true, true},
        MuteCase {"segment", true, false, false, false, false, true, true},
        MuteCase {"pattern", false, true, false, false, true, false, true},
        MuteCase {"track", false, false, true, false, false, false, true},
        MuteCase {"otherTrack", false, false, false, true, true, true, false},
        MuteCase {"all", true, true, true, true, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the file's last frame ---------------------------------------------------------------

struct LastFrameCase
{
    const char *name;
    std::int64_t segmentLength; // samples
    std::int64_t soundingFrames; // of the 300-frame file
};

class LastFrame : public PluginScene, public ::testing::WithParamInterface<LastFrameCase>
{
};

TEST_P(LastFrame, EveryFrameOfTheFileSoundsUpToTheSegmentsEnd)
{
    const LastFrameCase &scene = GetParam();
    const std::string mono = writeRamp("short.wav", {1, 48000.0, 300});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 0);
    addSegment(track, pattern, mono, 0, scene.segmentLength);

    const StereoBlock block = render(0, 512);
    EXPECT_TRUE(matches(block, 0, [&](std::int64_t t) {
        return t < scene.soundingFrames ? rampAt(t, 1) : std::pair<float, float>(0.0f, 0.0f);
    }));
}

INSTANTIATE_TEST_SUITE_P(Scenes, LastFrame,
    ::testing::Values(LastFrameCase {"segmentLongerThanTheFile", 1000, 300},
        LastFrameCase {"segmentAsLongAsTheFile", 300, 300},
        LastFrameCase {"segmentOneFrameShorter", 299, 299}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the host's block sequence -----------------------------------------------------------

// Contiguous blocks (start = previous start + count) go on where the last one ended; any
// other start moves the transport to start / rate seconds first.
TEST_F(PluginScene, ContiguousBlocksPlayOnAndAJumpSeeksToTheHostsPosition)
{
    const std::string mono = writeRamp("long.wav", {1, 48000.0, 60000});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 0);
    addSegment(track, pattern, mono, 0, 60000);

    struct Step
    {
        std::int64_t start;
        int count;
    };
    const std::vector<Step> steps
        = {{0, 512}, {512, 512}, {1024, 256}, {4800, 512}, {256, 512}, {768, 100}, {868, 512}};
    for (const Step &step : steps) {
        SCOPED_TRACE("host block at " + std::to_string(step.start));
        EXPECT_TRUE(matches(render(step.start, step.count), step.start,
            [](std::int64_t t) { return rampAt(t, 1); }));
    }
}

// A host at 44100 Hz that jumps to its sample 44100 is one second in: the project (48000 Hz)
// plays from its sample 48000, resampled to the host's rate.
TEST_F(PluginScene, AJumpAtAnotherHostRateSeeksBySeconds)
{
    const std::string mono = writeRamp("long.wav", {1, 48000.0, 60000});
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = addPattern(track, 0);
    addSegment(track, pattern, mono, 0, 60000);

    const StereoBlock block = render(44100, 512, 44100.0);
    // The resampler's filter starts from silence: judge the settled part, to a few frames.
    for (int j = 64; j < 512; ++j) {
        const double expectedFrame = 48000.0 + j * 48000.0 / 44100.0;
        ASSERT_NEAR(qovtest::rampFrame(block.left[j]), expectedFrame, 8.0) << "index " << j;
        ASSERT_NEAR(qovtest::rampFrame(block.right[j]), expectedFrame, 8.0) << "index " << j;
    }
}

} // namespace
