#pragma once

#include <cmath>

// Caps of the readers of foreign note files (piece documents, ufdata). They are checked
// before anything is allocated, so a hostile file costs no more than these. Any thread.
namespace ForeignProjectIOLimits {

// The project's tick range: positions and durations beyond +-kMaxTick are refused, and so
// are curves with more frames than that.
constexpr int kMaxTick = 1 << 22;
// Most notes one file may bring in.
constexpr int kMaxNotes = 100000;

// Inside the project's tick range (a NaN is not).
inline bool isTickInRange(double tick)
{
    return tick >= -kMaxTick && tick <= kMaxTick;
}

// NaN and the infinities are refused wherever a file gives a number.
inline bool isFiniteNumber(double value)
{
    return std::isfinite(value);
}

} // namespace ForeignProjectIOLimits
