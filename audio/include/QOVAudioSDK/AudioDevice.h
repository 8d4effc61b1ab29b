#pragma once

#include "QOVAudioSDK/QOVAudioExport.h"

#include <functional>
#include <string>
#include <vector>

namespace qov {

// The engine's sound-device interface: static functions only, no state of its own.
//
// Register both handlers, then call setupAudioDevice once; queries and settings afterwards.
// Any application thread may call any function; the engine carries the call over to its own
// device thread and waits for it. Without a device the queries give defaults (empty lists,
// index -1, rate 48000, block size 1024, bit depth 0, no control panel). Error texts are
// empty on success. Handlers run on the engine's notifier thread and must return quickly;
// they may call back into this interface.
class QOV_AUDIO_API AudioDevice
{
public:
    AudioDevice() = delete;

    // DAW bridge: in plug-in mode the device stays silent and the bridge's blocks render.
    static void setIsPluginMode(bool on);
    static bool getIsPluginMode();

    static void restartAudioDeviceIfNeeded();
    // Returns "" at once; the set-up result reaches the set-up handler.
    static std::string setupAudioDevice();

    static std::vector<std::string> getAvailableDeviceTypes();
    static std::string getCurrentAudioDeviceType();
    static void setCurrentAudioDeviceType(const std::string &type);
    static std::vector<std::string> getAllInputAudioDeviceNames();
    static std::vector<std::string> getAllOutputAudioDeviceNames();
    static std::string getCurrentOutputAudioDeviceName();
    static std::string getCurrentInputAudioDeviceName();
    static std::string setCurrentOutputAudioDevice(const std::string &name);
    static std::string setCurrentInputAudioDevice(const std::string &name);
    static bool hasControlPanel();
    static void showControlPanel();
    static bool hasSeparateInputsAndOutputs();
    static std::vector<double> getAvailableSampleRates();
    static double getCurrentDeviceSampleRate();
    static void setCurrentDeviceSampleRate(double sampleRate);
    // Output channels in pairs ("L/R"); the index is a pair index, -1 for none.
    static std::vector<std::string> getAllOutputChannelsNames();
    static int getCurrentOutputChannelsIndex();
    static void setCurrentOutputChannelsIndex(int index);
    // Input channels one by one; the index is a channel index, -1 for none.
    static std::vector<std::string> getAllInputChannelsNames();
    static int getCurrentInputChannelsIndex();
    static void setCurrentInputChannelsIndex(int index);
    static std::vector<int> getAvailableSamplesPerBlock();
    static void setSamplesPerBlock(int samples);
    static int getSamplesPerBlock();
    static int getDeviceBitDepth();

    // A device was opened, closed, started or changed.
    static void registerDeviceChangedHandler(std::function<void()> handler);
    // The outcome of setupAudioDevice: "" or the error text.
    static void registerDeviceSetupResultHandler(std::function<void(std::string)> handler);
};

} // namespace qov
