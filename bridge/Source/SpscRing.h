#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

// A fixed ring of plain records between exactly one producer thread and one consumer thread.
// Neither side waits, locks or allocates, so the audio thread may be either end.
template <typename T, std::size_t Capacity>
class SpscRing
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");
    static_assert(std::is_trivially_copyable<T>::value, "records are copied whole");

public:
    static constexpr std::size_t capacity() { return Capacity; }

    // Producer. False, and nothing queued, when the ring is full.
    bool push(const T &item)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) >= Capacity)
            return false;
        m_items[tail & (Capacity - 1)] = item;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: the record `index` places behind the oldest, or nullptr when fewer are queued.
    // Valid until it is popped.
    const T *peek(std::size_t index = 0) const
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (m_tail.load(std::memory_order_acquire) - head <= index)
            return nullptr;
        return &m_items[(head + index) & (Capacity - 1)];
    }

    // Consumer: takes the oldest record; false when empty.
    bool pop(T &item)
    {
        const T *oldest = peek();
        if (!oldest)
            return false;
        item = *oldest;
        drop();
        return true;
    }

    // Consumer: drops the oldest record, if any.
    void drop()
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head != m_tail.load(std::memory_order_acquire))
            m_head.store(head + 1, std::memory_order_release);
    }

    // Either side: records pushed and records taken since the ring was made.
    std::size_t pushedCount() const { return m_tail.load(std::memory_order_acquire); }
    std::size_t poppedCount() const { return m_head.load(std::memory_order_acquire); }
    bool empty() const { return pushedCount() == poppedCount(); }

private:
    std::array<T, Capacity> m_items {};
    // Apart, so that the two sides do not share a cache line.
    alignas(64) std::atomic<std::size_t> m_head {0};
    alignas(64) std::atomic<std::size_t> m_tail {0};
};
