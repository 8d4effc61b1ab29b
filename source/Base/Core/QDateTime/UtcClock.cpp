/*
 * Answers the system time unless an instant is pinned. One atomic number holds both the pinned
 * instant and, as its smallest value, the unpinned state, so a reader on another thread gets a
 * consistent answer from a single load.
 */
#include "Base/Core/QDateTime/UtcClock.h"

#include <atomic>
#include <limits>

namespace {

constexpr qint64 kUnpinned = std::numeric_limits<qint64>::min();
std::atomic<qint64> s_pinnedMsecs {kUnpinned};

} // namespace

QDateTime UtcClock::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMSecsSinceEpoch(), Qt::UTC);
}

qint64 UtcClock::nowMSecsSinceEpoch()
{
    const qint64 pinned = s_pinnedMsecs.load(std::memory_order_acquire);
    return pinned == kUnpinned ? QDateTime::currentMSecsSinceEpoch() : pinned;
}

void UtcClock::pin(const QDateTime &at)
{
    s_pinnedMsecs.store(
        at.isValid() ? at.toMSecsSinceEpoch() : kUnpinned, std::memory_order_release);
}

void UtcClock::advance(qint64 msecs)
{
    qint64 pinned = s_pinnedMsecs.load(std::memory_order_acquire);
    // A failed exchange reloads pinned: steps from two threads both count, and an unpin in between
    // ends the loop instead of being overwritten.
    while (pinned != kUnpinned
        && !s_pinnedMsecs.compare_exchange_weak(
            pinned, pinned + msecs, std::memory_order_acq_rel)) { }
}

void UtcClock::unpin()
{
    s_pinnedMsecs.store(kUnpinned, std::memory_order_release);
}

bool UtcClock::isPinned()
{
    return s_pinnedMsecs.load(std::memory_order_acquire) != kUnpinned;
}
