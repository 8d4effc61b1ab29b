#pragma once

#include <QList>
#include <QPointF>

// One stored curve segment: the values of consecutive ticks from offset on (ticks
// relative to the pattern start). Any thread.
struct DataParamInfo
{
    DataParamInfo() = default;
    DataParamInfo(int offset, const QList<float> &values)
        : offset(offset)
        , values(values)
    { }

    // (offset + i, values[i]) per value.
    QList<QPointF> toPairs() const;

    int offset = 0;
    QList<float> values;
};
