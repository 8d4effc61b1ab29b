#include "device/JuceDeviceManager.h"

#include "device/VirtualAudioIODeviceType.h"

#include <memory>

namespace qov {

void JuceDeviceManager::createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType> &types)
{
    if (!VirtualDevices::isForced())
        juce::AudioDeviceManager::createAudioDeviceTypes(types);
    types.add(new VirtualAudioIODeviceType());
    for (const std::string &name : VirtualDevices::testTypeNames())
        types.add(new VirtualAudioIODeviceType(juce::String(name)));
}

} // namespace qov
