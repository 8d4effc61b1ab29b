#pragma once

#include <QPoint>
#include <QPointF>

#include <memory>

#include "Base/Core/Animation/Animation.h"

class IWheelEventWidget;
class QWheelEvent;

// Turns each notch of a mouse wheel into a short eased motion: a virtual wheel position is
// animated towards the accumulated target and, at every clock tick, the widget gets a
// synthetic wheel event carrying only the step since the previous tick. Events of other
// pointing devices go to the widget unchanged. GUI thread only.
class AnimationScroller
{
public:
    // The widget is not owned and must outlive the scroller.
    explicit AnimationScroller(IWheelEventWidget *widget);
    ~AnimationScroller();
    AnimationScroller(const AnimationScroller &) = delete;
    AnimationScroller &operator=(const AnimationScroller &) = delete;

    // The caller keeps the event.
    void wheelEvent(QWheelEvent *event, float sensitivity);
    // The duration of each motion; 0 applies every notch at once.
    void setAnimationTime(double seconds);

private:
    void step(const QPointF &position);

    IWheelEventWidget *m_widget;
    QPoint m_applied;
    QPointF m_target;
    std::unique_ptr<QWheelEvent> m_lastEvent;
    float m_sensitivity = 1.0f;
    double m_duration = 0.15;
    Animation<QPointF> m_animation;
};
