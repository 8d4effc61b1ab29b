#pragma once

#include <QPointer>
#include <QWidget>

class TrackViewState;

// Lies over the arrangement's viewport and draws the line where a copy drag of track headers
// would insert the copies; moves draw nothing. Transparent for the mouse. GUI thread only.
class TrackDaDCopyIndicatorOverlay : public QWidget
{
    Q_OBJECT

public:
    TrackDaDCopyIndicatorOverlay(TrackViewState *state, QWidget *parent = nullptr);

    TrackViewState *state() const { return m_state.data(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TrackViewState> m_state;
};
