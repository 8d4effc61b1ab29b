// The bridge plug-in in a host: the built LV2 bundle in the tests' lilv host (lv2host), from a
// fresh home whose launcher link starts qov_bridge_peer (the real service and engine). The
// host plays 512-sample blocks at 48 kHz in streams of QOV_BENCH_SECONDS (default 2) seconds,
// QOV_BENCH_ROUNDS (default 5) streams, with the peer rendering 16 tracks and, as baseline,
// none. Rendering offline (freewheeling) at full speed, each block as soon as the one before
// returned, a block waits for its audio: prints each block's time over its real-time length
// (median and 99th percentile; each stream's first block, which waits for the studio's first
// render, apart). Target: median <= 0.25, 99th <= 0.5. Then the same 16 tracks in real time,
// paced as a sound card would: there a block never waits; prints the longest block.

#include "support/QtWaiters.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;
constexpr double kBlockSeconds = kBlock / kRate;

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(std::min<double>(double(values.size() - 1), q * double(values.size() - 1) + 0.5));
    return values[at];
}

struct Figures
{
    std::vector<double> steady; // per block: seconds / real-time length
    std::vector<double> first; // the first block of each stream
};

// One home, one peer, one host process; false when the studio never came. The host runs as
// lv2host: the plug-in's copy of the bridge messages cannot share a process with another.
// Offline at full speed, or real time paced.
bool measure(int tracks, int rounds, int seconds, bool realTime, Figures &figures)
{
    TempHome home;
    if (!home.isValid())
        return false;
    const QString bin = home.dataFolder() + QStringLiteral("/bin");
    const QString report = home.home() + QStringLiteral("/peer");
    const QString work = home.home() + QStringLiteral("/work");
    if (!QDir().mkpath(bin) || !QDir().mkpath(report) || !QDir().mkpath(work)
        || !QFile::link(QStringLiteral(QOV_BRIDGE_PEER), bin + QStringLiteral("/QOV Studio")))
        return false;
    qputenv("QOV_PEER_REPORT", report.toUtf8());
    qputenv("QOV_PEER_TRACKS", QByteArray::number(tracks));
    // The ramp's whole length: every stream plays audio all through.
    qputenv("QOV_PEER_OFFSET", "0");
    qputenv("QOV_PEER_FRAMES", "131071");

    // Each stream starts anew at the timeline's start after a stopped block, as after a jump.
    QString script = QStringLiteral("idle-until %1/opened_project 30\n").arg(report);
    const int blocks = int(seconds * kRate / kBlock);
    for (int round = 0; round < rounds; ++round) {
        script += QStringLiteral("stop %1 0\nplay %1 0\n").arg(kBlock);
        for (int b = 1; b < blocks; ++b)
            script += QStringLiteral("play %1 -1\n").arg(kBlock);
    }
    QFile scriptFile(work + QStringLiteral("/script"));
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script.toUtf8()) < 0)
        return false;
    scriptFile.close();

    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(QOV_LV2HOST),
        {QStringLiteral("--bundle"), QStringLiteral(QOV_BRIDGE_LV2_BUNDLE),
            QStringLiteral("--block-size"), QString::number(kBlock), QStringLiteral("--script"),
            scriptFile.fileName(), QStringLiteral("--log"), work + QStringLiteral("/log"),
            realTime ? QStringLiteral("--pace") : QStringLiteral("--freewheel")});
    const bool finished = host.waitForFinished(600000);
    if (!finished)
        host.kill();
    host.waitForFinished();
    QFile pidFile(report + QStringLiteral("/pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        // The peer leaves once the link is gone; end it when it hangs.
        const pid_t pid = pid_t(pidFile.readAll().toLongLong());
        if (pid > 0 && !qovtest::waitUntil([pid] { return ::kill(pid, 0) != 0; }, 10000))
            ::kill(pid, SIGKILL);
    }
    qunsetenv("QOV_PEER_REPORT");
    if (!finished || host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0) {
        std::fprintf(stderr, "lv2host failed (%d tracks)\n", tracks);
        return false;
    }

    QFile log(work + QStringLiteral("/log"));
    if (!log.open(QIODevice::ReadOnly))
        return false;
    bool afterStop = false;
    for (const QByteArray &line : log.readAll().split('\n')) {
        // index position frames playing latency milliseconds (then CPU ms and waits)
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 6)
            continue;
        if (words[3] != "1") {
            afterStop = true;
            continue;
        }
        const double ratio = words[5].toDouble() / 1000.0 / kBlockSeconds;
        (afterStop ? figures.first : figures.steady).push_back(ratio);
        afterStop = false;
    }
    return !figures.steady.empty();
}

void print(const char *what, const Figures &figures, bool target)
{
    const double median = quantile(figures.steady, 0.5);
    const double p99 = quantile(figures.steady, 0.99);
    std::printf("%-10s %zu blocks: median %.4f, 99th %.4f of real time; first block of a stream "
                "median %.4f (%zu streams)\n",
        what, figures.steady.size(), median, p99, quantile(figures.first, 0.5),
        figures.first.size());
    if (!target)
        return;
    constexpr double kMedian = 0.25;
    constexpr double kP99 = 0.5;
    std::printf("block time / real time, median: %.4f (target <= %.2f) %s\n", median, kMedian,
        median <= kMedian ? "met" : "MISSED");
    std::printf("block time / real time, 99th percentile: %.4f (target <= %.2f) %s\n", p99, kP99,
        p99 <= kP99 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!QFileInfo::exists(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE))) {
        std::fprintf(stderr, "the LV2 bundle is not built\n");
        return 1;
    }
    qputenv("QOV_AUDIO_DEVICE_TYPE", "Virtual");
    const int rounds = envInt("QOV_BENCH_ROUNDS", 5);
    const int seconds = envInt("QOV_BENCH_SECONDS", 2);
    Figures baseline;
    Figures full;
    Figures paced;
    if (!measure(0, rounds, seconds, false, baseline) || !measure(16, rounds, seconds, false, full)
        || !measure(16, rounds, seconds, true, paced))
        return 1;
    print("no tracks", baseline, false);
    print("16 tracks", full, true);
    std::vector<double> all = paced.steady;
    all.insert(all.end(), paced.first.begin(), paced.first.end());
    std::printf("real time, paced, 16 tracks: %zu blocks, the longest %.4f of real time\n",
        all.size(), all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()));
    return 0;
}
