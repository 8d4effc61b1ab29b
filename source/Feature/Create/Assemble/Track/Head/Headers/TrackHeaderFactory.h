#pragma once

#include <memory>

class BaseTrack;
class QWidget;
class RIRTrackScaleYAxisCalculator;
class TrackBaseHeader;
class TrackViewState;

// Picks the header kind for a track. GUI thread only.
class TrackHeaderFactory
{
public:
    // The parent owns the header; null (after an assertion) for a track of no known kind.
    static TrackBaseHeader *create(std::shared_ptr<BaseTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent);
};
