#pragma once

#include <QtGlobal>

// Caps of the project file reader, one constant each, checked before anything they size is
// allocated: a sing pattern's model allocates per tick of its length, so a crafted length would
// otherwise cost memory without bound. Any thread.
namespace ProjectFileLimits {

// Largest project file read at all (before it is opened for reading): 512 MiB.
constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

// Tick values (project duration, pattern pos/dur/clipPos/clipDur, note pos/dur, curve offsets,
// anchor positions) beyond +-kMaxTick refuse the file.
constexpr qint64 kMaxTick = qint64(1) << 22;

// The sing patterns of one project together may span at most this many ticks (negative
// lengths count 0).
constexpr qint64 kMaxSingPatternTicks = qint64(1) << 25;

// Inside +-kMaxTick (a NaN is not).
constexpr bool isTickInRange(double tick)
{
    return tick >= -double(kMaxTick) && tick <= double(kMaxTick);
}

constexpr bool isTickInRange(qint64 tick)
{
    return tick >= -kMaxTick && tick <= kMaxTick;
}

constexpr bool isTickInRange(int tick)
{
    return isTickInRange(qint64(tick));
}

} // namespace ProjectFileLimits
