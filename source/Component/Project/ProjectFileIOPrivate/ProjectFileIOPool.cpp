/*
 * Owns the thread pool for the parallel work of the project file code and runs batches of jobs on
 * it. ioThreadPool creates the pool on first use and returns null once it is destroyed;
 * runJobsAndWait then runs the jobs on the caller's thread. On both routes every job is run before
 * the first failure is rethrown.
 */
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPool.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <exception>

#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

namespace ProjectFileIO::Private {

namespace {

constexpr int kMinIoThreads = 5;

// Has a trivial destructor, so it can still be read after the holder is destroyed.
std::atomic<bool> g_poolGone {false};

// Lives until static destruction; the pool drains every queued and running job first.
struct IoPoolHolder
{
    IoPoolHolder()
        : pool(new QThreadPool)
    {
        pool->setMaxThreadCount(ioPoolThreadCount(pool->maxThreadCount()));
    }
    ~IoPoolHolder()
    {
        // Jobs still running may start nested jobs on the pool while it drains.
        pool->waitForDone(-1);
        // Set after the drain, so nested jobs still get the pool, and before the delete, so later
        // callers get null.
        g_poolGone.store(true);
        delete pool;
        pool = nullptr;
    }
    QThreadPool *pool;
};

} // namespace

int ioPoolThreadCount(int idealThreadCount)
{
    // For example, 2 gives 5 and 16 stays 16.
    return idealThreadCount < kMinIoThreads ? kMinIoThreads : idealThreadCount;
}

QThreadPool *ioThreadPool()
{
    if (g_poolGone.load())
        return nullptr;
    static IoPoolHolder holder;
    return holder.pool;
}

const ProjectInfo &defaultInfo()
{
    static const ProjectInfo info = defaultProjectInfo();
    return info;
}

void runJobsAndWait(const QList<std::function<void()>> &jobs)
{
    QThreadPool *pool = ioThreadPool();
    std::exception_ptr firstFailure;
    if (!pool) {
        for (const auto &job : jobs) {
            // Wraps failures as a future would, so callers catch the same types on both routes.
            try {
                job();
            } catch (const QException &) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            } catch (...) {
                if (!firstFailure)
                    firstFailure
                        = std::make_exception_ptr(QUnhandledException(std::current_exception()));
            }
        }
    } else {
        QList<QFuture<void>> futures;
        futures.reserve(jobs.size());
        for (const auto &job : jobs)
            futures.append(QtConcurrent::run(pool, job));
        // waitForFinished runs a job that has not started yet on this thread.
        for (auto &future : futures) {
            // A failure must not end the loop: the remaining jobs may still use the caller's
            // locals.
            try {
                future.waitForFinished();
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

} // namespace ProjectFileIO::Private
