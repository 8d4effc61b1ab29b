/*
 * Builds the button's style sheet from its on state, which is separate from Qt's checked state. No
 * sheet is set here until the first setIsOn().
 */
#include "Feature/Create/Assemble/Topbar/Controls/RIRFlipPageControl.h"

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

RIRFlipPageControl::RIRFlipPageControl(QWidget *parent)
    : QPushButton(parent)
{
    makeToolTip();
}

void RIRFlipPageControl::setIsOn(bool on)
{
    // Stored first, as the sheet is built from it. Setting the same value again still restyles and
    // emits.
    m_on = on;
    refreshStyleSheet();
    Q_EMIT isOnChanged();
}

void RIRFlipPageControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Below, tr("自动翻页"), QString());
}

void RIRFlipPageControl::refreshStyleSheet()
{
    const QString image
        = QStringLiteral("image:url(:/res/Feature/Create/Assemble/Topbar/page.svg);border:none;");
    const QString unchecked
        = m_on ? QStringLiteral("rgba(41, 44, 50, 0)") : QStringLiteral("rgb(100, 104, 118)");
    // The rules select by object name, so the name must be set before this runs; renaming the
    // button later would leave them unmatched.
    setStyleSheet(QStringLiteral("#%1{%2background-color:%3;}"
                                 "#%1:hover{%2background-color:rgba(144, 135, 246, 128);}"
                                 "#%1:checked{%2background-color:rgb(144, 135, 246);}"
                                 "#%1:checked:hover{%2background-color:rgba(144, 135, 246, 128);}")
                      .arg(objectName(), image, unchecked));
}
