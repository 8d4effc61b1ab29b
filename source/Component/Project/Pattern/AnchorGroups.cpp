/*
 * Holds the ordered groups of a pattern and carries edits down to them, adding whole-group records
 * and clearing drawn user pitch under new curve spans. A single anchor is placed by raycast: a hit
 * is passed on to that AnchorGroup, a miss becomes a new group at the complemented index. When a
 * group grows at an end, its callback comes back to deleteUser, which appends to the list of the
 * running edit. Structural records enter the list before the user pitch records they cause, so
 * undo restores the pitch first. The callbacks point at this very set, so copies build their
 * groups anew.
 */
#include "Component/Project/Pattern/AnchorGroups.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"

namespace {

constexpr double kHitTolerance = 5.0;

// Handed out for bad indexes so that callers never touch memory outside the list.
AnchorGroup &scratchGroup()
{
    static AnchorGroup group {QList<AnchorUIInfo> {}, AnchorCallback {}};
    // A fresh group each time, so anchors added through an earlier bad lookup are gone; it has no
    // callback and cannot reach a set's user pitch.
    group = AnchorGroup {QList<AnchorUIInfo> {}, AnchorCallback {}};
    return group;
}

Anchor &scratchAnchor()
{
    static Anchor anchor;
    anchor = Anchor();
    return anchor;
}

} // namespace

AnchorGroups::AnchorGroups() = default;

AnchorGroups::AnchorGroups(const QList<QList<AnchorUIInfo>> &groups, ParamReader reader,
    ParamWriter writer, ParamClearer clearer)
    : m_reader(std::move(reader))
    , m_writer(std::move(writer))
    , m_clearer(std::move(clearer))
{
    appendGroups(groups);
}

AnchorGroups::AnchorGroups(const QList<QList<AnchorInfo>> &groups, ParamReader reader,
    ParamWriter writer, ParamClearer clearer)
    : m_reader(std::move(reader))
    , m_writer(std::move(writer))
    , m_clearer(std::move(clearer))
{
    appendGroups(groups);
}

AnchorGroups::AnchorGroups(const AnchorGroups &other)
    : m_reader(other.m_reader)
    , m_writer(other.m_writer)
    , m_clearer(other.m_clearer)
{
    // Copying m_groups directly would keep callbacks bound to other. The rebuilt groups get new
    // serials, so a serial taken from other finds nothing here.
    appendGroups(other.uiinfo());
}

AnchorGroups &AnchorGroups::operator=(const AnchorGroups &other)
{
    // Without this early return a self-assignment would rebuild the groups and change their
    // serials.
    if (this == &other)
        return *this;
    // Taken first: other's groups carry other's callback, ours must call this set.
    const QList<QList<AnchorUIInfo>> groups = other.uiinfo();
    m_reader = other.m_reader;
    m_writer = other.m_writer;
    m_clearer = other.m_clearer;
    m_groups.clear();
    appendGroups(groups);
    return *this;
}

template <typename Info>
void AnchorGroups::appendGroups(const QList<QList<Info>> &groups)
{
    for (const QList<Info> &points : groups) {
        if (!points.isEmpty())
            m_groups.append(AnchorGroup(points, callback()));
    }
}

QList<QList<AnchorUIInfo>> AnchorGroups::uiinfo() const
{
    QList<QList<AnchorUIInfo>> result;
    result.reserve(m_groups.size());
    for (const AnchorGroup &group : m_groups)
        result.append(group.uiinfo());
    return result;
}

QList<QList<AnchorInfo>> AnchorGroups::info() const
{
    QList<QList<AnchorInfo>> result;
    result.reserve(m_groups.size());
    for (const AnchorGroup &group : m_groups)
        result.append(group.info());
    return result;
}

void AnchorGroups::clear()
{
    m_groups.clear();
}

AnchorCallback AnchorGroups::callback()
{
    return [this](double fromTick, double toTick, QList<AnchorChangeInfo *> *changes) {
        deleteUser(fromTick, toTick, changes);
    };
}

const AnchorGroup &AnchorGroups::at(long long groupIndex) const
{
    A_ASSERT(groupIndexValid(groupIndex));
    return groupIndexValid(groupIndex) ? m_groups.at(groupIndex) : scratchGroup();
}

AnchorGroup &AnchorGroups::operator[](long long groupIndex)
{
    A_ASSERT(groupIndexValid(groupIndex));
    return groupIndexValid(groupIndex) ? m_groups[groupIndex] : scratchGroup();
}

const Anchor &AnchorGroups::at(const AnchorIndex &index) const
{
    A_ASSERT(indexLegal(index));
    return indexLegal(index) ? m_groups.at(index.groupIndex).at(index.pointIndex) : scratchAnchor();
}

Anchor &AnchorGroups::operator[](const AnchorIndex &index)
{
    A_ASSERT(indexLegal(index));
    return indexLegal(index) ? m_groups[index.groupIndex][index.pointIndex] : scratchAnchor();
}

bool AnchorGroups::indexLegal(const AnchorIndex &index) const
{
    return !index.invalid() && index.groupIndex < m_groups.size()
        && index.pointIndex < m_groups.at(index.groupIndex).size();
}

AnchorIndex AnchorGroups::raycast(double x, double tolerance) const
{
    for (long long i = 0; i < m_groups.size(); ++i) {
        const AnchorGroup &group = m_groups.at(i);
        // Groups left behind by x are skipped and the first one remaining decides, so a spot
        // within reach of two groups belongs to the lower. With tolerance 5, one group ending at
        // 100 and the next starting at 108, x = 104 hits the end of the first.
        if (group.isEmpty() || x > group.endPos() + tolerance)
            continue;
        if (x < group.startPos() - tolerance)
            return AnchorIndex(~i, -1);
        for (long long j = 0; j < group.size(); ++j) {
            const double pos = group.at(j).pos();
            // x is within reach of the last anchor or before it, so the loop returns there at the
            // latest. Anchors at 0 and 100 with x = 50 and tolerance 5 give point index ~1 = -2.
            if (x <= pos + tolerance)
                return AnchorIndex(i, x >= pos - tolerance ? j : ~j);
        }
    }
    return AnchorIndex(~static_cast<long long>(m_groups.size()), -1);
}

long long AnchorGroups::raycastGroup(double x, double tolerance) const
{
    return raycast(x, tolerance).groupIndex;
}

RangeF AnchorGroups::extendRange(long long groupIndex) const
{
    // Without a lower neighbour the range starts at tick 0, without an upper one it ends at the
    // largest float. An index equal to size() gives the room after the last group.
    const double start = groupIndex <= 0 || groupIndex - 1 >= m_groups.size()
        ? 0.0
        : m_groups.at(groupIndex - 1).endPos();
    const double end = groupIndex + 1 >= m_groups.size() || groupIndex + 1 < 0
        ? double(std::numeric_limits<float>::max())
        : m_groups.at(groupIndex + 1).startPos();
    return RangeF(start, end);
}

AnchorIndex AnchorGroups::indexOf(const Anchor &anchor) const
{
    for (long long i = 0; i < m_groups.size(); ++i) {
        const AnchorGroup &group = m_groups.at(i);
        for (long long j = 0; j < group.size(); ++j) {
            if (group.at(j) == anchor)
                return AnchorIndex(i, j);
        }
    }
    return AnchorIndex(-1, -1);
}

long long AnchorGroups::indexOfSerial(quint64 serial) const
{
    for (long long i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).serial() == serial)
            return i;
    }
    return -1;
}

QList<AnchorIndex> AnchorGroups::selectedAnchorIndexs() const
{
    QList<AnchorIndex> result;
    for (long long i = 0; i < m_groups.size(); ++i) {
        for (const long long j : m_groups.at(i).selectedAnchorIndexs())
            result.append(AnchorIndex(i, j));
    }
    return result;
}

QList<long long> AnchorGroups::selectedGroupIndexs() const
{
    QList<long long> result;
    for (const AnchorIndex &index : selectedAnchorIndexs()) {
        // Comparing with the last entry is enough to drop duplicates, because the indexes come
        // sorted by group.
        if (result.isEmpty() || result.last() != index.groupIndex)
            result.append(index.groupIndex);
    }
    return result;
}

QList<long long> AnchorGroups::linkGroupIndexs(double x) const
{
    QList<long long> result;
    const QList<long long> selected = selectedGroupIndexs();
    if (selected.isEmpty())
        return result;
    const AnchorIndex hit = raycast(x, kHitTolerance);
    const long long g = hit.groupIndex;
    const long long p = hit.pointIndex;
    if (g < 0) {
        const long long next = ~g;
        // No bounds check is needed: next - 1 is -1 before the first group and next is size()
        // after the last, and neither can be among the selected indexes.
        if (selected.contains(next - 1))
            result.append(next - 1);
        if (selected.contains(next))
            result.append(next);
        return result;
    }
    result.append(g);
    if (p < 0)
        return result;
    // Only an end anchor can bridge to a neighbour. A one-anchor group passes both tests and may
    // yield g - 1, g, g + 1, still ascending.
    if (p == 0 && selected.contains(g - 1))
        result.prepend(g - 1);
    if (p == m_groups.at(g).size() - 1 && selected.contains(g + 1))
        result.append(g + 1);
    return result;
}

AnchorIndex AnchorGroups::insert(
    const AnchorUIInfo &anchor, bool replace, bool notify, QList<AnchorChangeInfo *> *changes)
{
    const long long g = raycastGroup(anchor.pos, kHitTolerance);
    // When the anchor is merged into an existing one, the returned point index is a complement and
    // cannot be used for a lookup as it stands.
    if (g >= 0)
        return AnchorIndex(g, m_groups[g].insert(anchor, replace, g, notify, changes));
    // A one-anchor group has no inner ticks, so clearing user pitch would do nothing.
    insertAt(~g, {anchor}, notify, changes);
    return AnchorIndex(~g, 0);
}

long long AnchorGroups::insert(
    const QList<AnchorUIInfo> &points, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(!points.isEmpty());
    if (points.isEmpty())
        return -1;
    const double x = points.first().pos;
    long long k = m_groups.size();
    // Walks down from the end. With groups starting at 0, 100 and 200, x = 100 stops at k = 2,
    // behind the group with the same start.
    while (k > 0 && x < m_groups.at(k - 1).startPos())
        --k;
    insertAt(k, points, true, changes);
    return k;
}

void AnchorGroups::insertAt(long long groupIndex, const QList<AnchorUIInfo> &points, bool clearUser,
    QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(groupIndex >= 0 && groupIndex <= m_groups.size());
    if (groupIndex < 0 || groupIndex > m_groups.size())
        return;
    m_groups.insert(groupIndex, AnchorGroup(points, callback()));
    if (!changes)
        return;
    const AnchorGroup &group = m_groups.at(groupIndex);
    auto *record = new AnchorInsertGroupInfo(group.range());
    record->groupIndex = groupIndex;
    record->points = points;
    changes->append(record);
    if (clearUser && !group.isEmpty())
        deleteUser(group.startPos(), group.endPos(), changes);
}

void AnchorGroups::insertTo(long long groupIndex, bool replace, const QList<AnchorUIInfo> &points,
    QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(groupIndexValid(groupIndex));
    if (!groupIndexValid(groupIndex))
        return;
    for (const AnchorUIInfo &anchor : points)
        m_groups[groupIndex].insert(anchor, replace, groupIndex, true, changes);
}

void AnchorGroups::appendTo(
    long long groupIndex, const QList<AnchorUIInfo> &points, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(groupIndexValid(groupIndex));
    if (!groupIndexValid(groupIndex))
        return;
    AnchorGroup &group = m_groups[groupIndex];
    // size() is read anew for each point, so the points keep their order. Their positions must lie
    // beyond the group's end, or the ascending order breaks.
    for (const AnchorUIInfo &anchor : points)
        group.insertAt(group.size(), anchor, groupIndex, false, changes);
}

void AnchorGroups::connectNearGroup(long long groupIndex, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(groupIndexValid(groupIndex) && groupIndexValid(groupIndex + 1));
    if (!groupIndexValid(groupIndex) || !groupIndexValid(groupIndex + 1))
        return;
    // Copied first, because the removal destroys the group. Joining a two-anchor group records one
    // group deletion and two point insertions; user pitch in the gap stays as it is.
    const QList<AnchorUIInfo> points = m_groups.at(groupIndex + 1).uiinfo();
    removeAt(groupIndex + 1, changes);
    appendTo(groupIndex, points, changes);
}

void AnchorGroups::removeAt(long long groupIndex, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(groupIndexValid(groupIndex));
    if (!groupIndexValid(groupIndex))
        return;
    if (changes) {
        const AnchorGroup &group = m_groups.at(groupIndex);
        auto *record = new AnchorDeleteGroupInfo(group.range());
        record->groupIndex = groupIndex;
        record->points = group.uiinfo();
        changes->append(record);
    }
    m_groups.removeAt(groupIndex);
}

void AnchorGroups::removeAt(const AnchorIndex &index, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(indexLegal(index));
    if (!indexLegal(index))
        return;
    AnchorGroup &group = m_groups[index.groupIndex];
    group.removeAt(index.pointIndex, index.groupIndex, changes);
    // Replay of a point deletion removes just the anchor, so dropping the emptied group needs a
    // record of its own, with no points. Undo first inserts an empty group and then fills it.
    if (group.isEmpty())
        removeAt(index.groupIndex, changes);
}

void AnchorGroups::deleteUser(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes)
{
    if (!m_clearer)
        return;
    int first = int(std::ceil(fromTick));
    // For whole ticks both ends are left out: 10 to 20 gives first = 11 after the step below and
    // last = 19, while 10 to 11 has nothing inside and returns.
    const int last = int(toTick) - 1;
    if (last <= first)
        return;
    ++first;
    if (changes) {
        // Without reader and writer the record could not bring the pitch back: clear nothing.
        A_ASSERT(m_reader && m_writer);
        if (!m_reader || !m_writer)
            return;
        // The reader runs before the clearing below, so the record holds the pitch as it was. With
        // a null list the clearing goes ahead unrecorded.
        changes->append(new AnchorParameterDeleteInfo<MetaRealParamInfo>(
            m_reader(first, last), m_writer, m_clearer));
    }
    m_clearer(first, last);
}
