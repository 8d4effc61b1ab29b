/*
 * Turns a segment into points: offset 10 with values 1 and 2 gives (10, 1) and (11, 2).
 */
#include "Component/Project/DataParamInfo.h"

QList<QPointF> DataParamInfo::toPairs() const
{
    QList<QPointF> pairs;
    pairs.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        pairs.append(QPointF(static_cast<double>(offset + i), values.at(i)));
    return pairs;
}
