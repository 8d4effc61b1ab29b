#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class MixerLevelMeterWidget;
class MixerPanSlider;
class MixerRecordButton;
class MixerSoloButton;
class MixerTrackNameLabel;
class RIRTrackScaleYAxisCalculator;
class TrackBaseHeader;
class TrackViewState;

// One mixer strip, in the row of its track's header: solo, record arming, the name, the pan
// slider and the level meter with the gain fader. Presses on its free space act on the
// track's header. GUI thread only.
class MixerItemWidget : public QWidget
{
    Q_OBJECT

public:
    MixerItemWidget(std::shared_ptr<BaseTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *calculator, QWidget *parent = nullptr);

    std::shared_ptr<BaseTrack> track() const { return m_track; }
    // The track's index in the project; -1 when it is not in it.
    int trackID() const;
    // The track's header in the arrangement's header column; null when there is none.
    TrackBaseHeader *findHeader() const;
    // Sends a copy of the event, in the header's coordinates, to the header.
    void dispatchMouseEventToHeader(QMouseEvent *event);
    bool isDragSrc() const;
    void resetDragState();

    MixerSoloButton *soloButton() const { return m_soloButton; }
    MixerRecordButton *recordButton() const { return m_recordButton; }
    MixerTrackNameLabel *nameLabel() const { return m_nameLabel; }
    MixerPanSlider *panSlider() const { return m_panSlider; }
    MixerLevelMeterWidget *levelMeter() const { return m_levelMeter; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<BaseTrack> m_track;
    TrackViewState *m_state;
    RIRTrackScaleYAxisCalculator *m_calculator;
    MixerSoloButton *m_soloButton;
    MixerRecordButton *m_recordButton;
    MixerTrackNameLabel *m_nameLabel;
    MixerPanSlider *m_panSlider;
    MixerLevelMeterWidget *m_levelMeter;
};
