#include <benchmark/benchmark.h>

#include <cmath>

#include "Base/Utils/Curve/CurveUtils.h"

// Pitch curves are sampled once per frame position: the cost must grow with points plus
// positions, not their product.
static void BM_MonotonicHermiteSampling(benchmark::State &state)
{
    const int count = int(state.range(0));
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(i * 10.0, std::sin(i * 0.3) * 100.0));
    QList<double> positions;
    for (int i = 0; i < count * 10; ++i)
        positions.append(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(CurveUtils::getMonotonicHermiteSampleAt(points, positions));
    state.SetComplexityN(count);
}
BENCHMARK(BM_MonotonicHermiteSampling)
    ->RangeMultiplier(4)
    ->Range(64, 16384)
    ->Complexity(benchmark::oN);
