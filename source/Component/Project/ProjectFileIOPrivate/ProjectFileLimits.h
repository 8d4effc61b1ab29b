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
// lengths count 0): as much as the arrangement's 20 sing tracks (TrackUtils::
// kMaxSingTrackCount) hold when each carries content up to the tick cap. A song of 900 s at
// the editors' top tempo of 360 bpm is 2592000 ticks a track; clips on a track share no tick,
// but a cut or copied pattern keeps its whole content, so the rest is room for such pieces.
// The live pattern keeps 75 bytes a tick (16 float and 11 flag layers): at most some 6.3 GB.
constexpr qint64 kMaxSingPatternTicks = 20 * kMaxTick;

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
