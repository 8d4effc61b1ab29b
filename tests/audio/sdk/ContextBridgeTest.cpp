// Uses only the public headers and libQOVAudioSDK.so, as the program does.
#include "QOVAudioSDK/ContextBridge.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/PeakLimiter.h"

#include "sdk/SdkDeviceSetup.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bridge = qov::ContextBridge;

// Exercises the static bridge with no audio context, then across create and release, and finally
// the limiter on its own. The bridge's state belongs to the process and not to a test object, so
// the tests here that create a context, set the record delay or register handlers undo that before
// they end. The no-context test depends on this: it first asserts that no context exists, then
// runs a table of named checks, each reduced to a single true or false.
struct DefaultCase
{
    const char *call;
    std::function<bool()> holds;
};

// Every call that needs a context, made without one, returns its stated default at once.
TEST(ContextBridgeSdk, WithoutContextEveryCallReturnsItsDefault)
{
    // Stops the test here if a context is present, because calls such as addTrack and
    // setMasterVolume would then act on it instead of returning their defaults.
    ASSERT_FALSE(Bridge::existsAudioContext());
    const std::vector<DefaultCase> cases = {
        {"existsAudioContext", [] { return !Bridge::existsAudioContext(); }},
        {"addTrack", [] { return Bridge::addTrack() == 0; }},
        {"addSubTrack", [] { return Bridge::addSubTrack(1) == 0; }},
        {"removeTrack", [] { return !Bridge::removeTrack(1); }},
        {"setTrackMute", [] { return !Bridge::setTrackMute(1, true); }},
        {"getTrackMute", [] { return !Bridge::getTrackMute(1); }},
        {"getTrackVolume", [] { return Bridge::getTrackVolume(1) == 0.0f; }},
        {"getPanorama", [] { return Bridge::getPanorama(1) == 0.0f; }},
        {"addPattern", [] { return Bridge::addPattern(1) == 0; }},
        {"removePattern", [] { return !Bridge::removePattern(1, 2); }},
        {"setPatternMute", [] { return !Bridge::setPatternMute(1, 2, true); }},
        {"getPatternMute", [] { return !Bridge::getPatternMute(1, 2); }},
        {"addSegment", [] { return Bridge::addSegment(1, 2) == 0; }},
        {"removeSegment", [] { return !Bridge::removeSegment(1, 2, 3); }},
        {"setSegmentMute", [] { return !Bridge::setSegmentMute(1, 2, 3, true); }},
        {"getSegmentMute", [] { return !Bridge::getSegmentMute(1, 2, 3); }},
        {"setSegment", [] { return !Bridge::setSegment(1, 2, 3, "/nonexistent/a.wav"); }},
        {"getSegmentVolume", [] { return Bridge::getSegmentVolume(1, 2, 3) == 0.0f; }},
        {"getSegmentAudioInfo",
            [] {
                // This default is not all zeros: there is no data and no frame, yet the format
                // still reads as 2 channels at 48000 Hz.
                const qov::AudioInfo info = Bridge::getSegmentAudioInfo(1, 2, 3);
                return info.data == nullptr && info.frameCount == 0 && info.numChannels == 2
                    && info.sampleRate == 48000.0;
            }},
        {"getIsPlaying", [] { return !Bridge::getIsPlaying(); }},
        {"seek", [] { return !Bridge::seek(2.5); }},
        {"getCurrentTime", [] { return Bridge::getCurrentTime() == 0.0; }},
        {"exportAudio",
            [] { return !Bridge::exportAudio("/tmp/x.wav", 2, 48000.0, 16, 0.0, 1.0); }},
        {"getMetronomeOn", [] { return !Bridge::getMetronomeOn(); }},
        {"getSharedMetronomeOn", [] { return !Bridge::getSharedMetronomeOn(); }},
        {"getRMSLength", [] { return Bridge::getRMSLength() == 0.0; }},
        {"getPeakLength", [] { return Bridge::getPeakLength() == 0.0; }},
        {"getMasterVolume", [] { return Bridge::getMasterVolume() == 0.0f; }},
        {"getInputListeningIsOn", [] { return !Bridge::getInputListeningIsOn(1); }},
        {"getProjectSampleRate", [] { return Bridge::getProjectSampleRate() == 48000.0; }},
        {"getDelaySampleCount", [] { return Bridge::getDelaySampleCount() == 0; }},
        {"calls without a result do nothing",
            [] {
                // These calls return nothing to compare, so the check is on what they leave
                // behind: none of them may bring a context into being, and the arguments are
                // otherwise ordinary values.
                Bridge::setTrackVolume(1, 0.5f);
                Bridge::setPanorama(1, 5.0f);
                Bridge::setPatternRange(1, 2, 0.0, 1.0, 0.0, 1.0);
                Bridge::setSegmentAutomationFunc(1, 2, 3, [](double) { return 1.0f; });
                Bridge::setSegmentVolume(1, 2, 3, 0.5f);
                Bridge::setSegmentRange(1, 2, 3, 0.0, 1.0);
                Bridge::cancelExport();
                Bridge::setMetronomeBeats({{0.0, 0}, {0.5, 1}});
                Bridge::setSharedMetronomeBeats({});
                Bridge::setMetronomeOn(true);
                Bridge::setSharedMetronomeOn(true);
                Bridge::seekSharedMetronome(1.0);
                Bridge::setRMSLength(0.5);
                Bridge::setPeakLength(0.5);
                Bridge::setMasterVolume(0.5f);
                Bridge::setInputListeningIsOn(1, true);
                Bridge::setProjectSampleRate(44100.0);
                // The rate of 44100 set just above must not stick: without a context the getter
                // still answers 48000.
                return !Bridge::existsAudioContext() && Bridge::getProjectSampleRate() == 48000.0;
            }},
    };
    // EXPECT rather than ASSERT lets the loop go on after a wrong default, so one run names every
    // call that fails.
    for (const DefaultCase &c : cases)
        EXPECT_TRUE(c.holds()) << c.call;
}

TEST(ContextBridgeSdk, StopWithoutContextLogsAndSucceeds)
{
    // Must exist before stopBeat runs, since the logged line is part of what is checked.
    StdoutCapture capture;
    EXPECT_TRUE(Bridge::stopBeat());
    // The match begins at the closing bracket, so whatever the log puts before it is left open.
    EXPECT_NE(capture.text().find("] nothing to do, already stopped beat..\n"), std::string::npos)
        << capture.text();
}

TEST(ContextBridgeSdk, StartWithoutContextChecksTheDeviceThenFails)
{
    // With the device open and playing the check has nothing to repair; the device-less
    // paths are covered by the engine's own tests, which can close devices.
    ASSERT_EQ(sdktest::setUpDevices(), std::optional<std::string>(""));
    // Capturing starts only after device set-up, so that what set-up has already printed is not
    // searched for errors.
    StdoutCapture capture;
    EXPECT_FALSE(Bridge::startBeat());
    const std::string log = capture.text();
    // The missing context shows only in the false result; the device check ahead of it must not
    // log an error.
    EXPECT_EQ(log.find("] error: "), std::string::npos) << log;
}

TEST(ContextBridgeSdk, SecondCreateKeepsTheContextAndReleaseEndsIt)
{
    Bridge::createAudioContext();
    EXPECT_TRUE(Bridge::existsAudioContext());
    // A fresh context starts at 1.0, while the same call without a context gives 0.0.
    EXPECT_EQ(Bridge::getRMSLength(), 1.0);
    // 0.25 serves as a marker: it is neither the fresh 1.0 nor the 0.0 of no context, so reading
    // it back after the second create proves that the first context was kept.
    Bridge::setRMSLength(0.25);
    Bridge::createAudioContext();
    EXPECT_EQ(Bridge::getRMSLength(), 0.25); // still the first context

    // One release is enough after two creates; creates are not counted.
    Bridge::releaseAudioContext();
    EXPECT_FALSE(Bridge::existsAudioContext());
    Bridge::createAudioContext();
    EXPECT_EQ(Bridge::getRMSLength(), 1.0); // a fresh one
    Bridge::releaseAudioContext();
}

TEST(ContextBridgeSdk, RecordDelayComesBackAsSet)
{
    // Values must come back to the exact millisecond. A delay kept as whole samples could miss
    // that: 1001 ms at 44100 Hz is 44144.1 samples, and cutting to 44144 and back gives 1000. The
    // 0 after 250 shows that zero replaces an earlier value too.
    for (int milliseconds : {250, 0, 1001, 1003, 4999}) {
        Bridge::setFixedRecordDelayTime(milliseconds);
        EXPECT_EQ(Bridge::getFixedRecordDelayTime(), milliseconds);
    }
    // The delay is set without a context and outlasts the test body, so the last value, 4999, is
    // not left behind.
    Bridge::setFixedRecordDelayTime(0);
}

TEST(ContextBridgeSdk, HandlerRegistrationNeedsNoContext)
{
    // The handlers hold a reference to this local, so they have to be cleared before the test
    // returns.
    int calls = 0;
    Bridge::registerPlaybackProgressHandler([&calls](double) { ++calls; });
    Bridge::registerMasterRMSHandler([&calls](float, float) { ++calls; });
    Bridge::registerInputRMSHandler([&calls](float, float) { ++calls; });
    Bridge::registerRecorderStoppedHandler([&calls] { ++calls; });
    Bridge::startChord({}); // an empty chord does nothing
    Bridge::registerPlaybackProgressHandler(nullptr);
    Bridge::registerMasterRMSHandler(nullptr);
    Bridge::registerInputRMSHandler(nullptr);
    Bridge::registerRecorderStoppedHandler(nullptr);
    EXPECT_EQ(calls, 0);
}

TEST(PeakLimiterSdk, IsUsableThroughThePublicHeader)
{
    PeakLimiter limiter(20.0f, 20.0f, 1.0f, 2, 48000);
    // The delay is counted in samples per channel: 20 ms × 48000 / 1000 = 960, not doubled for the
    // 2 channels. Both leading arguments are 20, so this value does not tell which of them sets
    // it.
    EXPECT_EQ(limiter.getLimiterDelay(), 960);
    // Asking for 3 channels on a limiter built for 2 is answered with a result code, which the
    // caller has to check.
    EXPECT_EQ(limiter.setLimiterNChannels(3), PeakLimiter::kRefused);
}

} // namespace
