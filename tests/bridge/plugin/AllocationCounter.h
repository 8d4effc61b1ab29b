#pragma once

#include <cstddef>

// Counts the allocations through operator new that this thread makes while a scope lives.
// The test binary replaces the global operator new for it.
class AllocationScope
{
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope &) = delete;
    AllocationScope &operator=(const AllocationScope &) = delete;

    std::size_t count() const;

private:
    std::size_t m_before;
    bool m_outer;
};
