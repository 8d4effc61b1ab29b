#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownHandlePainter.h"

#include <QPainter>

#include "Base/UIKit/Scroll/FakeScrollBar.h"

void paintComboBoxDropdownHandle(FakeScrollBar *overlay)
{
    const double length = overlay->height();
    const double start = overlay->min(length);
    const double end = overlay->max(length);
    if (start == 0 && end == length)
        return;

    QPainter painter(overlay);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 51));
    painter.drawRoundedRect(
        QRect(0, static_cast<int>(start), 8, static_cast<int>(end - start)), 4, 4);
    painter.setBrush(QColor(0x1D, 0x1F, 0x23));
    painter.drawRoundedRect(
        QRect(1, static_cast<int>(start + 1), 6, static_cast<int>(end - start - 2)), 3, 3);
}
