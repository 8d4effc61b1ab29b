#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerTempoWidget.h"

namespace {
constexpr int kTempoLaneHeight = 25;
} // namespace

TimelineRulerTempoWidget::TimelineRulerTempoWidget(
    TimelineState *state, TimelineView *view, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_view(view)
{ }

QSize TimelineRulerTempoWidget::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), kTempoLaneHeight);
}
