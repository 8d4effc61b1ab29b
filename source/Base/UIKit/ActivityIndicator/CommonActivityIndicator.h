#pragma once

#include <QStringList>

#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"

// The kit's busy spinner: loops through 60 pre-rendered frames from the moment it is
// made. GUI thread only.
class CommonActivityIndicator : public FrameAnimateWidget
{
    Q_OBJECT
public:
    explicit CommonActivityIndicator(QWidget *parent = nullptr);

    // The frame paths load_00000.png to load_00059.png, in order.
    static QStringList makeSequence();
};
