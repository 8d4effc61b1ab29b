/*
 * Checks the scripted virtual audio devices, first directly and then through JUCE's device
 * manager. A test writes a process-wide script, scans a device type, lets it create devices and
 * opens them; callbacks then count and echo the blocks. Blocks come from the device's own driver
 * thread or, under manual stepping, from step() on the calling thread. Script changes reach live
 * types through the message thread, so a test flushes it before it reads a list again. The fixture
 * resets the script around each test, and the manager tests create, use and destroy their manager
 * on the message thread.
 */
#include "device/VirtualAudioIODeviceType.h"

#include "EngineMessageThread.h"
#include "device/JuceDeviceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using qov::EngineMessageThread;
using qov::VirtualAudioIODevice;
using qov::VirtualAudioIODeviceType;
using qov::VirtualDeviceDescription;
namespace VirtualDevices = qov::VirtualDevices;

// Turns a JUCE list into standard strings, so that EXPECT_EQ can compare it with a braced list and
// print both sides.
std::vector<std::string> names(const juce::StringArray &list)
{
    std::vector<std::string> result;
    for (const auto &name : list)
        result.push_back(name.toStdString());
    return result;
}

// Sets no input channels, so the type lists the device on the output side only. Buffer sizes and
// bit depth keep the description's defaults unless the test sets them.
VirtualDeviceDescription outputDevice(const std::string &name, std::vector<std::string> channels,
    std::vector<double> rates = {44100.0, 48000.0, 96000.0})
{
    VirtualDeviceDescription device;
    device.name = name;
    device.outputChannelNames = std::move(channels);
    device.sampleRates = std::move(rates);
    return device;
}

// The mirror of outputDevice(): without output channels the device is listed among the inputs
// only.
VirtualDeviceDescription inputDevice(const std::string &name, std::vector<std::string> channels,
    std::vector<double> rates = {44100.0, 48000.0, 96000.0})
{
    VirtualDeviceDescription device;
    device.name = name;
    device.inputChannelNames = std::move(channels);
    device.sampleRates = std::move(rates);
    return device;
}

// Copies each input channel to the output channel of the same index, 0.5 where no input
// channel matches; counts blocks and wakes waiters.
class EchoCallback : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceIOCallbackWithContext(const float *const *inputs, int inputCount,
        float *const *outputs, int outputCount, int samples,
        const juce::AudioIODeviceCallbackContext &) override
    {
        // With one input and two outputs, output 0 repeats input 0 and output 1 is filled with
        // 0.5, so a test can tell echoed samples from filled ones.
        for (int c = 0; c < outputCount; ++c) {
            for (int i = 0; i < samples; ++i)
                outputs[c][i] = c < inputCount ? inputs[c][i] : 0.5f;
        }
        // These are stored before the block is counted below, so a thread that has waited for
        // block n reads values at least as new as that block's.
        lastInputCount = inputCount;
        lastOutputCount = outputCount;
        lastSamples = samples;
        blockThread = std::this_thread::get_id();
        {
            // Counting under the lock keeps the wake-up from falling between a waiter's check of
            // the count and its sleep.
            std::lock_guard<std::mutex> lock(mutex);
            ++blocks;
        }
        woken.notify_all();
    }

    void audioDeviceAboutToStart(juce::AudioIODevice *device) override
    {
        // Plain fields without a lock: the tests read them only after start() has returned.
        startedWith = device;
        ++starts;
    }

    // Not locked, as the tests using this class read the count after stop() has returned on their
    // own thread. StoppingCallback overrides it because there the stop can come from the driver
    // thread.
    void audioDeviceStopped() override { ++stops; }

    // True once at least count blocks have run, false after 20 seconds. The comparison is >=
    // because a driver thread may run further blocks before the waiter wakes.
    bool waitForBlocks(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return woken.wait_for(lock, std::chrono::seconds(20), [&] { return blocks >= count; });
    }

    // Takes the mutex, which is not recursive, so a caller must not already hold it.
    int blockCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return blocks;
    }

    // Guards blocks here and also stops in StoppingCallback. It is public so that a test can hold
    // it while reading.
    std::mutex mutex;
    std::condition_variable woken;
    int blocks = 0;
    // Starts at -1, like the two below, so that "no block yet" differs from a block with zero
    // channels or samples.
    std::atomic<int> lastInputCount {-1};
    std::atomic<int> lastOutputCount {-1};
    std::atomic<int> lastSamples {-1};
    std::atomic<std::thread::id> blockThread {};
    juce::AudioIODevice *startedWith = nullptr;
    int starts = 0;
    int stops = 0;
};

// The script is process-wide: every test starts from and returns to the defaults.
class VirtualDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { VirtualDevices::resetScript(); }
    void TearDown() override
    {
        // The reset can queue rescans of types that are still alive. The flush runs them now, so
        // that none is left over for the next test.
        VirtualDevices::resetScript();
        EngineMessageThread::flush();
    }

    // A scanned type of the given name, as a JUCE manager holds it. Script changes rescan
    // live types on the message thread: the ones queued so far are done before it exists.
    static std::unique_ptr<VirtualAudioIODeviceType> scannedType(
        const juce::String &name = VirtualAudioIODeviceType::kTypeName)
    {
        EngineMessageThread::flush();
        auto type = std::make_unique<VirtualAudioIODeviceType>(name);
        // JUCE wants a scan before the names are asked for or a device is created.
        type->scanForDevices();
        return type;
    }
};

TEST_F(VirtualDeviceTest, BeforeAnyScriptOneStereoDeviceIsListed)
{
    // Two type names are known without a script, and each lists the same default device on both
    // sides.
    for (const char *typeName : {"Virtual", "ASIO"}) {
        auto type = scannedType(typeName);
        EXPECT_EQ(type->getTypeName(), typeName);
        EXPECT_EQ(names(type->getDeviceNames(false)), std::vector<std::string> {"Virtual Device"});
        EXPECT_EQ(names(type->getDeviceNames(true)), std::vector<std::string> {"Virtual Device"});
        EXPECT_EQ(type->getDefaultDeviceIndex(false), 0);
        EXPECT_TRUE(type->hasSeparateInputsAndOutputs());
    }

    auto type = scannedType();
    // createDevice() returns a raw pointer that the caller owns, hence the unique_ptr here and in
    // the tests below.
    std::unique_ptr<juce::AudioIODevice> device(
        type->createDevice("Virtual Device", "Virtual Device"));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(names(device->getOutputChannelNames()),
        (std::vector<std::string> {"Output 1", "Output 2"}));
    EXPECT_EQ(
        names(device->getInputChannelNames()), (std::vector<std::string> {"Input 1", "Input 2"}));
    // Rate and size 0: the device's own defaults.
    EXPECT_EQ(device->open(juce::BigInteger(3), juce::BigInteger(3), 0.0, 0), "");
    // The masks of 3 set bits 0 and 1, so both channels of each side were asked for. The values
    // read here are those the device chose for the two zeros.
    EXPECT_EQ(device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ(device->getCurrentBufferSizeSamples(), 512);
    EXPECT_EQ(device->getCurrentBitDepth(), 24);
}

TEST_F(VirtualDeviceTest, ListsFollowTheScriptAndTheChannelsOfEachSide)
{
    // Having channels on both sides, this device must show up in both lists, while each of the
    // other two appears in one.
    VirtualDeviceDescription both = outputDevice("Interface", {"Out 1", "Out 2"});
    both.inputChannelNames = {"In 1"};
    VirtualDevices::setDevices(
        "Virtual", {outputDevice("Speakers", {"L", "R"}), inputDevice("Mic", {"Mic"}), both});
    // An empty list is a script too: the type then has no device at all, instead of the default
    // one it lists when nothing was scripted.
    VirtualDevices::setDevices("ASIO", {});

    auto type = scannedType();
    EXPECT_EQ(
        names(type->getDeviceNames(false)), (std::vector<std::string> {"Speakers", "Interface"}));
    EXPECT_EQ(names(type->getDeviceNames(true)), (std::vector<std::string> {"Mic", "Interface"}));

    auto empty = scannedType("ASIO");
    EXPECT_TRUE(empty->getDeviceNames(false).isEmpty());
    EXPECT_EQ(empty->getDefaultDeviceIndex(false), -1);
    EXPECT_EQ(empty->getDefaultDeviceIndex(true), -1);

    // A new script rescans the live types of its name (on the message thread).
    VirtualDevices::setDevices("Virtual", {inputDevice("Mic", {"Mic"})});
    // Until the queued rescan has run, the type may still hold the old list.
    ASSERT_TRUE(EngineMessageThread::flush());
    EXPECT_TRUE(type->getDeviceNames(false).isEmpty());
    EXPECT_EQ(names(type->getDeviceNames(true)), std::vector<std::string> {"Mic"});

    // The setting belongs to a type name and is seen by a type that already exists, here without
    // another scan or flush. The other name keeps its own value.
    VirtualDevices::setHasSeparateInputsAndOutputs("ASIO", false);
    EXPECT_FALSE(empty->hasSeparateInputsAndOutputs());
    EXPECT_TRUE(type->hasSeparateInputsAndOutputs());
}

// An output and an input description become one device that offers only what both have. Rates
// {44100, 48000, 96000} and {48000, 96000} leave the last two, and sizes {256, 512} and {128, 512}
// leave 512.
TEST_F(VirtualDeviceTest, ADeviceCombinesTheNamedOutputAndInput)
{
    VirtualDeviceDescription speakers = outputDevice("Speakers", {"L", "R"});
    speakers.bufferSizes = {256, 512};
    speakers.bitDepth = 16;
    VirtualDeviceDescription mic = inputDevice("Mic", {"Mic"}, {48000.0, 96000.0});
    mic.bufferSizes = {128, 512};
    VirtualDevices::setDevices("Virtual", {speakers, mic});
    auto type = scannedType();

    std::unique_ptr<juce::AudioIODevice> device(type->createDevice("Speakers", "Mic"));
    ASSERT_NE(device, nullptr);
    // The name comes from the output side. Only a device without an output, like inputOnly below,
    // carries the input's name.
    EXPECT_EQ(device->getName(), "Speakers");
    EXPECT_EQ(device->getTypeName(), "Virtual");
    EXPECT_EQ(names(device->getInputChannelNames()), std::vector<std::string> {"Mic"});
    // Both sides must offer a rate and a size.
    EXPECT_EQ(device->getAvailableSampleRates(), (juce::Array<double> {48000.0, 96000.0}));
    EXPECT_EQ(device->getAvailableBufferSizes(), (juce::Array<int> {512}));
    // The input description sets no depth of its own here; the device reports the 16 set for the
    // output.
    EXPECT_EQ(device->getCurrentBitDepth(), 16);
    // The index counts within the list of one side: Mic is second in the script but first among
    // the inputs. A side the device does not use gives -1, as does a null device.
    EXPECT_EQ(type->getIndexOfDevice(device.get(), false), 0);
    EXPECT_EQ(type->getIndexOfDevice(device.get(), true), 0);
    EXPECT_EQ(type->getIndexOfDevice(nullptr, false), -1);

    std::unique_ptr<juce::AudioIODevice> inputOnly(type->createDevice("", "Mic"));
    ASSERT_NE(inputOnly, nullptr);
    EXPECT_EQ(inputOnly->getName(), "Mic");
    EXPECT_TRUE(inputOnly->getOutputChannelNames().isEmpty());
    EXPECT_EQ(type->getIndexOfDevice(inputOnly.get(), false), -1);

    // Unknown names, a name on the wrong side, no name: no device.
    EXPECT_EQ(type->createDevice("Nobody", ""), nullptr);
    EXPECT_EQ(type->createDevice("Mic", ""), nullptr);
    EXPECT_EQ(type->createDevice("Speakers", "Speakers"), nullptr);
    EXPECT_EQ(type->createDevice("", ""), nullptr);
}

// When the type does not separate the sides, naming the output alone also brings that device's
// inputs, so the empty input name still yields two input channels.
TEST_F(VirtualDeviceTest, WithoutSeparateInputsAndOutputsOneDeviceServesBothSides)
{
    VirtualDeviceDescription both = outputDevice("Interface", {"Out 1", "Out 2", "Out 3"});
    both.inputChannelNames = {"In 1", "In 2"};
    VirtualDevices::setDevices("ASIO", {both});
    VirtualDevices::setHasSeparateInputsAndOutputs("ASIO", false);
    auto type = scannedType("ASIO");

    std::unique_ptr<juce::AudioIODevice> device(type->createDevice("Interface", ""));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getOutputChannelNames().size(), 3);
    EXPECT_EQ(device->getInputChannelNames().size(), 2);
}

// One request to open() and its outcome. The channel sets are bit masks in which bit n stands for
// channel n, so 3 means channels 0 and 1.
struct OpenCase
{
    const char *what;
    int inputBits;
    int outputBits;
    double rate;
    int size;
    // Empty when the open must succeed; otherwise the exact text that open() returns and
    // getLastError() repeats.
    std::string error;
    // Expected masks after the call. They are 0 for a refused open, which leaves no channel
    // active.
    int activeInputs;
    int activeOutputs;
};

TEST_F(VirtualDeviceTest, OpenChecksTheRequestAgainstTheDescription)
{
    const std::vector<OpenCase> cases {
        {"defaults", 1, 3, 0.0, 0, "", 1, 3},
        {"listed rate and size", 3, 3, 96000.0, 128, "", 3, 3},
        {"rate not offered", 3, 3, 12345.0, 512, "unsupported sample rate: 12345", 0, 0},
        {"size not offered", 3, 3, 48000.0, 100, "unsupported buffer size: 100", 0, 0},
        // Channels beyond the device's are left out, as JUCE's own devices do.
        {"more channels than the device has", 0xff, 0xff, 48000.0, 512, "", 3, 3},
        {"input channel 1 only", 2, 1, 48000.0, 512, "", 2, 1},
    };
    // One type serves all cases, but each case creates a new device, so nothing is carried over
    // from an earlier open or error.
    auto type = scannedType();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<juce::AudioIODevice> device(
            type->createDevice("Virtual Device", "Virtual Device"));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device
                      ->open(juce::BigInteger(c.inputBits), juce::BigInteger(c.outputBits), c.rate,
                          c.size)
                      .toStdString(),
            c.error);
        EXPECT_EQ(device->getLastError().toStdString(), c.error);
        EXPECT_EQ(device->isOpen(), c.error.empty());
        // The active set is the request cut down to the existing channels: 0xff on a device with
        // two channels leaves 3.
        EXPECT_EQ(device->getActiveInputChannels(), juce::BigInteger(c.activeInputs));
        EXPECT_EQ(device->getActiveOutputChannels(), juce::BigInteger(c.activeOutputs));
    }
}

// Failures are counted per device name and each open attempt uses up one. Two failures for
// Speakers therefore give two errors and then a success, and do not touch the count kept for Mic.
TEST_F(VirtualDeviceTest, ScriptedOpenFailuresAreUsedUpOneByOne)
{
    VirtualDevices::setDevices(
        "Virtual", {outputDevice("Speakers", {"L", "R"}), inputDevice("Mic", {"Mic"})});
    // The failures may be scripted before any device object exists, since they are held under the
    // name.
    VirtualDevices::failNextOpens("Speakers", 2, "device busy");
    VirtualDevices::failNextOpens("Mic", 1);
    auto type = scannedType();

    std::unique_ptr<juce::AudioIODevice> speakers(type->createDevice("Speakers", ""));
    for (const std::string expected : {"device busy", "device busy", ""})
        EXPECT_EQ(speakers->open({}, juce::BigInteger(3), 48000.0, 512).toStdString(), expected);
    EXPECT_TRUE(speakers->isOpen());

    std::unique_ptr<juce::AudioIODevice> mic(type->createDevice("", "Mic"));
    // No text was given for this failure, so the standard one comes back.
    EXPECT_EQ(mic->open(juce::BigInteger(1), {}, 48000.0, 512), "virtual device failed to open");
    // A later call replaces the count instead of adding to it: after 3 and then 0, the next open
    // succeeds.
    VirtualDevices::failNextOpens("Mic", 3);
    VirtualDevices::failNextOpens("Mic", 0); // cleared
    EXPECT_EQ(mic->open(juce::BigInteger(1), {}, 48000.0, 512), "");
}

// Two open devices may share a name. The lookup gives the one opened last and falls back to the
// earlier one when that closes.
TEST_F(VirtualDeviceTest, OpenDevicesAreFoundByName)
{
    auto type = scannedType();
    EXPECT_EQ(VirtualDevices::findOpenDevice("Virtual Device"), nullptr);
    std::unique_ptr<juce::AudioIODevice> output(type->createDevice("Virtual Device", ""));
    std::unique_ptr<juce::AudioIODevice> input(type->createDevice("", "Virtual Device"));
    ASSERT_EQ(output->open({}, juce::BigInteger(3), 48000.0, 512), "");
    EXPECT_EQ(VirtualDevices::findOpenDevice("Virtual Device"), output.get());
    ASSERT_EQ(input->open(juce::BigInteger(1), {}, 48000.0, 512), "");
    EXPECT_EQ(VirtualDevices::findOpenDevice("Virtual Device"), input.get()); // the latest
    input->close();
    EXPECT_EQ(VirtualDevices::findOpenDevice("Virtual Device"), output.get());
    // Destroying a device that is still open must also take it out of the lookup, or the next line
    // would get a dangling pointer.
    output.reset();
    EXPECT_EQ(VirtualDevices::findOpenDevice("Virtual Device"), nullptr);
}

TEST_F(VirtualDeviceTest, SteppingFeedsInjectedInputThenSilenceAndCapturesTheOutput)
{
    // Set before start(), so that no driver thread runs and each block comes from step() below.
    VirtualDevices::setManualStepping(true);
    VirtualDeviceDescription device;
    device.name = "Box";
    device.inputChannelNames = {"In 1", "In 2"};
    device.outputChannelNames = {"Out 1", "Out 2", "Out 3"};
    // The second argument describes the output side and the third the input side; here one
    // description serves both. The masks below open input channel 1 (2) and output channels 0 and
    // 2 (5).
    VirtualAudioIODevice box("Virtual", device, device);
    // Input channel 2 alone comes to the callback as its first channel.
    ASSERT_EQ(box.open(juce::BigInteger(2), juce::BigInteger(5), 48000.0, 256), "");

    EchoCallback echo;
    EXPECT_EQ(box.step(), 0); // not started
    box.start(&echo);
    EXPECT_EQ(echo.starts, 1);
    EXPECT_EQ(echo.startedWith, &box);
    EXPECT_TRUE(box.isPlaying());

    // 600 samples, all different and none zero, so a lost, repeated or silent stretch would show
    // in the comparison below.
    std::vector<float> ramp(600);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.001f * static_cast<float>(i + 1);
    // The channel index is the device's own, not the position among the open channels: device
    // channel 1 reaches the callback as inputs[0].
    box.injectInput(1, ramp);
    box.injectInput(0, std::vector<float>(300, 0.9f)); // channel 1 is not open
    box.injectInput(7, ramp); // no such channel: ignored
    box.setCapturing(true, 1024);

    // step() returns the number of blocks it ran, which is 0 when the device is not playing.
    EXPECT_EQ(box.step(3), 3);
    EXPECT_EQ(box.getBlockCount(), 3);
    EXPECT_EQ(echo.lastInputCount.load(), 1);
    EXPECT_EQ(echo.lastOutputCount.load(), 2);
    EXPECT_EQ(echo.lastSamples.load(), 256);
    // Stepped blocks run on the calling thread, so the results can be read directly after step()
    // returns.
    EXPECT_EQ(echo.blockThread.load(), std::this_thread::get_id());

    // Three blocks of 256 make 768 samples. The third takes the last 88 of the ramp and is filled
    // up with 168 zeros.
    std::vector<float> expected = ramp;
    expected.resize(768, 0.0f);
    // Captured output is also asked for by device channel. Channel 0 is the callback's first
    // output and echoes the ramp; channel 2 is its second, which has no matching input and so
    // holds 0.5.
    EXPECT_EQ(box.takeCapturedOutput(0), expected);
    EXPECT_TRUE(box.takeCapturedOutput(1).empty()); // not an open channel
    EXPECT_EQ(box.takeCapturedOutput(2), std::vector<float>(768, 0.5f));

    // Taking the output above emptied the store, so with capturing off a further block runs but
    // leaves nothing to take.
    box.setCapturing(false);
    EXPECT_EQ(box.step(), 1);
    EXPECT_TRUE(box.takeCapturedOutput(0).empty());

    box.stop();
    EXPECT_EQ(echo.stops, 1);
    EXPECT_FALSE(box.isPlaying());
    EXPECT_EQ(box.step(), 0);
}

TEST_F(VirtualDeviceTest, TheDriverCallsAtRealTimePaceOnItsOwnThread)
{
    VirtualDeviceDescription device;
    device.name = "Box";
    device.outputChannelNames = {"Out 1", "Out 2"};
    // An empty description as the third argument makes a device without inputs.
    VirtualAudioIODevice box("Virtual", device, {});
    ASSERT_EQ(box.open({}, juce::BigInteger(3), 48000.0, 128), "");

    EchoCallback echo;
    box.start(&echo);
    // Twenty blocks of 128 frames at 48000 Hz last about 53 ms, far below the 20 seconds that the
    // wait allows.
    ASSERT_TRUE(echo.waitForBlocks(20)) << echo.blockCount();
    EXPECT_NE(echo.blockThread.load(), std::this_thread::get_id());
    EXPECT_EQ(box.step(), 0); // not in manual stepping
    box.stop();
    EXPECT_EQ(echo.stops, 1);
    // stop() returns once no block runs: none comes later.
    const int blocks = echo.blockCount();
    // The device's count and the callback's must agree, so no block was counted without being
    // delivered.
    EXPECT_EQ(box.getBlockCount(), blocks);
    EXPECT_TRUE(EngineMessageThread::flush());
    EXPECT_EQ(echo.blockCount(), blocks);
}

// Stops its device from inside its third block, as a callback that gives up on an error may;
// or, with waitForOtherStop, only once another thread has begun to stop it.
class StoppingCallback : public EchoCallback
{
public:
    StoppingCallback(juce::AudioIODevice &device, bool waitForOtherStop)
        : m_device(device)
        , m_waitForOtherStop(waitForOtherStop)
    { }

    void audioDeviceIOCallbackWithContext(const float *const *inputs, int inputCount,
        float *const *outputs, int outputCount, int samples,
        const juce::AudioIODeviceCallbackContext &context) override
    {
        // The base class counts the block first, so the count read below includes the block that
        // is running.
        EchoCallback::audioDeviceIOCallbackWithContext(
            inputs, inputCount, outputs, outputCount, samples, context);
        if (blockCount() != 3)
            return;
        // Spins until the other thread's stop has marked the device as not playing. That mark must
        // be set before the other thread waits for this block to end, or the two would wait for
        // each other.
        while (m_waitForOtherStop && m_device.isPlaying())
            std::this_thread::yield();
        // Called without the mutex held: stopping can lead to audioDeviceStopped() on this same
        // thread, which locks it.
        m_device.stop();
    }

    void audioDeviceStopped() override
    {
        // The stop may be reported on the driver thread while the test waits or reads, so here the
        // count needs the lock.
        std::lock_guard<std::mutex> lock(mutex);
        ++stops;
        woken.notify_all();
    }

    bool waitForStop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return woken.wait_for(lock, std::chrono::seconds(20), [&] { return stops > 0; });
    }

private:
    // Only a reference: the device has to outlive the callback, which the tests ensure by
    // declaring the device first.
    juce::AudioIODevice &m_device;
    const bool m_waitForOtherStop;
};

TEST_F(VirtualDeviceTest, TheCallbackMayStopTheDeviceFromInsideABlock)
{
    struct Case
    {
        const char *what;
        bool manual;
        bool otherThreadStopsFirst;
    };
    for (const Case &c : {Case {"stepped", true, false}, Case {"driver thread", false, false},
             Case {"driver thread, stopped meanwhile by another", false, true}}) {
        SCOPED_TRACE(c.what);
        VirtualDevices::setManualStepping(c.manual);
        VirtualDeviceDescription device;
        device.name = "Box";
        device.outputChannelNames = {"Out 1", "Out 2"};
        VirtualAudioIODevice box("Virtual", device, {});
        ASSERT_EQ(box.open({}, juce::BigInteger(3), 48000.0, 128), "");

        // Destroyed before the device, being declared after it. The close() below therefore has to
        // end all use of the callback within each pass.
        StoppingCallback callback(box, c.otherThreadStopsFirst);
        box.start(&callback);
        // In the last case the test waits for blocks and not for the stop: the callback spins
        // until another thread stops the device, and that is the close() below. Waiting for the
        // stop first would run into the timeout.
        if (c.manual)
            EXPECT_EQ(box.step(10), 3); // the blocks after the stop are not run
        else if (c.otherThreadStopsFirst)
            ASSERT_TRUE(callback.waitForBlocks(3));
        else
            ASSERT_TRUE(callback.waitForStop());
        // Closing joins the driver, also one that stopped itself; no block comes after.
        box.close();
        EXPECT_FALSE(box.isPlaying());
        // Read before the lock is taken, as blockCount() locks the same mutex.
        EXPECT_EQ(callback.blockCount(), 3);
        std::lock_guard<std::mutex> lock(callback.mutex);
        // One report, although both the callback's stop() and close() tried to stop the device.
        EXPECT_EQ(callback.stops, 1);
    }

    // The device starts again afterwards.
    VirtualDevices::setManualStepping(true);
    // The script still holds the default device here, since this test has changed only the
    // stepping mode.
    VirtualAudioIODevice box("Virtual", VirtualDevices::getDevices("Virtual").front(), {});
    ASSERT_EQ(box.open({}, juce::BigInteger(3), 48000.0, 128), "");
    StoppingCallback callback(box, false);
    box.start(&callback);
    EXPECT_EQ(box.step(5), 3);
    // The second start follows directly on a stop made inside a block, with no close or open
    // between them.
    EchoCallback echo;
    box.start(&echo);
    EXPECT_EQ(box.step(2), 2);
}

// --- through JUCE's device manager ---------------------------------------------------------

class TypesOf : public qov::JuceDeviceManager
{
public:
    std::vector<std::string> typeNames()
    {
        // The array owns the types and deletes them on return, so their names are copied out
        // first.
        juce::OwnedArray<juce::AudioIODeviceType> types;
        createAudioDeviceTypes(types); // no scan: nothing touches a sound card
        std::vector<std::string> result;
        for (auto *type : types)
            result.push_back(type->getTypeName().toStdString());
        return result;
    }
};

TEST_F(VirtualDeviceTest, ThePlatformTypesComeFirstUnlessTheVirtualOnesAreForced)
{
    ASSERT_TRUE(VirtualDevices::isForced()); // the test main sets QOV_AUDIO_DEVICE_TYPE
    // The environment belongs to the whole process. A destructor puts it back even when an ASSERT
    // leaves the test early; otherwise later tests would run with the platform types first.
    struct RestoreForced
    {
        ~RestoreForced() { setenv("QOV_AUDIO_DEVICE_TYPE", "Virtual", 1); }
    } restore;
    // One manager gives all the lists below, so the variable must be read at each creation of the
    // types and not just once.
    TypesOf manager;
    EXPECT_EQ(manager.typeNames(), (std::vector<std::string> {"Virtual", "ASIO"}));

    unsetenv("QOV_AUDIO_DEVICE_TYPE");
    EXPECT_FALSE(VirtualDevices::isForced());
    EXPECT_EQ(manager.typeNames(), (std::vector<std::string> {"ALSA", "Virtual", "ASIO"}));
    // Being set is not enough: only the value naming the virtual type forces it.
    setenv("QOV_AUDIO_DEVICE_TYPE", "Other", 1);
    EXPECT_FALSE(VirtualDevices::isForced());
}

// Runs a manager under manual stepping and listens to it. Calls into the manager go through the
// message thread, while the counters are shared with the test thread under m_mutex.
class ManagerTest : public VirtualDeviceTest, public juce::ChangeListener
{
protected:
    void SetUp() override
    {
        VirtualDeviceTest::SetUp();
        // After the base SetUp(), whose reset would undo it, and before the manager can open a
        // device.
        VirtualDevices::setManualStepping(true);
        EngineMessageThread::callSync([this] {
            m_manager = std::make_unique<qov::JuceDeviceManager>();
            m_manager->addChangeListener(this);
        });
    }

    void TearDown() override
    {
        // The listener goes first, so the manager cannot call a fixture that is being taken down.
        // The manager goes before the base TearDown(), so the final reset finds no types of its to
        // rescan.
        EngineMessageThread::callSync([this] {
            m_manager->removeChangeListener(this);
            m_manager.reset();
        });
        VirtualDeviceTest::TearDown();
    }

    void changeListenerCallback(juce::ChangeBroadcaster *) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_changes;
        // Once false it stays false: a single call on another thread is enough to fail the check.
        m_onMessageThread = m_onMessageThread && EngineMessageThread::isThisTheMessageThread();
        m_changed.notify_all();
    }

    bool waitForChanges(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(
            lock, std::chrono::seconds(20), [&] { return m_changes >= count; });
    }

    int changes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }

    // Reads the setup on the message thread, where the manager may be changing it, and hands back
    // a copy.
    std::string currentOutputName()
    {
        return EngineMessageThread::call(
            [this] { return m_manager->getAudioDeviceSetup().outputDeviceName.toStdString(); });
    }

    std::unique_ptr<qov::JuceDeviceManager> m_manager;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_changes = 0;
    bool m_onMessageThread = true;
};

TEST_F(ManagerTest, ScriptChangesReachTheManagersListenersOnTheMessageThread)
{
    // Asks for one input and two outputs with no saved state; the last argument lets JUCE fall
    // back to a default device.
    const std::string error = EngineMessageThread::call(
        [this] { return m_manager->initialise(1, 2, nullptr, true).toStdString(); });
    ASSERT_EQ(error, "");
    EXPECT_EQ(currentOutputName(), "Virtual Device");
    EXPECT_EQ(EngineMessageThread::call(
                  [this] { return m_manager->getCurrentAudioDeviceType().toStdString(); }),
        "Virtual");
    ASSERT_NE(VirtualDevices::findOpenDevice("Virtual Device"), nullptr);
    // JUCE delivers change messages asynchronously. Those from the initialisation must arrive
    // before the count is taken, or one of them could pass for the change awaited below.
    ASSERT_TRUE(EngineMessageThread::flush());
    const int before = changes();

    // The open device disappears: JUCE's manager closes it and tells its listeners.
    VirtualDevices::setDevices(
        "Virtual", {outputDevice("Speakers", {"L", "R"}), inputDevice("Mic", {"Mic"})});
    ASSERT_TRUE(waitForChanges(before + 1));
    EXPECT_TRUE(m_onMessageThread);
    EXPECT_EQ(VirtualDevices::findOpenDevice("Virtual Device"), nullptr);
    EXPECT_TRUE(EngineMessageThread::call([this] { return !m_manager->getCurrentAudioDevice(); }));

    // Set up again, it opens what is listed now.
    ASSERT_EQ(EngineMessageThread::call(
                  [this] { return m_manager->initialise(1, 2, nullptr, true).toStdString(); }),
        "");
    EXPECT_EQ(currentOutputName(), "Speakers");
    VirtualAudioIODevice *speakers = VirtualDevices::findOpenDevice("Speakers");
    ASSERT_NE(speakers, nullptr);
    EXPECT_EQ(VirtualDevices::findOpenDevice("Mic"), speakers); // one device, both names
    EXPECT_TRUE(speakers->isPlaying());
    EXPECT_EQ(speakers->step(2), 2); // started under manual stepping
}

TEST_F(ManagerTest, AFailingOpenGivesTheManagerTheScriptedText)
{
    // Only one failure is scripted: initialise() uses it up and returns its text, so the second
    // attempt with the same device succeeds.
    VirtualDevices::failNextOpens("Virtual Device", 1, "device busy");
    const std::string first = EngineMessageThread::call(
        [this] { return m_manager->initialise(0, 2, nullptr, true).toStdString(); });
    EXPECT_EQ(first, "device busy");
    const std::string second = EngineMessageThread::call([this] {
        // Names just the output; the other fields keep JUCE's defaults, which leave rate and
        // buffer size to the device.
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "Virtual Device";
        return m_manager->setAudioDeviceSetup(setup, true).toStdString();
    });
    EXPECT_EQ(second, "");
    EXPECT_EQ(currentOutputName(), "Virtual Device");
}

} // namespace
