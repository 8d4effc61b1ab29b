// Takes recorded through the input callback from a stepped virtual input, read back with sox.
#include "EngineNotifier.h"
#include "device/InputAudioCallback.h"
#include "record/AudioRecorder.h"
#include "support/AudioFixtures.h"
#include "support/DeviceCallbackSupport.h"
#include "support/ThreadHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using qovtest::SteppedDevice;

constexpr int kBlock = 512;
// 16-bit quantisation on the way through the file.
constexpr float kQuantum = 2.0f / 32768.0f;

// The shell's exit status is the only signal, since both output streams are discarded: zero means
// the command was found.
bool haveSox()
{
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// Single quotes keep spaces and characters such as $ literal for the shell. The path must not
// contain a single quote itself, as that would end the quoting early.
std::string quoted(const std::string &path)
{
    return "'" + path + "'";
}

// What sox prints for one `sox --i` option, trimmed.
std::string soxInfo(const std::string &option, const std::string &path)
{
    std::string result;
    // If the pipe can't be opened, or sox fails with its errors discarded, the result stays empty,
    // so a comparison with an expected value fails instead of passing by accident.
    if (FILE *pipe
        = popen(("sox --i " + option + " " + quoted(path) + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            result += buffer;
        pclose(pipe);
    }
    // The line end has to go before the callers compare with plain strings such as "16".
    while (!result.empty() && (result.back() == '\n' || result.back() == ' '))
        result.pop_back();
    return result;
}

// The file's samples as sox decodes them, as 32-bit floats.
std::vector<float> soxSamples(const std::string &path)
{
    std::vector<float> samples;
    // The output is raw floats without a header, so the bytes go straight into the float buffer.
    if (FILE *pipe = popen(("sox " + quoted(path) + " -t f32 - 2>/dev/null").c_str(), "r")) {
        float buffer[4096];
        std::size_t read = 0;
        // fread counts whole floats, so a short last read appends just what arrived, and zero ends
        // the loop.
        while ((read = std::fread(buffer, sizeof(float), 4096, pipe)) > 0)
            samples.insert(samples.end(), buffer, buffer + read);
        pclose(pipe);
    }
    return samples;
}

// A first channel that never rests at zero, so lost or shifted samples stand out.
std::vector<float> signal(int length, int offset = 0)
{
    // The offset continues the same wave: signal(n, 2048) equals what a longer signal holds from
    // sample 2048 on. Values stay between -0.2 and 0.8, inside full scale, so nothing clips in a
    // 16-bit file.
    std::vector<float> samples(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        samples[i] = static_cast<float>(0.3 + 0.5 * std::sin(0.01 * (i + offset)));
    return samples;
}

// The size is checked first, which keeps the indexing below in range. A failed ASSERT leaves just
// this helper; the calling test carries on with its next statement.
void expectSamples(const std::vector<float> &actual, const std::vector<float> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], kQuantum) << "at sample " << i;
}

// The recorder is shared by all tests here, so its state has to be put back after each one. The
// input callback belongs to the fixture and so outlives the devices, which are locals of the test
// bodies.
class RecorderDeviceTest : public ::testing::Test
{
protected:
    // A skip here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        if (!haveSox())
            GTEST_SKIP() << "sox is not installed (scripts/common.sh installs it); the takes "
                            "are read back with it";
        qov::EngineNotifier::start();
    }

    void TearDown() override
    {
        recorder->stopRecording();
        recorder->setFixedRecordDelayTime(0.0);
        // Handlers registered by the tests capture locals by reference, so none may stay on the
        // shared recorder for the next test.
        qov::AudioRecorder::registerRecorderStoppedHandler({});
    }

    // Injects `length` samples of the signal into the first input (the second gets a
    // constant) and runs the blocks that carry them.
    void play(SteppedDevice &device, int length, int offset = 0)
    {
        device.device->injectInput(0, signal(length, offset));
        // -0.7 lies outside the range of the first channel's signal, so a take that mixed in or
        // picked the second input would fail the comparison.
        device.device->injectInput(1, std::vector<float>(static_cast<std::size_t>(length), -0.7f));
        // Integer division: length must be a multiple of kBlock. A length of 1000 would run a
        // single block and carry 512 samples.
        device.device->step(length / kBlock);
    }

    qov::AudioRecorder *recorder = qov::AudioRecorder::shared();
    qov::InputAudioCallback input;
    qovtest::TempFolder folder;
};

class RecorderRateTest : public RecorderDeviceTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(RecorderRateTest, theTakeIsMono16BitAtTheDeviceRateAndHoldsTheFirstChannel)
{
    const double rate = GetParam();
    SteppedDevice device(&input, 0, 2, rate, kBlock);
    ASSERT_EQ(device.openError, "");
    const std::string path = folder.file("take.wav");
    ASSERT_TRUE(recorder->startRecording(juce::File(path)));
    play(device, 20 * kBlock);
    recorder->stopRecording();

    EXPECT_EQ(soxInfo("-c", path), "1");
    EXPECT_EQ(soxInfo("-b", path), "16");
    // The cast gives "48000"; std::to_string on the double would give "48000.000000".
    EXPECT_EQ(soxInfo("-r", path), std::to_string(static_cast<int>(rate)));
    expectSamples(soxSamples(path), signal(20 * kBlock));
}

INSTANTIATE_TEST_SUITE_P(Rates, RecorderRateTest, ::testing::Values(48000.0, 44100.0));

TEST_F(RecorderDeviceTest, aFixedDelayDropsItsSamplesFromTheStartOfTheTake)
{
    SteppedDevice device(&input, 0, 2, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    recorder->setFixedRecordDelayTime(0.02); // 960 samples at 48 kHz, inside the second block
    const std::string path = folder.file("take.wav");
    ASSERT_TRUE(recorder->startRecording(juce::File(path)));
    play(device, 10 * kBlock);
    recorder->stopRecording();

    const std::vector<float> played = signal(10 * kBlock);
    // 0.02 s * 48000 = 960, which is 448 samples into the second block, so 5120 - 960 = 4160
    // samples are expected.
    expectSamples(soxSamples(path), std::vector<float>(played.begin() + 960, played.end()));
}

TEST_F(RecorderDeviceTest, aSecondTakeHoldsOnlyWhatCameAfterItsStart)
{
    SteppedDevice device(&input, 0, 2, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    const std::string first = folder.file("first.wav");
    const std::string second = folder.file("second.wav");
    ASSERT_TRUE(recorder->startRecording(juce::File(first)));
    play(device, 4 * kBlock);
    // Starting again without a stop ends the first take, which must then hold exactly its four
    // blocks.
    ASSERT_TRUE(recorder->startRecording(juce::File(second)));
    play(device, 6 * kBlock, 4 * kBlock);
    recorder->stopRecording();

    expectSamples(soxSamples(first), signal(4 * kBlock));
    expectSamples(soxSamples(second), signal(6 * kBlock, 4 * kBlock));
}

TEST_F(RecorderDeviceTest, theStoppedHandlerSeesTheWholeTakeAndNothingIsLeftAfter)
{
    SteppedDevice device(&input, 0, 2, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    std::vector<float> seen;
    // The samples are copied inside the handler because the recorder hands out none once the stop
    // is over, as the end of the test checks.
    qov::AudioRecorder::registerRecorderStoppedHandler([this, &seen] {
        const float *data = nullptr;
        unsigned long count = 0;
        recorder->readRecordData(data, count);
        seen.assign(data, data + count);
    });
    ASSERT_TRUE(recorder->startRecording(juce::File(folder.file("take.wav"))));
    play(device, 8 * kBlock);
    recorder->stopRecording();

    expectSamples(seen, signal(8 * kBlock));
    const float *data = nullptr;
    // Starts at 1 so that a zero afterwards proves the call wrote it.
    unsigned long count = 1;
    recorder->readRecordData(data, count);
    EXPECT_EQ(count, 0u);
}

TEST_F(RecorderDeviceTest, anInputDeviceThatStopsMidTakeEndsItWithEverythingRecorded)
{
    const std::string path = folder.file("take.wav");
    // Declared outside the device's scope, because the handler that counts here runs when the
    // device goes away.
    std::atomic<int> stoppedCalls {0};
    qov::AudioRecorder::registerRecorderStoppedHandler([&stoppedCalls] { ++stoppedCalls; });
    {
        SteppedDevice device(&input, 0, 2, 48000.0, kBlock);
        ASSERT_EQ(device.openError, "");
        ASSERT_TRUE(recorder->startRecording(juce::File(path)));
        play(device, 6 * kBlock);
    } // the device stops here

    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(stoppedCalls.load(), 1);
    expectSamples(soxSamples(path), signal(6 * kBlock));
    // No input device runs: the next take is refused.
    EXPECT_FALSE(recorder->startRecording(juce::File(folder.file("next.wav"))));
}

TEST_F(RecorderDeviceTest, aFileThatCannotBeCreatedRefusesTheTake)
{
    SteppedDevice device(&input, 0, 2, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    // The parent is a plain file, whoever runs the test.
    const juce::File blocker(folder.file("not-a-folder"));
    ASSERT_TRUE(blocker.replaceWithText("x"));
    EXPECT_FALSE(recorder->startRecording(blocker.getChildFile("take.wav")));
    EXPECT_FALSE(recorder->isRecording());
}

TEST_F(RecorderDeviceTest, aHeldWriterThreadStillGivesAFileAsLongAsTheTake)
{
    SteppedDevice device(&input, 0, 2, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    const std::string path = folder.file("take.wav");
    ASSERT_TRUE(recorder->startRecording(juce::File(path)));

    qovtest::ThreadHolder holder;
    recorder->recorderThreadForTests().addTimeSliceClient(&holder);
    // Kept in a variable instead of asserted at once: a failed ASSERT would return before the
    // holder is released and removed.
    const bool held = holder.waitUntilHeld();
    const int length = 120 * kBlock; // more than the writer's queue holds
    if (held)
        play(device, length);
    // Released and removed whatever happened: the thread must not keep a dead client.
    holder.release();
    // Must follow the release, since removing a client waits for a callback of it that is still
    // running.
    recorder->recorderThreadForTests().removeTimeSliceClient(&holder);
    ASSERT_TRUE(held);
    // Stopping comes after the release, so the writer thread is free again to finish the file.
    recorder->stopRecording();

    const std::vector<float> samples = soxSamples(path);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(length));
    // What the queue held is there; what it could not hold comes out silent.
    const std::vector<float> played = signal(length);
    EXPECT_NEAR(samples[0], played[0], kQuantum);
    // The played signal is about -0.19 at this last sample (index 61439), so an exact zero can't
    // have come from the input.
    EXPECT_EQ(samples.back(), 0.0f);
}

} // namespace
