#pragma once

#include <QPointer>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"

class SingPatternEditState;

// The piano roll's time axis: the timeline axis whose snapping also stops at the shown
// starts and ends of the note groups that are not wholly selected. Ticks in and out are
// global. GUI thread only.
class RIRPianoScaleXAxisCalculator : public RIRTimelineScaleXAxisCalculator
{
    Q_OBJECT

public:
    RIRPianoScaleXAxisCalculator(SingPatternEditState *state, QObject *parent, double scaleBase,
        double scaleFactor, std::function<int()> userCellsFunc = {},
        std::function<double()> minFunc = {}, std::function<double()> maxFunc = {});

    SingPatternEditState *state() const;

    // The tick snapped in the mode to the nearest grid line or note bound around it. With
    // noteBoundRequired, -1 when no note bound lies strictly between the enclosing grid lines.
    int getWithNoteCelledTickForTick(double tick, CellMode mode, bool noteBoundRequired) const;
    // As above when snapping applies now, else the tick (truncated).
    int getWithNoteCellConsideredTickForTick(
        double tick, CellMode mode, bool noteBoundRequired) const;

private:
    QPointer<SingPatternEditState> m_state;
};
