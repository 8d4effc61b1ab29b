#pragma once

#include <QPushButton>

// The vision bar's toggle of the track configuration panel (shortcut C); its checked state
// is the panel's shown state. GUI thread only.
class RIRTrackConfigPanelControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRTrackConfigPanelControl(QWidget *parent = nullptr);

    void makeToolTip();
};
