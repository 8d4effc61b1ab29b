#pragma once

#include <QColor>

// The colours of one part of a colour button (back, text or image) for its normal, hover
// and pressed states. Hover and pressed fall back to the normal colour made lighter or
// darker until they are set. Plain value; any thread.
class ButtonColorGroup
{
public:
    explicit ButtonColorGroup(const QColor &normal = QColor());

    QColor normal() const { return m_normal; }
    // The set hover colour, else the normal colour lightened to 120 %.
    QColor hover() const;
    // The set pressed colour, else the normal colour darkened to 125 %.
    QColor pressed() const;

    void setNormal(const QColor &color) { m_normal = color; }
    void setHover(const QColor &color);
    void setPressed(const QColor &color);

    bool isHoverSet() const { return m_hoverSet; }
    bool isPressedSet() const { return m_pressedSet; }

private:
    QColor m_normal;
    QColor m_hover;
    bool m_hoverSet = false;
    QColor m_pressed;
    bool m_pressedSet = false;
};
