#pragma once

#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QtGlobal>

namespace RIRAudioGraphModelUtils {

// The engine's id of one audio segment; 0 is null. Any thread.
class SegmentIdentifier
{
public:
    SegmentIdentifier() = default;
    explicit SegmentIdentifier(qint64 id)
        : m_id(id)
    { }

    qint64 id() const { return m_id; }
    bool isNull() const { return m_id == 0; }
    bool operator==(const SegmentIdentifier &other) const { return m_id == other.m_id; }
    bool operator!=(const SegmentIdentifier &other) const { return m_id != other.m_id; }

private:
    qint64 m_id = 0;
};

QDebug operator<<(QDebug debug, const SegmentIdentifier &identifier);

// One gain point of a segment: seconds from the segment's start, gain read clamped to
// 0..1, kind 1 = linear towards the next point.
struct SegmentAutomationPoint
{
    double time = 0;
    float value = 1.0f;
    int kind = 1;
};

// A segment's gain points ordered by time. Any thread.
class SegmentAutomationPointMap
{
public:
    // Keeps the order by time; a point at an equal time goes after the ones there.
    void insert(const SegmentAutomationPoint &point);
    const QList<SegmentAutomationPoint> &points() const { return m_points; }

private:
    QList<SegmentAutomationPoint> m_points;
};

} // namespace RIRAudioGraphModelUtils

Q_DECLARE_METATYPE(RIRAudioGraphModelUtils::SegmentIdentifier)
