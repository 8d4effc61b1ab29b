/*
 * Loads the dictionary into the CMUDictHelper singleton three times and unpacks the same resource
 * bytes with qUncompress beside it, so the load is judged against a cost measured on the same
 * machine. Times and the first load's memory growth are gathered across the iterations, then
 * reduced to one PASS/FAIL line and three counters. Without the resource the run is skipped with
 * an error.
 */
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "Component/LanguageUtils/English/CMUDictHelper.h"

namespace {

// Launch reads the compiled-in dictionary on the GUI thread: its read must stay a small
// multiple of unpacking the same bytes, and the tree must stay small in memory.
constexpr double kMaxRatio = 10.0;
constexpr double kMaxGrowthMiB = 150.0;

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    if (!(statm >> pages >> resident))
        return 0.0;
    // statm counts pages, not bytes: 25600 resident pages of 4096 bytes give 100 MiB.
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void language_dict_load(benchmark::State &state)
{
    QFile file(QStringLiteral(":/res/Component/LanguageUtils/cmudict_qovbin_v3"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("language_dict_load: SKIPPED (the generated dictionary is not compiled in)\n");
        state.SkipWithError("dictionary resource missing");
        return;
    }
    const QByteArray bytes = file.readAll();
    CMUDictHelper *dict = CMUDictHelper::instance();
    dict->loadDictFromRaw({}); // start from an empty tree

    qint64 loadNs = 0;
    qint64 uncompressNs = 0;
    // Negative means not measured yet.
    double growthMiB = -1.0;
    bool loaded = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QByteArray unpacked = qUncompress(bytes);
        uncompressNs += timer.nsecsElapsed();
        benchmark::DoNotOptimize(unpacked.size());
        // Frees the unpacked copy before the resident size is read, so that it is not part of the
        // starting figure.
        unpacked = QByteArray();

        const double before = residentMiB();
        timer.restart();
        // The load stands left of && so that it still runs after an earlier failure.
        loaded = dict->loadDictFromData() && loaded;
        loadNs += timer.nsecsElapsed();
        if (growthMiB < 0.0)
            growthMiB = residentMiB() - before; // the first load grows from the empty tree
    }

    const double runs = double(state.iterations());
    const double loadMs = double(loadNs) / runs / 1e6;
    const double uncompressMs = double(uncompressNs) / runs / 1e6;
    const double ratio = uncompressMs > 0.0 ? loadMs / uncompressMs : 0.0;
    // A load of 150 ms against 20 ms of unpacking is a ratio of 7.5 and passes; 220 ms gives 11
    // and fails.
    const bool pass = loaded && ratio <= kMaxRatio && growthMiB <= kMaxGrowthMiB;
    std::printf("language_dict_load: load %.1f ms, qUncompress %.1f ms, ratio %.2f (<= %.0f), "
                "resident growth %.1f MiB (<= %.0f) %s\n",
        loadMs, uncompressMs, ratio, kMaxRatio, growthMiB, kMaxGrowthMiB, pass ? "PASS" : "FAIL");
    std::fflush(stdout);
    state.counters["load_ms"] = loadMs;
    state.counters["ratio"] = ratio;
    state.counters["growth_mib"] = growthMiB;
}

} // namespace

BENCHMARK(language_dict_load)
    ->Name("language_dict_load")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
