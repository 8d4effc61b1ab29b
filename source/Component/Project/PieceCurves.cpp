/*
 * Turns the JSON of one curve into plain members: the base constructor takes the times and values,
 * and the user curve then adds its intervals. Nothing is refused here; a missing key reads as zero
 * or an empty list.
 */
#include "Component/Project/PieceCurves.h"

#include <QJsonArray>
#include <QVariant>

namespace {

float toFloat(const QJsonValue &value)
{
    return value.toVariant().toFloat();
}

} // namespace

PieceCurve::PieceCurve(const QJsonObject &object)
    : m_startTime(toFloat(object.value(QStringLiteral("start_time"))))
    , m_hopTime(toFloat(object.value(QStringLiteral("hop_time"))))
{
    const QJsonArray values = object.value(QStringLiteral("values")).toArray();
    m_values.reserve(values.size());
    for (const QJsonValue &value : values)
        m_values.append(toFloat(value));
}

PieceInfoUser::PieceInfoUser(const QJsonObject &object)
    : PieceCurve(object)
{
    const QJsonArray intervals = object.value(QStringLiteral("enable_intervals")).toArray();
    m_enableIntervals.reserve(intervals.size());
    for (const QJsonValue &interval : intervals) {
        const QJsonObject range = interval.toObject();
        // Stored as read, neither clipped nor sorted; a missing index becomes 0.
        addEnableIntervals(range.value(QStringLiteral("start_index")).toInt(),
            range.value(QStringLiteral("end_index")).toInt());
    }
}
