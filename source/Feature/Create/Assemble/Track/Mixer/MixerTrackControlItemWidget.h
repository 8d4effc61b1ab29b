#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class MixerLevelMeterWidget;
class MixerPanSlider;
class MixerTrackNameLabel;
class TrackViewState;

// The compact mixer strip of the track configuration panel: name, pan slider, meter and
// fader of one track, or of the master without a track. GUI thread only.
class MixerTrackControlItemWidget : public QWidget
{
    Q_OBJECT

public:
    MixerTrackControlItemWidget(
        TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent = nullptr);

    // Passed on to the name label, the pan slider and the meter, in that order.
    void setTrack(std::shared_ptr<BaseTrack> track);
    TrackViewState *state() const { return m_state; }
    std::shared_ptr<BaseTrack> track() const { return m_track; }

    MixerTrackNameLabel *nameLabel() const { return m_nameLabel; }
    MixerPanSlider *panSlider() const { return m_panSlider; }
    MixerLevelMeterWidget *levelMeter() const { return m_levelMeter; }

private:
    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
    MixerTrackNameLabel *m_nameLabel;
    MixerLevelMeterWidget *m_levelMeter;
    MixerPanSlider *m_panSlider;
};
