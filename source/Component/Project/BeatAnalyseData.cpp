/*
 * Compares and resets beat analyses; equality tries identity and list sizes before it walks the
 * elements.
 */
#include "Component/Project/BeatAnalyseData.h"

#include <QtNumeric>

#include <cstring>

bool BeatAnalyseData::ScaleRange::operator==(const ScaleRange &other) const
{
    // qFuzzyCompare is relative, so 0.0 matches nothing but zero: begins of 0.0 and 1e-15 are
    // unequal.
    return scale == other.scale && qFuzzyCompare(begin, other.begin)
        && qFuzzyCompare(end, other.end);
}

bool BeatAnalyseData::operator==(const BeatAnalyseData &other) const
{
    if (this == &other)
        return true;
    if (beatTimes.size() != other.beatTimes.size() || scales.size() != other.scales.size())
        return false;
    for (qsizetype i = 0; i < beatTimes.size(); ++i) {
        const double a = beatTimes.at(i);
        const double b = other.beatTimes.at(i);
        // Compared as bytes, not as numbers: 0.0 and -0.0 differ, while two NaNs with the same
        // bits are equal.
        if (std::memcmp(&a, &b, sizeof(double)) != 0)
            return false;
    }
    return scales == other.scales;
}

bool BeatAnalyseData::isEmpty() const
{
    return beatTimes.isEmpty() && scales.isEmpty();
}

void BeatAnalyseData::clear()
{
    beatTimes.clear();
    scales.clear();
    offset = 0.0;
    length = 0.0;
}
