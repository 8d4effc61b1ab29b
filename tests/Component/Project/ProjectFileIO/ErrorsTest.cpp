/*
 * Exercises the save error codes, the I/O thread pool and its job helpers directly, without
 * writing a project file. Failures are followed from the throwing job to the waiting caller, where
 * the exception type and its code must survive the change of thread. The pool is one object shared
 * by the whole process, so a test that alters its thread limit has to put it back. The last test
 * combines these pieces, running parameter parsing inside jobs that are themselves waited for
 * inside pool jobs.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaEnum>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPool.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

namespace {

using ProjectFileIO::Error;
namespace Private = ProjectFileIO::Private;

TEST(ProjectFileErrorsTest, ErrorStrings)
{
    // The rows -1 and 8 lie just outside the known codes and pin what an out-of-range cast yields.
    const struct
    {
        int value;
        const char *text; // null: an empty text
    } cases[] = {
        {-1, nullptr},
        {0, "无错误"},
        {1, "无法打开文件"},
        {2, "工程容器版本不支持"},
        {3, "工程内容版本不支持"},
        {4, "工程内容无效"},
        {5, "写入文件时遇到错误"},
        {6, "容器压缩相关错误"},
        {7, "容器解密相关错误"},
        {8, nullptr},
    };
    for (const auto &c : cases) {
        const QString text = ProjectFileIO::errorString(static_cast<Error>(c.value));
        if (c.text) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value;
        } else {
            // isNull() is stricter than isEmpty(): a non-null empty string would fail here.
            EXPECT_TRUE(text.isNull()) << c.value;
        }
    }
    // Log lines print a code by its enumerator name.
    EXPECT_STREQ(
        QMetaEnum::fromType<Error>().valueToKey(ProjectFileIO::InvalidFile), "InvalidFile");
}

TEST(ProjectFileErrorsTest, SaveFailureTravelsThroughAFuture)
{
    // QFuture can rethrow the original type only for exceptions derived from QException; others
    // arrive as QUnhandledException and would miss the catch below.
    QFuture<void> future = QtConcurrent::run(Private::ioThreadPool(),
        [] { throw ProjectFileIO::ProjectSaveFailedException(ProjectFileIO::WriteFail); });
    try {
        future.waitForFinished();
        FAIL() << "no exception";
    } catch (const ProjectFileIO::ProjectSaveFailedException &e) {
        EXPECT_EQ(e.error(), ProjectFileIO::WriteFail);
        EXPECT_EQ(e.message(), ProjectFileIO::errorString(ProjectFileIO::WriteFail));
    }
}

TEST(ProjectFileIOPoolTest, AtLeastFiveThreads)
{
    const struct
    {
        int ideal;
        // The larger of the ideal count and 5: 4 gives 5, while 8 stays 8.
        int pool;
    } cases[] = {{1, 5}, {4, 5}, {5, 5}, {8, 8}, {32, 32}};
    for (const auto &c : cases)
        EXPECT_EQ(Private::ioPoolThreadCount(c.ideal), c.pool) << c.ideal;

    QThreadPool *pool = Private::ioThreadPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Private::ioThreadPool(), pool);
    EXPECT_NE(pool, QThreadPool::globalInstance());
    // Holds only while the limit is untouched, which is why the nested-wait test restores it.
    EXPECT_EQ(pool->maxThreadCount(), Private::ioPoolThreadCount(QThread::idealThreadCount()));
}

TEST(ProjectFileIOPoolTest, DefaultInfoIsOneNewProjectRecord)
{
    const ProjectInfo &info = Private::defaultInfo();
    // Compares addresses, so returning a fresh but equal record would not pass.
    EXPECT_EQ(&Private::defaultInfo(), &info);
    EXPECT_EQ(info.duration, 115200);
    EXPECT_EQ(info.loopEnd, 7680);
    EXPECT_EQ(info.trackCells, 2147483646);
}

TEST(ProjectFileIOPoolTest, FirstFailureInStartOrderAfterAllJobs)
{
    // Atomic because the jobs may increment it from several pool threads at once.
    std::atomic<int> ran {0};
    const QList<std::function<void()>> jobs = {
        [&] { ++ran; },
        [&] {
            QThread::msleep(20); // finishes after the later failure
            ++ran;
            throw Private::ParseException(ProjectFileIO::InvalidFile);
        },
        [&] {
            ++ran;
            throw Private::ParseException(ProjectFileIO::NotSupportedFileVersion);
        },
        [&] { ++ran; },
    };
    try {
        Private::runJobsAndWait(jobs);
        FAIL() << "no exception";
    } catch (const Private::ParseException &e) {
        // Reporting the failure that came first in time would normally give
        // NotSupportedFileVersion instead.
        EXPECT_EQ(e.error(), ProjectFileIO::InvalidFile);
    }
    // Both throwing jobs count themselves before they throw, so 4 also proves that the job after
    // them still ran.
    EXPECT_EQ(ran.load(), 4);

    // std::runtime_error is not a QException, so its type is lost on the way to the waiter.
    EXPECT_THROW(
        Private::runJobsAndWait({[] { throw std::runtime_error("x"); }}), QUnhandledException);
}

TEST(ProjectFileIOPoolTest, MapKeepsIndexOrder)
{
    const QList<int> squares = Private::mapJobsAndWait<int>(40, [](qsizetype i) {
        // Delays every third index so that 1 and 2 can finish before 0; results gathered in
        // completion order would then be misplaced.
        if (i % 3 == 0)
            QThread::usleep(200);
        return int(i * i);
    });
    ASSERT_EQ(squares.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(squares.at(i), i * i);
    EXPECT_TRUE(Private::mapJobsAndWait<int>(0, [](qsizetype) { return 1; }).isEmpty());
}

// Six saves on a five-thread pool, each waiting for track jobs that wait for the reader's
// curve jobs. All five threads are taken by waiting saves before any nested job starts, so
// only a waiter running its own queued jobs lets them finish.
TEST(ProjectFileIOPoolTest, NestedWaitsOnAFullPoolFinish)
{
    QThreadPool *pool = Private::ioThreadPool();
    pool->waitForDone(); // all five threads must be free for the saves
    const int previousMax = pool->maxThreadCount();
    // Pins the limit below the six saves; a machine with more threads would otherwise leave some
    // free for the nested jobs.
    pool->setMaxThreadCount(5);

    QJsonObject parameters;
    for (const char *key : {"energy", "tension", "breathiness", "falsetto", "gender", "realEnergy",
             "realTension", "realBreathiness", "realFalsetto", "vuv"})
        parameters.insert(QLatin1String(key),
            QJsonArray {
                QJsonObject {{"type", "data"}, {"offset", 0}, {"values", QJsonArray {"0.5"}}}});

    constexpr int kSaves = 6;
    constexpr int kTracks = 8;
    std::atomic<int> busy {0};
    std::atomic<int> curvesRead {0};
    QList<QFuture<void>> saves;
    for (int s = 0; s < kSaves; ++s) {
        saves.append(QtConcurrent::run(pool, [&] {
            ++busy;
            // Holds the early saves until five have started, so none can run its nested jobs on a
            // still idle thread. The sixth finds the count already at 5 and passes straight
            // through.
            while (busy.load() < 5)
                QThread::yieldCurrentThread();
            QList<std::function<void()>> tracks;
            for (int t = 0; t < kTracks; ++t) {
                tracks.append([&] {
                    const ParametersInfo info = Private::Impl::parseParameters(parameters, 1920, 5);
                    curvesRead += info.energy.size() + info.vuv.size();
                });
            }
            Private::runJobsAndWait(tracks);
        }));
    }
    // The jobs capture this function's locals by reference, so all must end before it returns, and
    // before the limit changes.
    for (auto &save : saves)
        save.waitForFinished();
    pool->setMaxThreadCount(previousMax);

    // Each track job adds one energy and one vuv curve: 6 * 8 * 2 = 96.
    EXPECT_EQ(curvesRead.load(), kSaves * kTracks * 2);
}

} // namespace
