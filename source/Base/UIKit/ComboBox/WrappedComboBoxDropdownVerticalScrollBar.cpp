#include "Base/UIKit/ComboBox/WrappedComboBoxDropdownVerticalScrollBar.h"

#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownHandlePainter.h"

WrappedComboBoxDropdownVerticalScrollBar::WrappedComboBoxDropdownVerticalScrollBar(
    QScrollBar *scrollBar)
    : FakeScrollBar(scrollBar)
{ }

void WrappedComboBoxDropdownVerticalScrollBar::paintEvent(QPaintEvent *)
{
    paintComboBoxDropdownHandle(this);
}
