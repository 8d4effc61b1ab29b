#pragma once

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

class RIRTrackScaleYAxisCalculator;
class TrackGraphicsScene;
class TrackViewState;

// The arrangement's view: the timeline view with the track rows as its vertical axis. It
// builds its scene and its row calculator and attaches itself to the state. GUI thread only.
class TrackView : public TimelineView
{
    Q_OBJECT

public:
    explicit TrackView(TrackViewState *state, QWidget *parent = nullptr);
    ~TrackView() override;

    TrackGraphicsScene *trackScene() const { return m_trackScene; }
    RIRTrackScaleYAxisCalculator *trackScaleCalcY() const { return m_scaleCalcY; }

    YScaler *scalerY() override { return &m_scalerY; }
    // No band with Shift held, nor from a pattern's header or edge handles.
    bool canRubberBandProvider(QMouseEvent *event) const override;

private:
    class RowScaler : public YScaler
    {
    public:
        explicit RowScaler(TrackView *view)
            : m_view(view)
        { }
        void set(double factor) override;

    private:
        TrackView *m_view;
    };

    RIRTrackScaleYAxisCalculator *m_scaleCalcY;
    TrackGraphicsScene *m_trackScene;
    RowScaler m_scalerY;
};
