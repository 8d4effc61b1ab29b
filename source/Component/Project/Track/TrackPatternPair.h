#pragma once

#include <memory>
#include <utility>

class BasePattern;
class PatternTrack;

// One pattern on one track, as the track views report the current pattern. GUI thread only.
struct TrackPatternPair
{
    TrackPatternPair() = default;
    TrackPatternPair(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern);

    // The track's index in the project and the pattern's on that track; -1 for either
    // when it is not there (or null).
    std::pair<int, int> getIndexPair() const;

    std::shared_ptr<PatternTrack> track;
    std::shared_ptr<BasePattern> pattern;
};
