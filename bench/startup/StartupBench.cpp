// From process start to the studio a user sees, against the least Qt Widgets program that
// shows a window (bench_startup_bare). The stand-in is started and an account signed in on
// it; then, offscreen and in rounds, the bare program, the real program cold (a fresh home
// each time, a stand-in login stored in it) and warm (one home, primed once: stored login,
// cached language plan). Every program writes its start-up marks (CLOCK_MONOTONIC)
// to a mark file; the start is taken on the same clock just before the process is spawned.
// Prints the medians per phase and start-to-studio-shown as a ratio to the bare start.
//
//   QOV_BENCH_ROUNDS  rounds (default 5): per round two bare starts, one cold, one warm
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <time.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "../support/BenchStart.h"
#include "../support/BenchStats.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"

namespace {

constexpr double kTargetRatio = 20.0;
constexpr int kStartTimeoutMs = 180000;

const QList<QByteArray> kPhases = {"LaunchEnd", "LoginEnd", "AfterLoginEnd", "StudioShown"};

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

QHash<QByteArray, qint64> marksIn(const QString &path)
{
    QHash<QByteArray, qint64> marks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return marks;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && !marks.contains(parts.at(0)))
            marks.insert(parts.at(0), parts.at(1).toLongLong());
    }
    return marks;
}

struct StartRun
{
    QString problem; // empty when the run reached "StudioShown"
    qint64 startNs = 0;
    QHash<QByteArray, qint64> marks;

    double msTo(const QByteArray &mark) const { return (marks.value(mark) - startNs) / 1e6; }
    double msBetween(const QByteArray &from, const QByteArray &to) const
    {
        return (marks.value(to) - marks.value(from)) / 1e6;
    }
};

// Starts the program and waits for its "StudioShown" mark; then a studio is killed (the next
// warm start finds what a killed run leaves: its stored login and caches), the bare program
// ends by itself.
StartRun runOnce(const QString &program, QProcessEnvironment environment, const QString &markFile,
    bool killWhenShown)
{
    StartRun run;
    QFile::remove(markFile);
    environment.insert(QStringLiteral("QOV_STARTUP_MARK_FILE"), markFile);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    run.startNs = monotonicNs();
    process.start(program, {});
    if (!process.waitForStarted(30000)) {
        run.problem = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return run;
    }
    const qint64 deadline = run.startNs + qint64(kStartTimeoutMs) * 1000000;
    while (!marksIn(markFile).contains("StudioShown")) {
        if (process.state() == QProcess::NotRunning || monotonicNs() > deadline)
            break;
        process.waitForFinished(5);
    }
    run.marks = marksIn(markFile);
    if (!run.marks.contains("StudioShown")) {
        run.problem = QStringLiteral("%1 showed nothing (%2); its output:\n%3")
                          .arg(program,
                              process.state() == QProcess::NotRunning
                                  ? QStringLiteral("ended with %1").arg(process.exitCode())
                                  : QStringLiteral("timed out"),
                              QString::fromLocal8Bit(process.readAll().right(4000)));
    }
    // A studio that skipped a phase mark would make that phase's figure meaningless.
    for (const QByteArray &phase : kPhases) {
        if (killWhenShown && run.problem.isEmpty() && !run.marks.contains(phase))
            run.problem
                = QStringLiteral("%1 wrote no %2 mark").arg(program, QString::fromLatin1(phase));
    }
    if (killWhenShown || !run.problem.isEmpty())
        process.kill();
    process.waitForFinished(30000);
    return run;
}

class Homes
{
public:
    explicit Homes(const StandinServer &standin)
        : m_standin(standin)
    { }

    bool isValid() const { return m_root.isValid(); }

    // A home of its own for one program, never the real one, pointed at the stand-in.
    QProcessEnvironment environmentFor(const QString &name) const
    {
        const QString home = m_root.filePath(name);
        const QString runtime = home + QStringLiteral("/runtime");
        QDir().mkpath(home + QStringLiteral("/tmp"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable :
            {"DBUS_SESSION_BUS_ADDRESS", "QOV_STARTUP_MARK_FILE", "QT_SCALE_FACTOR"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(
            QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QOV_AUDIO_DEVICE_TYPE"), QStringLiteral("Virtual"));
        environment.insert(QStringLiteral("QOV_SERVER_URL"),
            m_standin.httpsUrl(QStringLiteral("/")).toString().chopped(1));
        environment.insert(QStringLiteral("QOV_STANDIN_CA"), m_standin.caPath());
        environment.insert(QStringLiteral("QOV_DOH_ENDPOINTS"),
            m_standin.httpsUrl(QStringLiteral("/dns-query")).toString());
        return environment;
    }

    // A fresh login stored in the environment's home; empty problem on success.
    QString signIn(const QProcessEnvironment &environment) const
    {
        const ScopedEnv home("HOME", environment.value(QStringLiteral("HOME")).toUtf8());
        return qovtest::storeLogin(m_standin);
    }

    QString markFile() const { return m_root.filePath(QStringLiteral("marks")); }

private:
    const StandinServer &m_standin;
    QTemporaryDir m_root;
};

struct Series
{
    const char *name;
    std::vector<StartRun> runs;

    double median(const std::function<double(const StartRun &)> &figure) const
    {
        std::vector<double> values;
        for (const StartRun &run : runs)
            values.push_back(figure(run));
        return BenchStats::median(values);
    }
    double totalMs() const
    {
        return median([](const StartRun &run) { return run.msTo("StudioShown"); });
    }
};

void printStudio(const Series &series)
{
    std::printf("%-5s launch %8.1f ms  login %7.1f ms  after-login %8.1f ms  studio %8.1f ms  "
                "start to studio shown %8.1f ms  (%zu runs)\n",
        series.name, series.median([](const StartRun &r) { return r.msTo("LaunchEnd"); }),
        series.median([](const StartRun &r) { return r.msBetween("LaunchEnd", "LoginEnd"); }),
        series.median([](const StartRun &r) { return r.msBetween("LoginEnd", "AfterLoginEnd"); }),
        series.median(
            [](const StartRun &r) { return r.msBetween("AfterLoginEnd", "StudioShown"); }),
        series.totalMs(), series.runs.size());
}

} // namespace

int main(int argc, char **argv)
{
    BenchStart start(argc, argv);
    if (!start.isValid())
        return 1;
    const int rounds = BenchStats::positiveEnv("QOV_BENCH_ROUNDS", 5);
    const QString binFolder = QCoreApplication::applicationDirPath();
    const QString bare = QDir(binFolder).filePath(QStringLiteral("bench_startup_bare"));
    const QString studio = QDir(binFolder).filePath(QStringLiteral("QOV Studio"));

    StandinServer standin;
    if (!standin.start()) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", qPrintable(standin.errorString()));
        return 1;
    }
    Homes homes(standin);
    if (!homes.isValid()) {
        std::fprintf(stderr, "cannot create the temporary homes\n");
        return 1;
    }
    const auto fail = [](const QString &what, const StartRun &run) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(run.problem));
        return 1;
    };

    // The warm home is signed in and its plan cached by one run that is not counted.
    QProcessEnvironment warm = homes.environmentFor(QStringLiteral("warm"));
    {
        const QString problem = homes.signIn(warm);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "signing in failed: %s\n", qPrintable(problem));
            return 1;
        }
        const StartRun primed = runOnce(studio, warm, homes.markFile(), true);
        if (!primed.problem.isEmpty())
            return fail(QStringLiteral("priming the warm home"), primed);
    }

    Series bareSeries {"bare", {}};
    Series coldSeries {"cold", {}};
    Series warmSeries {"warm", {}};
    const QProcessEnvironment bareEnvironment = homes.environmentFor(QStringLiteral("bare"));
    // Interleaved, so that a busy moment of the machine falls on every kind alike.
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            StartRun run = runOnce(bare, bareEnvironment, homes.markFile(), false);
            if (!run.problem.isEmpty())
                return fail(QStringLiteral("bare start"), run);
            bareSeries.runs.push_back(run);
        }
        const QString coldName = QStringLiteral("cold%1").arg(round);
        QProcessEnvironment cold = homes.environmentFor(coldName);
        const QString problem = homes.signIn(cold);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "signing in failed: %s\n", qPrintable(problem));
            return 1;
        }
        StartRun coldRun = runOnce(studio, cold, homes.markFile(), true);
        if (!coldRun.problem.isEmpty())
            return fail(QStringLiteral("cold start"), coldRun);
        coldSeries.runs.push_back(coldRun);
        StartRun warmRun = runOnce(studio, warm, homes.markFile(), true);
        if (!warmRun.problem.isEmpty())
            return fail(QStringLiteral("warm start"), warmRun);
        warmSeries.runs.push_back(warmRun);
    }

    const double bareMs = bareSeries.totalMs();
    std::printf("bare  start to shown %8.1f ms  (%zu runs)\n", bareMs, bareSeries.runs.size());
    printStudio(coldSeries);
    printStudio(warmSeries);
    const double warmRatio = bareMs > 0 ? warmSeries.totalMs() / bareMs : 0.0;
    const double coldRatio = bareMs > 0 ? coldSeries.totalMs() / bareMs : 0.0;
    std::printf("start to studio shown, warm %8.1f ms %6.1f x bare  (target <= %.0f: %s)\n",
        warmSeries.totalMs(), warmRatio, kTargetRatio,
        BenchStats::verdict(bareMs > 0 && warmRatio <= kTargetRatio));
    std::printf(
        "start to studio shown, cold %8.1f ms %6.1f x bare\n", coldSeries.totalMs(), coldRatio);
    return 0;
}
