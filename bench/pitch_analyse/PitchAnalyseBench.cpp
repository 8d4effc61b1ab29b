// The vocal pitch analysis as the acapella conversion runs it (10 ms frames, 50 to 1100 Hz)
// on a four-minute synthetic vocal at 44.1 kHz: phrases of sung notes with vibrato, a
// vowel-like spread of partials, breath noise and rests between the phrases.
//
// Prints the ms of each estimator and, in the same run, of one Hann-windowed 2048-point FFT
// per frame over the same samples (the least any spectral tracker does per frame); target:
// Harvest <= 10x the FFT pass.
#include <benchmark/benchmark.h>

#include <juce_dsp/juce_dsp.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "../support/BenchStats.h"
#include "Component/Service/PitchAnalyse/PitchAnalyseService.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 240.0;
constexpr double kFramePeriod = 0.01;
constexpr int kFftOrder = 11; // 2048 points, two periods of the 50 Hz floor
constexpr double kTarget = 10.0;

using BenchStats::median;
using BenchStats::verdict;

std::vector<double> g_vocal;
std::vector<double> g_harvestMs;
std::vector<double> g_dioMs;
std::vector<double> g_fftMs;

// Phrases of eight half-second notes over a minor scale around A3, a rest after each.
std::vector<double> syntheticVocal()
{
    static const int kScale[] = {0, 2, 3, 5, 7, 8, 10, 12};
    std::vector<double> x(static_cast<size_t>(kSeconds * kRate));
    std::mt19937 random(62);
    std::uniform_int_distribution<int> step(0, 7);
    std::normal_distribution<double> breath(0.0, 0.01);
    double phase = 0.0;
    int note = 57;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = double(i) / kRate;
        const double inPhrase = std::fmod(t, 4.5);
        if (inPhrase >= 4.0) { // rest: breath only
            x[i] = breath(random);
            continue;
        }
        if (std::fmod(inPhrase, 0.5) * kRate < 1.0)
            note = 57 + kScale[step(random)];
        const double vibrato = 0.3 * std::sin(2.0 * M_PI * 5.5 * t);
        const double hz = 440.0 * std::pow(2.0, (note + vibrato - 69.0) / 12.0);
        phase += 2.0 * M_PI * hz / kRate;
        double v = 0.0;
        for (int k = 1; k <= 10; ++k)
            v += std::sin(k * phase) * (k == 3 || k == 4 ? 0.6 : 1.0 / k);
        x[i] = 0.2 * v + breath(random);
    }
    return x;
}

void runMethod(benchmark::State &state, PitchAnalyseMethod method, std::vector<double> &ms)
{
    PitchAnalyseService *service = PitchAnalyseService::instance();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PitchLine line = service->analysePitch(
            g_vocal.data(), int(g_vocal.size()), kRate, method, kFramePeriod);
        benchmark::DoNotOptimize(line.pitches.data());
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
}

void BM_Harvest(benchmark::State &state)
{
    runMethod(state, HarvestMethod, g_harvestMs);
}

void BM_Dio(benchmark::State &state)
{
    runMethod(state, DioMethod, g_dioMs);
}

// One windowed FFT per 10 ms frame, centred on the frame as the estimators centre theirs.
void BM_WindowedFftPerFrame(benchmark::State &state)
{
    const int size = 1 << kFftOrder;
    juce::dsp::FFT fft(kFftOrder);
    juce::dsp::WindowingFunction<float> window(
        size_t(size), juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<float> buffer(2 * size_t(size));
    const int length = int(g_vocal.size());
    const int frames = int(1000.0 * length / kRate / (1000.0 * kFramePeriod)) + 1;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int frame = 0; frame < frames; ++frame) {
            const int start = std::clamp(int(std::lround(frame * kFramePeriod * kRate)) - size / 2,
                0, length - size);
            for (int j = 0; j < size; ++j)
                buffer[j] = float(g_vocal[start + j]);
            window.multiplyWithWindowingTable(buffer.data(), size_t(size));
            fft.performFrequencyOnlyForwardTransform(buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        g_fftMs.push_back(seconds * 1e3);
    }
}

BENCHMARK(BM_Harvest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Dio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_WindowedFftPerFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    g_vocal = syntheticVocal();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double harvestMs = median(g_harvestMs);
    const double dioMs = median(g_dioMs);
    const double fftMs = median(g_fftMs);
    std::printf("pitch analysis of %.0f s at %d Hz, %.0f ms frames: Harvest %.1f ms, Dio %.1f ms, "
                "windowed FFT per frame %.1f ms (medians)\n",
        kSeconds, kRate, kFramePeriod * 1000.0, harvestMs, dioMs, fftMs);
    if (fftMs > 0.0) {
        const double ratio = harvestMs / fftMs;
        std::printf("Harvest / windowed FFT per frame: ratio %.2f (target Harvest <= %gx FFT) %s\n",
            ratio, kTarget, verdict(ratio <= kTarget));
    }
    return 0;
}
