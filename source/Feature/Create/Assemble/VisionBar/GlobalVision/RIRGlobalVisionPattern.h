#pragma once

#include <QColor>
#include <QList>
#include <QMap>

// One pattern's box in the whole-song overview; ticks are global.
struct RIRGlobalVisionPattern
{
    // Where the visible part of the pattern begins: position plus clip position.
    double start = 0.0;
    // The clip length.
    double length = 0.0;
    // The colour of the pattern's track.
    QColor color;
    // False while a sing pattern still waits for its singing.
    bool rendered = true;
};

// Track index in the project's track list -> the boxes of that track's patterns in the
// track's order. Only pattern tracks have an entry (possibly an empty list).
using RIRGlobalVisionPatternMap = QMap<int, QList<RIRGlobalVisionPattern>>;
