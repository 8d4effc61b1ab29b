/*
 * Gives the button an instant tool tip below it, with its key combination in the platform's
 * notation. The class itself binds no shortcut.
 */
#include "Feature/Create/Assemble/Topbar/Controls/RIRExportAudioControl.h"

#include <QKeySequence>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRExportAudioControl::RIRExportAudioControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRExportAudioControl::makeToolTip()
{
    m_toolTipper
        = new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Below, tr("导出音频"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R).toString(QKeySequence::NativeText));
}
