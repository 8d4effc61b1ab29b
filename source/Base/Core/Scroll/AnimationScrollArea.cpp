/*
 * Sends wheel events through the scroller and takes its steps back in baseWheelEvent.
 */
#include "Base/Core/Scroll/AnimationScrollArea.h"

AnimationScrollArea::AnimationScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , m_scroller(this)
{ }

void AnimationScrollArea::baseWheelEvent(QWheelEvent *event)
{
    // The qualified call skips wheelEvent below, which would animate the step again.
    QAbstractScrollArea::wheelEvent(event);
}

void AnimationScrollArea::setAnimationTime(double seconds)
{
    m_scroller.setAnimationTime(seconds);
}

void AnimationScrollArea::wheelEvent(QWheelEvent *event)
{
    m_scroller.wheelEvent(event, m_sensitivity);
}
