#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Project/Language.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"

// Opening and saving a project must stay within a small factor of what any reader and writer
// of the same compact JSON in a zstd frame pays: open (parseProject of the file bytes) against
// zstd decompress + QJsonDocument::fromJson, save (composeProject to bytes) against
// toJson(Compact) + zstd compress, both at most 3x. The whole file round, with the sync of a
// save, is printed alongside.

namespace {

constexpr int kTracks = 16;
constexpr int kPatternTicks = 57600; // a minute at 120 bpm
constexpr int kNotesPerTrack = 625; // 10,000 notes in all
constexpr quint32 kSeed = 20261217;

QList<float> randomWalk(QRandomGenerator &random, int count, float low, float high)
{
    QList<float> values(count);
    float value = (low + high) / 2.0f;
    const float step = (high - low) / 50.0f;
    for (int i = 0; i < count; ++i) {
        value += float(random.generateDouble() * 2.0 - 1.0) * step;
        value = qBound(low, value, high);
        values[i] = value;
    }
    return values;
}

DataParamList wholeCurve(QRandomGenerator &random, float low, float high)
{
    return {std::make_shared<DataParamInfo>(0, randomWalk(random, kPatternTicks, low, high))};
}

// 16 sing tracks of a minute, 10,000 notes, the pitch offset and every curve over every tick:
// about 10^7 curve values.
ProjectInfo seededProject()
{
    QRandomGenerator random(kSeed);
    ProjectInfo info;
    info.duration = kPatternTicks + 3840;
    info.beatsPerBar = 4;
    info.trackCells = 2147483646;
    info.pianoCells = 2147483646;
    info.loopEnd = 7680;
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.master = std::make_shared<MasterInfo>(0.0f);
    const int noteTicks = kPatternTicks / kNotesPerTrack;
    for (int t = 0; t < kTracks; ++t) {
        QList<std::shared_ptr<SingNoteInfo>> notes;
        notes.reserve(kNotesPerTrack);
        for (int n = 0; n < kNotesPerTrack; ++n) {
            notes.append(std::make_shared<SingNoteInfo>(n * noteTicks, noteTicks,
                55 + int(random.bounded(20)), QStringLiteral("啦"), Syllable(),
                LanguageNS::Language::CHN, QList<int> {20}, QList<int>(),
                n % 4 == 0 ? std::make_shared<VibratoInfo>() : nullptr, 0));
        }
        ParametersInfo parameters;
        parameters.pitchDelta = wholeCurve(random, -100.0f, 100.0f);
        parameters.energy = wholeCurve(random, 0.0f, 1.0f);
        parameters.tension = wholeCurve(random, 0.0f, 1.0f);
        parameters.breathiness = wholeCurve(random, 0.0f, 1.0f);
        parameters.falsetto = wholeCurve(random, 0.0f, 1.0f);
        parameters.gender = wholeCurve(random, -1.0f, 1.0f);
        parameters.realEnergy = wholeCurve(random, 0.0f, 1.0f);
        parameters.realTension = wholeCurve(random, 0.0f, 1.0f);
        parameters.realBreathiness = wholeCurve(random, 0.0f, 1.0f);
        parameters.realFalsetto = wholeCurve(random, 0.0f, 1.0f);
        parameters.vuv = wholeCurve(random, 0.0f, 1.0f);
        auto pattern = std::make_shared<SingPatternInfo>(QStringLiteral("p%1").arg(t), 1920,
            kPatternTicks, 0, kPatternTicks, true, notes, parameters);
        info.tracks.append(std::make_shared<SingTrackInfo>(QStringLiteral("track %1").arg(t),
            QStringLiteral("#00A0E9"), 0.0f, 0.0f, false, false, false, false, 0, SingerMixInfo(),
            LanguageNS::Language::CHN, QList<std::shared_ptr<SingPatternInfo>> {pattern}));
    }
    return info;
}

struct Fixture
{
    ProjectInfo info;
    QByteArray fileBytes; // the packed project file
    QByteArray json; // its content as compact JSON
    QByteArray frame; // the same content in a zstd frame
    QJsonDocument document;
};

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
            kTracks, kTracks * kNotesPerTrack, 11LL * kTracks * kPatternTicks,
            (long long)made.json.size(), (long long)made.fileBytes.size());
        std::fflush(stdout);
        return made;
    }();
    return f;
}

// Seconds per iteration of the last run of each benchmark.
std::map<std::string, double> &secondsPer()
{
    static std::map<std::string, double> values;
    return values;
}

template <typename Body>
void timed(benchmark::State &state, const char *key, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
        const QByteArray json = ZstdUtils::zstdDecompress(f.frame, ZstdUtils::None);
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
    });
}

void BM_Save(benchmark::State &state)
{
    const Fixture &f = fixture();
    timed(state, "save", [&f] {
        QByteArray bytes;
        ProjectFileIO::composeProject(f.info, bytes, QString(), nullptr);
        benchmark::DoNotOptimize(bytes);
    });
}

void BM_SaveBaseline(benchmark::State &state)
{
    const Fixture &f = fixture();
    timed(state, "save_baseline", [&f] {
        const QByteArray json = f.document.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(ZstdUtils::zstdCompress(json, ZstdUtils::None));
    });
}

void BM_FileSave(benchmark::State &state)
{
    const Fixture &f = fixture();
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
    ProjectFileIO::saveProject(f.info, path, nullptr);
    timed(state, "file_open", [&path] {
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        benchmark::DoNotOptimize(ProjectFileIO::parseProject(path, &error));
    });
}

// Prints one PASS/FAIL line per ratio and the file times (run after the runs above).
void BM_Targets(benchmark::State &state)
{
    for (auto _ : state) { }
    const auto &values = secondsPer();
    auto get = [&values](const char *key) {
        const auto it = values.find(key);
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
        if (value < 0.0 || base <= 0.0) {
            std::printf("project_file target %s: SKIPPED (not run)\n", ratio.name);
            allPass = false;
            continue;
        }
        const double factor = value / base;
        const bool pass = factor <= 3.0;
        allPass = allPass && pass;
        std::printf("project_file target %s / %s: %.0f / %.0f ms = %.2fx (<= 3x) %s\n", ratio.name,
            ratio.baselineName, value * 1e3, base * 1e3, factor, pass ? "PASS" : "FAIL");
    }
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
BENCHMARK(BM_Targets)->Name("project_file/targets")->Iterations(1);
