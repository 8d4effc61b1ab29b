#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QLayout;

// The pen both flow layouts place their items with: it moves left to right inside the
// layout's rectangle less its contents margins and wraps to a new line. GUI thread only.
class FlowLayoutPen
{
public:
    FlowLayoutPen(const QLayout *layout, const QRect &rect);

    // An item this wide would end past the last pixel column, and the line already holds
    // something; an item ending exactly on the last column still counts as past it.
    bool overflows(int width) const { return m_x + width > m_area.right() && m_lineHeight > 0; }
    // Back to the left edge, below the current line and spaceY.
    void newLine(int spaceY);
    // The geometry of an item of that size here; the pen then moves past it and spaceX.
    QRect place(const QSize &size, int spaceX);

    // From the rectangle's top down to the bottom margin below the current line.
    int height() const;

private:
    QRect m_rect;
    QRect m_area;
    int m_bottomMargin = 0;
    int m_x = 0;
    int m_y = 0;
    int m_lineHeight = 0;
};
