#include "Test/Unit/TestToggleStyle.h"

#include <QColor>

ColorToggleStyle testToggleStyle(double colorChangeTime)
{
    const QColor on(0x90, 0x87, 0xF6);
    const QColor off(0x34, 0x37, 0x40);
    const QColor dimWhite(255, 255, 255, 128);
    ColorToggleStyle style;
    style.setBackCheckedNormalColor(on);
    style.setBackCheckedHoverColor(on);
    style.setBackUncheckedNormalColor(off);
    style.setBackUncheckedHoverColor(off);
    style.setTextCheckedNormalColor(Qt::white);
    style.setTextCheckedHoverColor(Qt::white);
    style.setTextUncheckedNormalColor(dimWhite);
    style.setTextUncheckedHoverColor(dimWhite);
    style.setColorChangeTime(colorChangeTime);
    return style;
}
