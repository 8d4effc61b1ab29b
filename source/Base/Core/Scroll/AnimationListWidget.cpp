/*
 * Mouse notches go into the scroller and come back as small steps through baseWheelEvent, which
 * hands them to QListView's own scrolling.
 */
#include "Base/Core/Scroll/AnimationListWidget.h"

AnimationListWidget::AnimationListWidget(QWidget *parent)
    : QListWidget(parent)
    , m_scroller(this)
{ }

void AnimationListWidget::baseWheelEvent(QWheelEvent *event)
{
    QListView::wheelEvent(event);
}

void AnimationListWidget::setAnimationTime(double seconds)
{
    m_scroller.setAnimationTime(seconds);
}

void AnimationListWidget::wheelEvent(QWheelEvent *event)
{
    m_scroller.wheelEvent(event, m_sensitivity / 3);
}
