#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qov {

class VirtualAudioIODevice;
namespace VirtualDevices {
VirtualAudioIODevice *findOpenDevice(const std::string &deviceName);
} // namespace VirtualDevices

// One scripted sound device of the "Virtual" device type.
struct VirtualDeviceDescription
{
    std::string name;
    // Channel names; a device without input channels is not listed as an input device, one
    // without output channels not as an output device.
    std::vector<std::string> inputChannelNames;
    std::vector<std::string> outputChannelNames;
    std::vector<double> sampleRates {44100.0, 48000.0, 96000.0};
    std::vector<int> bufferSizes {128, 256, 512, 1024};
    double defaultSampleRate = 48000.0;
    int defaultBufferSize = 512;
    int bitDepth = 24;
    bool hasControlPanel = false;
};

// A sound device of the "Virtual" type (or of a test type registered under another name).
// Opening it checks the request against its description; started, it calls its callback
// from a driver thread at real-time pace, or only when step() is called (manual stepping).
// Input channels deliver injected samples, then silence; output can be captured.
class VirtualAudioIODevice : public juce::AudioIODevice
{
public:
    VirtualAudioIODevice(const juce::String &typeName, const VirtualDeviceDescription &output,
        const VirtualDeviceDescription &input);
    ~VirtualAudioIODevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open(const juce::BigInteger &inputChannels, const juce::BigInteger &outputChannels,
        double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start(juce::AudioIODeviceCallback *callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    bool hasControlPanel() const override;
    bool showControlPanel() override;

    // Tests, manual stepping only: runs `blocks` device blocks on the calling thread (the
    // callback's audioDeviceIOCallbackWithContext with the open channels and buffer size).
    // Returns the blocks run: 0 when not started or not in manual stepping, fewer when the
    // callback stops the device.
    int step(int blocks = 1);

    // Tests, any thread. Appends samples that input channel `channel` (an index among the
    // device's input channels) delivers in the next blocks; silence once they are used up.
    void injectInput(int channel, const std::vector<float> &samples);

    // Tests, any thread. Starts collecting what the callback writes into the output
    // channels (room for reserveSamples per channel is made now, so the driver never
    // allocates for it); false stops and keeps what was collected.
    void setCapturing(bool on, int reserveSamples = 0);
    // Tests, any thread. What output channel `channel` received while capturing; cleared.
    std::vector<float> takeCapturedOutput(int channel);

    // Any thread. Blocks run since the last start.
    std::int64_t getBlockCount() const { return m_blockCount.load(); }

private:
    friend class VirtualAudioIODeviceType;
    friend VirtualAudioIODevice *VirtualDevices::findOpenDevice(const std::string &);
    class Driver;
    void runBlock(juce::AudioIODeviceCallback &callback);
    bool hasOutputSide() const { return m_outputName.isNotEmpty(); }
    bool hasInputSide() const { return m_inputName.isNotEmpty(); }

    juce::String m_outputName;
    juce::String m_inputName;
    VirtualDeviceDescription m_output;
    VirtualDeviceDescription m_input;

    // open/close/start/stop against the driver and step(). The getters never take it: a
    // callback may call them from inside a stepped block. Recursive: the callback may also
    // stop or close the device from inside a stepped block.
    std::recursive_mutex m_stateMutex;
    std::atomic<bool> m_isOpen {false};
    std::atomic<bool> m_isPlaying {false};
    std::mutex m_errorMutex; // m_lastError
    juce::AudioIODeviceCallback *m_callback = nullptr;
    juce::BigInteger m_activeInputs;
    juce::BigInteger m_activeOutputs;
    double m_sampleRate = 0.0;
    int m_bufferSize = 0;
    juce::String m_lastError;
    std::unique_ptr<Driver> m_driver;
    // A driver stopped from inside its own block: it ends after that block and is joined by
    // the next stop (start, open and close stop first) from another thread.
    std::unique_ptr<Driver> m_stoppedDriver;
    std::atomic<std::int64_t> m_blockCount {0};

    std::mutex m_ioMutex; // injected input and captured output
    std::vector<std::vector<float>> m_injected;
    std::vector<std::size_t> m_injectedRead;
    bool m_capturing = false;
    std::vector<std::vector<float>> m_captured;
    juce::AudioBuffer<float> m_inputScratch;
    juce::AudioBuffer<float> m_outputScratch;
    // Per open: the device channel behind each active channel, and the callback's pointers.
    std::vector<int> m_activeInputIndex;
    std::vector<int> m_activeOutputIndex;
    std::vector<const float *> m_inputPointers;
    std::vector<float *> m_outputPointers;
    bool m_manual = false; // started under manual stepping
};

// The "Virtual" device type: lists the scripted devices of its type name. Every JUCE device
// manager of the engine registers one after the platform's types (see JuceDeviceManager).
class VirtualAudioIODeviceType : public juce::AudioIODeviceType
{
public:
    static constexpr const char *kTypeName = "Virtual";

    explicit VirtualAudioIODeviceType(const juce::String &typeName = kTypeName);
    ~VirtualAudioIODeviceType() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames(bool wantInputNames = false) const override;
    int getDefaultDeviceIndex(bool forInput) const override;
    int getIndexOfDevice(juce::AudioIODevice *device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice *createDevice(
        const juce::String &outputDeviceName, const juce::String &inputDeviceName) override;

    // Message thread. Rescans and tells the type's listeners (the JUCE managers) that the
    // device list changed.
    void broadcastDeviceListChange();

private:
    std::vector<VirtualDeviceDescription> m_devices; // as of the last scan
    bool m_hasScanned = false;
};

// The script of the virtual device types, process-wide. The engine itself never calls the
// setters; the engine's tests do (the shared library does not export them).
namespace VirtualDevices {

// Any thread. Replaces the devices that every live and future type object named typeName
// lists, then has every live one rescan and broadcast a device list change on the message
// thread. Before any script, "Virtual" lists one device "Virtual Device" with inputs
// "Input 1"/"Input 2" and outputs "Output 1"/"Output 2" (48000 Hz, 512 samples).
void setDevices(const std::string &typeName, std::vector<VirtualDeviceDescription> devices);
std::vector<VirtualDeviceDescription> getDevices(const std::string &typeName);

// Whether the type named typeName keeps separate input and output devices (default true).
void setHasSeparateInputsAndOutputs(const std::string &typeName, bool separate);
bool hasSeparateInputsAndOutputs(const std::string &typeName);

// Any thread. The next `count` opens of the device named deviceName fail with error (the
// text JUCE's manager returns for the failing set-up). 0 clears.
void failNextOpens(const std::string &deviceName, int count,
    const std::string &error = "virtual device failed to open");

// Any thread. Manual stepping: devices started from now on run only through step(). Off
// (the default): a driver thread calls them at real-time pace.
void setManualStepping(bool manual);
bool isManualStepping();

// Any thread, before the engine's JUCE managers first scan their types (at start-up).
// Adds a further virtual type named typeName to every manager, after "Virtual" (the
// engine's tests add one named "ASIO" to drive general mode).
void addTestTypeName(const std::string &typeName);
std::vector<std::string> testTypeNames();

// Any thread. The open device named deviceName, or null. A device stays valid while its
// JUCE manager keeps it: only while no set-up change can run.
VirtualAudioIODevice *findOpenDevice(const std::string &deviceName);

// Any thread. Whether the platform's device types are left out, so that only the virtual
// ones are listed: the environment variable QOV_AUDIO_DEVICE_TYPE is "Virtual".
bool isForced();

// Tests, any thread. Back to the defaults above (devices, separate flag, failures, manual
// stepping off); test type names stay.
void resetScript();

} // namespace VirtualDevices

} // namespace qov
