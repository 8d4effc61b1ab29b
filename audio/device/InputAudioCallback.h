#pragma once

#include "HandlerSlot.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

namespace qov {

class StreamingResampler;

// The input device's callback: feeds the recorder, pushes the first input channel into the
// monitoring streams of input listening and reports the input level. The device path never
// allocates, starts threads or waits.
class InputAudioCallback : public juce::AudioIODeviceCallback
{
public:
    InputAudioCallback();
    ~InputAudioCallback() override;

    // Device thread.
    void audioDeviceIOCallbackWithContext(const float *const *inputChannelData,
        int numInputChannels, float *const *outputChannelData, int numOutputChannels,
        int numSamples, const juce::AudioIODeviceCallbackContext &context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice *device) override;
    void audioDeviceStopped() override;
    void audioDeviceError(const juce::String &errorMessage) override;

    // Any thread. The running input device's rate; 0 while none runs.
    double getInputSampleRate() const;

    // Application thread, never the device thread. Input listening: from now on every input
    // block pushes input channel 0 into both channels of monitor (a single-producer stream
    // prepared by the caller with the input rate as its source rate). Once removeMonitor
    // returns, the device thread no longer touches it.
    void addMonitor(StreamingResampler *monitor);
    void removeMonitor(StreamingResampler *monitor);
    // Any thread, render threads included (never waits): whether a monitor is registered.
    bool hasMonitors() const;

    // Any thread, the audio thread included: never blocks. Hands one level report to the
    // notifier, which calls g_RMSHandler.
    static void RMSCallback(float left, float right);

    // Application thread, while no input device reports.
    static void registerRMSHandler(std::function<void(float, float)> handler);

    static HandlerSlot<void(float, float)> g_RMSHandler;

private:
    // Private members are the implementer's; see the .cpp.
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace qov
