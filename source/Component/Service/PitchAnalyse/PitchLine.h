#pragma once

#include <QList>
#include <QMetaType>

// A pitch curve sampled at a fixed period: frame i stands at i * framePeriod seconds and
// holds a MIDI note number with fraction (69 is 440 Hz), exactly 0 where no pitch was found.
struct PitchLine
{
    double framePeriod = 0.0; // seconds
    QList<double> pitches;

    // Seconds from the first frame to the last; 0 for an empty line.
    double duration() const;
};

Q_DECLARE_METATYPE(PitchLine)
