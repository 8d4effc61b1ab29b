#pragma once

#include "RealtimeSnapshot.h"
#include "process/BaseAudioProcessor.h"
#include "process/TrackRenderState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qov {

class AudioContext;
class StreamingResampler;

// The head of a track's chain: places the track's segments on the timeline at the transport
// position (automation, volume, play range, mutes) and, while input listening is on, mixes
// the live input in.
//
// It renders from the TrackRenderState its context publishes and from the records' atomic
// switches: the render path never allocates, locks or waits. Its mixes are sized in
// prepareToPlay; a longer block renders in pieces.
class TrackAudioProcessor : public BaseAudioProcessor
{
public:
    TrackAudioProcessor();
    ~TrackAudioProcessor() override;

    // Application thread, set by the context right after it added the node.
    void setContext(AudioContext *context) { m_context.store(context); }
    AudioContext *getContext() const { return m_context.load(); }
    void setTrackID(std::int64_t trackId) { m_trackID = trackId; }
    std::int64_t getTrackID() const { return m_trackID; }
    void setMixerNodeUid(std::uint32_t uid) { m_mixerNodeUid = uid; }
    std::uint32_t getMixerNodeUid() const { return m_mixerNodeUid; }
    void setGainNodeUid(std::uint32_t uid) { m_gainNodeUid = uid; }
    std::uint32_t getGainNodeUid() const { return m_gainNodeUid; }
    void setPannerNodeUid(std::uint32_t uid) { m_pannerNodeUid = uid; }
    std::uint32_t getPannerNodeUid() const { return m_pannerNodeUid; }
    void setLimiterNodeUid(std::uint32_t uid) { m_limiterNodeUid = uid; }
    std::uint32_t getLimiterNodeUid() const { return m_limiterNodeUid; }
    void addConnections(const std::vector<juce::AudioProcessorGraph::Connection> &connections);
    const std::vector<juce::AudioProcessorGraph::Connection> &getConnections() const
    {
        return m_connections;
    }

    // Application thread. Replaces what the node renders (null: nothing); returns once no
    // block can still use the previous state.
    void publishRenderState(std::unique_ptr<TrackRenderState> state);

    // Application thread, never a render thread. On: the input device's first channel is
    // resampled from the input rate to the node's rate and mixed into both channels; off
    // (and on removal) the stream is taken out of the input callback.
    void setInputListeningIsOn(bool on);
    bool getInputListeningIsOn() const { return m_inputListeningIsOn.load(); }

    // The graph's thread that prepares it; allocates the mixes (and the listening stream).
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Render threads; never allocates or waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }

private:
    struct Monitor
    {
        std::unique_ptr<StreamingResampler> stream;
    };

    // Render thread. Writes all n samples from timeline position pos to the two channels.
    void renderPiece(const TrackRenderState &state, std::int64_t pos, int n, bool playing,
        float *left, float *right);
    // Render thread. Adds n monitored samples to the two channels (none while exporting).
    void checkListen(bool exporting, int n, float *left, float *right);
    // Application thread, under m_monitorMutex. A stream for the current rates, registered
    // with the input callback; the previous one is taken out first.
    void startMonitor();
    void stopMonitor();

    std::int64_t m_trackID = 0;
    std::uint32_t m_mixerNodeUid = 0;
    std::uint32_t m_gainNodeUid = 0;
    std::uint32_t m_pannerNodeUid = 0;
    std::uint32_t m_limiterNodeUid = 0;
    std::atomic<bool> m_inputListeningIsOn {false};
    std::atomic<AudioContext *> m_context {nullptr};
    std::vector<juce::AudioProcessorGraph::Connection> m_connections;

    RealtimeSnapshot<TrackRenderState> m_state;
    // The context switches listening on an application thread while the message thread
    // prepares the graph: one stream at a time is made, registered and taken out.
    std::mutex m_monitorMutex;
    RealtimeSnapshot<Monitor> m_monitor;
    juce::AudioBuffer<float> m_trackMix;
    juce::AudioBuffer<float> m_patternMix;
    juce::AudioBuffer<float> m_listenBlock;
};

} // namespace qov
