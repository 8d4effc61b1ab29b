#pragma once

#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineButton.h"

// The record half of a header's hover buttons; a release of any button arms or disarms the
// track when it can record. GUI thread only.
class TrackHeaderRecordInlineControl : public TrackHeaderInlineButton
{
    Q_OBJECT

public:
    TrackHeaderRecordInlineControl(
        std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent = nullptr);

    // Whether the track can be armed now (not QWidget's enabled flag).
    bool isEnabled() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
