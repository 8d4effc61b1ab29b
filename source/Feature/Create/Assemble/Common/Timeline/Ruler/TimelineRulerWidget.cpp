#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {
constexpr int kRulerHeight = 40;
constexpr int kRulerHintWidth = 800;
} // namespace

TimelineRulerWidget::TimelineRulerWidget(TimelineState *state, TimelineView *parent)
    : QWidget(parent)
    , m_state(state)
{
    setFixedHeight(kRulerHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
    // The studio renews the switch set before it builds its editors, so the set of now is
    // the one to follow.
    if (TestManager *manager = TestManager::instance()) {
        if (TestConfigs *configs = manager->configs())
            connect(configs, &TestConfigs::showSecOnTimelineChanged, this,
                qOverload<>(&QWidget::update));
    }
}

QSize TimelineRulerWidget::sizeHint() const
{
    return QSize(kRulerHintWidth, kRulerHeight);
}

void TimelineRulerWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x1A, 0x1B, 0x1F));
}
