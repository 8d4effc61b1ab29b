#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {
// The grid setting and the largest horizontal zoom until the toolbar provides them.
constexpr int kGridSetting = 4;
constexpr double kMaxScaleFactor = 8.0;
} // namespace

SingPatternEditView::SingPatternEditView(
    SingPatternEditState *state, QWidget *parent)
    : TimelineView([] { return kGridSetting; }, [] { return kMaxScaleFactor; }, state, parent)
    , m_pianoCalcY(new RIRPianoScaleYAxisCalculator(this))
    , m_scalerY(this)
{
    setScaleCalcY(m_pianoCalcY);
}

void SingPatternEditView::PitchScaler::set(double factor)
{
    m_view->m_pianoCalcY->setScaleFactor(factor);
}
