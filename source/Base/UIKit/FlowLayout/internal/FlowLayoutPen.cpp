/*
 * Tracks where the next item goes and how tall the current line is. For each item the caller tests
 * overflows, calls newLine if needed and then place, and reads height once all are placed.
 */
#include "Base/UIKit/FlowLayout/internal/FlowLayoutPen.h"

#include <QLayout>

#include <algorithm>

FlowLayoutPen::FlowLayoutPen(const QLayout *layout, const QRect &rect)
    : m_rect(rect)
{
    const QMargins margins = layout->contentsMargins();
    m_area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    m_bottomMargin = margins.bottom();
    m_x = m_area.x();
    m_y = m_area.y();
}

void FlowLayoutPen::newLine(int spaceY)
{
    m_x = m_area.x();
    m_y += m_lineHeight + spaceY;
    // A height of 0 marks an empty line, so overflows lets even a too-wide item stay instead of
    // wrapping it again.
    m_lineHeight = 0;
}

QRect FlowLayoutPen::place(const QSize &size, int spaceX)
{
    const QRect geometry(QPoint(m_x, m_y), size);
    m_x += size.width() + spaceX;
    m_lineHeight = std::max(m_lineHeight, size.height());
    return geometry;
}

int FlowLayoutPen::height() const
{
    // With the rectangle at y 10, top and bottom margins of 5 and one 20-pixel line, this is 15 +
    // 20 - 10 + 5 = 30.
    return m_y + m_lineHeight - m_rect.y() + m_bottomMargin;
}
