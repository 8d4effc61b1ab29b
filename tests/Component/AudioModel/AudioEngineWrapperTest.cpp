/*
 * Drives AudioEngineWrapper against a scripted FakeEngine and checks both directions of traffic.
 * Going out, a test sets the context, the playing state and the results of engine calls, calls the
 * wrapper, then reads back the recorded calls. Coming in, the fire functions run the wrapper's
 * engine handlers, and QSignalSpy shows what the wrapper emitted. The fixture builds a wrapper per
 * test, while FakeEngine, CreateManager, RIRAudioGraphModel and QOVBridgeWrapper are reached
 * through static functions or instances that outlive it. Spies are therefore created after the
 * setup calls whose signals must not count.
 */
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/CreateManager.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"

namespace {

// A refused start returns false both when playback already runs and when no context exists; this
// text in the log is what tells the two apart.
const QString kNoContext = QStringLiteral("Called but no audio context exists. Ignored.");
// Shares its first sentence with kNoContext, so the tail has to be part of the match: it marks a
// seek that is kept rather than dropped.
const QString kPendingSeek = QStringLiteral(
    "Called but no audio context exists. It will be seeked once an audio context was created.");

// Calls of one facade function whose first argument is the value.
int callsWith(const QString &name, double value)
{
    // Matches by exact double equality, which suits values such as 3.25 or 12.5 that binary
    // floating point holds exactly; NaN would never be found. Calls without arguments are skipped
    // before first() is reached.
    int found = 0;
    for (const FakeEngine::Call &call : FakeEngine::callsNamed(name))
        found += !call.args.isEmpty() && call.args.first().toDouble() == value ? 1 : 0;
    return found;
}

QList<qov::MetronomeBeat> beats(int count)
{
    // Beats lie half a second apart and the bar index wraps at four: beats(8) ends with {3.5, 3},
    // and its fifth entry is {2.0, 0}. A count of 0 gives an empty list.
    QList<qov::MetronomeBeat> list;
    for (int i = 0; i < count; ++i)
        list.append(qov::MetronomeBeat {i * 0.5, i % 4});
    return list;
}

class AudioEngineWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The wrapper must exist before the signal below is emitted, because a signal reaches only
        // connections already made.
        m_wrapper = std::make_unique<AudioEngineWrapper>();
        // The pending seek is wired once the studio window exists; tests stand in for it.
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    }
    // Resetting an empty pointer does nothing, so a test may destroy the wrapper itself.
    void TearDown() override { m_wrapper.reset(); }

    // A context in which playback is stopped at `seconds`.
    void contextAt(double seconds)
    {
        // The context comes first: without one, seek() returns false and only remembers the
        // position.
        FakeEngine::setContextExists(true);
        ASSERT_TRUE(m_wrapper->seek(seconds));
    }

    std::unique_ptr<AudioEngineWrapper> m_wrapper;
};

// The return value, the engine call and isPlayingChanged go together: a call that would change
// nothing returns false, stays away from the engine and emits nothing.
TEST_F(AudioEngineWrapperTest, StartAndStopCallTheEngineOnlyWhenTheStateChanges)
{
    struct Case
    {
        const char *name;
        bool context;
        bool playing;
        bool start; // startBeat, else stopBeat
        bool result;
        // Also the expected number of isPlayingChanged signals, 1 or 0.
        bool engineCalled;
    };
    const Case cases[] = {
        {"start, stopped", true, false, true, true, true},
        {"start, already playing", true, true, true, false, false},
        {"start, no context", false, false, true, false, false},
        {"stop, playing", true, true, false, true, true},
        {"stop, already stopped", true, false, false, false, false},
        {"stop, no context", false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded calls of the previous row. Otherwise the startBeat of the first row
        // would still be counted in the second, which expects none.
        FakeEngine::reset();
        m_wrapper = std::make_unique<AudioEngineWrapper>();
        FakeEngine::setContextExists(c.context);
        FakeEngine::setPlaying(c.playing);
        // Attached after the wrapper was replaced, since a spy watches one particular object.
        QSignalSpy changed(m_wrapper.get(), &AudioEngineWrapper::isPlayingChanged);
        LogCapture log;

        const bool result = c.start ? m_wrapper->startBeat() : m_wrapper->stopBeat();

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(FakeEngine::count(c.start ? "startBeat" : "stopBeat"), c.engineCalled ? 1 : 0);
        EXPECT_EQ(changed.count(), c.engineCalled ? 1 : 0);
        // Checked in both directions: a row with a context must not log the text either.
        EXPECT_EQ(log.contains(kNoContext), !c.context);
    }
}

TEST_F(AudioEngineWrapperTest, PlayingStateFollowsTheEngineAfterAStart)
{
    FakeEngine::setContextExists(true);
    ASSERT_TRUE(m_wrapper->startBeat());
    EXPECT_TRUE(m_wrapper->isPlaying());
    // No stopBeat() is called here, so isPlaying() has to take the missing context into account by
    // itself.
    FakeEngine::setContextExists(false);
    EXPECT_FALSE(m_wrapper->isPlaying()) << "no context, not playing";
}

TEST_F(AudioEngineWrapperTest, PositionMovesOnlyBeyondHalfAMillisecond)
{
    // NaN compares false with everything, so a plain "difference greater than threshold" test
    // would silently drop it. The last row demands that it is stored and emitted.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        double to;
        bool emits;
    };
    // Positions are in seconds and start at 10.0: 10.0004 is 0.4 ms away and is dropped, 10.0006
    // is 0.6 ms away and is stored. The third row shows that the distance counts without its sign.
    const Case cases[] = {
        {"0.0004 away", 10.0004, false},
        {"0.0006 away", 10.0006, true},
        {"0.0004 back", 9.9996, false},
        {"NaN", nan, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways into the stored position, a seek while stopped and the engine's progress
        // report, must apply the same threshold.
        for (const bool fromEngine : {false, true}) {
            SCOPED_TRACE(fromEngine ? "progress handler" : "seek while stopped");
            // Brings the position back to exactly 10.0 for each pass. After 10.0006 the way back
            // is again 0.6 ms and so is accepted; after the NaN pass it works only because a
            // number following NaN is stored.
            contextAt(10.0);
            QSignalSpy moved(m_wrapper.get(), &AudioEngineWrapper::playbackProgressChanged);
            if (fromEngine)
                ASSERT_TRUE(FakeEngine::fireProgress(c.to));
            else
                EXPECT_TRUE(m_wrapper->seek(c.to));
            // Fatal on a mismatch, because first() below needs a recorded signal.
            ASSERT_EQ(moved.count(), c.emits ? 1 : 0);
            const double stored = m_wrapper->playbackProgress();
            // NaN is unequal even to itself, so EXPECT_DOUBLE_EQ could not confirm it.
            if (std::isnan(c.to)) {
                EXPECT_TRUE(std::isnan(moved.first().first().toDouble()));
                EXPECT_TRUE(std::isnan(stored));
            } else {
                EXPECT_DOUBLE_EQ(stored, c.emits ? c.to : 10.0);
            }
        }
    }
}

TEST_F(AudioEngineWrapperTest, APositionAfterNaNIsStoredAgain)
{
    contextAt(10.0);
    // The distance from NaN to 10.0 is NaN again. If the threshold alone decided, the position
    // would stay stuck at NaN for good.
    m_wrapper->updatePlaybackProgress(std::numeric_limits<double>::quiet_NaN());
    QSignalSpy moved(m_wrapper.get(), &AudioEngineWrapper::playbackProgressChanged);
    m_wrapper->updatePlaybackProgress(10.0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 10.0);
}

TEST_F(AudioEngineWrapperTest, ASeekWhilePlayingLeavesThePositionToTheEngine)
{
    contextAt(2.0);
    // From here the engine is the source of the position: the seek is passed on and returns true,
    // but the stored 2.0 changes only with a progress report.
    FakeEngine::setPlaying(true);
    QSignalSpy moved(m_wrapper.get(), &AudioEngineWrapper::playbackProgressChanged);
    EXPECT_TRUE(m_wrapper->seek(5.0));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 2.0);

    // Stopped again, so that the refusal by the engine is the sole reason why 7.0 is not stored.
    FakeEngine::setPlaying(false);
    FakeEngine::configure([](FakeEngine::Script &s) { s.seekResult = false; });
    EXPECT_FALSE(m_wrapper->seek(7.0)) << "a refused seek keeps the position";
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 2.0);
}

TEST_F(AudioEngineWrapperTest, PlaybackProgressIsZeroWithoutAContext)
{
    contextAt(4.0);
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 4.0);
    // This test emits no audioContextAboutToBeDestroyed; the absence of the context alone must
    // make the position 0.
    FakeEngine::setContextExists(false);
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 0.0);
    FakeEngine::setContextExists(true);
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 0.0) << "forgotten, not hidden";
}

// Seconds chosen to differ from any position another object of the process may seek to.
TEST_F(AudioEngineWrapperTest, ASeekWithoutContextWaitsForTheNextContext)
{
    LogCapture log;
    // False means "not done now". The position is kept, and a later seek without a context
    // overwrites it, so one pending value exists at most.
    EXPECT_FALSE(m_wrapper->seek(12.5));
    EXPECT_EQ(log.messages().filter(kPendingSeek).size(), 1);
    EXPECT_FALSE(m_wrapper->seek(3.25)) << "replaces 12.5";
    EXPECT_EQ(FakeEngine::count("seek"), 0);

    FakeEngine::setContextExists(true);
    // Attached before the signal that triggers the pending seek, to catch the resulting move from
    // 0 to 3.25.
    QSignalSpy moved(m_wrapper.get(), &AudioEngineWrapper::playbackProgressChanged);
    Q_EMIT RIRAudioGraphModel::instance()->newAudioContextReady();
    EXPECT_EQ(callsWith("seek", 3.25), 1);
    EXPECT_EQ(callsWith("seek", 12.5), 0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_DOUBLE_EQ(moved.first().first().toDouble(), 3.25);

    // A second context must not jump back to 3.25, so the pending value has to be cleared once it
    // was used.
    Q_EMIT RIRAudioGraphModel::instance()->newAudioContextReady();
    EXPECT_EQ(callsWith("seek", 3.25), 1) << "consumed by the first context";
}

TEST_F(AudioEngineWrapperTest, PluginModeKeepsThePendingSeekForALaterContext)
{
    EXPECT_FALSE(m_wrapper->seek(3.25));
    FakeEngine::setContextExists(true);
    // Plug-in mode sits on a shared instance and outlives this test. The check below is an EXPECT,
    // so even when it fails the mode is switched off again.
    QOVBridgeWrapper::instance()->setPluginMode(true);
    Q_EMIT RIRAudioGraphModel::instance()->newAudioContextReady();
    EXPECT_EQ(callsWith("seek", 3.25), 0) << "the host drives the position";

    QOVBridgeWrapper::instance()->setPluginMode(false);
    // The skipped announcement did not consume the pending seek; the next one outside plug-in mode
    // carries it out.
    Q_EMIT RIRAudioGraphModel::instance()->newAudioContextReady();
    EXPECT_EQ(callsWith("seek", 3.25), 1);
}

TEST_F(AudioEngineWrapperTest, AContextAboutToGoSeeksToZero)
{
    contextAt(6.5);
    QSignalSpy moved(m_wrapper.get(), &AudioEngineWrapper::playbackProgressChanged);
    Q_EMIT RIRAudioGraphModel::instance()->audioContextAboutToBeDestroyed();
    // At least one, as other objects of the process may seek to 0 too; the wrapper's own signal is
    // counted exactly below.
    EXPECT_GE(callsWith("seek", 0.0), 1);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_DOUBLE_EQ(moved.first().first().toDouble(), 0.0);
    FakeEngine::setContextExists(false);
    EXPECT_DOUBLE_EQ(m_wrapper->playbackProgress(), 0.0);
}

TEST_F(AudioEngineWrapperTest, SharedMetronomeBeatsCarryTheCountHandedOver)
{
    // The signal carries two arguments: the beat index from the engine and the number of beats
    // last handed over.
    QSignalSpy beat(m_wrapper.get(), &AudioEngineWrapper::sharedMetronomeCurrBeatIndexUpdated);
    ASSERT_TRUE(FakeEngine::fireSharedMetronomeBeat(1));
    ASSERT_EQ(beat.count(), 1);
    // takeFirst() also empties the spy, so every step below can expect a count of 1.
    EXPECT_EQ(beat.takeFirst().at(1).value<qsizetype>(), 0) << "before any hand-over";

    FakeEngine::setContextExists(true);
    m_wrapper->setSharedMetronomeBeats(beats(8));
    EXPECT_EQ(FakeEngine::sharedMetronomeBeats().size(), 8u);
    ASSERT_TRUE(FakeEngine::fireSharedMetronomeBeat(3));
    ASSERT_EQ(beat.count(), 1);
    EXPECT_EQ(beat.first().at(0).toInt(), 3);
    EXPECT_EQ(beat.takeFirst().at(1).value<qsizetype>(), 8);

    FakeEngine::setContextExists(false);
    LogCapture log;
    // Ignored for want of a context, so the count must stay at the 8 beats the engine really holds
    // and not become 5.
    m_wrapper->setSharedMetronomeBeats(beats(5));
    EXPECT_TRUE(log.contains(kNoContext));
    ASSERT_TRUE(FakeEngine::fireSharedMetronomeBeat(0));
    ASSERT_EQ(beat.count(), 1);
    EXPECT_EQ(beat.first().at(1).value<qsizetype>(), 8) << "without a context the count stays";
}

TEST_F(AudioEngineWrapperTest, ProjectMetronomeBeatsAndSwitch)
{
    QSignalSpy beat(m_wrapper.get(), &AudioEngineWrapper::metronomeCurrBeatIndexUpdated);
    QSignalSpy switched(m_wrapper.get(), &AudioEngineWrapper::isMetronomeOnChanged);
    // Beat reports are passed on even though no context has been set up yet.
    ASSERT_TRUE(FakeEngine::fireMetronomeBeat(2));
    ASSERT_EQ(beat.count(), 1);
    EXPECT_EQ(beat.first().first().toInt(), 2);

    {
        // Four setters without a context: each logs once, none reaches the engine and the switch
        // stays off.
        LogCapture log;
        m_wrapper->setMetronomeOn(true);
        m_wrapper->setMetronomeBeats(beats(3));
        m_wrapper->setSharedMetronomeOn(true);
        m_wrapper->seekSharedMetronome(1.5);
        EXPECT_EQ(log.messages().filter(kNoContext).size(), 4);
        EXPECT_EQ(switched.count(), 0);
        EXPECT_FALSE(m_wrapper->isMetronomeOn());
        EXPECT_EQ(FakeEngine::count("setMetronomeOn") + FakeEngine::count("setMetronomeBeats")
                + FakeEngine::count("setSharedMetronomeOn")
                + FakeEngine::count("seekSharedMetronome"),
            0);
    }

    FakeEngine::setContextExists(true);
    m_wrapper->setMetronomeOn(true);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(m_wrapper->isMetronomeOn());
    // Kept in a variable to compare element by element with what arrived: times 0, 0.5 and 1.0
    // with bar indices 0, 1 and 2.
    const QList<qov::MetronomeBeat> handed = beats(3);
    m_wrapper->setMetronomeBeats(handed);
    const std::vector<qov::MetronomeBeat> stored = FakeEngine::metronomeBeats();
    ASSERT_EQ(stored.size(), 3u);
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_DOUBLE_EQ(stored[i].time, handed[i].time);
        EXPECT_EQ(stored[i].indexInBar, handed[i].indexInBar);
    }
    m_wrapper->setSharedMetronomeOn(true);
    EXPECT_TRUE(m_wrapper->isSharedMetronomeOn());
    m_wrapper->seekSharedMetronome(1.5);
    EXPECT_DOUBLE_EQ(FakeEngine::sharedMetronomePosition(), 1.5);
}

TEST_F(AudioEngineWrapperTest, FixedRecordDelayIsWholeMilliseconds)
{
    struct Case
    {
        double milliseconds;
        int handed;
    };
    // Fractions are cut towards zero, so -3.7 becomes -3 and not -4. NaN and values beyond int
    // need handling before the conversion, because casting them to int is undefined in C++: NaN
    // becomes 0 and 1e12 is limited to the largest int.
    const Case cases[] = {
        {12.9, 12},
        {-3.7, -3},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e12, std::numeric_limits<int>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.milliseconds);
        QSignalSpy changed(m_wrapper.get(), &AudioEngineWrapper::fixedRecordDelayTimeChanged);
        m_wrapper->setFixedRecordDelayTime(c.milliseconds);
        const std::optional<FakeEngine::Call> call
            = FakeEngine::lastCall("setFixedRecordDelayTime");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->args.first().toInt(), c.handed);
        EXPECT_EQ(changed.count(), 1);
        // The getter reports the whole number handed to the engine, not the fraction asked for:
        // 12.9 reads back as 12.
        EXPECT_DOUBLE_EQ(m_wrapper->fixedRecordDelayTime(), c.handed);
    }
}

TEST_F(AudioEngineWrapperTest, RecordingStartsReportsAndStops)
{
    // The space and the accented letter check the conversion: toStdString() yields UTF-8, where é
    // takes two bytes.
    const QString path = QStringLiteral("/tmp/take é 1.wav");
    QSignalSpy started(m_wrapper.get(), &AudioEngineWrapper::recordStarted);
    QSignalSpy progress(m_wrapper.get(), &AudioEngineWrapper::recordProgressUpdated);
    QSignalSpy stopped(m_wrapper.get(), &AudioEngineWrapper::recordStopped);

    ASSERT_TRUE(m_wrapper->startRecording(path)) << "needs no context";
    EXPECT_EQ(FakeEngine::recordingPath(), path.toStdString());
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.first().first().toString(), path);
    EXPECT_EQ(m_wrapper->recordPath(), path);
    EXPECT_TRUE(m_wrapper->isRecording());

    ASSERT_TRUE(FakeEngine::fireRecorderProgress(1.5));
    ASSERT_EQ(progress.count(), 1);
    EXPECT_DOUBLE_EQ(progress.first().first().toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(m_wrapper->recordDuration(), 1.5);

    // Stopping clears both path and duration, so read them before this call if they are still
    // needed.
    m_wrapper->stopRecording();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_TRUE(m_wrapper->recordPath().isEmpty());
    EXPECT_DOUBLE_EQ(m_wrapper->recordDuration(), 0.0);
}

TEST_F(AudioEngineWrapperTest, StopWithoutARecordingAndAFailedStartChangeNothing)
{
    ASSERT_TRUE(m_wrapper->startRecording(QStringLiteral("/tmp/a.wav")));
    ASSERT_TRUE(FakeEngine::fireRecorderProgress(0.75));
    // The engine no longer records, though the wrapper was not told through stopRecording(). The
    // later stop therefore finds nothing to stop and emits nothing.
    FakeEngine::setRecording(false);
    FakeEngine::configure([](FakeEngine::Script &s) { s.startRecordingResult = false; });
    QSignalSpy started(m_wrapper.get(), &AudioEngineWrapper::recordStarted);
    QSignalSpy stopped(m_wrapper.get(), &AudioEngineWrapper::recordStopped);

    EXPECT_FALSE(m_wrapper->startRecording(QStringLiteral("/tmp/b.wav")));
    m_wrapper->stopRecording();

    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(stopped.count(), 0);
    // The failed start for b.wav must not overwrite what is known of the earlier recording.
    EXPECT_EQ(m_wrapper->recordPath(), QStringLiteral("/tmp/a.wav"));
    EXPECT_DOUBLE_EQ(m_wrapper->recordDuration(), 0.75);
}

TEST_F(AudioEngineWrapperTest, RecordDataComesFromTheEngine)
{
    FakeEngine::configure([](FakeEngine::Script &s) { s.recordData = {0.5f, -0.25f}; });
    // Both variables are filled by reference: the wrapper supplies the pointer and the number of
    // floats behind it.
    const float *data = nullptr;
    unsigned long count = 0;
    m_wrapper->readRecordData(data, count);
    ASSERT_EQ(count, 2u);
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data[1], -0.25f);
}

// The engine keeps calling handlers of a wrapper that is gone: destruction waits for a
// running one, and every later call does nothing.
TEST_F(AudioEngineWrapperTest, DestructionWaitsForARunningHandler)
{
    // The two semaphores fix the order: "entered" tells the test that the handler is running,
    // "proceed" holds it there until the destruction has had time to begin.
    QSemaphore entered;
    QSemaphore proceed;
    std::atomic_bool handlerReturned {false};
    std::atomic_bool destroyedAfterHandler {false};
    // A direct connection runs the lambda in the thread that emits, so it keeps the engine's
    // handler itself busy.
    QObject::connect(
        m_wrapper.get(), &AudioEngineWrapper::metronomeCurrBeatIndexUpdated, m_wrapper.get(),
        [&](int) {
            entered.release();
            proceed.acquire();
            handlerReturned = true;
        },
        Qt::DirectConnection);
    // destroyed is emitted from the QObject destructor, after the body of the wrapper's own
    // destructor. A wait in that body thus shows here as handlerReturned being true.
    QObject::connect(m_wrapper.get(), &QObject::destroyed,
        [&] { destroyedAfterHandler = handlerReturned.load(); });

    // Waiting for the handler here would block forever, since it returns only after "proceed" is
    // released further down.
    ASSERT_TRUE(FakeEngine::fireMetronomeBeat(1, FakeEngine::Wait::No));
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    // The window in which a destruction that does not wait would finish first.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        proceed.release();
    });
    // Blocks this thread until the handler has returned, which is why another thread has to
    // release it.
    m_wrapper.reset();
    releaser.join();
    EXPECT_TRUE(destroyedAfterHandler);

    // True although the wrapper is gone: the handlers are still registered and get called, but
    // must not touch the destroyed object.
    EXPECT_TRUE(FakeEngine::fireProgress(3.0));
    EXPECT_TRUE(FakeEngine::fireMetronomeBeat(2));
    EXPECT_TRUE(FakeEngine::fireSharedMetronomeBeat(2));
    EXPECT_TRUE(FakeEngine::fireRecorderProgress(1.0));
    EXPECT_TRUE(FakeEngine::fireRecorderStopped());
    FakeEngine::waitIdle();
}

} // namespace
