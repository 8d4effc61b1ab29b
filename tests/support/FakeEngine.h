#pragma once

// A stand-in for libQOVAudioSDK: every function of qov::ContextBridge, qov::AudioDevice and
// qov::AudioTool with the same signatures, compiled into the test executables that link no
// engine. The functions record their calls, answer from a script and keep the little state
// a real engine would (context, nodes, segments, flags), so getters return what setters set.
// Handlers are stored and fired on demand from the fake's own thread, as the engine's one
// notifier thread would.
//
// Thread-safe: any thread may call the facades and this control API. The state is reset
// before every test of an executable that compiles the fake in.

#include <QString>
#include <QVariantList>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QOVAudioSDK/MetronomeBeat.h"

class FakeEngine
{
public:
    FakeEngine() = delete;

    // One recorded facade call: its name (the function's name, e.g. "setSegment"), its
    // arguments in order (std::string as QString, vectors as QVariantList, functions as a
    // bool saying whether one was given; pointers are left out) and the calling thread.
    struct Call
    {
        QString name;
        QVariantList args;
        std::thread::id thread;
    };

    // A decoded file the fake's AudioTool and segments answer with: per-channel samples.
    struct Audio
    {
        std::vector<std::vector<float>> channels;
        double sampleRate = 48000.0;
        std::int32_t numChannels = 0; // 0: the number of channel arrays
    };

    // Answers. Fields left empty (std::nullopt) take the natural answer: what a real engine
    // would say given the fake's state (for example startBeat: true while a context exists).
    struct Script
    {
        // --- context and nodes
        bool createContextSucceeds = true;
        // Ids the next add* calls return, in order, before the counter (1, 2, 3 ...) takes
        // over; a 0 here makes that one call fail.
        std::deque<std::int64_t> nextNodeIds;

        // --- results
        std::optional<bool> startBeatResult;
        std::optional<bool> stopBeatResult;
        std::optional<bool> seekResult;
        std::optional<bool> setSegmentResult; // natural: the segment exists
        std::vector<std::string> failingSegmentPaths; // setSegment gives false for these
        std::optional<bool> removeSegmentResult;
        std::optional<bool> startRecordingResult;
        std::optional<bool> exportAudioResult;
        std::optional<bool> startNoteResult;
        std::optional<bool> stopNoteResult;
        std::optional<bool> setupSamplerResult;
        std::optional<bool> setupChordSamplerResult;
        // startBeat also plays (getIsPlaying true) when it succeeds.
        bool startBeatPlays = true;
        std::int64_t delaySampleCount = 0;
        std::vector<float> recordData;

        // --- devices
        std::vector<std::string> deviceTypes {"ALSA"};
        std::string currentDeviceType = "ALSA";
        std::vector<std::string> inputDeviceNames;
        std::vector<std::string> outputDeviceNames;
        std::string currentInputDeviceName;
        std::string currentOutputDeviceName;
        // Non-empty: setCurrentOutputAudioDevice / setCurrentInputAudioDevice answer this
        // instead of opening the device.
        std::string outputDeviceError;
        std::string inputDeviceError;
        // setupAudioDevice fires the set-up result handler with this text on the fake's
        // thread (after it returned "") when setupFiresResult is set.
        std::string setupError;
        bool setupFiresResult = true;
        bool hasControlPanel = false;
        bool hasSeparateInputsAndOutputs = true;
        std::vector<double> sampleRates {44100.0, 48000.0};
        double currentDeviceSampleRate = 48000.0;
        std::vector<std::string> outputChannelNames;
        int currentOutputChannelsIndex = -1;
        std::vector<std::string> inputChannelNames;
        int currentInputChannelsIndex = -1;
        std::vector<int> samplesPerBlockList {256, 512, 1024};
        int samplesPerBlock = 1024;
        int bitDepth = 0;

        // --- files (AudioTool and segments)
        std::map<std::string, double> fileDurations; // getAudioFileDuration; else 0
        std::map<std::string, Audio> files; // decodable files; setSegment loads these
        std::optional<bool> toolExportResult; // AudioTool export; natural: a file is loaded
    };

    // A segment as the fake holds it.
    struct Segment
    {
        std::string path; // empty until setSegment succeeded
        double startSec = 0.0;
        double endSec = 0.0;
        bool rangeSet = false;
        float volume = 1.0f;
        bool mute = false;
        std::function<float(double)> automation; // empty until set
    };

    struct PatternRange
    {
        double realStartSec = 0.0;
        double realEndSec = 0.0;
        double playStartSec = 0.0;
        double playEndSec = 0.0;
    };

    // Releases a held call, waits for the fake's thread, then forgets calls, state, script
    // and handlers, and sets plug-in mode off. Runs before every test: an object that
    // registered its handlers in an earlier test has to register them again.
    static void reset();

    // --- script
    static void configure(const std::function<void(Script &)> &edit);
    static Script script();

    // --- state a test sets directly
    static void setContextExists(bool exists);
    static void setPlaying(bool playing);
    static void setCurrentTime(double seconds);
    static void setRecording(bool recording);
    // These four change no handler and record no call.
    static void setMetronomeFlags(bool metronomeOn, bool sharedMetronomeOn);
    static void setProjectSampleRateValue(double sampleRate);
    static void setRecordDelay(int milliseconds);
    static void setPluginMode(bool on);

    // --- state a test reads
    static bool contextExists();
    static int contextsCreated();
    static int contextsReleased();
    static bool trackExists(std::int64_t trackId);
    static bool patternExists(std::int64_t trackId, std::int64_t patternId);
    static std::optional<Segment> segment(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    // The segment's automation evaluated at a time; no value without one.
    static std::optional<float> automationAt(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, double seconds);
    static std::optional<PatternRange> patternRange(std::int64_t trackId, std::int64_t patternId);
    static std::vector<std::int64_t> trackIds();
    static std::vector<qov::MetronomeBeat> metronomeBeats();
    static std::vector<qov::MetronomeBeat> sharedMetronomeBeats();
    static double sharedMetronomePosition();
    static std::string recordingPath();

    // --- recorded calls
    static std::vector<Call> calls();
    static std::vector<Call> callsNamed(const QString &name);
    static QStringList callNames();
    static int count(const QString &name);
    static std::optional<Call> lastCall(const QString &name);
    static void clearCalls();
    // Create or release of the context entered while another facade call was inside, or the
    // other way round (the engine forbids both).
    static int overlaps();

    // --- a call held open: the next call of that name blocks once it is recorded, until
    // release(). waitUntilHeld gives false when no call arrived in time.
    static void holdNext(const QString &name);
    static bool waitUntilHeld(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    static bool isHeld();
    static void release();
    // Calls of the facades currently inside the fake (a held call counts).
    static int callsInside();

    // --- handlers, fired on the fake's thread. By default the fire waits until the handler
    // returned; Wait::No only posts it. Each returns whether a handler was registered (at
    // the time of the fire). A waited fire from within a handler runs at once; an unwaited
    // one (also the reload reports of setProjectSampleRate and the set-up result) runs after
    // the current handler, as the engine's notifier delivers one report at a time.
    enum class Wait { UntilReturned, No };
    static bool fireProgress(double seconds, Wait wait = Wait::UntilReturned);
    static bool fireMetronomeBeat(int indexInBar, Wait wait = Wait::UntilReturned);
    static bool fireSharedMetronomeBeat(int indexInBar, Wait wait = Wait::UntilReturned);
    static bool fireRecorderProgress(double seconds, Wait wait = Wait::UntilReturned);
    static bool fireRecorderStopped(Wait wait = Wait::UntilReturned);
    static bool fireInputRMS(float left, float right, Wait wait = Wait::UntilReturned);
    static bool fireMasterRMS(float left, float right, Wait wait = Wait::UntilReturned);
    static bool fireMasterPeak(float left, float right, Wait wait = Wait::UntilReturned);
    static bool fireTrackRMS(
        long long trackId, float left, float right, Wait wait = Wait::UntilReturned);
    static bool fireTrackPeak(
        long long trackId, float left, float right, Wait wait = Wait::UntilReturned);
    static bool fireDeviceChanged(Wait wait = Wait::UntilReturned);
    static bool fireDeviceSetupResult(const std::string &error, Wait wait = Wait::UntilReturned);
    static bool fireReloadStarted(Wait wait = Wait::UntilReturned);
    static bool fireReloadFinished(Wait wait = Wait::UntilReturned);
    static bool fireExportProgress(double progress, Wait wait = Wait::UntilReturned);
    static bool fireExportFinished(Wait wait = Wait::UntilReturned);
    static bool fireExportFailed(const std::string &reason, Wait wait = Wait::UntilReturned);
    // Runs any function on the fake's thread.
    static void runOnFakeThread(const std::function<void()> &task, Wait wait = Wait::UntilReturned);
    // Waits until everything posted to the fake's thread has run.
    static void waitIdle();
    static std::thread::id threadId();
    static bool isFakeThread();

    // Whether a handler of that kind is registered (non-empty).
    static bool hasProgressHandler();
    static bool hasReloadHandlers();
};
