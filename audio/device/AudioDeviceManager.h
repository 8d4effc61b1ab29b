#pragma once

#include "HandlerSlot.h"
#include "device/AudioDeviceListener.h"
#include "device/JuceDeviceManager.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qov {

class InputAudioCallback;
class OutputAudioCallback;
class IOAudioCallback;

// The process-wide owner of the sound devices: an output and an input manager (separate
// mode) and a general manager for one combined device (general mode, while the "ASIO" type
// is chosen). The main manager and device are the general ones in general mode, the output
// ones otherwise.
//
// Threads: the JUCE managers are not thread-safe; every operation that touches them runs on
// the engine's message thread (EngineMessageThread), called there at once or handed over and
// waited for. Handlers run on the engine's notifier thread.
class AudioDeviceManager
{
public:
    // Any thread. Built on first use; opens no device. Builds the recorder (its writer thread)
    // first, so that it outlives the devices at exit.
    static AudioDeviceManager *sharedManager();

    AudioDeviceManager();
    // Process exit: listeners removed, callbacks removed, devices closed, callbacks deleted.
    ~AudioDeviceManager();
    AudioDeviceManager(const AudioDeviceManager &) = delete;
    AudioDeviceManager &operator=(const AudioDeviceManager &) = delete;

    // Message thread only, for what they return.
    juce::AudioDeviceManager &getInputDeviceManager() { return *m_inputDeviceManager; }
    juce::AudioDeviceManager &getOutputDeviceManager() { return *m_outputDeviceManager; }
    juce::AudioDeviceManager &getGeneralDeviceManager() { return *m_generalDeviceManager; }
    // Any thread. The callbacks live as long as the manager.
    InputAudioCallback *getInputAudioCallback() { return m_inputAudioCallback.get(); }
    OutputAudioCallback *getOutputAudioCallback() { return m_outputAudioCallback.get(); }
    IOAudioCallback *getGeneralAudioCallback() { return m_generalAudioCallback.get(); }

    // Any thread.
    bool getIsGeneralMode() const { return m_isGeneralMode.load(); }
    void setIsRealTimeResampling(bool on) { m_isRealTimeResampling.store(on); }
    bool getIsRealTimeResampling() const { return m_isRealTimeResampling.load(); }
    bool hasMicrophonePermission() const;

    // --- set-up and watching
    // Any thread. Queues the set-up task on the message thread and returns "" at once; the
    // outcome ("" or the first failing initialisation's error) reaches the set-up handler.
    std::string setupAudioDevice();
    // Any thread; run on the message thread. Return the error text, "" on success.
    std::string initialiseInputDevice(const juce::String &preferredName);
    std::string initialiseOutputDevice(const juce::String &preferredName);
    std::string initialiseGeneralDevice(const juce::String &preferredName);
    // Device start (any thread): queues checkAudioDeviceSync and dumpDeviceInfo on the
    // message thread and reports a device change.
    void onDeviceStarted();
    // Message thread.
    void checkAudioDeviceSync();
    void changeListenerCallback(juce::ChangeBroadcaster *source);
    // Any thread; run on the message thread.
    void restartOutputDevicePlay();
    void restartAudioDeviceIfNeeded();
    void dumpDeviceInfo();
    static juce::String getListOfActiveBits(const juce::BigInteger &bits);

    // Application thread, before the first setupAudioDevice. Handlers run on the notifier
    // thread; an empty function clears.
    static void registerDeviceChangedHandler(std::function<void()> handler);
    static void registerDeviceSetupResultHandler(std::function<void(std::string)> handler);
    static HandlerSlot<void()> g_deviceChangeCallback;
    static HandlerSlot<void(std::string)> g_deviceSetupCallback;

    // --- queries and settings: any thread; run on the message thread
    std::vector<std::string> getAvailableDeviceTypes();
    std::string getCurrentAudioDeviceType();
    void setCurrentAudioDeviceType(const std::string &type);
    std::vector<std::string> getAllOutputAudioDeviceNames();
    std::vector<std::string> getAllInputAudioDeviceNames();
    std::string getCurrentOutputAudioDeviceName();
    std::string getCurrentInputAudioDeviceName();
    std::string setCurrentOutputAudioDevice(const std::string &name);
    std::string setCurrentInputAudioDevice(const std::string &name);
    bool hasControlPanel();
    void showControlPanel();
    bool hasSeparateInputsAndOutputs();
    std::vector<double> getAvailableSampleRates();
    double getCurrentDeviceSampleRate();
    void setCurrentDeviceSampleRate(double sampleRate);
    std::vector<std::string> getAllOutputChannelsNames();
    int getCurrentOutputChannelsIndex();
    void setCurrentOutputChannelsIndex(int pairIndex);
    std::vector<std::string> getAllInputChannelsNames();
    int getCurrentInputChannelsIndex();
    void setCurrentInputChannelsIndex(int channelIndex);
    std::vector<int> getAvailableSamplesPerBlock();
    void setSamplesPerBlock(int samples);
    int getSamplesPerBlock();
    int getDeviceBitDepth();

private:
    // Message thread.
    juce::AudioDeviceManager &mainManager();
    juce::AudioDeviceManager &inputSideManager();
    juce::AudioIODevice *mainDevice();
    std::string initialiseDevice(juce::AudioDeviceManager &manager, int inputChannels,
        int outputChannels, bool selectDefaultOnFailure, const juce::String &preferredName,
        juce::AudioIODeviceCallback *callback, AudioDeviceListener &listener);
    static std::string applySetup(
        juce::AudioDeviceManager &manager, const juce::AudioDeviceManager::AudioDeviceSetup &setup);
    void setInputDeviceSampleRate(double sampleRate);
    void setOutputDeviceSampleRate(double sampleRate);
    void tearDown();

    // Owned through pointers so that the teardown can destroy them on the message thread.
    std::unique_ptr<JuceDeviceManager> m_inputDeviceManager;
    std::unique_ptr<JuceDeviceManager> m_outputDeviceManager;
    std::unique_ptr<JuceDeviceManager> m_generalDeviceManager;
    std::unique_ptr<AudioDeviceListener> m_inputListener;
    std::unique_ptr<AudioDeviceListener> m_outputListener;
    std::unique_ptr<AudioDeviceListener> m_generalListener;
    std::atomic<bool> m_isGeneralMode {false};
    std::atomic<bool> m_isRealTimeResampling {true};
    std::unique_ptr<InputAudioCallback> m_inputAudioCallback;
    std::unique_ptr<OutputAudioCallback> m_outputAudioCallback;
    std::unique_ptr<IOAudioCallback> m_generalAudioCallback;
};

} // namespace qov
