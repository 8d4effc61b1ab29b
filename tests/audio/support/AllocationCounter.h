#pragma once

// Heap allocations made on the calling thread while counting is on. The engine tests' malloc
// family counts them (JUCE's buffers allocate with malloc, not operator new, so counting at
// that level sees both).
namespace qovtest {

class AllocationCounter
{
public:
    // False in sanitizer builds, whose allocator the counter must not replace: nothing is
    // counted there.
    static bool isAvailable();
    // The calling thread.
    static void setCounting(bool on);
    // Any thread. Allocations counted so far, on every thread that counted.
    static long long count();
    // Any thread. The largest single request counted since the last reset, in bytes.
    static unsigned long long largestRequest();
    static void resetLargestRequest();
};

// Counts on the calling thread for the object's lifetime.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount()
        : m_start(AllocationCounter::count())
    {
        AllocationCounter::resetLargestRequest();
        AllocationCounter::setCounting(true);
    }
    ~ScopedAllocationCount() { AllocationCounter::setCounting(false); }
    ScopedAllocationCount(const ScopedAllocationCount &) = delete;
    ScopedAllocationCount &operator=(const ScopedAllocationCount &) = delete;

    long long allocations() const { return AllocationCounter::count() - m_start; }
    // The largest single request within the scope, in bytes.
    unsigned long long largestRequest() const { return AllocationCounter::largestRequest(); }

private:
    long long m_start;
};

} // namespace qovtest
