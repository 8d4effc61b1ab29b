/*
 * Gives the button an instant tool tip below it, with the Return key in the platform's notation.
 * The class itself binds no shortcut.
 */
#include "Feature/Create/Assemble/Topbar/Controls/RIRBackToBeginControl.h"

#include <QKeySequence>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRBackToBeginControl::RIRBackToBeginControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRBackToBeginControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Below,
        tr("回到开头"), QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText));
}
