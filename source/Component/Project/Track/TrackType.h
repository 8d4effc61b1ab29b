#pragma once

#include <QObject>

// The kind of a track (and of its record). Any thread.
namespace TrackTypeNS {
Q_NAMESPACE

enum TrackType : int {
    Empty = 0,
    Sing = 1,
    Audio = 2,
};
Q_ENUM_NS(TrackType)

} // namespace TrackTypeNS
