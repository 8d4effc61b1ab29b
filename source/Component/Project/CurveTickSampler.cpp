/*
 * Turns a polyline in seconds into one value per whole tick, converting each tick back to seconds
 * and reading the line there.
 */
#include "Component/Project/CurveTickSampler.h"

#include <algorithm>
#include <cmath>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/DataParamInfo.h"

namespace CurveTickSampler {

qint64 tickCount(double firstTick, double lastTick)
{
    // From 1.2 to 4.7 this is 4 - 2 + 1 = 3 ticks (2, 3, 4); from 1.2 to 1.8 it is 1 - 2 + 1 = 0.
    // The clamp covers a reversed span.
    return std::max<qint64>(qint64(std::floor(lastTick)) - qint64(std::ceil(firstTick)) + 1, 0);
}

std::shared_ptr<DataParamInfo> sample(const QList<QPointF> &points, const QList<double> &ticks,
    const std::function<double(double)> &tickToTime)
{
    auto segment = std::make_shared<DataParamInfo>();
    if (points.size() < 2 || ticks.size() != points.size())
        return segment;
    const int start = int(std::ceil(ticks.first()));
    const int end = int(std::floor(ticks.last()));
    segment->offset = start;
    segment->values = QList<float>(tickCount(ticks.first(), ticks.last()), 0.0f);
    for (qsizetype p = 0; p + 1 < points.size(); ++p) {
        const QPointF &a = points.at(p);
        const QPointF &b = points.at(p + 1);
        // Written as a negation so that a NaN time skips the pair too.
        if (!(b.x() > a.x()))
            continue;
        // Clamped to the segment, so k - start stays a valid index. A point exactly on a whole
        // tick belongs to both neighbouring pairs, and the later pair's value stays.
        const int from = std::max(int(std::ceil(ticks.at(p))), start);
        const int to = std::min(int(std::floor(ticks.at(p + 1))), end);
        for (int k = from; k <= to; ++k) {
            const float timeSec = float(tickToTime(k));
            segment->values[k - start] = float(MathUtils::LineValue(a, b, timeSec));
        }
    }
    return segment;
}

} // namespace CurveTickSampler
