#include "QOVAudioSDK/AudioDevice.h"

#include "device/AudioDeviceManager.h"
#include "device/OutputAudioCallback.h"

#include <utility>

namespace qov {

namespace {

AudioDeviceManager *devices()
{
    return AudioDeviceManager::sharedManager();
}

} // namespace

void AudioDevice::setIsPluginMode(bool on)
{
    devices()->getOutputAudioCallback()->setIsPluginMode(on);
    // Back from the host: the device plays the project again, transport running or not.
    if (!on)
        devices()->wakeSoon();
}

bool AudioDevice::getIsPluginMode()
{
    return devices()->getOutputAudioCallback()->getIsPluginMode();
}

void AudioDevice::restartAudioDeviceIfNeeded()
{
    devices()->restartAudioDeviceIfNeeded();
}

std::string AudioDevice::setupAudioDevice()
{
    return devices()->setupAudioDevice();
}

std::vector<std::string> AudioDevice::getAvailableDeviceTypes()
{
    return devices()->getAvailableDeviceTypes();
}

std::string AudioDevice::getCurrentAudioDeviceType()
{
    return devices()->getCurrentAudioDeviceType();
}

void AudioDevice::setCurrentAudioDeviceType(const std::string &type)
{
    devices()->setCurrentAudioDeviceType(type);
}

std::vector<std::string> AudioDevice::getAllInputAudioDeviceNames()
{
    return devices()->getAllInputAudioDeviceNames();
}

std::vector<std::string> AudioDevice::getAllOutputAudioDeviceNames()
{
    return devices()->getAllOutputAudioDeviceNames();
}

std::string AudioDevice::getCurrentOutputAudioDeviceName()
{
    return devices()->getCurrentOutputAudioDeviceName();
}

std::string AudioDevice::getCurrentInputAudioDeviceName()
{
    return devices()->getCurrentInputAudioDeviceName();
}

std::string AudioDevice::setCurrentOutputAudioDevice(const std::string &name)
{
    return devices()->setCurrentOutputAudioDevice(name);
}

std::string AudioDevice::setCurrentInputAudioDevice(const std::string &name)
{
    return devices()->setCurrentInputAudioDevice(name);
}

bool AudioDevice::hasControlPanel()
{
    return devices()->hasControlPanel();
}

void AudioDevice::showControlPanel()
{
    devices()->showControlPanel();
}

bool AudioDevice::hasSeparateInputsAndOutputs()
{
    return devices()->hasSeparateInputsAndOutputs();
}

std::vector<double> AudioDevice::getAvailableSampleRates()
{
    return devices()->getAvailableSampleRates();
}

double AudioDevice::getCurrentDeviceSampleRate()
{
    return devices()->getCurrentDeviceSampleRate();
}

void AudioDevice::setCurrentDeviceSampleRate(double sampleRate)
{
    devices()->setCurrentDeviceSampleRate(sampleRate);
}

std::vector<std::string> AudioDevice::getAllOutputChannelsNames()
{
    return devices()->getAllOutputChannelsNames();
}

int AudioDevice::getCurrentOutputChannelsIndex()
{
    return devices()->getCurrentOutputChannelsIndex();
}

void AudioDevice::setCurrentOutputChannelsIndex(int index)
{
    devices()->setCurrentOutputChannelsIndex(index);
}

std::vector<std::string> AudioDevice::getAllInputChannelsNames()
{
    return devices()->getAllInputChannelsNames();
}

int AudioDevice::getCurrentInputChannelsIndex()
{
    return devices()->getCurrentInputChannelsIndex();
}

void AudioDevice::setCurrentInputChannelsIndex(int index)
{
    devices()->setCurrentInputChannelsIndex(index);
}

std::vector<int> AudioDevice::getAvailableSamplesPerBlock()
{
    return devices()->getAvailableSamplesPerBlock();
}

void AudioDevice::setSamplesPerBlock(int samples)
{
    devices()->setSamplesPerBlock(samples);
}

int AudioDevice::getSamplesPerBlock()
{
    return devices()->getSamplesPerBlock();
}

int AudioDevice::getDeviceBitDepth()
{
    return devices()->getDeviceBitDepth();
}

void AudioDevice::registerDeviceChangedHandler(std::function<void()> handler)
{
    AudioDeviceManager::registerDeviceChangedHandler(std::move(handler));
}

void AudioDevice::registerDeviceSetupResultHandler(std::function<void(std::string)> handler)
{
    AudioDeviceManager::registerDeviceSetupResultHandler(std::move(handler));
}

} // namespace qov
