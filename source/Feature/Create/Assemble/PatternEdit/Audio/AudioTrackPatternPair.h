#pragma once

#include <QHashFunctions>

#include <memory>

#include "Component/Project/Track/TrackPatternPair.h"

class AudioPattern;
class AudioTrack;

// One audio pattern on its audio track. Equal when both pointers name the same objects
// (identity, not content). GUI thread only.
struct AudioTrackPatternPair : public TrackPatternPair
{
    AudioTrackPatternPair() = default;
    AudioTrackPatternPair(
        const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &pattern);

    // Null when the track or pattern is of another kind.
    std::shared_ptr<AudioTrack> audioTrack() const;
    std::shared_ptr<AudioPattern> audioPattern() const;

    friend bool operator==(const AudioTrackPatternPair &a, const AudioTrackPatternPair &b)
    {
        return a.track == b.track && a.pattern == b.pattern;
    }
    friend bool operator!=(const AudioTrackPatternPair &a, const AudioTrackPatternPair &b)
    {
        return !(a == b);
    }
    friend size_t qHash(const AudioTrackPatternPair &pair, size_t seed = 0)
    {
        return qHashMulti(seed, pair.track.get(), pair.pattern.get());
    }
};
