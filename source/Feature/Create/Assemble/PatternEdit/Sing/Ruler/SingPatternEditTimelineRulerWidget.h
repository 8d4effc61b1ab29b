#pragma once

#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"

class SingPatternEditState;

// The piano roll's ruler: the timeline ruler over the piano roll's state.
class SingPatternEditTimelineRulerWidget : public TimelineRulerWidget
{
    Q_OBJECT

public:
    SingPatternEditTimelineRulerWidget(SingPatternEditState *state, TimelineView *view);

    SingPatternEditState *singState() const { return m_singState; }

private:
    SingPatternEditState *m_singState;
};
