#pragma once

#include <QColor>

// The normal and hover colour of one part of a colour toggle in one checked state. The
// hover colour is the normal colour until it is set. Plain value; any thread.
class ToggleColorGroup
{
public:
    explicit ToggleColorGroup(const QColor &normal = QColor());

    QColor normal() const { return m_normal; }
    QColor hover() const { return m_hoverSet ? m_hover : m_normal; }

    void setNormal(const QColor &color) { m_normal = color; }
    void setHover(const QColor &color);

    bool isHoverSet() const { return m_hoverSet; }

private:
    QColor m_normal;
    QColor m_hover;
    bool m_hoverSet = false;
};
