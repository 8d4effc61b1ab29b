/*
 * Combines and resamples value ranges by building new ones; neither operation changes its
 * operands.
 */
#include "Component/Project/MetaParamInfo.h"

#include <algorithm>

#include "Base/Core/QList/QListHelper.h"

MetaParamInfo::MetaParamInfo(const DataParamInfo &segment)
    : m_start(segment.offset)
    , m_data(segment.values)
{ }

int MetaParamInfo::end() const
{
    return m_start + static_cast<int>(m_data.size());
}

MetaParamInfo MetaParamInfo::coverBy(const MetaParamInfo &other) const
{
    const int start = std::min(m_start, other.m_start);
    const int stop = std::max(end(), other.end());
    QList<float> data(std::max(stop - start, 0), 0.0f);
    // Values are placed by their distance from the common start: with this range on ticks 10 to 12
    // and other on 12 to 13, other's first value lands at index 2, replacing this one's last.
    for (qsizetype i = 0; i < m_data.size(); ++i)
        data[m_start - start + i] = m_data.at(i);
    for (qsizetype i = 0; i < other.m_data.size(); ++i)
        data[other.m_start - start + i] = other.m_data.at(i);
    return MetaParamInfo(DataParamInfo(start, data));
}

MetaParamInfo MetaParamInfo::scaleTo(int newStart, int newEnd) const
{
    return MetaParamInfo(DataParamInfo(newStart, QListHelper::scale(m_data, newEnd - newStart)));
}
