// Audio pattern loading, lengths and sample reads of the audio graph model on the fake
// engine: what is checked before a load, the engine calls of a load, and its failures.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using Channels = std::vector<std::vector<float>>;

// Samples 0, 1, 2 ... on channel 0 and their negatives on channel 1.
Channels rampStereo(int frames)
{
    Channels channels(2, std::vector<float>(frames));
    for (int i = 0; i < frames; ++i) {
        channels[0][i] = float(i);
        channels[1][i] = -float(i);
    }
    return channels;
}

// The model singleton with a context, one audio track and its pattern node entered in the
// maps, and files in a temporary folder whose durations and content the fake is told.
class RIRAudioGraphModelAudioPatternTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_model = RIRAudioGraphModel::instance();
        m_model->createAudioContext();
        m_track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        m_tNodeID = qov::ContextBridge::addTrack();
        m_model->insertTrackNodeID(m_track, m_tNodeID);
        m_tenSecondTicks = int(std::lround(Project::instance()->time2Pos(10.0)));
        m_pattern = makePattern(file("clip.wav", 10.0, rampStereo(100)), m_tenSecondTicks);
        RIRUndoStack::instance()->setExtraDirty(false);
    }
    void TearDown() override { m_model->clear(); }

    // An existing file of the given stated duration; decodable with the channels when given.
    QString file(const QString &name, double seconds, const Channels &channels = {})
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
        const std::string key = path.toStdString();
        FakeEngine::configure([&](FakeEngine::Script &s) {
            s.fileDurations[key] = seconds;
            if (!channels.empty())
                s.files[key] = FakeEngine::Audio {channels, 48000.0};
        });
        return path;
    }

    // A pattern at tick 0 with its own node on the track.
    std::shared_ptr<AudioPattern> makePattern(const QString &path, int durTicks, float gain = 0.0f)
    {
        auto pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(path, 0, durTicks, gain));
        const qint64 pNodeID = qov::ContextBridge::addPattern(m_tNodeID);
        m_model->insertPatternNodeID(m_tNodeID, pattern, pNodeID);
        return pattern;
    }

    // Loads and waits for the result; the signal's success flag, or no value without one.
    std::optional<bool> load(const std::shared_ptr<AudioPattern> &pattern)
    {
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        m_model->loadAudioPattern(m_track, pattern);
        if (complete.isEmpty() && !qovtest::waitForSignals(complete, 1))
            return std::nullopt;
        EXPECT_EQ(complete.size(), 1);
        EXPECT_EQ(complete.first().at(0).value<std::shared_ptr<AudioPattern>>(), pattern);
        return complete.first().at(1).toBool();
    }

    QTemporaryDir m_dir;
    RIRAudioGraphModel *m_model = nullptr;
    std::shared_ptr<AudioTrack> m_track;
    qint64 m_tNodeID = 0;
    int m_tenSecondTicks = 0;
    std::shared_ptr<AudioPattern> m_pattern;
};

TEST_F(RIRAudioGraphModelAudioPatternTest, ChecksTheFileBeforeLoading)
{
    const struct
    {
        const char *name;
        double statedSeconds; // < 0: no file
        bool loads;
        const char *log;
        bool fifo = false; // a FIFO in its place, which is no file to read either
    } cases[] = {
        {"missing file", -1.0, false, "doesn't exist."},
        {"a fifo", -1.0, false, "doesn't exist.", true},
        {"no stated duration", 0.0, false, "audioDuration=0, neededDuration=10"},
        {"9.9 s for a clip of 10 s", 9.9, false, "audioDuration=9.9, neededDuration=10"},
        {"9.9996 s for a clip of 10 s", 9.9996, true, nullptr},
        {"longer than the clip", 12.0, true, nullptr},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString("file%1.wav").arg(index++);
        const QString path = c.statedSeconds < 0.0
            ? m_dir.filePath(name)
            : file(name, c.statedSeconds, rampStereo(480000));
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const auto pattern = makePattern(path, m_tenSecondTicks);
        ASSERT_NEAR(pattern->clipDurSec(), 10.0, 1e-9);
        FakeEngine::clearCalls();
        LogCapture capture;
        EXPECT_EQ(load(pattern), std::optional<bool>(c.loads));
        EXPECT_TRUE(pattern->loaded());
        EXPECT_EQ(pattern->loadSuccess(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(FakeEngine::count("addSegment"), 0);
            EXPECT_EQ(capture.messages(QtDebugMsg).filter(c.log).size(), 1)
                << capture.messages().join('\n').toStdString();
            EXPECT_TRUE(capture.contains(QString("load failed due to file %1").arg(path)));
        }
    }
}

// The arrangement glances at every pattern it restores: an unchanged file is probed once,
// while a file rewritten in place, or another file renamed over its path, is probed again.
TEST_F(RIRAudioGraphModelAudioPatternTest, GlancesProbeAFileOnceWhileItStaysAsItWas)
{
    const QString path = file("glance.wav", 3.0);
    const auto glance = [&] { return RIRAudioGraphModel::glanceDurationForAudioFile(path); };
    const auto setStated = [&](double seconds) {
        FakeEngine::configure(
            [&](FakeEngine::Script &s) { s.fileDurations[path.toStdString()] = seconds; });
    };
    FakeEngine::clearCalls();
    EXPECT_DOUBLE_EQ(glance(), 3.0);
    EXPECT_DOUBLE_EQ(glance(), 3.0);
    EXPECT_EQ(FakeEngine::count("AudioTool::getAudioFileDuration"), 1);

    // Rewritten with other content.
    setStated(4.0);
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("longer");
    }
    EXPECT_DOUBLE_EQ(glance(), 4.0);
    EXPECT_EQ(FakeEngine::count("AudioTool::getAudioFileDuration"), 2);

    // Another file of the same size and modification time renamed over it.
    const QString other = m_dir.filePath("other.wav");
    ASSERT_TRUE(QFile::copy(path, other));
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        QFile copy(other);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The status-change time moves by whole milliseconds at the least.
    QThread::msleep(5);
    setStated(5.0);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    ASSERT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_DOUBLE_EQ(glance(), 5.0);
    EXPECT_EQ(FakeEngine::count("AudioTool::getAudioFileDuration"), 3);

    // A missing file reads as 0 without a probe.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_DOUBLE_EQ(glance(), 0.0);
    EXPECT_EQ(FakeEngine::count("AudioTool::getAudioFileDuration"), 3);
}

TEST_F(RIRAudioGraphModelAudioPatternTest, AFailedLoadDropsTempoDataAndMarksTheProject)
{
    for (const bool withData : {false, true}) {
        SCOPED_TRACE(withData ? "with tempo data" : "without tempo data");
        RIRUndoStack::instance()->setExtraDirty(false);
        const auto pattern = makePattern(m_dir.filePath("gone.wav"), m_tenSecondTicks);
        if (withData) {
            BeatAnalyseData beats;
            beats.beatTimes = {0.0, 0.5, 1.0};
            pattern->setTempoDetectData(TempoDetectData(beats));
            ASSERT_FALSE(pattern->tempoAnalyseData().isEmpty());
        }
        QSignalSpy cleanChanged(RIRUndoStack::instance(), &QUndoStack::cleanChanged);
        EXPECT_EQ(load(pattern), std::optional<bool>(false));
        EXPECT_TRUE(pattern->loadFailed());
        EXPECT_TRUE(pattern->tempoAnalyseData().isEmpty());
        EXPECT_EQ(RIRUndoStack::instance()->isExtraDirty(), withData);
        EXPECT_EQ(cleanChanged.size(), withData ? 1 : 0);
    }
}

TEST_F(RIRAudioGraphModelAudioPatternTest, APatternIsLoadedOnlyOnce)
{
    m_pattern->setLoadStatus(true, false);
    QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
    LogCapture capture;
    m_model->loadAudioPattern(m_track, m_pattern);
    EXPECT_TRUE(capture.contains("A_ASSERT failed: \"!pattern->loaded()\""));
    EXPECT_TRUE(complete.isEmpty());
    EXPECT_EQ(FakeEngine::count("AudioTool::getAudioFileDuration"), 0);
    EXPECT_TRUE(m_pattern->loadFailed());
}

// The engine calls of a load run off the GUI thread, the segment covers the decoded audio,
// and the pattern's length follows that audio in whole ticks.
TEST_F(RIRAudioGraphModelAudioPatternTest, LoadsIntoOneSegmentAndFitsTheLength)
{
    const QString path = file("long.wav", 12.0, Channels(2, std::vector<float>(12 * 48000, 0.5f)));
    const auto pattern = makePattern(path, m_tenSecondTicks, -6.0f);
    const auto [tNodeID, pNodeID] = m_model->getPatternNodeIDPath(pattern);
    FakeEngine::clearCalls();
    ASSERT_EQ(load(pattern), std::optional<bool>(true));

    const auto names = FakeEngine::callNames();
    const QStringList loadCalls {
        "addSegment", "setSegment", "getSegmentAudioInfo", "setSegmentRange"};
    QStringList seen;
    for (const QString &name : names)
        if (loadCalls.contains(name) && seen.size() < loadCalls.size())
            seen << name;
    EXPECT_EQ(seen, loadCalls);
    const auto setSegment = FakeEngine::lastCall("setSegment");
    ASSERT_TRUE(setSegment);
    EXPECT_NE(setSegment->thread, std::this_thread::get_id());
    EXPECT_EQ(setSegment->args.at(3).toString(), path);

    const qint64 sNodeID = m_model->getAudioPatternMainSegmentID(pattern);
    ASSERT_NE(sNodeID, 0);
    EXPECT_EQ(m_model->findPatternContainsSegmentNodeID(sNodeID), pattern);
    const auto segment = FakeEngine::segment(tNodeID, pNodeID, sNodeID);
    ASSERT_TRUE(segment);
    EXPECT_DOUBLE_EQ(segment->startSec, 0.0);
    EXPECT_DOUBLE_EQ(segment->endSec, 12.0);

    EXPECT_TRUE(pattern->loadSuccess());
    EXPECT_DOUBLE_EQ(m_model->getLoadedDurationForAudioPattern(pattern), 12.0);
    const int twelveSecondTicks = int(std::trunc(Project::instance()->time2Pos(12.0)));
    EXPECT_EQ(pattern->dur(), twelveSecondTicks);
    EXPECT_EQ(pattern->clipDur(), m_tenSecondTicks);
    EXPECT_NE(m_model->getAudioPatternWaveform(pattern), nullptr);

    m_model->updateAudioPatternVolume(pattern);
    EXPECT_NEAR(FakeEngine::segment(tNodeID, pNodeID, sNodeID)->volume, 0.501187f, 1e-5f);
}

TEST_F(RIRAudioGraphModelAudioPatternTest, AnEngineRefusalFailsTheLoad)
{
    const QString path = file("broken.wav", 10.0);
    const auto pattern = makePattern(path, m_tenSecondTicks);
    FakeEngine::configure(
        [&](FakeEngine::Script &s) { s.failingSegmentPaths = {path.toStdString()}; });
    LogCapture capture;
    EXPECT_EQ(load(pattern), std::optional<bool>(false));
    EXPECT_TRUE(pattern->loadFailed());
    EXPECT_TRUE(capture.messages(QtWarningMsg).filter("Backend failed when loading").size() == 1);
    EXPECT_EQ(FakeEngine::count("removeSegment"), 1);
    EXPECT_EQ(m_model->getAudioPatternMainSegmentID(pattern), 0);
    EXPECT_EQ(m_model->getAudioPatternWaveform(pattern), nullptr);
}

TEST_F(RIRAudioGraphModelAudioPatternTest, APatternWithoutNodesFailsTheLoad)
{
    const auto loose = std::make_shared<AudioPattern>(
        std::make_shared<AudioPatternInfo>(file("loose.wav", 10.0), 0, m_tenSecondTicks, 0.0f));
    LogCapture capture;
    EXPECT_EQ(load(loose), std::optional<bool>(false));
    EXPECT_EQ(FakeEngine::count("addSegment"), 0);
    EXPECT_TRUE(capture.contains("Backend failed when loading"));
}

// A pattern removed while its file loads takes no segment and stays unloaded, so mirroring
// it again loads it again; the load's segment leaves the engine.
TEST_F(RIRAudioGraphModelAudioPatternTest, RemovalWhileLoadingLeavesThePatternUnloaded)
{
    for (const char *held : {"addSegment", "getSegmentAudioInfo"}) {
        SCOPED_TRACE(held);
        const auto pattern = makePattern(
            file(QString("%1.wav").arg(held), 10.0, rampStereo(480000)), m_tenSecondTicks);
        const auto [tNodeID, pNodeID] = m_model->getPatternNodeIDPath(pattern);
        FakeEngine::clearCalls();
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        LogCapture capture;
        FakeEngine::holdNext(held);
        m_model->loadAudioPattern(m_track, pattern);
        ASSERT_TRUE(FakeEngine::waitUntilHeld());
        m_model->removePatternNodeID(pattern);
        qov::ContextBridge::removePattern(tNodeID, pNodeID);
        FakeEngine::release();
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return capture.contains("trackNode or patternNode no longer exist"); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(complete.isEmpty());
        EXPECT_FALSE(pattern->loaded());
        EXPECT_TRUE(m_model->getAllSegmentNodeIDForPattern(pattern).isEmpty());
        // A segment that was made is taken out of the engine again.
        const bool madeSegment = QString(held) == "getSegmentAudioInfo";
        EXPECT_EQ(FakeEngine::count("removeSegment"), madeSegment ? 1 : 0);
        if (madeSegment) {
            const auto removed = FakeEngine::lastCall("removeSegment");
            ASSERT_TRUE(removed);
            EXPECT_EQ(removed->args.at(1).toLongLong(), pNodeID);
        }

        // Mirrored again on a new node: it loads.
        m_model->insertPatternNodeID(tNodeID, pattern, qov::ContextBridge::addPattern(tNodeID));
        EXPECT_EQ(load(pattern), std::optional<bool>(true));
    }
}

// The GUI thread asks the engine nothing that waits for other files' decoding (the engine
// answers a segment's info only between decodes): the decoded length comes from the load
// task and the peaks are built off the GUI thread, yet published before the announcement.
TEST_F(RIRAudioGraphModelAudioPatternTest, ALoadReadsTheAudioOffTheGuiThread)
{
    std::shared_ptr<PatternWaveform> atAnnouncement;
    const QMetaObject::Connection watch
        = QObject::connect(m_model, &RIRAudioGraphModel::audioPatternLoadComplete, m_model,
            [&](std::shared_ptr<AudioPattern> pattern, bool) {
                atAnnouncement = m_model->getAudioPatternWaveform(pattern);
            });
    FakeEngine::clearCalls();
    ASSERT_EQ(load(m_pattern), std::optional<bool>(true));
    QObject::disconnect(watch);
    ASSERT_TRUE(atAnnouncement);
    EXPECT_EQ(atAnnouncement, m_model->getAudioPatternWaveform(m_pattern));
    EXPECT_EQ(atAnnouncement->samplesPerChannel(), 100);
    const auto infos = FakeEngine::callsNamed("getSegmentAudioInfo");
    EXPECT_GE(infos.size(), 2u); // the load's and the peaks'
    for (const auto &call : infos)
        EXPECT_NE(call.thread, std::this_thread::get_id());
}

// Loaded, its peaks still being built: no waveform yet and no assertion. Removed or its
// context released meanwhile, nothing is published or announced; mirrored again, the
// pattern loads once more and only that load is announced.
TEST_F(RIRAudioGraphModelAudioPatternTest, AChangeWhileThePeaksAreBuiltPublishesNothing)
{
    for (const bool releaseContext : {false, true}) {
        SCOPED_TRACE(releaseContext ? "context released" : "pattern removed");
        const auto pattern = makePattern(
            file(QString("peaks%1.wav").arg(int(releaseContext)), 10.0, rampStereo(480)),
            m_tenSecondTicks);
        const auto [tNodeID, pNodeID] = m_model->getPatternNodeIDPath(pattern);
        FakeEngine::clearCalls();
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        LogCapture capture;
        // The load task's last call, then the first read of the peak build.
        FakeEngine::holdNext("setSegmentRange");
        m_model->loadAudioPattern(m_track, pattern);
        ASSERT_TRUE(FakeEngine::waitUntilHeld());
        FakeEngine::release();
        FakeEngine::holdNext("getSegmentAudioInfo");
        ASSERT_TRUE(qovtest::waitUntil(
            [] { return FakeEngine::count("getSegmentAudioInfo") >= 2 && FakeEngine::isHeld(); }));
        EXPECT_TRUE(pattern->loadSuccess());
        EXPECT_EQ(m_model->getAudioPatternWaveform(pattern), nullptr);
        EXPECT_FALSE(capture.contains("m_audioPatternWaveforms.contains"));

        qint64 trackNodeID = tNodeID;
        if (releaseContext) {
            FakeEngine::release();
            // Waits for the build to leave the engine.
            m_model->releaseAudioContext();
            m_model->createAudioContext();
            trackNodeID = qov::ContextBridge::addTrack();
            m_model->insertTrackNodeID(m_track, trackNodeID);
        } else {
            FakeEngine::release();
            // Waits for the build's reads; the load is not over yet.
            EXPECT_TRUE(m_model->removePattern(pattern));
            EXPECT_TRUE(capture.contains("is still loading"));
            EXPECT_FALSE(pattern->loaded());
        }
        pattern->setLoadStatus(false, false);
        m_model->insertPatternNodeID(
            trackNodeID, pattern, qov::ContextBridge::addPattern(trackNodeID));
        // The reload worker builds in order: this load's announcement comes after the
        // first load's build has been handled.
        m_model->loadAudioPattern(m_track, pattern);
        ASSERT_TRUE(qovtest::waitForSignals(complete, 1));
        QCoreApplication::processEvents();
        ASSERT_EQ(complete.size(), 1);
        EXPECT_TRUE(complete.first().at(1).toBool());
        const auto waveform = m_model->getAudioPatternWaveform(pattern);
        ASSERT_TRUE(waveform);
        EXPECT_EQ(waveform->samplesPerChannel(), 480);
        // The first load is over too: removing the pattern now is an ordinary removal.
        LogCapture removal;
        EXPECT_TRUE(m_model->removePattern(pattern));
        EXPECT_FALSE(removal.contains("is still loading"));
        EXPECT_EQ(m_model->getAudioPatternWaveform(pattern), nullptr);
    }
}

TEST_F(RIRAudioGraphModelAudioPatternTest, AReleasedContextEndsALoadWithoutEngineCalls)
{
    FakeEngine::holdNext("getSegmentAudioInfo");
    QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
    LogCapture capture;
    m_model->loadAudioPattern(m_track, m_pattern);
    ASSERT_TRUE(FakeEngine::waitUntilHeld());
    FakeEngine::release();
    m_model->releaseAudioContext();
    m_model->createAudioContext();
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return capture.contains("trackNode or patternNode no longer exist"); }));
    EXPECT_EQ(FakeEngine::count("removeSegment"), 0);
    EXPECT_TRUE(complete.isEmpty());
    EXPECT_FALSE(m_pattern->loaded());
}

// A load of a released context no longer counts as running: removing the pattern once it is
// mirrored into the new context is an ordinary removal.
TEST_F(RIRAudioGraphModelAudioPatternTest, AReleasedContextForgetsItsLoads)
{
    FakeEngine::holdNext("getSegmentAudioInfo");
    m_model->loadAudioPattern(m_track, m_pattern);
    ASSERT_TRUE(FakeEngine::waitUntilHeld());
    FakeEngine::release();
    // Waits for the load to leave the engine; its result is still queued.
    m_model->releaseAudioContext();
    m_model->createAudioContext();
    const qint64 tNodeID = qov::ContextBridge::addTrack();
    m_model->insertTrackNodeID(m_track, tNodeID);
    m_model->insertPatternNodeID(tNodeID, m_pattern, qov::ContextBridge::addPattern(tNodeID));
    LogCapture capture;
    EXPECT_TRUE(m_model->removePattern(m_pattern));
    EXPECT_FALSE(capture.contains("is still loading"));
}

TEST_F(RIRAudioGraphModelAudioPatternTest, ReadsSamplesOfOneChannelWithZerosBeyond)
{
    ASSERT_EQ(load(m_pattern), std::optional<bool>(true));
    const auto metadata = m_model->getAudioPatternAudioMetadata(m_pattern);
    ASSERT_TRUE(metadata);
    EXPECT_TRUE(metadata->label.isEmpty());
    EXPECT_EQ(metadata->channelCount, 2u);
    EXPECT_EQ(metadata->frameCount, 100u);
    EXPECT_EQ(metadata->sampleRate, 48000);

    const struct
    {
        const char *name;
        size_t channel;
        size_t first;
        std::vector<float> expected;
    } cases[] = {
        {"frames 90..109 of 100", 0, 90,
            {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"second channel", 1, 0,
            {0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16, -17, -18,
                -19}},
        {"from frame 150", 0, 150, std::vector<float>(20, 0.0f)},
        {"channel 2 of stereo", 2, 0, std::vector<float>(20, 0.0f)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> dst(20, 7.0f);
        m_model->readAudioPatternAudioData(m_pattern, c.channel, dst.data(), c.first, 20);
        EXPECT_EQ(dst, c.expected);
    }
}

// The engine keeps two sample arrays of a file with more channels: the metadata reports
// what can be read and nothing reads past the arrays.
TEST_F(RIRAudioGraphModelAudioPatternTest, AFileOfThreeChannelsReadsAsItsFirstTwo)
{
    const QString path = file("surround.wav", 10.0);
    FakeEngine::configure([&](FakeEngine::Script &s) {
        s.files[path.toStdString()] = FakeEngine::Audio {rampStereo(100), 48000.0, 3};
    });
    const auto pattern = makePattern(path, 960);
    ASSERT_EQ(load(pattern), std::optional<bool>(true));
    const auto metadata = m_model->getAudioPatternAudioMetadata(pattern);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->channelCount, 2u);
    EXPECT_EQ(m_model->getAudioPatternWaveform(pattern)->channelCount(), 2);
    std::vector<float> dst(4, 7.0f);
    m_model->readAudioPatternAudioData(pattern, 1, dst.data(), 1, 4);
    EXPECT_EQ(dst, (std::vector<float> {-1, -2, -3, -4}));
    dst.assign(4, 7.0f);
    m_model->readAudioPatternAudioData(pattern, 2, dst.data(), 1, 4);
    EXPECT_EQ(dst, std::vector<float>(4, 0.0f));
}

// The engine frees decoded audio when its pattern or the context goes: a read on another
// thread meanwhile gives zeros instead of copying out of it.
TEST_F(RIRAudioGraphModelAudioPatternTest, AReadDuringARemovalGivesZeros)
{
    const struct
    {
        const char *engineCall;
        std::function<void(RIRAudioGraphModel *, const std::shared_ptr<AudioPattern> &)> remove;
    } cases[] = {
        {"removePattern",
            [](RIRAudioGraphModel *model, const std::shared_ptr<AudioPattern> &pattern) {
                EXPECT_TRUE(model->removePattern(pattern));
            }},
        {"releaseAudioContext",
            [](RIRAudioGraphModel *model, const std::shared_ptr<AudioPattern> &) {
                model->releaseAudioContext();
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engineCall);
        if (!m_model->available()) {
            m_model->createAudioContext();
            m_tNodeID = qov::ContextBridge::addTrack();
            m_model->insertTrackNodeID(m_track, m_tNodeID);
        }
        const auto pattern
            = makePattern(file(QString("%1.wav").arg(c.engineCall), 10.0, rampStereo(100)), 960);
        ASSERT_EQ(load(pattern), std::optional<bool>(true));

        std::vector<float> dst(4, 7.0f);
        FakeEngine::holdNext(c.engineCall);
        std::thread reader([&] {
            if (FakeEngine::waitUntilHeld())
                m_model->readAudioPatternAudioData(pattern, 0, dst.data(), 1, 4);
            FakeEngine::release();
        });
        c.remove(m_model, pattern);
        reader.join();
        EXPECT_EQ(dst, std::vector<float>(4, 0.0f));
    }
}

TEST_F(RIRAudioGraphModelAudioPatternTest, GivesNothingButZerosWhenItCannotRead)
{
    // Not loaded yet.
    std::vector<float> dst(20, 7.0f);
    m_model->readAudioPatternAudioData(m_pattern, 0, dst.data(), 0, 20);
    EXPECT_EQ(dst, std::vector<float>(20, 0.0f));
    unsigned long channels = 9;
    unsigned long frames = 9;
    int rate = 9;
    EXPECT_FALSE(m_model->readAudioPatternAudioMetadata(m_pattern, channels, frames, rate));
    EXPECT_EQ(channels + frames + rate, 27u);
    EXPECT_FALSE(m_model->getAudioPatternAudioMetadata(m_pattern));
    EXPECT_EQ(m_model->getAudioPatternMainSegmentID(m_pattern), 0);
    EXPECT_EQ(m_model->getAudioPatternWaveform(m_pattern), nullptr);

    // Loaded, while the engine reports a reload.
    ASSERT_EQ(load(m_pattern), std::optional<bool>(true));
    m_model->setProjectBackendReloading(true);
    dst.assign(20, 7.0f);
    m_model->readAudioPatternAudioData(m_pattern, 0, dst.data(), 10, 20);
    EXPECT_EQ(dst, std::vector<float>(20, 0.0f));
    m_model->setProjectBackendReloading(false);
    m_model->readAudioPatternAudioData(m_pattern, 0, dst.data(), 10, 1);
    EXPECT_EQ(dst[0], 10.0f);
}

TEST_F(RIRAudioGraphModelAudioPatternTest, AnInvalidRealDurationKeepsTheLength)
{
    const auto pattern = makePattern(m_dir.filePath("nothing.wav"), 960);
    LogCapture capture;
    EXPECT_FALSE(m_model->updateAudioPatternDurWithRealDuration(pattern, Project::instance()));
    EXPECT_EQ(pattern->dur(), 960);
    EXPECT_TRUE(capture.contains("invalid realDur"));
    EXPECT_TRUE(capture.contains("for pattern"));
}

// A rate change publishes a new waveform from the reload worker; a painter holding the old
// one keeps reading a complete cache.
TEST_F(RIRAudioGraphModelAudioPatternTest, ARateChangePublishesANewWaveform)
{
    FakeEngine::setProjectSampleRateValue(48000.0);
    ASSERT_EQ(load(m_pattern), std::optional<bool>(true));
    const std::shared_ptr<PatternWaveform> old = m_model->getAudioPatternWaveform(m_pattern);
    ASSERT_TRUE(old);
    const int oldLength = old->samplesPerChannel();

    // Published before the reloading flag falls.
    std::shared_ptr<PatternWaveform> atFlagFall;
    const QMetaObject::Connection watch = QObject::connect(
        m_model, &RIRAudioGraphModel::projectBackendReloadStateChanged, m_model, [&] {
            if (!m_model->projectBackendReloading())
                atFlagFall = m_model->getAudioPatternWaveform(m_pattern);
        });
    QSignalSpy changed(m_model, &RIRAudioGraphModel::projectSampleRateChanged);
    m_model->setProjectSampleRate(m_model->projectSampleRate() == 44100 ? 96000 : 44100);
    ASSERT_TRUE(qovtest::waitForSignals(changed, 1));
    QObject::disconnect(watch);
    const std::shared_ptr<PatternWaveform> rebuilt = m_model->getAudioPatternWaveform(m_pattern);
    EXPECT_EQ(atFlagFall, rebuilt);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, old);
    EXPECT_EQ(rebuilt->samplesPerChannel(), 100);
    EXPECT_EQ(old->samplesPerChannel(), oldLength);
    std::vector<float> left(4), right(4);
    float *dst[] = {left.data(), right.data()};
    EXPECT_TRUE(rebuilt->read(dst, 96, 4));
    EXPECT_EQ(left, (std::vector<float> {96, 97, 98, 99}));
    m_model->setProjectSampleRate(48000);
    EXPECT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
}

// A load that ends while the engine reloads reads zeros; its waveform is built again once
// the reload worker gets to it.
TEST_F(RIRAudioGraphModelAudioPatternTest, AWaveformBuiltDuringAReloadIsBuiltAgain)
{
    m_model->setProjectBackendReloading(true);
    const auto pattern = makePattern(file("during.wav", 10.0, rampStereo(480000)), 960);
    ASSERT_EQ(load(pattern), std::optional<bool>(true));
    m_model->setProjectBackendReloading(false);
    // The peak cache, not the live samples, shows what was built.
    ASSERT_TRUE(qovtest::waitUntil([&] {
        const auto waveform = m_model->getAudioPatternWaveform(pattern);
        const QList<WaveformPeak> peaks
            = waveform ? waveform->getPeak(QList<int> {0, 64}) : QList<WaveformPeak>();
        return !peaks.isEmpty() && peaks.first().maximums.value(0) == 63.0f;
    }));
}

// A result told again for a loaded pattern takes the load's own road: a new waveform, its
// samples read off the GUI thread, published before the announcement.
TEST_F(RIRAudioGraphModelAudioPatternTest, AToldSuccessBuildsItsWaveformOffTheGuiThread)
{
    ASSERT_EQ(load(m_pattern), std::optional<bool>(true));
    const std::shared_ptr<PatternWaveform> first = m_model->getAudioPatternWaveform(m_pattern);
    ASSERT_TRUE(first);

    std::shared_ptr<PatternWaveform> atAnnouncement;
    const QMetaObject::Connection watch
        = QObject::connect(m_model, &RIRAudioGraphModel::audioPatternLoadComplete, m_model,
            [&](std::shared_ptr<AudioPattern> pattern, bool) {
                atAnnouncement = m_model->getAudioPatternWaveform(pattern);
            });
    QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
    FakeEngine::clearCalls();
    m_model->notifyAudioLoadResult(m_pattern, true);
    ASSERT_TRUE(complete.size() == 1 || qovtest::waitForSignals(complete, 1));
    QObject::disconnect(watch);
    EXPECT_TRUE(complete.first().at(1).toBool());
    ASSERT_TRUE(atAnnouncement);
    EXPECT_NE(atAnnouncement, first);
    EXPECT_EQ(atAnnouncement, m_model->getAudioPatternWaveform(m_pattern));
    EXPECT_EQ(atAnnouncement->samplesPerChannel(), 100);
    const auto infos = FakeEngine::callsNamed("getSegmentAudioInfo");
    EXPECT_FALSE(infos.empty());
    for (const auto &call : infos)
        EXPECT_NE(call.thread, std::this_thread::get_id());
}

} // namespace
