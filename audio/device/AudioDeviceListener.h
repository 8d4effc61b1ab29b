#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

namespace qov {

// Connects one JUCE device manager's change messages back to the engine's device manager.
class AudioDeviceListener : public juce::ChangeListener, public juce::AudioIODeviceType::Listener
{
public:
    using Handler = std::function<void(juce::ChangeBroadcaster *)>;

    ~AudioDeviceListener() override = default;

    // Message thread.
    void changeListenerCallback(juce::ChangeBroadcaster *source) override;
    void audioDeviceListChanged() override;

    // Message thread, before the listener is added to its manager.
    void registerDeviceChangeHandler(Handler handler);

private:
    Handler m_deviceChangeHandler;
};

} // namespace qov
