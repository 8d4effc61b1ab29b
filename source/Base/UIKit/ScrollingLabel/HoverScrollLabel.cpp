/*
 * Turns pointer enter and leave into start, stop and reset of the marquee, after the base class
 * has had the event.
 */
#include "Base/UIKit/ScrollingLabel/HoverScrollLabel.h"

#include <QEnterEvent>

HoverScrollLabel::HoverScrollLabel(QWidget *parent)
    : MarqueeLabel(parent)
{ }

void HoverScrollLabel::enterEvent(QEnterEvent *event)
{
    MarqueeLabel::enterEvent(event);
    if (needScroll())
        startScroll();
}

void HoverScrollLabel::leaveEvent(QEvent *event)
{
    MarqueeLabel::leaveEvent(event);
    stopScroll();
    reset();
}
