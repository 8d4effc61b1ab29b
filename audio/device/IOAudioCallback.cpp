#include "device/IOAudioCallback.h"

#include "DebugLog.h"
#include "device/AudioDeviceManager.h"
#include "device/InputAudioCallback.h"
#include "device/OutputAudioCallback.h"

namespace qov {

void IOAudioCallback::audioDeviceIOCallbackWithContext(const float *const *inputChannelData,
    int numInputChannels, float *const *outputChannelData, int numOutputChannels, int numSamples,
    const juce::AudioIODeviceCallbackContext &context)
{
    const juce::ScopedTryLock guard(m_lock);
    AudioDeviceManager *manager = AudioDeviceManager::sharedManager();
    OutputAudioCallback *output = guard.isLocked() ? manager->getOutputAudioCallback() : nullptr;
    if (output == nullptr) {
        // Silence rather than whatever the driver left in the buffers.
        for (int c = 0; c < numOutputChannels && outputChannelData != nullptr; ++c)
            if (outputChannelData[c] != nullptr && numSamples > 0)
                juce::FloatVectorOperations::clear(outputChannelData[c], numSamples);
        if (!guard.isLocked())
            return;
    }
    // The input side reads the input channels, the output side writes the output channels.
    if (InputAudioCallback *input = manager->getInputAudioCallback())
        input->audioDeviceIOCallbackWithContext(inputChannelData, numInputChannels,
            outputChannelData, numOutputChannels, numSamples, context);
    if (output != nullptr)
        output->audioDeviceIOCallbackWithContext(inputChannelData, numInputChannels,
            outputChannelData, numOutputChannels, numSamples, context);
}

void IOAudioCallback::audioDeviceAboutToStart(juce::AudioIODevice *device)
{
    AudioDeviceManager *manager = AudioDeviceManager::sharedManager();
    if (InputAudioCallback *input = manager->getInputAudioCallback())
        input->audioDeviceAboutToStart(device);
    if (OutputAudioCallback *output = manager->getOutputAudioCallback())
        output->audioDeviceAboutToStart(device);
}

void IOAudioCallback::audioDeviceStopped()
{
    AudioDeviceManager *manager = AudioDeviceManager::sharedManager();
    if (InputAudioCallback *input = manager->getInputAudioCallback())
        input->audioDeviceStopped();
    if (OutputAudioCallback *output = manager->getOutputAudioCallback())
        output->audioDeviceStopped();
}

void IOAudioCallback::audioDeviceError(const juce::String &errorMessage)
{
    QOV_SDK_LOG << "errorMessage: " << errorMessage;
    AudioDeviceManager *manager = AudioDeviceManager::sharedManager();
    if (InputAudioCallback *input = manager->getInputAudioCallback())
        input->audioDeviceError(errorMessage);
    if (OutputAudioCallback *output = manager->getOutputAudioCallback())
        output->audioDeviceError(errorMessage);
}

} // namespace qov
