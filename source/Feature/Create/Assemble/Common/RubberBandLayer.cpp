/*
 * Holds a rectangle and an on/off flag, and on each paint hands both the painter and the rectangle
 * to the parent view, which does the drawing. Setting either value schedules a repaint.
 */
#include "Feature/Create/Assemble/Common/RubberBandLayer.h"

#include <QPainter>

#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

RubberBandLayer::RubberBandLayer(TimelineView *parent)
    : QWidget(parent)
{ }

void RubberBandLayer::setRubberBandRect(const QRect &rect)
{
    m_rubberBandRect = rect;
    update();
}

void RubberBandLayer::setRubberBanding(bool on)
{
    m_rubberBanding = on;
    update();
}

TimelineView *RubberBandLayer::tlView() const
{
    // Null once the layer is reparented to another kind of widget; painting then does nothing.
    return qobject_cast<TimelineView *>(parentWidget());
}

void RubberBandLayer::paintEvent(QPaintEvent *)
{
    if (!m_rubberBanding)
        return;
    TimelineView *view = tlView();
    if (!view)
        return;
    QPainter painter(this);
    view->drawRubberBandRect(&painter, QRectF(m_rubberBandRect));
}
