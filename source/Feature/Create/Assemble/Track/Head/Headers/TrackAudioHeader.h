#pragma once

#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"

class AudioTrack;

// The header of an audio track. GUI thread only.
class TrackAudioHeader : public TrackBaseHeader
{
    Q_OBJECT

public:
    TrackAudioHeader(std::shared_ptr<AudioTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent = nullptr);

    std::shared_ptr<AudioTrack> track() const;

    void paintClientArea(QRectF rect, QPainter *painter) override;
};
