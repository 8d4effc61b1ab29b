/*
 * Passes a DAW bridge block on to the shared device manager's output callback; with no such
 * callback, or outside plug-in mode, it returns without touching left and right.
 */
#include "device/PluginAudioCallback.h"

#include "device/AudioDeviceManager.h"
#include "device/OutputAudioCallback.h"

namespace qov {

void PluginAudioCallback::pluginAudioCallBack(std::int64_t startSample, std::int64_t sampleCount,
    double sampleRate, float *left, float *right)
{
    OutputAudioCallback *output = AudioDeviceManager::sharedManager()->getOutputAudioCallback();
    if (output != nullptr && output->getIsPluginMode())
        output->pluginAudioPlaybackCallback(startSample, sampleCount, sampleRate, left, right);
}

} // namespace qov
