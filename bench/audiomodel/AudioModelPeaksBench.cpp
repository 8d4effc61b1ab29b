// Waveform peaks of a 4-minute stereo 48 kHz file: FileWaveform (decode plus peak cache)
// against the same decode alone by AudioTool, and getPeak for 2,000 columns against a plain
// min/max scan of the samples (AudioModelPeaksBaseline.cpp, built as users' builds are).
//
// Prints: the time the peaks add over the decode, the median of side-by-side pairs (target
// <= 0.25), the heap they add over the decoded size (target <= 0.1), and getPeak over the
// plain scan (target <= 0.05).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/FileWaveform.h"
#include "QOVAudioSDK/AudioTool.h"
#include "support/TempHome.h"
#include "support/WavWriter.h"
#include "../support/BenchStats.h"
#include "AudioModelPeaksBaseline.h"

namespace {

constexpr double kFileSeconds = 240.0;
constexpr int kBlockSize = 64; // what the studio's waveforms use
constexpr int kColumns = 2000;

QString g_file;
std::vector<double> g_decodeMs;
std::vector<double> g_waveformMs;
std::vector<double> g_addedShares; // per pair: (waveform - decode) / decode
std::vector<double> g_getPeakUs;
std::vector<double> g_scanUs;
bool g_failed = false;

using BenchStats::median;

// Bytes in use on the heap, large blocks (mmapped) included.
double heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

double decodeAloneSeconds()
{
    QElapsedTimer clock;
    clock.start();
    qov::AudioTool tool;
    if (!tool.setInputAudioFile(QStringHelper::toAudioBackendStr(g_file)))
        g_failed = true;
    return double(clock.nsecsElapsed()) / 1e9;
}

double fileWaveformSeconds()
{
    QElapsedTimer clock;
    clock.start();
    FileWaveform waveform(g_file, kBlockSize);
    if (!waveform.isValid())
        g_failed = true;
    return double(clock.nsecsElapsed()) / 1e9;
}

// The decode alone and the waveform side by side, in turn first, so that a change of the
// machine's speed between them weighs on both sides of each pair's ratio.
void BM_DecodeBesideWaveform(benchmark::State &state)
{
    bool waveformFirst = false;
    for (auto _ : state) {
        double waveform = 0.0;
        if (waveformFirst)
            waveform = fileWaveformSeconds();
        const double decode = decodeAloneSeconds();
        if (!waveformFirst)
            waveform = fileWaveformSeconds();
        waveformFirst = !waveformFirst;
        state.SetIterationTime(decode + waveform);
        g_decodeMs.push_back(decode * 1e3);
        g_waveformMs.push_back(waveform * 1e3);
        g_addedShares.push_back((waveform - decode) / decode);
    }
}

// Shared by the two column benchmarks: the decoded file and its waveform.
struct Columns
{
    qov::AudioTool tool;
    qov::AudioInfo info;
    std::unique_ptr<FileWaveform> waveform;
    QList<int> edges;
};
Columns *g_columns = nullptr;

void BM_GetPeak(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QList<WaveformPeak> peaks = g_columns->waveform->getPeak(g_columns->edges);
        benchmark::DoNotOptimize(peaks.size());
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        g_getPeakUs.push_back(seconds * 1e6);
    }
}

void BM_PlainScan(benchmark::State &state)
{
    const qov::AudioInfo &info = g_columns->info;
    const QList<int> &edges = g_columns->edges;
    std::vector<float> low(kColumns);
    std::vector<float> high(kColumns);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        plainPeakScan(
            info.data, info.numChannels, edges.constData(), kColumns, low.data(), high.data());
        benchmark::DoNotOptimize(low.data());
        benchmark::DoNotOptimize(high.data());
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        g_scanUs.push_back(seconds * 1e6);
    }
}

BENCHMARK(BM_DecodeBesideWaveform)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_GetPeak)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

// Heap of the decode alone and of the waveform (decode plus peaks), each measured on its own.
void measureHeap(double &decodedBytes, double &peakBytes)
{
    double before = heapInUse();
    double decodeHeap = 0.0;
    {
        qov::AudioTool tool;
        tool.setInputAudioFile(QStringHelper::toAudioBackendStr(g_file));
        decodeHeap = heapInUse() - before;
        const qov::AudioInfo info = tool.getAudioInfo();
        decodedBytes = double(info.frameCount) * info.numChannels * sizeof(float);
    }
    ::malloc_trim(0);
    before = heapInUse();
    FileWaveform waveform(g_file, kBlockSize);
    peakBytes = (heapInUse() - before) - decodeHeap;
}

} // namespace

int main(int argc, char **argv)
{
    TempHome home; // never the real home folder
    QCoreApplication app(argc, argv);

    g_file = QDir(home.tempDir()).filePath(QStringLiteral("four-minutes.wav"));
    if (!writeSineWav(g_file, SineSpec {440.0, 0.5, kFileSeconds, 48000, 2})) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(g_file));
        return 1;
    }
    double decodedBytes = 0.0;
    double peakBytes = 0.0;
    measureHeap(decodedBytes, peakBytes);

    Columns columns;
    if (!columns.tool.setInputAudioFile(QStringHelper::toAudioBackendStr(g_file)))
        return 1;
    columns.info = columns.tool.getAudioInfo();
    columns.waveform = std::make_unique<FileWaveform>(g_file, kBlockSize);
    const qint64 samples = columns.waveform->samplesPerChannel();
    for (int column = 0; column <= kColumns; ++column)
        columns.edges.append(int(samples * column / kColumns));
    g_columns = &columns;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double decodeMs = median(g_decodeMs);
    const double waveformMs = median(g_waveformMs);
    if (decodeMs > 0.0 && !g_addedShares.empty()) {
        const double ratio = median(g_addedShares);
        std::printf("FileWaveform %.1f ms, decode alone %.1f ms (medians): peaks add %.3f of the "
                    "time (target <= 0.25) %s\n",
            waveformMs, decodeMs, ratio, ratio <= 0.25 ? "met" : "MISSED");
    }
    if (decodedBytes > 0.0) {
        const double ratio = peakBytes / decodedBytes;
        std::printf("peaks heap %.0f KiB, decoded %.0f KiB: ratio %.3f (target <= 0.1) %s\n",
            peakBytes / 1024.0, decodedBytes / 1024.0, ratio, ratio <= 0.1 ? "met" : "MISSED");
    }
    const double scanUs = median(g_scanUs);
    if (scanUs > 0.0) {
        const double ratio = median(g_getPeakUs) / scanUs;
        std::printf("getPeak for %d columns %.1f us, plain min/max scan %.1f us (medians): ratio "
                    "%.4f (target <= 0.05) %s\n",
            kColumns, median(g_getPeakUs), scanUs, ratio, ratio <= 0.05 ? "met" : "MISSED");
    }
    return g_failed ? 1 : 0;
}
