// Uses only the public headers and libQOVAudioSDK.so, as the program does. The test main
// lists only the virtual device type, whose default device is "Virtual Device".
#include "QOVAudioSDK/AudioDevice.h"

#include "sdk/SdkDeviceSetup.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Device = qov::AudioDevice;

TEST(AudioDeviceSdk, SetUpOpensTheVirtualDevice)
{
    StdoutCapture capture;
    EXPECT_EQ(sdktest::setUpDevices(), std::optional<std::string>(""));
    // Queries wait behind the work the device start queued, the device report included.
    const std::string name = Device::getCurrentOutputAudioDeviceName();
    const std::string log = capture.text();

    EXPECT_EQ(name, "Virtual Device");
    EXPECT_NE(log.find("\ncurrent audio device: \"Virtual Device\"\n"), std::string::npos) << log;

    const std::vector<std::string> types = Device::getAvailableDeviceTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), "Virtual"), types.end());
    EXPECT_EQ(Device::getCurrentAudioDeviceType(), "Virtual");
    EXPECT_EQ(Device::getAllOutputAudioDeviceNames(), std::vector<std::string> {"Virtual Device"});
    EXPECT_EQ(Device::getCurrentInputAudioDeviceName(), "Virtual Device");
    EXPECT_EQ(Device::getAllOutputChannelsNames(), std::vector<std::string> {"Output 1/Output 2"});
    EXPECT_EQ(Device::getCurrentOutputChannelsIndex(), 0);
    EXPECT_EQ(
        Device::getAllInputChannelsNames(), (std::vector<std::string> {"Input 1", "Input 2"}));
    EXPECT_EQ(Device::getCurrentInputChannelsIndex(), 0);
    EXPECT_EQ(Device::getSamplesPerBlock(), 512);
    EXPECT_EQ(Device::getDeviceBitDepth(), 24);
    const std::vector<double> rates = Device::getAvailableSampleRates();
    EXPECT_NE(
        std::find(rates.begin(), rates.end(), Device::getCurrentDeviceSampleRate()), rates.end());
    EXPECT_EQ(Device::setCurrentOutputAudioDevice("Nope"), "no current device: Nope");
}

TEST(AudioDeviceSdk, PluginModeRoundTrip)
{
    Device::setIsPluginMode(true);
    EXPECT_TRUE(Device::getIsPluginMode());
    Device::setIsPluginMode(false);
    EXPECT_FALSE(Device::getIsPluginMode());
}

} // namespace
