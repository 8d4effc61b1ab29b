#pragma once

#include <QList>
#include <QPointF>

#include <functional>

#include "Base/Utils/Range/RangeF.h"
#include "Component/Project/Pattern/Anchor.h"

class AnchorChangeInfo;

// Called by a group that grew at one of its ends with the span (ticks) it now newly covers
// and the change list of the edit; the owning AnchorGroups clears drawn user pitch there.
using AnchorCallback
    = std::function<void(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes)>;

// One run of pitch anchors, kept in ascending position order by the editing operations
// (constructors take the order given). Two or more anchors define a monotone Hermite curve
// from the first to the last anchor. A non-null change list receives one heap record per
// change (owned by the list's holder); a null list records nothing and calls no callback.
// The group index arguments only go into the records. Bad indexes and the ends of an empty
// group are asserted and answered with neutral values. GUI thread only.
class AnchorGroup
{
public:
    AnchorGroup(const AnchorUIInfo &anchor, AnchorCallback callback);
    AnchorGroup(const QList<AnchorUIInfo> &anchors, AnchorCallback callback);
    // All unselected.
    AnchorGroup(const QList<AnchorInfo> &anchors, AnchorCallback callback);

    long long size() const { return m_anchors.size(); }
    bool isEmpty() const { return m_anchors.isEmpty(); }
    // Ends of the group; 0.0 for an empty group.
    double startPos() const;
    double endPos() const;
    double startValue() const;
    double endValue() const;
    // (first position, last position); (-1, -1) when empty.
    RangeF range() const;

    const Anchor &at(long long index) const;
    Anchor &operator[](long long index);

    QList<AnchorUIInfo> uiinfo() const;
    QList<AnchorInfo> info() const;
    // (position, pitch) of every anchor, in order.
    QList<QPointF> points() const;
    // The group's curve at ascending positions (flat beyond its ends).
    QList<double> sample(const QList<double> &positions) const;

    QList<long long> selectedAnchorIndexs() const;
    // Index of the anchor within 5 ticks of point.x(), else the complement of the index
    // where an anchor at point.x() would be inserted.
    long long raycast(const QPointF &point) const;

    // Inserts by position, or meets the anchor within 5 ticks: replace swaps it for anchor,
    // otherwise it stays and the complement of its index is returned. A selected anchor
    // selects the anchor it lands on; a replacing anchor inherits the old selection.
    long long insert(const AnchorUIInfo &anchor, bool replace, long long groupIndex, bool notify,
        QList<AnchorChangeInfo *> *changes);
    // notify: call the callback (with a list only) when the group grew at an end.
    void insertAt(long long index, const AnchorUIInfo &anchor, long long groupIndex, bool notify,
        QList<AnchorChangeInfo *> *changes);
    void removeAt(long long index, long long groupIndex, QList<AnchorChangeInfo *> *changes);

    const AnchorCallback &callback() const { return m_callback; }
    // Stable identity of this group object, unique among the groups made in this process
    // (copies of a group keep it).
    quint64 serial() const { return m_serial; }

    bool operator==(const AnchorGroup &other) const { return m_anchors == other.m_anchors; }
    bool operator!=(const AnchorGroup &other) const { return !(*this == other); }

private:
    static quint64 nextSerial();
    // The record span around index: anchors two before to two after, clipped.
    RangeF neighbourRange(long long index) const;
    bool indexValid(long long index) const { return index >= 0 && index < m_anchors.size(); }

    QList<Anchor> m_anchors;
    AnchorCallback m_callback;
    quint64 m_serial = 0;
};
