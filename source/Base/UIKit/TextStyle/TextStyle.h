#pragma once

#include <QFont>
#include <QPoint>
#include <Qt>

// The text part of a painted button's look. Plain value; any thread.
struct TextStyle
{
    QFont font;
    // Qt alignment flags.
    int alignment = Qt::AlignCenter;
    QPoint offset {0, 0};
};
