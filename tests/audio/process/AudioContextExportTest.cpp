/*
 * Exports projects with a known ramp to audio files and checks the files, the handler calls and
 * the state left behind. exportAudio() checks the request and returns at once, while its own
 * thread renders block by block, reports progress and ends with the finished or failed handler, or
 * with neither after a cancel. ExportWatch records those calls and can hold that thread in its
 * first one, so that a test can act in the middle of an export. The end is awaited in two steps
 * where state matters: first the handler, then the context becoming idle. Handlers are
 * process-wide and have to be removed before what they capture goes away.
 */
#include "process/AudioContext.h"

#include "EngineNotifier.h"
#include "ProjectManager.h"
#include "QOVAudioSDK/ContextBridge.h"

#include "device/AudioDeviceManager.h"
#include "device/OutputAudioCallback.h"

#include "support/AudioCliTools.h"
#include "support/AudioFixtures.h"
#include "support/DeviceCallbackSupport.h"
#include "support/RampFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Only keeps a broken export from hanging the run; nothing is timed.
constexpr auto kGuard = 120s;

// What the three export handlers reported. Optionally holds the export thread inside its
// first progress call until release(), so that the test acts while an export is surely
// running.
class ExportWatch
{
public:
    // The handlers capture this object, so it must stay in place until the destructor has removed
    // them.
    explicit ExportWatch(bool holdAtFirstProgress = false)
        : m_hold(holdAtFirstProgress)
    {
        qov::AudioContext::registerExportProgressHandler([this](double fraction) {
            // A unique_lock, because the wait below has to give up the mutex while it holds the
            // export thread; otherwise waitHeld() and release() could never get it.
            std::unique_lock<std::mutex> lock(m_mutex);
            progress.push_back(fraction);
            threads.push_back(std::this_thread::get_id());
            // Wakes waitHeld() before this thread goes to sleep itself.
            m_changed.notify_all();
            // Only the first call is held, and not even that one if release() came earlier. The
            // time limit lets the thread go on if a test never releases it.
            if (m_hold && progress.size() == 1)
                m_changed.wait_for(lock, kGuard, [this] { return m_released; });
        });
        qov::AudioContext::registerExportFinishedHandler([this] {
            std::lock_guard<std::mutex> guard(m_mutex);
            ++finished;
            // Each handler notes its thread, so that a test can check that all the calls came from
            // the same one.
            threads.push_back(std::this_thread::get_id());
            m_changed.notify_all();
        });
        qov::AudioContext::registerExportFailedHandler([this](std::string reason) {
            std::lock_guard<std::mutex> guard(m_mutex);
            failed.push_back(std::move(reason));
            threads.push_back(std::this_thread::get_id());
            m_changed.notify_all();
        });
    }

    ~ExportWatch()
    {
        // Comes first, so that an export still held does not sleep on inside an object that is
        // being destroyed.
        release();
        qov::AudioContext::registerExportProgressHandler(nullptr);
        qov::AudioContext::registerExportFinishedHandler(nullptr);
        qov::AudioContext::registerExportFailedHandler(nullptr);
    }

    // True once the export thread sits in its first progress call.
    bool waitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits for the first progress entry. Without holdAtFirstProgress it only shows that the
        // export has begun.
        return m_changed.wait_for(lock, kGuard, [this] { return !progress.empty(); });
    }

    void release()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Set under the mutex, so that the held thread cannot miss it between its check and its
        // sleep.
        m_released = true;
        m_changed.notify_all();
    }

    // True once the finished or the failed handler ran.
    bool waitEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns while the handler may still be running, so the export thread need not have ended
        // yet. Tests that look at restored state call waitUntilIdle() next. After a cancel neither
        // handler runs and this would last the whole guard time.
        return m_changed.wait_for(lock, kGuard, [this] { return finished > 0 || !failed.empty(); });
    }

    // Public like the records it guards: a test locks it to read them while handlers could still
    // run.
    std::mutex m_mutex;
    std::vector<double> progress;
    std::vector<std::thread::id> threads;
    int finished = 0;
    std::vector<std::string> failed;

private:
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_released = false;
};

// Gives each test a context of its own, which exists from SetUp() to TearDown() unless the test
// releases it.
class AudioContextExport : public ::testing::Test
{
protected:
    void SetUp() override { qov::ContextBridge::createAudioContext(); }

    void TearDown() override { qov::ContextBridge::releaseAudioContext(); }

    // Asked for anew at each use, since some tests release the context and create another. A
    // stored pointer would then dangle.
    static qov::AudioContext *context()
    {
        return qov::ProjectManager::shared()->getCurrentAudioContext();
    }

    // One track, pattern and segment playing a stereo 48 kHz ramp file from time 0.
    std::string addRampTrack(double seconds = 1.0)
    {
        // The counter gives each file its own name, as a test may add more than one track.
        const std::string path = m_folder.file("ramp" + std::to_string(++m_files) + ".wav");
        qovtest::RampSpec spec;
        spec.channels = 2;
        spec.sampleRate = 48000.0;
        // The cast truncates, so one frame is added: 1.0 s gives 48001 frames, and the file is
        // never shorter than the segment that plays it.
        spec.frames = static_cast<std::int64_t>(seconds * 48000.0) + 1;
        // EXPECT and not ASSERT, which can be used only in functions that return void.
        EXPECT_TRUE(qovtest::writeRampWav(path, spec));
        qov::AudioContext *c = context();
        const std::int64_t track = c->addTrack();
        const std::int64_t pattern = c->addPattern(track);
        c->setPatternRange(track, pattern, 0.0, seconds, 0.0, seconds);
        const std::int64_t segment = c->addSegment(track, pattern);
        EXPECT_TRUE(c->setSegment(track, pattern, segment, path));
        c->setSegmentRange(track, pattern, segment, 0.0, seconds);
        return path;
    }

    // Polls, as cancelled exports report nothing at their end.
    static bool waitUntilIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        // No context counts as idle. It is looked up in each round, because it can disappear
        // during the wait.
        while (context() != nullptr && context()->getIsExporting()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // A member, so it outlives the context, which TearDown() releases first.
    qovtest::TempFolder m_folder;
    int m_files = 0;
};

std::int64_t frameCount(const std::string &path, int channels)
{
    // The decoder returns interleaved samples, so their number is divided by the channels: 48000
    // stereo samples are 24000 frames.
    return static_cast<std::int64_t>(qovtest::decodeWithFfmpeg(path).size()) / channels;
}

// --- length and rate ---------------------------------------------------------------------

struct LengthCase
{
    const char *name;
    // The graph's rate, at which the range is cut. exportRate is the file's rate and may differ.
    double projectRate;
    double exportRate;
    double startSec;
    double lengthSec;
    // Expected frames in the file, counted at exportRate.
    std::int64_t frames;
};

// The range is rounded to whole frames at the graph's rate and exactly that reaches the
// encoder, which resamples to the asked rate.
TEST_F(AudioContextExport, FileHoldsTheRoundedRangeAtTheAskedRate)
{
    // The first conversion case by numbers: 0.3 s at 48000 Hz is 14400 frames, and 14400 × 44100 /
    // 48000 gives 13230 in the file.
    const std::vector<LengthCase> cases = {
        {"0.5 s", 48000.0, 48000.0, 0.0, 0.5, 24000},
        {"two blocks exactly", 48000.0, 48000.0, 0.0, 2048.0 / 48000.0, 2048},
        // Truncating 0.1 × 44100 and 0.7 × 44100 would give 26459.
        {"0.1 s + 0.6 s at 44100", 44100.0, 44100.0, 0.1, 0.6, 26460},
        {"48 kHz project at 44100", 48000.0, 44100.0, 0.0, 0.3, 13230},
        // Frames 12000 to 32741 (32740.8 rounded), 20741 × 44100 / 48000 = 19055.8.
        {"48 kHz project at 44100, from 0.25 s", 48000.0, 44100.0, 0.25, 0.4321, 19056},
    };
    addRampTrack();
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the rate of the same project from case to case; the track is added once, and its
        // file stays at 48 kHz.
        context()->setProjectSampleRate(c.projectRate);
        const std::string out = m_folder.file(std::string("length-") + c.name + ".wav");
        ExportWatch watch;
        // The last argument is a length and not an end: 0.1 and 0.6 cover the time up to 0.7 s.
        ASSERT_TRUE(context()->exportAudio(out, 2, c.exportRate, 16, c.startSec, c.lengthSec));
        ASSERT_TRUE(watch.waitEnd());
        EXPECT_EQ(watch.finished, 1);
        EXPECT_TRUE(watch.failed.empty());
        const qovtest::ProbedAudio probed = qovtest::probeAudio(out);
        EXPECT_EQ(probed.sampleRate, static_cast<int>(c.exportRate));
        EXPECT_EQ(probed.channelCount, 2);
        // An exact match, without tolerance, because uncompressed WAV adds no padding.
        EXPECT_EQ(frameCount(out, 2), c.frames);
    }
}

TEST_F(AudioContextExport, FirstSampleIsTheFrameAtTheStart)
{
    addRampTrack();
    const std::string out = m_folder.file("from-half.wav");
    ExportWatch watch;
    // 32-bit float keeps the ramp's values exact.
    ASSERT_TRUE(context()->exportAudio(out, 2, 48000.0, 32, 0.5, 0.25));
    ASSERT_TRUE(watch.waitEnd());
    ASSERT_EQ(watch.finished, 1);

    EXPECT_EQ(qovtest::probeAudio(out).sampleFormat, "flt");
    const std::vector<float> samples = qovtest::decodeWithFfmpeg(out);
    // 0.25 s at 48000 Hz is 12000 frames of two samples each.
    ASSERT_EQ(samples.size(), 2u * 12000u);
    // Every frame, across block boundaries: no gap, no repeat.
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        // rampFrame() turns a sample back into its frame number in the ramp. The start at 0.5 s is
        // frame 24000, so the file must run from there to 35999. ASSERT stops at the first wrong
        // frame instead of reporting thousands.
        ASSERT_EQ(qovtest::rampFrame(samples[2 * i]), 24000.0 + static_cast<double>(i))
            << "frame " << i;
        // The right channel is the left one negated, so mixed or doubled channels would be
        // noticed.
        ASSERT_EQ(samples[2 * i + 1], -samples[2 * i]) << "frame " << i;
    }
}

// --- handlers ----------------------------------------------------------------------------

TEST_F(AudioContextExport, ProgressRisesToOneOnceThenFinishedOnTheExportThread)
{
    addRampTrack();
    ExportWatch watch;
    // 2.5 blocks: the last one is partial.
    ASSERT_TRUE(context()->exportAudio(
        m_folder.file("progress.wav"), 2, 48000.0, 16, 0.0, 2560.0 / 48000.0));
    ASSERT_TRUE(watch.waitEnd());
    // Lets calls that are still queued arrive, so that a surplus one would be in the records
    // checked below.
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_FALSE(context()->getIsExporting());

    std::lock_guard<std::mutex> guard(watch.m_mutex);
    // The range is 2560 frames in blocks of 1024: 1024 / 2560 is 0.4, 2048 / 2560 is 0.8, and the
    // partial block of 512 completes 1.0.
    EXPECT_EQ(watch.progress, (std::vector<double> {0.4, 0.8, 1.0}));
    EXPECT_EQ(watch.finished, 1);
    EXPECT_TRUE(watch.failed.empty());
    ASSERT_FALSE(watch.threads.empty());
    // All calls share one thread, which is not the caller's. An interface that shows progress
    // therefore has to pass it on to its own thread.
    for (const std::thread::id thread : watch.threads) {
        EXPECT_EQ(thread, watch.threads.front());
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

// A request that must be turned down before anything is touched. Each entry has its own file name,
// so a file left by one case cannot be taken for another's.
struct RefusedCase
{
    const char *name;
    std::string file;
    double startSec;
    double lengthSec;
};

TEST_F(AudioContextExport, RefusedRequestChangesNothing)
{
    addRampTrack();
    const std::vector<RefusedCase> cases = {
        {"negative start", "a.wav", -0.1, 1.0},
        {"zero length", "b.wav", 0.0, 0.0},
        {"negative length", "c.wav", 0.0, -1.0},
        {"length not a number", "d.wav", 0.0, std::nan("")},
        {"start not finite", "e.wav", HUGE_VAL, 1.0},
        // The encoder knows lower-case extensions only.
        {"capital extension", "f.WAV", 0.0, 1.0},
    };
    // A running export moves the position and switches the shared metronome off. With these values
    // set, a request refused only after that setup had begun would be noticed.
    context()->seekPosition(12345);
    context()->setSharedMetronomeOn(true);
    ExportWatch watch;
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = m_folder.file(c.file);
        // The refusal is the return value alone; the checks after the loop make sure that no
        // handler, not even the failed one, reports it as well.
        EXPECT_FALSE(context()->exportAudio(out, 2, 48000.0, 16, c.startSec, c.lengthSec));
        EXPECT_FALSE(context()->getIsExporting());
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(context()->getPosition(), 12345);
        EXPECT_TRUE(context()->getSharedMetronomeOn());
        EXPECT_FALSE(context()->getIsBeatStarted());
    }
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    std::lock_guard<std::mutex> guard(watch.m_mutex);
    EXPECT_TRUE(watch.progress.empty());
    EXPECT_EQ(watch.finished, 0);
    EXPECT_TRUE(watch.failed.empty());
}

TEST_F(AudioContextExport, SecondExportIsRefusedWhileOneRuns)
{
    addRampTrack();
    const std::string first = m_folder.file("first.wav");
    const std::string second = m_folder.file("second.wav");
    // Holding the first export makes sure that it is still running when the second is asked for.
    ExportWatch watch(true);
    // Returns while its thread is held in the progress handler.
    ASSERT_TRUE(context()->exportAudio(first, 2, 48000.0, 16, 0.0, 0.5));
    ASSERT_TRUE(watch.waitHeld());
    EXPECT_TRUE(context()->getIsExporting());
    EXPECT_FALSE(context()->exportAudio(second, 2, 48000.0, 16, 0.0, 0.25));
    watch.release();
    ASSERT_TRUE(watch.waitEnd());

    EXPECT_EQ(watch.finished, 1);
    // The refusal comes before the output is opened, so not even an empty file appears.
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(frameCount(first, 2), 24000);
    // Once it has ended, the next one starts.
    ASSERT_TRUE(waitUntilIdle());
    // Registers its own handlers, which from here on receive the calls in place of those of the
    // first watch.
    ExportWatch next;
    EXPECT_TRUE(context()->exportAudio(second, 2, 48000.0, 16, 0.0, 0.25));
    ASSERT_TRUE(next.waitEnd());
    EXPECT_EQ(frameCount(second, 2), 12000);
}

struct RestoreCase
{
    // Each combination of transport and metronome runs once to its end and once into a cancel, so
    // both ways out have to restore the same state.
    const char *name;
    bool playing;
    bool sharedMetronomeOn;
    bool cancel;
};

// Position, transport and shared metronome come back as they were, whether the export
// finishes or is cancelled; a cancel returns at once and ends without the finished call.
TEST_F(AudioContextExport, StateComesBackAfterFinishOrCancel)
{
    const std::vector<RestoreCase> cases = {
        {"finished, stopped, metronome on", false, true, false},
        {"finished, playing, metronome off", true, false, false},
        {"cancelled, stopped, metronome on", false, true, true},
        {"cancelled, playing, metronome off", true, false, true},
    };
    addRampTrack();
    // Two seconds at 48000 Hz, away from the export's start at 0.25 s (frame 12000), so a position
    // left behind by the export cannot pass for the saved one.
    const std::int64_t saved = 96000;
    for (const RestoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        qov::AudioContext *ctx = context();
        // Stopped before the seek, as a transport still running from the case before could move
        // the position on.
        ctx->stopBeat();
        ctx->seekPosition(saved);
        ctx->setSharedMetronomeOn(c.sharedMetronomeOn);
        if (c.playing) {
            ASSERT_TRUE(ctx->startBeat());
        }
        const std::string out = m_folder.file(std::string(c.name) + ".wav");

        ExportWatch watch(true);
        // The range goes far beyond the one-second ramp, so the export still has many blocks to go
        // when it is cancelled.
        ASSERT_TRUE(ctx->exportAudio(out, 2, 48000.0, 16, 0.25, 10.0));
        ASSERT_TRUE(watch.waitHeld());
        // While it runs: the transport belongs to the export, the shared metronome is off.
        EXPECT_TRUE(ctx->getIsExporting());
        EXPECT_FALSE(ctx->getSharedMetronomeOn());
        if (c.cancel)
            ctx->cancelExport(); // the export thread is held: a waiting cancel would hang
        // Only after the cancel, so that the export thread finds the request as soon as it goes on
        // and renders no further block.
        watch.release();
        // A cancelled export calls no end handler, so only polling can show its end.
        if (c.cancel)
            ASSERT_TRUE(waitUntilIdle());
        else
            ASSERT_TRUE(watch.waitEnd());
        ASSERT_TRUE(waitUntilIdle());

        EXPECT_EQ(ctx->getIsBeatStarted(), c.playing);
        EXPECT_EQ(ctx->getSharedMetronomeOn(), c.sharedMetronomeOn);
        if (c.playing) {
            ctx->stopBeat(); // a running device may have moved it on since
            EXPECT_GE(ctx->getPosition(), saved);
            // Allows up to ten seconds of playing since the restore: from 96000 to below 576000.
            EXPECT_LT(ctx->getPosition(), saved + 10 * 48000);
        } else {
            EXPECT_EQ(ctx->getPosition(), saved);
        }
        ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        std::lock_guard<std::mutex> guard(watch.m_mutex);
        EXPECT_EQ(watch.finished, c.cancel ? 0 : 1);
        EXPECT_TRUE(watch.failed.empty());
        if (c.cancel) {
            // Just the call that was held: after the cancel no more progress is reported.
            EXPECT_EQ(watch.progress.size(), 1u);
        }
        // Removing a cancelled export's file is the caller's part.
        EXPECT_TRUE(std::filesystem::exists(out));
    }
}

TEST_F(AudioContextExport, DeviceIsSilentWhileExportingAndPlaysAfter)
{
    addRampTrack();
    // Drives the engine's output callback block by block from this thread, so the test decides
    // when the device asks for sound.
    qovtest::SteppedDevice device(
        qov::AudioDeviceManager::sharedManager()->getOutputAudioCallback(), 2, 0, 48000.0, 1024);
    ASSERT_EQ(device.openError, "");
    qovtest::silencePianoPreview();
    ASSERT_TRUE(context()->startBeat());
    // The reference for the check below: silence during the export means something only if the
    // same transport was heard before it.
    EXPECT_FALSE(qovtest::isSilent(device.run(1, 2)[0])) << "playing before the export";

    ExportWatch watch(true);
    ASSERT_TRUE(context()->exportAudio(m_folder.file("device.wav"), 2, 48000.0, 16, 0.0, 0.5));
    // With the export thread held, the device blocks that follow surely fall inside the export.
    ASSERT_TRUE(watch.waitHeld());
    EXPECT_TRUE(qovtest::isSilent(device.run(2, 2)[0])) << "while the export runs";
    watch.release();
    ASSERT_TRUE(watch.waitEnd());
    // The device plays again only after the export has given the graph back, which can be later
    // than the finished call.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(qovtest::isSilent(device.run(1, 2)[0])) << "after the export";
    context()->stopBeat();
}

TEST_F(AudioContextExport, ReleasingTheContextMidExportIsSafe)
{
    addRampTrack();
    ExportWatch watch(true);
    // A minute of audio, held at its first block, so the release cuts the export short and cannot
    // meet one that has just finished.
    ASSERT_TRUE(context()->exportAudio(m_folder.file("released.wav"), 2, 48000.0, 16, 0.0, 60.0));
    ASSERT_TRUE(watch.waitHeld());
    // The release waits for the export thread, which is held: let it go once the context
    // is no longer current.
    std::thread releaser([] { qov::ContextBridge::releaseAudioContext(); });
    // Waits until the context is no longer current. Letting the export go earlier would allow it
    // to run on before the release had begun.
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (qov::ContextBridge::existsAudioContext() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // Also reached when the time limit has passed, so the join below does not wait for a thread
    // that nobody would let go.
    watch.release();
    releaser.join();
    EXPECT_FALSE(qov::ContextBridge::existsAudioContext());
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    {
        std::lock_guard<std::mutex> guard(watch.m_mutex);
        // An export cut off by the release ends like a cancelled one and calls neither end
        // handler.
        EXPECT_EQ(watch.finished, 0);
        EXPECT_TRUE(watch.failed.empty());
    }

    // The next context exports as usual: the device side was given back.
    qov::ContextBridge::createAudioContext();
    // The new context starts without the old one's tracks, so it needs a ramp of its own.
    addRampTrack();
    const std::string out = m_folder.file("after.wav");
    ExportWatch next;
    ASSERT_TRUE(context()->exportAudio(out, 2, 48000.0, 16, 0.0, 0.25));
    ASSERT_TRUE(next.waitEnd());
    EXPECT_EQ(frameCount(out, 2), 12000);
}

// The program may drop the project from inside a handler, on the export thread: the export
// ends there, touches nothing of the freed context and gives the device back.
TEST_F(AudioContextExport, ProgressHandlerMayReleaseTheContext)
{
    addRampTrack();
    qovtest::SteppedDevice device(
        qov::AudioDeviceManager::sharedManager()->getOutputAudioCallback(), 2, 0, 48000.0, 1024);
    ASSERT_EQ(device.openError, "");
    qovtest::silencePianoPreview();

    // Shared with the export thread, which may outlive this test by a few instructions.
    struct Seen
    {
        std::mutex mutex;
        std::condition_variable changed;
        int progress = 0;
        int finished = 0;
        bool released = false;
    };
    // The handlers hold copies of the pointer, so the record lives until the last of them is gone,
    // even if the test has returned by then.
    const auto seen = std::make_shared<Seen>();
    qov::ContextBridge::registerExportProgressHandler([seen](double) {
        {
            std::lock_guard<std::mutex> guard(seen->mutex);
            // Later calls are only counted: the context is released once, and a second call would
            // show in the count checked at the end.
            if (++seen->progress > 1)
                return;
        }
        // Called without the mutex held, so a handler run during the release could still lock it.
        qov::ContextBridge::releaseAudioContext();
        std::lock_guard<std::mutex> guard(seen->mutex);
        // Set only after the release has returned, which shows that the export thread did not wait
        // for its own end.
        seen->released = true;
        seen->changed.notify_all();
    });
    qov::ContextBridge::registerExportFinishedHandler([seen] {
        std::lock_guard<std::mutex> guard(seen->mutex);
        ++seen->finished;
    });
    const std::string out = m_folder.file("released-in-handler.wav");
    ASSERT_TRUE(qov::ContextBridge::exportAudio(out, 2, 48000.0, 16, 0.0, 60.0));
    {
        std::unique_lock<std::mutex> lock(seen->mutex);
        ASSERT_TRUE(seen->changed.wait_for(lock, kGuard, [&] { return seen->released; }));
    }
    EXPECT_FALSE(qov::ContextBridge::existsAudioContext());
    // Ended like a cancel: the partial file is the caller's to delete.
    EXPECT_TRUE(std::filesystem::exists(out));
    // Removed before the next export, as the progress handler would otherwise count its calls too.
    qov::ContextBridge::registerExportProgressHandler(nullptr);
    qov::ContextBridge::registerExportFinishedHandler(nullptr);

    // The next context plays through the device and exports as usual.
    qov::ContextBridge::createAudioContext();
    addRampTrack();
    ASSERT_TRUE(context()->startBeat());
    EXPECT_FALSE(qovtest::isSilent(device.run(1, 2)[0])) << "the device was given back";
    context()->stopBeat();
    const std::string after = m_folder.file("after-handler-release.wav");
    ExportWatch next;
    ASSERT_TRUE(context()->exportAudio(after, 2, 48000.0, 16, 0.0, 0.25));
    ASSERT_TRUE(next.waitEnd());
    EXPECT_EQ(frameCount(after, 2), 12000);
    std::lock_guard<std::mutex> guard(seen->mutex);
    // One call in all: once the handler had released the context, no further block was reported.
    EXPECT_EQ(seen->progress, 1);
    EXPECT_EQ(seen->finished, 0);
}

// The finished handler runs on the thread that the next export or the release would wait
// for: doing either from there must neither wait for itself nor touch a freed context.
TEST_F(AudioContextExport, FinishedHandlerMayStartTheNextExportOrReleaseTheContext)
{
    // Both actions run from the same place. Each pass begins with an empty context, made by
    // SetUp() or at the end of the pass before.
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "export again");
        addRampTrack();
        const std::string first = m_folder.file(release ? "r1.wav" : "e1.wav");
        const std::string second = m_folder.file("e2.wav");
        struct Seen
        {
            std::mutex mutex;
            std::condition_variable changed;
            int finished = 0;
            bool acted = false;
            bool started = false;
        };
        const auto seen = std::make_shared<Seen>();
        // Captures by value: the handler may still be running on the export thread when this pass
        // has left its scope.
        qov::ContextBridge::registerExportFinishedHandler([seen, release, second] {
            {
                std::lock_guard<std::mutex> guard(seen->mutex);
                // The second call belongs to the export started below. It just wakes the test,
                // since acting again would start one export after another without end.
                if (++seen->finished > 1) {
                    seen->changed.notify_all();
                    return;
                }
            }
            bool started = false;
            if (release)
                qov::ContextBridge::releaseAudioContext();
            else
                started = qov::ContextBridge::exportAudio(second, 2, 48000.0, 16, 0.0, 0.25);
            // Locked only after the action: the second export may finish on its own thread and
            // needs the mutex in its handler.
            std::lock_guard<std::mutex> guard(seen->mutex);
            seen->started = started;
            seen->acted = true;
            seen->changed.notify_all();
        });
        ASSERT_TRUE(qov::ContextBridge::exportAudio(first, 2, 48000.0, 16, 0.0, 0.5));
        {
            std::unique_lock<std::mutex> lock(seen->mutex);
            // The second export may finish before the first handler has noted that it acted, so
            // both are awaited. After a release there is no second export, and acted alone is
            // enough.
            ASSERT_TRUE(seen->changed.wait_for(
                lock, kGuard, [&] { return seen->acted && (release || seen->finished == 2); }));
            EXPECT_EQ(seen->started, !release);
        }
        qov::ContextBridge::registerExportFinishedHandler(nullptr);
        // The file was complete before the finished handler ran, so it has its full length even
        // when the handler released the context.
        EXPECT_EQ(frameCount(first, 2), 24000);
        if (release) {
            EXPECT_FALSE(qov::ContextBridge::existsAudioContext());
        } else {
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(frameCount(second, 2), 12000);
            // In this branch the context still exists, so it is released here; both branches then
            // create the new one below from the same state.
            qov::ContextBridge::releaseAudioContext();
        }
        qov::ContextBridge::createAudioContext();
    }
}

TEST_F(AudioContextExport, WriteErrorCallsTheFailedHandlerAndLeavesNoFile)
{
    addRampTrack();
    context()->seekPosition(4800);
    const std::string out = m_folder.file("out.wav");
    // On Linux /dev/full can be opened but fails each write as if the disk were full. The link
    // gives it a name with an extension that the encoder knows.
    std::filesystem::create_symlink("/dev/full", out);
    ExportWatch watch;
    // Accepted, since opening works. The error comes later, and 5 s of 16-bit stereo are 960000
    // bytes, enough for it to appear before the end.
    ASSERT_TRUE(context()->exportAudio(out, 2, 48000.0, 16, 0.0, 5.0));
    ASSERT_TRUE(watch.waitEnd());
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());

    std::lock_guard<std::mutex> guard(watch.m_mutex);
    EXPECT_EQ(watch.finished, 0);
    ASSERT_EQ(watch.failed.size(), 1u);
    EXPECT_NE(watch.failed[0].find(out), std::string::npos) << watch.failed[0];
    // symlink_status() looks at the link itself; following it would find /dev/full, which exists
    // either way.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(out)));
    // A failed export restores the position just as a finished or cancelled one does.
    EXPECT_EQ(context()->getPosition(), 4800);
    // It stopped at the error, not at the end of the range.
    ASSERT_FALSE(watch.progress.empty());
    EXPECT_LT(watch.progress.back(), 1.0);
}

// Only a file the export wrote is removed: a device that refuses the bytes stays.
TEST_F(AudioContextExport, WriteErrorOnADeviceLeavesTheDevice)
{
    addRampTrack();
    const std::string out = m_folder.file("device.wav");
    // Fetches the device number of /dev/full, which the node made below shares. The lambda lets
    // the result be const.
    const struct stat full = [] {
        struct stat status
        {
        };
        ::stat("/dev/full", &status);
        return status;
    }();
    // Making a device node needs a privilege that ordinary users lack, so the test is skipped
    // without it.
    if (::mknod(out.c_str(), S_IFCHR | 0600, full.st_rdev) != 0)
        GTEST_SKIP() << "no permission to make a device node";
    ExportWatch watch;
    ASSERT_TRUE(context()->exportAudio(out, 2, 48000.0, 16, 0.0, 5.0));
    ASSERT_TRUE(watch.waitEnd());
    ASSERT_TRUE(waitUntilIdle());

    std::lock_guard<std::mutex> guard(watch.m_mutex);
    EXPECT_EQ(watch.failed.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_character_file(out));
    // The export left the node in place, so the test removes it itself.
    std::filesystem::remove(out);
}

TEST_F(AudioContextExport, NoLevelOrPlaybackReportsDuringExport)
{
    addRampTrack();
    // Atomic, because the handlers may run on other threads. They capture it by reference and must
    // be removed before the test returns.
    std::atomic<int> reports {0};
    qov::ContextBridge::registerRMSHandler([&](long long, float, float) { ++reports; });
    qov::ContextBridge::registerPeakHandler([&](long long, float, float) { ++reports; });
    qov::ContextBridge::registerMasterRMSHandler([&](float, float) { ++reports; });
    qov::ContextBridge::registerMasterPeakHandler([&](float, float) { ++reports; });
    qov::ContextBridge::registerPlaybackProgressHandler([&](double) { ++reports; });

    ExportWatch watch;
    // Several meter windows long, with sound.
    ASSERT_TRUE(context()->exportAudio(m_folder.file("quiet.wav"), 2, 48000.0, 16, 0.0, 3.0));
    ASSERT_TRUE(watch.waitEnd());
    // Reports are delivered asynchronously, so the count is final only when the queue is empty.
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_EQ(reports.load(), 0);

    qov::ContextBridge::registerRMSHandler(nullptr);
    qov::ContextBridge::registerPeakHandler(nullptr);
    qov::ContextBridge::registerMasterRMSHandler(nullptr);
    qov::ContextBridge::registerMasterPeakHandler(nullptr);
    qov::ContextBridge::registerPlaybackProgressHandler(nullptr);
}

// --- formats -----------------------------------------------------------------------------

struct FormatCase
{
    // The extension chooses the format; for WAV the bit depth then decides between the two PCM
    // codecs.
    const char *file;
    const char *codec;
    int channels;
    double rate;
    int bits;
    std::int64_t tolerance; // frames; FFmpeg's M4A carries no end trim
};

TEST_F(AudioContextExport, EveryFormatDecodesToTheAskedRateChannelsAndLength)
{
    const std::vector<FormatCase> cases = {
        {"f.wav", "pcm_s16le", 2, 48000.0, 16, 0},
        {"f24.wav", "pcm_s24le", 1, 44100.0, 24, 0},
        {"f.flac", "flac", 1, 44100.0, 24, 0},
        {"f.mp3", "mp3", 2, 44100.0, 16, 0},
        {"f.m4a", "aac", 2, 48000.0, 16, 1024},
        {"f.ogg", "opus", 1, 48000.0, 16, 0},
    };
    addRampTrack();
    // Gives whole frames at both rates used: 36000 at 48000 Hz and 33075 at 44100 Hz.
    const double lengthSec = 0.75;
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = m_folder.file(c.file);
        ExportWatch watch;
        ASSERT_TRUE(context()->exportAudio(out, c.channels, c.rate, c.bits, 0.0, lengthSec));
        ASSERT_TRUE(watch.waitEnd());
        ASSERT_EQ(watch.finished, 1);
        const qovtest::ProbedAudio probed = qovtest::probeAudio(out);
        EXPECT_EQ(probed.codecName, c.codec);
        EXPECT_EQ(probed.sampleRate, static_cast<int>(c.rate));
        EXPECT_EQ(probed.channelCount, c.channels);
        const std::int64_t expected = std::llround(lengthSec * c.rate);
        // The difference may go either way. Apart from the M4A the tolerance is 0, so the MP3 and
        // Opus files must also decode without extra frames from the encoder's delay or padding.
        EXPECT_LE(std::llabs(frameCount(out, c.channels) - expected), c.tolerance);
    }
}

} // namespace
