/*
 * Sends operator new and delete to malloc and free, adding to a thread-local total while that
 * thread's counting flag is on. A scope notes the total at its start, turns the flag on and
 * reports the difference since.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local std::size_t counted = 0;

void *allocate(std::size_t size)
{
    if (counting)
        ++counted;
    // malloc(0) may return null, which would pass for a failed allocation, so an empty request
    // takes one byte.
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

AllocationScope::AllocationScope()
    : m_before(counted)
    , m_outer(!counting)
{
    counting = true;
}

AllocationScope::~AllocationScope()
{
    // A nested scope found the flag already on and leaves it on for the scope around it.
    if (m_outer)
        counting = false;
}

std::size_t AllocationScope::count() const
{
    return counted - m_before;
}

void *operator new(std::size_t size)
{
    return allocate(size);
}

void *operator new[](std::size_t size)
{
    return allocate(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}
