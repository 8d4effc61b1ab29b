#pragma once

#include <memory>
#include <optional>

class AudioPattern;
class AudioTrack;
class BasePattern;
class TempoManager;

// The tick geometry of a pattern as a value, and conversions that keep audio at its real
// length or place under a tempo change. GUI thread only (they read tempo maps).
struct PatternGeometry
{
    // The pattern's four values; zeros (after the assertion "pattern") for null.
    static PatternGeometry constructFrom(const std::shared_ptr<BasePattern> &pattern);

    int pos = 0;
    int dur = 0;
    int clipPos = 0;
    int clipDur = 0;
};

// The tick length a pattern starting at geometry.pos needs to last realDurSec seconds
// under tempoMap (the project's when null): at least one tick; the clip is cut to it (or
// takes it when it had no length). No value for a duration of 0 or less.
std::optional<PatternGeometry> calculatePatternTickDurByRealDur(
    const PatternGeometry &geometry, double realDurSec, const TempoManager *tempoMap);

// Where an audio pattern lies under newMap so that its audio sounds where it did under
// oldMap: the clip start tick stays, the audio keeps its real lead-in and length. The track
// is not used.
PatternGeometry calculatePatternGeometryInNewTempo(const TempoManager &oldMap,
    const TempoManager &newMap, const std::shared_ptr<AudioTrack> &track,
    const std::shared_ptr<AudioPattern> &pattern);
