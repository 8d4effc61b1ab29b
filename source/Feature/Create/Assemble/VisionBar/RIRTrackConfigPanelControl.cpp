/*
 * Builds the button's tip in the constructor; the tip names the key C, but no key is handled here.
 */
#include "Feature/Create/Assemble/VisionBar/RIRTrackConfigPanelControl.h"

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRTrackConfigPanelControl::RIRTrackConfigPanelControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRTrackConfigPanelControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("轨道面板"), QStringLiteral("C"));
}
