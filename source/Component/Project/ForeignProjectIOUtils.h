#pragma once

#include <QString>

#include <memory>

struct SingNoteInfo;
struct SingPatternInfo;
struct SingTrackInfo;

// What the note exports take from a project record: which tracks, which notes, and the
// name of an exported track. Any thread (records only; the singer's name is translated).
namespace ForeignProjectIOUtils {

// A sing track (non-null) with a pattern, at an index within [firstTrack, lastTrack].
bool exportTrackFilter(long long trackIndex, const std::shared_ptr<SingTrackInfo> &track,
    int firstTrack, int lastTrack);
// The note lies wholly inside the pattern's clip and the range [startTick, endTick]
// (project ticks).
bool exportNoteFilter(const std::shared_ptr<SingPatternInfo> &pattern,
    const std::shared_ptr<SingNoteInfo> &note, int startTick, int endTick);
// The track's name; else its first pattern's when it has several; else its singer mix's
// final name; else "Track".
QString getTrackExportName(const std::shared_ptr<SingTrackInfo> &track);

} // namespace ForeignProjectIOUtils
