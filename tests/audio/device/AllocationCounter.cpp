// The malloc family of the engine test executable, counting on flagged threads. operator
// new, JUCE's HeapBlock and the C library's own allocations all end here.
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

extern "C" {
void *__libc_malloc(std::size_t size) noexcept;
void *__libc_calloc(std::size_t count, std::size_t size) noexcept;
void *__libc_realloc(void *memory, std::size_t size) noexcept;
}

namespace {

std::atomic<long long> g_allocations {0};
// Constant-initialised: readable inside malloc before any other initialisation.
thread_local bool t_counting = false;

inline void countOne()
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(std::size_t size) noexcept
{
    countOne();
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    countOne();
    return __libc_calloc(count, size);
}

void *realloc(void *memory, std::size_t size) noexcept
{
    countOne();
    return __libc_realloc(memory, size);
}

} // extern "C"

namespace qovtest {

void AllocationCounter::setCounting(bool on)
{
    t_counting = on;
}

long long AllocationCounter::count()
{
    return g_allocations.load(std::memory_order_relaxed);
}

} // namespace qovtest
