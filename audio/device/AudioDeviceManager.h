#pragma once

#include "HandlerSlot.h"
#include "device/AudioDeviceListener.h"
#include "device/JuceDeviceManager.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

    // --- sleeping while idle
    // An open device wakes its thread for every block even when all it carries is silence.
    // Once the output callback has found the engine idle this long (transport stopped, no
    // take, no monitoring, nothing sounding), the devices are closed until something needs
    // them. Ten seconds: a pause between edits and the next listen keeps the device open (a
    // reopen costs a driver start), while a studio left alone stops waking soon after.
    static constexpr double kIdleSecondsBeforeSleep = 10.0;
    // Any thread. Tests shorten the delay; 0 or less: the default.
    void setIdleSecondsBeforeSleep(double seconds);
    double getIdleSecondsBeforeSleep() const { return m_idleSecondsBeforeSleep.load(); }
    // Any thread, the device threads included: changes with every wake request, so that an
    // idle stretch that began before one is not taken for idle.
    std::uint64_t getWakeStamp() const { return m_wakeStamp.load(std::memory_order_acquire); }
    // The output device's thread (never waits or allocates): the engine has been idle for the
    // delay since wakeStamp was current. The message thread closes the devices unless a wake
    // request came in between.
    void requestSleep(std::uint64_t wakeStamp);
    // Any thread but an audio thread; a wake request either way. wake returns with the
    // devices reopened and started as they were; wakeSoon queues that and returns at once
    // (for calls that must not wait for a driver start: the first block after it carries
    // what they asked for).
    void wake();
    void wakeSoon();
    // Any thread.
    bool isAsleep() const { return m_isAsleep.load(); }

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
    // Message thread.
    void sleepNow(std::uint64_t wakeStamp);
    void wakeNow();
    // Any thread: counts a wake request; whether the devices sleep (or are about to).
    bool noteWakeRequest();

    // A device closed while the engine sleeps, with what it needs to open as it was.
    struct SleepingDevice
    {
        juce::AudioDeviceManager *manager = nullptr;
        juce::AudioIODevice *device = nullptr;
        juce::AudioIODeviceCallback *callback = nullptr;
        juce::BigInteger inputs;
        juce::BigInteger outputs;
        double sampleRate = 0.0;
        int bufferSize = 0;
        bool wasPlaying = false;
    };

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

    std::atomic<double> m_idleSecondsBeforeSleep {kIdleSecondsBeforeSleep};
    // m_sleepMutex orders a wake request against the decision to sleep: either the sleep
    // sees the new stamp and stays awake, or the request sees the sleep and wakes after it.
    std::mutex m_sleepMutex;
    std::atomic<std::uint64_t> m_wakeStamp {0};
    std::atomic<bool> m_isAsleep {false};
    // Message thread: set while wakeNow starts the devices again (their start is no change).
    std::atomic<bool> m_isWaking {false};
    // Set by the teardown: a sleep request still on its way finds nothing to close.
    std::atomic<bool> m_isTornDown {false};
    std::vector<SleepingDevice> m_sleeping; // message thread
};

} // namespace qov
