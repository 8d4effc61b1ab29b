/*
 * Draws the mirrored scroll bar's handle as a rounded bar with a lighter rim. setLength supplies
 * the two lengths, and handleSpan scales the handle's ends from view to track pixels for the
 * paint.
 */
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeHScrollBar.h"

#include <QPainter>
#include <QPainterPath>

RecipeHScrollBar::RecipeHScrollBar(QScrollBar *scrollBar)
    : FakeScrollBar(scrollBar)
{ }

void RecipeHScrollBar::setLength(double barLength, double viewLength)
{
    m_barLength = barLength;
    m_viewLength = viewLength;
    update();
}

std::pair<double, double> RecipeHScrollBar::handleSpan() const
{
    // A view without width has no visible part to show.
    if (m_viewLength <= 0)
        return {0.0, 0.0};
    // With a track of 300 and a view of 400 the scale is 0.75, so a handle from 100 to 200 is
    // drawn from 75 to 150.
    const double scale = m_barLength / m_viewLength;
    return {min(m_viewLength) * scale, max(m_viewLength) * scale};
}

void RecipeHScrollBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const auto [lo, hi] = handleSpan();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(lo, 0, hi - lo, 8), 4, 4);
    painter.fillPath(outer, QColor(QStringLiteral("#454649")));
    QPainterPath inner;
    // Inset by 1 px on each side, which leaves the outer shape visible as the rim.
    inner.addRoundedRect(QRectF(lo + 1, 1, hi - lo - 2, 6), 3, 3);
    painter.fillPath(inner, QColor(QStringLiteral("#1B1D22")));
}
