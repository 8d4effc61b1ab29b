/*
 * Drives the device manager against scripted virtual devices and checks what it opens, selects,
 * logs and returns. Fixture tests work on the manager that the support class hands out. They
 * replace the device list with script() where the default will not do, run the set-up, and compare
 * getters, JUCE device objects and captured standard output with the expected values. Device
 * objects are read through EngineMessageThread::call, so the reads happen on the thread that
 * changes them. A device change also queues change messages whose handling can alter the devices
 * again; Support::settle() marks the points where a test lets that work finish.
 */
#include "support/DeviceTestSupport.h"
#include "support/StdoutCapture.h"

#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "device/AudioDeviceManager.h"
#include "record/AudioRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qov {
namespace {

using Support = DeviceTestSupport;

bool contains(const std::string &text, const std::string &piece)
{
    return text.find(piece) != std::string::npos;
}

// Gives the active output channels as comma-separated numbers, "0,1" for the first stereo pair.
// The device is dereferenced unchecked, so it must not be null.
std::string activeOutputs(juce::AudioIODevice *device)
{
    // The JUCE string is converted inside the lambda, so only a std::string travels back to the
    // calling thread.
    return EngineMessageThread::call([device] {
        return AudioDeviceManager::getListOfActiveBits(device->getActiveOutputChannels())
            .toStdString();
    });
}

// Asks the device itself for its rate, which lets a test check the input side separately from
// getCurrentDeviceSampleRate(). The device must not be null.
double rateOf(juce::AudioIODevice *device)
{
    return EngineMessageThread::call([device] { return device->getCurrentSampleRate(); });
}

// Number of threads in this process as the Linux kernel reports it, or -1 when the status file
// cannot be read or has no such line.
int threadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // "Threads:" is 8 characters long, so substr(8) leaves the tab and the number, and stoi skips
    // the tab: "Threads:\t5" gives 5.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

class AudioDeviceManagerTest : public DeviceTest
{
protected:
    // A plain pointer that the fixture does not delete. GoogleTest builds a new fixture object for
    // each test, so the pointer is fetched again each time.
    AudioDeviceManager *devices = Support::devices();

    // Looks the device up on every call instead of caching it, because a type switch or a close
    // can take the device away. Null means that this side has no current device.
    juce::AudioIODevice *outputDevice()
    {
        return Support::currentDevice(devices->getOutputDeviceManager());
    }
    juce::AudioIODevice *inputDevice()
    {
        return Support::currentDevice(devices->getInputDeviceManager());
    }
    // The single device that serves input and output in general mode. In separate mode the tests
    // expect null here.
    juce::AudioIODevice *generalDevice()
    {
        return Support::currentDevice(devices->getGeneralDeviceManager());
    }

    // Replaces the default virtual devices. Call it before the set-up, which opens what is listed
    // at that moment. The list is passed on by address, and the braced lists used by the tests
    // live only until this call returns.
    void script(const std::vector<VirtualDeviceDescription> &devicesToList)
    {
        Support::reset(&devicesToList);
    }
};

// --- life -----------------------------------------------------------------------------------

TEST_F(AudioDeviceManagerTest, BuildingAManagerOpensNothingAndStartsNoThread)
{
    const int before = threadCount();
    // Without this check two failed reads would compare as -1 == -1 and the test would pass
    // without having counted anything.
    ASSERT_GT(before, 0);
    auto manager = std::make_unique<AudioDeviceManager>();
    EXPECT_EQ(threadCount(), before);
    EXPECT_NE(manager->getOutputAudioCallback(), nullptr);
    EXPECT_NE(manager->getInputAudioCallback(), nullptr);
    EXPECT_NE(manager->getGeneralAudioCallback(), nullptr);
    EXPECT_FALSE(manager->getIsGeneralMode());
    EXPECT_TRUE(manager->getIsRealTimeResampling());
    EXPECT_EQ(Support::currentDevice(manager->getOutputDeviceManager()), nullptr);
    manager.reset(); // torn down on the message thread
}

// The device threads reach the recorder until the manager's teardown stops them, so the
// recorder has to outlive the manager at process exit, whichever was asked for first.
TEST(AudioDeviceManagerDeathTest, RecorderOutlivesTheManagerAtExit)
{
    // The threadsafe style runs the test binary again for the child process, so singletons built
    // by earlier tests do not exist there and the statement below decides the order of
    // construction.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit handlers and static destructors run in reverse order of registration. The manager is
    // built first, then the handler is registered, then the recorder is asked for. A recorder that
    // is destroyed in plain reverse order would be gone when the handler runs, the thread count
    // would be lower and the child would end with 4. Code 3 means the count was unchanged.
    EXPECT_EXIT(
        {
            static int threadsWithRecorder = 0;
            AudioDeviceManager::sharedManager();
            // Runs after the destructors of everything built from here on, and before the
            // manager's: the recorder's writer thread must still run then.
            std::atexit([] {
                // _Exit ends the process at once without running the remaining handlers, so code 4
                // reaches the parent. The expected count is a static because an atexit function
                // cannot capture anything.
                if (threadCount() != threadsWithRecorder)
                    std::_Exit(4);
            });
            AudioRecorder::shared();
            threadsWithRecorder = threadCount();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// --- set-up ---------------------------------------------------------------------------------

TEST_F(AudioDeviceManagerTest, SetUpOpensOutputAndInputInSeparateMode)
{
    // The capture has to start before the set-up, since the report checked below is written while
    // the devices start.
    StdoutCapture capture;
    ASSERT_EQ(Support::setUpDevices(), "");
    const std::string log = capture.text();

    ASSERT_NE(outputDevice(), nullptr);
    ASSERT_NE(inputDevice(), nullptr);
    EXPECT_EQ(generalDevice(), nullptr);
    EXPECT_FALSE(devices->getIsGeneralMode());
    EXPECT_EQ(activeOutputs(outputDevice()), "0,1");
    // The input starts with one channel only, although the default device has two, while the
    // output starts with a pair.
    EXPECT_EQ(EngineMessageThread::call([this] {
        return AudioDeviceManager::getListOfActiveBits(inputDevice()->getActiveInputChannels())
            .toStdString();
    }),
        "0");
    EXPECT_EQ(devices->getCurrentOutputAudioDeviceName(), "Virtual Device");
    EXPECT_EQ(devices->getCurrentInputAudioDeviceName(), "Virtual Device");
    // The post-start check writes the device report.
    EXPECT_TRUE(contains(log, "\ncurrent audio device: \"Virtual Device\"\n")) << log;
    EXPECT_TRUE(contains(log, "device is open: 1, is playing: 1\n")) << log;
}

// One set-up run with a device that refuses to open a given number of times.
struct SetupFailureCase
{
    // Names the device that refuses; it is not used when failures is 0. An empty expectedResult
    // stands for success, anything else is the exact error text that the set-up has to return.
    const char *failingDevice;
    int failures;
    const char *expectedResult;
    bool outputOpen;
    bool inputOpen;
};

class SetupFailureTest : public AudioDeviceManagerTest,
                         public ::testing::WithParamInterface<SetupFailureCase>
{
};

TEST_P(SetupFailureTest, ReportsTheFirstFailingInitialisation)
{
    // Output and input are two different devices here, so a refusal hits one side only and the
    // other side shows how far the set-up went.
    const SetupFailureCase &c = GetParam();
    script({Support::device("Out", {}, {"L", "R"}), Support::device("In", {"Mic"}, {})});
    if (c.failures > 0)
        VirtualDevices::failNextOpens(c.failingDevice, c.failures, "device refused");

    // With one refusal the first try uses it up and the second opens the device, so the result is
    // empty. With two refusals both tries fail and the device's own error text comes back.
    EXPECT_EQ(Support::setUpDevices(), c.expectedResult);
    EXPECT_EQ(outputDevice() != nullptr, c.outputOpen);
    EXPECT_EQ(inputDevice() != nullptr, c.inputOpen);
    EXPECT_EQ(generalDevice(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupFailureTest,
    ::testing::Values(SetupFailureCase {"", 0, "", true, true},
        // initialisation tries twice
        SetupFailureCase {"Out", 1, "", true, true},
        // input and general are not tried after the output failed
        SetupFailureCase {"Out", 2, "device refused", false, false},
        SetupFailureCase {"In", 2, "device refused", true, false}));

// Both handlers record which thread they run on, so the recorded value is the check itself.
TEST_F(AudioDeviceManagerTest, HandlersRunOnTheNotifierThread)
{
    // The handlers hold the recorders by shared_ptr, so a handler that stays registered after the
    // test body still has a valid object to write to.
    auto changes = std::make_shared<HandlerRecorder<bool>>();
    AudioDeviceManager::registerDeviceChangedHandler(
        [changes] { changes->add(EngineNotifier::isNotifierThread()); });
    auto results = std::make_shared<HandlerRecorder<bool>>();
    AudioDeviceManager::registerDeviceSetupResultHandler(
        [results](std::string) { results->add(EngineNotifier::isNotifierThread()); });

    // The result arrives twice: as the return value on this thread and through the handler. next()
    // gives an optional, so a missing call differs from a call on the wrong thread.
    EXPECT_EQ(devices->setupAudioDevice(), "");
    ASSERT_EQ(results->next(), std::optional<bool>(true));
    Support::settle();
    // A change message of a registered manager reports a device change.
    devices->setCurrentDeviceSampleRate(96000.0);
    // The change handler runs from a queued message, so the recorder is read only after that work
    // is done.
    Support::settle();
    // One rate change may be reported more than once, hence a lower bound and not an exact count.
    ASSERT_GE(changes->size(), 1u);
    EXPECT_EQ(changes->next(), std::optional<bool>(true));
}

// A handler may change the devices from the notifier thread; the input restart that closes a
// running take must not wait for that same thread.
TEST_F(AudioDeviceManagerTest, HandlerMayChangeTheDeviceWhileATakeRuns)
{
    // Two offered rates are needed so that the handler has another rate to switch to.
    script({Support::device("Virtual Device", {"Mic"}, {"L", "R"}, {44100.0, 48000.0})});
    ASSERT_EQ(Support::setUpDevices(), "");
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("handler-take.wav");
    // The take must be running before any device change, because closing it during the input
    // restart is the case under test.
    ASSERT_TRUE(AudioRecorder::shared()->startRecording(file));
    auto stops = std::make_shared<HandlerRecorder<bool>>();
    AudioRecorder::registerRecorderStoppedHandler([stops] { stops->add(true); });
    // The handler's own rate change is a device change too and can call the handler again. Without
    // this flag it would switch back and forth without end.
    auto changedOnce = std::make_shared<std::atomic<bool>>(false);
    AudioDeviceManager::registerDeviceChangedHandler([this, changedOnce] {
        // exchange returns the previous value: false on the first call, which does the change, and
        // true on later ones, which do nothing.
        if (!changedOnce->exchange(true)) {
            // Picks whichever of the two rates is not current, so this is a real change from
            // either start: 44100 becomes 48000 and 48000 becomes 44100.
            devices->setCurrentDeviceSampleRate(
                devices->getCurrentDeviceSampleRate() == 48000.0 ? 44100.0 : 48000.0);
        }
    });

    StdoutCapture capture;
    devices->setSamplesPerBlock(256); // the output's change message reports a change
    Support::settle();
    // The handler captures this fixture, so it has to be removed before the test ends and the
    // fixture is destroyed.
    AudioDeviceManager::registerDeviceChangedHandler({});
    AudioRecorder::registerRecorderStoppedHandler({});
    const std::string log = capture.text();
    ASSERT_TRUE(changedOnce->load());
    EXPECT_EQ(stops->next(), std::optional<bool>(true));
    EXPECT_FALSE(AudioRecorder::shared()->isRecording());
    // This text in the log would mean that a wait ran out of time, which is what a notifier thread
    // waiting for itself would lead to.
    EXPECT_FALSE(contains(log, "did not return in time")) << log;
    file.deleteFile();
}

// --- device types ---------------------------------------------------------------------------

TEST_F(AudioDeviceManagerTest, AsioSwitchesToGeneralModeAndBack)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    const std::vector<std::string> types = devices->getAvailableDeviceTypes();
    ASSERT_NE(std::find(types.begin(), types.end(), "ASIO"), types.end());

    // General mode replaces the two separate devices with one, so both of those become null and
    // the output and input names below come from the same device.
    devices->setCurrentAudioDeviceType("ASIO");
    Support::settle();
    EXPECT_TRUE(devices->getIsGeneralMode());
    EXPECT_EQ(outputDevice(), nullptr);
    EXPECT_EQ(inputDevice(), nullptr);
    ASSERT_NE(generalDevice(), nullptr);
    EXPECT_EQ(devices->getCurrentAudioDeviceType(), "ASIO");
    EXPECT_EQ(devices->getCurrentOutputAudioDeviceName(), "Virtual Device");
    EXPECT_EQ(devices->getCurrentInputAudioDeviceName(), "Virtual Device");
    EXPECT_EQ(
        devices->getAllInputChannelsNames(), (std::vector<std::string> {"Input 1", "Input 2"}));

    // The way back has to undo all of it: the general device goes away and both separate devices
    // are opened again without another set-up call.
    devices->setCurrentAudioDeviceType("Virtual");
    Support::settle();
    EXPECT_FALSE(devices->getIsGeneralMode());
    EXPECT_EQ(generalDevice(), nullptr);
    EXPECT_NE(outputDevice(), nullptr);
    EXPECT_NE(inputDevice(), nullptr);
    EXPECT_EQ(devices->getCurrentAudioDeviceType(), "Virtual");
}

TEST_F(AudioDeviceManagerTest, UnknownDeviceTypeChangesNothing)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    // Kept to compare the pointer afterwards; the same object shows that the refused type did not
    // lead to a new device.
    juce::AudioIODevice *before = outputDevice();

    StdoutCapture capture;
    devices->setCurrentAudioDeviceType("asio"); // the comparison is exact
    const std::string log = capture.text();

    EXPECT_TRUE(contains(log, "no current device type:asio\n")) << log;
    EXPECT_FALSE(devices->getIsGeneralMode());
    EXPECT_EQ(outputDevice(), before);
    EXPECT_EQ(devices->getCurrentAudioDeviceType(), "Virtual");
}

// --- device names ---------------------------------------------------------------------------

TEST_F(AudioDeviceManagerTest, NameSettersRefuseUnknownNames)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    StdoutCapture capture;
    // The setters report an unknown name through their return value, and the device that was open
    // stays current.
    EXPECT_EQ(devices->setCurrentOutputAudioDevice("Nope"), "no current device: Nope");
    EXPECT_EQ(devices->setCurrentInputAudioDevice("Nope"), "no current device: Nope");
    EXPECT_TRUE(contains(capture.text(), "no current device, current device type:Virtual\n"))
        << capture.text();
    EXPECT_EQ(devices->getCurrentOutputAudioDeviceName(), "Virtual Device");
}

TEST_F(AudioDeviceManagerTest, NameSettersKeepTheCurrentDeviceOpen)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    // The pointers from before the calls prove that setting the current name creates no new
    // device; comparing names alone would not show that.
    juce::AudioIODevice *output = outputDevice();
    juce::AudioIODevice *input = inputDevice();

    StdoutCapture capture;
    EXPECT_EQ(devices->setCurrentOutputAudioDevice("Virtual Device"), "");
    EXPECT_EQ(devices->setCurrentInputAudioDevice("Virtual Device"), "");
    const std::string log = capture.text();

    EXPECT_EQ(outputDevice(), output);
    EXPECT_EQ(inputDevice(), input);
    EXPECT_TRUE(contains(log, "no need change device: Virtual Device\n")) << log;
    EXPECT_TRUE(contains(log, "no need set already set name: Virtual Device\n")) << log;
}

TEST_F(AudioDeviceManagerTest, NameSettersSwitchDevices)
{
    // Both devices have inputs and outputs, so "Out B" is a valid name for the output setter and
    // for the input setter.
    script({Support::device("Out A", {"A in"}, {"L", "R"}),
        Support::device("Out B", {"B in"}, {"L", "R"})});
    ASSERT_EQ(Support::setUpDevices(), "");
    ASSERT_EQ(
        devices->getAllOutputAudioDeviceNames(), (std::vector<std::string> {"Out A", "Out B"}));
    // The set-up picks the first listed device, so the switch to "Out B" below is a real change.
    ASSERT_EQ(devices->getCurrentOutputAudioDeviceName(), "Out A");

    EXPECT_EQ(devices->setCurrentOutputAudioDevice("Out B"), "");
    EXPECT_EQ(devices->setCurrentInputAudioDevice("Out B"), "");
    EXPECT_EQ(devices->getCurrentOutputAudioDeviceName(), "Out B");
    EXPECT_EQ(devices->getCurrentInputAudioDeviceName(), "Out B");
    // The channel name differs between the two devices, so this shows that the input channels come
    // from the new device.
    EXPECT_EQ(devices->getAllInputChannelsNames(), (std::vector<std::string> {"B in"}));
}

TEST_F(AudioDeviceManagerTest, NameSetterOpensTheDeviceWhenNoneIsOpen)
{
    // Scanned, but nothing opened yet.
    EXPECT_FALSE(devices->getAllOutputAudioDeviceNames().empty());
    // Listing the names scans the devices but must not open one. The name setters then have to
    // open a device themselves, each for its own side.
    ASSERT_EQ(outputDevice(), nullptr);
    EXPECT_EQ(devices->setCurrentOutputAudioDevice("Virtual Device"), "");
    EXPECT_NE(outputDevice(), nullptr);
    EXPECT_EQ(devices->setCurrentInputAudioDevice("Virtual Device"), "");
    EXPECT_NE(inputDevice(), nullptr);
    Support::settle();
}

// Every set-up change is tried twice; the second error is the name setters' result.
TEST_F(AudioDeviceManagerTest, SetupChangesAreRetriedOnce)
{
    script({Support::device("Out A", {}, {"L", "R"}), Support::device("Out B", {}, {"L", "R"})});
    ASSERT_EQ(Support::setUpDevices(), "");

    // One refusal: the first try logs "ret: busy", the second opens the device and logs an empty
    // "ret2: ", and the setter returns that empty second result.
    VirtualDevices::failNextOpens("Out B", 1, "busy");
    {
        // Each half has its own capture, since both log "ret: busy" and a shared log would let the
        // first half satisfy the second.
        StdoutCapture capture;
        EXPECT_EQ(devices->setCurrentOutputAudioDevice("Out B"), "");
        const std::string log = capture.text();
        EXPECT_TRUE(contains(log, "ret: busy\n")) << log;
        EXPECT_TRUE(contains(log, "ret2: \n")) << log;
        EXPECT_EQ(devices->getCurrentOutputAudioDeviceName(), "Out B");
    }
    // Two refusals use up both tries. "Out B" is current by now, so going back to "Out A" is a
    // change that really has to open a device.
    VirtualDevices::failNextOpens("Out A", 2, "busy");
    {
        StdoutCapture capture;
        EXPECT_EQ(devices->setCurrentOutputAudioDevice("Out A"), "busy");
        const std::string log = capture.text();
        EXPECT_TRUE(contains(log, "ret: busy\n")) << log;
        EXPECT_TRUE(contains(log, "ret2: busy\n")) << log;
    }
    Support::settle();
}

// --- sample rates ---------------------------------------------------------------------------

struct RateCase
{
    // The first entry of each rate list is also the rate the device starts with, so neither list
    // may be empty.
    std::vector<double> outputRates;
    std::vector<double> inputRates;
    std::vector<double> expected;
};

class AvailableRatesTest : public AudioDeviceManagerTest,
                           public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(AvailableRatesTest, OutputRatesThatTheInputAlsoOffers)
{
    const RateCase &c = GetParam();
    script({Support::device("Out", {}, {"L", "R"}, c.outputRates, c.outputRates.front()),
        Support::device("In", {"Mic"}, {}, c.inputRates, c.inputRates.front())});
    // Both sides must be open before the rates are read, because the expected list depends on what
    // the input offers as well.
    ASSERT_EQ(Support::setUpDevices(), "");
    ASSERT_NE(inputDevice(), nullptr);
    EXPECT_EQ(devices->getAvailableSampleRates(), c.expected);
}

// In the first case 44100 is dropped because the input lacks it, which leaves 48000 and 96000 in
// the output's order.
INSTANTIATE_TEST_SUITE_P(Cases, AvailableRatesTest,
    ::testing::Values(
        RateCase {{44100.0, 48000.0, 96000.0}, {48000.0, 96000.0}, {48000.0, 96000.0}},
        // nothing in common: the output's list
        RateCase {{44100.0, 48000.0, 96000.0}, {22050.0}, {44100.0, 48000.0, 96000.0}}));

TEST_F(AudioDeviceManagerTest, UnofferedRateFallsBackToTheFirstOfferedOnBothSides)
{
    script({Support::device("Virtual Device", {"Mic"}, {"L", "R"}, {44100.0, 48000.0})});
    ASSERT_EQ(Support::setUpDevices(), "");
    // Moves away from 44100 first. Otherwise the fallback to 44100 could not be told from a call
    // that changed nothing.
    devices->setCurrentDeviceSampleRate(48000.0);
    ASSERT_EQ(devices->getCurrentDeviceSampleRate(), 48000.0);
    ASSERT_EQ(rateOf(inputDevice()), 48000.0);

    // 12345 is in neither list, so the first offered rate, 44100, is taken and has to reach the
    // input as well as the output.
    devices->setCurrentDeviceSampleRate(12345.0);
    EXPECT_EQ(devices->getCurrentDeviceSampleRate(), 44100.0);
    EXPECT_EQ(rateOf(inputDevice()), 44100.0);
    Support::settle();
    // The post-start check keeps a rate the device offers.
    EXPECT_EQ(devices->getCurrentDeviceSampleRate(), 44100.0);
}

TEST_F(AudioDeviceManagerTest, RateSettersLogWhatTheyLeaveAlone)
{
    script({Support::device("Out", {}, {"L", "R"}, {44100.0, 48000.0}),
        Support::device("In", {"Mic"}, {}, {44100.0}, 44100.0)});
    ASSERT_EQ(Support::setUpDevices(), "");
    ASSERT_EQ(devices->getAvailableSampleRates(), (std::vector<double> {44100.0}));
    // Brings the devices to the only common rate before the capture starts, so the second call
    // finds nothing to change and only logs.
    devices->setCurrentDeviceSampleRate(44100.0);

    StdoutCapture capture;
    devices->setCurrentDeviceSampleRate(44100.0);
    const std::string log = capture.text();
    EXPECT_TRUE(contains(log, "input no need change sampleRate: 44100\n")) << log;
    EXPECT_TRUE(contains(log, "no need change sampleRate: 44100\n")) << log;
}

TEST_F(AudioDeviceManagerTest, InputKeepsItsRateWhenItLacksTheNewOne)
{
    script({Support::device("Out", {}, {"L", "R"}, {44100.0, 48000.0, 96000.0}),
        Support::device("In", {"Mic"}, {}, {22050.0}, 22050.0)});
    ASSERT_EQ(Support::setUpDevices(), "");

    StdoutCapture capture;
    // The two devices share no rate, so the output's whole list counts as available and 96000 is
    // accepted for the output. The input offers 22050 only, logs that and stays there.
    devices->setCurrentDeviceSampleRate(96000.0);
    const std::string log = capture.text();
    EXPECT_TRUE(contains(log, "current input device do not support this sampleRate: 96000\n"))
        << log;
    EXPECT_EQ(devices->getCurrentDeviceSampleRate(), 96000.0);
    EXPECT_EQ(rateOf(inputDevice()), 22050.0);
    Support::settle();
}

struct SyncCase
{
    // The start rate is given separately from the list, so a case can start the output at a rate
    // that the input does not offer.
    std::vector<double> outputRates;
    double outputStartRate;
    std::vector<double> inputRates;
    double expected;
};

class DeviceSyncTest : public AudioDeviceManagerTest, public ::testing::WithParamInterface<SyncCase>
{
};

TEST_P(DeviceSyncTest, ReplacesOnlyARateTheDevicesDoNotOffer)
{
    const SyncCase &c = GetParam();
    script({Support::device("Out", {}, {"L", "R"}, c.outputRates, c.outputStartRate),
        Support::device("In", {"Mic"}, {}, c.inputRates, c.inputRates.front())});
    ASSERT_EQ(Support::setUpDevices(), "");
    // Calls the check directly. The rate is read only after settling, so a later message cannot
    // still change the result.
    devices->checkAudioDeviceSync();
    Support::settle();
    EXPECT_EQ(devices->getCurrentDeviceSampleRate(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceSyncTest,
    ::testing::Values(
        // 44100 is not offered by both sides: the first common rate replaces it
        SyncCase {{44100.0, 48000.0, 96000.0}, 44100.0, {48000.0, 96000.0}, 48000.0},
        // an offered rate stays: on Linux the system rate is the device's own
        SyncCase {{44100.0, 48000.0}, 44100.0, {44100.0, 48000.0}, 44100.0}));

// --- channels -------------------------------------------------------------------------------

struct ChannelCase
{
    // pair is an index into expectedPairs, while expectedActive holds the device's own channel
    // numbers.
    std::vector<std::string> outputs;
    std::vector<std::string> expectedPairs;
    int pair;
    std::string expectedActive;
};

class OutputChannelsTest : public AudioDeviceManagerTest,
                           public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P(OutputChannelsTest, PairsAndSelection)
{
    const ChannelCase &c = GetParam();
    script({Support::device("Virtual Device", {"Mic"}, c.outputs)});
    ASSERT_EQ(Support::setUpDevices(), "");
    EXPECT_EQ(devices->getAllOutputChannelsNames(), c.expectedPairs);
    EXPECT_EQ(devices->getCurrentOutputChannelsIndex(), 0);

    // The selection is checked from two sides: the device's active channel mask, and the pair
    // index that the manager derives for its getter.
    devices->setCurrentOutputChannelsIndex(c.pair);
    ASSERT_NE(outputDevice(), nullptr);
    EXPECT_EQ(activeOutputs(outputDevice()), c.expectedActive);
    EXPECT_EQ(devices->getCurrentOutputChannelsIndex(), c.pair);
    Support::settle();
}

// Pair p covers channels 2p and 2p + 1. Pair 1 of four channels is "2,3"; of three channels only
// channel 2 exists, so the result is "2".
INSTANTIATE_TEST_SUITE_P(Cases, OutputChannelsTest,
    ::testing::Values(ChannelCase {{"L", "R"}, {"L/R"}, 0, "0,1"},
        // a lone last channel is trimmed, pairs are kept as they are
        ChannelCase {{"Out 1", "Out 2", " Out 3 "}, {"Out 1/Out 2", "Out 3"}, 1, "2"},
        ChannelCase {{"1", "2", "3", "4"}, {"1/2", "3/4"}, 1, "2,3"}));

// -1 is what the application passes for an index out of its range; an index beyond any
// device's channels selects nothing as well instead of growing a channel mask. Without a
// channel JUCE leaves the device stopped; a valid index brings it back.
TEST_F(AudioDeviceManagerTest, ChannelIndexesOutOfRangeSelectNothing)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    const auto playing = [](juce::AudioIODevice *device) {
        return EngineMessageThread::call([device] { return device->isPlaying(); });
    };
    // As a pair, index 1 << 30 would begin at channel 2^31, which no longer fits a 32-bit int, and
    // a mask reaching that far would take 256 MiB. Both values therefore have to be turned down
    // before a bit is set.
    for (int index : {-1, 1 << 30}) {
        devices->setCurrentOutputChannelsIndex(index);
        devices->setCurrentInputChannelsIndex(index);
        EXPECT_FALSE(playing(outputDevice())) << index;
        EXPECT_FALSE(playing(inputDevice())) << index;

        // Valid indexes must start both devices again in the same session, without a new set-up.
        // The input takes channel 1 here, so the getter below cannot pass on a default of 0.
        devices->setCurrentOutputChannelsIndex(0);
        devices->setCurrentInputChannelsIndex(1);
        EXPECT_TRUE(playing(outputDevice())) << index;
        EXPECT_EQ(activeOutputs(outputDevice()), "0,1");
        EXPECT_EQ(devices->getCurrentInputChannelsIndex(), 1);
        // Puts the input back on its first channel and lets the messages finish, so the second
        // round starts from the same state as the first.
        devices->setCurrentInputChannelsIndex(0);
        Support::settle();
    }
}

// Inputs are chosen one channel at a time, not in pairs: index 1 means "Input 2" alone.
TEST_F(AudioDeviceManagerTest, InputChannelSelection)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    EXPECT_EQ(
        devices->getAllInputChannelsNames(), (std::vector<std::string> {"Input 1", "Input 2"}));
    EXPECT_EQ(devices->getCurrentInputChannelsIndex(), 0);
    devices->setCurrentInputChannelsIndex(1);
    EXPECT_EQ(devices->getCurrentInputChannelsIndex(), 1);
    Support::settle();
}

// --- block size, restart, control panel -----------------------------------------------------

TEST_F(AudioDeviceManagerTest, BlockSizeAndBitDepth)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    EXPECT_EQ(devices->getAvailableSamplesPerBlock(), (std::vector<int> {128, 256, 512, 1024}));
    EXPECT_EQ(devices->getSamplesPerBlock(), 512);
    EXPECT_EQ(devices->getDeviceBitDepth(), 24);
    // 256 is one of the offered sizes and differs from the initial 512, so reading it back shows
    // that the device took it.
    devices->setSamplesPerBlock(256);
    EXPECT_EQ(devices->getSamplesPerBlock(), 256);
    EXPECT_FALSE(devices->hasControlPanel());
    EXPECT_TRUE(devices->hasSeparateInputsAndOutputs());
    Support::settle();
}

TEST_F(AudioDeviceManagerTest, RestartReopensClosedDevices)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    juce::AudioIODevice *output = outputDevice();
    juce::AudioIODevice *input = inputDevice();
    // Closes the JUCE devices directly. The managers keep their device objects, so the old
    // pointers stay usable for the checks after the restart.
    EngineMessageThread::call([output, input] {
        output->close();
        input->close();
    });

    StdoutCapture capture;
    devices->restartAudioDeviceIfNeeded();
    const std::string log = capture.text();
    EXPECT_TRUE(contains(log, "output device is close and will try open.\n")) << log;
    EXPECT_TRUE(contains(log, "input device is close and will try open.\n")) << log;
    EXPECT_TRUE(EngineMessageThread::call([output] { return output->isOpen(); }));
    EXPECT_TRUE(EngineMessageThread::call([input] { return input->isOpen(); }));
    // The reopened output has to come back with its channel selection, not merely open.
    EXPECT_EQ(activeOutputs(output), "0,1");
}

TEST_F(AudioDeviceManagerTest, RestartBringsBackAClosedManagerDevice)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    // Unlike closing the device itself, this makes the manager drop its device. The current device
    // becomes null and has to be looked up again after the restart.
    EngineMessageThread::call([this] { devices->getOutputDeviceManager().closeAudioDevice(); });
    ASSERT_EQ(outputDevice(), nullptr);
    devices->restartAudioDeviceIfNeeded();
    ASSERT_NE(outputDevice(), nullptr);
    EXPECT_TRUE(EngineMessageThread::call([this] { return outputDevice()->isOpen(); }));
    Support::settle();
}

TEST_F(AudioDeviceManagerTest, RestartOutputDevicePlayStartsAStoppedDevice)
{
    ASSERT_EQ(Support::setUpDevices(), "");
    juce::AudioIODevice *output = outputDevice();
    // In one message-thread call: a stop also queues a change message, whose handling would
    // start the device again.
    const auto [stopped, restarted] = EngineMessageThread::call([this, output] {
        // Both states are read inside the call and returned as a pair, so the first value shows
        // that the stop took effect before the restart and the expectations run on the test
        // thread.
        output->stop();
        const bool afterStop = output->isPlaying();
        devices->restartOutputDevicePlay();
        return std::make_pair(afterStop, output->isPlaying());
    });
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(restarted);
    Support::settle();
}

// The transport's start checks the output device first (no context here, so it then fails).
TEST_F(AudioDeviceManagerTest, StartRepairsTheOutputDevice)
{
    // With no audio context startBeat() returns false even when the device check succeeds, so this
    // test judges the repair by the log and the device state.
    ASSERT_FALSE(ContextBridge::existsAudioContext());
    {
        StdoutCapture capture;
        EXPECT_FALSE(ContextBridge::startBeat());
        EXPECT_TRUE(contains(capture.text(), "] error: no current device and will try restart\n"))
            << capture.text();
    }
    ASSERT_EQ(Support::setUpDevices(), "");
    juce::AudioIODevice *output = outputDevice();
    {
        // In one message-thread call, before the stop's change message starts it again.
        StdoutCapture capture;
        // The return value of startBeat() is ignored here; what counts is that the device plays
        // again before the call ends.
        const bool playing = EngineMessageThread::call([output] {
            output->stop();
            ContextBridge::startBeat();
            return output->isPlaying();
        });
        EXPECT_TRUE(playing);
        EXPECT_TRUE(contains(capture.text(), "] error: device is not playing and try playing\n"))
            << capture.text();
    }
    {
        // Closing the device leaves its object in the manager, so this reaches the "closed" branch
        // and not the "no current device" one from the first block.
        EngineMessageThread::call([output] { output->close(); });
        StdoutCapture capture;
        EXPECT_FALSE(ContextBridge::startBeat());
        Support::settle();
        EXPECT_TRUE(contains(capture.text(), "] error: device is closed\n")) << capture.text();
        // Looked up again, because the repair may have put another device object in place of the
        // closed one.
        juce::AudioIODevice *reopened = outputDevice();
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(EngineMessageThread::call([reopened] { return reopened->isOpen(); }));
    }
}

// --- without a device -----------------------------------------------------------------------

TEST_F(AudioDeviceManagerTest, DefaultsWithoutADevice)
{
    // No set-up runs in this test, so each getter has to answer from its fallback: 48000 Hz, 1024
    // samples, bit depth 0, channel index -1 and empty lists.
    StdoutCapture capture;
    EXPECT_EQ(devices->getCurrentDeviceSampleRate(), 48000.0);
    EXPECT_EQ(devices->getSamplesPerBlock(), 1024);
    EXPECT_EQ(devices->getDeviceBitDepth(), 0);
    EXPECT_EQ(devices->getCurrentOutputChannelsIndex(), -1);
    EXPECT_EQ(devices->getCurrentInputChannelsIndex(), -1);
    EXPECT_FALSE(devices->hasControlPanel());
    // Has no result to check; the call only has to return when there is no device.
    devices->showControlPanel();
    EXPECT_TRUE(devices->getAvailableSampleRates().empty());
    EXPECT_TRUE(devices->getAllOutputChannelsNames().empty());
    EXPECT_TRUE(devices->getAllInputChannelsNames().empty());
    EXPECT_TRUE(devices->getAvailableSamplesPerBlock().empty());
    // With nothing to apply the rate to, the setter logs the requested value and leaves it at
    // that.
    devices->setCurrentDeviceSampleRate(44100.0);
    devices->dumpDeviceInfo();
    const std::string log = capture.text();
    EXPECT_TRUE(contains(log, "no current device ...\n")) << log;
    EXPECT_TRUE(contains(log, "no output device: 44100\n")) << log;
    EXPECT_TRUE(contains(log, "no current audio device\n")) << log;
}

// --- report ---------------------------------------------------------------------------------

TEST_F(AudioDeviceManagerTest, DumpDescribesTheMainAndTheInputDevice)
{
    // Channel names that differ for input and output make a mix-up of the two sides visible in the
    // report.
    script({Support::device(
        "Virtual Device", {"In L", "In R"}, {"Out L", "Out R"}, {44100.0, 48000.0})});
    ASSERT_EQ(Support::setUpDevices(), "");
    devices->setCurrentDeviceSampleRate(48000.0);
    Support::settle();

    StdoutCapture capture;
    devices->dumpDeviceInfo();
    const std::string log = capture.text();
    // The report is compared as one connected piece, so the order of its lines counts and nothing
    // may come between them. The leading "] " is the end of the log line's prefix. Only input 0 is
    // active, although both input names are listed.
    EXPECT_TRUE(contains(log,
        "] \ncurrent audio device: \"Virtual Device\"\n"
        "current input audio device: \"Virtual Device\"\n"
        "sample rate: 48000 Hz\n"
        "block size: 512 samples\n"
        "bit depth: 24\n"
        "input channel names: In L, In R\n"
        "active input channels: 0\n"
        "output channel names: Out L, Out R\n"
        "active output channels: 0,1\n"
        "available sample rate: 44100Hz 48000Hz \n"))
        << log;
    EXPECT_TRUE(contains(log, "] device is open: 1, is playing: 1\n")) << log;
}

// Needs no device and no fixture, since the formatter works on a bare bit mask.
TEST(AudioDeviceManagerBitsTest, ListOfActiveBits)
{
    struct Case
    {
        std::vector<int> bits;
        const char *expected;
    };
    // The cases cover an empty mask, which gives an empty string without a stray comma, a single
    // bit, gaps between bits, and bit 100, which lies beyond a 64-bit word.
    for (const Case &c : {Case {{}, ""}, Case {{0, 1}, "0,1"}, Case {{2}, "2"},
             Case {{0, 2, 5, 100}, "0,2,5,100"}}) {
        juce::BigInteger bits;
        for (int bit : c.bits)
            bits.setBit(bit);
        EXPECT_EQ(AudioDeviceManager::getListOfActiveBits(bits).toStdString(), c.expected);
    }
}

// --- facade ---------------------------------------------------------------------------------

TEST(AudioDeviceFacadeTest, PluginModeIsTheOutputCallbacks)
{
    // The facade keeps no flag of its own as far as callers can tell: a value set through it shows
    // up in the shared manager's output callback.
    OutputAudioCallback *output = AudioDeviceManager::sharedManager()->getOutputAudioCallback();
    AudioDevice::setIsPluginMode(true);
    EXPECT_TRUE(output->getIsPluginMode());
    EXPECT_TRUE(AudioDevice::getIsPluginMode());
    // Also puts the flag back. The manager is shared by the whole process, so a value of true
    // would carry over into tests that run later.
    AudioDevice::setIsPluginMode(false);
    EXPECT_FALSE(output->getIsPluginMode());
}

} // namespace
} // namespace qov
