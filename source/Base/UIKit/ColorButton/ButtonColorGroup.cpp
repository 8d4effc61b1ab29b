#include "Base/UIKit/ColorButton/ButtonColorGroup.h"

#include "Base/Utils/Math/MathUtils.h"

ButtonColorGroup::ButtonColorGroup(const QColor &normal)
    : m_normal(normal)
{ }

QColor ButtonColorGroup::hover() const
{
    return m_hoverSet ? m_hover : MathUtils::Lighter(m_normal, 0.2);
}

QColor ButtonColorGroup::pressed() const
{
    return m_pressedSet ? m_pressed : MathUtils::Darker(m_normal, 0.25);
}

void ButtonColorGroup::setHover(const QColor &color)
{
    m_hover = color;
    m_hoverSet = true;
}

void ButtonColorGroup::setPressed(const QColor &color)
{
    m_pressed = color;
    m_pressedSet = true;
}
