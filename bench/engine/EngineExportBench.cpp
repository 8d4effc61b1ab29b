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

#include "support/AudioFixtures.h"
#include "../support/BenchToneExport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace BenchToneExport;

bool writeToneWav(const std::string &path, double frequency)
{
    const std::unique_ptr<juce::AudioFormatWriter> writer
        = qovtest::createWavWriter(path, kRate, 2, 16);
    if (!writer)
        return false;
    const auto total = static_cast<std::int64_t>(kSeconds * kRate);
    const int chunk = 48000;
    juce::AudioBuffer<float> buffer(2, chunk);
    for (std::int64_t done = 0; done < total; done += chunk) {
        const int frames = static_cast<int>(std::min<std::int64_t>(chunk, total - done));
        for (int i = 0; i < frames; ++i) {
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample(channel, i, toneSample(frequency, done + i, channel));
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
            if (!writeToneWav(path, toneFrequency(t)))
                return;
            m_tracks.push_back(path);
        }
        m_export.emplace(m_tracks);
    }

    ~ExportProject()
    {
        m_export.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    bool ready() const { return m_export && m_export->ready(); }
    double cpuSeconds() { return m_export->cpuSeconds(); }
    double exportOnce() { return m_export->exportOnce((m_folder / "export.wav").string()); }
    double soxOnce() const { return soxMixSeconds(m_tracks, (m_folder / "sox.wav").string()); }

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_tracks;
    std::optional<DirectExport> m_export;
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
