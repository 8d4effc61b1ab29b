/*
 * Converts curves between sparse segments and dense lists with one value per tick, and copies
 * whole records. Both merge forms share layOut and both split forms share splitRuns, differing in
 * how a tick counts as set: by a flag or by being unequal to a default. Segments are held by
 * shared pointer, so plain copies and the constructor share them, and deepCopy separates them.
 */
#include "Component/Project/ParametersInfo.h"

namespace {

// Lays every segment at its own ticks; later segments overwrite earlier ones.
template <typename Write>
void layOut(const DataParamList &segments, int endIndex, Write write)
{
    for (const auto &segment : segments) {
        if (!segment)
            continue;
        for (qsizetype j = 0; j < segment->values.size(); ++j) {
            // The sum is 64-bit so that a large offset cannot wrap. Ticks are tested one by one,
            // so a segment may stick out at either end: offset -2 with five values writes the last
            // three to indexes 0 to 2.
            const qint64 index = static_cast<qint64>(segment->offset) + j;
            if (index >= 0 && index <= endIndex)
                write(static_cast<qsizetype>(index), segment->values.at(j));
        }
    }
}

// Starts a segment at the first set index after a gap and extends it until the next unset one.
// With default 0, the values {0, 3, 4, 0, 5} give {3, 4} at offset 1 and {5} at offset 4.
template <typename IsSet>
DataParamList splitRuns(const QList<float> &values, IsSet isSet)
{
    DataParamList result;
    std::shared_ptr<DataParamInfo> current;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!isSet(i)) {
            // This only ends the run; the finished segment lives on through the pointer in result.
            current.reset();
            continue;
        }
        if (!current) {
            current = std::make_shared<DataParamInfo>(static_cast<int>(i), QList<float>());
            result.append(current);
        }
        current->values.append(values.at(i));
    }
    return result;
}

} // namespace

ParametersInfo::ParametersInfo(const QList<QList<AnchorInfo>> &anchorGroups,
    const DataParamList &pitchDelta, const DataParamList &energy, const DataParamList &tension,
    const DataParamList &breathiness, const DataParamList &falsetto, const DataParamList &gender,
    const DataParamList &realEnergy, const DataParamList &realTension,
    const DataParamList &realBreathiness, const DataParamList &realFalsetto,
    const DataParamList &vuv)
    : anchorGroups(anchorGroups)
    , pitchDelta(pitchDelta)
    , energy(energy)
    , tension(tension)
    , breathiness(breathiness)
    , falsetto(falsetto)
    , gender(gender)
    , realEnergy(realEnergy)
    , realTension(realTension)
    , realBreathiness(realBreathiness)
    , realFalsetto(realFalsetto)
    , vuv(vuv)
{ }

QList<float> ParametersInfo::mergeParam(
    const DataParamList &segments, float defaultValue, int endIndex)
{
    if (endIndex < 0)
        return {};
    // Widening before adding 1 keeps an endIndex of INT_MAX from overflowing.
    QList<float> result(static_cast<qsizetype>(endIndex) + 1, defaultValue);
    layOut(segments, endIndex, [&](qsizetype index, float value) { result[index] = value; });
    return result;
}

QList<float> ParametersInfo::mergeParam(
    const DataParamList &segments, QList<bool> &mask, int endIndex)
{
    // Cleared ahead of the early return, so an empty curve never comes back with the flags of an
    // earlier call.
    mask.clear();
    if (endIndex < 0)
        return {};
    const qsizetype count = static_cast<qsizetype>(endIndex) + 1;
    QList<float> result(count, 0.0f);
    mask = QList<bool>(count, false);
    layOut(segments, endIndex, [&](qsizetype index, float value) {
        result[index] = value;
        // The flag tells a supplied 0.0 from a gap, which holds the same value.
        mask[index] = true;
    });
    return result;
}

DataParamList ParametersInfo::splitParam(const QList<float> &values, const QList<bool> &mask)
{
    return splitRuns(values, [&](qsizetype i) { return i < mask.size() && mask.at(i); });
}

DataParamList ParametersInfo::splitParam(const QList<float> &values, float defaultValue)
{
    // NaN never equals the default, so it stays inside segments.
    return splitRuns(values, [&](qsizetype i) { return !(values.at(i) == defaultValue); });
}

ParametersInfo ParametersInfo::deepCopy() const
{
    ParametersInfo copy = *this;
    // Every segment list has to be named here; one left out would still share its segments with
    // the source. The anchor groups hold their records by value and need no such step.
    for (DataParamList *list : {&copy.pitchDelta, &copy.energy, &copy.tension, &copy.breathiness,
             &copy.falsetto, &copy.gender, &copy.realEnergy, &copy.realTension,
             &copy.realBreathiness, &copy.realFalsetto, &copy.vuv}) {
        for (auto &segment : *list) {
            if (segment)
                segment = std::make_shared<DataParamInfo>(*segment);
        }
    }
    return copy;
}
