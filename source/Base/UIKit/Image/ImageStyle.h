#pragma once

#include <QPoint>
#include <Qt>

// Where an icon sits in a painted button. Plain value; any thread.
struct ImageStyle
{
    // Qt alignment flags.
    int alignment = Qt::AlignCenter;
    QPoint offset {0, 0};
};
