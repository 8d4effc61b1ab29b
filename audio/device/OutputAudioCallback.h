#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace qov {

class BufferedAudioSource;
class RenderContext;

// The output device's callback: renders the current audio context's graph into the device's
// first two output channels (resampled in real time when the device rate differs from the
// project rate) and adds the piano preview. In plug-in mode the device stays silent and the
// DAW bridge's blocks render instead, following the host's sample position. The offline
// export renders through audioPlaybackCallback.
//
// The device and plug-in paths never allocate, start threads or wait: their scratch is sized
// when a device is about to start or a graph is set, longer blocks render in pieces, and the
// render lock is only tried there (a setter holding it costs one silent block).
class OutputAudioCallback : public juce::AudioIODeviceCallback
{
public:
    OutputAudioCallback();
    ~OutputAudioCallback() override;

    // Application thread (allocates; waits for a running block). Null: the stored graph is
    // forgotten, the old sources stay unused.
    void setAudioProcessorGraph(juce::AudioProcessorGraph *graph);
    juce::AudioProcessorGraph *getAudioProcessorGraph() const;
    // Application thread: prepares the resampler with the graph's block size and rate.
    void prepareToPlay();
    // The message thread. Prepares graph while no block renders (a node must never be
    // prepared and rendered at once); device blocks meanwhile come out silent.
    void prepareGraph(juce::AudioProcessorGraph &graph, double sampleRate, int blockSize);

    // Device thread.
    void audioDeviceIOCallbackWithContext(const float *const *inputChannelData,
        int numInputChannels, float *const *outputChannelData, int numOutputChannels,
        int numSamples, const juce::AudioIODeviceCallbackContext &context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice *device) override;
    void audioDeviceStopped() override;
    void audioDeviceError(const juce::String &errorMessage) override;

    // The export thread: renders n samples at device rate `sampleRate` into left and right
    // (silence when nothing can render). Waits for the render lock.
    void audioPlaybackCallback(
        std::int64_t numSamples, double sampleRate, float *left, float *right);
    // The DAW bridge's render thread; never waits.
    void pluginAudioPlaybackCallback(std::int64_t startSample, std::int64_t numSamples,
        double sampleRate, float *left, float *right);

    // Any thread.
    void setIsPluginMode(bool on);
    bool getIsPluginMode() const { return m_isPluginMode.load(); }

    // Export thread. Once stopDeviceCallback returns no device block renders, and later ones
    // stay silent until resumeDeviceCallback.
    void stopDeviceCallback();
    void resumeDeviceCallback();

    // Application thread, after the current audio context was cleared: returns once no
    // device or plug-in block can still use the previous one.
    void waitForRenderBlocks();

    // Tests: the context the render paths use instead of the current audio context (null:
    // the current audio context again).
    static void setRenderContextForTests(RenderContext *context);

private:
    // Private members are the implementer's; see the .cpp.
    struct Impl;
    std::unique_ptr<Impl> m;
    std::atomic<bool> m_isPluginMode {false};
};

} // namespace qov
