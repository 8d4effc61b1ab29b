#include "Feature/Create/Assemble/PatternEdit/Sing/Ruler/SingPatternEditTimelineRulerWidget.h"

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

SingPatternEditTimelineRulerWidget::SingPatternEditTimelineRulerWidget(
    SingPatternEditState *state, TimelineView *view)
    : TimelineRulerWidget(state, view)
    , m_singState(state)
{ }
