#pragma once

#include "HandlerSlot.h"
#include "QOVAudioSDK/AudioInfo.h"
#include "QOVAudioSDK/MetronomeBeat.h"
#include "device/RenderContext.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qov {

// The engine-side image of one open project. Application threads call the operations; the
// audio thread's nodes call the report functions, which never block.
//
// The project graph is not built yet: every operation answers as for a context whose graph
// holds no nodes and no tracks (ids name nothing, the transport cannot start).
class AudioContext : public RenderContext
{
public:
    AudioContext();
    ~AudioContext() override;
    AudioContext(const AudioContext &) = delete;
    AudioContext &operator=(const AudioContext &) = delete;

    // transport
    bool startBeat() override;
    bool stopBeat();
    bool getIsBeatStarted() const override;
    bool seek(double seconds) override;
    std::int64_t getPosition() const;
    double getCurrentTime() const;
    void resetLimiter();

    // tracks
    std::int64_t addTrack();
    std::int64_t addSubTrack(std::int64_t parentTrackId);
    bool removeTrack(std::int64_t trackId);
    bool setTrackMute(std::int64_t trackId, bool mute);
    bool getTrackMute(std::int64_t trackId);
    void setTrackVolume(std::int64_t trackId, float gain);
    float getTrackVolume(std::int64_t trackId);
    void setPanorama(std::int64_t trackId, float pan);
    float getPanorama(std::int64_t trackId);
    void setInputListeningIsOn(std::int64_t trackId, bool on);
    bool getInputListeningIsOn(std::int64_t trackId);

    // patterns
    std::int64_t addPattern(std::int64_t trackId);
    bool removePattern(std::int64_t trackId, std::int64_t patternId);
    bool setPatternMute(std::int64_t trackId, std::int64_t patternId, bool mute);
    bool getPatternMute(std::int64_t trackId, std::int64_t patternId);
    void setPatternRange(std::int64_t trackId, std::int64_t patternId, double realStartSec,
        double realEndSec, double playStartSec, double playEndSec);

    // segments
    std::int64_t addSegment(std::int64_t trackId, std::int64_t patternId);
    bool removeSegment(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    bool setSegmentMute(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, bool mute);
    bool getSegmentMute(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    void setSegmentAutomationFunc(std::int64_t trackId, std::int64_t patternId,
        std::int64_t segmentId, const std::function<float(double)> &gainAtSec);
    bool setSegment(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId,
        const std::string &path);
    void setSegmentVolume(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, float gain);
    float getSegmentVolume(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    AudioInfo getSegmentAudioInfo(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId);
    void setSegmentRange(std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId,
        double startSec, double endSec);

    // master and meters
    void setMasterVolume(float gain);
    float getMasterVolume();
    void setRMSLength(double seconds);
    void setPeakLength(double seconds);
    double getRMSLength() const;
    double getPeakLength() const;

    // metronomes
    void setMetronomeBeats(const std::vector<MetronomeBeat> &beats);
    void setMetronomeOn(bool on);
    bool getMetronomeOn();
    void setSharedMetronomeBeats(const std::vector<MetronomeBeat> &beats);
    void setSharedMetronomeOn(bool on);
    bool getSharedMetronomeOn();
    void seekSharedMetronome(double seconds);

    // sample rate
    void setProjectSampleRate(double sampleRate);
    double getProjectSampleRate() const override;
    // A worker thread: the device runs at deviceRate while the graph runs at graphRate and
    // real-time resampling is off.
    void updateSampleRate(double graphRate, double deviceRate) override;

    // export
    bool exportAudio(const std::string &path, int channelCount, double sampleRate,
        int bitsPerSample, double startSec, double lengthSec);
    void cancelExport();
    bool getIsExporting() const override;
    std::int64_t getDelaySampleCount() const override;

    // Reports of the meter nodes; audio thread, never block. Dropped while an export runs.
    void onTrackRMSCallback(std::int64_t trackId, float left, float right) const;
    void onTrackPeakCallback(std::int64_t trackId, float left, float right) const;
    void onMasterRMSCallback(float left, float right) const;
    void onMasterPeakCallback(float left, float right) const;

    // Reports handed to the notifier; any thread, never block. The callers drop level and
    // progress reports while an export runs.
    static void postPlaybackProgress(double seconds);
    static void postMetronomeBeat(int indexInBar);
    static void postSharedMetronomeBeat(int indexInBar);
    static void postProjectReloadStarted();
    static void postProjectReloadFinished();

    // Application thread, while the engine cannot call that kind of handler. An empty
    // function clears the slot.
    static void registerProgressHandler(std::function<void(double)> handler);
    static void registerExportProgressHandler(std::function<void(double)> handler);
    static void registerExportFinishedHandler(std::function<void()> handler);
    static void registerMetronomeBeatsHandler(std::function<void(int)> handler);
    static void registerSharedMetronomeBeatsHandler(std::function<void(int)> handler);
    static void registerRMSHandler(std::function<void(long long, float, float)> handler);
    static void registerPeakHandler(std::function<void(long long, float, float)> handler);
    static void registerMasterRMSHandler(std::function<void(float, float)> handler);
    static void registerMasterPeakHandler(std::function<void(float, float)> handler);
    static void registerProjectReloadStartedHandler(std::function<void()> handler);
    static void registerProjectReloadFinishedHandler(std::function<void()> handler);

    // The application's handlers; they outlive every context.
    static HandlerSlot<void(double)> g_playbackProgressCallback;
    static HandlerSlot<void(double)> g_exportProgressCallback;
    static HandlerSlot<void()> g_exportFinishCallback;
    static HandlerSlot<void(int)> g_metronomeBeatsCallback;
    static HandlerSlot<void(int)> g_sharedMetronomeBeatsCallback;
    static HandlerSlot<void(long long, float, float)> g_RMSCallback;
    static HandlerSlot<void(long long, float, float)> g_PeakCallback;
    static HandlerSlot<void(float, float)> g_masterRMSCallback;
    static HandlerSlot<void(float, float)> g_masterPeakCallback;
    static HandlerSlot<void()> g_projectReloadStartedCallback;
    static HandlerSlot<void()> g_projectReloadFinishedCallback;

private:
    std::atomic<bool> m_isExporting {false};
    juce::CriticalSection m_sampleRateLock; // serialises writers
    // Atomic: the render paths read it every block and must not wait for a writer.
    std::atomic<double> m_projectSampleRate {48000.0};
    std::atomic<double> m_rmsLength {1.0};
    std::atomic<double> m_peakLength {1.0};
};

} // namespace qov
