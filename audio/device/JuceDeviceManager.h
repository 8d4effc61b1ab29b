#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace qov {

// A JUCE device manager whose device types are the platform's (ALSA on Linux), then
// "Virtual", then any test types (VirtualDevices::addTestTypeName). JUCE picks the first type
// that lists a device, so the virtual device stands in where no sound card exists; with
// QOV_AUDIO_DEVICE_TYPE=Virtual only the virtual types are listed.
class JuceDeviceManager : public juce::AudioDeviceManager
{
public:
    JuceDeviceManager() = default;

protected:
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType> &types) override;
};

} // namespace qov
