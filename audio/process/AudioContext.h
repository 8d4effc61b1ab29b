#pragma once

#include "HandlerSlot.h"
#include "QOVAudioSDK/AudioInfo.h"
#include "QOVAudioSDK/MetronomeBeat.h"
#include "device/RenderContext.h"
#include "process/GraphEditQueue.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qov {

class AudioPattern;
class AudioResource;
class AudioSegment;
class AudioTrack;
class LimiterAudioProcessor;
class MetronomeAudioProcessor;
class MixerAudioProcessor;
class ProgressAudioProcessor;
class TrackAudioProcessor;

// The engine-side image of one open project: the project graph (a master chain and five
// nodes per track), the tracks with their patterns and segments, the decoded files, the
// transport and the project rate. Application threads call the operations; the audio
// thread's nodes call the report functions, which never block.
//
// Graph changes run on the engine's message thread. Track nodes render from states the
// context publishes (TrackRenderState); a record or a decoded file is freed only after a
// state without it has been published. Locks: resourceLock before trackLock, always.
class AudioContext : public RenderContext
{
public:
    // Application thread; builds and prepares the graph on the engine's message thread.
    AudioContext();
    ~AudioContext() override;
    AudioContext(const AudioContext &) = delete;
    AudioContext &operator=(const AudioContext &) = delete;

    // Application thread. The project graph; the context owns it.
    juce::AudioProcessorGraph *getAudioProcessorGraph() const { return m_graph.get(); }
    // Application thread. Prepares the graph (at the project rate and 1024 samples, or the
    // device's rate and block size when real-time resampling is off outside plug-in mode)
    // and the output callback.
    void prepareToPlay();

    // transport. startBeat may come from the plug-in render thread: once the graph is
    // prepared for the current settings it neither prepares again nor logs.
    bool startBeat() override;
    bool stopBeat();
    bool getIsBeatStarted() const override;
    double getMeterWindowSeconds() const override
    {
        return std::max(m_rmsLength.load(), m_peakLength.load());
    }
    bool getSoundsWhileStopped() const override { return m_sharedMetronomeOn.load(); }
    // The sample nearest seconds × the graph's rate; false for a time that is not finite.
    bool seek(double seconds) override;
    bool seekPosition(std::int64_t positionSamples);
    // Any thread, render threads included.
    std::int64_t getPosition() const;
    double getCurrentTime() const;
    void resetLimiter();

    // Not on a real-time audio thread. Added tracks join the render sequence at the graph's
    // next rebuild, a few milliseconds after a burst of adds; this waits for a pending one
    // (renders that must hear them at once: plug-in blocks).
    void bringGraphUpToDate() override;

    // tracks
    std::int64_t addTrack();
    std::int64_t addSubTrack(std::int64_t parentTrackId);
    // Removes the track's sub-tracks with it.
    bool removeTrack(std::int64_t trackId);
    void removeAllTrack();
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

    // sample rate. getProjectSampleRate never waits (render threads read it).
    // Application thread. Files and the position follow the rate the graph then runs at:
    // the device's own while real-time resampling is off.
    void setProjectSampleRate(double sampleRate);
    double getProjectSampleRate() const override;
    // The notifier thread (the output callback posts it): the device runs at deviceRate
    // while the graph runs at graphRate and real-time resampling is off.
    void updateSampleRate(double graphRate, double deviceRate) override;

    // Application thread. Decoded files held (tests).
    std::size_t getLoadedResourceCount() const;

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
    // An export that failed after it started (the encoder could not write): the partial
    // file is gone; the text says why. Runs on the export thread instead of the finished one.
    static void registerExportFailedHandler(std::function<void(std::string)> handler);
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
    static HandlerSlot<void(std::string)> g_exportFailedCallback;
    static HandlerSlot<void(int)> g_metronomeBeatsCallback;
    static HandlerSlot<void(int)> g_sharedMetronomeBeatsCallback;
    static HandlerSlot<void(long long, float, float)> g_RMSCallback;
    static HandlerSlot<void(long long, float, float)> g_PeakCallback;
    static HandlerSlot<void(float, float)> g_masterRMSCallback;
    static HandlerSlot<void(float, float)> g_masterPeakCallback;
    static HandlerSlot<void()> g_projectReloadStartedCallback;
    static HandlerSlot<void()> g_projectReloadFinishedCallback;

private:
    // --- export (AudioContextExport.cpp): its fields and helpers stay in this block
    // The destructor's first step: cancels a running export and waits for its thread,
    // which puts the transport back before it ends. Called by a handler on the export
    // thread itself, it ends a running export there and lets the thread go.
    void endExportThread();
    struct ExportRun; // one export: its encoder, path and range
    // Export thread.
    void encodeData(ExportRun &run);
    // Export thread, or exportAudio when the encoder does not open.
    void restoreAfterExport();

    std::atomic<bool> m_isExporting {false};
    // Set by cancelExport (and the destructor); seen before each block.
    std::atomic<bool> m_exportCancelled {false};
    // The transport as the export found it; written by exportAudio, read back by the
    // export thread once the render is done.
    std::int64_t m_savedPosition = 0;
    bool m_wasPlaying = false;
    bool m_savedSharedMetronomeOn = false;
    std::shared_ptr<ExportRun> m_exportRun; // the latest export's, replaced by the next
    std::thread m_exportThread; // joined by the next export or the destructor
    juce::CriticalSection m_exportLock; // exportAudio and the thread handle
    // --- end of export block

    // A decoded file is known by its path, size and modification time, so a file rewritten
    // at a known path loads anew.
    struct ResourceKey
    {
        std::string path;
        std::int64_t size = 0;
        std::int64_t modified = 0;
        bool operator<(const ResourceKey &other) const;
    };

    // The five nodes of a track group and where it hangs.
    struct TrackNodes
    {
        juce::AudioProcessorGraph::Node::Ptr track, mixer, gain, panner, limiter;
        juce::AudioProcessorGraph::Node::Ptr parentMixer;
        std::int64_t parentTrackId = 0;
        TrackAudioProcessor *processor = nullptr;
    };

    void initializeGraph();
    std::int64_t addNewTrackToProcessor(
        juce::AudioProcessorGraph::Node::Ptr parentMixer, std::int64_t parentTrackId);
    // Under trackLock.
    AudioTrack *findTrack(std::int64_t trackId) const;
    AudioPattern *findPattern(std::int64_t trackId, std::int64_t patternId) const;
    AudioSegment *findSegment(
        std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId) const;
    void publishTrackState(std::int64_t trackId);
    // Under resourceLock and trackLock, after a state without the segment was published.
    void releaseResource(AudioResource *resource, std::int64_t segmentId);
    // Under resourceLock.
    void eraseResourceIfUnused(AudioResource *resource);
    // The rate files are held at and the graph runs at; the block size with it.
    double targetSampleRate() const;
    int targetBlockSize() const;
    void attachGraphToOutput();

    std::unique_ptr<juce::AudioProcessorGraph> m_graph;
    juce::AudioProcessorGraph::Node::Ptr m_outputNode, m_progressNode, m_limiterNode, m_gainNode,
        m_reverbNode, m_mixerNode, m_metronomeNode, m_outputMixerNode, m_pianoNode,
        m_sharedMetronomeNode;
    // Typed views of master nodes, read on render threads; null when the node is missing.
    ProgressAudioProcessor *m_progress = nullptr;
    MetronomeAudioProcessor *m_metronome = nullptr;
    MetronomeAudioProcessor *m_sharedMetronome = nullptr;
    // The shared metronome counts by itself while on, the transport stopped or not.
    std::atomic<bool> m_sharedMetronomeOn {false};

    std::map<std::int64_t, std::unique_ptr<AudioTrack>> m_tracks; // under trackLock
    std::map<std::int64_t, TrackNodes> m_trackNodes; // under trackLock
    std::map<ResourceKey, std::unique_ptr<AudioResource>> m_resources; // under resourceLock

    juce::CriticalSection m_resourceLock;
    juce::CriticalSection m_trackLock;
    juce::CriticalSection m_sampleRateLock; // writers of the project rate
    std::atomic<double> m_projectSampleRate {48000.0};
    bool m_wasPlayingBeforeReload = false;
    std::atomic<bool> m_attachedToOutput {false}; // the output callback renders our graph
    // Adds change the graph without rebuilding it. Counted after each such change; a
    // rebuild that has the first n of them raises the second count to n. Counts, not a flag:
    // a caller finding a rebuild awaited by another one must wait for it too.
    GraphEditQueue m_graphEdits;
    std::atomic<std::uint64_t> m_deferredAdds {0};
    std::atomic<std::uint64_t> m_rebuiltAdds {0};
    std::atomic<double> m_rmsLength {1.0};
    std::atomic<double> m_peakLength {1.0};
};

} // namespace qov
