#pragma once

#include <QPushButton>

// The vision bar's mixer toggle; the arrangement view binds it and gives it its shortcut and
// tip. GUI thread only.
class RIRMixerPanelControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRMixerPanelControl(QWidget *parent = nullptr);

    void makeToolTip();
};
