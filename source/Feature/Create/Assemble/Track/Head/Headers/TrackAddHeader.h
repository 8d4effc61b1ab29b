#pragma once

#include <QIcon>
#include <QWidget>

class RIRTrackScaleYAxisCalculator;
class TrackViewState;

// The row below the last header: a left click appends an empty track and opens the track
// configuration panel. GUI thread only.
class TrackAddHeader : public QWidget
{
    Q_OBJECT

public:
    TrackAddHeader(
        TrackViewState *state, RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent = nullptr);

    // The shared add icon, made on first use, kept for the program's life.
    static QIcon *icon();

    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QIcon *m_icon;

    TrackViewState *m_state;
    RIRTrackScaleYAxisCalculator *m_scaleCalc;
};
