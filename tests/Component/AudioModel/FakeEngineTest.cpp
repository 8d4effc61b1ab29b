/*
 * Pins down how the fake audio engine behaves, since other tests take their results from it. Calls
 * go in through ContextBridge, AudioDevice and AudioTool, while FakeEngine scripts the answers,
 * fires handlers, holds calls and reads back what was recorded. The state is static, and the tests
 * expect to start without a context and with counters at zero, so they depend on a fresh fake each
 * time. Handlers run on a thread that the fake owns, so a test has to wait for it before reading
 * what a handler wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/AudioTool.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/FakeEngine.h"

using qov::AudioDevice;
using qov::ContextBridge;

TEST(FakeEngineTest, NodesNeedAContextAndTheirParents)
{
    // Without a context no node is made, and 0 is the id that says so. The failed attempt uses up
    // no id: the first real track below still gets 1.
    EXPECT_EQ(ContextBridge::addTrack(), 0);

    ContextBridge::createAudioContext();
    ASSERT_TRUE(ContextBridge::existsAudioContext());
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = ContextBridge::addPattern(track);
    const std::int64_t segment = ContextBridge::addSegment(track, pattern);
    // One counter serves all three kinds of node, so the ids run on across track, pattern and
    // segment.
    EXPECT_EQ(track, 1);
    EXPECT_EQ(pattern, 2);
    EXPECT_EQ(segment, 3);
    // 99 was not handed out, so a parent that does not exist gives 0, just as a missing context
    // does.
    EXPECT_EQ(ContextBridge::addPattern(99), 0);
    EXPECT_EQ(ContextBridge::addSegment(track, 99), 0);

    EXPECT_TRUE(ContextBridge::setSegment(track, pattern, segment, "/a.wav"));
    EXPECT_FALSE(ContextBridge::setSegment(track, pattern, 99, "/a.wav"));
    ContextBridge::setSegmentRange(track, pattern, segment, 2.0, 3.0);
    ContextBridge::setSegmentAutomationFunc(
        track, pattern, segment, [](double seconds) { return float(1.0 - seconds); });
    const std::optional<FakeEngine::Segment> stored = FakeEngine::segment(track, pattern, segment);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->path, "/a.wav");
    EXPECT_DOUBLE_EQ(stored->startSec, 2.0);
    EXPECT_DOUBLE_EQ(stored->endSec, 3.0);
    // The stored function gets the time that was asked for: 1.0 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(FakeEngine::automationAt(track, pattern, segment, 0.25).value(), 0.75f);

    // Releasing the context takes its nodes along, so ids that worked a moment ago are unknown
    // now. The created and released counters outlive it.
    ContextBridge::releaseAudioContext();
    EXPECT_FALSE(FakeEngine::segment(track, pattern, segment));
    EXPECT_FALSE(ContextBridge::removeSegment(track, pattern, segment));
    EXPECT_EQ(FakeEngine::contextsCreated(), 1);
    EXPECT_EQ(FakeEngine::contextsReleased(), 1);
}

TEST(FakeEngineTest, ScriptedAnswersReplaceTheNaturalOnes)
{
    FakeEngine::configure([](FakeEngine::Script &script) {
        // Queued ids are handed out first, one per call, and a queued 0 makes that call fail. Once
        // the queue is empty, counting goes on after 40, so the three tracks below get 40, 0 and
        // 41.
        script.nextNodeIds = {40, 0};
        script.startBeatResult = false;
        script.createContextSucceeds = true;
        script.outputDeviceNames = {"Speakers"};
        script.outputDeviceError = "";
        script.sampleRates = {44100.0, 96000.0};
        script.fileDurations["/x.wav"] = 2.5;
        // The outer list holds channels and the inner ones frames, so data[1][1] below is the
        // second frame of the second channel, 0.4.
        script.files["/x.wav"] = FakeEngine::Audio {{{0.1f, 0.2f}, {0.3f, 0.4f}}, 44100.0, 0};
    });
    ContextBridge::createAudioContext();
    EXPECT_EQ(ContextBridge::addTrack(), 40);
    EXPECT_EQ(ContextBridge::addTrack(), 0);
    EXPECT_EQ(ContextBridge::addTrack(), 41);
    EXPECT_FALSE(ContextBridge::startBeat());
    // A start that is scripted to fail must leave the playing state off too, not just return
    // false.
    EXPECT_FALSE(ContextBridge::getIsPlaying());

    EXPECT_EQ(AudioDevice::setCurrentOutputAudioDevice("Speakers"), "");
    EXPECT_EQ(AudioDevice::getCurrentOutputAudioDeviceName(), "Speakers");
    EXPECT_EQ(AudioDevice::setCurrentOutputAudioDevice("Nowhere"), "no current device: Nowhere");
    // An unknown rate falls back to the first one, as the engine does.
    AudioDevice::setCurrentDeviceSampleRate(22050.0);
    EXPECT_DOUBLE_EQ(AudioDevice::getCurrentDeviceSampleRate(), 44100.0);

    // The duration comes from fileDurations and not from the two scripted frames, which would last
    // only about 45 microseconds. A path without an entry gives 0.
    EXPECT_DOUBLE_EQ(qov::AudioTool::getAudioFileDuration("/x.wav"), 2.5);
    EXPECT_DOUBLE_EQ(qov::AudioTool::getAudioFileDuration("/y.wav"), 0.0);
    qov::AudioTool tool;
    EXPECT_FALSE(tool.setInputAudioFile("/y.wav"));
    ASSERT_TRUE(tool.setInputAudioFile("/x.wav"));
    const qov::AudioInfo info = tool.getAudioInfo();
    // Asserted, because the pointer is followed a few lines further down.
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(info.frameCount, 2);
    EXPECT_EQ(info.numChannels, 2);
    EXPECT_FLOAT_EQ(info.data[1][1], 0.4f);
}

TEST(FakeEngineTest, RecordsCallsWithArgumentsInOrder)
{
    ContextBridge::createAudioContext();
    const std::int64_t track = ContextBridge::addTrack();
    ContextBridge::setTrackVolume(track, 0.5f);
    ContextBridge::setMetronomeBeats({{0.5, 0}, {1.0, 1}});

    // The whole list is compared, so an extra or repeated call fails the test just as a wrong
    // order does.
    EXPECT_EQ(FakeEngine::callNames(),
        (QStringList {"createAudioContext", "addTrack", "setTrackVolume", "setMetronomeBeats"}));
    const FakeEngine::Call volume = FakeEngine::lastCall("setTrackVolume").value();
    // The cast matters where std::int64_t is long, as on 64-bit Linux: qint64 is long long, and a
    // plain long would be ambiguous for QVariant.
    EXPECT_EQ(volume.args, (QVariantList {qint64(track), 0.5f}));
    // Ordinary calls are recorded on the caller's thread; it is the handlers that move to the
    // fake's own.
    EXPECT_EQ(volume.thread, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(ContextBridge::getTrackVolume(track), 0.5f);
    ASSERT_EQ(FakeEngine::metronomeBeats().size(), 2u);
    EXPECT_EQ(FakeEngine::metronomeBeats()[1].indexInBar, 1);
}

TEST(FakeEngineTest, FiresHandlersOnItsOwnThreadAndWaitsForThem)
{
    // Plain variables will do here because a fire waits for its handler by default, so both writes
    // are over before the values are read. With Wait::No this would be a data race.
    std::thread::id handlerThread;
    double position = -1.0;
    ContextBridge::registerPlaybackProgressHandler([&](double seconds) {
        handlerThread = std::this_thread::get_id();
        position = seconds;
    });

    EXPECT_TRUE(FakeEngine::fireProgress(1.25));
    EXPECT_DOUBLE_EQ(position, 1.25);
    EXPECT_EQ(handlerThread, FakeEngine::threadId());
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    // No metronome handler is registered, so the fire returns false.
    EXPECT_FALSE(FakeEngine::fireMetronomeBeat(0));
}

TEST(FakeEngineTest, AFireFromAHandlerRunsAtOnce)
{
    int beat = -1;
    ContextBridge::registerMetronomeBeatsHandler([&](int index) { beat = index; });
    // The inner fire waits by default as well, but it is already on the fake's thread. Queuing it
    // there and waiting would deadlock, so it has to run in place.
    ContextBridge::registerPlaybackProgressHandler(
        [](double) { EXPECT_TRUE(FakeEngine::fireMetronomeBeat(3)); });

    EXPECT_TRUE(FakeEngine::fireProgress(0.5));
    EXPECT_EQ(beat, 3);
}

// The engine's notifier delivers one report at a time: one posted from a handler waits.
TEST(FakeEngineTest, AReportPostedFromAHandlerComesAfterIt)
{
    std::vector<QString> order; // touched on the fake's thread only
    ContextBridge::registerMetronomeBeatsHandler([&](int) { order.push_back("beat"); });
    ContextBridge::registerProjectReloadStartedHandler([&] { order.push_back("reload"); });
    // Needed for the reload report: a rate change without a context causes none.
    ContextBridge::createAudioContext();
    ContextBridge::registerPlaybackProgressHandler([&](double) {
        // Wait::No puts the beat in the queue behind the running handler, unlike the waiting fire
        // in the test above. The rate change queues its reload report after that, which gives
        // progress, beat, reload.
        EXPECT_TRUE(FakeEngine::fireMetronomeBeat(1, FakeEngine::Wait::No));
        ContextBridge::setProjectSampleRate(44100.0);
        order.push_back("progress");
    });

    EXPECT_TRUE(FakeEngine::fireProgress(0.5));
    // The fire returns when its own handler is done, while the two reports posted from it may
    // still be queued. They must have run before the vector is read.
    FakeEngine::waitIdle();
    EXPECT_EQ(order, (std::vector<QString> {"progress", "beat", "reload"}));
}

TEST(FakeEngineTest, AnUnwaitedFireRunsWhileTheCallerGoesOn)
{
    std::promise<void> entered;
    std::promise<void> leave;
    std::shared_future<void> leaving = leave.get_future().share();
    ContextBridge::registerMasterRMSHandler([&](float, float) {
        entered.set_value();
        leaving.wait();
    });

    // The handler blocks until leave is set further down, so a fire that waited in spite of
    // Wait::No would hang here.
    EXPECT_TRUE(FakeEngine::fireMasterRMS(0.1f, 0.2f, FakeEngine::Wait::No));
    entered.get_future().wait();
    leave.set_value();
    // The handler uses locals of this test by reference, so it has to be finished before they go
    // out of scope.
    FakeEngine::waitIdle();
}

TEST(FakeEngineTest, ASampleRateChangeReportsTheReloadOnItsThreadAfterwards)
{
    std::atomic<int> started {0};
    std::atomic<int> finished {0};
    // Starts true, and one handler on a wrong thread turns it false for good. It would also stay
    // true if no handler ran, which the counts of 1 at the end rule out.
    std::atomic<bool> onFakeThread {true};
    ContextBridge::registerProjectReloadStartedHandler([&] {
        onFakeThread = onFakeThread && FakeEngine::isFakeThread();
        ++started;
    });
    ContextBridge::registerProjectReloadFinishedHandler([&] {
        onFakeThread = onFakeThread && FakeEngine::isFakeThread();
        ++finished;
    });

    ContextBridge::setProjectSampleRate(44100.0);
    EXPECT_DOUBLE_EQ(ContextBridge::getProjectSampleRate(), 48000.0) << "no context, no reload";
    // A report queued by mistake needs its chance to run, or the zero below would prove nothing.
    FakeEngine::waitIdle();
    EXPECT_EQ(started, 0);

    ContextBridge::createAudioContext();
    ContextBridge::setProjectSampleRate(44100.0);
    FakeEngine::waitIdle();
    EXPECT_DOUBLE_EQ(ContextBridge::getProjectSampleRate(), 44100.0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(onFakeThread);
}

// Callers are tested without a context too: the fake must answer as the engine does then.
TEST(FakeEngineTest, WithoutAContextItAnswersTheEngineDefaults)
{
    // These setters run without a context and must leave no trace. The getters answer false or 0,
    // and a context made later starts from its own defaults, not from 0.5 or 0.3.
    FakeEngine::setPlaying(true);
    FakeEngine::setCurrentTime(5.0);
    ContextBridge::setMasterVolume(0.5f);
    ContextBridge::setRMSLength(0.3);
    ContextBridge::setPeakLength(0.2);

    EXPECT_FALSE(ContextBridge::getIsPlaying());
    EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 0.0);
    EXPECT_FLOAT_EQ(ContextBridge::getMasterVolume(), 0.0f);
    EXPECT_DOUBLE_EQ(ContextBridge::getRMSLength(), 0.0);
    EXPECT_DOUBLE_EQ(ContextBridge::getPeakLength(), 0.0);
    // The project rate is the exception: it reads 48000 and not 0 when there is no context.
    EXPECT_DOUBLE_EQ(ContextBridge::getProjectSampleRate(), 48000.0);

    ContextBridge::createAudioContext();
    EXPECT_FLOAT_EQ(ContextBridge::getMasterVolume(), 1.0f) << "nothing was kept";
    EXPECT_DOUBLE_EQ(ContextBridge::getRMSLength(), 1.0);
    ContextBridge::setMasterVolume(0.5f);
    // Moves the position off zero, so that the 0.0 read from the second context shows a fresh
    // start.
    ContextBridge::seek(2.0);
    EXPECT_FLOAT_EQ(ContextBridge::getMasterVolume(), 0.5f);

    ContextBridge::releaseAudioContext();
    ContextBridge::createAudioContext();
    EXPECT_FLOAT_EQ(ContextBridge::getMasterVolume(), 1.0f) << "a new context starts afresh";
    EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 0.0);
}

TEST(FakeEngineTest, AnInvalidSampleRateReloadsNothing)
{
    std::atomic<int> reloads {0};
    ContextBridge::registerProjectReloadStartedHandler([&] { ++reloads; });
    ContextBridge::createAudioContext();
    // NaN and infinity are listed beside zero and a negative rate because a plain test for rate <=
    // 0 would let both through.
    for (const double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        ContextBridge::setProjectSampleRate(rate);
        FakeEngine::waitIdle();
        EXPECT_DOUBLE_EQ(ContextBridge::getProjectSampleRate(), 48000.0);
        EXPECT_EQ(reloads, 0);
    }
}

TEST(FakeEngineTest, AHeldCallStaysInsideUntilReleased)
{
    ContextBridge::createAudioContext();
    const std::int64_t track = ContextBridge::addTrack();
    const std::int64_t pattern = ContextBridge::addPattern(track);
    const std::int64_t segment = ContextBridge::addSegment(track, pattern);
    // The hold must be armed before the call starts, or the call could slip through first.
    FakeEngine::holdNext("setSegment");

    // The async policy forces a thread of its own. By default the call might be deferred until
    // get(), and nothing would be there to hold.
    std::future<bool> loading = std::async(std::launch::async,
        [=] { return ContextBridge::setSegment(track, pattern, segment, "/a.wav"); });
    // Until this returns, the other thread may not have reached the engine, and the count below
    // would be a race.
    ASSERT_TRUE(FakeEngine::waitUntilHeld());
    EXPECT_EQ(FakeEngine::callsInside(), 1);
    // The timeout is the wanted result: after 20 ms the call has still not come back.
    EXPECT_EQ(loading.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

    // Only the next call is held.
    EXPECT_TRUE(ContextBridge::getSegmentMute(track, pattern, segment) == false);
    FakeEngine::release();
    EXPECT_TRUE(loading.get());
    EXPECT_EQ(FakeEngine::callsInside(), 0);
    // The mute query ran while setSegment was inside, yet it does not count as an overlap. A
    // context release does, as the next test shows.
    EXPECT_EQ(FakeEngine::overlaps(), 0);
}

TEST(FakeEngineTest, CountsAContextReleaseThatOverlapsAnotherCall)
{
    ContextBridge::createAudioContext();
    FakeEngine::holdNext("startBeat");
    std::future<bool> starting
        = std::async(std::launch::async, [] { return ContextBridge::startBeat(); });
    ASSERT_TRUE(FakeEngine::waitUntilHeld());

    ContextBridge::releaseAudioContext();
    // Must come before get(), which would otherwise wait for a call that is still held.
    FakeEngine::release();
    starting.get();
    EXPECT_EQ(FakeEngine::overlaps(), 1);
}

TEST(FakeEngineTest, SetUpReportsItsResultOnTheFakeThread)
{
    // Carries the error over from the handler's thread, and get() blocks until it is there. A
    // second report would make set_value throw.
    std::promise<std::string> result;
    AudioDevice::registerDeviceSetupResultHandler(
        [&](std::string error) { result.set_value(error); });
    FakeEngine::configure([](FakeEngine::Script &script) { script.setupError = "busy"; });

    // The scripted error arrives through the handler and not as the return value of this call.
    EXPECT_EQ(AudioDevice::setupAudioDevice(), "");
    EXPECT_EQ(result.get_future().get(), "busy");
}

TEST(FakeEngineTest, ResetForgetsEverything)
{
    ContextBridge::createAudioContext();
    ContextBridge::registerPlaybackProgressHandler([](double) {});
    AudioDevice::setIsPluginMode(true);

    // The lines above leave one trace of each kind, namely a context with its recorded call, a
    // handler and a device flag, and all of them must be gone after this.
    FakeEngine::reset();
    EXPECT_TRUE(FakeEngine::calls().empty());
    EXPECT_FALSE(FakeEngine::contextExists());
    EXPECT_FALSE(FakeEngine::hasProgressHandler());
    EXPECT_FALSE(AudioDevice::getIsPluginMode());
}
