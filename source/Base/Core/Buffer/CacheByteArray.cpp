/*
 * Keeps the bytes in one heap block, which is replaced by a larger one when an append or a reserve
 * outgrows it.
 */
#include "Base/Core/Buffer/CacheByteArray.h"

#include <algorithm>
#include <cstring>

CacheByteArray::CacheByteArray(long long capacity)
{
    reallocate(std::max(0LL, capacity));
}

CacheByteArray::~CacheByteArray() = default;

void CacheByteArray::reserve(long long capacity)
{
    if (m_capacity >= capacity)
        return;
    reallocate(capacity);
}

void CacheByteArray::append(const char *bytes, long long length)
{
    if (length <= 0 || !bytes)
        return;
    const long long needed = m_size + length;
    // With 90 of 100 bytes used, appending 20 needs 110 and doubling gives 200; a very large
    // append gets exactly what it needs.
    if (m_capacity < needed)
        reallocate(std::max(needed, 2 * m_capacity));
    std::memcpy(m_data.get() + m_size, bytes, static_cast<size_t>(length));
    m_size = needed;
}

void CacheByteArray::clear()
{
    m_size = 0;
}

void CacheByteArray::reallocate(long long capacity)
{
    // Allocated before the old block is released, so a failed allocation leaves the buffer as it
    // was.
    std::unique_ptr<char[]> grown(new char[static_cast<size_t>(capacity)]);
    if (m_size > 0)
        std::memcpy(grown.get(), m_data.get(), static_cast<size_t>(m_size));
    m_data = std::move(grown);
    m_capacity = capacity;
}
