// The waveform of an audio pattern, built directly over the model on the fake engine.
#include <gtest/gtest.h>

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
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// The model singleton with a context and one audio pattern of 100 stereo frames: i on the
// left, -(i + 1) on the right.
class PatternWaveformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_model = RIRAudioGraphModel::instance();
        m_model->createAudioContext();
        m_track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        // The nodes are made in the engine directly and their ids then handed to the model. The
        // track comes first because the pattern's node needs the track's id as its parent.
        const qint64 tNodeID = qov::ContextBridge::addTrack();
        m_model->insertTrackNodeID(m_track, tNodeID);

        const QString path = m_dir.filePath("clip.wav");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The content is no audio. The samples come from the entry scripted below under the same
        // path.
        out.write("x");
        out.close();
        std::vector<std::vector<float>> channels(2, std::vector<float>(100));
        for (int i = 0; i < 100; ++i) {
            // Each sample's value gives away its frame, so a peak shows which frames a block
            // covered. The sign and the offset of one keep the channels apart.
            channels[0][i] = float(i);
            channels[1][i] = -float(i + 1);
        }
        const double seconds = 100.0 / 48000.0;
        FakeEngine::configure([&](FakeEngine::Script &s) {
            s.fileDurations[path.toStdString()] = seconds;
            s.files[path.toStdString()] = FakeEngine::Audio {channels, 48000.0};
        });
        // 100 frames last only about 2 ms, which may round to 0 ticks; the lower bound keeps the
        // pattern from having no length.
        const int ticks = std::max(1, int(std::lround(Project::instance()->time2Pos(seconds))));
        m_pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(path, 0, ticks, 0.0f));
        m_model->insertPatternNodeID(tNodeID, m_pattern, qov::ContextBridge::addPattern(tNodeID));
    }
    // The model is a singleton that outlives the test, so the track and pattern must not stay in
    // it for the next one.
    void TearDown() override { m_model->clear(); }

    bool load()
    {
        // The spy is there before the load starts, so a signal sent during the call itself is not
        // missed. The wait is only for one that comes later.
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        m_model->loadAudioPattern(m_track, m_pattern);
        if (complete.isEmpty() && !qovtest::waitForSignals(complete, 1))
            return false;
        // Argument 1 is the success flag, since completion is also signalled with a result and
        // does not by itself mean that audio was loaded.
        return complete.first().at(1).toBool();
    }

    QTemporaryDir m_dir;
    RIRAudioGraphModel *m_model = nullptr;
    std::shared_ptr<AudioTrack> m_track;
    std::shared_ptr<AudioPattern> m_pattern;
};

TEST_F(PatternWaveformTest, ALoadedPatternGivesItsFormatAndPeaks)
{
    ASSERT_TRUE(load());
    PatternWaveform wave(m_pattern, 64);
    EXPECT_EQ(wave.pattern(), m_pattern);
    EXPECT_EQ(wave.channelCount(), 2);
    EXPECT_EQ(wave.sampleRate(), 48000);
    EXPECT_EQ(wave.samplesPerChannel(), 100);
    // 100 frames in blocks of 64 make two blocks, 0 to 63 and the shorter 64 to 99. The left
    // channel rises, so its maxima are the last values, 63 and 99. The right one falls, so its
    // maxima are the first, -1 and -65.
    EXPECT_EQ(wave.maxPeaks(), (QList<QList<float>> {{63.0f, 99.0f}, {-1.0f, -65.0f}}));
    // Two positions bound one range, with the end left out: frames 10 to 89. That gives 10 and 89
    // on the left, -90 and -11 on the right, so the result is not tied to the 64-frame blocks.
    const QList<WaveformPeak> peaks = wave.getPeak(QList<int> {10, 90});
    ASSERT_EQ(peaks.size(), 2);
    EXPECT_EQ(peaks[0].minimums, (QList<float> {10.0f}));
    EXPECT_EQ(peaks[0].maximums, (QList<float> {89.0f}));
    EXPECT_EQ(peaks[1].minimums, (QList<float> {-90.0f}));
    EXPECT_EQ(peaks[1].maximums, (QList<float> {-11.0f}));

    // init takes a new block size; reset goes back to the first one.
    wave.init(32);
    EXPECT_EQ(wave.blockSize(), 32);
    // Blocks of 32 end at frames 31, 63 and 95, and the last one holds the 4 frames that are left.
    EXPECT_EQ(wave.maxPeaks()[0], (QList<float> {31.0f, 63.0f, 95.0f, 99.0f}));
    wave.reset();
    EXPECT_EQ(wave.blockSize(), 64);
    EXPECT_EQ(wave.maxPeaks()[0], (QList<float> {63.0f, 99.0f}));
}

TEST_F(PatternWaveformTest, WithoutLoadedAudioItStaysEmpty)
{
    LogCapture log;
    // A missing pattern and one that was not loaded are separate cases, but both must read as
    // empty.
    const PatternWaveform unset(nullptr, 64);
    const PatternWaveform unloaded(m_pattern, 64);
    EXPECT_FALSE(log.contains("!!A_ASSERT failed")) << "the constructor does not build them";
    for (const PatternWaveform *wave : {&unset, &unloaded}) {
        EXPECT_EQ(wave->channelCount(), 0);
        EXPECT_EQ(wave->samplesPerChannel(), 0);
        EXPECT_TRUE(wave->minPeaks().isEmpty());
        EXPECT_TRUE(wave->getPeak(QList<int> {0, 64}).isEmpty());
    }

    // A rebuild of either asks for a loaded pattern, logs, and goes on without reading.
    PatternWaveform unsetAgain(nullptr, 64);
    unsetAgain.reset();
    // The null pattern has a check of its own, as loadSuccess cannot be asked of it.
    EXPECT_TRUE(log.contains("!!A_ASSERT failed: \"m_pattern\""));
    PatternWaveform unloadedAgain(m_pattern, 64);
    unloadedAgain.reset();
    EXPECT_TRUE(log.contains("!!A_ASSERT failed: \"m_pattern->loadSuccess()\""));
    EXPECT_EQ(unloadedAgain.channelCount(), 0);
    EXPECT_TRUE(unloadedAgain.getPeak(QList<int> {0, 64}).isEmpty());
}

TEST_F(PatternWaveformTest, ARebuildWhileTheAudioCannotBeReadHoldsSilence)
{
    ASSERT_TRUE(load());
    PatternWaveform wave(m_pattern, 64);
    // While this flag is set the samples cannot be read, so the rebuild keeps the counts and fills
    // both blocks with zeros in place of the real peaks.
    m_model->setProjectBackendReloading(true);
    wave.reset();
    m_model->setProjectBackendReloading(false);
    EXPECT_EQ(wave.samplesPerChannel(), 100) << "the metadata stays";
    EXPECT_EQ(wave.maxPeaks(), (QList<QList<float>> {{0.0f, 0.0f}, {0.0f, 0.0f}}));
    // Clearing the flag may take a moment to show. Without the wait the singleton could carry the
    // reloading state into the next test.
    EXPECT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
}

} // namespace
