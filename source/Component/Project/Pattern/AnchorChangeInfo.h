#pragma once

#include <QList>

#include <functional>

#include "Base/Utils/Range/RangeF.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/AnchorIndex.h"
#include "Component/Project/Pattern/AnchorInfo.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"

class AnchorGroups;

// Undo records of anchor edits, one per elementary change, heap objects owned by the holder
// of the change list. range() is the span of pattern ticks whose pitch the change can
// alter, (-1, -1) for none. Indexes are those at the moment of the change, so a list is
// replayed in strict order (AnchorChangeReplay). GUI thread only.
class AnchorChangeInfo
{
public:
    virtual ~AnchorChangeInfo() = default;
    virtual int type() const = 0;
    virtual RangeF range() const = 0;
};

// Base of the records that carry their own range.
class AnchorRangedChangeInfo : public AnchorChangeInfo
{
public:
    explicit AnchorRangedChangeInfo(const RangeF &range)
        : m_range(range)
    { }
    RangeF range() const override { return m_range; }

private:
    RangeF m_range;
};

class AnchorChangePointInfo : public AnchorRangedChangeInfo
{
public:
    explicit AnchorChangePointInfo(const RangeF &range)
        : AnchorRangedChangeInfo(range)
    { }
    int type() const override { return 0; }

    AnchorIndex index {0, 0};
    AnchorInfo before;
    AnchorInfo after;
};

// Insertion (type 1) or deletion (type 2) of one anchor: the same data, replayed in
// opposite directions.
class AnchorPointEditInfo : public AnchorRangedChangeInfo
{
public:
    explicit AnchorPointEditInfo(const RangeF &range)
        : AnchorRangedChangeInfo(range)
    { }

    long long groupIndex = 0;
    long long pointIndex = 0;
    AnchorUIInfo anchor;
};

template <int Type>
class AnchorPointEditRecord final : public AnchorPointEditInfo
{
public:
    explicit AnchorPointEditRecord(const RangeF &range)
        : AnchorPointEditInfo(range)
    { }
    int type() const override { return Type; }
};

using AnchorInsertPointInfo = AnchorPointEditRecord<1>;
using AnchorDeletePointInfo = AnchorPointEditRecord<2>;

// Insertion (type 3) or deletion (type 4) of a whole group, likewise.
class AnchorGroupEditInfo : public AnchorRangedChangeInfo
{
public:
    explicit AnchorGroupEditInfo(const RangeF &range)
        : AnchorRangedChangeInfo(range)
    { }

    long long groupIndex = 0;
    QList<AnchorUIInfo> points;
};

template <int Type>
class AnchorGroupEditRecord final : public AnchorGroupEditInfo
{
public:
    explicit AnchorGroupEditRecord(const RangeF &range)
        : AnchorGroupEditInfo(range)
    { }
    int type() const override { return Type; }
};

using AnchorInsertGroupInfo = AnchorGroupEditRecord<3>;
using AnchorDeleteGroupInfo = AnchorGroupEditRecord<4>;

class AnchorSelectInfo : public AnchorChangeInfo
{
public:
    AnchorSelectInfo(const AnchorIndex &index, bool selected)
        : index(index)
        , selected(selected)
    { }
    int type() const override { return 7; }
    RangeF range() const override { return RangeF(-1, -1); }

    AnchorIndex index;
    // The selection after the change.
    bool selected = false;
};

// Records that apply themselves.
class AnchorParamDeleteInfo : public AnchorChangeInfo
{
public:
    // Clears again what was cleared.
    virtual void redo() = 0;
    // Writes back what was cleared.
    virtual void undo() = 0;
};

// A deletion of a masked layer range; writer and clearer are copies of the recording set's,
// so the record outlives a reassignment of that set.
template <typename Param>
class AnchorParameterDeleteInfo : public AnchorParamDeleteInfo
{
public:
    AnchorParameterDeleteInfo(const Param &segment, std::function<void(const Param &)> writer,
        std::function<void(int, int)> clearer)
        : segment(segment)
        , writer(std::move(writer))
        , clearer(std::move(clearer))
    { }
    int type() const override { return 5; }
    RangeF range() const override { return RangeF(segment.start(), segment.end()); }
    void redo() override
    {
        if (clearer)
            clearer(segment.start(), segment.end() - 1);
    }
    void undo() override
    {
        if (writer)
            writer(Param(segment));
    }

    Param segment;
    std::function<void(const Param &)> writer;
    std::function<void(int, int)> clearer;
};

// Applies a change list to the groups that recorded it, with null lists: undo backwards,
// redo forwards. User pitch changes only through the list's own deletion records.
class AnchorChangeReplay
{
public:
    static void undo(AnchorGroups &groups, const QList<AnchorChangeInfo *> &changes);
    static void redo(AnchorGroups &groups, const QList<AnchorChangeInfo *> &changes);

private:
    static void apply(AnchorGroups &groups, AnchorChangeInfo *change, bool forward);
};
