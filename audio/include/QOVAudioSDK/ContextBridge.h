#pragma once

#include "QOVAudioSDK/AudioInfo.h"
#include "QOVAudioSDK/MetronomeBeat.h"
#include "QOVAudioSDK/QOVAudioExport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qov {

// The engine's project interface: static functions only, no state of its own.
//
// Any application thread may call any function at any time; without an audio context each
// one returns its stated default at once. Creating and releasing the context must not overlap
// other calls of the application. Handlers are registered while the engine cannot call that
// kind of handler (for example before creating the context); they outlive every context.
// Level, peak, progress, beat, reload and input-level handlers run one at a time on the
// engine's notifier thread, in the order of the events, and must return quickly.
//
// Ids are assigned by the engine and never 0; 0 means nothing was created. A pattern id is
// meaningful only with its track id, a segment id only with its track and pattern ids.
// Times are seconds, gains linear, paths UTF-8.
class QOV_AUDIO_API ContextBridge
{
public:
    ContextBridge() = delete;

    // --- context
    static void createAudioContext();
    static void releaseAudioContext();
    static bool existsAudioContext();

    // --- tracks (without a context: 0, false, 0.0)
    static std::int64_t addTrack();
    static std::int64_t addSubTrack(std::int64_t parentTrackId);
    static bool removeTrack(std::int64_t trackId);
    static bool setTrackMute(std::int64_t trackId, bool mute);
    static bool getTrackMute(std::int64_t trackId);
    static void setTrackVolume(std::int64_t trackId, float gain);
    static float getTrackVolume(std::int64_t trackId);
    // pan on the interface's scale, ten times the panner's (-10 left .. +10 right)
    static void setPanorama(std::int64_t trackId, float pan);
    static float getPanorama(std::int64_t trackId);

    // --- patterns
    static std::int64_t addPattern(std::int64_t trackId);
    static bool removePattern(std::int64_t trackId, std::int64_t patternId);
    static bool setPatternMute(std::int64_t trackId, std::int64_t patternId, bool mute);
    static bool getPatternMute(std::int64_t trackId, std::int64_t patternId);
    static void setPatternRange(std::int64_t trackId, std::int64_t patternId, double realStartSec,
        double realEndSec, double playStartSec, double playEndSec);

    // --- segments
    static std::int64_t addSegment(std::int64_t trackId, std::int64_t patternId);
    static bool removeSegment(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    static bool setSegmentMute(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, bool mute);
    static bool getSegmentMute(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    // gainAtSec: linear gain for a time in seconds since the segment's start; called on the
    // audio thread
    static void setSegmentAutomationFunc(std::int64_t trackId, std::int64_t patternId,
        std::int64_t segmentId, const std::function<float(double)> &gainAtSec);
    // Loads the audio file into the segment.
    static bool setSegment(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId,
        const std::string &path);
    static void setSegmentVolume(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, float gain);
    static float getSegmentVolume(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    // Without audio: no samples, 0 frames, 2 channels, 48000 Hz.
    static AudioInfo getSegmentAudioInfo(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    static void setSegmentRange(std::int64_t trackId, std::int64_t patternId,
        std::int64_t segmentId, double startSec, double endSec);

    // --- transport
    // Repairs the output device first (also without a context), then starts playback.
    static bool startBeat();
    static bool getIsPlaying();
    // true also when nothing plays
    static bool stopBeat();
    static bool seek(double seconds);
    static double getCurrentTime();
    // handler(seconds at the end of each played block)
    static void registerPlaybackProgressHandler(std::function<void(double)> handler);

    // --- plug-in rendering; the DAW bridge's render thread. Outside plug-in mode the buffers
    // are left as they are.
    static void pluginAudioCallBack(std::int64_t startSample, std::int64_t sampleCount,
        double sampleRate, float *left, float *right);

    // --- export
    static bool exportAudio(const std::string &path, int channelCount, double sampleRate,
        int bitsPerSample, double startSec, double lengthSec);
    static void cancelExport();
    // All three run on the export's own thread and must not wait for a thread that calls
    // exportAudio or releases the context (both wait for the export thread to end). After a
    // start, exactly one of finished and failed ends the export unless it is cancelled;
    // failed gets a reason, and the partial file is already removed. A handler may itself
    // start the next export, cancel, or release the context.
    static void registerExportProgressHandler(std::function<void(double)> handler);
    static void registerExportFinishedHandler(std::function<void()> handler);
    static void registerExportFailedHandler(std::function<void(std::string)> handler);

    // --- metronomes
    static void setMetronomeBeats(const std::vector<MetronomeBeat> &beats);
    static void setSharedMetronomeBeats(const std::vector<MetronomeBeat> &beats);
    static void setMetronomeOn(bool on);
    static void setSharedMetronomeOn(bool on);
    static bool getMetronomeOn();
    static bool getSharedMetronomeOn();
    static void seekSharedMetronome(double seconds);
    // handler(indexInBar)
    static void registerMetronomeBeatsHandler(std::function<void(int)> handler);
    static void registerSharedMetronomeBeatsHandler(std::function<void(int)> handler);

    // --- meters
    // handler(trackId, left, right)
    static void registerRMSHandler(std::function<void(long long, float, float)> handler);
    static void registerPeakHandler(std::function<void(long long, float, float)> handler);
    // handler(left, right)
    static void registerMasterRMSHandler(std::function<void(float, float)> handler);
    static void registerMasterPeakHandler(std::function<void(float, float)> handler);
    static void setRMSLength(double seconds);
    static void setPeakLength(double seconds);
    static double getRMSLength();
    static double getPeakLength();

    // --- master
    static void setMasterVolume(float gain);
    static float getMasterVolume();

    // --- recording (needs no context)
    static void setFixedRecordDelayTime(int milliseconds);
    static int getFixedRecordDelayTime();
    static bool startRecording(const std::string &path);
    static void stopRecording();
    static bool getIsRecording();
    // The samples recorded so far (first input channel); valid until the next input block.
    static void readRecordData(const float *&data, unsigned long &count);
    static void registerRecorderProgressHandler(std::function<void(double)> handler);
    // runs on the thread that stops the recording
    static void registerRecorderStoppedHandler(std::function<void()> handler);

    // --- input listening
    static void setInputListeningIsOn(std::int64_t trackId, bool on);
    static bool getInputListeningIsOn(std::int64_t trackId);
    // handler(left, right)
    static void registerInputRMSHandler(std::function<void(float, float)> handler);

    // --- piano preview (needs no context); pitches are MIDI note numbers
    static bool startNote(int pitch);
    static bool stopNote(int pitch);
    static void startChord(const std::vector<int> &pitches);
    static void stopChord(const std::vector<int> &pitches);
    // extension without the dot; the files are named "<pitch>.<extension>"
    static bool setupSampler(
        const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch);
    static bool setupChordSampler(
        const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch);

    // --- sample rate and reload
    static void setIsRealTimeResampling(bool on);
    static bool getIsRealTimeResampling();
    // The reload runs on the calling thread.
    static void setProjectSampleRate(double sampleRate);
    static double getProjectSampleRate();
    static void registerProjectReloadStartedHandler(std::function<void()> handler);
    static void registerProjectReloadFinishedHandler(std::function<void()> handler);

    // --- delay the engine adds to its output, in samples
    static std::int64_t getDelaySampleCount();
};

} // namespace qov
