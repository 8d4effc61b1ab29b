#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <vector>

// Running jobs on the project IO pool (ProjectFileIO::Private::ioThreadPool) and waiting for
// them. Readers, writers and saves nest: a save waits for track jobs, which wait for curve
// jobs. Wait only through these functions: they start plain QtConcurrent::run tasks, whose
// waits run a not-yet-started task on the waiting thread, so nested waits never starve the
// pool however busy it is. (A QtConcurrent::mapped* engine is not taken over by its waiter:
// waiting for one from a pool thread can deadlock a full pool.)
namespace ProjectFileIO::Private {

// The pool's maximum thread count on a machine with the given ideal thread count: never
// fewer than five threads, so a background save, track readers and curve jobs all fit.
int ioPoolThreadCount(int idealThreadCount);

// Starts the jobs on the project IO pool in order and blocks until every one has finished.
// Then rethrows the first failure in start order (a QException as itself, anything else as
// QUnhandledException). Without the pool (after its teardown at exit) the jobs run here, in
// order. Any thread, pool threads included.
void runJobsAndWait(const QList<std::function<void()>> &jobs);

// map(i) for i in 0 .. count-1 as jobs of runJobsAndWait; the results in index order.
template <typename T, typename Map>
QList<T> mapJobsAndWait(qsizetype count, Map map)
{
    std::vector<T> values(static_cast<size_t>(count));
    QList<std::function<void()>> jobs;
    jobs.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        jobs.append([&values, &map, i] { values[static_cast<size_t>(i)] = map(i); });
    runJobsAndWait(jobs);
    QList<T> results;
    results.reserve(count);
    for (auto &value : values)
        results.append(std::move(value));
    return results;
}

} // namespace ProjectFileIO::Private
