#pragma once

// Address of one pitch anchor inside an AnchorGroups: group index and point index.
// (-1, -1) stands for no anchor. Ordered by group, then point. Any thread.
struct AnchorIndex
{
    AnchorIndex() = default;
    AnchorIndex(long long groupIndex, long long pointIndex)
        : groupIndex(groupIndex)
        , pointIndex(pointIndex)
    { }

    bool invalid() const { return groupIndex < 0 || pointIndex < 0; }
    bool groupInvalid() const { return groupIndex < 0; }
    bool pointInvalid() const { return pointIndex < 0; }

    bool operator==(const AnchorIndex &other) const
    {
        return groupIndex == other.groupIndex && pointIndex == other.pointIndex;
    }
    bool operator!=(const AnchorIndex &other) const { return !(*this == other); }
    bool operator<(const AnchorIndex &other) const
    {
        return groupIndex != other.groupIndex ? groupIndex < other.groupIndex
                                              : pointIndex < other.pointIndex;
    }
    bool operator>(const AnchorIndex &other) const { return other < *this; }

    long long groupIndex = -1;
    long long pointIndex = -1;
};
