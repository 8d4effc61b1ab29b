#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Paint/PaintUtils.h"

// Waveforms are drawn column by column while the user scrolls and zooms: a wide pattern
// must stay a small part of a frame. Columns x rows of image per second.
static void BM_DrawWave(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QImage image(width, height, QImage::Format_ARGB32);
    QList<float> upper;
    QList<float> lower;
    for (int i = 0; i <= width; ++i) {
        const float amplitude = float(std::abs(std::sin(i * 0.05)) * height * 0.45);
        upper.append(height * 0.5f - amplitude);
        lower.append(height * 0.5f + amplitude * 0.8f);
    }
    for (auto _ : state) {
        PaintUtils::drawWave(
            image, QColor(120, 200, 255), QRect(0, 0, width, height), upper, lower);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * width);
}
BENCHMARK(BM_DrawWave)->Args({1024, 128})->Args({4096, 256});

// The waveform reader's kernel: one multiply, one truncation, one read per sample.
static void BM_FastSincLookUp(benchmark::State &state)
{
    const FastSinc sinc = MathUtils::getFastSinc(4);
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sinc(x));
        x = x < 3.9 ? x + 0.0137 : 0.0;
    }
}
BENCHMARK(BM_FastSincLookUp);
