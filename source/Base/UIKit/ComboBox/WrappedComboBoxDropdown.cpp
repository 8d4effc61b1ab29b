#include "Base/UIKit/ComboBox/WrappedComboBoxDropdown.h"

#include <QScrollBar>

#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/UIKit/ComboBox/WrappedComboBoxDropdownItem.h"
#include "Base/UIKit/ComboBox/WrappedComboBoxDropdownVerticalScrollBar.h"

WrappedComboBoxDropdown::WrappedComboBoxDropdown(QWidget *parent)
    : ComboBoxDropdownBase(parent)
{
    setOverlay(new WrappedComboBoxDropdownVerticalScrollBar(scrollArea()->verticalScrollBar()));
}

QWidget *WrappedComboBoxDropdown::createRow(int index, const QString &text, bool checked)
{
    auto *row = new WrappedComboBoxDropdownItem(nullptr);
    row->setItemCheck(checked);
    row->setTextLabel(index, text);
    connect(
        row, &WrappedComboBoxDropdownItem::itemClicked, this, &WrappedComboBoxDropdown::rowClicked);
    return row;
}
