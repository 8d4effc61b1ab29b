// engine_export: the engine's whole job of mixing a 4-minute, 16-track project (a 48 kHz
// stereo 16-bit WAV of a tone per track, written before timing) to a 48 kHz 16-bit WAV: the
// load (a context of its own, every file decoded into it), then the export from exportAudio
// until the finished handler. In the same run, `sox -m` mixes the same 16 files into a 16-bit
// WAV, as a yardstick.
//
// The goals are stated for one core: run it under taskset -c N. Times are CPU seconds of the
// whole process (every thread, user and system; sox's own for sox), the job's own time on the
// pinned core, which a load sharing that core cannot inflate; the wall times are printed too.
// Figures: rtf, seconds of audio exported per second of the export (the goal is 300 or more);
// sox_ratio, sox's time over the whole job's, load included (the goal is 1 or more); load_s,
// export_s and sox_s, and their wall-clock counterparts. Each figure is the median of the
// iterations. The engine's message thread must start before anything makes another thread
// JUCE's message thread.
#include "EngineMessageThread.h"

#include "support/AudioFixtures.h"
#include "../support/BenchToneExport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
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
        m_ready = true;
    }

    ~ExportProject()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    bool ready() const { return m_ready; }
    const std::vector<std::string> &tracks() const { return m_tracks; }
    std::string exportPath() const { return (m_folder / "export.wav").string(); }
    Cost soxOnce() const { return soxMixCost(m_tracks, (m_folder / "sox.wav").string()); }

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_tracks;
    bool m_ready = false;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_EngineExport(benchmark::State &state)
{
    if (!qov::EngineMessageThread::start()) {
        state.SkipWithError("another thread became JUCE's message thread first");
        return;
    }
    ExportProject project;
    if (!project.ready()) {
        state.SkipWithError("could not write the project's files");
        return;
    }
    std::vector<Cost> loads;
    std::vector<Cost> exports;
    std::vector<Cost> soxes;
    for (auto _ : state) {
        Cost load;
        Cost exported;
        {
            DirectExport direct;
            load = direct.load(project.tracks());
            if (!load.valid()) {
                state.SkipWithError("the engine refused the project's files");
                return;
            }
            exported = direct.exportOnce(project.exportPath());
            if (!exported.valid()) {
                state.SkipWithError("the export failed");
                return;
            }
        } // the context goes before sox runs: its memory is not the yardstick's
        const Cost sox = project.soxOnce();
        if (!sox.valid()) {
            state.SkipWithError("sox failed");
            return;
        }
        state.SetIterationTime(exported.cpu);
        loads.push_back(load);
        exports.push_back(exported);
        soxes.push_back(sox);
    }
    if (exports.empty())
        return;
    const auto pick = [](const std::vector<Cost> &costs, double Cost::*field) {
        std::vector<double> values;
        for (const Cost &cost : costs)
            values.push_back(cost.*field);
        return median(values);
    };
    std::vector<double> soxRatios;
    for (size_t i = 0; i < exports.size(); ++i)
        soxRatios.push_back(soxes[i].cpu / (loads[i].cpu + exports[i].cpu));
    const double exportSeconds = pick(exports, &Cost::cpu);
    state.counters["rtf"] = kSeconds / exportSeconds;
    state.counters["wall_rtf"] = kSeconds / pick(exports, &Cost::wall);
    state.counters["sox_ratio"] = median(soxRatios);
    state.counters["load_s"] = pick(loads, &Cost::cpu);
    state.counters["export_s"] = exportSeconds;
    state.counters["sox_s"] = pick(soxes, &Cost::cpu);
    state.counters["load_wall_s"] = pick(loads, &Cost::wall);
    state.counters["export_wall_s"] = pick(exports, &Cost::wall);
    state.counters["sox_wall_s"] = pick(soxes, &Cost::wall);
}
BENCHMARK(BM_EngineExport)
    ->Name("engine_export")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
