#pragma once

#include <QList>

#include "Component/Project/DataParamInfo.h"

// A range of a masked curve: a start tick, one value per tick and one flag per tick telling
// whether the value is set. A value. GUI thread only.
class MetaRealParamInfo
{
public:
    MetaRealParamInfo() = default;
    // The mask is cut or padded (with false) to the number of values.
    MetaRealParamInfo(const DataParamInfo &segment, const QList<bool> &mask);

    int start() const { return m_start; }
    // One past the last tick.
    int end() const;
    const QList<float> &data() const { return m_data; }
    const QList<bool> &mask() const { return m_mask; }

    // This range overlaid by other: where other lies it replaces this one wholly, unset
    // ticks included; ticks that neither covers are 0.0 and unset.
    MetaRealParamInfo coverBy(const MetaRealParamInfo &other) const;
    // Values and flags resampled to start at newStart with newEnd - newStart + 1 entries.
    MetaRealParamInfo scaleTo(int newStart, int newEnd) const;

private:
    int m_start = 0;
    QList<float> m_data;
    QList<bool> m_mask;
};
