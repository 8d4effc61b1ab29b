#include "Base/UIKit/ColorToggle/ToggleColorGroup.h"

ToggleColorGroup::ToggleColorGroup(const QColor &normal)
    : m_normal(normal)
{ }

void ToggleColorGroup::setHover(const QColor &color)
{
    m_hover = color;
    m_hoverSet = true;
}
