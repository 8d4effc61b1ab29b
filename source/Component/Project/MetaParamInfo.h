#pragma once

#include <QList>

#include "Component/Project/DataParamInfo.h"

// A range of an envelope-type curve: a start tick and one value per tick from there on.
// A value. GUI thread only.
class MetaParamInfo
{
public:
    MetaParamInfo() = default;
    explicit MetaParamInfo(const DataParamInfo &segment);

    int start() const { return m_start; }
    // One past the last tick.
    int end() const;
    const QList<float> &data() const { return m_data; }

    // This range overlaid by other: spanning both, other's values winning where they meet,
    // 0.0 on ticks that neither covers.
    MetaParamInfo coverBy(const MetaParamInfo &other) const;
    // Resampled to start at newStart with newEnd - newStart + 1 values, keeping the first
    // and last value; a single value is repeated.
    MetaParamInfo scaleTo(int newStart, int newEnd) const;

private:
    int m_start = 0;
    QList<float> m_data;
};
