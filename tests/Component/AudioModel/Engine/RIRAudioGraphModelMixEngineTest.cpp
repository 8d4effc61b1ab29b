// The project's tracks, patterns and mixer mirrored into the real engine, checked in
// rendered samples (plug-in render mode, no sound card).
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

using RIRAudioGraphModelUtils::SegmentIdentifier;

namespace {

constexpr double kSineRms = 0.5 / 1.4142135623730951; // a sine of amplitude 0.5
constexpr double kSilence = 1e-4;
// Two beats a second at 120 bpm, so a beat is 480 ticks. It holds only while the tempo set in
// SetUp is in force.
constexpr int kTicksPerSecond = 960; // at 120 bpm

// Gives the level of a channel the caller picks, which the pan test needs to compare left with
// right. The end is clamped to the channel's length, and an empty range gives 0 instead of a
// division by zero.
double channelRms(
    const std::vector<float> &channel, const RenderedAudio &audio, double fromSec, double toSec)
{
    const auto from = std::size_t(fromSec * audio.sampleRate) - std::size_t(audio.startSample);
    const auto to = std::min(channel.size(), std::size_t(toSec * audio.sampleRate));
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(channel[i]) * channel[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The arrangement state of this executable, wired to the model singleton as the studio
// window wires it. The model connects once, so the state lives as long as the process.
TrackViewState *arrangementState()
{
    // The initialiser runs on the first call only, so however many tests ask for the state, the
    // signal goes out once, after the state has been constructed.
    static TrackViewState *const state = [] {
        auto *created = new TrackViewState();
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
        return created;
    }();
    return state;
}

// Two sing tracks in the live project, A with a one-second sine at 0 s and B with one at
// 2 s, each in a pattern of its own. Loading the project mirrors them into the engine.
class RIRAudioGraphModelMixEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_sine = m_dir.filePath("piece.wav");
        ASSERT_TRUE(writeSineWav(m_sine, SineSpec {440.0, 0.5, 1.0, 48000, 1, WavFormat::Pcm16}));
        Project *project = Project::instance();
        // The project is a singleton shared by the tests of this process, so TearDown puts back
        // the tempo and master gain saved here.
        m_savedTempos = project->tempoInfo();
        m_savedMasterGain = project->master().gain();
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();

        m_state = arrangementState();
        m_model = RIRAudioGraphModel::instance();
        m_a = makeTrack(0);
        // 2 * 960 = 1920 ticks, which is 2 s at 120 bpm.
        m_b = makeTrack(2 * kTicksPerSecond);
        // Made before the project loads and released after it unloads, so the renderer outlives
        // the loaded project.
        m_render = std::make_unique<EngineRender>(false);
        emit RIRProjectIO::instance()->projectLoaded();
        ASSERT_TRUE(m_model->available());
        // The nodes are looked up only once the backend has finished reloading, and the sines need
        // those pattern nodes to be placed in.
        ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
        ASSERT_TRUE(m_model->hasTrackNode(m_a));
        ASSERT_TRUE(m_model->hasPatternNode(m_aPattern));
        ASSERT_TRUE(placeSine(m_aPattern));
        ASSERT_TRUE(placeSine(m_bPattern));
    }

    void TearDown() override
    {
        Project *project = Project::instance();
        project->deleteTrack(m_a);
        project->deleteTrack(m_b);
        emit RIRProjectIO::instance()->projectUnloaded();
        m_render.reset();
        project->master().setGain(m_savedMasterGain);
        project->setTempoInfo(m_savedTempos);
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    }

    // Position 0 marks the pattern as A's and any other position as B's. The pattern joins the
    // track before the track joins the project, so the load in SetUp finds both.
    std::shared_ptr<SingTrack> makeTrack(int patternPos)
    {
        auto track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
        auto pattern = std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(patternPos, kTicksPerSecond));
        track->appendPattern(pattern);
        Project::instance()->addTrack(track);
        (patternPos == 0 ? m_aPattern : m_bPattern) = pattern;
        return track;
    }

    bool placeSine(const std::shared_ptr<SingPattern> &pattern)
    {
        // The 0.0 counts from the pattern's start, not the project's: B's sine sounds at 2 s
        // because its pattern begins there.
        auto future = m_model->setSingSegment(pattern, m_sine, 0.0);
        future.waitForFinished();
        // The count is tested first because a future that ended without a result has nothing for
        // result() to return.
        return future.resultCount() == 1 && future.result().isValid();
    }

    RenderedAudio renderFourSeconds() { return m_render->renderSeconds(0.0, 4.0); }
    // The levels of A (0..1 s) and B (2..3 s), left channel.
    std::pair<double, double> levels()
    {
        // One render serves both levels, so they describe the same state of the mix. The windows
        // leave out 50 ms at each end of the sines to keep their edges from affecting the level.
        const RenderedAudio audio = renderFourSeconds();
        return {audio.rms(0.05, 0.95), audio.rms(2.05, 2.95)};
    }

    QTemporaryDir m_dir;
    QString m_sine;
    TrackViewState *m_state = nullptr;
    RIRAudioGraphModel *m_model = nullptr;
    std::unique_ptr<EngineRender> m_render;
    std::shared_ptr<SingTrack> m_a;
    std::shared_ptr<SingTrack> m_b;
    std::shared_ptr<SingPattern> m_aPattern;
    std::shared_ptr<SingPattern> m_bPattern;
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    float m_savedMasterGain = 0.0f;
};

// Solo wins over mute: a soloed track sounds even when muted, and it silences the other track even
// when that one is not muted. Each row sets all four flags, so no row relies on what the one
// before left behind.
TEST_F(RIRAudioGraphModelMixEngineTest, SoloAndMuteDecideWhatSounds)
{
    const struct
    {
        const char *name;
        bool aSolo, aMute, bSolo, bMute;
        bool aSounds, bSounds;
    } cases[] = {
        {"nothing set", false, false, false, false, true, true},
        {"A soloed, B muted", true, false, false, true, true, false},
        {"A un-soloed, B still muted", false, false, false, true, true, false},
        {"A soloed and muted", true, true, false, false, true, false},
        {"A muted", false, true, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_a->setSolo(c.aSolo);
        m_a->setMute(c.aMute);
        m_b->setSolo(c.bSolo);
        m_b->setMute(c.bMute);
        // This one signal follows all four setters, so handling it must bring the mute flags and
        // track B up to date as well.
        emit m_state->trackSoloChanged(m_a);
        const auto [a, b] = levels();
        if (c.aSounds) {
            EXPECT_NEAR(a, kSineRms, 0.1 * kSineRms);
        } else {
            EXPECT_LT(a, kSilence);
        }
        if (c.bSounds) {
            EXPECT_NEAR(b, kSineRms, 0.1 * kSineRms);
        } else {
            EXPECT_LT(b, kSilence);
        }
    }
}

TEST_F(RIRAudioGraphModelMixEngineTest, GainPanAndMasterScaleTheOutput)
{
    const auto [a0, b0] = levels();
    // The ratios below divide by this level, so a silent baseline has to stop the test here.
    ASSERT_GT(a0, 0.1);

    m_a->setGain(-6.0f);
    emit m_state->trackGainChanged(m_a);
    auto [a1, b1] = levels();
    // -6 dB is a factor of 10^(-6/20), about 0.501. B must not move with A's gain.
    EXPECT_NEAR(a1 / a0, 0.501, 0.01);
    EXPECT_NEAR(b1 / b0, 1.0, 0.01);

    // The master through the null track scales both.
    Project::instance()->master().setGain(-6.0f);
    emit m_state->trackGainChanged(nullptr);
    auto [a2, b2] = levels();
    // A now passes through both gains, 0.501 * 0.501 = about 0.251 of its first level, while B
    // passes through the master alone.
    EXPECT_NEAR(a2 / a0, 0.501 * 0.501, 0.01);
    EXPECT_NEAR(b2 / b0, 0.501, 0.01);

    // Hard left: the right channel of A falls silent, the left keeps sounding.
    m_a->setPan(-10.0f);
    emit m_state->trackPanChanged(m_a);
    const RenderedAudio panned = renderFourSeconds();
    // Compared with a2 because both gains are still set. Half of it is a loose bound that leaves
    // room for a level change caused by panning.
    EXPECT_GT(channelRms(panned.left, panned, 0.05, 0.95), 0.5 * a2);
    EXPECT_LT(channelRms(panned.right, panned, 0.05, 0.95), kSilence);
    EXPECT_NEAR(channelRms(panned.left, panned, 2.05, 2.95),
        channelRms(panned.right, panned, 2.05, 2.95), 1e-4)
        << "B stays centred";
}

TEST_F(RIRAudioGraphModelMixEngineTest, ADisabledPatternIsSilent)
{
    m_bPattern->setEnabled(false);
    emit m_state->patternEnabledChanged(m_b, m_bPattern);
    auto [a, b] = levels();
    EXPECT_NEAR(a, kSineRms, 0.1 * kSineRms);
    EXPECT_LT(b, kSilence);

    // Enabling must bring the sine back without placing it again, so disabling may silence the
    // segment but not discard it.
    m_bPattern->setEnabled(true);
    emit m_state->patternEnabledChanged(m_b, m_bPattern);
    EXPECT_NEAR(levels().second, kSineRms, 0.1 * kSineRms);
}

// Sing patterns sit at ticks: a slower tempo moves them later in seconds.
TEST_F(RIRAudioGraphModelMixEngineTest, ATempoChangeMovesSingPatterns)
{
    // At 60 bpm a second holds 480 ticks, so B's 1920 ticks now fall at 4 s. A starts at tick 0
    // and stays where it is.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false)});
    Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    // Six seconds, because B now sounds from 4 s to 5 s, beyond the usual four-second render.
    const RenderedAudio audio = m_render->renderSeconds(0.0, 6.0);
    EXPECT_NEAR(audio.rms(0.05, 0.95), kSineRms, 0.1 * kSineRms);
    EXPECT_LT(audio.peak(2.0, 3.95), kSilence) << "B no longer at 2 s";
    EXPECT_NEAR(audio.rms(4.05, 4.95), kSineRms, 0.1 * kSineRms);
}

TEST_F(RIRAudioGraphModelMixEngineTest, RemovedTracksAndDryRunsChangeWhatTheyShould)
{
    // The last argument marks a dry run. Only the signal is sent and the project keeps the track,
    // so TearDown can still delete it.
    emit m_state->trackRemoved(m_b, 1, true);
    EXPECT_NEAR(levels().second, kSineRms, 0.1 * kSineRms) << "a dry run removes nothing";
    emit m_state->trackRemoved(m_b, 1, false);
    EXPECT_FALSE(m_model->hasTrackNode(m_b));
    EXPECT_LT(levels().second, kSilence);
}

// While a recording runs, the armed audio track's own audio is silent; then it sounds again.
TEST_F(RIRAudioGraphModelMixEngineTest, TheRecordTargetIsSilentWhileRecording)
{
    auto target
        = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3")));
    auto take = std::make_shared<AudioPattern>(
        std::make_shared<AudioPatternInfo>(m_sine, 0, kTicksPerSecond, 0.0f));
    target->appendPattern(take);
    Project::instance()->addTrack(target);
    // With A and B muted, the first second holds nothing but the take, so levels().first measures
    // the record target alone.
    m_a->setMute(true);
    m_b->setMute(true);
    // The spy must exist before the signals that start the load, or a quick completion could be
    // missed.
    QSignalSpy loaded(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
    emit m_state->trackAdded(target, false);
    emit m_state->patternAdded(target, take);
    ASSERT_TRUE(qovtest::waitForSignals(loaded));
    // The second argument of the signal tells whether the load succeeded; completion alone does
    // not.
    ASSERT_TRUE(loaded.first().at(1).toBool());
    EXPECT_NEAR(levels().first, kSineRms, 0.1 * kSineRms);

    target->setRecord(true);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // The test sends the engine's start and stop signals itself, so the muting is checked without
    // making a recording. The track is armed beforehand, since the armed track is the one to be
    // silenced.
    emit engine->recordStarted(m_dir.filePath("rec.wav"));
    EXPECT_LT(levels().first, kSilence);
    emit engine->recordStopped();
    EXPECT_NEAR(levels().first, kSineRms, 0.1 * kSineRms);

    // TearDown knows only A and B, so the extra track has to leave the shared project here.
    Project::instance()->deleteTrack(target);
}

} // namespace
