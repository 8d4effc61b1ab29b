#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace qov {

// Asks the kernel to back the untouched memory [data, data + bytes) with huge pages where it
// can. A decoded file is hundreds of megabytes written once from start to end: in 4 KiB pages
// its first touch costs a fault per page, more than the decode itself. Any thread; memory
// already written keeps its pages; a kernel without transparent huge pages ignores it.
inline void adviseHugePages(const void *data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    if (!data || bytes < 4 * kHugePage)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace qov
