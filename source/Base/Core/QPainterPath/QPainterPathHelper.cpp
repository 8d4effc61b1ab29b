/*
 * Builds rounded rectangles as paths, with one radius for all corners or one for each. The second
 * form walks clockwise from the top left corner.
 */
#include "Base/Core/QPainterPath/QPainterPathHelper.h"

QPainterPath QPainterPathHelper::painterPathOfRoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath QPainterPathHelper::painterPathOfRoundedRect(const QRectF &rect, qreal topLeftRadius,
    qreal topRightRadius, qreal bottomRightRadius, qreal bottomLeftRadius)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    // Written as a negated test so that a NaN size is rejected too.
    if (!(w > 0) || !(h > 0))
        return {};
    const qreal d1 = topLeftRadius * 2;
    const qreal d2 = topRightRadius * 2;
    const qreal d3 = bottomRightRadius * 2;
    const qreal d4 = bottomLeftRadius * 2;

    QPainterPath path;
    if (d1 != 0) {
        path.arcMoveTo(QRectF(x, y, d1, d1), 180);
        // Angles count anticlockwise from three o'clock, so 180 with a sweep of -90 runs from the
        // left edge up to the top edge. Each later arcTo first draws a straight line to its start,
        // which makes the sides.
        path.arcTo(QRectF(x, y, d1, d1), 180, -90);
    } else {
        path.moveTo(x, y);
    }
    if (d2 != 0)
        path.arcTo(QRectF(x + w - d2, y, d2, d2), 90, -90);
    else
        path.lineTo(x + w, y);
    if (d3 != 0)
        path.arcTo(QRectF(x + w - d3, y + h - d3, d3, d3), 0, -90);
    else
        path.lineTo(x + w, y + h);
    if (d4 != 0)
        path.arcTo(QRectF(x, y + h - d4, d4, d4), 270, -90);
    else
        path.lineTo(x, y + h);
    path.closeSubpath();
    // Replaces overlapping parts, such as arcs with large radii, by an outline that does not cross
    // itself.
    return path.simplified();
}
