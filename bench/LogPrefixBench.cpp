/*
 * Times PathHelper::logBaseName on a fixed path and, separately, a whole qov::log::prefix call;
 * DoNotOptimize keeps the compiler from dropping the otherwise unused results.
 */
#include <benchmark/benchmark.h>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"

// Every log line pays for its prefix; keep it cheap.
static void BM_LogBaseName(benchmark::State &state)
{
    const QString path = QStringLiteral("source/Component/Project/ProjectFileIO.cpp");
    for (auto _ : state)
        benchmark::DoNotOptimize(PathHelper::logBaseName(path));
}
BENCHMARK(BM_LogBaseName);

static void BM_LogPrefix(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qov::log::prefix(QOV_LOG_BASENAME_, __func__, __LINE__));
}
BENCHMARK(BM_LogPrefix);
