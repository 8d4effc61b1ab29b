/*
 * Times opening and saving one seeded project, in memory and through a file, next to plain JSON
 * and zstd baselines on the same content. The runs share one fixture, built on first use, and
 * leave their mean times in a map under fixed keys. BM_Targets reads that map last, divides each
 * run by its baseline and prints the verdicts, so it depends on the others having run before it in
 * the same process.
 */
#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "support/BenchSeededProject.h"

// Opening and saving a project must stay within a small factor of what any reader and writer
// of the same compact JSON in a zstd frame pays: open (parseProject of the file bytes) against
// zstd decompress + QJsonDocument::fromJson, save (composeProject to bytes) against
// toJson(Compact) + zstd compress, both at most 3x. The whole file round, with the sync of a
// save, is printed alongside.

namespace {

using BenchSeededProject::kCurvesPerTrack;
using BenchSeededProject::kNotesPerTrack;
using BenchSeededProject::kPatternTicks;
using BenchSeededProject::kTracks;
using BenchSeededProject::seededProject;

// The same project in each form a run starts from, prepared once so that no timed body pays for
// producing its own input.
struct Fixture
{
    ProjectInfo info;
    QByteArray fileBytes; // the packed project file
    QByteArray json; // its content as compact JSON
    QByteArray frame; // the same content in a zstd frame
    QJsonDocument document;
};

// Built by the first caller and shared read-only afterwards. Callers fetch it before they enter
// timed(), which keeps the build out of the measured seconds.
const Fixture &fixture()
{
    static const Fixture f = [] {
        Fixture made;
        made.info = seededProject();
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        ProjectFileIO::composeProject(made.info, made.fileBytes, QString(), &error);
        made.document = QJsonDocument(ProjectFileIO::composeProject(made.info, QString()));
        made.json = made.document.toJson(QJsonDocument::Compact);
        made.frame = ZstdUtils::zstdCompress(made.json, ZstdUtils::None);
        std::printf("project_file fixture: %d tracks, %d notes, %lld curve values; content %lld "
                    "bytes, file %lld bytes\n",
            kTracks, kTracks * kNotesPerTrack, qint64(kCurvesPerTrack) * kTracks * kPatternTicks,
            (long long)made.json.size(), (long long)made.fileBytes.size());
        std::fflush(stdout);
        return made;
    }();
    return f;
}

// Seconds per iteration of the last run of each benchmark.
std::map<std::string, double> &secondsPer()
{
    // A function-local static outlives the single benchmark runs, which is how BM_Targets sees
    // their results.
    static std::map<std::string, double> values;
    return values;
}

// Runs body once per iteration and stores the mean under key; setup done before the call is not
// counted. A repeated run overwrites the earlier value.
template <typename Body>
void timed(benchmark::State &state, const char *key, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Three iterations taking 0.6 s together are stored as 0.2.
    secondsPer()[key] = seconds / double(state.iterations());
}

void BM_Open(benchmark::State &state)
{
    const Fixture &f = fixture();
    timed(state, "open", [&f] {
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        benchmark::DoNotOptimize(ProjectFileIO::parseProject(f.fileBytes, QString(), &error));
        if (error != ProjectFileIO::NoError)
            std::printf("project_file open failed: %d\n", int(error));
    });
}

void BM_OpenBaseline(benchmark::State &state)
{
    const Fixture &f = fixture();
    timed(state, "open_baseline", [&f] {
        // Starts from the frame made of the compact JSON, not from the project file's own bytes,
        // so the baseline holds no project parsing.
        const QByteArray json = ZstdUtils::zstdDecompress(f.frame, ZstdUtils::None);
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
    });
}

void BM_Save(benchmark::State &state)
{
    const Fixture &f = fixture();
    timed(state, "save", [&f] {
        // A new buffer per iteration, so no pass profits from memory the previous one allocated.
        QByteArray bytes;
        ProjectFileIO::composeProject(f.info, bytes, QString(), nullptr);
        benchmark::DoNotOptimize(bytes);
    });
}

void BM_SaveBaseline(benchmark::State &state)
{
    const Fixture &f = fixture();
    timed(state, "save_baseline", [&f] {
        // The document already exists, so the baseline pays for writing JSON and compressing it,
        // but not for building the tree from the project.
        const QByteArray json = f.document.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(ZstdUtils::zstdCompress(json, ZstdUtils::None));
    });
}

void BM_FileSave(benchmark::State &state)
{
    const Fixture &f = fixture();
    // Removed with its contents when the function returns, after timed() has finished, so the
    // clean-up is not measured.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.qovp"));
    timed(state, "file_save", [&f, &path] {
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        if (!ProjectFileIO::saveProject(f.info, path, &error))
            std::printf("project_file save failed: %d\n", int(error));
    });
}

void BM_FileOpen(benchmark::State &state)
{
    const Fixture &f = fixture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.qovp"));
    // Written once outside the timed part: the iterations only read it.
    ProjectFileIO::saveProject(f.info, path, nullptr);
    timed(state, "file_open", [&path] {
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        benchmark::DoNotOptimize(ProjectFileIO::parseProject(path, &error));
    });
}

// Prints one PASS/FAIL line per ratio and the file times (run after the runs above).
void BM_Targets(benchmark::State &state)
{
    // The library expects a benchmark to run its loop to the end, even when there is nothing to
    // time.
    for (auto _ : state) { }
    const auto &values = secondsPer();
    auto get = [&values](const char *key) {
        const auto it = values.find(key);
        // No time is negative, so -1 can stand for a run that did not take place.
        return it == values.end() ? -1.0 : it->second;
    };
    bool allPass = true;
    const struct
    {
        const char *name;
        const char *value;
        const char *baseline;
        const char *baselineName;
    } ratios[] = {
        {"open", "open", "open_baseline", "zstd decompress + fromJson"},
        {"save", "save", "save_baseline", "toJson(Compact) + zstd compress"},
    };
    for (const auto &ratio : ratios) {
        const double value = get(ratio.value);
        const double base = get(ratio.baseline);
        // Also keeps a zero baseline out of the division below.
        if (value < 0.0 || base <= 0.0) {
            std::printf("project_file target %s: SKIPPED (not run)\n", ratio.name);
            // A run filtered down to some of the benchmarks therefore reports all_pass as 0.
            allPass = false;
            continue;
        }
        // For example 0.24 s against 0.10 s is 2.40x and passes, while 0.31 s is 3.10x and fails.
        const double factor = value / base;
        const bool pass = factor <= 3.0;
        allPass = allPass && pass;
        std::printf("project_file target %s / %s: %.0f / %.0f ms = %.2fx (<= 3x) %s\n", ratio.name,
            ratio.baselineName, value * 1e3, base * 1e3, factor, pass ? "PASS" : "FAIL");
    }
    // These times depend on the disk and have no limit; they are printed without touching allPass.
    for (const char *key : {"file_save", "file_open"}) {
        const double value = get(key);
        if (value >= 0.0)
            std::printf("project_file %s: %.0f ms\n", key, value * 1e3);
    }
    std::fflush(stdout);
    state.counters["all_pass"] = allPass ? 1.0 : 0.0;
}

} // namespace

BENCHMARK(BM_OpenBaseline)
    ->Name("project_file/open_baseline")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Name("project_file/open")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBaseline)
    ->Name("project_file/save_baseline")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Name("project_file/save")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSave)
    ->Name("project_file/file_save")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileOpen)
    ->Name("project_file/file_open")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// Must stay the last registration: benchmarks run in the order they are registered, and this one
// needs the times of those above.
BENCHMARK(BM_Targets)->Name("project_file/targets")->Iterations(1);
