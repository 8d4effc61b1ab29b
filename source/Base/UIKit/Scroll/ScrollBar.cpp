/*
 * Passes signals and wheel events on, holding the axis through a QPointer so that axis() gives
 * null once it is destroyed.
 */
#include "Base/UIKit/Scroll/ScrollBar.h"

#include <QWheelEvent>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Scroll/ScrollAxis.h"

ScrollBar::ScrollBar(ScrollAxis *axis, QWidget *parent)
    : QWidget(parent)
    , m_axis(axis)
{
    A_ASSERT(axis);
    if (!axis)
        return;
    connect(axis, &ScrollAxis::onMove, this, &ScrollBar::onMove);
    connect(axis, &ScrollAxis::onScale, this, &ScrollBar::onScale);
}

ScrollAxis *ScrollBar::axis() const
{
    return m_axis.data();
}

void ScrollBar::wheelEvent(QWheelEvent *event)
{
    emit onScroll(event);
    // Set after the emit, so a directly connected slot cannot let the event through by ignoring
    // it.
    event->accept();
}
