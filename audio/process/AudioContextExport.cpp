#include "process/AudioContext.h"

#include "DebugLog.h"
#include "EngineNotifier.h"
#include "coder/AudioEncoder.h"
#include "device/AudioDeviceManager.h"
#include "device/OutputAudioCallback.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace qov {

HandlerSlot<void(std::string)> AudioContext::g_exportFailedCallback;

struct AudioContext::ExportRun
{
    AudioEncoder encoder;
    std::string path;
    double rate = 0.0; // the graph's rate: what the encoder gets
    double startSec = 0.0;
    double lengthSec = 0.0;
    // Set on the export thread when a progress handler released the context: the export
    // was ended by the destructor and nothing of the context may be touched any more.
    bool contextReleased = false;
};

namespace {

// Handlers registered before a context exists must find the notifier running.
template <typename Slot, typename Function>
void storeExportHandler(Slot &slot, Function &&handler)
{
    if (handler)
        EngineNotifier::start();
    slot.set(std::forward<Function>(handler));
}

// Frames per rendered block.
constexpr int kBlockFrames = 1024;

OutputAudioCallback *outputCallback()
{
    return AudioDeviceManager::sharedManager()->getOutputAudioCallback();
}

// Waits for a thread that has finished its export; a thread that asks this of itself
// (a handler starting the next export or releasing the context) is let go instead, as
// it touches nothing of the context after its handler returns.
void joinOrRelease(std::thread &thread)
{
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

// The file of a failed export; like the encoder's failed open, a device or pipe at the path
// is not ours to remove.
void removePartialFile(const std::string &path)
{
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))
        std::filesystem::remove(file, error);
}

} // namespace

bool AudioContext::exportAudio(const std::string &path, int channelCount, double sampleRate,
    int bitsPerSample, double startSec, double lengthSec)
{
    const juce::ScopedLock guard(m_exportLock);
    if (m_isExporting.load() || !(startSec >= 0.0) || !(lengthSec > 0.0) || !std::isfinite(startSec)
        || !std::isfinite(lengthSec))
        return false;
    // The previous export has put everything back; its thread at most still returns from
    // its last handler.
    joinOrRelease(m_exportThread);

    m_exportCancelled.store(false);
    m_isExporting.store(true);
    outputCallback()->stopDeviceCallback();
    m_wasPlaying = getIsBeatStarted();
    if (m_wasPlaying)
        stopBeat();
    m_savedPosition = getPosition();
    m_savedSharedMetronomeOn = getSharedMetronomeOn();
    setSharedMetronomeOn(false);
    prepareToPlay();

    auto run = std::make_shared<ExportRun>();
    run->path = path;
    run->rate = getAudioProcessorGraph()->getSampleRate();
    run->startSec = startSec;
    run->lengthSec = lengthSec;
    AudioProperties output;
    output.getOutputAudioProperties(extensionOf(path), channelCount, sampleRate, bitsPerSample);
    AudioProperties input;
    input.channelCount = 2;
    input.sampleRate = run->rate;
    input.sampleFormat = 3; // interleaved float
    run->encoder.bitRate = 192000;
    if (!run->encoder.open(path, input, output)) {
        restoreAfterExport();
        m_isExporting.store(false);
        return false;
    }
    m_exportRun = run;
    m_exportThread = std::thread([this, run] { encodeData(*run); });
    return true;
}

void AudioContext::encodeData(ExportRun &run)
{
    OutputAudioCallback *output = outputCallback();
    output->stopDeviceCallback();
    startBeat();
    getAudioProcessorGraph()->reset();
    output->prepareToPlay(); // also drops what the output's buffer held of earlier blocks

    // Rounded, not truncated: 0.1 s and 0.7 s at 44100 Hz must give 4410 and 30870.
    const auto first = static_cast<std::int64_t>(std::llround(run.startSec * run.rate));
    const auto end
        = static_cast<std::int64_t>(std::llround((run.startSec + run.lengthSec) * run.rate));
    const std::int64_t total = std::max<std::int64_t>(0, end - first);
    seekPosition(first);

    // False once the handler released the context.
    const auto reportProgress = [&run](double fraction) {
        g_exportProgressCallback.call(fraction);
        return !run.contextReleased;
    };

    juce::AudioBuffer<float> block(2, kBlockFrames);
    std::vector<float> interleaved(2 * kBlockFrames);
    bool cancelled = false;
    bool failed = false;
    for (std::int64_t done = 0; done < total;) {
        if (m_exportCancelled.load()) {
            cancelled = true;
            break;
        }
        const int frames = static_cast<int>(std::min<std::int64_t>(kBlockFrames, total - done));
        float *left = block.getWritePointer(0);
        float *right = block.getWritePointer(1);
        output->audioPlaybackCallback(frames, run.rate, left, right);
        for (int i = 0; i < frames; ++i) {
            interleaved[2 * static_cast<std::size_t>(i)] = left[i];
            interleaved[2 * static_cast<std::size_t>(i) + 1] = right[i];
        }
        const float *data = interleaved.data();
        run.encoder.writeAudioBuffer(&data, 2, frames, false);
        if (run.encoder.hasFailed()) {
            failed = true;
            break;
        }
        done += frames;
        // done == total only after the last block: 1.0 comes once, last.
        if (!reportProgress(static_cast<double>(done) / static_cast<double>(total)))
            return;
    }
    // A range shorter than half a frame: an empty file.
    if (total == 0 && !reportProgress(1.0))
        return;

    if (cancelled)
        run.encoder.isCancelled = true; // no trailer; the caller removes the file
    else if (!failed)
        run.encoder.writeAudioBuffer(nullptr, 2, 0, true);
    run.encoder.close();
    failed = failed || run.encoder.hasFailed();
    if (failed)
        removePartialFile(run.path);

    restoreAfterExport();
    // Before the handlers, so that one may start the next export at once.
    m_isExporting.store(false);
    if (cancelled)
        return;
    if (failed) {
        QOV_SDK_LOG << "export failed: " << run.path;
        g_exportFailedCallback.call("Could not write output file " + run.path);
    } else {
        g_exportFinishCallback.call();
    }
    // Nothing of the context may be touched from here: a handler may have released it.
}

void AudioContext::restoreAfterExport()
{
    stopBeat();
    getAudioProcessorGraph()->reset();
    seekPosition(m_savedPosition);
    if (m_wasPlaying)
        startBeat();
    setSharedMetronomeOn(m_savedSharedMetronomeOn);
    outputCallback()->resumeDeviceCallback();
}

void AudioContext::cancelExport()
{
    if (m_isExporting.load())
        m_exportCancelled.store(true);
}

void AudioContext::endExportThread()
{
    m_exportCancelled.store(true);
    std::thread thread;
    std::shared_ptr<ExportRun> run;
    {
        const juce::ScopedLock guard(m_exportLock);
        thread = std::move(m_exportThread);
        run = m_exportRun;
    }
    if (thread.joinable() && thread.get_id() == std::this_thread::get_id() && run
        && m_isExporting.load()) {
        // A progress handler releases the context mid-render: end the export here as a
        // cancel would (the file stays, the caller's to delete); the thread returns as soon
        // as its handler does.
        run->encoder.isCancelled = true;
        run->encoder.close();
        run->contextReleased = true;
        m_isExporting.store(false);
        outputCallback()->resumeDeviceCallback();
    }
    joinOrRelease(thread);
}

bool AudioContext::getIsExporting() const
{
    return m_isExporting.load();
}

std::int64_t AudioContext::getDelaySampleCount() const
{
    return 0;
}

void AudioContext::registerExportProgressHandler(std::function<void(double)> handler)
{
    storeExportHandler(g_exportProgressCallback, std::move(handler));
}

void AudioContext::registerExportFinishedHandler(std::function<void()> handler)
{
    storeExportHandler(g_exportFinishCallback, std::move(handler));
}

void AudioContext::registerExportFailedHandler(std::function<void(std::string)> handler)
{
    storeExportHandler(g_exportFailedCallback, std::move(handler));
}

} // namespace qov
