/*
 * Handles ranges whose values carry a set flag, moving value and flag together through overlaying
 * and resampling. Results go back through the constructor, which keeps both lists equally long.
 */
#include "Component/Project/MetaRealParamInfo.h"

#include <algorithm>

#include "Base/Core/QList/QListHelper.h"

MetaRealParamInfo::MetaRealParamInfo(const DataParamInfo &segment, const QList<bool> &mask)
    : m_start(segment.offset)
    , m_data(segment.values)
    , m_mask(mask)
{
    // coverBy reads the mask with the indexes of the values, so a shorter mask would be read past
    // its end; three values with the mask {true} become {true, false, false}.
    m_mask.resize(m_data.size(), false);
}

int MetaRealParamInfo::end() const
{
    return m_start + static_cast<int>(m_data.size());
}

MetaRealParamInfo MetaRealParamInfo::coverBy(const MetaRealParamInfo &other) const
{
    const int start = std::min(m_start, other.m_start);
    const int stop = std::max(end(), other.end());
    const qsizetype count = std::max(stop - start, 0);
    QList<float> data(count, 0.0f);
    QList<bool> mask(count, false);
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        data[m_start - start + i] = m_data.at(i);
        mask[m_start - start + i] = m_mask.at(i);
    }
    // Running second makes other win, and copying its false flags too lets it clear ticks that
    // were set here.
    for (qsizetype i = 0; i < other.m_data.size(); ++i) {
        data[other.m_start - start + i] = other.m_data.at(i);
        mask[other.m_start - start + i] = other.m_mask.at(i);
    }
    return MetaRealParamInfo(DataParamInfo(start, data), mask);
}

MetaRealParamInfo MetaRealParamInfo::scaleTo(int newStart, int newEnd) const
{
    const int count = newEnd - newStart;
    return MetaRealParamInfo(DataParamInfo(newStart, QListHelper::scale(m_data, count)),
        QListHelper::scale(m_mask, count));
}
