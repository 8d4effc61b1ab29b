#include "Base/UIKit/ComboBox/CommonComboBoxDropdownVerticalScrollBar.h"

#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownHandlePainter.h"

CommonComboBoxDropdownVerticalScrollBar::CommonComboBoxDropdownVerticalScrollBar(
    QScrollBar *scrollBar)
    : FakeScrollBar(scrollBar)
{ }

void CommonComboBoxDropdownVerticalScrollBar::paintEvent(QPaintEvent *)
{
    paintComboBoxDropdownHandle(this);
}
