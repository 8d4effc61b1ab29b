#pragma once

#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

// A value read ahead on a worker of the global pool, for the next load to take instead of
// reading it itself: start() while the program waits on something else, take() when the
// value is due. Any thread.
template <typename T>
class Prefetch
{
public:
    // Starts read on a worker unless a read waits to be taken already.
    template <typename Read>
    void start(Read read)
    {
        const QMutexLocker lock(&m_lock);
        if (!m_future.isValid())
            m_future = QtConcurrent::run(QThreadPool::globalInstance(), std::move(read));
    }

    // What the started read gave, waiting for it; nothing when none was started. Each read
    // is taken once.
    std::optional<T> take()
    {
        QFuture<T> future;
        {
            const QMutexLocker lock(&m_lock);
            future = std::exchange(m_future, QFuture<T>());
        }
        if (!future.isValid())
            return std::nullopt;
        // Moved out: a copy of a large table would cost the taker what the worker saved.
        return future.takeResult();
    }

private:
    QMutex m_lock;
    QFuture<T> m_future; // under m_lock
};
