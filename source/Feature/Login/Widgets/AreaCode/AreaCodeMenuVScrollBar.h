#pragma once

#include "Base/UIKit/Scroll/FakeScrollBar.h"

class QScrollBar;

// The area-code menu's visible scroll handle, drawn over the nearly invisible real bar.
// GUI thread only.
class AreaCodeMenuVScrollBar : public FakeScrollBar
{
    Q_OBJECT

public:
    explicit AreaCodeMenuVScrollBar(QScrollBar *scrollBar);

protected:
    void paintEvent(QPaintEvent *event) override;
};
