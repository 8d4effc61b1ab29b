#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRUserControl::RIRUserControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRUserControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Below, tr("账号中心"), QString());
}
