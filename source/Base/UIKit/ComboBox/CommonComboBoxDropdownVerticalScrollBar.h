#pragma once

#include "Base/UIKit/Scroll/FakeScrollBar.h"

// The slim handle drawn over the CommonComboBoxDropdown's real (invisible) scroll bar,
// which keeps taking drags and clicks. GUI thread only.
class CommonComboBoxDropdownVerticalScrollBar : public FakeScrollBar
{
    Q_OBJECT

public:
    explicit CommonComboBoxDropdownVerticalScrollBar(QScrollBar *scrollBar);

protected:
    void paintEvent(QPaintEvent *event) override;
};
