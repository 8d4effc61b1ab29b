/*
 * Takes a snapshot of the piano roll's zoom and top pitch from a live editor state, then answers
 * whether each axis holds usable values. The vertical pair is read together or not at all, since
 * both reads depend on the view having a vertical calculator.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditVision.h"

#include <cmath>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {
// The -1 that marks an unset field passes this test, so the scale checks below add their own >= 0.
bool isSet(double v)
{
    return !std::isnan(v) && std::abs(v) > 1e-12;
}
} // namespace

SingPatternEditVision::SingPatternEditVision(SingPatternEditState *state)
{
    // A part that cannot be read stays unset.
    if (!state)
        return;
    if (const RIRTimelineScaleXAxisCalculator *calcX = state->scaleCalcX())
        horScaleFactor = calcX->scaleFactor();
    if (const SingPatternEditView *view = state->view()) {
        if (view->scaleCalcY()) {
            verScaleFactor = view->scaleCalcY()->scaleFactor();
            topSemitone = view->getSemitoneForViewTop();
        }
    }
}

bool SingPatternEditVision::horValid() const
{
    return isSet(horScaleFactor) && horScaleFactor >= 0;
}

bool SingPatternEditVision::verValid() const
{
    return isSet(verScaleFactor) && verScaleFactor >= 0 && isSet(topSemitone) && topSemitone <= 128;
}
