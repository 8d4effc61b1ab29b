#pragma once

// The stored form of one tempo point: tick, tempo and whether it ramps linearly (in ticks)
// to the next point. Any thread; a record is not shared between threads while it changes.
struct TempoInfo
{
    TempoInfo() = default;
    TempoInfo(int pos, double bpm, bool isLerp)
        : pos(pos)
        , bpm(bpm)
        , isLerp(isLerp)
    { }

    int pos = 0;
    double bpm = 120.0;
    bool isLerp = false;
};
