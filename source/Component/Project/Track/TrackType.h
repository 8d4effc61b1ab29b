#pragma once

#include <QObject>
#include <QString>

// The kind of a track (and of its record). Any thread.
namespace TrackTypeNS {
Q_NAMESPACE

enum TrackType : int {
    Empty = 0,
    Sing = 1,
    Audio = 2,
};
Q_ENUM_NS(TrackType)

// "sing", "audio" or "empty", compared exactly; any other text is logged and gives Empty.
TrackType getTrackTypeFromStr(const QString &str);
// The text form of the three kinds; any other value stops the program.
QString getStrForTrackType(TrackType type);

} // namespace TrackTypeNS
