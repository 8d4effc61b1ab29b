#pragma once

#include <QPushButton>

// The vision bar's toggle of the singer library panel; the studio window opens and closes
// the panel. GUI thread only.
class RIRSingerLibPanelControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRSingerLibPanelControl(QWidget *parent = nullptr);

    void makeToolTip();
};
