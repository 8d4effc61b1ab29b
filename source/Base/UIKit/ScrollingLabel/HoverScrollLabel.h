#pragma once

#include "Base/UIKit/ScrollingLabel/MarqueeLabel.h"

// A marquee label that scrolls while the pointer is over it, and only when its text does not
// fit; leaving puts the text back at its start. GUI thread only.
class HoverScrollLabel : public MarqueeLabel
{
    Q_OBJECT
public:
    explicit HoverScrollLabel(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
