#pragma once

#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineButton.h"

// The solo half of a header's hover buttons; a release of any button soloes through the
// state with the release's modifiers. GUI thread only.
class TrackHeaderSoloInlineControl : public TrackHeaderInlineButton
{
    Q_OBJECT

public:
    TrackHeaderSoloInlineControl(
        std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
