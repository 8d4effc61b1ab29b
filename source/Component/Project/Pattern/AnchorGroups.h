#pragma once

#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

#include "Base/Utils/Range/RangeF.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/AnchorGroup.h"
#include "Component/Project/Pattern/AnchorIndex.h"

// The pitch anchor groups of a sing pattern, ascending, non-empty and not overlapping as
// the editing operations keep them (construction takes the lists as given). Three value
// callbacks bind the set to the pattern's user pitch layer, so that a group laid over drawn
// pitch clears it, recorded like any other change. Every edit takes a change list: non-null
// receives one heap record per elementary change (owned by the list's holder), null records
// nothing and leaves user pitch alone. Indexes stay valid until the next insertion or
// removal. Hit tests return the complement of the insertion index for a miss. Broken
// preconditions (bad indexes, empty groups) are asserted and change nothing.
// GUI thread only.
class AnchorGroups
{
public:
    // User pitch over ticks first..last (both included): start, values and mask.
    using ParamReader = std::function<MetaRealParamInfo(int, int)>;
    // Writes values and mask back from the range's start tick.
    using ParamWriter = std::function<void(const MetaRealParamInfo &)>;
    // Clears the mask over ticks first..last (both included).
    using ParamClearer = std::function<void(int, int)>;

    // Anchors lifted out of one group while they move.
    struct TempAnchorGroup
    {
        // Ascending, with selection and mode.
        QList<AnchorUIInfo> points;
        // Serial of the group they came from; none when lifting emptied and removed it.
        std::optional<quint64> remainder;
    };

    // No groups, no callbacks (deleteUser does nothing).
    AnchorGroups();
    // Empty lists are skipped; nothing is sorted or checked.
    AnchorGroups(const QList<QList<AnchorUIInfo>> &groups, ParamReader reader, ParamWriter writer,
        ParamClearer clearer);
    AnchorGroups(const QList<QList<AnchorInfo>> &groups, ParamReader reader, ParamWriter writer,
        ParamClearer clearer);
    // Copies rebuild their groups with their own callback; selections survive.
    AnchorGroups(const AnchorGroups &other);
    AnchorGroups &operator=(const AnchorGroups &other);

    QList<QList<AnchorUIInfo>> uiinfo() const;
    QList<QList<AnchorInfo>> info() const;
    // Removes every group; records nothing, touches no user pitch.
    void clear();
    // Calls this set's deleteUser; given to every group of the set.
    AnchorCallback callback();

    long long size() const { return m_groups.size(); }
    bool isEmpty() const { return m_groups.isEmpty(); }
    const AnchorGroup &at(long long groupIndex) const;
    AnchorGroup &operator[](long long groupIndex);
    const Anchor &at(const AnchorIndex &index) const;
    Anchor &operator[](const AnchorIndex &index);
    bool indexLegal(const AnchorIndex &index) const;

    // (group, point) of the anchor within tolerance of x; (group, ~j) inside a group
    // between anchors j - 1 and j; (~i, -1) in the gap before group i.
    AnchorIndex raycast(double x, double tolerance) const;
    long long raycastGroup(double x, double tolerance) const;
    // Where group i could grow without meeting a neighbour.
    RangeF extendRange(long long groupIndex) const;
    AnchorIndex indexOf(const Anchor &anchor) const;
    // Index of the group with that serial, -1 when it is gone.
    long long indexOfSerial(quint64 serial) const;

    QList<AnchorIndex> selectedAnchorIndexs() const;
    QList<long long> selectedGroupIndexs() const;
    // The groups an anchor placed at x joins, given the selection.
    QList<long long> linkGroupIndexs(double x) const;

    // Into the group within 5 ticks, or as a new one-anchor group in the gap.
    AnchorIndex insert(
        const AnchorUIInfo &anchor, bool replace, bool notify, QList<AnchorChangeInfo *> *changes);
    // A whole new group, after every group starting at or before its first position; user
    // pitch inside it is cleared.
    long long insert(const QList<AnchorUIInfo> &points, QList<AnchorChangeInfo *> *changes);
    void insertAt(long long groupIndex, const QList<AnchorUIInfo> &points, bool clearUser,
        QList<AnchorChangeInfo *> *changes);
    // Each point into group g by position (merging within 5 ticks).
    void insertTo(long long groupIndex, bool replace, const QList<AnchorUIInfo> &points,
        QList<AnchorChangeInfo *> *changes);
    // Appended at the end without position checks or callback.
    void appendTo(long long groupIndex, const QList<AnchorUIInfo> &points,
        QList<AnchorChangeInfo *> *changes);
    // Joins group g + 1 onto the end of group g.
    void connectNearGroup(long long groupIndex, QList<AnchorChangeInfo *> *changes);
    void removeAt(long long groupIndex, QList<AnchorChangeInfo *> *changes);
    // Also removes the group when it becomes empty.
    void removeAt(const AnchorIndex &index, QList<AnchorChangeInfo *> *changes);
    // Clears user pitch on the ticks strictly inside (fromTick, toTick).
    void deleteUser(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes);

    // Range edits. Splits groups at ascending positions with points on their curves.
    void cut(const QList<double> &positions, QList<AnchorChangeInfo *> *changes);
    // Removes what lies between a and b, cutting straddling groups there.
    void deleteRange(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes);
    // Removes whole groups lying between a and b.
    void removeAnchorGroups(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes);
    // Removes the single anchors between a and b (and groups they empty).
    void deleteAnchors(double fromTick, double toTick, QList<AnchorChangeInfo *> *changes);
    // Replaces the span of groups by them, spliced to the cut neighbours.
    void cover(const QList<QList<AnchorUIInfo>> &groups, QList<AnchorChangeInfo *> *changes);
    // Copy of the anchors between a and b, cut there; changes nothing.
    QList<QList<AnchorUIInfo>> rangeInfo(double fromTick, double toTick) const;
    // indexes ascending. Bundles in ascending group order.
    QList<TempAnchorGroup> pickUpAnchors(
        const QList<AnchorIndex> &indexes, QList<AnchorChangeInfo *> *changes);
    // movedWin: a moved anchor stays where it lands on another one.
    void insertTempGroups(
        QList<TempAnchorGroup> &bundles, bool movedWin, QList<AnchorChangeInfo *> *changes);
    void moveTo(const QList<AnchorIndex> &indexes, bool movedWin, const QPointF &offset,
        QList<AnchorChangeInfo *> *changes);

private:
    bool groupIndexValid(long long groupIndex) const
    {
        return groupIndex >= 0 && groupIndex < m_groups.size();
    }
    template <typename Info>
    void appendGroups(const QList<QList<Info>> &groups);

    QList<AnchorGroup> m_groups;
    ParamReader m_reader;
    ParamWriter m_writer;
    ParamClearer m_clearer;
};
