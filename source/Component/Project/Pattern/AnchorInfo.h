#pragma once

// One pitch-anchor point of a sing pattern as a record: position in ticks relative to the
// pattern start, pitch, and a mode (0 none, 1 voiced, 2 unvoiced). Any thread.
struct AnchorInfo
{
    AnchorInfo() = default;
    AnchorInfo(double pos, double pitch, int mode)
        : pos(pos)
        , pitch(pitch)
        , mode(mode)
    { }

    double pos = 0.0;
    double pitch = 0.0;
    int mode = 0;
};
