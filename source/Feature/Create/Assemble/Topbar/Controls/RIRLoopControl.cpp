/*
 * Gives the button an instant tool tip below it, with its shortcut in the platform's notation. The
 * class itself binds no key.
 */
#include "Feature/Create/Assemble/Topbar/Controls/RIRLoopControl.h"

#include <QKeySequence>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRLoopControl::RIRLoopControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRLoopControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Below,
        tr("循环段"), QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText));
}
