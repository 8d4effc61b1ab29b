// engine_export: the offline export of a 4-minute, 16-track project (a 48 kHz stereo 16-bit
// WAV of a tone per track, written and loaded before timing) to a 48 kHz 16-bit WAV, from
// exportAudio until the finished handler. In the same run, `sox -m` mixes the same 16 files
// into a 16-bit WAV, as a yardstick.
//
// Figures: rtf, seconds of audio exported per wall-clock second (the goal is 300 or more on
// one core: run it under taskset -c N); sox_ratio, sox's wall time over the export's (the
// goal is 1 or more); export_s and sox_s, the wall times; cpu_rtf, seconds of audio per CPU
// second of the export thread (what other load on the core cannot inflate). The engine's
// message thread must start before anything makes another thread JUCE's message thread.
#include "EngineMessageThread.h"
#include "ProjectManager.h"
#include "process/AudioContext.h"

#include "support/AudioCliTools.h"
#include "support/AudioFixtures.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr double kSeconds = 240.0;
constexpr int kTracks = 16;

using Clock = std::chrono::steady_clock;

// A stereo 16-bit WAV of one tone, quiet enough that 16 of them do not clip.
bool writeToneWav(const std::string &path, double frequency)
{
    const std::unique_ptr<juce::AudioFormatWriter> writer
        = qovtest::createWavWriter(path, kRate, 2, 16);
    if (!writer)
        return false;
    const auto total = static_cast<std::int64_t>(kSeconds * kRate);
    const int chunk = 48000;
    juce::AudioBuffer<float> buffer(2, chunk);
    const double step = 2.0 * juce::MathConstants<double>::pi * frequency / kRate;
    for (std::int64_t done = 0; done < total; done += chunk) {
        const int frames = static_cast<int>(std::min<std::int64_t>(chunk, total - done));
        for (int i = 0; i < frames; ++i) {
            const double phase = step * static_cast<double>(done + i);
            buffer.setSample(0, i, static_cast<float>(0.05 * std::sin(phase)));
            buffer.setSample(1, i, static_cast<float>(0.05 * std::cos(phase)));
        }
        if (!writer->writeFromAudioSampleBuffer(buffer, 0, frames))
            return false;
    }
    return true;
}

class ExportProject
{
public:
    ExportProject()
    {
        std::error_code error;
        m_folder = std::filesystem::temp_directory_path(error) / "qov-engine-export-bench";
        std::filesystem::remove_all(m_folder, error);
        std::filesystem::create_directories(m_folder, error);
        for (int t = 0; t < kTracks; ++t) {
            const std::string path = (m_folder / ("track" + std::to_string(t) + ".wav")).string();
            if (!writeToneWav(path, 110.0 * (t + 1) + 7.0 * t))
                return;
            m_tracks.push_back(path);
        }

        // The export thread is new for every export: its clock is that export's CPU time.
        qov::AudioContext::registerExportFinishedHandler([this] {
            timespec used {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
            m_cpuSeconds = static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9;
            end(true);
        });
        qov::AudioContext::registerExportFailedHandler([this](std::string) { end(false); });
        qov::ProjectManager::shared()->createAudioContext();
        qov::AudioContext *context = qov::ProjectManager::shared()->getCurrentAudioContext();
        for (const std::string &path : m_tracks) {
            const std::int64_t track = context->addTrack();
            const std::int64_t pattern = context->addPattern(track);
            context->setPatternRange(track, pattern, 0.0, kSeconds, 0.0, kSeconds);
            const std::int64_t segment = context->addSegment(track, pattern);
            if (!context->setSegment(track, pattern, segment, path))
                return;
            context->setSegmentRange(track, pattern, segment, 0.0, kSeconds);
        }
        m_ready = true;
    }

    ~ExportProject()
    {
        qov::ProjectManager::shared()->releaseAudioContext();
        qov::AudioContext::registerExportFinishedHandler(nullptr);
        qov::AudioContext::registerExportFailedHandler(nullptr);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    bool ready() const { return m_ready; }
    // CPU seconds of the last export's thread.
    double cpuSeconds()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_cpuSeconds;
    }

    // Wall seconds of one whole export; negative when it failed.
    double exportOnce()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_ended = false;
        }
        const std::string out = (m_folder / "export.wav").string();
        qov::AudioContext *context = qov::ProjectManager::shared()->getCurrentAudioContext();
        const Clock::time_point start = Clock::now();
        if (!context->exportAudio(out, 2, kRate, 16, 0.0, kSeconds))
            return -1.0;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ended; });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return m_succeeded ? seconds : -1.0;
    }

    // Wall seconds of `sox -m` on the same files; negative when sox failed.
    double soxOnce() const
    {
        std::vector<std::string> arguments = {"sox", "-m"};
        arguments.insert(arguments.end(), m_tracks.begin(), m_tracks.end());
        arguments.insert(arguments.end(), {"-b", "16", (m_folder / "sox.wav").string()});
        const Clock::time_point start = Clock::now();
        const qovtest::CommandResult run = qovtest::runCommand(arguments);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return run.exitCode == 0 ? seconds : -1.0;
    }

private:
    void end(bool succeeded)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_ended = true;
        m_succeeded = succeeded;
        m_changed.notify_all();
    }

    std::filesystem::path m_folder;
    std::vector<std::string> m_tracks;
    bool m_ready = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_succeeded = false;
    double m_cpuSeconds = 0.0;
};

void BM_EngineExport(benchmark::State &state)
{
    if (!qov::EngineMessageThread::start()) {
        state.SkipWithError("another thread became JUCE's message thread first");
        return;
    }
    ExportProject project;
    if (!project.ready()) {
        state.SkipWithError("could not write or load the project's files");
        return;
    }
    double exportTotal = 0.0;
    double cpuTotal = 0.0;
    double soxTotal = 0.0;
    long long runs = 0;
    for (auto _ : state) {
        const double exportSeconds = project.exportOnce();
        if (exportSeconds < 0.0) {
            state.SkipWithError("the export failed");
            return;
        }
        state.SetIterationTime(exportSeconds);
        exportTotal += exportSeconds;
        cpuTotal += project.cpuSeconds();
        const double soxSeconds = project.soxOnce();
        if (soxSeconds < 0.0) {
            state.SkipWithError("sox failed");
            return;
        }
        soxTotal += soxSeconds;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["rtf"] = kSeconds * static_cast<double>(runs) / exportTotal;
    state.counters["cpu_rtf"] = kSeconds * static_cast<double>(runs) / cpuTotal;
    state.counters["export_s"] = exportTotal / static_cast<double>(runs);
    state.counters["sox_s"] = soxTotal / static_cast<double>(runs);
    state.counters["sox_ratio"] = soxTotal / exportTotal;
}
BENCHMARK(BM_EngineExport)
    ->Name("engine_export")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
