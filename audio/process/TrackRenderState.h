#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qov {

class AudioPattern;
class AudioResource;
class AudioSegment;
class AudioTrack;

// What a track node renders: an immutable copy of one track's patterns and segments, built
// by the audio context under its track lock and published to the node. The render thread
// reads only this and the records' atomics (mutes, volume); the context frees a record or
// a resource only after it has published a state without it.
struct TrackRenderState
{
    struct Segment
    {
        const AudioSegment *record = nullptr; // mute and volume, read live
        const AudioResource *resource = nullptr; // never null here
        double rangeStartSec = 0.0; // from the pattern's real start
        double rangeEndSec = 0.0;
        std::function<float(double)> automation; // empty: gain 1.0
    };

    struct Pattern
    {
        const AudioPattern *record = nullptr; // mute, read live
        double realStartSec = 0.0;
        double playStartSec = 0.0;
        double playEndSec = 0.0;
        std::vector<Segment> segments; // ascending segment id
    };

    const AudioTrack *track = nullptr; // mute, read live
    std::vector<Pattern> patterns; // ascending pattern id
};

} // namespace qov
