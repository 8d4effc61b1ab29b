#include "Base/UIKit/ComboBox/CommonComboBoxDropdown.h"

#include <QScrollBar>

#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdownItem.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdownVerticalScrollBar.h"

CommonComboBoxDropdown::CommonComboBoxDropdown(QWidget *parent)
    : ComboBoxDropdownBase(parent)
{
    setOverlay(new CommonComboBoxDropdownVerticalScrollBar(scrollArea()->verticalScrollBar()));
}

QWidget *CommonComboBoxDropdown::createRow(int index, const QString &text, bool checked)
{
    auto *row = new CommonComboBoxDropdownItem(nullptr);
    row->setFixedWidth(width());
    // The check first: it narrows the room for the elided text.
    row->setItemCheck(checked);
    row->setTextLabel(index, text);
    connect(
        row, &CommonComboBoxDropdownItem::itemClicked, this, &CommonComboBoxDropdown::rowClicked);
    return row;
}
