#pragma once

#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Base/Core/Task/Task.h"

// Runs an inner task on a thread of a pool and finishes with the inner task's results.
// handle() hands the inner task to the pool; there it runs inside a local event loop, so
// inner tasks that wait for events work too. The results come through finished, emitted on
// the pool thread: receivers in other threads get them queued. The ThreadTask owns the
// inner task, which must not have a parent. Built and destroyed on one thread.
template <typename... R>
class ThreadTask : public Task<R...>
{
public:
    ThreadTask(QThreadPool *pool, Task<R...> *inner, QObject *parent = nullptr)
        : Task<R...>(parent)
        , m_pool(pool)
        , m_shared(std::make_shared<Shared>())
        , m_runnable(new Runnable(inner, m_shared))
    {
        m_shared->owner = this;
        if (inner)
            inner->setParent(nullptr); // a parented object cannot change threads
    }

    ~ThreadTask() override
    {
        if (!m_started) {
            delete m_runnable;
            return;
        }
        // Waits for a finish under way on the pool thread; later results are dropped.
        const QMutexLocker lock(&m_shared->mutex);
        m_shared->owner = nullptr;
    }

    // Starts the inner task on the pool; later calls do nothing.
    void handle() override
    {
        if (m_started)
            return;
        m_started = true;
        Runnable *runnable = std::exchange(m_runnable, nullptr);
        runnable->release();
        (m_pool ? m_pool : QThreadPool::globalInstance())->start(runnable); // deletes it after run
    }

    bool started() const { return m_started; }

private:
    struct Shared
    {
        QMutex mutex;
        ThreadTask *owner = nullptr; // under mutex; null once the ThreadTask is gone
    };

    class Runnable : public QRunnable
    {
    public:
        Runnable(Task<R...> *inner, std::shared_ptr<Shared> shared)
            : m_inner(inner)
            , m_shared(std::move(shared))
        { }

        ~Runnable() override { delete m_inner; }

        // Frees the inner task from its thread so that the pool thread can take it.
        void release()
        {
            if (m_inner)
                m_inner->moveToThread(nullptr);
        }

        void run() override
        {
            std::optional<std::tuple<std::decay_t<R>...>> results;
            if (m_inner) {
                QEventLoop loop;
                m_inner->moveToThread(QThread::currentThread());
                m_inner->setAutoDelete(false); // deleted here, before the loop's thread moves on
                m_inner->connectFinished(
                    &loop,
                    [&results, &loop](const auto &...values) {
                        if (!results)
                            results.emplace(values...);
                        loop.quit();
                    },
                    Qt::DirectConnection);
                m_inner->handle();
                if (!results)
                    loop.exec();
                delete std::exchange(m_inner, nullptr);
            } else {
                results.emplace(); // no inner task: default results
            }
            const QMutexLocker lock(&m_shared->mutex);
            if (ThreadTask *owner = m_shared->owner) {
                std::apply([owner](auto &...values) { owner->finish(std::move(values)...); },
                    *results);
            }
        }

    private:
        Task<R...> *m_inner;
        std::shared_ptr<Shared> m_shared;
    };

    QThreadPool *m_pool;
    std::shared_ptr<Shared> m_shared;
    Runnable *m_runnable; // until handed to the pool
    bool m_started = false;
};
