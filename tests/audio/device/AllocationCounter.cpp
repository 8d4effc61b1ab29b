// The malloc family of the engine test executable, counting on flagged threads. operator
// new, JUCE's HeapBlock and the C library's own allocations all end here.
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// A sanitizer brings its own allocator: replacing malloc under it pairs glibc's blocks with
// the sanitizer's free and kills the process before main. The counter is then unavailable.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QOV_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)                            \
    || __has_feature(memory_sanitizer)
#define QOV_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace {

std::atomic<long long> g_allocations {0};
std::atomic<unsigned long long> g_largestRequest {0};
// Constant-initialised: readable inside malloc before any other initialisation.
thread_local bool t_counting = false;

[[maybe_unused]] inline void countOne(unsigned long long bytes)
{
    if (!t_counting)
        return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    unsigned long long largest = g_largestRequest.load(std::memory_order_relaxed);
    while (bytes > largest
        && !g_largestRequest.compare_exchange_weak(largest, bytes, std::memory_order_relaxed)) { }
}

} // namespace

#ifndef QOV_SANITIZER_ALLOCATOR

extern "C" {
void *__libc_malloc(std::size_t size) noexcept;
void *__libc_calloc(std::size_t count, std::size_t size) noexcept;
void *__libc_realloc(void *memory, std::size_t size) noexcept;
void *__libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void *memalign(std::size_t alignment, std::size_t size) noexcept;

void *malloc(std::size_t size) noexcept
{
    countOne(size);
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    // An overflowing product is the largest request there can be.
    std::size_t bytes = 0;
    countOne(__builtin_mul_overflow(count, size, &bytes) ? ~0ull : bytes);
    return __libc_calloc(count, size);
}

void *realloc(void *memory, std::size_t size) noexcept
{
    countOne(size);
    return __libc_realloc(memory, size);
}

// The aligned operator new of libstdc++ allocates through these.
void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    countOne(size);
    return __libc_memalign(alignment, size);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    countOne(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **memory, std::size_t alignment, std::size_t size) noexcept
{
    countOne(size);
    if (alignment == 0 || alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *block = __libc_memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *memory = block;
    return 0;
}

} // extern "C"

#endif

namespace qovtest {

bool AllocationCounter::isAvailable()
{
#ifdef QOV_SANITIZER_ALLOCATOR
    return false;
#else
    return true;
#endif
}

void AllocationCounter::setCounting(bool on)
{
    t_counting = on;
}

long long AllocationCounter::count()
{
    return g_allocations.load(std::memory_order_relaxed);
}

unsigned long long AllocationCounter::largestRequest()
{
    return g_largestRequest.load(std::memory_order_relaxed);
}

void AllocationCounter::resetLargestRequest()
{
    g_largestRequest.store(0, std::memory_order_relaxed);
}

} // namespace qovtest
