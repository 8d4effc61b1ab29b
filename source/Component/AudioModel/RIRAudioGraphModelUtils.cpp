/*
 * Compares ids and meter levels, prints them for logs and turns a segment's automation points into
 * a gain. The points sit in a map keyed by time, so inserting keeps them sorted and one search
 * finds both neighbours of a time. Whether a segment is valid is asked of the graph model on each
 * call, not stored.
 */
#include "Component/AudioModel/RIRAudioGraphModelUtils.h"

#include <QDebugStateSaver>
#include <QPointF>

#include <algorithm>
#include <cmath>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"

namespace RIRAudioGraphModelUtils {

namespace {

bool fuzzyFloat(float a, float b)
{
    // The tolerance is relative, 1e-5 of the smaller magnitude: 1.0 matches 1.000005 but not
    // 1.0001. Zero equals only zero, since the right side is then 0.
    return std::abs(a - b) * 100000.f <= std::min(std::abs(a), std::abs(b));
}

bool fuzzyDouble(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

float clampedGain(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

bool SegmentIdentifier::isValid() const
{
    if (isNull())
        return false;
    const RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    return model && model->isSegmentNodeIDValid(m_id);
}

QDebug operator<<(QDebug debug, const SegmentIdentifier &identifier)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "SegmentIdentifier(" << identifier.id() << ")";
    return debug;
}

bool RMSLevel::operator==(const RMSLevel &other) const
{
    return fuzzyFloat(left, other.left) && fuzzyFloat(right, other.right);
}

QDebug operator<<(QDebug debug, const RMSLevel &level)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "RMSLevel(" << level.left << ", " << level.right << ")";
    return debug;
}

void SegmentAutomationPointMap::insert(const SegmentAutomationPoint &point)
{
    m_points.insert(point.time, point);
}

float linearGainFactor(double gainDb)
{
    return float(std::pow(10.0, gainDb / 20.0));
}

float SegmentAutomationPointMap::valueAt(double t) const
{
    if (m_points.isEmpty())
        return 1.0f;
    // The first point at or after t. Past the two end checks below it has a predecessor, so
    // std::prev is valid.
    const auto next = m_points.lowerBound(t);
    if (next == m_points.cbegin())
        return clampedGain(next->value);
    if (next == m_points.cend())
        return clampedGain(std::prev(next)->value);
    if (fuzzyDouble(next->time, t))
        return clampedGain(next->value);
    const SegmentAutomationPoint &previous = *std::prev(next);
    // With points at 1 s and 3 s, t = 2 is a tie and takes the later point's value.
    if (previous.method == qint32(SegmentAutomationInterpolationMethod::Nearest))
        return (next->time - t) <= (t - previous.time) ? next->value : previous.value;
    return float(MathUtils::LineValue(
        QPointF(previous.time, previous.value), QPointF(next->time, next->value), float(t)));
}

} // namespace RIRAudioGraphModelUtils
