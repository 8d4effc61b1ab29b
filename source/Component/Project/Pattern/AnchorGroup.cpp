/*
 * Keeps one run of pitch anchors in ascending position and turns edits into undo records. insert
 * searches with raycast and then works through removeAt and insertAt, so one call can leave a
 * deletion, an insertion and a selection record, in that order. insertAt stores its own record
 * first and then reports growth at an end through the callback, which gets the same list, so
 * records caused by the growth come after the insertion. Searches and ranges rely on the ascending
 * order, which insertAt does not check.
 */
#include "Component/Project/Pattern/AnchorGroup.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Curve/CurveUtils.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"

namespace {

// Hit tolerance on either side of an anchor, in ticks, edges included.
constexpr double kHitTolerance = 5.0;

// Handed out for bad indexes so that callers never touch memory outside the list.
Anchor &scratchAnchor()
{
    // One object shared by all bad lookups, reset on each call so that a value written through an
    // earlier reference does not show up in the next.
    static Anchor anchor;
    anchor = Anchor();
    return anchor;
}

} // namespace

quint64 AnchorGroup::nextSerial()
{
    // Counting starts at 1, so the member default 0 is not the serial of any constructed group.
    static std::atomic<quint64> serial {0};
    return ++serial;
}

AnchorGroup::AnchorGroup(const AnchorUIInfo &anchor, AnchorCallback callback)
    : m_callback(std::move(callback))
    , m_serial(nextSerial())
{
    m_anchors.append(Anchor(anchor));
}

AnchorGroup::AnchorGroup(const QList<AnchorUIInfo> &anchors, AnchorCallback callback)
    : m_callback(std::move(callback))
    , m_serial(nextSerial())
{
    m_anchors.reserve(anchors.size());
    for (const AnchorUIInfo &anchor : anchors)
        m_anchors.append(Anchor(anchor));
}

AnchorGroup::AnchorGroup(const QList<AnchorInfo> &anchors, AnchorCallback callback)
    : m_callback(std::move(callback))
    , m_serial(nextSerial())
{
    m_anchors.reserve(anchors.size());
    for (const AnchorInfo &anchor : anchors)
        m_anchors.append(Anchor(anchor));
}

double AnchorGroup::startPos() const
{
    A_ASSERT(!m_anchors.isEmpty());
    return m_anchors.isEmpty() ? 0.0 : m_anchors.first().pos();
}

double AnchorGroup::endPos() const
{
    A_ASSERT(!m_anchors.isEmpty());
    return m_anchors.isEmpty() ? 0.0 : m_anchors.last().pos();
}

double AnchorGroup::startValue() const
{
    A_ASSERT(!m_anchors.isEmpty());
    return m_anchors.isEmpty() ? 0.0 : m_anchors.first().pitch();
}

double AnchorGroup::endValue() const
{
    A_ASSERT(!m_anchors.isEmpty());
    return m_anchors.isEmpty() ? 0.0 : m_anchors.last().pitch();
}

RangeF AnchorGroup::range() const
{
    if (m_anchors.isEmpty())
        return RangeF(-1, -1);
    return RangeF(m_anchors.first().pos(), m_anchors.last().pos());
}

const Anchor &AnchorGroup::at(long long index) const
{
    A_ASSERT(indexValid(index));
    return indexValid(index) ? m_anchors.at(index) : scratchAnchor();
}

Anchor &AnchorGroup::operator[](long long index)
{
    A_ASSERT(indexValid(index));
    return indexValid(index) ? m_anchors[index] : scratchAnchor();
}

QList<AnchorUIInfo> AnchorGroup::uiinfo() const
{
    QList<AnchorUIInfo> result;
    result.reserve(m_anchors.size());
    for (const Anchor &anchor : m_anchors)
        result.append(anchor.uiinfo());
    return result;
}

QList<AnchorInfo> AnchorGroup::info() const
{
    QList<AnchorInfo> result;
    result.reserve(m_anchors.size());
    for (const Anchor &anchor : m_anchors)
        result.append(anchor.info());
    return result;
}

QList<QPointF> AnchorGroup::points() const
{
    QList<QPointF> result;
    result.reserve(m_anchors.size());
    for (const Anchor &anchor : m_anchors)
        result.append(QPointF(anchor.pos(), anchor.pitch()));
    return result;
}

QList<double> AnchorGroup::sample(const QList<double> &positions) const
{
    return CurveUtils::getMonotonicHermiteSampleAt(points(), positions);
}

QList<long long> AnchorGroup::selectedAnchorIndexs() const
{
    QList<long long> result;
    for (long long i = 0; i < m_anchors.size(); ++i) {
        if (m_anchors.at(i).selected())
            result.append(i);
    }
    return result;
}

long long AnchorGroup::raycast(const QPointF &point) const
{
    const double x = point.x();
    for (long long i = 0; i < m_anchors.size(); ++i) {
        const double pos = m_anchors.at(i).pos();
        // The first anchor not left behind decides, so a tie goes to the lower one: with anchors
        // at 100 and 110, x = 105 gives 0, x = 94 gives ~0 = -1 and x = 116 gives ~2 = -3.
        if (x > pos + kHitTolerance)
            continue;
        return x < pos - kHitTolerance ? ~i : i;
    }
    return ~static_cast<long long>(m_anchors.size());
}

long long AnchorGroup::insert(const AnchorUIInfo &anchor, bool replace, long long groupIndex,
    bool notify, QList<AnchorChangeInfo *> *changes)
{
    const long long hit = raycast(QPointF(anchor.pos, anchor.pitch));
    if (hit < 0) {
        insertAt(~hit, anchor, groupIndex, notify, changes);
        return ~hit;
    }

    // Read before the replacement, because removeAt destroys the old anchor together with its
    // selection.
    const bool wantedSelection = anchor.selected || m_anchors.at(hit).selected();
    // The caller sees a negative value when its anchor was merged into the old one: -1 for anchor
    // 0, -2 for anchor 1.
    long long result = ~hit;
    if (replace) {
        removeAt(hit, groupIndex, changes);
        insertAt(hit, anchor, groupIndex, notify, changes);
        result = hit;
    }
    Anchor &landed = m_anchors[hit];
    // After a replacement this looks at the new anchor's flag, so an inherited selection gets its
    // own record behind the insertion, and undo can step back through both.
    if (landed.selected() != wantedSelection) {
        landed.setSelected(wantedSelection);
        if (changes)
            changes->append(new AnchorSelectInfo(AnchorIndex(groupIndex, hit), wantedSelection));
    }
    return result;
}

void AnchorGroup::insertAt(long long index, const AnchorUIInfo &anchor, long long groupIndex,
    bool notify, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(index >= 0 && index <= m_anchors.size());
    if (index < 0 || index > m_anchors.size())
        return;
    m_anchors.insert(index, Anchor(anchor));
    // Replay passes a null list and leaves here, so it does not clear user pitch a second time.
    if (!changes)
        return;

    auto *record = new AnchorInsertPointInfo(neighbourRange(index));
    record->groupIndex = groupIndex;
    record->pointIndex = index;
    record->anchor = anchor;
    changes->append(record);

    if (!notify)
        return;
    const long long n = m_anchors.size();
    double from = 0.0;
    double to = 0.0;
    // The second anchor turns a single point into a curve, so the whole span is new, whichever
    // side it was added on.
    if (n == 2) {
        from = m_anchors.at(0).pos();
        to = m_anchors.at(1).pos();
    } else if (n >= 3 && index == n - 1) {
        // Reaches 2 ticks back into the span already covered, so no tick is left between.
        from = std::max(m_anchors.at(index - 1).pos() - 2, m_anchors.at(0).pos());
        to = m_anchors.at(index).pos();
    } else if (n >= 3 && index == 0) {
        from = m_anchors.at(0).pos();
        to = std::min(m_anchors.at(1).pos() + 2, m_anchors.at(n - 1).pos());
    } else {
        // A first anchor spans nothing and an inner one adds no ground, so neither is reported.
        return;
    }
    A_ASSERT(m_callback);
    if (m_callback)
        m_callback(from, to, changes);
}

void AnchorGroup::removeAt(
    long long index, long long groupIndex, QList<AnchorChangeInfo *> *changes)
{
    A_ASSERT(indexValid(index));
    if (!indexValid(index))
        return;
    if (changes) {
        auto *record = new AnchorDeletePointInfo(neighbourRange(index));
        record->groupIndex = groupIndex;
        record->pointIndex = index;
        record->anchor = m_anchors.at(index).uiinfo();
        changes->append(record);
    }
    m_anchors.removeAt(index);
}

RangeF AnchorGroup::neighbourRange(long long index) const
{
    const long long last = m_anchors.size() - 1;
    // Among five anchors, index 0 gives anchors 0 to 2, index 2 gives 0 to 4 and index 4 gives 2
    // to 4. The index has to be valid, so the list is not empty here.
    const long long lo = std::max(0LL, index - 2);
    const long long hi = std::min(index + 2, last);
    return RangeF(m_anchors.at(lo).pos(), m_anchors.at(hi).pos());
}
