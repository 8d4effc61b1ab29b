#pragma once

#include "Base/UIKit/Scroll/FakeScrollBar.h"

// The slim handle drawn over the WrappedComboBoxDropdown's real (invisible) scroll bar,
// which keeps taking drags and clicks. GUI thread only.
class WrappedComboBoxDropdownVerticalScrollBar : public FakeScrollBar
{
    Q_OBJECT

public:
    explicit WrappedComboBoxDropdownVerticalScrollBar(QScrollBar *scrollBar);

protected:
    void paintEvent(QPaintEvent *event) override;
};
