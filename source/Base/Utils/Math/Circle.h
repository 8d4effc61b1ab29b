#pragma once

#include <QPointF>

// A circle for hit tests (MathUtils::Raycast). Any thread.
struct Circle
{
    QPointF center;
    float radius = 0.0f;
};
