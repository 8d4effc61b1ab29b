// The recorder, fed block by block from the test thread as the input device thread feeds it.
#include "record/AudioRecorder.h"
#include "EngineNotifier.h"
#include "support/AudioFixtures.h"
#include "support/StdoutCapture.h"
#include "support/ThreadHolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// 16-bit quantisation on the way through the file.
constexpr float kQuantum = 2.0f / 32768.0f;

// Polls every 2 ms on the calling thread and gives up after 20 seconds, so a stuck recorder fails
// the test instead of hanging it. The condition is tested before the deadline, hence at least
// once.
bool waitFor(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// An input signal per channel, never zero on the first channel so that silence stands out,
// and a different one on every other channel.
struct Input
{
    Input(int channelCount, int length)
        : channels(static_cast<std::size_t>(channelCount), std::vector<float>(length))
    {
        // The first channel is a sine around 0.3, the others are constants: -0.69 on channel 1,
        // -0.68 on channel 2. A take from the wrong channel therefore cannot match the expected
        // samples.
        for (int c = 0; c < channelCount; ++c)
            for (int i = 0; i < length; ++i)
                channels[c][i] = c == 0 ? static_cast<float>(0.3 + 0.5 * std::sin(0.01 * i))
                                        : -0.7f + 0.01f * c;
    }

    // Hands [from, from + count) to the recorder in blocks of blockSize.
    void feed(qov::AudioRecorder &recorder, int from, int count, int blockSize) const
    {
        // Calls the recorder directly, so on return every block has been handed over, though it
        // may still be on its way to the file and the memory copy. The range must lie within the
        // channels' length; nothing here checks it.
        std::vector<const float *> pointers(channels.size());
        for (int offset = from; offset < from + count; offset += blockSize) {
            for (std::size_t c = 0; c < channels.size(); ++c)
                pointers[c] = channels[c].data() + offset;
            // The last block is cut to what is left: 1234 samples in blocks of 100 make twelve
            // full blocks and one of 34.
            recorder.audioDeviceIOCallback(pointers.data(), static_cast<int>(pointers.size()),
                std::min(blockSize, from + count - offset));
        }
    }

    // A copy of the first channel's [from, from + count), the reference for what a take should
    // hold.
    std::vector<float> first(int from, int count) const
    {
        return {channels[0].begin() + from, channels[0].begin() + from + count};
    }

    std::vector<std::vector<float>> channels;
};

struct WavFile
{
    int channels = 0;
    int bitsPerSample = 0;
    double sampleRate = 0.0;
    std::vector<float> samples;
};

// Reads the file back for comparison, keeping the samples of its first channel only. A file that
// cannot be opened as WAV gives the default result, with no channels and no samples, so the
// caller's checks fail there.
WavFile readWav(const std::string &path)
{
    WavFile result;
    juce::WavAudioFormat wav;
    // The reader owns the stream, and both go at the end of the function, which closes the file.
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(new juce::FileInputStream(juce::File(path)), true));
    if (!reader)
        return result;
    result.channels = static_cast<int>(reader->numChannels);
    result.bitsPerSample = static_cast<int>(reader->bitsPerSample);
    result.sampleRate = reader->sampleRate;
    const auto length = static_cast<int>(reader->lengthInSamples);
    // At least one channel, so that getReadPointer(0) below is valid whatever the file says.
    juce::AudioBuffer<float> buffer(std::max(1, result.channels), length);
    reader->read(&buffer, 0, length, 0, true, true);
    result.samples.assign(buffer.getReadPointer(0), buffer.getReadPointer(0) + length);
    return result;
}

// Compares expected with the part of actual that starts at offset. Extra samples after it are
// accepted, so callers that need an exact length check the size themselves. The ASSERTs leave this
// function only, not the calling test, and stop at the first mismatch, so a shifted take reports
// one sample and not thousands.
void expectSamples(const std::vector<float> &actual, const std::vector<float> &expected,
    float tolerance, std::size_t offset = 0)
{
    ASSERT_GE(actual.size(), offset + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(actual[offset + i], expected[i], tolerance) << "at sample " << offset + i;
}

// Records what the handlers see. They are registered on the class and not on the recorder object,
// and they capture the fixture, so they have to be removed before it is destroyed.
class AudioRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qov::AudioRecorder::registerRecorderStoppedHandler([this] {
            const float *data = nullptr;
            unsigned long count = 0;
            // The samples are read before the lock is taken, so the mutex guards only the
            // fixture's own fields. They are copied because the tests compare them after the
            // handler has returned.
            recorder.readRecordData(data, count);
            std::lock_guard<std::mutex> lock(mutex);
            ++stoppedCalls;
            seenByStoppedHandler.assign(data, data + count);
        });
        qov::AudioRecorder::registerRecorderProgressHandler(
            [this](double seconds) { lastProgress.store(seconds); });
    }

    void TearDown() override
    {
        // The order matters: stop first, then let notifications already queued run, and only then
        // take away the handlers, which would otherwise be called with the fixture gone.
        recorder.stopRecording();
        qov::EngineNotifier::waitUntilDelivered();
        qov::AudioRecorder::registerRecorderStoppedHandler({});
        qov::AudioRecorder::registerRecorderProgressHandler({});
    }

    // Goes through readRecordData like any other reader. During a take it grows as samples arrive;
    // after a stop the tests expect 0, since the stopped handler has already read the take.
    unsigned long recordedCount()
    {
        const float *data = nullptr;
        unsigned long count = 0;
        recorder.readRecordData(data, count);
        return count;
    }

    // Declared before the recorder, so destroyed after it: the recorder is gone by the time the
    // folder is.
    qovtest::TempFolder folder;
    qov::AudioRecorder recorder;
    std::mutex mutex;
    // This and the samples below are guarded by the mutex, since the handler may run on another
    // thread. The progress is a single atomic value that waitFor can poll without the lock.
    int stoppedCalls = 0;
    std::vector<float> seenByStoppedHandler;
    std::atomic<double> lastProgress {0.0};
};

TEST_F(AudioRecorderTest, RecordsTheFirstChannelToAMono16BitWavAtTheInputRate)
{
    struct Case
    {
        const char *name;
        double rate;
        int channels;
        int blockSize;
        double delaySeconds;
        // Samples per channel, not per block or in total.
        int fed;
        // Samples missing from the front of the take: delay times rate, at most all that were fed.
        // 0.005 s at 96000 Hz is 480, less than the first block of 1024.
        int discarded;
    };
    const Case cases[] = {
        {"mono, no delay", 48000, 1, 512, 0.0, 512 * 20, 0},
        {"stereo keeps the left channel", 44100, 2, 441, 0.0, 441 * 20, 0},
        // The first block goes entirely, the second loses its first 448 samples.
        {"20 ms delay at 48 kHz", 48000, 2, 512, 0.020, 512 * 20, 960},
        {"delay inside the first block", 96000, 1, 1024, 0.005, 1024 * 10, 480},
        {"odd rate and ragged blocks", 12345, 3, 100, 0.0, 1234, 0},
        // More samples than a 64-bit count holds: nothing is recorded.
        {"delay beyond any take", 48000, 1, 512, 1e300, 512 * 4, 512 * 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".wav");
        const Input input(c.channels, c.fed);
        // One recorder serves all cases, so both the rate and the delay are set each time; a delay
        // left over from the previous case would shorten this take.
        recorder.setSampleRate(c.rate);
        recorder.setFixedRecordDelayTime(c.delaySeconds);
        {
            std::lock_guard<std::mutex> lock(mutex);
            stoppedCalls = 0;
        }

        ASSERT_TRUE(recorder.startRecording(juce::File(path)));
        EXPECT_TRUE(recorder.isRecording());
        input.feed(recorder, 0, c.fed, c.blockSize);
        // Nothing waits after this call: the checks below rely on the stopped handler having run
        // by the time it returns.
        recorder.stopRecording();
        EXPECT_FALSE(recorder.isRecording());

        // Empty for the last case, 2048 - 2048 samples; its file must still be a readable WAV with
        // the right format.
        const std::vector<float> expected = input.first(c.discarded, c.fed - c.discarded);
        {
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(stoppedCalls, 1);
            // Exact, because the memory copy keeps the floats as fed; only the file goes through
            // 16 bits and needs the tolerance.
            EXPECT_EQ(seenByStoppedHandler, expected);
        }
        EXPECT_EQ(recordedCount(), 0u);

        const WavFile wav = readWav(path);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.sampleRate, c.rate);
        ASSERT_EQ(wav.samples.size(), expected.size());
        expectSamples(wav.samples, expected, kQuantum);
    }
}

TEST_F(AudioRecorderTest, RefusesATakeWithoutInputRateOrWritableFile)
{
    // A plain file used as a parent folder makes the second path impossible to create.
    const std::string notAFolder = folder.file("plain-file");
    juce::File(notAFolder).replaceWithText("x");
    struct Case
    {
        const char *name;
        double rate;
        std::string path;
    };
    const Case cases[] = {
        {"no input device", 0.0, folder.file("take.wav")},
        {"file cannot be created", 48000.0, notAFolder + "/take.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recorder.setSampleRate(c.rate);
        EXPECT_FALSE(recorder.startRecording(juce::File(c.path)));
        EXPECT_FALSE(recorder.isRecording());
        // Blocks may still arrive after a refused start and must leave no trace in memory or on
        // disk.
        Input(1, 512).feed(recorder, 0, 512, 512);
        EXPECT_EQ(recordedCount(), 0u);
        EXPECT_FALSE(juce::File(c.path).exists());
        recorder.stopRecording();
        // Without this wait a wrongly queued stop notification could arrive after the check for 0
        // calls.
        qov::EngineNotifier::waitUntilDelivered();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(stoppedCalls, 0);
    }

    // A folder in the way is kept, not replaced by the take.
    const juce::File aFolder(folder.file("a-folder"));
    ASSERT_TRUE(aFolder.createDirectory().wasOk());
    recorder.setSampleRate(48000.0);
    EXPECT_FALSE(recorder.startRecording(aFolder));
    EXPECT_TRUE(aFolder.isDirectory());
}

TEST_F(AudioRecorderTest, ASecondTakeClosesTheFirstAndStartsAnEmptyMemoryCopy)
{
    // Six blocks go to the first take and ten to the second, 3072 and 5120 samples, so the two
    // cannot be confused by length.
    const Input input(2, 512 * 16);
    const std::string firstPath = folder.file("first.wav");
    const std::string secondPath = folder.file("second.wav");
    juce::File(secondPath).replaceWithText("an older file in the way");
    recorder.setSampleRate(48000);

    ASSERT_TRUE(recorder.startRecording(juce::File(firstPath)));
    input.feed(recorder, 0, 512 * 6, 512);
    ASSERT_TRUE(recorder.startRecording(juce::File(secondPath)));
    input.feed(recorder, 512 * 6, 512 * 10, 512);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(stoppedCalls, 0); // replacing a take is no stop
    }
    recorder.stopRecording();

    // Starts where the first take ended: neither the handler nor the second file may contain any
    // of the first 3072 samples.
    const std::vector<float> second = input.first(512 * 6, 512 * 10);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(stoppedCalls, 1);
        EXPECT_EQ(seenByStoppedHandler, second);
    }
    const WavFile firstWav = readWav(firstPath);
    ASSERT_EQ(firstWav.samples.size(), 512u * 6);
    expectSamples(firstWav.samples, input.first(0, 512 * 6), kQuantum);
    const WavFile secondWav = readWav(secondPath);
    ASSERT_EQ(secondWav.samples.size(), second.size());
    expectSamples(secondWav.samples, second, kQuantum);
}

TEST_F(AudioRecorderTest, MemoryCopyGrowsWhileRecordingAndHandedOutSamplesStayValid)
{
    constexpr int kBlock = 512;
    constexpr int kEarly = kBlock * 10;
    // 15360 samples, which fits the queue of 32768 used in the held-thread test, provided each
    // chunk is drained before the next.
    constexpr int kChunk = kBlock * 30;
    constexpr int kTotal = kEarly + kChunk * 13; // grows the copy past what was handed out
    const Input input(1, kTotal);
    recorder.setSampleRate(48000);
    ASSERT_TRUE(recorder.startRecording(juce::File(folder.file("live.wav"))));

    input.feed(recorder, 0, kEarly, kBlock);
    // Samples reach the memory copy on the recorder's thread, so the count has to be waited for.
    ASSERT_TRUE(waitFor([&] { return recordedCount() == kEarly; }));
    const float *held = nullptr;
    unsigned long heldCount = 0;
    // Keeps the pointer itself, not a copy: the point is that it survives the growth that follows.
    recorder.readRecordData(held, heldCount);
    ASSERT_EQ(heldCount, static_cast<unsigned long>(kEarly));

    // At the pace of a device, which never lets the queue run over; the progress report
    // follows the samples into the memory copy.
    for (int fed = kEarly; fed < kTotal; fed += kChunk) {
        input.feed(recorder, fed, kChunk, kBlock);
        // Progress is the take's length in seconds; the first round waits for (5120 + 15360) /
        // 48000, about 0.427.
        ASSERT_TRUE(waitFor([&] { return lastProgress.load() == (fed + kChunk) / 48000.0; }));
    }
    // Read only after the copy has grown to 204800 samples. If growing released the old memory,
    // this would read freed storage.
    EXPECT_EQ(std::vector<float>(held, held + heldCount), input.first(0, kEarly));

    // The stopped handler's own readRecordData is the next call: from here on it holds the
    // memory, and it sees the whole take.
    recorder.stopRecording();
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(seenByStoppedHandler, input.first(0, kTotal));
    }
    EXPECT_EQ(recordedCount(), 0u);
}

// The engine stops a take when its input device stops, which may happen on the thread that
// runs the handlers; that stop must not wait for that thread.
TEST_F(AudioRecorderTest, AStopFromAHandlerRunsTheStoppedHandlerThereWithTheWholeTake)
{
    const Input input(1, 512 * 8);
    std::atomic<bool> stopReturned {false};
    // Takes the place of the fixture's progress handler. The flag is set only once stopRecording
    // has returned, so a stop that waited for its own thread would leave it false and waitFor
    // would time out.
    qov::AudioRecorder::registerRecorderProgressHandler([&](double) {
        recorder.stopRecording();
        stopReturned.store(true);
    });
    recorder.setSampleRate(48000);
    ASSERT_TRUE(recorder.startRecording(juce::File(folder.file("from-handler.wav"))));

    // All blocks reach the queue before the recorder's thread reports the first progress.
    qovtest::ThreadHolder holder;
    recorder.recorderThreadForTests().addTimeSliceClient(&holder);
    ASSERT_TRUE(holder.waitUntilHeld());
    input.feed(recorder, 0, 512 * 8, 512);
    holder.release();
    // The holder is a local object, so the thread must let go of it before the test ends.
    recorder.recorderThreadForTests().removeTimeSliceClient(&holder);

    ASSERT_TRUE(waitFor([&] { return stopReturned.load(); }));
    EXPECT_FALSE(recorder.isRecording());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(stoppedCalls, 1);
    EXPECT_EQ(seenByStoppedHandler, input.first(0, 512 * 8));
}

TEST_F(AudioRecorderTest, AHeldRecorderThreadStillGivesATakeOfFullLengthWithSilenceForTheLoss)
{
    constexpr int kBlock = 512;
    constexpr int kQueue = 32768;
    // 51200 samples against a queue of 32768: 64 blocks fit exactly and the other 36, 18432
    // samples, are lost.
    constexpr int kWhileHeld = kBlock * 100;
    constexpr int kAfter = kBlock * 10;
    const Input input(1, kWhileHeld + kAfter);
    const std::string path = folder.file("held.wav");
    recorder.setSampleRate(48000);
    ASSERT_TRUE(recorder.startRecording(juce::File(path)));

    // Starts before the blocks are fed, so that it catches the message about the loss.
    StdoutCapture log;
    qovtest::ThreadHolder holder;
    recorder.recorderThreadForTests().addTimeSliceClient(&holder);
    ASSERT_TRUE(holder.waitUntilHeld());
    input.feed(recorder, 0, kWhileHeld, kBlock);
    holder.release();
    recorder.recorderThreadForTests().removeTimeSliceClient(&holder);
    // Waits until the queue has been emptied; feeding sooner could lose more blocks and change the
    // expected gap.
    ASSERT_TRUE(waitFor([&] { return recordedCount() == kQueue; }));
    // Now there is room: the silence owed goes first, then these blocks.
    input.feed(recorder, kWhileHeld, kAfter, kBlock);
    recorder.stopRecording();
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());

    const std::size_t dropped = kWhileHeld - kQueue;
    // The expected take is 32768 samples of input, 18432 zeros from the resize, then 5120 of
    // input, so what follows the gap keeps its place in time.
    std::vector<float> expected = input.first(0, kQueue);
    expected.resize(kWhileHeld, 0.0f);
    const std::vector<float> after = input.first(kWhileHeld, kAfter);
    expected.insert(expected.end(), after.begin(), after.end());

    const WavFile wav = readWav(path);
    ASSERT_EQ(wav.samples.size(), expected.size());
    expectSamples(wav.samples, expected, kQuantum);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(seenByStoppedHandler, expected);
    }
    // Confirms that the input itself has no zero sample, so the zeros compared above are exactly
    // the gap.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), 0.0f), static_cast<long>(dropped));

    // One line for the whole take, however many blocks were lost.
    const std::string &text = log.text();
    const std::string line = "Write data failed: numSamples: 512";
    const std::size_t first = text.find(line);
    EXPECT_NE(first, std::string::npos) << text;
    // If the line is missing altogether, first + 1 wraps round to 0 and this search finds nothing
    // either, so only the check above fails.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
}

} // namespace
