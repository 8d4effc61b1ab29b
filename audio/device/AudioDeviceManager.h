#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <string>

namespace qov {

// The process-wide owner of the sound devices: an output and an input manager (separate
// mode) and a general manager for one combined device (general mode).
//
// Devices are not opened yet: every manager stays without a device, and set-up and restart
// requests do nothing.
class AudioDeviceManager
{
public:
    // Any thread. Built on first use; opens no device.
    static AudioDeviceManager *sharedManager();

    AudioDeviceManager() = default;
    AudioDeviceManager(const AudioDeviceManager &) = delete;
    AudioDeviceManager &operator=(const AudioDeviceManager &) = delete;

    // Any thread.
    juce::AudioDeviceManager &getInputDeviceManager() { return m_inputDeviceManager; }
    juce::AudioDeviceManager &getOutputDeviceManager() { return m_outputDeviceManager; }
    juce::AudioDeviceManager &getGeneralDeviceManager() { return m_generalDeviceManager; }

    // Any thread.
    bool getIsGeneralMode() const { return m_isGeneralMode.load(); }
    void setIsRealTimeResampling(bool on) { m_isRealTimeResampling.store(on); }
    bool getIsRealTimeResampling() const { return m_isRealTimeResampling.load(); }

    // Application thread. Returns an error text, empty on success.
    std::string setupAudioDevice();
    // Application thread.
    void restartOutputDevicePlay();
    void restartAudioDeviceIfNeeded();

private:
    juce::AudioDeviceManager m_inputDeviceManager;
    juce::AudioDeviceManager m_outputDeviceManager;
    juce::AudioDeviceManager m_generalDeviceManager;
    std::atomic<bool> m_isGeneralMode {false};
    std::atomic<bool> m_isRealTimeResampling {true};
};

} // namespace qov
