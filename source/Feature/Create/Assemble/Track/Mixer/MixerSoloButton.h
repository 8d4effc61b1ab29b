#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class RIRTrackScaleYAxisCalculator;
class TrackViewState;

// The "S" button of a mixer strip; a release solos as the header's solo button does. GUI
// thread only.
class MixerSoloButton : public QWidget
{
    Q_OBJECT

public:
    MixerSoloButton(std::shared_ptr<BaseTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *calculator, QWidget *parent = nullptr);

    bool isSolo() const;
    bool isTrackSelected() const;
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<BaseTrack> m_track;
    TrackViewState *m_state;
    RIRTrackScaleYAxisCalculator *m_calculator;
};
