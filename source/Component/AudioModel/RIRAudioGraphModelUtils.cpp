#include "Component/AudioModel/RIRAudioGraphModelUtils.h"

#include <QDebugStateSaver>

#include <algorithm>

namespace RIRAudioGraphModelUtils {

QDebug operator<<(QDebug debug, const SegmentIdentifier &identifier)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "SegmentIdentifier(" << identifier.id() << ")";
    return debug;
}

void SegmentAutomationPointMap::insert(const SegmentAutomationPoint &point)
{
    const auto at = std::upper_bound(m_points.begin(), m_points.end(), point,
        [](const SegmentAutomationPoint &a, const SegmentAutomationPoint &b) {
            return a.time < b.time;
        });
    m_points.insert(at, point);
}

} // namespace RIRAudioGraphModelUtils
