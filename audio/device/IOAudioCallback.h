#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace qov {

// The callback of the one combined device of general mode: every event goes to the input
// callback, then to the output callback.
class IOAudioCallback : public juce::AudioIODeviceCallback
{
public:
    ~IOAudioCallback() override = default;

    void audioDeviceIOCallbackWithContext(const float *const *inputChannelData,
        int numInputChannels, float *const *outputChannelData, int numOutputChannels,
        int numSamples, const juce::AudioIODeviceCallbackContext &context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice *device) override;
    void audioDeviceStopped() override;
    void audioDeviceError(const juce::String &errorMessage) override;

private:
    juce::CriticalSection m_lock; // only tried on the device thread
};

} // namespace qov
