// Background saves: one at a time under the save lock, queued when the pool is busy, canceled
// once the pool is gone, and failures carried by the future.
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

#include "Component/Project/Document/ScopedProject.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"
#include "FileIOTestSupport.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace fileiotest;
using ProjectFileIO::Error;
using ProjectFileIO::Private::SaveStage;

namespace {

// Generous: only a broken lock or a deadlock comes near it.
constexpr int kWaitMs = 120000;

bool waitFor(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The error a finished background save failed with; NoError when it succeeded.
Error failureOf(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (const ProjectFileIO::ProjectSaveFailedException &exception) {
        EXPECT_EQ(exception.message(), ProjectFileIO::errorString(exception.error()));
        return exception.error();
    }
    return ProjectFileIO::NoError;
}

// Installs a record as the live project and puts the previous one back.
class ScopedLiveProject
{
public:
    explicit ScopedLiveProject(const ProjectInfo &info) { Project::changeProject(info); }

private:
    ScopedProject m_restore;
};

class ScopedStageHook
{
public:
    explicit ScopedStageHook(ProjectFileIO::Private::SaveStageHook hook)
    {
        ProjectFileIO::Private::g_saveStageHook = hook;
    }
    ~ScopedStageHook() { ProjectFileIO::Private::g_saveStageHook = nullptr; }
};

class ScopedPackHook
{
public:
    explicit ScopedPackHook(ProjectFileIO::Private::PackHook hook)
    {
        ProjectFileIO::Private::g_packHook = hook;
    }
    ~ScopedPackHook() { ProjectFileIO::Private::g_packHook = nullptr; }
};

// What the serialisation test's hook sees.
struct StageLog
{
    QMutex mutex;
    QStringList events;
    QString heldPath; // the save that waits at BeforeWrite until released
    QSemaphore held;
    QSemaphore release;
};
StageLog *s_stageLog = nullptr;

void logStage(SaveStage stage, const QString &path)
{
    {
        QMutexLocker locker(&s_stageLog->mutex);
        s_stageLog->events.append(
            QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(int(stage)));
    }
    if (stage == SaveStage::BeforeWrite && path == s_stageLog->heldPath) {
        s_stageLog->held.release();
        s_stageLog->release.acquire();
    }
}

class FileIOAsyncTest : public ::testing::Test
{
protected:
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FileIOAsyncTest, SecondSaveWaitsUntilTheFirstHasCommitted)
{
    ScopedLiveProject live(makeProject(QStringLiteral("live"), 1, 1920));
    StageLog stages;
    stages.heldPath = pathOf(QStringLiteral("a.qovp"));
    s_stageLog = &stages;
    ScopedStageHook hook(&logStage);

    QFuture<void> first = ProjectFileIO::saveProjectAsync(pathOf(QStringLiteral("a.qovp")));
    ASSERT_TRUE(stages.held.tryAcquire(1, kWaitMs));
    QFuture<void> second = ProjectFileIO::saveProjectAsync(pathOf(QStringLiteral("b.qovp")));
    // The second job runs (it waits on the lock) while the first is held inside its save;
    // without the lock it would write now.
    QThreadPool *pool = ProjectFileIO::Private::ioThreadPool();
    ASSERT_TRUE(waitFor([&] { return pool->activeThreadCount() >= 2; }));
    waitFor(
        [&] {
            QMutexLocker locker(&stages.mutex);
            return stages.events.size() > 1;
        },
        200);
    stages.release.release();

    EXPECT_EQ(failureOf(first), ProjectFileIO::NoError);
    EXPECT_EQ(failureOf(second), ProjectFileIO::NoError);
    s_stageLog = nullptr;

    const QString a = QStringLiteral("a.qovp:%1");
    const QString b = QStringLiteral("b.qovp:%1");
    const QStringList expected {a.arg(int(SaveStage::BeforeWrite)),
        a.arg(int(SaveStage::BeforeCommit)), a.arg(int(SaveStage::AfterRename)),
        b.arg(int(SaveStage::BeforeWrite)), b.arg(int(SaveStage::BeforeCommit)),
        b.arg(int(SaveStage::AfterRename))};
    // The hook sees MidWrite too; only the order of whole saves matters here.
    QStringList seen = stages.events;
    seen.removeIf([](const QString &event) {
        return event.endsWith(QStringLiteral(":%1").arg(int(SaveStage::MidWrite)));
    });
    EXPECT_EQ(seen, expected);
}

TEST_F(FileIOAsyncTest, BusyPoolWarnsAndTheSaveRunsLater)
{
    ScopedLiveProject live(makeProject(QStringLiteral("busy"), 1, 1920));
    QThreadPool *pool = ProjectFileIO::Private::ioThreadPool();
    ASSERT_TRUE(pool);
    const int max = pool->maxThreadCount();
    // Shared with the blockers: a woken one may still be inside acquire() when the test
    // ends, and must not find the semaphore gone.
    const auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < max; ++i)
        pool->start([release] { release->acquire(); });

    const QString path = pathOf(QStringLiteral("busy.qovp"));
    LogCapture log;
    QFuture<void> future = ProjectFileIO::saveProjectAsync(path);
    const QString warning = log.messages(QtWarningMsg).join('\n');
    EXPECT_TRUE(warning.contains(QStringLiteral("no enough threads in pool to run.")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QRegularExpression(QStringLiteral("active: +%1 ").arg(max))));
    EXPECT_TRUE(warning.contains(QRegularExpression(QStringLiteral("max: +%1 ").arg(max))));
    EXPECT_FALSE(future.isFinished());
    // The save holds the project as it was when asked for, not as it is when the job runs.
    Project::changeProject(makeProject(QStringLiteral("later"), 1, 960));

    release->release(max);
    EXPECT_EQ(failureOf(future), ProjectFileIO::NoError);
    Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    ASSERT_FALSE(info.tracks.isEmpty());
    EXPECT_EQ(info.tracks[0]->name, QStringLiteral("busy"));
}

TEST_F(FileIOAsyncTest, SixQueuedSavesWithNestedJobsFinishOnFiveThreads)
{
    // Every save composes curves in nested pool jobs while the other saves hold the threads.
    ScopedLiveProject live(makeProject(QStringLiteral("nested"), 3, 9600));
    QThreadPool *pool = ProjectFileIO::Private::ioThreadPool();
    ASSERT_TRUE(pool);
    const int savedMax = pool->maxThreadCount();
    pool->setMaxThreadCount(5);

    QList<QFuture<void>> futures;
    for (int i = 0; i < 6; ++i)
        futures.append(ProjectFileIO::saveProjectAsync(pathOf(QStringLiteral("s%1.qovp").arg(i))));
    const bool finished = waitFor([&] {
        return std::all_of(
            futures.begin(), futures.end(), [](const QFuture<void> &f) { return f.isFinished(); });
    });
    pool->setMaxThreadCount(savedMax);
    ASSERT_TRUE(finished) << "background saves deadlocked";

    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(failureOf(futures[i]), ProjectFileIO::NoError);
        Error error = ProjectFileIO::NoError;
        const ProjectInfo info
            = ProjectFileIO::parseProject(pathOf(QStringLiteral("s%1.qovp").arg(i)), &error);
        EXPECT_EQ(error, ProjectFileIO::NoError);
        EXPECT_EQ(info.tracks.size(), 3);
    }
}

TEST_F(FileIOAsyncTest, TargetUnderARegularFileFailsTheFutureWithCannotOpenFile)
{
    const QString blocker = pathOf(QStringLiteral("file"));
    ASSERT_TRUE(qovtest::writeFile(blocker, "x"));
    LogCapture log;
    EXPECT_EQ(failureOf(ProjectFileIO::saveProjectAsync(blocker + QStringLiteral("/song.qovp"))),
        ProjectFileIO::CannotOpenFile);
    EXPECT_TRUE(log.contains(QStringLiteral("error occured, error=")));
    EXPECT_TRUE(log.contains(QStringLiteral("CannotOpenFile")));
}

QByteArray failingPack(const QByteArray &)
{
    return {};
}

TEST_F(FileIOAsyncTest, FailingEnvelopeFailsTheFutureWithCryptoFailAndKeepsTheFile)
{
    const QString path = pathOf(QStringLiteral("song.qovp"));
    const QByteArray old = packContent(goodContent());
    ASSERT_TRUE(qovtest::writeFile(path, old));

    ScopedPackHook hook(&failingPack);
    EXPECT_EQ(failureOf(ProjectFileIO::saveProjectAsync(path)), ProjectFileIO::CryptoFail);
    EXPECT_EQ(qovtest::readFile(path), old);
}

// Child: asks for a background save after the pool was destroyed at exit. The handler is
// registered before the pool exists, so it runs after the pool's destruction.
void saveAfterPoolTeardown()
{
    const bool poolGone = ProjectFileIO::Private::ioThreadPool() == nullptr;
    const QFuture<void> future
        = ProjectFileIO::saveProjectAsync(qEnvironmentVariable("QOV_FILEIO_TEARDOWN_PATH"));
    std::printf("pool-gone=%d canceled=%d finished=%d\n", int(poolGone), int(future.isCanceled()),
        int(future.isFinished()));
    std::fflush(stdout);
    ::_exit(0);
}

TEST(FileIOAsyncChild, DISABLED_SaveAfterPoolTeardown)
{
    std::atexit(&saveAfterPoolTeardown);
    ASSERT_TRUE(ProjectFileIO::Private::ioThreadPool());
}

TEST_F(FileIOAsyncTest, SaveAfterPoolTeardownIsCanceled)
{
    const QString path = pathOf(QStringLiteral("late.qovp"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QOV_FILEIO_TEARDOWN_PATH"), path);
    const qovtest::ChildRun run = qovtest::runTestInChild(
        QStringLiteral("FileIOAsyncChild.DISABLED_SaveAfterPoolTeardown"), environment, kWaitMs);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_TRUE(run.standardOutput.contains("pool-gone=1 canceled=1 finished=1"))
        << run.standardOutput.toStdString() << run.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
