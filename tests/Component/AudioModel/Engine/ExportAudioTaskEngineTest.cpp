// The project's mix and stems rendered to files by the real engine (plug-in mode, no sound
// card) and decoded back with the engine's own file tool.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

#include "Component/AudioModel/MasterExportAudioTask.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/TrackExportAudioTask.h"
#include "Component/AudioModel/TrackExportRequest.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "LoadedModelFixture.h"
#include "QOVAudioSDK/AudioTool.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

// About 0.354. The root of two is written out because std::sqrt is not portably usable in a
// constant expression.
constexpr double kSineRms = 0.5 / 1.4142135623730951; // a sine of amplitude 0.5
// One step of a 16-bit file is about 0.00003, so up to three steps of rounding noise still pass as
// silence.
constexpr double kSilence = 1e-4;

// A file decoded back: frames and per-channel RMS over a range of frames.
struct Decoded
{
    std::int64_t frames = 0;
    int channels = 0;
    double sampleRate = 0.0;
    // Indexed by channel first, then by frame.
    std::vector<std::vector<float>> samples;

    double rms(int channel, std::int64_t from, std::int64_t to) const
    {
        double sum = 0.0;
        // A range reaching past the end is cut to the file's length, and an empty range gives 0
        // instead of a division by zero.
        to = std::min<std::int64_t>(to, frames);
        for (std::int64_t i = from; i < to; ++i)
            sum += double(samples[channel][i]) * samples[channel][i];
        return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
    }
    double peak() const
    {
        double peak = 0.0;
        for (const auto &channel : samples)
            for (const float sample : channel)
                peak = std::max(peak, double(std::abs(sample)));
        return peak;
    }
};

std::optional<Decoded> decode(const QString &path)
{
    qov::AudioTool tool;
    if (!tool.setInputAudioFile(path.toStdString()))
        return std::nullopt;
    const qov::AudioInfo info = tool.getAudioInfo();
    Decoded decoded;
    decoded.frames = info.frameCount;
    decoded.channels = info.numChannels;
    decoded.sampleRate = info.sampleRate;
    // Copies the samples while the tool is still alive. Two channels are read, matching the 2 that
    // every export in these tests asks for.
    for (int c = 0; c < 2; ++c)
        decoded.samples.emplace_back(info.data[c], info.data[c] + info.frameCount);
    return decoded;
}

// The model singleton with a context from the project IO signal; the test's audio tracks
// go into the live project with a looping-free sine clip each, mirrored through the model.
class ExportAudioTaskEngineTest : public LoadedModelTest
{
protected:
    void SetUp() override
    {
        LoadedModelTest::SetUp();
        // A fatal failure in the base SetUp() leaves only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        // The project is shared, so a master gain changed by a test has to be put back in
        // TearDown().
        m_savedMasterGain = Project::instance()->master().gain();
    }

    void TearDown() override
    {
        // Each track leaves the model before the project; the base class is torn down last because
        // m_model is needed here.
        for (const auto &track : m_added) {
            m_model->removeTrack(track);
            Project::instance()->deleteTrack(track);
        }
        Project::instance()->master().setGain(m_savedMasterGain);
        LoadedModelTest::TearDown();
    }

    // An audio track playing a sine of amplitude 0.5 from 0 s for seconds.
    std::shared_ptr<AudioTrack> addSineTrack(
        double frequency, double seconds, float gainDb = 0.0f, float pan = 0.0f, bool mute = false)
    {
        // Numbered by the tracks added so far, giving sine0.wav, sine1.wav and so on. The name
        // must be built before the track is appended.
        const QString path = m_dir.filePath(QStringLiteral("sine%1.wav").arg(m_added.size()));
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        track->setGain(gainDb);
        track->setPan(pan);
        track->setMute(mute);
        // Appended before the clip is added, so TearDown() removes the track even if that step
        // fails. The leading :: below picks the free helper, which this method's name would
        // otherwise hide.
        m_added.append(track);
        ::addSineTrack(m_model, track, path, frequency, seconds);
        return track;
    }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    template <typename T>
    std::optional<ExportAudioResult> run(T *task, int timeoutMs = 20000)
    {
        std::optional<ExportAudioResult> result;
        // Connected before handle(), so that a task which finishes at once, such as a refused
        // start, is not missed. A timeout returns an empty optional, which equals no
        // ExportAudioResult.
        task->connectFinished(&m_receiver, [&result](ExportAudioResult r) { result = r; });
        task->handle();
        if (!qovtest::waitUntil([&result] { return result.has_value(); }, timeoutMs))
            return std::nullopt;
        return result;
    }

    QList<std::shared_ptr<BaseTrack>> m_added;
    float m_savedMasterGain = 0.0f;
    QObject m_receiver;
};

TEST_F(ExportAudioTaskEngineTest, TheMixHasTheLengthAskedAndTheMixersLevel)
{
    addSineTrack(440.0, 3.0);
    addSineTrack(660.0, 3.0, 0.0f, 0.0f, true); // muted: not in the mix
    const QString path = file("mix.wav");
    // 1.25 s at 48000 Hz makes the 60000 frames expected below. The range from 0.5 s to 1.75 s
    // lies wholly inside the 3 s sine, so no silence lowers the RMS.
    const auto result = run(m_model->promiseExportMaster(path, 2, 48000, 16, 0.5, 1.25).data());
    ASSERT_EQ(result, ExportAudioResult::Success);

    const auto mix = decode(path);
    ASSERT_TRUE(mix.has_value());
    EXPECT_EQ(mix->frames, 60000);
    EXPECT_DOUBLE_EQ(mix->sampleRate, 48000.0);
    // If the muted 660 Hz sine were mixed in, the RMS would rise to about 0.5, far outside the 5 %
    // allowed.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(mix->rms(channel, 0, mix->frames), kSineRms, 0.05 * kSineRms) << channel;
}

TEST_F(ExportAudioTaskEngineTest, StemsFollowTheirFlagsAndTheMixerComesBack)
{
    // Left at -12 dB, master at -6 dB.
    const auto left = addSineTrack(440.0, 3.0, -12.0f, -1.0f);
    const auto muted = addSineTrack(660.0, 3.0, 0.0f, 0.0f, true);
    Project::instance()->master().setGain(-6.0f);
    m_model->applyMasterGain();
    // The reference for the comparison at the end, taken after all gains are set and before the
    // export changes the mixer. The check below keeps that comparison from passing on silence
    // alone.
    const RenderedAudio before = m_render->renderSeconds(0.0, 2.0);
    ASSERT_GT(before.rms(0.5, 1.5), 10 * kSilence);

    TrackExportRequest centred(left, 0.5, 1.0, 2, 48000, 16, file("centred.wav"));
    centred.setIgnoreTrackGainAndPan(true);
    centred.setIgnoreMasterGain(true);
    // Keeps the default flags, under which a muted track exports as silence but at full length:
    // 0.75 s gives 36000 frames.
    TrackExportRequest silent(muted, 0.0, 0.75, 2, 48000, 16, file("silent.wav"));
    TrackExportRequest heard(muted, 0.0, 0.5, 2, 48000, 16, file("heard.wav"));
    heard.setRespectActualMuteState(false);

    // A QPointer becomes null if the task is deleted, so it never dangles.
    QPointer<TrackExportAudioTask> task = m_model->promiseExportTracks({centred, silent, heard});
    QList<double> progress;
    QObject::connect(task, &ExportAudioTask::progressUpdated, &m_receiver,
        [&progress](double value) { progress.append(value); });
    ASSERT_EQ(run(task.data()), ExportAudioResult::Success);

    // -12 dB left became 0 dB centre, master gain ignored.
    const auto c = decode(file("centred.wav"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->frames, 48000);
    // Both channels must reach the full level. With the track's -12 dB and the master's -6 dB
    // applied, the level would be about an eighth of it.
    EXPECT_NEAR(c->rms(0, 0, c->frames), kSineRms, 0.05 * kSineRms);
    EXPECT_NEAR(c->rms(1, 0, c->frames), kSineRms, 0.05 * kSineRms);

    const auto s = decode(file("silent.wav"));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->frames, 36000);
    EXPECT_LT(s->peak(), kSilence);

    // Without the flag the muted track is heard, at its own 0 dB under the -6 dB master.
    const auto h = decode(file("heard.wav"));
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->frames, 24000);
    // -6 dB is a factor of 10^(-6/20), about 0.501, so roughly 0.177 is expected. An ignored
    // master gain would give 0.354 and fail.
    EXPECT_NEAR(h->rms(0, 0, h->frames), 0.501 * kSineRms, 0.05 * kSineRms);

    // Progress rises through the thirds to 1.
    ASSERT_FALSE(progress.isEmpty());
    // The tiny slack allows for rounding when the shares of the three stems are added up.
    for (int i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1] - 1e-12) << i;
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    // contains() compares exactly, so the end of the first and second stem must be reported as
    // precisely these quotients.
    EXPECT_TRUE(progress.contains(1.0 / 3.0));
    EXPECT_TRUE(progress.contains(2.0 / 3.0));

    // Playback sounds as before the export: -12 dB, left, under the -6 dB master.
    const RenderedAudio after = m_render->renderSeconds(0.0, 2.0);
    // Measures frames 24000 to 72000, the second from 0.5 s to 1.5 s, hence the division by 48000.
    const auto channelRms = [](const std::vector<float> &samples) {
        double sum = 0.0;
        for (std::size_t i = 24000; i < 72000 && i < samples.size(); ++i)
            sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / 48000.0);
    };
    EXPECT_GT(channelRms(before.left), 10 * kSilence);
    EXPECT_NEAR(channelRms(after.left), channelRms(before.left), 0.01 * channelRms(before.left));
    // An absolute tolerance, since the right channel of a track panned fully left is close to zero
    // and a relative one would shrink to nothing.
    EXPECT_NEAR(channelRms(after.right), channelRms(before.right), 1e-3);
    // 0.251 is -12 dB as a factor, which puts the bound near 0.133. A track left at the export's 0
    // dB would give about 0.177 even under the -6 dB master and fail.
    EXPECT_LT(channelRms(after.left), 0.251 * kSineRms * 1.5);
}

TEST_F(ExportAudioTaskEngineTest, CancellingTheSecondOfThreeStemsKeepsTheFirst)
{
    // Long enough for the second stem to be still rendering when the cancel arrives.
    const auto track = addSineTrack(440.0, 30.0);
    QList<TrackExportRequest> requests;
    requests.append(TrackExportRequest(track, 0.0, 0.5, 2, 48000, 16, file("one.wav")));
    requests.append(TrackExportRequest(track, 0.0, 30.0, 2, 48000, 16, file("two.wav")));
    requests.append(TrackExportRequest(track, 0.0, 0.5, 2, 48000, 16, file("three.wav")));
    QPointer<TrackExportAudioTask> task = m_model->promiseExportTracks(requests);
    QObject::connect(task, &TrackExportAudioTask::trackProgressUpdated, &m_receiver,
        [task](qsizetype index, double) {
            // Index 1 is the second stem. Progress may be reported again after the cancel, so the
            // task must still exist and be running before it is cancelled.
            if (index == 1 && task && task->isRunning())
                task->cancel();
        });
    ASSERT_EQ(run(task.data()), ExportAudioResult::Canceled);

    const auto one = decode(file("one.wav"));
    ASSERT_TRUE(one.has_value());
    // The finished stem survives the cancel complete: 0.5 s at 48000 Hz.
    EXPECT_EQ(one->frames, 24000);
    // The engine leaves its render loop at its next block; the file must not come back.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(file("two.wav")));
    EXPECT_FALSE(QFile::exists(file("three.wav")));
}

TEST_F(ExportAudioTaskEngineTest, ARefusedStartReportsFailed)
{
    // A track with sound is present, so a refusal can come only from the path or the range.
    addSineTrack(440.0, 1.0);
    const struct
    {
        const char *name;
        QString path;
        double start;
        double duration;
    } cases[] = {
        {"folder missing", m_dir.filePath("missing/mix.wav"), 0.0, 1.0},
        {"start -1 s", file("negative.wav"), -1.0, 1.0},
        {"zero duration", file("empty.wav"), 0.0, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            run(m_model->promiseExportMaster(c.path, 2, 48000, 16, c.start, c.duration).data()),
            ExportAudioResult::Failed);
        // A refused export must not leave an empty or partial file behind.
        EXPECT_FALSE(QFile::exists(c.path));
    }
}

} // namespace
