// The input callback (and the combined callback of general mode) on stepped virtual devices:
// monitoring streams, the level report and the recorder hand-over.
#include "device/InputAudioCallback.h"
#include "EngineNotifier.h"
#include "StreamingResampler.h"
#include "device/AudioDeviceManager.h"
#include "device/IOAudioCallback.h"
#include "device/OutputAudioCallback.h"
#include "record/AudioRecorder.h"
#include "support/AllocationCounter.h"
#include "support/AudioFixtures.h"
#include "support/DeviceCallbackSupport.h"
#include "support/DeviceTestSupport.h"
#include "support/StdoutCapture.h"
#include "support/TestNodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using qovtest::SteppedDevice;

// Both sides of the monitor run at this one rate, so the samples pulled can be compared with the
// injected ones index by index.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// At the default 1000 Hz one period is 48 samples, so a 512-sample block holds about 10.7 periods
// and its level is only close to amplitude / sqrt(2).
std::vector<float> sine(int length, double frequency = 1000.0, float amplitude = 0.5f)
{
    std::vector<float> samples(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        samples[i] = static_cast<float>(
            amplitude * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / kRate));
    return samples;
}

// The level handler's reports, collected on the notifier thread.
class LevelReports
{
public:
    // The wait has to come before the registration: a report still queued from an earlier test
    // would otherwise land in this object's list.
    LevelReports()
    {
        qov::EngineNotifier::waitUntilDelivered(); // earlier tests' reports go elsewhere
        qov::InputAudioCallback::registerRMSHandler([this](float left, float right) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.emplace_back(left, right);
        });
    }
    // The registered lambda captures this object, so an empty handler takes its place before the
    // members are destroyed.
    ~LevelReports() { qov::InputAudioCallback::registerRMSHandler({}); }

    // Hands over the reports gathered so far and leaves the list empty, so a second call returns
    // just what came in between.
    std::vector<std::pair<float, float>> take()
    {
        // Waits before taking the lock: the handler needs the same mutex on the notifier thread,
        // and waiting with it held would block both sides.
        qov::EngineNotifier::waitUntilDelivered();
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_reports, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<float, float>> m_reports;
};

class InputAudioCallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qov::EngineNotifier::start();
        ASSERT_TRUE(monitor.prepare(2, kRate, kRate, kBlock, kBlock, 16 * kBlock));
    }

    // The monitor is declared after the input callback and so is destroyed first; the callback
    // must drop its pointer before that. This also runs after tests that never added the monitor
    // or removed it themselves.
    void TearDown() override { input.removeMonitor(&monitor); }

    qov::InputAudioCallback input;
    qov::StreamingResampler monitor;
};

TEST_F(InputAudioCallbackTest, theFirstInputChannelReachesMonitorsAndTheLevelOnBothSides)
{
    LevelReports levels;
    SteppedDevice device(&input, 0, 2, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    EXPECT_EQ(input.getInputSampleRate(), kRate);
    input.addMonitor(&monitor);

    const int blocks = 8;
    const std::vector<float> first = sine(blocks * kBlock);
    device.device->injectInput(0, first);
    // A constant at another level on the second channel: if it were mixed in or picked instead,
    // the sample comparison and the level of about 0.354 would both fail.
    device.device->injectInput(1, std::vector<float>(blocks * kBlock, -0.7f));
    device.device->step(blocks);

    // Pulled once the input is queued, at the same rate: the input comes out unchanged.
    juce::AudioBuffer<float> out(2, blocks * kBlock);
    // Pulls 7 of the 8 queued blocks, 3584 of 4096 frames, so no pull asks for more than has been
    // fed.
    for (int b = 0; b < blocks - 1; ++b)
        monitor.pull(out, b * kBlock, kBlock);
    for (int i = 0; i < (blocks - 1) * kBlock; ++i) {
        ASSERT_EQ(out.getSample(0, i), out.getSample(1, i)) << i;
        ASSERT_NEAR(out.getSample(0, i), first[i], 1e-6f) << i;
    }

    const auto reports = levels.take();
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(blocks));
    for (const auto &report : reports) {
        EXPECT_EQ(report.first, report.second);
        // 0.5 / sqrt(2) is about 0.354. The tolerance covers blocks that end in the middle of a
        // period; the second channel would report 0.7.
        EXPECT_NEAR(report.first, 0.5f / std::sqrt(2.0f), 0.01f);
    }

    // Once removed, a monitor is no longer fed.
    input.removeMonitor(&monitor);
    const int queued = monitor.getQueuedFrames();
    device.device->step(2);
    EXPECT_EQ(monitor.getQueuedFrames(), queued);
}

TEST_F(InputAudioCallbackTest, aBlockWithoutInputChannelsReachesOnlyTheRecorder)
{
    LevelReports levels;
    SteppedDevice device(&input, 0, 2, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    input.addMonitor(&monitor);

    qov::AudioRecorder *recorder = qov::AudioRecorder::shared();
    // The recorder is shared between tests and may still hold a rate. With it zeroed, the start
    // below can succeed only if the block supplied one.
    recorder->setSampleRate(0.0);
    const juce::AudioIODeviceCallbackContext context;
    // Called directly rather than through a step, because a stepped device would pass its input
    // channels. The device is open but not stepped, so the callback knows a rate.
    input.audioDeviceIOCallbackWithContext(nullptr, 0, nullptr, 0, kBlock, context);

    EXPECT_EQ(monitor.getQueuedFrames(), 0);
    EXPECT_TRUE(levels.take().empty());
    // The recorder learnt the input rate from the block: a take can start.
    qovtest::TempFolder folder;
    EXPECT_TRUE(recorder->startRecording(juce::File(folder.file("take.wav"))));
    recorder->stopRecording();
}

// No device is opened here, so the callback was never told of a start and its rate stays 0, even
// though the block carries a valid channel.
TEST_F(InputAudioCallbackTest, withoutARunningDeviceBlocksAreIgnored)
{
    LevelReports levels;
    input.addMonitor(&monitor);
    const std::vector<float> samples(kBlock, 0.5f);
    const float *channels[] = {samples.data()};
    const juce::AudioIODeviceCallbackContext context;
    input.audioDeviceIOCallbackWithContext(channels, 1, nullptr, 0, kBlock, context);
    EXPECT_EQ(monitor.getQueuedFrames(), 0);
    EXPECT_TRUE(levels.take().empty());
    EXPECT_EQ(input.getInputSampleRate(), 0.0);
}

TEST_F(InputAudioCallbackTest, aDeviceErrorIsLoggedAndEndsTheTake)
{
    SteppedDevice device(&input, 0, 1, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    qov::AudioRecorder *recorder = qov::AudioRecorder::shared();
    qovtest::TempFolder folder;
    ASSERT_TRUE(recorder->startRecording(juce::File(folder.file("take.wav"))));

    StdoutCapture capture;
    input.audioDeviceError("device vanished");
    // The error ends the take through a task on the notifier thread, so the recorder can be
    // checked only after that queue has run.
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_NE(capture.text().find("errorMessage: device vanished"), std::string::npos);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(input.getInputSampleRate(), 0.0);
}

// Keeps the notifier busy until released (at the latest when the object goes).
class NotifierHold
{
public:
    // Tasks posted after this one queue up behind it. The 20-second limit keeps a test that never
    // releases from hanging.
    NotifierHold()
    {
        qov::EngineNotifier::postTask([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The flag is tested before sleeping, so a release that comes before the task has
            // started is not lost.
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
        });
    }
    ~NotifierHold() { release(); }

    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

// The first take's stop is queued but held back, the device closes, and a second take starts on a
// new device. Only then does the old stop run, and it must leave the second take alone.
TEST_F(InputAudioCallbackTest, aLateStopFromADeviceErrorSparesATakeOnTheNextDevice)
{
    qov::AudioRecorder *recorder = qov::AudioRecorder::shared();
    qov::AudioRecorder::registerRecorderStoppedHandler({});
    qovtest::TempFolder folder;
    NotifierHold hold; // the error's stop waits behind an earlier report
    {
        SteppedDevice device(&input, 0, 1, kRate, kBlock);
        ASSERT_EQ(device.openError, "");
        ASSERT_TRUE(recorder->startRecording(juce::File(folder.file("first.wav"))));
        input.audioDeviceError("device vanished");
    } // the device stops, and its take with it
    // The notifier is still held here, so it was the closing device that ended the take, not the
    // queued stop.
    EXPECT_FALSE(recorder->isRecording());

    SteppedDevice device(&input, 0, 1, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    ASSERT_TRUE(recorder->startRecording(juce::File(folder.file("second.wav"))));
    hold.release();
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_TRUE(recorder->isRecording());
    recorder->stopRecording();
}

TEST_F(InputAudioCallbackTest, theInputPathDoesNotAllocateOnceRunning)
{
    if (!qovtest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "no allocation counter in sanitizer builds";
    LevelReports levels;
    SteppedDevice device(&input, 0, 2, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    input.addMonitor(&monitor);
    juce::AudioBuffer<float> out(2, kBlock);
    // 400 blocks of input cover the 20 warm-up steps and the 300 counted ones.
    device.device->injectInput(0, sine(400 * kBlock));
    device.device->step(20);

    long long allocations = 0;
    {
        qovtest::ScopedAllocationCount count;
        for (int b = 0; b < 300; ++b) {
            device.device->step(1);
            monitor.pull(out, 0, kBlock);
        }
        // Read while the counter is still in scope, and checked outside it so that the check's own
        // allocations don't count.
        allocations = count.allocations();
    }
    EXPECT_EQ(allocations, 0);
}

TEST(OutputAudioCallbackErrorTest, aDeviceErrorIsOnlyLogged)
{
    qov::OutputAudioCallback output;
    StdoutCapture capture;
    output.audioDeviceError("underrun");
    EXPECT_NE(capture.text().find("errorMessage: underrun"), std::string::npos);
}

// --- general mode ---------------------------------------------------------------------------

// Records, for each block the graph renders on the stepping thread, how much input the
// monitor held by then.
class QueueProbe : public qov::BaseAudioProcessor
{
public:
    QueueProbe(qov::StreamingResampler &monitor, std::thread::id renderThread)
        : m_monitor(monitor)
        , m_renderThread(renderThread)
    { }

    // The buffer is cleared before the thread check, so the node gives silence on whichever thread
    // renders it.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        buffer.clear();
        if (std::this_thread::get_id() != m_renderThread)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        queuedAtRender.push_back(m_monitor.getQueuedFrames());
    }

    std::mutex mutex;
    std::vector<int> queuedAtRender;

private:
    qov::StreamingResampler &m_monitor;
    std::thread::id m_renderThread;
};

class IOAudioCallbackTest : public qov::DeviceTest
{
};

TEST_F(IOAudioCallbackTest, eachBlockReachesTheInputSideBeforeTheOutputSide)
{
    qov::EngineNotifier::start();
    qovtest::silencePianoPreview();
    qov::AudioDeviceManager *manager = qov::AudioDeviceManager::sharedManager();
    qovtest::FakeRenderContext context;
    qovtest::ScopedRenderContext installed(&context);
    qov::StreamingResampler monitor;
    ASSERT_TRUE(monitor.prepare(2, kRate, kRate, kBlock, kBlock, 16 * kBlock));

    qovtest::TestGraph graph;
    auto probe = std::make_unique<QueueProbe>(monitor, std::this_thread::get_id());
    // The graph takes ownership of the probe; this pointer is kept to read the results and is
    // valid while the graph lives.
    QueueProbe *rawProbe = probe.get();
    auto node = graph.add(std::move(probe));
    graph.connectToOutput(node.get());
    graph.prepare(kRate, kBlock);
    manager->getOutputAudioCallback()->setAudioProcessorGraph(&graph.graph);
    manager->getInputAudioCallback()->addMonitor(&monitor);

    qov::IOAudioCallback general;
    {
        SteppedDevice device(&general, 2, 2, kRate, kBlock);
        ASSERT_EQ(device.openError, "");
        EXPECT_EQ(manager->getInputAudioCallback()->getInputSampleRate(), kRate);
        device.device->injectInput(0, sine(3 * kBlock));
        device.device->step(3);
    }
    // The manager's callbacks are shared and outlive this test, while the monitor and the graph
    // are locals, so both are detached before they go.
    manager->getInputAudioCallback()->removeMonitor(&monitor);
    manager->getOutputAudioCallback()->setAudioProcessorGraph(nullptr);

    // The input side had queued the block's input before the output side rendered it.
    std::lock_guard<std::mutex> lock(rawProbe->mutex);
    // Nothing pulls from the monitor, so its queue grows by a block each step: 512, 1024, 1536.
    // With the output side first, the probe would have seen 0, 512, 1024.
    EXPECT_EQ(rawProbe->queuedAtRender, (std::vector<int> {kBlock, 2 * kBlock, 3 * kBlock}));
    // The device's stop reached the input side too.
    EXPECT_EQ(manager->getInputAudioCallback()->getInputSampleRate(), 0.0);
}

} // namespace
