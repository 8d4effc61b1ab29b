// The range edits and moves of AnchorGroups: cutting, deleting and covering spans,
// clipped snapshots, and lifting anchors out and putting them back when they move.
#include "Component/Project/Pattern/AnchorGroups.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"

namespace {

constexpr double kHitTolerance = 5.0;

// One requested cut, measured before anything is split. The pitch stays NaN when the tick hits no
// group or is exactly a group's start or end, and NaN marks the cut as skipped.
struct CutPlan
{
    double posTick = 0.0;
    long long groupIndex = -1;
    double pitch = std::numeric_limits<double>::quiet_NaN();
};

} // namespace

// Positions must ascend: plans run last to first, so an earlier plan's index still names the left
// part. With a group 0..30 at index 0 and cuts at 10 and 20, the cut at 20 leaves 0..20 at index 0
// and 20..30 at index 1, and the cut at 10 then splits 0..20.
void AnchorGroups::cut(const QList<double> &positions, QList<AnchorChangeInfo *> *changes)
{
    // Every value comes from the curves before any split, so several cuts in one group
    // all lie on its original curve.
    QList<CutPlan> plans;
    plans.reserve(positions.size());
    for (const double t : positions) {
        CutPlan plan;
        plan.posTick = t;
        plan.groupIndex = raycastGroup(t, 0);
        if (plan.groupIndex >= 0) {
            const AnchorGroup &group = m_groups.at(plan.groupIndex);
            if (t != group.startPos() && t != group.endPos())
                plan.pitch = group.sample({t}).value(0, plan.pitch);
        }
        plans.append(plan);
    }

    // Backwards, so the group indexes of earlier positions stay valid.
    for (auto it = plans.crbegin(); it != plans.crend(); ++it) {
        if (std::isnan(it->pitch))
            continue;
        const long long g = it->groupIndex;
        if (!groupIndexValid(g))
            continue;
        const AnchorUIInfo cutPoint(it->posTick, it->pitch, 0, false);
        QList<AnchorUIInfo> firstHalf;
        QList<AnchorUIInfo> secondHalf {cutPoint};
        // An anchor exactly on the cut tick enters neither half; the cut point, with mode 0 and
        // unselected, replaces it at both new ends.
        for (const AnchorUIInfo &anchor : m_groups.at(g).uiinfo()) {
            if (anchor.pos < it->posTick)
                firstHalf.append(anchor);
            else if (anchor.pos > it->posTick)
                secondHalf.append(anchor);
        }
        firstHalf.append(cutPoint);
        removeAt(g, changes);
        insertAt(g, secondHalf, false, changes);
        insertAt(g, firstHalf, false, changes);
    }
}

// Cutting first turns the range's ends into group borders, so removing whole groups takes exactly
// the inside. For a group 0..30 and the range 10..20 the pieces are 0..10, 10..20 and 20..30, and
// the middle one goes. A reversed range changes nothing.
void AnchorGroups::deleteRange(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes)
{
    if (fromTick > toTick)
        return;
    cut({fromTick, toTick}, changes);
    removeAnchorGroups(fromTick, toTick, changes);
}

void AnchorGroups::removeAnchorGroups(
    double fromTick, double toTick, QList<AnchorChangeInfo *> *changes)
{
    for (long long i = m_groups.size() - 1; i >= 0; --i) {
        const AnchorGroup &group = m_groups.at(i);
        if (group.endPos() > toTick)
            continue;
        // Relies on groups being in ascending order: those before this one start earlier still.
        if (group.startPos() < fromTick)
            break;
        removeAt(i, changes);
    }
}

void AnchorGroups::deleteAnchors(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes)
{
    const RangeF span(fromTick, toTick);
    for (long long i = m_groups.size() - 1; i >= 0; --i) {
        if (m_groups.at(i).endPos() < fromTick)
            break;
        if (m_groups.at(i).startPos() > toTick)
            continue;
        // Downwards, since removing a point shifts those after it. A group can lose its last
        // anchor only at j = 0, after which it is not read again.
        for (long long j = m_groups.at(i).size() - 1; j >= 0; --j) {
            // Single precision, as the editors' hit tests compare.
            if (MathUtils::Raycast(span, float(m_groups.at(i).at(j).pos())))
                removeAt(AnchorIndex(i, j), changes);
        }
    }
}

void AnchorGroups::cover(
    const QList<QList<AnchorUIInfo>> &groups, QList<AnchorChangeInfo *> *changes)
{
    if (groups.isEmpty())
        return;
    A_ASSERT(!groups.first().isEmpty() && !groups.last().isEmpty());
    if (groups.first().isEmpty() || groups.last().isEmpty())
        return;
    const double a = groups.first().first().pos;
    const double b = groups.last().last().pos;
    deleteRange(a, b, changes);
    // The pieces left ending at a and starting at b, if any.
    const long long d = raycastGroup(a, 0);
    const long long c = raycastGroup(b, 0);
    for (const QList<AnchorUIInfo> &points : groups)
        insert(points, changes);
    // Right splice first, so the left join does not shift its index. Each piece's cut
    // point takes the place of the inserted group's end anchor.
    if (c >= 0) {
        // Each inserted list counts as one group, so the right piece has moved from c to k + 1.
        // Covering 10..20 of a lone group 0..30 with one list gives d = 0, c = 1 and k = 1: group
        // 1 drops its anchor at 20 and joins 20..30, then drops its anchor at 10 and joins 0..10.
        const long long k = c + groups.size() - 1;
        if (groupIndexValid(k) && groupIndexValid(k + 1)) {
            m_groups[k].removeAt(m_groups.at(k).size() - 1, k, changes);
            connectNearGroup(k, changes);
        }
    }
    if (d >= 0 && groupIndexValid(d + 1)) {
        m_groups[d + 1].removeAt(0, d + 1, changes);
        connectNearGroup(d, changes);
    }
}

QList<QList<AnchorUIInfo>> AnchorGroups::rangeInfo(double fromTick, double toTick) const
{
    if (m_groups.isEmpty())
        return {};
    // A miss returns the complement of the insertion index, so ~first is the next group to the
    // right and ~last - 1 the one to the left. A range inside the gap before group 2 gives first =
    // 2 and last = 1, and nothing is copied.
    long long first = raycastGroup(fromTick, kHitTolerance);
    if (first < 0)
        first = ~first;
    long long last = raycastGroup(toTick, kHitTolerance);
    if (last < 0)
        last = ~last - 1;

    AnchorGroups clipped;
    for (long long i = first; i <= last; ++i)
        clipped.m_groups.append(AnchorGroup(m_groups.at(i).uiinfo(), clipped.callback()));
    // The tolerance above only gathers candidates; these exact deletions trim the copies. If
    // fromTick lies before the first group, the span is reversed and nothing is trimmed on that
    // side.
    clipped.deleteRange(m_groups.first().startPos(), fromTick, nullptr);
    clipped.deleteRange(toTick, m_groups.last().endPos(), nullptr);
    return clipped.uiinfo();
}

// Returns one bundle per source group, left to right. The indexes must ascend without duplicates:
// removal runs from the back, so each index still names its original anchor when its turn comes.
QList<AnchorGroups::TempAnchorGroup> AnchorGroups::pickUpAnchors(
    const QList<AnchorIndex> &indexes, QList<AnchorChangeInfo *> *changes)
{
    // Built from the last group down; each bundle remembers its group index meanwhile.
    QList<TempAnchorGroup> bundles;
    QList<long long> bundleGroups;
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
        const AnchorIndex &index = *it;
        A_ASSERT(indexLegal(index));
        if (!indexLegal(index))
            continue;
        const AnchorUIInfo anchor = at(index).uiinfo();
        if (bundleGroups.isEmpty() || bundleGroups.last() != index.groupIndex) {
            TempAnchorGroup bundle;
            bundle.remainder = m_groups.at(index.groupIndex).serial();
            bundles.append(bundle);
            bundleGroups.append(index.groupIndex);
        }
        bundles.last().points.prepend(anchor);
        m_groups[index.groupIndex].removeAt(index.pointIndex, index.groupIndex, changes);
    }

    // A group left without anchors is dropped here, and its bundle forgets the remainder because
    // that serial no longer names a group.
    for (long long i = m_groups.size() - 1; i >= 0; --i) {
        if (!m_groups.at(i).isEmpty())
            continue;
        const qsizetype b = bundleGroups.indexOf(i);
        if (b >= 0)
            bundles[b].remainder.reset();
        removeAt(i, changes);
    }

    std::reverse(bundles.begin(), bundles.end());
    return bundles;
}

void AnchorGroups::insertTempGroups(
    QList<TempAnchorGroup> &bundles, bool movedWin, QList<AnchorChangeInfo *> *changes)
{
    for (qsizetype b = 0; b < bundles.size(); ++b) {
        const QList<AnchorUIInfo> points = bundles.at(b).points;
        A_ASSERT(!points.isEmpty());
        if (points.isEmpty())
            continue;
        // Groups meeting this widened span are taken out and later merged into the bundle's new
        // group; points at 100..120 absorb whatever reaches into 95..125.
        const RangeF span(points.first().pos - kHitTolerance, points.last().pos + kHitTolerance);
        QList<QList<AnchorUIInfo>> absorbedPoints;
        QList<quint64> absorbedGroups;
        auto absorb = [&](long long groupIndex) {
            absorbedGroups.append(m_groups.at(groupIndex).serial());
            absorbedPoints.append(m_groups.at(groupIndex).uiinfo());
            removeAt(groupIndex, changes);
        };

        // The remainder rejoins whenever the moved anchors stay between its neighbours.
        if (bundles.at(b).remainder) {
            const long long k = indexOfSerial(*bundles.at(b).remainder);
            if (k >= 0 && MathUtils::Raycast(extendRange(k), span))
                absorb(k);
        }
        for (long long i = m_groups.size() - 1; i >= 0; --i) {
            if (MathUtils::Raycast(m_groups.at(i).range(), span))
                absorb(i);
        }

        const long long h = insert(points, changes);
        if (!groupIndexValid(h))
            continue;
        // Other bundles may name a group absorbed here as their remainder; redirecting them to the
        // merged group lets them still find it.
        const quint64 serial = m_groups.at(h).serial();
        for (TempAnchorGroup &bundle : bundles) {
            if (bundle.remainder && absorbedGroups.contains(*bundle.remainder))
                bundle.remainder = serial;
        }
        for (const QList<AnchorUIInfo> &absorbed : absorbedPoints)
            insertTo(h, !movedWin, absorbed, changes);
    }
}

void AnchorGroups::moveTo(const QList<AnchorIndex> &indexes, bool movedWin, const QPointF &offset,
    QList<AnchorChangeInfo *> *changes)
{
    QList<TempAnchorGroup> bundles = pickUpAnchors(indexes, changes);
    for (TempAnchorGroup &bundle : bundles) {
        for (AnchorUIInfo &anchor : bundle.points) {
            anchor.pos += offset.x();
            anchor.pitch += offset.y();
        }
    }
    // Bundles arrive left to right. Unless the move goes right, the order flips, so for a
    // horizontal move the bundle furthest along is inserted last and absorbs the earlier ones it
    // meets.
    if (offset.x() <= 0)
        std::reverse(bundles.begin(), bundles.end());
    insertTempGroups(bundles, movedWin, changes);
}
