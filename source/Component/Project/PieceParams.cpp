/*
 * Turns the evenly spaced values of a curve into timed points, for the whole curve or for each
 * interval by itself.
 */
#include "Component/Project/PieceParams.h"

#include <algorithm>

namespace {

float frameTime(float startTimeSec, float hopTimeSec, qsizetype index)
{
    // Multiplied out from the start rather than summed, so rounding does not build up from frame
    // to frame.
    return startTimeSec + float(index) * hopTimeSec;
}

} // namespace

PiecePoints PieceParams::convertToPair(
    float startTimeSec, float hopTimeSec, const QList<float> &values)
{
    PiecePoints points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({frameTime(startTimeSec, hopTimeSec, i), values[i]});
    return points;
}

QList<PiecePoints> PieceParams::convertToPair(float startTimeSec, float hopTimeSec,
    const QList<float> &values, QList<IntervalStruct> intervals)
{
    QList<PiecePoints> runs;
    runs.reserve(intervals.size());
    const qsizetype last = values.size() - 1;
    for (const IntervalStruct &interval : intervals) {
        PiecePoints points;
        // With 5 values, -2 .. 1 keeps frames 0 and 1; 7 .. 9 would run from 7 to 4, so its run
        // stays empty.
        const qsizetype from = std::max<qsizetype>(interval.startIndex, 0);
        const qsizetype to = std::min<qsizetype>(interval.endIndex, last);
        for (qsizetype i = from; i <= to; ++i)
            points.append({frameTime(startTimeSec, hopTimeSec, i), values[i]});
        runs.append(points);
    }
    return runs;
}
