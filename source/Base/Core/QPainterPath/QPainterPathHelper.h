#pragma once

#include <QPainterPath>
#include <QRectF>

// Any thread.
class QPainterPathHelper
{
public:
    // A closed rounded rectangle; the radius in absolute units.
    static QPainterPath painterPathOfRoundedRect(const QRectF &rect, qreal radius);
    // A closed path with its own radius per corner; empty when the rectangle has no area.
    static QPainterPath painterPathOfRoundedRect(const QRectF &rect, qreal topLeftRadius,
        qreal topRightRadius, qreal bottomRightRadius, qreal bottomLeftRadius);
};
