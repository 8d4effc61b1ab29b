// What the studio costs while nobody uses it: the real program ("QOV Studio" of the build's bin
// folder), offscreen, signed in on the stand-in, with a song of sing and audio tracks open and
// nothing playing. Once it has taken the song and settled, its CPU time (all threads) over a
// stretch of wall time, as a share of one core. Per thread it also prints CPU time and wake-ups
// (context switches), so a thread that still ticks is named.
//
//   QOV_IDLE_SECONDS   measured stretch (default 30)
//   QOV_IDLE_SETTLE_MS wait after the song is taken, before measuring (default 15000: the
//                      start-up's deferred work, the first paints and peaks, and the caret's
//                      blink, which rests 10 s after the last input, are over by then)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../support/BenchStart.h"
#include "../support/BenchStats.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "support/ProjectFiles.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/WavWriter.h"

namespace {

constexpr double kTargetPercent = 0.5;
constexpr int kStartTimeoutMs = 180000;

struct ThreadSample
{
    QByteArray name;
    double cpuSec = 0;
    qint64 switches = 0;
};

// utime + stime of a /proc stat line, in seconds; fields after the parenthesised name.
double cpuSecondsOfStat(const QByteArray &stat, QByteArray *name)
{
    const int open = stat.indexOf('(');
    const int close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return 0;
    if (name)
        *name = stat.mid(open + 1, close - open - 1);
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name: state is field 3, utime 14 and stime 15 of the whole line.
    if (fields.size() < 13)
        return 0;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, ThreadSample> threadsOf(qint64 pid)
{
    QMap<QString, ThreadSample> threads;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadSample sample;
        sample.cpuSec = cpuSecondsOfStat(readAll(tasks + '/' + tid + "/stat"), &sample.name);
        for (const QByteArray &line : readAll(tasks + '/' + tid + "/status").split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:")
                || line.startsWith("nonvoluntary_ctxt_switches:"))
                sample.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        threads.insert(tid, sample);
    }
    return threads;
}

// The process's CPU time in seconds, at nanosecond resolution where the kernel lends its clock.
double processCpuSeconds(qint64 pid)
{
    clockid_t clock {};
    timespec now {};
    if (clock_getcpuclockid(pid_t(pid), &clock) == 0 && clock_gettime(clock, &now) == 0)
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return cpuSecondsOfStat(readAll(QStringLiteral("/proc/%1/stat").arg(pid)), nullptr);
}

// A song a user leaves open: two sing tracks with notes and an audio track with a clip.
QString writeSong(const QString &folder)
{
    const QString song = folder + QStringLiteral("/idle/idle.qovp");
    const QString wav = folder + QStringLiteral("/idle/tone.wav");
    if (!QDir().mkpath(folder + QStringLiteral("/idle")))
        return {};
    SineSpec sine;
    sine.seconds = 4.0;
    sine.channels = 2;
    if (!writeSineWav(wav, sine))
        return {};
    ProjectInfo info = qovtest::bareProjectInfo(4 * 7680);
    info.tracks.append(
        qovtest::singTrackOfOnePattern(QStringLiteral("lead"), QStringLiteral("verse"), 16, 0));
    info.tracks.append(qovtest::singTrackOfOnePattern(
        QStringLiteral("harmony"), QStringLiteral("chorus"), 16, 3840));
    auto guitar = std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"));
    guitar->patterns.append(std::make_shared<AudioPatternInfo>(wav, 0, 7680, 0.0f));
    info.tracks.append(guitar);
    return qovtest::writeProjectFile(song, info) ? song : QString();
}

} // namespace

int main(int argc, char **argv)
{
    BenchStart start(argc, argv);
    if (!start.isValid())
        return 1;
    const int seconds = BenchStats::positiveEnv("QOV_IDLE_SECONDS", 30);
    const int settleMs = BenchStats::positiveEnv("QOV_IDLE_SETTLE_MS", 15000);

    StandinServer standin;
    if (!standin.start()) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", qPrintable(standin.errorString()));
        return 1;
    }
    const studiotest::StandinPointedEnv pointed(standin);
    const QString song = writeSong(QDir::homePath());
    if (song.isEmpty()) {
        std::fprintf(stderr, "cannot write the song\n");
        return 1;
    }

    studiotest::Studio studio({song});
    const QByteArray taken = "change path: " + song.toUtf8();
    if (!studio.waitForMark("StudioShown", kStartTimeoutMs)
        || !studio.waitForLog(taken, kStartTimeoutMs)
        || !studio.waitForLog("export audio manager reload.", kStartTimeoutMs)) {
        std::fprintf(
            stderr, "the studio did not open the song: %s\n", qPrintable(studio.describe()));
        return 1;
    }
    qovtest::waitUntil([] { return false; }, settleMs);

    const qint64 pid = studio.pid();
    const QMap<QString, ThreadSample> before = threadsOf(pid);
    const double cpuBefore = processCpuSeconds(pid);
    QElapsedTimer wall;
    wall.start();
    // The driver sleeps: the studio is measured, not this process.
    struct timespec stretch
    {
        seconds, 0
    };
    while (nanosleep(&stretch, &stretch) != 0) { }
    const double cpuAfter = processCpuSeconds(pid);
    const double wallSec = double(wall.nsecsElapsed()) / 1e9;
    const QMap<QString, ThreadSample> after = threadsOf(pid);
    if (!studio.isRunning()) {
        std::fprintf(
            stderr, "the studio ended while measured: %s\n", qPrintable(studio.describe()));
        return 1;
    }

    struct Row
    {
        QByteArray name;
        double cpuSec;
        double wakeups;
    };
    std::vector<Row> rows;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const ThreadSample was = before.value(it.key());
        rows.push_back({it.value().name + " (" + it.key().toLatin1() + ")",
            it.value().cpuSec - was.cpuSec, double(it.value().switches - was.switches) / wallSec});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.cpuSec != b.cpuSec ? a.cpuSec > b.cpuSec : a.wakeups > b.wakeups;
    });
    std::printf("%zu threads; per thread over %.1f s:\n", rows.size(), wallSec);
    for (const Row &row : rows)
        std::printf("  %-32s %7.3f %% of one core  %7.1f wake-ups/s\n", row.name.constData(),
            100.0 * row.cpuSec / wallSec, row.wakeups);

    const double percent = 100.0 * (cpuAfter - cpuBefore) / wallSec;
    std::printf("idle CPU %.2f %% of one core over %.0f s, a song open, nothing playing "
                "(target <= %.1f %%) %s\n",
        percent, wallSec, kTargetPercent, BenchStats::verdict(percent <= kTargetPercent));
    return 0;
}
