#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownItemStyle.h"

QString comboBoxDropdownItemStyleSheet()
{
    return QStringLiteral(
        "#ccbddiMainWidget{background-color: #1A1B1F;}"
        "#ccbddiMainWidget:hover{background-color: #9087F6;}"
        "#indicatorLabel{image: url(:/res/Base/UIKit/Common/Combobox/"
        "common_combobox_dropdown_indicator.svg);}"
        "#textLabel{border: none;background: transparent;color: #FFFFFF;font-weight: 400;"
        "font-size: 11px;line-height: 16px;}");
}
