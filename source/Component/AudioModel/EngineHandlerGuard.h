#pragma once

#include <QPointer>
#include <QReadWriteLock>

#include <atomic>
#include <memory>
#include <utility>

// Makes the engine's handler calls safe against the destruction of the object behind them.
// The engine keeps a handler until another of its kind is registered, and calls it on threads
// of its own; the object registers its handlers through wrap() and calls close() as the first
// step of its destructor.
//
// One lock per guarded class (its static s_callbackRunningLock): handlers hold it for reading
// while they work, close() takes it for writing, so it waits for every running handler and
// keeps new ones out. A QPointer turns null only after the destructor ran, so each object also
// has an "open" flag that close() clears under the write lock: every later call finds the
// object gone. Handlers of one class run concurrently (shared read locks).
//
// Never call close() while a handler of the same class runs on this thread, nor wait from
// inside close() for a thread that is about to call such a handler.
template <typename T>
class EngineHandlerGuard
{
public:
    EngineHandlerGuard(QReadWriteLock &lock, T *object)
        : m_lock(&lock)
        , m_object(object)
        , m_open(std::make_shared<std::atomic_bool>(true))
    { }
    EngineHandlerGuard(const EngineHandlerGuard &) = delete;
    EngineHandlerGuard &operator=(const EngineHandlerGuard &) = delete;

    // A handler for the engine: runs work(object, args...) under the read lock while the
    // object is open; a no-op afterwards. Any thread.
    template <typename Work>
    auto wrap(Work work) const
    {
        return [lock = m_lock, open = m_open, object = m_object, work = std::move(work)](
                   auto &&...args) {
            QReadLocker locker(lock);
            if (!open->load(std::memory_order_acquire) || object.isNull())
                return;
            work(object.data(), std::forward<decltype(args)>(args)...);
        };
    }

    // As wrap(), for handlers that answer: fallback once the object is closed.
    template <typename Result, typename Work>
    auto wrapOr(Result fallback, Work work) const
    {
        return [lock = m_lock, open = m_open, object = m_object, fallback, work = std::move(work)](
                   auto &&...args) -> Result {
            QReadLocker locker(lock);
            if (!open->load(std::memory_order_acquire) || object.isNull())
                return fallback;
            return work(object.data(), std::forward<decltype(args)>(args)...);
        };
    }

    // The destructor's first step: waits for running handlers, runs cleanUp while none can
    // start, and leaves every later call a no-op. Later calls of close() do nothing.
    template <typename CleanUp>
    void close(CleanUp cleanUp)
    {
        QWriteLocker locker(m_lock);
        if (!m_open->exchange(false, std::memory_order_acq_rel))
            return;
        cleanUp();
    }
    void close()
    {
        close([] {});
    }

    bool isOpen() const { return m_open->load(std::memory_order_acquire); }

private:
    QReadWriteLock *m_lock;
    QPointer<T> m_object;
    // Shared with every handler: the engine may keep them long after the object is gone.
    std::shared_ptr<std::atomic_bool> m_open;
};
