/*
 * Drives the engine front's count-in, recording, live waveform and input levels over the fake
 * engine, then checks what it asked of the fake and what it signalled. A test first scripts the
 * fake's context, results or samples, next calls the engine, and last reads the recorded calls,
 * the signal spies and the engine's state. What comes from the engine's thread is waited for,
 * while direct calls are checked as soon as they return. Tables of cases share one engine, so each
 * round has to put back what it changed before the next begins.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>
#include <vector>

#include "Component/AudioModel/RIRAudioEngineFixture.h"
#include "Component/AudioModel/RecordWaveform.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using RIRAudioEngineRecordingTest = RIRAudioEngineFixture;

// One expected click: seconds from the start of the count-in, and the place in the bar from 0 to
// 3. It holds just the two fields the tests compare, with the operators gtest needs to compare and
// print whole vectors.
struct Beat
{
    double time;
    int indexInBar;
    bool operator==(const Beat &other) const
    {
        // qFuzzyCompare scales its tolerance to the smaller value, so next to 0.0 it would accept
        // nothing but an exact match. Adding 1.0 to both sides makes a first beat at 0.0
        // comparable with a tiny rounding error.
        return qFuzzyCompare(1.0 + time, 1.0 + other.time) && indexInBar == other.indexInBar;
    }
};

// gtest finds this through the argument's namespace and prints a failed vector as (0.5, 1) instead
// of raw bytes.
std::ostream &operator<<(std::ostream &out, const Beat &beat)
{
    return out << "(" << beat.time << ", " << beat.indexInBar << ")";
}

// Converts the beats last shared with the fake metronome, in their order, so that one EXPECT_EQ
// covers count, times and bar indexes.
std::vector<Beat> sharedBeats()
{
    std::vector<Beat> beats;
    for (const qov::MetronomeBeat &beat : FakeEngine::sharedMetronomeBeats())
        beats.push_back({beat.time, beat.indexInBar});
    return beats;
}

// Beat times are relative to the start of the window, which lies preSeconds before startSeconds,
// while the bar index follows the project's own grid. At 0.5 s a beat, 8.0 s is beat 16, and 16
// modulo 4 gives index 0. In the last case the window opens at -1.0 s, so beats -2, -1 and 0 must
// wrap to 2, 3 and 0; a plain C++ remainder would give -2 and -1.
TEST_F(RIRAudioEngineRecordingTest, CountInClicksTheBeatsBeforeTheStart)
{
    FakeEngine::setContextExists(true);
    const struct
    {
        double startSeconds;
        double preSeconds;
        std::vector<Beat> beats;
    } cases[] = {
        // 8.0 s to 10.0 s: ticks 7680 .. 9120; the beat at 10.0 s itself is not counted.
        {10.0, 2.0, {{0.0, 0}, {0.5, 1}, {1.0, 2}, {1.5, 3}}},
        // Between beats: the first beat after 8.25 s, the last before 10.25 s.
        {10.25, 2.0, {{0.25, 1}, {0.75, 2}, {1.25, 3}}},
        // Before the project's start the bar index still runs 0 .. 3.
        {0.5, 1.5, {{0.0, 2}, {0.5, 3}, {1.0, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startSeconds);
        QSignalSpy stopped(m_engine.get(), &RIRAudioEngine::preBeatsStopped);
        m_engine->playPreBeats(c.startSeconds, c.preSeconds, {});
        EXPECT_EQ(sharedBeats(), c.beats);
        EXPECT_EQ(FakeEngine::sharedMetronomePosition(), 0.0);
        // The count-in runs in real time and a new one is ignored while it lasts, so without the
        // cancel the next case would read this case's beats.
        m_engine->cancelPlayingPreBeats();
        ASSERT_EQ(stopped.count(), 1);
    }
}

TEST_F(RIRAudioEngineRecordingTest, CountInEndsWithTheCallbackAfterItsTime)
{
    FakeEngine::setContextExists(true);
    QSignalSpy started(m_engine.get(), &RIRAudioEngine::preBeatsStarted);
    QSignalSpy stopped(m_engine.get(), &RIRAudioEngine::preBeatsStopped);
    QList<bool> results;

    // Started before the count-in, so the measured time cannot come out shorter than the count-in
    // itself. The bound checked below is 10 ms under the 2 s asked for, which leaves room for a
    // timer that fires slightly early.
    QElapsedTimer elapsed;
    elapsed.start();
    m_engine->playPreBeats(10.0, 2.0, [&](bool finished) { results.append(finished); });
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(m_engine->isPreBeatPlaying());
    EXPECT_EQ(FakeEngine::lastCall("setSharedMetronomeOn")->args.value(0).toBool(), true);

    // A second count-in while one runs changes nothing.
    m_engine->playPreBeats(20.0, 2.0, [&](bool finished) { results.append(!finished); });
    EXPECT_EQ(started.count(), 1);

    ASSERT_TRUE(qovtest::waitForSignals(stopped, 1));
    EXPECT_GE(elapsed.elapsed(), 1990);
    // The second callback appends the negated result, so had it run too, the list would hold a
    // second entry. A single true means that only the first count-in reported.
    EXPECT_EQ(results, (QList<bool> {true}));
    EXPECT_TRUE(stopped.at(0).at(0).toBool());
    EXPECT_FALSE(m_engine->isPreBeatPlaying());
    EXPECT_EQ(FakeEngine::lastCall("setSharedMetronomeOn")->args.value(0).toBool(), false);
}

// A cancel is synchronous: the callback and preBeatsStopped have both run with false by the time
// the call returns, so nothing is waited for here.
TEST_F(RIRAudioEngineRecordingTest, CancelledCountInEndsAtOnceUnfinished)
{
    FakeEngine::setContextExists(true);
    QSignalSpy stopped(m_engine.get(), &RIRAudioEngine::preBeatsStopped);
    QList<bool> results;
    m_engine->playPreBeats(10.0, 2.0, [&](bool finished) { results.append(finished); });

    m_engine->cancelPlayingPreBeats();
    EXPECT_EQ(results, (QList<bool> {false}));
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_FALSE(stopped.at(0).at(0).toBool());
    EXPECT_EQ(FakeEngine::lastCall("setSharedMetronomeOn")->args.value(0).toBool(), false);

    // Playback cancels a running count-in before it starts.
    QStringList order;
    m_engine->playPreBeats(10.0, 2.0, {});
    // These connections run directly on the emitting thread, so the list holds the true order of
    // the signals. The cancel has to fall between the announcement and the change, or the clicks
    // would overlap the playback.
    QObject::connect(m_engine.get(), &RIRAudioEngine::isPlayingAboutToChange, m_engine.get(),
        [&] { order.append("aboutToChange"); });
    QObject::connect(m_engine.get(), &RIRAudioEngine::preBeatsStopped, m_engine.get(),
        [&](bool finished) { order.append(finished ? "finished" : "cancelled"); });
    QObject::connect(m_engine.get(), &RIRAudioEngine::isPlayingChanged, m_engine.get(),
        [&](bool) { order.append("playing"); });
    ASSERT_TRUE(m_engine->play());
    EXPECT_EQ(order, (QStringList {"aboutToChange", "cancelled", "playing"}));
}

// No context is set up here. The callback is then not called at all, not even with false, so a
// caller must not count on it to learn that the count-in was refused.
TEST_F(RIRAudioEngineRecordingTest, CountInWithoutContextDoesNothing)
{
    QSignalSpy started(m_engine.get(), &RIRAudioEngine::preBeatsStarted);
    bool called = false;
    m_engine->playPreBeats(10.0, 2.0, [&](bool) { called = true; });
    m_engine->cancelPlayingPreBeats();
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(m_engine->isPreBeatPlaying());
}

TEST_F(RIRAudioEngineRecordingTest, RecordingStartsPlaybackFromTheCaretOnlyWhenStopped)
{
    FakeEngine::setContextExists(true);
    // 1920 ticks at 960 a second, hence the seek to 2.0 expected below.
    TimelineGlobalState::instance()->setCaretTick(2 * kTicksPerSecond);
    QSignalSpy recording(m_engine.get(), &RIRAudioEngine::isRecordingChanged);

    ASSERT_TRUE(m_engine->startRecording(QStringLiteral("/tmp/take1.wav")));
    EXPECT_TRUE(m_engine->isPlaying());
    EXPECT_EQ(callsWith("seek", 2.0), 1);
    EXPECT_EQ(FakeEngine::count("startBeat"), 1);
    EXPECT_EQ(FakeEngine::recordingPath(), "/tmp/take1.wav");
    EXPECT_EQ(recording.count(), 1);

    // The capture has to exist before the call whose message it collects. The failed assertion is
    // logged and the call still returns false, leaving the first recording running.
    LogCapture log;
    EXPECT_FALSE(m_engine->startRecording(QStringLiteral("/tmp/take2.wav")));
    EXPECT_TRUE(log.contains(QStringLiteral("!!A_ASSERT failed: \"!isRecording()\"")));

    m_engine->stopRecording();
    EXPECT_EQ(recording.count(), 2);
    // stopRecording leaves playback on. With the calls cleared, the third start must show neither
    // a seek nor a startBeat, since either would disturb what is already playing.
    FakeEngine::clearCalls();
    ASSERT_TRUE(m_engine->startRecording(QStringLiteral("/tmp/take3.wav")));
    EXPECT_EQ(FakeEngine::count("startBeat"), 0) << "already playing";
    EXPECT_EQ(FakeEngine::count("seek"), 0);
}

// The recorder's refusal decides the outcome: playback must not run when there is nothing to
// record it.
TEST_F(RIRAudioEngineRecordingTest, ARecordingThatCannotStartStartsNoPlayback)
{
    FakeEngine::setContextExists(true);
    FakeEngine::configure([](FakeEngine::Script &s) { s.startRecordingResult = false; });
    EXPECT_FALSE(m_engine->startRecording(QStringLiteral("/tmp/take.wav")));
    EXPECT_FALSE(m_engine->isPlaying());
    EXPECT_EQ(FakeEngine::count("startBeat"), 0);
}

// The opposite failure: the recorder is willing but playback is refused. No recording may be left
// running without playback, whether the backend or the reloading project said no.
TEST_F(RIRAudioEngineRecordingTest, ARefusedPlaybackStartEndsTheNewRecording)
{
    FakeEngine::setContextExists(true);
    const struct
    {
        const char *name;
        std::function<void(RIRAudioEngineRecordingTest *)> arrange;
    } cases[] = {
        {"the engine refuses",
            [](auto *) {
                FakeEngine::configure([](FakeEngine::Script &s) { s.startBeatResult = false; });
            }},
        {"the project reloads",
            [](auto *test) { test->m_model->setProjectBackendReloading(true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(this);
        EXPECT_FALSE(m_engine->startRecording(QStringLiteral("/tmp/take.wav")));
        EXPECT_FALSE(m_engine->isPlaying());
        EXPECT_FALSE(m_engine->isRecording());

        // Both arrangements are undone whichever case ran. A startBeat result left at false would
        // make the reload case fail for the first case's reason.
        m_model->setProjectBackendReloading(false);
        FakeEngine::configure([](FakeEngine::Script &s) { s.startBeatResult.reset(); });
    }
}

TEST_F(RIRAudioEngineRecordingTest, StoppingOrSeekingEndsTheRecording)
{
    FakeEngine::setContextExists(true);
    const struct
    {
        const char *name;
        std::function<void(RIRAudioEngine *)> act;
    } cases[] = {
        {"stop", [](RIRAudioEngine *e) { e->stop(); }},
        {"seek", [](RIRAudioEngine *e) { e->seek(1.0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_engine->startRecording(QStringLiteral("/tmp/take.wav")));
        c.act(m_engine.get());
        EXPECT_FALSE(m_engine->isRecording());
        // A seek ends the recording but need not end playback, so this brings the engine back to
        // stopped for the next case. After the stop case it has no effect.
        m_engine->stop();
    }
}

TEST_F(RIRAudioEngineRecordingTest, LiveWaveformFollowsTheRecordingAndIsNewForTheNext)
{
    FakeEngine::setContextExists(true);
    RecordWaveform *before = m_engine->recordWaveform();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->minPeaks().value(0).size(), 0) << "nothing recorded yet";

    // The waveform keeps one minimum and one maximum per block of samples. Index 10 falls in the
    // first block and index 70 in the second, which 100 samples fill only partly, so the two peaks
    // land in different entries.
    std::vector<float> samples(100, 0.0f);
    samples[10] = 0.5f;
    samples[70] = -0.25f;
    FakeEngine::configure([&](FakeEngine::Script &s) { s.recordData = samples; });
    ASSERT_TRUE(m_engine->startRecording(QStringLiteral("/tmp/take.wav")));
    QSignalSpy progress(m_engine.get(), &RIRAudioEngine::recordProgressUpdated);
    // Progress is given in seconds, here 100 samples at 48000 Hz. The report comes through the
    // engine's thread, so the peaks are read only after recordProgressUpdated has arrived.
    ASSERT_TRUE(FakeEngine::fireRecorderProgress(100.0 / 48000));
    ASSERT_TRUE(qovtest::waitForSignals(progress, 1));
    EXPECT_EQ(m_engine->recordWaveform(), before);
    EXPECT_EQ(before->maxPeaks().value(0), (QList<float> {0.5f, 0.0f}));
    EXPECT_EQ(before->minPeaks().value(0), (QList<float> {0.0f, -0.25f}));

    // The block that was still filling takes its new samples.
    samples.resize(140, 0.0f);
    samples[120] = 0.75f;
    FakeEngine::configure([&](FakeEngine::Script &s) { s.recordData = samples; });
    ASSERT_TRUE(FakeEngine::fireRecorderProgress(140.0 / 48000));
    ASSERT_TRUE(qovtest::waitForSignals(progress, 2));
    // Sample 120 still belongs to the second block and lifts its maximum from 0.0 to 0.75, while
    // 140 samples open a third block that is silent so far.
    EXPECT_EQ(before->maxPeaks().value(0), (QList<float> {0.5f, 0.75f, 0.0f}));

    m_engine->stopRecording();
    // Eleven samples keep the peak at index 10 and make a single block, so a waveform that carried
    // over old blocks would show more than one entry.
    samples.resize(11);
    FakeEngine::configure([&](FakeEngine::Script &s) { s.recordData = samples; });
    RecordWaveform *after = m_engine->recordWaveform();
    ASSERT_NE(after, nullptr);
    // A fresh waveform reads what the recorder reports now; the old one never shrinks.
    EXPECT_EQ(after->maxPeaks().value(0), (QList<float> {0.5f}));
}

TEST_F(RIRAudioEngineRecordingTest, RecordingIsAvailableWithAnInputOutsideTheBridge)
{
    // The device is scripted first, but the engine learns of it only from the device report below,
    // so availability is still false in between.
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.inputDeviceNames = {"Mic"};
        s.currentInputDeviceName = "Mic";
        s.inputChannelNames = {"In 1"};
        s.currentInputChannelsIndex = 0;
        s.recordData = {0.1f, 0.2f};
    });
    EXPECT_FALSE(m_engine->isRecordAvailable()) << "no device set up yet";
    QSignalSpy available(m_engine.get(), &RIRAudioEngine::isRecordAvailableChanged);
    Q_EMIT m_device->deviceMayChanged(); // the first device report, on this thread
    EXPECT_GE(available.count(), 1);
    EXPECT_TRUE(m_engine->isInputDeviceAvailable());
    EXPECT_TRUE(m_engine->isInputDeviceReady());
    EXPECT_TRUE(m_engine->isRecordAvailable());
    const float *data = nullptr;
    size_t count = 0;
    m_engine->readRecordData(data, count);
    EXPECT_EQ(count, 2u);

    QOVBridgeWrapper::instance()->setPluginMode(true);
    EXPECT_FALSE(m_engine->isRecordAvailable());
    // The earlier call left a pointer and a count of 2 in these variables. In plug-in mode both
    // must be overwritten with null and 0, or the caller would go on reading the old samples.
    m_engine->readRecordData(data, count);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 0u);
}

// A level goes out only if it differs from the last one sent and more than 8 ms have passed since
// then. Times add up from row to row: 0.6 is dropped at 5 ms and sent at 10 ms, so a dropped value
// does not count as sent. After 0.7 goes out at 31 ms, 0.8 is held back at 39 ms and passes at 40
// ms.
TEST_F(RIRAudioEngineRecordingTest, InputLevelsAreThrottledAndDeduplicated)
{
    QSignalSpy levels(m_engine.get(), &RIRAudioEngine::inputSignalLevelUpdated);
    const struct
    {
        qint64 afterMs;
        float left;
        float right;
        bool emits;
    } reports[] = {
        {0, 0.5f, 0.5f, true}, {5, 0.6f, 0.5f, false}, // 5 ms after the last one that went out
        {5, 0.6f, 0.5f, true}, // 10 ms after it
        {10, 0.6f, 0.5f, false}, // unchanged
        {10, 0.6f, 0.5f, false}, // still unchanged 20 ms after the last one out
        {1, 0.7f, 0.5f, true}, {8, 0.8f, 0.5f, false}, // 8 ms
        {1, 0.8f, 0.5f, true}, // 9 ms
    };
    for (const auto &report : reports) {
        UtcClock::advance(report.afterMs);
        const int before = levels.count();
        m_engine->updateInputSignalLevelCache(report.left, report.right);
        EXPECT_EQ(levels.count() - before, report.emits ? 1 : 0) << report.left;
    }
    EXPECT_FLOAT_EQ(m_engine->inputSignalLevel().left, 0.8f);

    // The device's reports arrive from the engine's thread.
    UtcClock::advance(20);
    // The 20 ms step above keeps the throttle from dropping this report. 0.25 is exact in binary,
    // so comparing with == is sound.
    ASSERT_TRUE(FakeEngine::fireInputRMS(0.25f, 0.25f));
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_engine->inputSignalLevel().left == 0.25f; }));
}

} // namespace
