#pragma once

#include <QHashFunctions>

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

    // Equal when both point at the same objects.
    friend bool operator==(const TrackPatternPair &a, const TrackPatternPair &b)
    {
        return a.track == b.track && a.pattern == b.pattern;
    }
    friend bool operator!=(const TrackPatternPair &a, const TrackPatternPair &b)
    {
        return !(a == b);
    }
    friend size_t qHash(const TrackPatternPair &pair, size_t seed = 0)
    {
        return qHashMulti(seed, pair.track.get(), pair.pattern.get());
    }
};
