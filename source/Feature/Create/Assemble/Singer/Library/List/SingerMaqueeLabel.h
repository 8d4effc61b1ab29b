#pragma once

#include "Base/UIKit/ScrollingLabel/HoverScrollLabel.h"

// The hover-scrolling label of a singer item's name and labels; a text too wide for it
// fades into the panel background at the right edge. GUI thread only.
class SingerMaqueeLabel : public HoverScrollLabel
{
    Q_OBJECT

public:
    explicit SingerMaqueeLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
