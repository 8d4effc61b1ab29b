#pragma once

// One pitch-anchor point as the editors see it: the stored fields (pattern-relative ticks,
// pitch, mode 0 none / 1 voiced / 2 unvoiced) and the editor's selection flag. Any thread.
struct AnchorUIInfo
{
    AnchorUIInfo() = default;
    AnchorUIInfo(double pos, double pitch, int mode, bool selected)
        : pos(pos)
        , pitch(pitch)
        , mode(mode)
        , selected(selected)
    { }

    double pos = 0.0;
    double pitch = 0.0;
    int mode = 0;
    bool selected = false;
};
