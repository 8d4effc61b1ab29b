// An idle engine closes its devices, and what needs sound opens them again: the virtual
// devices are stepped by hand, so idle time is counted in blocks.
#include "TestPaths.h"
#include "support/AudioFixtures.h"
#include "support/DeviceTestSupport.h"
#include "support/RampFiles.h"

#include "QOVAudioSDK/ContextBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace qov {
namespace {

using Support = DeviceTestSupport;

constexpr int kBlock = 512;
// A short idle delay: ten blocks.
constexpr double kIdleSeconds = 10.0 * kBlock / 48000.0;
// More blocks than the meters' quiet-out (about two seconds) and the delay take together.
constexpr int kEnoughBlocks = 600;

class DeviceSleepTest : public DeviceTest
{
public:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_EQ(Support::setUpDevices(), "");
        devices->setIdleSecondsBeforeSleep(kIdleSeconds);
        ContextBridge::createAudioContext();
        ASSERT_TRUE(ContextBridge::existsAudioContext());
        output = device(devices->getOutputDeviceManager());
        input = device(devices->getInputDeviceManager());
        ASSERT_NE(output, nullptr);
        ASSERT_NE(input, nullptr);
    }

    void TearDown() override
    {
        ContextBridge::stopRecording();
        ContextBridge::stopBeat();
        ContextBridge::setSharedMetronomeOn(false);
        ContextBridge::releaseAudioContext();
        DeviceTest::TearDown();
    }

    static VirtualAudioIODevice *device(juce::AudioDeviceManager &manager)
    {
        return dynamic_cast<VirtualAudioIODevice *>(Support::currentDevice(manager));
    }

    static bool isOpen(VirtualAudioIODevice *device)
    {
        return EngineMessageThread::call([device] { return device->isOpen(); });
    }

    // Steps the output (and the input while it plays) until the output is closed or `blocks`
    // ran; the engine's queued work is done after each few blocks. The blocks run.
    int stepUntilClosed(int blocks = kEnoughBlocks)
    {
        for (int run = 0; run < blocks; ++run) {
            if (run % 8 == 0) {
                Support::settle();
                if (!isOpen(output))
                    return run;
            }
            input->step(1);
            output->step(1);
        }
        Support::settle();
        return blocks;
    }

    // Captured output of `blocks` blocks, left channel.
    std::vector<float> capture(int blocks)
    {
        output->setCapturing(true, blocks * kBlock);
        for (int run = 0; run < blocks; ++run) {
            input->step(1);
            output->step(1);
        }
        output->setCapturing(false);
        return output->takeCapturedOutput(0);
    }

    static bool hasSound(const std::vector<float> &samples)
    {
        return std::any_of(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    }

    std::int64_t addRampTrack(std::int64_t frames)
    {
        const std::string path = m_folder.file("ramp.wav");
        EXPECT_TRUE(qovtest::writeRampWav(path, {1, 48000.0, frames}));
        const std::int64_t track = ContextBridge::addTrack();
        const std::int64_t pattern = ContextBridge::addPattern(track);
        ContextBridge::setPatternRange(track, pattern, 0.0, 10.0, 0.0, 10.0);
        const std::int64_t segment = ContextBridge::addSegment(track, pattern);
        EXPECT_TRUE(ContextBridge::setSegment(track, pattern, segment, path));
        ContextBridge::setSegmentRange(track, pattern, segment, 0.0, frames / 48000.0);
        return track;
    }

    AudioDeviceManager *devices = Support::devices();
    VirtualAudioIODevice *output = nullptr;
    VirtualAudioIODevice *input = nullptr;
    qovtest::TempFolder m_folder;
};

TEST_F(DeviceSleepTest, AnIdleEngineClosesItsDevicesAndANotePreviewReopensThem)
{
    // No track records: the input has no channel and is not wanted either.
    devices->setCurrentInputChannelsIndex(-1);
    Support::settle();
    ASSERT_FALSE(input->isPlaying());
    const double rate = output->getCurrentSampleRate();

    EXPECT_LT(stepUntilClosed(), kEnoughBlocks) << "an idle engine kept its output open";
    EXPECT_TRUE(devices->isAsleep());
    EXPECT_FALSE(isOpen(input));
    EXPECT_EQ(output->step(1), 0) << "a closed device still runs blocks";

    ASSERT_TRUE(ContextBridge::setupSampler(QOV_PIANO_ASSET_DIR, "wav", 40, 102));
    ASSERT_TRUE(ContextBridge::startNote(60));
    Support::settle();
    ASSERT_TRUE(isOpen(output));
    EXPECT_TRUE(output->isPlaying());
    EXPECT_FALSE(devices->isAsleep());
    // Reopened as it was: the input open again, and still without a channel to play.
    EXPECT_TRUE(isOpen(input));
    EXPECT_FALSE(input->isPlaying());
    EXPECT_EQ(output->getCurrentSampleRate(), rate);
    EXPECT_EQ(output->getCurrentBufferSizeSamples(), kBlock);

    const std::vector<float> first = capture(2);
    EXPECT_TRUE(hasSound(first)) << "the note did not sound in the first blocks after the wake";
    ContextBridge::stopNote(60);
}

// A call on the device interface finds the devices as they were, and a change applies to them.
TEST_F(DeviceSleepTest, ADeviceSettingWakesTheDevicesFirst)
{
    ASSERT_LT(stepUntilClosed(), kEnoughBlocks);
    ASSERT_TRUE(devices->isAsleep());

    EXPECT_EQ(devices->getSamplesPerBlock(), kBlock);
    EXPECT_FALSE(devices->isAsleep());
    EXPECT_TRUE(isOpen(output));
    ASSERT_LT(stepUntilClosed(), kEnoughBlocks);

    devices->setSamplesPerBlock(256);
    Support::settle();
    ASSERT_EQ(device(devices->getOutputDeviceManager()), output);
    EXPECT_TRUE(isOpen(output));
    EXPECT_TRUE(output->isPlaying());
    EXPECT_EQ(output->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ(output->step(1), 1);
}

// Play after a sleep opens the device before the start returns and plays from where the
// transport stands: each sample comes from the file frame its time says (the device runs at
// its own rate, the file is resampled to it).
TEST_F(DeviceSleepTest, PlayAfterASleepStartsWhereTheTransportStands)
{
    addRampTrack(48000);
    const double rate = output->getCurrentSampleRate();
    ASSERT_LT(stepUntilClosed(), kEnoughBlocks);
    ASSERT_TRUE(devices->isAsleep());

    ASSERT_TRUE(ContextBridge::seek(0.25));
    ASSERT_TRUE(ContextBridge::startBeat());
    ASSERT_TRUE(isOpen(output)) << "the start returned before the device was open";
    const std::vector<float> played = capture(8);
    EXPECT_TRUE(hasSound({played.begin(), played.begin() + kBlock})) << "silent first block";
    for (int sample : {kBlock, 2 * kBlock, 4000}) {
        const double expected = 12000.0 + sample * 48000.0 / rate;
        EXPECT_NEAR(qovtest::rampFrame(played[static_cast<std::size_t>(sample)]), expected, 4.0)
            << "sample " << sample;
    }
}

// While something needs the device it stays open, however long the output is silent.
struct BusyCase
{
    const char *name;
    std::function<void(DeviceSleepTest &)> start;
};

void PrintTo(const BusyCase &busy, std::ostream *out)
{
    *out << busy.name;
}

class DeviceSleepBusyTest : public DeviceSleepTest, public ::testing::WithParamInterface<BusyCase>
{
};

TEST_P(DeviceSleepBusyTest, NoSleepWhileSomethingNeedsTheDevice)
{
    GetParam().start(*this);
    EXPECT_EQ(stepUntilClosed(), kEnoughBlocks);
    EXPECT_TRUE(isOpen(output));
    EXPECT_FALSE(devices->isAsleep());
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceSleepBusyTest,
    ::testing::Values(
        BusyCase {"playing", [](DeviceSleepTest &) { ASSERT_TRUE(ContextBridge::startBeat()); }},
        BusyCase {"recording",
            [](DeviceSleepTest &test) {
                ASSERT_TRUE(ContextBridge::startRecording(test.m_folder.file("take.wav")));
            }},
        BusyCase {"monitoring",
            [](DeviceSleepTest &) {
                const std::int64_t track = ContextBridge::addTrack();
                ContextBridge::setInputListeningIsOn(track, true);
                ASSERT_TRUE(ContextBridge::getInputListeningIsOn(track));
            }},
        BusyCase {"sharedMetronome",
            [](DeviceSleepTest &) { ContextBridge::setSharedMetronomeOn(true); }}),
    [](const ::testing::TestParamInfo<BusyCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace qov
