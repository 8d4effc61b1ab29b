#pragma once

// A tempo in force from a time on: seconds from the pattern start and bpm. Any thread.
struct TempoInfoS
{
    TempoInfoS() = default;
    TempoInfoS(double pos, double bpm)
        : pos(pos)
        , bpm(bpm)
    { }

    double pos = 0.0;
    double bpm = 0.0;
};
