#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace qov {

// An object that application threads replace while an audio thread reads it, without the
// audio thread ever waiting, allocating or freeing.
//
// Readers (any thread, the audio thread included) open a Reader for as long as they use the
// object: two atomic operations, no lock. Writers (application threads, never the audio
// thread, never from inside a Reader of the same snapshot) publish a new object; publish()
// waits until no reader can still hold the previous one and frees it on the writer's thread.
template <typename T>
class RealtimeSnapshot
{
public:
    RealtimeSnapshot() = default;
    ~RealtimeSnapshot() { publish(nullptr); }
    RealtimeSnapshot(const RealtimeSnapshot &) = delete;
    RealtimeSnapshot &operator=(const RealtimeSnapshot &) = delete;

    class Reader
    {
    public:
        explicit Reader(const RealtimeSnapshot &owner)
            : m_owner(owner)
        {
            // Register under the current epoch; a writer that flips it meanwhile makes us
            // register again, so the epoch a writer drains gets no newcomers.
            for (;;) {
                const unsigned epoch = m_owner.m_epoch.load(std::memory_order_seq_cst);
                m_slot = epoch & 1u;
                m_owner.m_readers[m_slot].fetch_add(1, std::memory_order_seq_cst);
                if (m_owner.m_epoch.load(std::memory_order_seq_cst) == epoch)
                    break;
                m_owner.m_readers[m_slot].fetch_sub(1, std::memory_order_seq_cst);
            }
            m_object = m_owner.m_current.load(std::memory_order_seq_cst);
        }
        ~Reader() { m_owner.m_readers[m_slot].fetch_sub(1, std::memory_order_seq_cst); }
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        const T *get() const { return m_object; }
        const T *operator->() const { return m_object; }
        const T &operator*() const { return *m_object; }
        explicit operator bool() const { return m_object != nullptr; }

    private:
        const RealtimeSnapshot &m_owner;
        unsigned m_slot = 0;
        const T *m_object = nullptr;
    };

    // Writer threads. Replaces the object (null allowed); returns once the previous one is
    // freed.
    void publish(std::unique_ptr<T> next)
    {
        std::unique_ptr<T> previous;
        {
            std::lock_guard<std::mutex> guard(m_writeMutex);
            previous = std::exchange(m_owned, std::move(next));
            m_current.store(m_owned.get(), std::memory_order_seq_cst);
            if (!previous)
                return;
            // Readers of the new epoch see the new object; those registered under the old
            // one may still hold the old object, each for one block at most.
            const unsigned drained = m_epoch.fetch_add(1, std::memory_order_seq_cst) & 1u;
            while (m_readers[drained].load(std::memory_order_seq_cst) != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        previous.reset();
    }

    // Writer threads. The current object (null for none); valid until the next publish. It
    // must not be changed: readers may be using it.
    const T *current() const
    {
        std::lock_guard<std::mutex> guard(m_writeMutex);
        return m_owned.get();
    }

    // Writer threads. Builds the next object from the current one (makeNext gets a const
    // pointer, null for none, and returns a std::unique_ptr<T>) and publishes it, with no
    // other update in between.
    template <typename Function>
    void update(Function &&makeNext)
    {
        std::lock_guard<std::mutex> updateGuard(m_updateMutex);
        publish(makeNext(current()));
    }

private:
    mutable std::mutex m_writeMutex;
    std::mutex m_updateMutex;
    std::unique_ptr<T> m_owned;
    std::atomic<const T *> m_current {nullptr};
    std::atomic<unsigned> m_epoch {0};
    mutable std::atomic<int> m_readers[2] = {};
};

} // namespace qov
