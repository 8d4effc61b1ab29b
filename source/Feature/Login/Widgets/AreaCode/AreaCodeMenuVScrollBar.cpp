#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuVScrollBar.h"

// The kit's drop-down lists draw the same handle.
#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownHandlePainter.h"

AreaCodeMenuVScrollBar::AreaCodeMenuVScrollBar(QScrollBar *scrollBar)
    : FakeScrollBar(scrollBar)
{ }

void AreaCodeMenuVScrollBar::paintEvent(QPaintEvent *)
{
    paintComboBoxDropdownHandle(this);
}
