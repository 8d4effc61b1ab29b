// A 200,000-line log in the log writer's form (version 2 segments compressed with the log
// dictionary, one a line) read whole: SegmentCrypto::decryptSegments against one thread
// looping decryptSegment over the same lines.
//
// Prints both medians, the cores of the global pool and their ratio (target <= 0.7 on two or
// more cores; one core has no target).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <cstdio>
#include <vector>

#include "../support/BenchStats.h"
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "support/TempHome.h"

namespace {

constexpr int kLines = 200000;
constexpr double kTargetRatio = 0.7;

QByteArray g_log;
QByteArray g_expected;
std::vector<double> g_parallelMs;
std::vector<double> g_loopMs;

// Lines of the lengths and the variety a real run writes: prefixes, numbers, a long one now
// and then.
QByteArray makeLog(QByteArray *plain)
{
    static const char *const kLevels[] = {"[DEBUG]", "[INFO ]", "[WARN ]", "[ERROR]"};
    QByteArray log;
    for (int i = 0; i < kLines; ++i) {
        QByteArray line = QByteArray(kLevels[i % 4]) + "[2026-12-21 03:40:59:"
            + QByteArray::number(100 + i % 900) + "][" + QByteArray::number(i + 1)
            + "][SingPatternEditState:onNoteMoved:" + QByteArray::number(40 + i % 300)
            + "] moved note " + QByteArray::number(i * 7919 % 100003) + " to tick "
            + QByteArray::number(i * 480);
        if (i % 50 == 0)
            line += " payload " + QByteArray(400, char('a' + i % 26));
        line += '\n';
        *plain += line;
        log += SegmentCrypto::encryptSegment(line, 2, ZstdUtils::QovLog2) + '\n';
    }
    return log;
}

QByteArray loopDecryptSegment(const QByteArray &log)
{
    QByteArray text;
    for (const QByteArray &piece : log.split('\n'))
        text += SegmentCrypto::decryptSegment(piece.trimmed());
    return text;
}

template <typename Read>
void measure(benchmark::State &state, std::vector<double> &results, Read read)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray text = read(g_log);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (text != g_expected) {
            state.SkipWithError("the text read back differs from the one written");
            return;
        }
        benchmark::DoNotOptimize(text.constData());
        results.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_DecryptSegments(benchmark::State &state)
{
    measure(state, g_parallelMs, &SegmentCrypto::decryptSegments);
}

void BM_LoopDecryptSegment(benchmark::State &state)
{
    measure(state, g_loopMs, &loopDecryptSegment);
}

BENCHMARK(BM_LoopDecryptSegment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecryptSegments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    TempHome home; // never the real home folder
    QCoreApplication app(argc, argv);
    g_log = makeLog(&g_expected);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double parallelMs = BenchStats::median(g_parallelMs);
    const double loopMs = BenchStats::median(g_loopMs);
    const int cores = QThreadPool::globalInstance()->maxThreadCount();
    if (parallelMs <= 0.0 || loopMs <= 0.0) {
        std::fprintf(stderr, "log_inspect: no figures (the text read back differed?)\n");
        return 1;
    }
    const double ratio = parallelMs / loopMs;
    const bool met = cores < 2 || ratio <= kTargetRatio;
    std::printf("log_inspect: %d lines, decryptSegments %.1f ms, one thread looping "
                "decryptSegment %.1f ms (medians), %d cores: ratio %.2f (target <= %.1f on 2+ "
                "cores) %s\n",
        kLines, parallelMs, loopMs, cores, ratio, kTargetRatio, met ? "met" : "MISSED");
    return 0;
}
