#include "device/AudioDeviceManager.h"

namespace qov {

AudioDeviceManager *AudioDeviceManager::sharedManager()
{
    static AudioDeviceManager manager;
    return &manager;
}

std::string AudioDeviceManager::setupAudioDevice()
{
    return std::string();
}

void AudioDeviceManager::restartOutputDevicePlay()
{ }

void AudioDeviceManager::restartAudioDeviceIfNeeded()
{ }

} // namespace qov
