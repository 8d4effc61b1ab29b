#pragma once

#include <QDebug>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QtGlobal>

namespace RIRAudioGraphModelUtils {
Q_NAMESPACE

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
    // Not null and still a segment of the audio graph model: false once the segment was
    // removed through the model or its audio context went away.
    bool isValid() const;
    bool operator==(const SegmentIdentifier &other) const { return m_id == other.m_id; }
    bool operator!=(const SegmentIdentifier &other) const { return m_id != other.m_id; }

private:
    qint64 m_id = 0;
};

QDebug operator<<(QDebug debug, const SegmentIdentifier &identifier);

// The level of both channels of a meter. Equal under the relative float comparison.
struct RMSLevel
{
    float left = 0.0f;
    float right = 0.0f;

    bool operator==(const RMSLevel &other) const;
    bool operator!=(const RMSLevel &other) const { return !(*this == other); }
};

QDebug operator<<(QDebug debug, const RMSLevel &level);

// How the gain runs from one automation point to the next.
enum class SegmentAutomationInterpolationMethod : qint32 {
    Nearest = 0,
    Lerp = 1,
};
Q_ENUM_NS(SegmentAutomationInterpolationMethod)

// One gain point of a segment: seconds from the segment's start, linear gain, and the
// SegmentAutomationInterpolationMethod (as its number) towards the next point.
struct SegmentAutomationPoint
{
    double time = 0;
    float value = 1.0f;
    qint32 method = qint32(SegmentAutomationInterpolationMethod::Lerp);
};

// A segment's gain points by time; implicitly shared. Any thread.
class SegmentAutomationPointMap
{
public:
    // A point at exactly the same time replaces the old one.
    void insert(const SegmentAutomationPoint &point);
    // The points in time order.
    QList<SegmentAutomationPoint> points() const { return m_points.values(); }
    bool isEmpty() const { return m_points.isEmpty(); }
    // The gain at t seconds: 1 without points; the nearest end point's value clamped to
    // 0..1 before the first and after the last point; in between as the earlier point's
    // method says.
    float valueAt(double t) const;

private:
    QMap<double, SegmentAutomationPoint> m_points;
};

// The engine decodes into two sample arrays whatever the file's layout (a mono file fills
// both, a larger one keeps its first two): no channel past them can be read.
constexpr int kEngineChannelArrays = 2;

// The engine's linear volume factor of a gain in decibels, computed in double precision.
float linearGainFactor(double gainDb);

} // namespace RIRAudioGraphModelUtils

Q_DECLARE_METATYPE(RIRAudioGraphModelUtils::SegmentIdentifier)
Q_DECLARE_METATYPE(RIRAudioGraphModelUtils::RMSLevel)
