// Per-block costs of the engine's buffer processors (one device block each).
#include "QOVAudioSDK/PeakLimiter.h"
#include "Resampling.h"
#include "StreamingResampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kBlock = 512;

juce::AudioBuffer<float> tone(int length)
{
    juce::AudioBuffer<float> buffer(2, length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample(c, i, static_cast<float>(0.9 * std::sin(0.05 * i + c)));
    return buffer;
}

void BM_PeakLimiterStereoBlock(benchmark::State &state)
{
    PeakLimiter limiter(20.0f, 20.0f, 0.5f, 2, 48000);
    juce::AudioBuffer<float> block = tone(kBlock);
    float *channels[] = {block.getWritePointer(0), block.getWritePointer(1)};
    for (auto _ : state) {
        limiter.applyLimiter_I(channels, kBlock);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PeakLimiterStereoBlock);

// Monitoring an input at 44.1 kHz into a 48 kHz graph, one block per iteration.
void BM_StreamingResamplerBlock(benchmark::State &state)
{
    qov::StreamingResampler stream;
    stream.prepare(2, 44100.0, 48000.0, 470, kBlock);
    const juce::AudioBuffer<float> input = tone(470);
    juce::AudioBuffer<float> output(2, kBlock);
    for (auto _ : state) {
        stream.push(input.getArrayOfReadPointers(), 2, 470);
        stream.pull(output, 0, kBlock);
        benchmark::DoNotOptimize(output.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_StreamingResamplerBlock);

// Re-rating one minute of a loaded file, as a project sample-rate change does.
void BM_ResamplingOneMinute(benchmark::State &state)
{
    const juce::AudioBuffer<float> source = tone(44100 * 60);
    for (auto _ : state) {
        juce::AudioBuffer<float> result
            = qov::Resampling::getResamplingAudioBuffer(&source, 44100.0, 48000.0, 512);
        benchmark::DoNotOptimize(result.getReadPointer(0));
    }
}
BENCHMARK(BM_ResamplingOneMinute)->Unit(benchmark::kMillisecond);

} // namespace
