#pragma once

#include <QList>

// Resampling of parameter curves. Any thread.
class QListHelper
{
public:
    // count + 1 values sampling the list evenly, both ends included: the first element,
    // linear blends between neighbours, then the last element. A count of 0 or less gives
    // the last element alone, a single element repeats, an empty list gives an empty list.
    static QList<float> scale(const QList<float> &list, int count);
    // As above with the step blend of MathUtils::FloorLerp.
    static QList<bool> scale(const QList<bool> &list, int count);
};
