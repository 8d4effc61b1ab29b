#pragma once

#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"

class EmptyTrack;

// The header of an empty track; a singer dropped on it turns the track into a sing track.
// GUI thread only.
class TrackEmptyHeader : public TrackBaseHeader
{
    Q_OBJECT

public:
    TrackEmptyHeader(std::shared_ptr<EmptyTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent = nullptr);

    void paintClientArea(QRectF rect, QPainter *painter) override;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
