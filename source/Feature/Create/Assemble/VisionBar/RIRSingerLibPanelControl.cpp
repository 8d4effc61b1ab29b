#include "Feature/Create/Assemble/VisionBar/RIRSingerLibPanelControl.h"

#include <QKeySequence>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRSingerLibPanelControl::RIRSingerLibPanelControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRSingerLibPanelControl::makeToolTip()
{
    // The studio window handles the key; the button only names it.
    new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Above, tr("歌手列表"),
        QKeySequence(Qt::SHIFT | Qt::Key_S).toString(QKeySequence::NativeText));
}
