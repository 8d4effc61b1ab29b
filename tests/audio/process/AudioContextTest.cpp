/*
 * Runs qov::AudioContext through its public calls and checks ids, return values, positions,
 * decoded audio and the size and rate of its processor graph. Two fixtures carry most of it:
 * AudioContextReports goes through ContextBridge and the shared project, while AudioContextProject
 * owns a context with one track and one pattern ready for segments. Handler calls are delivered
 * apart from the call that causes them, so tests wait on EngineNotifier before reading what a
 * handler gathered. Handlers are not tied to one context, so tests that register one clear it
 * again. The last two tests pull blocks from the graph on a thread of their own.
 */
#include "process/AudioContext.h"
#include "AudioPattern.h"
#include "EngineNotifier.h"
#include "ProjectManager.h"
#include "device/AudioDeviceManager.h"
#include "support/AllocationCounter.h"
#include "support/AudioFixtures.h"
#include "support/StdoutCapture.h"

#include "QOVAudioSDK/ContextBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// One call of the RMS handler, with the thread it ran on so that a test can compare it with the
// reporting one.
struct Report
{
    long long trackId;
    float left;
    float right;
    std::thread::id thread;
};

// Gathers level reports from a context made through ContextBridge. The handler and the test body
// run on different threads, so m_reports is touched only under m_mutex.
class AudioContextReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qov::ContextBridge::registerRMSHandler([this](long long trackId, float left, float right) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_reports.push_back({trackId, left, right, std::this_thread::get_id()});
        });
        qov::ContextBridge::createAudioContext();
    }

    void TearDown() override
    {
        // Cleared before the fixture goes, because the handler captures this and writes to its
        // members.
        qov::ContextBridge::registerRMSHandler(nullptr);
        qov::ContextBridge::releaseAudioContext();
    }

    qov::AudioContext *context() const
    {
        // Looked up on each call rather than kept, since a test may release the context and create
        // another.
        return qov::ProjectManager::shared()->getCurrentAudioContext();
    }

    std::vector<Report> reports()
    {
        // Waits before taking the lock: the handler needs m_mutex to store its report, so waiting
        // with it held would block the very delivery awaited.
        EXPECT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_reports;
    }

    std::mutex m_mutex;
    std::vector<Report> m_reports;
};

TEST_F(AudioContextReports, LevelReportReachesTheHandlerOffTheReportingThread)
{
    context()->onTrackRMSCallback(7, 0.5f, 0.25f);

    const std::vector<Report> received = reports();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(std::make_tuple(received[0].trackId, received[0].left, received[0].right),
        std::make_tuple(7LL, 0.5f, 0.25f));
    EXPECT_NE(received[0].thread, std::this_thread::get_id());
}

// The handler is registered once, in SetUp, and must still be called for a context created later.
// After it is replaced by null, the second report must leave the count at 1.
TEST_F(AudioContextReports, HandlerOutlivesTheContextAndAnEmptyOneStopsCalls)
{
    qov::ContextBridge::releaseAudioContext();
    qov::ContextBridge::createAudioContext();
    context()->onTrackRMSCallback(1, 0.1f, 0.1f);
    ASSERT_EQ(reports().size(), 1u);

    qov::ContextBridge::registerRMSHandler(nullptr);
    context()->onTrackRMSCallback(2, 0.2f, 0.2f);
    EXPECT_EQ(reports().size(), 1u);
}

// --- the project ----------------------------------------------------------------------

// A mono 32-bit float WAV whose sample i is i + 1.
bool writeRampWav(const std::string &path, int frames, double sampleRate)
{
    // 32-bit float holds sample values far above 1.0, which an integer format would clip. Whole
    // numbers of this size are exact in a float, so tests can compare them with equality.
    const std::unique_ptr<juce::AudioFormatWriter> writer
        = qovtest::createWavWriter(path, sampleRate, 1, 32);
    if (!writer)
        return false;
    juce::AudioBuffer<float> buffer(1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample(0, i, static_cast<float>(i + 1));
    return writer->writeFromAudioSampleBuffer(buffer, 0, frames);
}

// A context of its own with one track and one pattern spanning 0 to 10 seconds, plus a ramp file
// of 4800 frames at 48000 Hz, which is 0.1 seconds of sound.
class AudioContextProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeRampWav(m_folder.file("ramp.wav"), 4800, 48000.0));
        m_track = m_context.addTrack();
        m_pattern = m_context.addPattern(m_track);
        m_context.setPatternRange(m_track, m_pattern, 0.0, 10.0, 0.0, 10.0);
    }

    // Adds a segment to the fixture's pattern and loads path into it. A failed load is reported
    // but does not end the test, and the segment's id is returned either way.
    std::int64_t segmentWith(const std::string &path)
    {
        const std::int64_t segment = m_context.addSegment(m_track, m_pattern);
        EXPECT_TRUE(m_context.setSegment(m_track, m_pattern, segment, path));
        m_context.setSegmentRange(m_track, m_pattern, segment, 0.0, 10.0);
        return segment;
    }

    std::size_t nodeCount() const { return m_context.getAudioProcessorGraph()->getNumNodes(); }

    // Members are destroyed in reverse order, so the context is gone before the folder that holds
    // the files it loaded.
    qovtest::TempFolder m_folder;
    qov::AudioContext m_context;
    std::int64_t m_track = 0;
    std::int64_t m_pattern = 0;
};

TEST(AudioContext, NewContextIsStoppedAt48000WithOneSecondMeters)
{
    qov::AudioContext context;
    EXPECT_FALSE(context.getIsBeatStarted());
    EXPECT_EQ(context.getProjectSampleRate(), 48000.0);
    EXPECT_EQ(context.getRMSLength(), 1.0);
    EXPECT_EQ(context.getPeakLength(), 1.0);
    EXPECT_EQ(context.getAudioProcessorGraph()->getSampleRate(), 48000.0);
    EXPECT_EQ(context.getMasterVolume(), 1.0f);

    // Zero and negative lengths are refused, and the previous value of 1.0 stays.
    context.setRMSLength(0.0);
    context.setPeakLength(-1.0);
    EXPECT_EQ(context.getRMSLength(), 1.0);
    EXPECT_EQ(context.getPeakLength(), 1.0);

    // 2.5 seconds at 48000 Hz is sample 120000, and reading the time back gives 2.5 exactly.
    EXPECT_TRUE(context.seek(2.5));
    EXPECT_EQ(context.getPosition(), 120000);
    EXPECT_EQ(context.getCurrentTime(), 2.5);
}

TEST(AudioContext, SeekingToSamplesOverTheRateLandsOnThatSample)
{
    // The plug-in render seeks to the host's sample / the host's rate; products such as
    // 27 / 48000 * 48000 fall just below the whole sample.
    qov::AudioContext context;
    for (std::int64_t sample : {27, 49, 54, 98, 120000, 1234567}) {
        EXPECT_TRUE(context.seek(static_cast<double>(sample) / 48000.0));
        EXPECT_EQ(context.getPosition(), sample);
    }
    // NaN compares false with everything, so a plain range check can let it through. The seek must
    // report failure and leave the position at the last sample of the loop.
    EXPECT_FALSE(context.seek(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(context.getPosition(), 1234567);
}

TEST(AudioContext, StartingAPreparedTransportNeitherLogsNorWaits)
{
    qov::AudioContext context;
    // Capture begins after the context is built, so only output from the starts and the stop
    // between them counts.
    StdoutCapture log;
    EXPECT_TRUE(context.startBeat());
    EXPECT_TRUE(context.getIsBeatStarted());
    EXPECT_TRUE(context.stopBeat());
    EXPECT_TRUE(context.startBeat());
    EXPECT_EQ(log.text(), "");
    context.stopBeat();
}

TEST(AudioContext, TracksComeAndGoWithTheirFiveNodes)
{
    qov::AudioContext context;
    juce::AudioProcessorGraph &graph = *context.getAudioProcessorGraph();
    const std::int64_t first = context.addTrack();
    const int afterFirst = graph.getNumNodes();
    const std::int64_t second = context.addTrack();
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    // The second track is the one measured, so whatever the graph holds besides tracks does not
    // enter the sum.
    EXPECT_EQ(graph.getNumNodes(), afterFirst + 5);

    const std::int64_t sub = context.addSubTrack(first);
    EXPECT_NE(sub, 0);
    // 12345 stands for an id that no track has: adding under it yields 0, the value that means no
    // id, and reading its volume below yields 0.0.
    EXPECT_EQ(context.addSubTrack(12345), 0);
    EXPECT_EQ(context.addPattern(12345), 0);

    context.setPanorama(second, 5.0f);
    EXPECT_FLOAT_EQ(context.getPanorama(second), 5.0f);
    context.setTrackVolume(second, 0.5f);
    EXPECT_EQ(context.getTrackVolume(second), 0.5f);
    EXPECT_EQ(context.getTrackVolume(12345), 0.0f);

    EXPECT_TRUE(context.removeTrack(second));
    EXPECT_EQ(graph.getNumNodes(), afterFirst + 5 + 9); // the sub-track's group and the mixers
                                                        // it brought to its parent
    EXPECT_EQ(context.getTrackVolume(second), 0.0f);
    EXPECT_TRUE(context.removeTrack(first)); // takes its sub-track along
    // The first track's own five nodes were already part of afterFirst, so with its sub-track and
    // mixers gone as well the graph ends five below that count.
    EXPECT_EQ(graph.getNumNodes(), afterFirst - 5);
    // The sub-track's id must stop working once its parent is removed, although it was never
    // removed by itself.
    EXPECT_FALSE(context.setTrackMute(sub, true));
    // Removing a track that does not exist counts as success, unlike setting a property on one,
    // which returns false.
    EXPECT_TRUE(context.removeTrack(12345));
}

// The count of loaded resources follows the segments that use a file: two segments on one path
// hold one resource, which stays when the first is removed and goes with the second.
TEST_F(AudioContextProject, SegmentsOfOnePathShareOneDecodedFile)
{
    const std::string path = m_folder.file("ramp.wav");
    const std::int64_t first = segmentWith(path);
    const std::int64_t second = segmentWith(path);
    EXPECT_EQ(m_context.getLoadedResourceCount(), 1u);
    const qov::AudioInfo info = m_context.getSegmentAudioInfo(m_track, m_pattern, second);
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(info.frameCount, 4800);
    EXPECT_EQ(info.numChannels, 1);
    EXPECT_EQ(info.sampleRate, 48000.0);
    EXPECT_EQ(info.data[0][0], 1.0f);
    // The file is mono and numChannels says 1, yet data[1] can be read too. Sample 4799 of the
    // ramp is 4799 + 1 = 4800.
    EXPECT_EQ(info.data[1][4799], 4800.0f);

    EXPECT_TRUE(m_context.removeSegment(m_track, m_pattern, first));
    EXPECT_EQ(m_context.getLoadedResourceCount(), 1u);
    EXPECT_TRUE(m_context.removeSegment(m_track, m_pattern, second));
    EXPECT_EQ(m_context.getLoadedResourceCount(), 0u);
    EXPECT_TRUE(m_context.removeSegment(m_track, m_pattern, second)); // gone: still true
    // A missing segment in an existing pattern is success, but a missing pattern is a failure.
    EXPECT_FALSE(m_context.removeSegment(m_track, 12345, second));
}

// The path alone must not decide whether a loaded file is reused. The earlier segment keeps its
// 1000 frames while the later one gets the 2000 now on disk, so both resources are held at once.
TEST_F(AudioContextProject, AFileRewrittenAtItsPathLoadsAnew)
{
    const std::string path = m_folder.file("take.wav");
    ASSERT_TRUE(writeRampWav(path, 1000, 48000.0));
    const std::int64_t before = segmentWith(path);
    ASSERT_TRUE(writeRampWav(path, 2000, 48000.0));
    const std::int64_t after = segmentWith(path);

    EXPECT_EQ(m_context.getLoadedResourceCount(), 2u);
    EXPECT_EQ(m_context.getSegmentAudioInfo(m_track, m_pattern, before).frameCount, 1000);
    EXPECT_EQ(m_context.getSegmentAudioInfo(m_track, m_pattern, after).frameCount, 2000);
}

TEST_F(AudioContextProject, LoadsThatFindNoSegmentOrNoAudioKeepNothing)
{
    const std::string ramp = m_folder.file("ramp.wav");
    // The file itself is fine here and only the segment is missing, so the count below shows that
    // no decoded audio stays behind without an owner.
    EXPECT_FALSE(m_context.setSegment(m_track, m_pattern, 12345, ramp));
    EXPECT_EQ(m_context.getLoadedResourceCount(), 0u);

    const std::int64_t segment = m_context.addSegment(m_track, m_pattern);
    const std::string text = m_folder.file("notes.wav");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(text) << "not audio at all";
    struct Case
    {
        std::string path;
        const char *line;
    };
    const Case cases[] = {
        {m_folder.file("missing.wav"), "file not exists..."},
        {text, "ffmpeg audio decoder open failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        StdoutCapture log;
        EXPECT_FALSE(m_context.setSegment(m_track, m_pattern, segment, c.path));
        EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
        EXPECT_EQ(m_context.getLoadedResourceCount(), 0u);
    }
    // After both failed loads the segment still exists but has no audio. The rate change that
    // follows must cope with such a segment.
    EXPECT_EQ(m_context.getSegmentAudioInfo(m_track, m_pattern, segment).data, nullptr);
    m_context.setProjectSampleRate(44100.0);
    EXPECT_EQ(m_context.getProjectSampleRate(), 44100.0);
}

TEST_F(AudioContextProject, RangesAreKeptInOrderAndMissingPatternsLogged)
{
    StdoutCapture log;
    m_context.setPatternRange(m_track, 4242, 0.0, 1.0, 0.0, 1.0);
    EXPECT_NE(log.text().find("error: not find pattern: 4242"), std::string::npos);
    // An end before its start is raised to the start; nothing to read back but the render,
    // which must not fail on it.
    const std::int64_t segment = segmentWith(m_folder.file("ramp.wav"));
    m_context.setSegmentRange(m_track, m_pattern, segment, 2.0, 1.0);
    m_context.setPatternRange(m_track, m_pattern, 3.0, 1.0, 3.0, 1.0);
    EXPECT_TRUE(m_context.getSegmentMute(m_track, m_pattern, segment) == false);
}

// An automation function whose copies look, while armed, whether memory of a pattern
// record's size comes back at a watched address on the copying thread (glibc hands a block
// just freed there straight back).
struct FreedMemoryProbe
{
    // Off while the automation is being installed, so that only copies made during the removal are
    // examined.
    bool armed = false;
    // Only compared with other addresses and never read through, since the memory may be gone by
    // then.
    const void *watched = nullptr;
    bool freed = false;
};

// Holds the probe by pointer so that every copy reports to the same one, however many the context
// makes.
struct ProbingAutomation
{
    explicit ProbingAutomation(FreedMemoryProbe *probe)
        : probe(probe)
    { }
    // Declaring a copy constructor leaves the type without an implicit move constructor, so moves
    // come through here as well.
    ProbingAutomation(const ProbingAutomation &other)
        : probe(other.probe)
    {
        if (!probe->armed)
            return;
        void *memory = std::malloc(sizeof(qov::AudioPattern));
        // Keeps an earlier hit, so one match among several copies is enough.
        probe->freed = probe->freed || memory == probe->watched;
        std::free(memory);
    }
    float operator()(double) const { return 1.0f; }
    FreedMemoryProbe *probe;
};

TEST_F(AudioContextProject, ARemovedPatternOutlivesTheLastStateThatNamesIt)
{
    // Blocks read a pattern's mute from its record: the record may go only once the track
    // node has a state without it. Building that state copies the other segments'
    // automation, which is where the probe looks.
    FreedMemoryProbe probe;
    // This segment sits in the pattern that stays. Without it the new state would have no
    // automation to copy, and the probe would never run.
    const std::int64_t kept = segmentWith(m_folder.file("ramp.wav"));
    m_context.setSegmentAutomationFunc(m_track, m_pattern, kept, ProbingAutomation(&probe));
    const std::int64_t removed = m_context.addPattern(m_track);
    m_context.setPatternRange(m_track, removed, 0.0, 10.0, 0.0, 10.0);

    // The pattern's id is taken as the address of its record, which makes it the address to watch.
    probe.watched = reinterpret_cast<const void *>(static_cast<std::intptr_t>(removed));
    probe.armed = true;
    EXPECT_TRUE(m_context.removePattern(m_track, removed));
    probe.armed = false;
    // If the record were freed before the state was rebuilt, the allocation in the copy could
    // receive that address and set freed.
    EXPECT_FALSE(probe.freed);
    EXPECT_FALSE(m_context.getPatternMute(m_track, removed));
}

TEST_F(AudioContextProject, ARateChangeWhilePlayingKeepsTheTimeAndReportsInOrder)
{
    std::mutex mutex;
    std::vector<std::string> calls;
    qov::AudioContext::registerProjectReloadStartedHandler([&] {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back("started");
    });
    qov::AudioContext::registerProjectReloadFinishedHandler([&] {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back("finished");
    });
    const std::int64_t segment = segmentWith(m_folder.file("ramp.wav"));

    m_context.setProjectSampleRate(48000.0); // the current rate: nothing happens
    // None of these is a usable rate. The handlers are already registered, so a reload caused by
    // one would also show up as extra entries in calls.
    for (double refused : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity()})
        m_context.setProjectSampleRate(refused);
    EXPECT_EQ(m_context.getProjectSampleRate(), 48000.0);

    ASSERT_TRUE(m_context.seekPosition(96000));
    ASSERT_TRUE(m_context.startBeat());
    m_context.setProjectSampleRate(44100.0);
    EXPECT_TRUE(qov::EngineNotifier::waitUntilDelivered());

    // The time is kept, not the sample number: 96000 / 48000 is 2 seconds, and 2 * 44100 is 88200.
    EXPECT_EQ(m_context.getPosition(), 88200);
    EXPECT_TRUE(m_context.getIsBeatStarted());
    EXPECT_EQ(m_context.getAudioProcessorGraph()->getSampleRate(), 44100.0);
    const qov::AudioInfo info = m_context.getSegmentAudioInfo(m_track, m_pattern, segment);
    EXPECT_EQ(info.sampleRate, 44100.0);
    // The file is converted to the new rate with its length in seconds unchanged: 4800 * 44100 /
    // 48000 = 4410 frames.
    EXPECT_EQ(info.frameCount, 4410);
    {
        std::lock_guard<std::mutex> guard(mutex);
        EXPECT_EQ(calls, (std::vector<std::string> {"started", "finished"}));
    }
    m_context.stopBeat();
    // Both handlers refer to this test's mutex and calls, so they are cleared before those locals
    // go.
    qov::AudioContext::registerProjectReloadStartedHandler(nullptr);
    qov::AudioContext::registerProjectReloadFinishedHandler(nullptr);
}

TEST_F(AudioContextProject, WithoutRealTimeResamplingARateChangeKeepsFilesAtTheDevicesRate)
{
    // The graph runs at the device's rate then: files and the position must stay with it,
    // or they play at the wrong speed.
    qov::AudioDeviceManager *devices = qov::AudioDeviceManager::sharedManager();
    devices->setIsRealTimeResampling(false);
    const double deviceRate = devices->getCurrentDeviceSampleRate();
    const std::int64_t segment = segmentWith(m_folder.file("ramp.wav"));
    m_context.prepareToPlay();
    ASSERT_TRUE(m_context.seekPosition(96000));

    // Picks a project rate that differs from the device's, otherwise the checks could not tell
    // which of the two the graph and the file follow. A device at 44100 gives 48000, and any other
    // gives 44100.
    const double projectRate = deviceRate == 44100.0 ? 48000.0 : 44100.0;
    m_context.setProjectSampleRate(projectRate);
    const qov::AudioInfo info = m_context.getSegmentAudioInfo(m_track, m_pattern, segment);
    const double graphRate = m_context.getAudioProcessorGraph()->getSampleRate();
    const std::int64_t position = m_context.getPosition();
    // The device manager is shared, so the setting is put back for the tests that follow. The
    // values checked below were read before this switch.
    devices->setIsRealTimeResampling(true);

    EXPECT_EQ(m_context.getProjectSampleRate(), projectRate);
    EXPECT_EQ(graphRate, deviceRate);
    EXPECT_EQ(info.sampleRate, deviceRate);
    // The length follows the device's rate: 4800 frames at 48000 Hz, 4410 at 44100 Hz. The
    // position stays at 96000 because the graph's rate did not change.
    EXPECT_EQ(info.frameCount, std::lround(4800 * deviceRate / 48000.0));
    EXPECT_EQ(position, 96000);
}

TEST_F(AudioContextProject, TheDeviceRateReloadsWithoutStopOrHandlers)
{
    int reloads = 0;
    qov::AudioContext::registerProjectReloadStartedHandler([&] { ++reloads; });
    const std::int64_t segment = segmentWith(m_folder.file("ramp.wav"));
    ASSERT_TRUE(m_context.seekPosition(1000));
    ASSERT_TRUE(m_context.startBeat());

    m_context.updateSampleRate(48000.0, 44100.0);
    // Waits for anything still queued, so that a reload report on its way would be counted before
    // the check.
    EXPECT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(m_context.getIsBeatStarted());
    // The sample number is kept here, whereas setProjectSampleRate converts it to keep the time.
    EXPECT_EQ(m_context.getPosition(), 1000);
    EXPECT_EQ(m_context.getProjectSampleRate(), 44100.0);
    EXPECT_EQ(m_context.getAudioProcessorGraph()->getSampleRate(), 44100.0);
    EXPECT_EQ(m_context.getSegmentAudioInfo(m_track, m_pattern, segment).frameCount, 4410);
    m_context.stopBeat();
    qov::AudioContext::registerProjectReloadStartedHandler(nullptr);
}

TEST_F(AudioContextProject, TheGraphRendersATrackWithoutAllocating)
{
    segmentWith(m_folder.file("ramp.wav"));
    ASSERT_TRUE(m_context.seekPosition(0));
    ASSERT_TRUE(m_context.startBeat());
    juce::AudioProcessorGraph &graph = *m_context.getAudioProcessorGraph();
    // Allocated before the counting starts, as the MIDI buffer is, so the count covers the
    // rendering itself.
    juce::AudioBuffer<float> buffer(2, graph.getBlockSize());
    juce::MidiBuffer midi;
    long long allocations = -1;
    float peak = 0.0f;
    std::thread render([&] {
        buffer.clear();
        graph.processBlock(buffer, midi); // the first block may settle the graph
        const qovtest::ScopedAllocationCount count;
        for (int i = 0; i < 3; ++i) {
            buffer.clear();
            graph.processBlock(buffer, midi);
            peak = std::max(peak, buffer.getMagnitude(0, buffer.getNumSamples()));
        }
        allocations = count.allocations();
    });
    render.join();
    m_context.stopBeat();
    EXPECT_EQ(allocations, 0);
    // Proves that the track was heard. A graph rendering silence could pass the allocation check
    // without doing the work.
    EXPECT_GT(peak, 0.0f);
    // One block to settle and three counted ones, each moving the position by one block.
    EXPECT_EQ(m_context.getPosition(), 4 * graph.getBlockSize());
}

// Edits tracks, patterns and segments while another thread keeps calling processBlock, so state is
// replaced as blocks read it.
TEST_F(AudioContextProject, EditsWhileAnotherThreadRenders)
{
    const std::string path = m_folder.file("ramp.wav");
    ASSERT_TRUE(m_context.startBeat());
    juce::AudioProcessorGraph &graph = *m_context.getAudioProcessorGraph();
    std::atomic<bool> done {false};
    std::atomic<int> blocks {0};
    std::thread render([&] {
        juce::AudioBuffer<float> buffer(2, graph.getBlockSize());
        juce::MidiBuffer midi;
        while (!done.load()) {
            buffer.clear();
            graph.processBlock(buffer, midi);
            blocks.fetch_add(1);
            // Goes back to the start after five seconds, where the patterns added below end, so
            // rendering keeps meeting their segments.
            if (m_context.getPosition() > 48000 * 5)
                m_context.seekPosition(0);
        }
    });
    // Checks inside this loop use EXPECT rather than ASSERT: returning early would destroy a
    // thread that is still joinable, which ends the process.
    for (int round = 0; round < 20; ++round) {
        const std::int64_t track = m_context.addTrack();
        const std::int64_t pattern = m_context.addPattern(track);
        m_context.setPatternRange(track, pattern, 0.0, 5.0, 0.0, 5.0);
        const std::int64_t segment = m_context.addSegment(track, pattern);
        EXPECT_TRUE(m_context.setSegment(track, pattern, segment, path));
        m_context.setSegmentRange(track, pattern, segment, 0.0, 1.0);
        m_context.setSegmentAutomationFunc(
            track, pattern, segment, [](double seconds) { return seconds < 0.05 ? 1.0f : 0.5f; });
        // Uses the same file from the fixture's track, then lets go of it while the new track's
        // segment still needs it.
        const std::int64_t shared = segmentWith(path);
        EXPECT_TRUE(m_context.removeSegment(m_track, m_pattern, shared));
        // Even rounds remove the pattern before its track, while odd rounds leave the pattern and
        // its segment for removeTrack to take along.
        if (round % 2 == 0) {
            EXPECT_TRUE(m_context.removePattern(track, pattern));
        }
        EXPECT_TRUE(m_context.removeTrack(track));
    }
    // Must come before the join, since the render loop ends only when it sees this flag.
    done.store(true);
    render.join();
    m_context.stopBeat();
    EXPECT_GT(blocks.load(), 0);
    // Every segment added in the loop is gone by now, so a count above 0 would mean that some
    // removal kept its file.
    EXPECT_EQ(m_context.getLoadedResourceCount(), 0u);
}

} // namespace
