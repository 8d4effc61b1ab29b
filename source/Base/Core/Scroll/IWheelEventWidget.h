#pragma once

class QWheelEvent;

// A widget scrolled by an AnimationScroller. GUI thread only.
class IWheelEventWidget
{
public:
    virtual ~IWheelEventWidget() = default;
    // The widget's plain wheel handling, bypassing the scroller.
    virtual void baseWheelEvent(QWheelEvent *event) = 0;
};
