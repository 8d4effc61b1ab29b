#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class RIRTrackScaleYAxisCalculator;
class TrackViewState;

// The record-arm dot of a mixer strip; enabled only for tracks that can record. GUI thread
// only.
class MixerRecordButton : public QWidget
{
    Q_OBJECT

public:
    MixerRecordButton(std::shared_ptr<BaseTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *calculator, QWidget *parent = nullptr);

    // Enabled exactly when the track can record.
    void updateEnabled();
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    bool isPressed() const { return m_pressed; }
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<BaseTrack> m_track;
    TrackViewState *m_state;
    RIRTrackScaleYAxisCalculator *m_calculator;
    bool m_pressed = false;
};
