#pragma once

#include <memory>

class BasePattern;
class PatternBaseGraphicsObject;
class PatternTrack;
class QGraphicsItem;
class RIRTimelineScaleXAxisCalculator;
class RIRTrackScaleYAxisCalculator;
class TrackViewState;

namespace PatternGraphicsObjectFactory {

// The item of the pattern's kind, placed for the calculators' current scales; null (after
// a logged assertion) for a null or unknown pattern.
PatternBaseGraphicsObject *create(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern,
    QGraphicsItem *parent = nullptr);

} // namespace PatternGraphicsObjectFactory
