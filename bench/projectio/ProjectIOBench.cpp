// The project session's saves on the seeded project of the project-file benchmarks (16 sing
// tracks of a minute, 10,000 notes, about 10^7 curve values), live in the studio, on the
// tests' fake engine front. Each round measures, in turned order every other round:
//   - a baseline: ProjectFileIO::saveProject of the live project into a project folder, one
//     right before the user save and one right before the auto-save (right after, in a
//     turned round);
//   - a user save in place: RIRProjectIO::saveCurrentProject on a project that lies in a
//     project folder, with its backup and the trimming of the backups beyond the newest 10
//     (the folder holds 10 before the first round, so every save trims one);
//   - one auto-save from tick to record: scheduleAutoSaveProject(true) until the recovery
//     record names the copy it wrote (the write runs on the project-file pool), and within it
//     the tick's GUI-thread part, the time spent inside scheduleAutoSaveProject;
//   - without a target, ProjectFileIO::saveProjectAsync alone (the auto-save's write without
//     the session around it) and the minor page faults of each kind of save.
// A ratio is a kind's best round over the best round of the baseline beside it. A save takes
// seconds, and with other work on the machine one save's CPU time swung by half from the
// next one's (the other cores' work only ever slows it), so a median of a few rounds followed
// the neighbours; the best of as many tries on each side is the saves' own cost. Targets: a
// user save <= 1.2x, an auto-save <= 1.1x and the tick's GUI-thread part <= 0.05x the
// baseline.
// QOV_BENCH_ROUNDS lowers the work for profilers.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "../support/BenchApplication.h"
#include "../support/BenchSeededProject.h"
#include "../support/BenchStats.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"

namespace {

using BenchStats::median;
using BenchStats::verdict;

constexpr int kRounds = 11;
constexpr double kUserSaveTarget = 1.2;
constexpr double kAutoSaveTarget = 1.1;
constexpr double kTickTarget = 0.05;
constexpr int kKeptBackups = 10;
constexpr qint64 kWaitNs = 120'000'000'000;

// The steady clock of every figure.
QElapsedTimer g_clock;
// The time that names copies and backups: set before each save, so every name is new and
// the expected copy is known.
QDateTime g_now;
// When the pool thread set the record (0: not yet), seen through the session's crash-test
// seam: waiting for it costs the write nothing (no reads of the record while it runs).
std::atomic<qint64> g_recordSetNs {0};

void onStage(RIRProjectIOPrivate::Stage stage, const QString &)
{
    if (stage == RIRProjectIOPrivate::Stage::AutoSaveRecordSet)
        g_recordSetNs.store(g_clock.nsecsElapsed());
}

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A project folder: the folder and its "autosave" subfolder; the project file's path.
QString makeProjectFolder(const QDir &root, const QString &name)
{
    const QString folder = root.absoluteFilePath(name);
    if (!QDir().mkpath(folder + QStringLiteral("/autosave")))
        return QString();
    return folder + QLatin1Char('/') + name + QStringLiteral(".qovp");
}

int countBackups(const QString &projectFile)
{
    const QDir autosave(QFileInfo(projectFile).absolutePath() + QStringLiteral("/autosave"));
    return int(autosave.entryList({QStringLiteral("*_save_*.qovp")}, QDir::Files).size());
}

// One kind of save: ms and minor page faults of each round.
struct Figure
{
    std::vector<double> ms;
    std::vector<double> faults;
};

struct Round
{
    double ms = 0.0;
    long faults = 0;
};

class Saves
{
public:
    Saves(RIRProjectIO *io, QString baselineFile, QString projectFile)
        : m_io(io)
        , m_baselineFile(std::move(baselineFile))
        , m_projectFile(std::move(projectFile))
    { }

    // One round of every save, in turned order when reversed; false after a failure.
    bool round(bool reversed, bool keep)
    {
        const std::function<bool()> steps[] = {
            [this, keep] { return keepIf(keep, m_baseline, baseline()); },
            [this, keep] { return keepIf(keep, m_userSave, userSave()); },
            [this, keep] { return keepIf(keep, m_autoSaveBaseline, baseline()); },
            [this, keep] {
                const bool saved = keepIf(keep, m_autoSave, autoSave());
                if (saved && keep)
                    m_tick.push_back(m_lastTickMs);
                return saved;
            },
            [this, keep] { return keepIf(keep, m_async, saveAsync()); },
        };
        const int count = int(std::size(steps));
        for (int i = 0; i < count; ++i) {
            if (!steps[reversed ? count - 1 - i : i]())
                return false;
        }
        return true;
    }

    void print(int rounds) const
    {
        const double baselineMs = best(m_baseline.ms);
        std::printf("project %d tracks, %d notes, %lld curve values, file %lld bytes; %d "
                    "rounds; %d backups kept\n",
            BenchSeededProject::kTracks,
            BenchSeededProject::kTracks * BenchSeededProject::kNotesPerTrack,
            qint64(BenchSeededProject::kCurvesPerTrack) * BenchSeededProject::kTracks
                * BenchSeededProject::kPatternTicks,
            qint64(QFileInfo(m_projectFile).size()), rounds, countBackups(m_projectFile));
        std::printf("%-26s %8.2f ms   (baseline, the best round)\n", "saveProject into a folder",
            baselineMs);
        printRatio("user save in place", m_userSave.ms, m_baseline.ms, kUserSaveTarget);
        printRatio(
            "auto-save tick to record", m_autoSave.ms, m_autoSaveBaseline.ms, kAutoSaveTarget);
        printRatio("tick on the GUI thread", m_tick, m_autoSaveBaseline.ms, kTickTarget);
        std::printf(
            "%-26s %8.2f ms   %.3f x baseline   (the write alone, on the pool; no target)\n",
            "saveProjectAsync alone", best(m_async.ms), ratio(m_async.ms, m_autoSaveBaseline.ms));
        std::printf("minor page faults a save   %.0f baseline, %.0f user save, %.0f auto-save, "
                    "%.0f saveProjectAsync\n",
            median(m_baseline.faults), median(m_userSave.faults), median(m_autoSave.faults),
            median(m_async.faults));
        std::fflush(stdout);
    }

private:
    static bool keepIf(bool keep, Figure &figure, const std::optional<Round> &round)
    {
        if (!round)
            return false;
        if (keep) {
            figure.ms.push_back(round->ms);
            figure.faults.push_back(double(round->faults));
        }
        return true;
    }

    template <typename Body>
    static Round measure(Body body)
    {
        const long faults = minorFaults();
        const qint64 start = g_clock.nsecsElapsed();
        body();
        return {double(g_clock.nsecsElapsed() - start) / 1e6, minorFaults() - faults};
    }

    std::optional<Round> baseline()
    {
        bool saved = false;
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        const Round round
            = measure([&] { saved = ProjectFileIO::saveProject(m_baselineFile, &error); });
        if (!saved) {
            std::fprintf(stderr, "the baseline save failed: %d\n", int(error));
            return std::nullopt;
        }
        return round;
    }

    std::optional<Round> userSave()
    {
        g_now = g_now.addSecs(1);
        QWidget parent;
        auto result = RIRProjectIODefines::UserSaveResult::Error;
        const Round round = measure([&] { result = m_io->saveCurrentProject(&parent, false); });
        if (result != RIRProjectIODefines::UserSaveResult::Success) {
            std::fprintf(stderr, "the user save failed: %d\n", int(result));
            return std::nullopt;
        }
        return round;
    }

    std::optional<Round> autoSave()
    {
        g_now = g_now.addSecs(1);
        const QFileInfo project(m_projectFile);
        const QString copy = project.absolutePath()
            + QStringLiteral("/autosave/%1_autosave_%2.qovp")
                  .arg(project.completeBaseName(), m_io->currentTimestampStr());
        g_recordSetNs.store(0);
        RIRProjectIOPrivate::g_stageHook = &onStage;
        const long faults = minorFaults();
        const qint64 start = g_clock.nsecsElapsed();
        m_io->scheduleAutoSaveProject(true);
        const qint64 tickEnd = g_clock.nsecsElapsed();
        // The GUI thread idles meanwhile, as between ticks, until the chain has run.
        while (g_recordSetNs.load() == 0 || m_io->isAutoSaveRunning()) {
            if (g_clock.nsecsElapsed() - start > kWaitNs)
                break;
            QThread::usleep(200);
        }
        RIRProjectIOPrivate::g_stageHook = nullptr;
        const long faulted = minorFaults() - faults;
        // The GUI-thread end of the completion, outside the figure.
        QCoreApplication::processEvents();
        if (g_recordSetNs.load() == 0 || m_io->getAutoSaveRecord() != copy) {
            std::fprintf(stderr, "the record names \"%s\", not %s\n",
                qPrintable(m_io->getAutoSaveRecord()), qPrintable(copy));
            return std::nullopt;
        }
        const Round round {double(g_recordSetNs.load() - start) / 1e6, faulted};
        m_lastTickMs = double(tickEnd - start) / 1e6;
        return round;
    }

    std::optional<Round> saveAsync()
    {
        QFuture<void> write;
        const Round round = measure([&] {
            write = ProjectFileIO::saveProjectAsync(m_baselineFile);
            // Not waitForFinished: it would run a job that has not started on this thread.
            while (!write.isFinished())
                QThread::usleep(200);
        });
        try {
            write.waitForFinished();
        } catch (const ProjectFileIO::ProjectSaveFailedException &failure) {
            std::fprintf(stderr, "saveProjectAsync failed: %d\n", int(failure.error()));
            return std::nullopt;
        }
        return round;
    }

    static double best(const std::vector<double> &values)
    {
        return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    }

    static double ratio(const std::vector<double> &values, const std::vector<double> &baseline)
    {
        const double base = best(baseline);
        return base > 0 ? best(values) / base : 0.0;
    }

    static void printRatio(const char *what, const std::vector<double> &values,
        const std::vector<double> &baseline, double target)
    {
        const double r = ratio(values, baseline);
        std::printf("%-26s %8.2f ms   %.3f x baseline   (target <= %g: %s)\n", what, best(values),
            r, target, verdict(r > 0 && r <= target));
    }

    RIRProjectIO *m_io;
    QString m_baselineFile;
    QString m_projectFile;
    Figure m_baseline; // beside the user saves
    Figure m_autoSaveBaseline; // beside the auto-saves
    Figure m_userSave;
    Figure m_autoSave;
    Figure m_async;
    std::vector<double> m_tick;
    double m_lastTickMs = 0.0;
};

int run()
{
    const int rounds = BenchStats::positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    g_clock.start();
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString baselineFile
        = dir.isValid() ? makeProjectFolder(root, QStringLiteral("Baseline")) : QString();
    const QString projectFile
        = dir.isValid() ? makeProjectFolder(root, QStringLiteral("Bench")) : QString();
    if (baselineFile.isEmpty() || projectFile.isEmpty()) {
        std::fprintf(stderr, "cannot create the project folders\n");
        return 1;
    }
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    if (!ProjectFileIO::saveProject(BenchSeededProject::seededProject(), projectFile, &error)) {
        std::fprintf(stderr, "cannot write the seeded project: %d\n", int(error));
        return 1;
    }
    RIRProjectIO *io = RIRProjectIO::instance();
    if (!io) {
        std::fprintf(stderr, "set-up failed: no project session\n");
        return 1;
    }
    // Ten older backups, so that every save trims one.
    const QDateTime start
        = QDateTime::fromString(QStringLiteral("2026-03-05T14:07:09.042"), Qt::ISODateWithMs);
    io->setClock([] { return g_now; });
    for (int i = 0; i < kKeptBackups; ++i) {
        g_now = start.addDays(-1).addSecs(i);
        const QString backup = QFileInfo(projectFile).absolutePath()
            + QStringLiteral("/autosave/Bench_save_%1.qovp").arg(io->currentTimestampStr());
        if (!QFile::copy(projectFile, backup)) {
            std::fprintf(stderr, "cannot write the backup %s\n", qPrintable(backup));
            return 1;
        }
    }
    g_now = start;

    // Opened as the user opens it: the session's project lies in a project folder.
    if (!io->loadProject(projectFile)
        || io->projectPath() != QFileInfo(projectFile).absoluteFilePath()) {
        std::fprintf(stderr, "set-up failed: the seeded project did not open in its folder\n");
        return 1;
    }
    io->stopAutoSaveTimer(); // the ticks are the bench's own

    Saves saves(io, baselineFile, projectFile);
    // A first round warms the caches and the pool.
    if (!saves.round(false, false))
        return 1;
    for (int round = 0; round < rounds; ++round) {
        if (!saves.round(round % 2 == 1, true))
            return 1;
    }
    saves.print(rounds);
    const int backups = countBackups(projectFile);
    if (backups != kKeptBackups) {
        std::fprintf(stderr, "the user saves left %d backups, not %d\n", backups, kKeptBackups);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    const int code = run();
    if (RIRProjectIO *io = RIRProjectIO::instance())
        io->joinFileAsyncSaveFutures();
    // As the program ends: the services go while the application object is still there.
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    return code;
}
