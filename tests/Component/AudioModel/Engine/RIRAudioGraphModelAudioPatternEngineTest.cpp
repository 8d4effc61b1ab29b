// Audio patterns of the audio graph model on the real engine: files of every format load,
// fit their length, sound at their gain and draw the content they have on disk.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "LoadedModelFixture.h"
#include "QOVAudioSDK/AudioTool.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

constexpr double kSilence = 1e-4;

double sineRms(double amplitude)
{
    return amplitude / std::sqrt(2.0);
}

// The largest sample of channel 0 as the waveform's peak cache has it.
float cachedPeak(const PatternWaveform &waveform)
{
    const QList<WaveformPeak> peaks
        = waveform.getPeak(QList<int> {0, waveform.samplesPerChannel()});
    return peaks.isEmpty() || peaks.first().maximums.isEmpty() ? 0.0f
                                                               : peaks.first().maximums.first();
}

// The model singleton with a context made from the project IO signal, one audio track
// mirrored into it, and a temporary folder for the files.
class RIRAudioGraphModelAudioPatternEngineTest : public LoadedModelTest
{
protected:
    void SetUp() override
    {
        LoadedModelTest::SetUp();
        if (HasFatalFailure())
            return;
        m_track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        ASSERT_TRUE(m_model->addTrack(m_track));
    }

    static int ticksAt(double seconds)
    {
        return int(std::trunc(Project::instance()->time2Pos(seconds)));
    }

    // A pattern at startSec whose clip lasts clipSec, mirrored and loaded; null when the
    // load did not succeed.
    std::shared_ptr<AudioPattern> loadPattern(
        const QString &path, double startSec, double clipSec, float gainDb = 0.0f)
    {
        const int pos = ticksAt(startSec);
        auto pattern = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
            path, pos, ticksAt(startSec + clipSec) - pos, gainDb));
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        if (!m_model->addPattern(m_track, pattern))
            return nullptr;
        if (!qovtest::waitForSignals(complete, 1, 20000) || !complete.first().at(1).toBool())
            return nullptr;
        return pattern;
    }

    QString sineWav(const QString &name, double amplitude, double seconds = 1.0, int channels = 2)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeSineWav(
            path, SineSpec {440.0, amplitude, seconds, 48000, channels, WavFormat::Pcm16}));
        return path;
    }

    std::shared_ptr<AudioTrack> m_track;
};

// Every format loads into a segment covering its decoded audio; the pattern's length spans
// that audio in whole ticks, and the pattern sounds where it lies.
TEST_F(RIRAudioGraphModelAudioPatternEngineTest, LoadsWavMp3AndOgg)
{
    // Mono throughout: the Ogg writer makes mono, and a down-mix would change the level.
    const QString wav = sineWav("sine.wav", 0.5, 1.0, 1);
    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(wav.toStdString()));
    const QString mp3 = m_dir.filePath("sine.mp3");
    const QString ogg = m_dir.filePath("sine.ogg");
    ASSERT_TRUE(tool.exportAudioMP3(mp3.toStdString()));
    ASSERT_TRUE(tool.exportAudioOgg(ogg.toStdString()));

    const struct
    {
        const char *name;
        QString path;
        unsigned long channels;
    } cases[] = {{"wav", wav, 1}, {"mp3", mp3, 1}, {"ogg", ogg, 1}};
    double wavRms = 0.0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pattern = loadPattern(c.path, 0.0, 0.9);
        ASSERT_TRUE(pattern);
        const auto metadata = m_model->getAudioPatternAudioMetadata(pattern);
        ASSERT_TRUE(metadata);
        EXPECT_EQ(metadata->channelCount, c.channels);
        EXPECT_EQ(metadata->sampleRate, 48000);
        const double decoded = double(metadata->frameCount) / metadata->sampleRate;
        EXPECT_NEAR(decoded, 1.0, 0.06);
        EXPECT_DOUBLE_EQ(m_model->getLoadedDurationForAudioPattern(pattern), decoded);
        EXPECT_EQ(pattern->dur(), ticksAt(decoded));
        EXPECT_EQ(pattern->clipDur(), ticksAt(0.9));

        const auto waveform = m_model->getAudioPatternWaveform(pattern);
        ASSERT_TRUE(waveform);
        EXPECT_EQ(waveform->samplesPerChannel(), int(metadata->frameCount));
        EXPECT_NEAR(cachedPeak(*waveform), 0.5f, 0.05f);

        const RenderedAudio audio = m_render->renderSeconds(0.0, 2.0);
        const double rms = audio.rms(0.1, 0.8);
        if (wavRms == 0.0)
            wavRms = rms;
        EXPECT_NEAR(rms, wavRms, 0.1 * wavRms);
        // The clip ends the sound.
        EXPECT_LT(audio.peak(0.95, 2.0), kSilence);
        EXPECT_TRUE(m_model->removePattern(pattern));
    }
    EXPECT_GT(wavRms, 0.5 * sineRms(0.5));
}

// The engine plays the first two channels of a larger file: those are what the model reports
// and reads, and channel 2 reads zeros rather than past the engine's arrays.
TEST_F(RIRAudioGraphModelAudioPatternEngineTest, AFileOfThreeChannelsReadsAsItsFirstTwo)
{
    const QString path = m_dir.filePath("three.wav");
    std::vector<std::vector<float>> channels(3, std::vector<float>(4800));
    for (size_t i = 0; i < channels.front().size(); ++i) {
        channels[0][i] = 0.25f;
        channels[1][i] = -0.5f;
        channels[2][i] = 0.75f;
    }
    ASSERT_TRUE(writeWav(path, channels, 48000, WavFormat::Float32));
    const auto pattern = loadPattern(path, 0.0, 0.1);
    ASSERT_TRUE(pattern);
    const auto metadata = m_model->getAudioPatternAudioMetadata(pattern);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->channelCount, 2u);
    EXPECT_EQ(metadata->frameCount, 4800u);
    EXPECT_EQ(m_model->getAudioPatternWaveform(pattern)->channelCount(), 2);
    const struct
    {
        size_t channel;
        float value;
    } cases[] = {{0, 0.25f}, {1, -0.5f}, {2, 0.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        std::vector<float> dst(8, 7.0f);
        m_model->readAudioPatternAudioData(pattern, c.channel, dst.data(), 100, 8);
        EXPECT_EQ(dst, std::vector<float>(8, c.value));
    }
}

TEST_F(RIRAudioGraphModelAudioPatternEngineTest, AGainOfMinus6DbHalvesTheLevel)
{
    const QString wav = sineWav("sine.wav", 0.5);
    const auto pattern = loadPattern(wav, 0.0, 1.0);
    ASSERT_TRUE(pattern);
    const double plain = m_render->renderSeconds(0.0, 1.0).rms(0.1, 0.9);
    ASSERT_GT(plain, 0.1);

    pattern->setGain(-6.0f);
    m_model->updateAudioPatternVolume(pattern);
    const double quieter = m_render->renderSeconds(0.0, 1.0).rms(0.1, 0.9);
    EXPECT_NEAR(quieter / plain, 0.501, 0.005);
}

// The engine keys decoded audio by path, size and modification time: a file changed on disk
// and loaded again sounds and draws its new content while the older pattern keeps its own.
TEST_F(RIRAudioGraphModelAudioPatternEngineTest, AChangedFileLoadsItsNewContent)
{
    const QString path = sineWav("take.wav", 0.5);
    const auto older = loadPattern(path, 0.0, 1.0);
    ASSERT_TRUE(older);

    ASSERT_TRUE(QFile::remove(path));
    sineWav("take.wav", 0.25, 1.5);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    const auto newer = loadPattern(path, 2.0, 1.0);
    ASSERT_TRUE(newer);

    EXPECT_NEAR(m_model->getLoadedDurationForAudioPattern(older), 1.0, 1e-3);
    EXPECT_NEAR(m_model->getLoadedDurationForAudioPattern(newer), 1.5, 1e-3);
    const auto olderWaveform = m_model->getAudioPatternWaveform(older);
    const auto newerWaveform = m_model->getAudioPatternWaveform(newer);
    ASSERT_TRUE(olderWaveform && newerWaveform);
    EXPECT_NEAR(cachedPeak(*olderWaveform), 0.5f, 0.01f);
    EXPECT_NEAR(cachedPeak(*newerWaveform), 0.25f, 0.01f);

    const RenderedAudio audio = m_render->renderSeconds(0.0, 4.0);
    const double olderRms = audio.rms(0.1, 0.9);
    const double newerRms = audio.rms(2.1, 2.9);
    ASSERT_GT(olderRms, 0.0);
    EXPECT_NEAR(newerRms / olderRms, 0.5, 0.02);
}

// A rate change resamples the loaded audio: the model publishes a new waveform at the new
// rate while a holder of the old one keeps its complete cache.
TEST_F(RIRAudioGraphModelAudioPatternEngineTest, ARateChangeGivesANewWaveform)
{
    const auto pattern = loadPattern(sineWav("sine.wav", 0.5), 0.0, 1.0);
    ASSERT_TRUE(pattern);
    const std::shared_ptr<PatternWaveform> old = m_model->getAudioPatternWaveform(pattern);
    ASSERT_TRUE(old);
    const qint64 before = qint64(m_model->fetchProjectSampleRate());
    ASSERT_EQ(old->sampleRate(), before);
    const qint64 target = before == 44100 ? 48000 : 44100;

    QSignalSpy changed(m_model, &RIRAudioGraphModel::projectSampleRateChanged);
    m_model->setProjectSampleRate(target);
    ASSERT_TRUE(qovtest::waitForSignals(changed, 1, 20000));
    const std::shared_ptr<PatternWaveform> rebuilt = m_model->getAudioPatternWaveform(pattern);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, old);
    EXPECT_EQ(rebuilt->sampleRate(), target);
    EXPECT_NEAR(rebuilt->samplesPerChannel(), double(target), 2.0);
    EXPECT_NEAR(cachedPeak(*rebuilt), 0.5f, 0.02f);
    EXPECT_EQ(old->sampleRate(), before);
    EXPECT_NEAR(cachedPeak(*old), 0.5f, 0.02f);

    // The other tests render at 48 kHz.
    m_model->setProjectSampleRate(48000);
    EXPECT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
}

} // namespace
