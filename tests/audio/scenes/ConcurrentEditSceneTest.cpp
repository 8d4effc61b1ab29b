// The application edits the project on one thread while the DAW bridge renders on another:
// no crash, no sample out of what the scene can produce, and a scene that plays exactly again
// once the edits stop. Bounded by the number of rendered blocks. To look for data races,
// build engine_tests with -fsanitize=thread, with device/AllocationCounter.cpp swapped for a
// stub that replaces no malloc (ThreadSanitizer needs its own), and run this test alone.

#include "scenes/PluginScene.h"

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using qov::ContextBridge;
using qovtest::PluginScene;
using qovtest::rampAt;
using qovtest::StereoBlock;

constexpr int kBlocks = 2000;
constexpr int kMaxBlocks = 50 * kBlocks;
constexpr int kBlockSize = 256;
constexpr std::int64_t kLoop = 8192; // the host loops over the first kLoop samples
constexpr std::size_t kMaxSegments = 8;
// Every segment is at most a 4096-frame ramp (0.031; 0.035 once the 44100 Hz one is
// resampled) times volume 2, automation 2 and track volume 2; kMaxSegments of them stay
// below this.
constexpr float kLoudest = 2.5f;

// Random positions need not survive the round trip through seconds that the exact scenes
// insist on.
double seconds(std::int64_t samples)
{
    return static_cast<double>(samples) / qovtest::kSceneRate;
}

struct LiveSegment
{
    std::int64_t track;
    std::int64_t pattern;
    std::int64_t segment;
};

class ConcurrentEdits : public PluginScene
{
protected:
    // One random edit of the kinds the application makes while playing.
    void edit()
    {
        const auto pick = [this](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
        };
        const auto samples = [this](std::int64_t low, std::int64_t high) {
            return std::uniform_int_distribution<std::int64_t>(low, high)(m_random);
        };
        const auto gain
            = [this] { return std::uniform_real_distribution<float>(0.0f, 2.0f)(m_random); };
        const std::size_t patternIndex = pick(m_patterns.size());
        const std::int64_t track = m_patterns[patternIndex].first;
        std::int64_t &pattern = m_patterns[patternIndex].second;

        switch (pick(11)) {
        case 0:
        case 1: // add a segment
            if (m_live.size() < kMaxSegments) {
                const std::int64_t segment = ContextBridge::addSegment(track, pattern);
                ContextBridge::setSegment(track, pattern, segment, m_files[pick(m_files.size())]);
                const std::int64_t start = samples(0, kLoop / 2);
                ContextBridge::setSegmentRange(
                    track, pattern, segment, seconds(start), seconds(start + samples(1, kLoop)));
                m_live.push_back({track, pattern, segment});
            }
            break;
        case 2: // remove a segment
            if (!m_live.empty()) {
                const std::size_t index = pick(m_live.size());
                const LiveSegment gone = m_live[index];
                ContextBridge::removeSegment(gone.track, gone.pattern, gone.segment);
                m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(index));
            }
            break;
        case 3:
            if (!m_live.empty()) {
                const LiveSegment &s = m_live[pick(m_live.size())];
                ContextBridge::setSegmentMute(s.track, s.pattern, s.segment, pick(2) == 0);
            }
            break;
        case 4:
            ContextBridge::setPatternMute(track, pattern, pick(2) == 0);
            break;
        case 5:
            ContextBridge::setTrackMute(track, pick(4) == 0);
            break;
        case 6:
            if (!m_live.empty()) {
                const LiveSegment &s = m_live[pick(m_live.size())];
                ContextBridge::setSegmentVolume(s.track, s.pattern, s.segment, gain());
            }
            ContextBridge::setTrackVolume(track, gain());
            break;
        case 7:
            if (!m_live.empty()) {
                const LiveSegment &s = m_live[pick(m_live.size())];
                const std::int64_t start = samples(0, kLoop / 2);
                ContextBridge::setSegmentRange(s.track, s.pattern, s.segment, seconds(start),
                    seconds(start + samples(0, kLoop)));
            }
            break;
        case 8: {
            const std::int64_t playStart = samples(0, kLoop);
            ContextBridge::setPatternRange(track, pattern, seconds(samples(0, kLoop / 4)),
                seconds(480000), seconds(playStart), seconds(playStart + samples(0, kLoop)));
            break;
        }
        case 9:
            if (!m_live.empty()) {
                const LiveSegment &s = m_live[pick(m_live.size())];
                const float level = 0.5f * static_cast<float>(1 + pick(4)); // up to 2
                ContextBridge::setSegmentAutomationFunc(s.track, s.pattern, s.segment,
                    [level](double seconds) { return seconds < 0.05 ? level : -level; });
            }
            break;
        default: { // replace a whole pattern, segments and all
            ContextBridge::removePattern(track, pattern);
            for (std::size_t i = m_live.size(); i-- > 0;)
                if (m_live[i].track == track && m_live[i].pattern == pattern)
                    m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(i));
            pattern = addPattern(track, 0);
            break;
        }
        }
    }

    std::mt19937 m_random {20261217u};
    std::vector<std::string> m_files;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_patterns; // track, pattern
    std::vector<LiveSegment> m_live;
};

TEST_F(ConcurrentEdits, RenderingWhileTheProjectChangesStaysSane)
{
    m_files = {writeRamp("mono.wav", {1, 48000.0, 4096}),
        writeRamp("stereo.wav", {2, 48000.0, 4096}), writeRamp("mono44.wav", {1, 44100.0, 4096})};
    const std::vector<std::int64_t> tracks = {ContextBridge::addTrack(), ContextBridge::addTrack()};
    for (const std::int64_t track : tracks)
        for (int i = 0; i < 2; ++i)
            m_patterns.emplace_back(track, addPattern(track, 0));

    std::atomic<bool> rendered {false};
    std::atomic<long> insane {0};
    std::atomic<long> sounding {0};
    std::thread renderer([&] {
        // At least kBlocks, and on until something sounded: on a loaded machine the edits
        // may not have added a segment by then. Still bounded, for an engine that is silent.
        for (int i = 0; i < kMaxBlocks && (i < kBlocks || sounding.load() == 0); ++i) {
            const StereoBlock block
                = render((static_cast<std::int64_t>(i) * kBlockSize) % kLoop, kBlockSize);
            for (int j = 0; j < kBlockSize; ++j) {
                for (const float value : {block.left[j], block.right[j]}) {
                    if (!std::isfinite(value) || std::fabs(value) > kLoudest)
                        ++insane;
                    else if (value != 0.0f)
                        ++sounding;
                }
            }
        }
        rendered = true;
    });
    long edits = 0;
    while (!rendered.load()) {
        edit();
        ++edits;
    }
    renderer.join();

    EXPECT_EQ(insane.load(), 0);
    EXPECT_GT(sounding.load(), 0);
    EXPECT_GT(edits, 0);

    // Quiet again: without segments nothing sounds; one plain segment plays exactly.
    for (const LiveSegment &s : m_live)
        EXPECT_TRUE(ContextBridge::removeSegment(s.track, s.pattern, s.segment));
    for (const auto &[track, pattern] : m_patterns) {
        ContextBridge::setTrackMute(track, false);
        ContextBridge::setTrackVolume(track, 1.0f);
        ContextBridge::setPatternMute(track, pattern, false);
        ContextBridge::setPatternRange(track, pattern, 0.0, seconds(480000), 0.0, seconds(480000));
    }
    EXPECT_TRUE(matches(
        render(0, 1024), 0, [](std::int64_t) { return std::pair<float, float>(0.0f, 0.0f); }));
    const auto &[track, pattern] = m_patterns.front();
    addSegment(track, pattern, m_files[0], 0, 4096);
    EXPECT_TRUE(matches(render(1024, 1024), 1024, [](std::int64_t t) { return rampAt(t, 1); }));
}

} // namespace
