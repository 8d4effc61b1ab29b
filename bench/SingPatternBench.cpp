#include <benchmark/benchmark.h>

#include <QPointF>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"

// The editors sample a sing pattern at one time per pixel column, synthesis once per frame.
// A composed value (final pitch, default voicing) must stay within a constant factor of the
// plainest sampler per time, and its cost per time must not grow with the pattern: forward
// passes and binary-searched note groups, never a scan per note.

namespace {

constexpr int kEighth = 240;
constexpr int kTimesPerNote = 8;
constexpr int kPatternPos = 1920;

// Ramps 100 -> 160 BPM over the first hundred bars, back down to 90 over the next three
// hundred, steady afterwards.
void useRampedTempoMap()
{
    static const bool done = [] {
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 100.0, true),
            std::make_shared<TempoInfo>(1920 * 100, 160.0, true),
            std::make_shared<TempoInfo>(1920 * 400, 90.0, false)});
        return true;
    }();
    (void)done;
}

struct Fixture
{
    std::shared_ptr<SingPattern> pattern;
    QList<float> times;
    QList<float> origin;
};

// noteCount eighth notes, one in four with vibrato, an anchor group every eight notes,
// user pitch over every other block of four notes, default pitch over every note.
std::shared_ptr<SingPattern> makePattern(int noteCount)
{
    Syllable syllable;
    syllable.setHeadConsonants({QStringLiteral("k")});
    syllable.setVowel(QStringLiteral("a"));
    syllable.setTailConsonants({QStringLiteral("n")});

    QList<std::shared_ptr<SingNoteInfo>> notes;
    ParametersInfo parameters;
    for (int i = 0; i < noteCount; ++i) {
        const int pos = i * kEighth;
        const int pitch = 60 + (i * 7) % 12;
        notes.append(std::make_shared<SingNoteInfo>(pos, kEighth, pitch, QStringLiteral("kan"),
            syllable, LanguageNS::Language::CHN, QList<int> {30}, QList<int> {20},
            i % 4 == 0 ? VibratoInfo::DefaultVibrato() : nullptr, 0));
        if (i % 8 == 2)
            parameters.anchorGroups.append({AnchorInfo(pos + 20, pitch, 0),
                AnchorInfo(pos + 120, pitch + 1.0, 1), AnchorInfo(pos + 220, pitch, 0)});
        if (i % 8 == 0)
            parameters.pitchDelta.append(
                std::make_shared<DataParamInfo>(pos, QList<float>(4 * kEighth, 0.25f)));
    }
    const int dur = noteCount * kEighth + 480;
    auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("bench"), kPatternPos, dur, 0, dur, true, notes, parameters));

    const Project *project = Project::instance();
    QList<QPointF> points;
    for (int i = 0; i < noteCount; ++i) {
        const double pitch = 60 + (i * 7) % 12;
        points.append(QPointF(project->pos2Time(kPatternPos + i * kEighth + 1), pitch));
        points.append(QPointF(project->pos2Time(kPatternPos + (i + 1) * kEighth - 1), pitch));
    }
    pattern->setDefaultPitch(
        points, float(project->pos2Time(kPatternPos)), float(project->pos2Time(kPatternPos + dur)));
    return pattern;
}

const Fixture &fixture(int noteCount)
{
    static std::map<int, Fixture> cache;
    auto it = cache.find(noteCount);
    if (it != cache.end())
        return it->second;
    useRampedTempoMap();
    Fixture f;
    f.pattern = makePattern(noteCount);
    const Project *project = Project::instance();
    const int count = noteCount * kTimesPerNote;
    const double step = double(kEighth) / kTimesPerNote;
    f.times.reserve(count);
    for (int i = 0; i < count; ++i)
        f.times.append(float(project->pos2Time(kPatternPos + i * step)));
    f.origin = f.pattern->getOriginPitch(f.times);
    return cache.emplace(noteCount, std::move(f)).first->second;
}

enum class Kind { Energy, FinalPitch, DefaultVUV };

// Nanoseconds per time of the last (longest) run of each benchmark.
std::map<std::pair<Kind, int>, double> &nsPerTime()
{
    static std::map<std::pair<Kind, int>, double> values;
    return values;
}

template <Kind kind>
void BM_SingPatternSampling(benchmark::State &state)
{
    const int noteCount = int(state.range(0));
    const Fixture &f = fixture(noteCount);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if constexpr (kind == Kind::Energy)
            benchmark::DoNotOptimize(f.pattern->getEnergy(f.times));
        else if constexpr (kind == Kind::FinalPitch)
            benchmark::DoNotOptimize(f.pattern->getFinalPitch(f.times, f.origin));
        else
            benchmark::DoNotOptimize(f.pattern->getDefaultVUV(f.times));
    }
    const double elapsedNs
        = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
              .count();
    const double perTime
        = elapsedNs / (double(state.iterations()) * double(std::max<qsizetype>(f.times.size(), 1)));
    nsPerTime()[{kind, noteCount}] = perTime;
    state.counters["ns_per_time"] = perTime;
    state.SetItemsProcessed(state.iterations() * f.times.size());
}

// Prints "value / base" against its limit as one PASS/FAIL line; a missing run is a
// SKIPPED line and counts as a failure.
bool reportRatio(const std::string &target, double value, double base, double limit)
{
    if (base <= 0.0 || value < 0.0) {
        std::printf("SingPattern target %s: SKIPPED (not run)\n", target.c_str());
        return false;
    }
    const double ratio = value / base;
    const bool pass = ratio <= limit;
    std::printf("SingPattern target %s: %.1f / %.1f ns per time = %.2fx (<= %gx) %s\n",
        target.c_str(), value, base, ratio, limit, pass ? "PASS" : "FAIL");
    return pass;
}

// Prints one PASS/FAIL line per target from the runs above (run with them, after them).
void BM_SingPatternTargets(benchmark::State &state)
{
    for (auto _ : state) { }
    const auto &values = nsPerTime();
    auto get = [&values](Kind kind, int n) {
        const auto it = values.find({kind, n});
        return it == values.end() ? -1.0 : it->second;
    };
    const std::pair<Kind, const char *> compositions[]
        = {{Kind::FinalPitch, "getFinalPitch"}, {Kind::DefaultVUV, "getDefaultVUV"}};
    bool allPass = true;
    for (const auto &[kind, name] : compositions) {
        for (int n : {1000, 10000}) {
            const std::string target
                = std::string(name) + "/getEnergy at " + std::to_string(n) + " notes";
            allPass = reportRatio(target, get(kind, n), get(Kind::Energy, n), 16.0) && allPass;
        }
        allPass = reportRatio(std::string(name) + " 10000/1000 notes", get(kind, 10000),
                      get(kind, 1000), 2.0)
            && allPass;
    }
    std::fflush(stdout);
    state.counters["all_pass"] = allPass ? 1.0 : 0.0;
}

} // namespace

BENCHMARK(BM_SingPatternSampling<Kind::Energy>)
    ->Name("SingPattern/getEnergy")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingPatternSampling<Kind::FinalPitch>)
    ->Name("SingPattern/getFinalPitch")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingPatternSampling<Kind::DefaultVUV>)
    ->Name("SingPattern/getDefaultVUV")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingPatternTargets)->Name("SingPattern/targets")->Iterations(1);
