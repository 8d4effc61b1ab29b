#pragma once

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

class RIRPianoScaleYAxisCalculator;
class SingPatternEditState;

// The piano roll's view: the timeline view over the pitch axis. Attaches itself to the state
// it is given. GUI thread only.
class SingPatternEditView : public TimelineView
{
    Q_OBJECT

public:
    explicit SingPatternEditView(SingPatternEditState *state, QWidget *parent = nullptr);

    RIRPianoScaleYAxisCalculator *pianoScaleCalcY() const { return m_pianoCalcY; }
    YScaler *scalerY() override { return &m_scalerY; }

private:
    class PitchScaler : public YScaler
    {
    public:
        explicit PitchScaler(SingPatternEditView *view)
            : m_view(view)
        { }
        void set(double factor) override;

    private:
        SingPatternEditView *m_view;
    };

    RIRPianoScaleYAxisCalculator *m_pianoCalcY;
    PitchScaler m_scalerY;
};
