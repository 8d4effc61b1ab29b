#include "Feature/Create/Assemble/VisionBar/RIRMixerPanelControl.h"

RIRMixerPanelControl::RIRMixerPanelControl(QWidget *parent)
    : QPushButton(parent)
{ }

// The arrangement view gives this toggle its tip together with its shortcut.
void RIRMixerPanelControl::makeToolTip()
{ }
