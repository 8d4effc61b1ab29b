/*
 * Reads the pattern's parameter layers, which hold one entry per tick counted from the pattern's
 * start. Samplers at times turn seconds into ticks through the project's tempo map and blend the
 * two nearest entries; range getters copy an inclusive span of ticks together with its start. A
 * sampler marks a missing value with NaN, a range with a cleared flag or a fill value. The real
 * and default getters at times multiply values by a clamped envelope factor. The named getters
 * only choose layer, mask, fill and clamp, so a change to the reading itself belongs in the
 * getParam overloads.
 */
#include "Component/Project/Pattern/SingPattern.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/internal/LayerTicks.h"
#include "Component/Project/Project.h"

namespace {

// Means that there is no value. applyEnvelope and coverParam leave out such entries, so a 0 in its
// place would pass for a real value.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The two entries around a fractional index clamped to [0, length - 1].
struct Bracket
{
    int i0;
    int i1;
    // Weight of entry i1; 0 when x falls on a whole index.
    float f;
};

// The length must be at least 1, which is why callers return early on an empty layer. With 10
// entries, x = 2.25 gives 2, 3 and 0.25, x = 12 gives 9, 9 and 0, and x = -3 gives 0, 0 and 0.
Bracket bracket(float x, int length)
{
    // fmax sends a NaN tick (a NaN time) to entry 0. Past 2^24 float(length - 1) may round
    // up to length, so both indexes are clamped again.
    x = std::fmin(std::fmax(x, 0.0f), float(length - 1));
    const int i0 = std::min(int(x), length - 1);
    const int i1 = std::min(int(std::ceil(x)), length - 1);
    return {i0, i1, x - float(i0)};
}

// Entries of the inclusive span start..end. A tick at or beyond +-2^30 is what LayerTicks
// makes of a NaN or endless time: such a span is refused (no entries) rather than allocated.
int spanCount(int start, int end)
{
    const int bound = int(LayerTicks::Bound);
    if (start <= -bound || start >= bound || end <= -bound || end >= bound) {
        QOV_LOG_WARN << "SingPattern::getParam: no range for ticks" << start << "to" << end;
        return 0;
    }
    // Both ticks lie strictly inside the bound, so the count is at most 2^31 - 1 and fits an int.
    // Ticks 10 to 14 make 5 entries; an end before the start makes none.
    return std::max(end - start + 1, 0);
}

float clampFactor(float factor, float lowest, float highest)
{
    // Without this check std::min would return highest for NaN, and a missing factor would become
    // the strongest one.
    if (std::isnan(factor))
        return factor;
    return std::max(lowest, std::min(highest, factor));
}

// Values times the clamped envelope where they are numbers.
QList<float> withEnvelope(QList<float> values, const QList<float> &envelope, float (*clamp)(float))
{
    // The list was taken by value, so the caller's samples stay as they are.
    SingPattern::applyEnvelope(values, envelope, clamp);
    return values;
}

} // namespace

// ---- tempo --------------------------------------------------------------------------------

double SingPattern::tickAt(double seconds) const
{
    // The result is relative to the pattern: project tick 2400 in a pattern that begins at 1920 is
    // 480. It may be negative or lie past the end.
    return Project::instance()->time2Pos(seconds) - double(pos());
}

// Inverse of tickAt: takes a tick relative to the pattern and gives the project time in seconds.
double SingPattern::timeAt(double tick) const
{
    return Project::instance()->pos2Time(double(pos()) + tick);
}

// ---- samplers at times --------------------------------------------------------------------

QList<float> SingPattern::getParam(const QList<float> &layer, const QList<float> &times) const
{
    QList<float> result(times.size(), NaN);
    const int length = int(layer.size());
    if (length == 0) {
        if (!times.isEmpty())
            QOV_LOG_WARN << "SingPattern::getParam: empty layer";
        return result;
    }
    // The project looked up once: per sample its lookup costs more than the tempo map.
    const Project *project = Project::instance();
    const double origin = double(pos());
    for (qsizetype k = 0; k < times.size(); ++k) {
        // The pattern's start is subtracted in double, before narrowing to float. Narrowing the
        // project tick first would lose fractions in a pattern that begins late. Times outside the
        // layer take its first or last entry, not NaN.
        const Bracket b = bracket(float(project->time2Pos(times.at(k)) - origin), length);
        result[k] = MathUtils::LineLerp(layer.at(b.i0), layer.at(b.i1), b.f);
    }
    return result;
}

QList<float> SingPattern::getParam(
    const QList<float> &layer, const QList<bool> &mask, const QList<float> &times) const
{
    QList<float> result(times.size(), NaN);
    // The shorter of the two lists sets the limit, so each index is valid in both.
    const int length = int(std::min(layer.size(), mask.size()));
    if (length == 0)
        return result;
    // The project looked up once: per sample its lookup costs more than the tempo map.
    const Project *project = Project::instance();
    const double origin = double(pos());
    for (qsizetype k = 0; k < times.size(); ++k) {
        const Bracket b = bracket(float(project->time2Pos(times.at(k)) - origin), length);
        if (mask.at(b.i0) && mask.at(b.i1))
            result[k] = MathUtils::LineLerp(layer.at(b.i0), layer.at(b.i1), b.f);
    }
    return result;
}

// Applies the same rule as the masked sampler above: for a layer and mask of equal length, true
// here means that the layer is read there.
QList<bool> SingPattern::getParam(const QList<bool> &mask, const QList<float> &times) const
{
    QList<bool> result(times.size(), false);
    const int length = int(mask.size());
    if (length == 0)
        return result;
    // The project looked up once: per sample its lookup costs more than the tempo map.
    const Project *project = Project::instance();
    const double origin = double(pos());
    for (qsizetype k = 0; k < times.size(); ++k) {
        const Bracket b = bracket(float(project->time2Pos(times.at(k)) - origin), length);
        result[k] = mask.at(b.i0) && mask.at(b.i1);
    }
    return result;
}

// Whole ticks need neither the tempo map nor blending, so one entry and its flag decide. Ticks
// outside the layer are clamped to its ends.
QList<float> SingPattern::getParam(
    const QList<float> &layer, const QList<bool> &mask, const QList<int> &ticks) const
{
    QList<float> result(ticks.size(), NaN);
    const int length = int(std::min(layer.size(), mask.size()));
    if (length == 0)
        return result;
    for (qsizetype k = 0; k < ticks.size(); ++k) {
        const int i0 = bracket(float(ticks.at(k)), length).i0;
        if (mask.at(i0))
            result[k] = layer.at(i0);
    }
    return result;
}

namespace {

// One forward walk of ascending times over the groups: for each group of two or more
// anchors, visit(group, first, ticks) with the index of the first time it covers and the
// pattern-relative ticks of the times it covers (first anchor inclusive, last exclusive).
template <typename Visit>
void walkAnchorTimes(
    const QList<float> &times, const AnchorGroups &groups, double patternPos, const Visit &visit)
{
    const TempoManager *tempo = Project::instance();
    qsizetype k = 0;
    const qsizetype n = times.size();
    // Refilled for each group, so visit has to use the ticks during the call and must not keep the
    // reference.
    QList<double> ticks;
    for (long long g = 0; g < groups.size() && k < n; ++g) {
        const AnchorGroup &group = groups.at(g);
        if (group.size() < 2)
            continue;
        const double tEnd = tempo->pos2Time(patternPos + group.endPos());
        const double tStart = tempo->pos2Time(patternPos + group.startPos());
        // The group lies wholly before the current time; k stays where it is for the next group.
        if (times.at(k) > tEnd)
            continue;
        // Times in front of the group are passed over for good and keep the caller's default.
        // Since k never goes back, both times and groups must be in ascending order.
        while (k < n && times.at(k) < tStart)
            ++k;
        if (k >= n)
            return;
        const qsizetype first = k;
        ticks.clear();
        // The end is exclusive, so a time on a border shared by two groups goes to the later one.
        // For a group over ticks 10 to 30 and times at ticks 0, 10, 20 and 30, first is 1 and the
        // ticks are 10 and 20.
        while (k < n && times.at(k) < tEnd) {
            ticks.append(tempo->time2Pos(times.at(k)) - patternPos);
            ++k;
        }
        if (!ticks.isEmpty())
            visit(group, first, ticks);
    }
}

} // namespace

// Samples the anchor curves. Times between groups, or beside a group of fewer than two anchors,
// stay NaN.
QList<float> SingPattern::getParam(const QList<float> &times, const AnchorGroups &groups) const
{
    QList<float> result(times.size(), NaN);
    walkAnchorTimes(times, groups, double(pos()),
        [&result](const AnchorGroup &group, qsizetype first, const QList<double> &ticks) {
            const QList<double> values = group.sample(ticks);
            for (qsizetype j = 0; j < values.size(); ++j)
                result[first + j] = float(values.at(j));
        });
    return result;
}

// Uses the same walk as the anchor sampler, so the flags mark just the times that are handed to a
// group for sampling.
QList<bool> SingPattern::getAnchorExist(const QList<float> &times, const AnchorGroups &groups) const
{
    QList<bool> result(times.size(), false);
    walkAnchorTimes(times, groups, double(pos()),
        [&result](const AnchorGroup &, qsizetype first, const QList<double> &ticks) {
            for (qsizetype j = 0; j < ticks.size(); ++j)
                result[first + j] = true;
        });
    return result;
}

// The same walk for ticks that are already relative to the pattern, without tempo conversion. They
// must be ascending as well: a group over 10 to 30 answers 9, 10, 29 and 30 with false, true, true
// and false.
QList<bool> SingPattern::getAnchorExist(const QList<int> &ticks, const AnchorGroups &groups) const
{
    QList<bool> result(ticks.size(), false);
    qsizetype k = 0;
    const qsizetype n = ticks.size();
    for (long long g = 0; g < groups.size() && k < n; ++g) {
        const AnchorGroup &group = groups.at(g);
        if (group.size() < 2)
            continue;
        const double end = group.endPos();
        const double start = group.startPos();
        if (ticks.at(k) > end)
            continue;
        while (k < n && ticks.at(k) < start)
            ++k;
        while (k < n && ticks.at(k) < end)
            result[k++] = true;
    }
    return result;
}

// ---- range extraction ---------------------------------------------------------------------

MetaRealParamInfo SingPattern::getParam(
    const QList<float> &layer, int start, int end, const QList<bool> &mask)
{
    // Ticks outside the layer keep 0 and a false flag, so the result has the full requested length
    // even where the layer has no entries.
    const int count = spanCount(start, end);
    QList<float> values(count, 0.0f);
    QList<bool> flags(count, false);
    const int length = int(std::min(layer.size(), mask.size()));
    const int from = std::max(start, 0);
    // With no entries the loop must not run at all, hence the -1: a refused span could otherwise
    // still have ticks inside the layer and write into empty lists.
    const int to = count > 0 ? std::min(end, length - 1) : -1;
    for (int tick = from; tick <= to; ++tick) {
        // Positions count from start, not from 0. For ticks -2 to 3 of a three-entry layer,
        // entries 0 to 2 land at positions 2 to 4 of 6.
        values[tick - start] = layer.at(tick);
        flags[tick - start] = mask.at(tick);
    }
    return MetaRealParamInfo(DataParamInfo(start, values), flags);
}

// Variant for layers without a mask: fill stands in where the layer has no entry, and the result
// does not tell it from a stored value.
MetaParamInfo SingPattern::getParam(const QList<float> &layer, int start, int end, float fill)
{
    const int count = spanCount(start, end);
    QList<float> values(count, fill);
    const int from = std::max(start, 0);
    const int to = count > 0 ? std::min(end, int(layer.size()) - 1) : -1;
    for (int tick = from; tick <= to; ++tick)
        values[tick - start] = layer.at(tick);
    return MetaParamInfo(DataParamInfo(start, values));
}

// Takes seconds and goes on to the tick version, which refuses the span if a time was NaN or
// endless. The results hold whole ticks, not values blended at t1 and t2.
MetaRealParamInfo SingPattern::getParam(
    const QList<float> &layer, float t1, float t2, const QList<bool> &mask) const
{
    return getParam(
        layer, LayerTicks::firstTickOf(tickAt(t1)), LayerTicks::lastTickOf(tickAt(t2)), mask);
}

MetaParamInfo SingPattern::getParam(const QList<float> &layer, float t1, float t2, float fill) const
{
    return getParam(
        layer, LayerTicks::firstTickOf(tickAt(t1)), LayerTicks::lastTickOf(tickAt(t2)), fill);
}

// Lays cover over target wherever cover has a number; target never grows. With 1, 2, 3 below and
// NaN, 5 on top the result is 1, 5, 3, plus a warning for the short cover.
void SingPattern::coverParam(QList<float> &target, const QList<float> &cover)
{
    if (cover.size() < target.size())
        QOV_LOG_WARN << "SingPattern::coverParam: cover shorter than target";
    const qsizetype n = std::min(target.size(), cover.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!std::isnan(cover.at(i)))
            target[i] = cover.at(i);
    }
}

// ---- synthesis-parameter values -------------------------------------------------------------

float SingPattern::clampEnergy(float factor)
{
    // The only one of the four factor ranges that reaches 0, so an energy envelope can silence a
    // value completely.
    return clampFactor(factor, 0.0f, 2.0f);
}

float SingPattern::clampTension(float factor)
{
    return clampFactor(factor, 0.3f, 2.5f);
}

float SingPattern::clampBreathiness(float factor)
{
    return clampFactor(factor, 0.2f, 2.5f);
}

float SingPattern::clampFalsetto(float factor)
{
    return clampFactor(factor, 0.3f, 3.0f);
}

// Works on all values or none: with an empty clamp or a short envelope the list is left unscaled,
// since calling an empty std::function would throw. NaN values stay NaN, and a NaN factor makes
// its value NaN. A value of 0.5 with an energy factor of 3 becomes 0.5 * 2 = 1.
void SingPattern::applyEnvelope(
    QList<float> &values, const QList<float> &envelope, const std::function<float(float)> &clamp)
{
    if (!clamp || envelope.size() < values.size()) {
        QOV_LOG_WARN << "SingPattern::applyEnvelope: missing clamp or short envelope";
        return;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!std::isnan(values.at(i)))
            values[i] = values.at(i) * clamp(envelope.at(i));
    }
}

// The unclamped envelope factor. This layer has no mask, so the result is NaN only where the layer
// is empty or holds NaN itself.
QList<float> SingPattern::getEnergy(const QList<float> &times) const
{
    return getParam(m_energy, times);
}

QList<float> SingPattern::getTension(const QList<float> &times) const
{
    return getParam(m_tension, times);
}

QList<float> SingPattern::getBreathiness(const QList<float> &times) const
{
    return getParam(m_breathiness, times);
}

QList<float> SingPattern::getFalsetto(const QList<float> &times) const
{
    return getParam(m_falsetto, times);
}

// Not a factor like the four above: it has no clamp, and its range getters fill with 0, not 1.
QList<float> SingPattern::getGender(const QList<float> &times) const
{
    return getParam(m_gender, times);
}

// The values under the mask without the envelope, NaN where none are set.
QList<float> SingPattern::getUserEnergy(const QList<float> &times) const
{
    return getParam(m_realEnergy, m_realEnergyMask, times);
}

QList<float> SingPattern::getUserTension(const QList<float> &times) const
{
    return getParam(m_realTension, m_realTensionMask, times);
}

QList<float> SingPattern::getUserBreathiness(const QList<float> &times) const
{
    return getParam(m_realBreathiness, m_realBreathinessMask, times);
}

QList<float> SingPattern::getUserFalsetto(const QList<float> &times) const
{
    return getParam(m_realFalsetto, m_realFalsettoMask, times);
}

// User values times the clamped envelope. Times without a user value stay NaN and are not filled
// from the default layer.
QList<float> SingPattern::getRealEnergy(const QList<float> &times) const
{
    return withEnvelope(getUserEnergy(times), getEnergy(times), clampEnergy);
}

QList<float> SingPattern::getRealTension(const QList<float> &times) const
{
    return withEnvelope(getUserTension(times), getTension(times), clampTension);
}

QList<float> SingPattern::getRealBreathiness(const QList<float> &times) const
{
    return withEnvelope(getUserBreathiness(times), getBreathiness(times), clampBreathiness);
}

QList<float> SingPattern::getRealFalsetto(const QList<float> &times) const
{
    return withEnvelope(getUserFalsetto(times), getFalsetto(times), clampFalsetto);
}

// The default layer has no mask, so it gives a value at each time unless a layer is empty. The
// envelope is the same as for the user values, so an envelope edit changes both alike.
QList<float> SingPattern::getDefaultEnergy(const QList<float> &times) const
{
    return withEnvelope(getParam(m_defaultEnergy, times), getEnergy(times), clampEnergy);
}

QList<float> SingPattern::getDefaultTension(const QList<float> &times) const
{
    return withEnvelope(getParam(m_defaultTension, times), getTension(times), clampTension);
}

QList<float> SingPattern::getDefaultBreathiness(const QList<float> &times) const
{
    return withEnvelope(
        getParam(m_defaultBreathiness, times), getBreathiness(times), clampBreathiness);
}

QList<float> SingPattern::getDefaultFalsetto(const QList<float> &times) const
{
    return withEnvelope(getParam(m_defaultFalsetto, times), getFalsetto(times), clampFalsetto);
}

// ---- range getters --------------------------------------------------------------------------

MetaRealParamInfo SingPattern::getUserPitchDelta(int start, int end) const
{
    return getParam(m_userPitchDelta, start, end, m_userPitchMask);
}

// Float arguments are seconds and int arguments are ticks. This holds for each pair of range
// getters, so whole seconds passed as int would silently be read as ticks.
MetaRealParamInfo SingPattern::getUserPitchDelta(float t1, float t2) const
{
    return getParam(m_userPitchDelta, t1, t2, m_userPitchMask);
}

MetaRealParamInfo SingPattern::getVUV(int start, int end) const
{
    return getParam(m_vuv, start, end, m_vuvMask);
}

MetaRealParamInfo SingPattern::getVUV(float t1, float t2) const
{
    return getParam(m_vuv, t1, t2, m_vuvMask);
}

// The fill of 1 is neutral for a factor: ticks outside the layer neither raise nor lower a value
// multiplied by it.
MetaParamInfo SingPattern::getEnergy(int start, int end) const
{
    return getParam(m_energy, start, end, 1.0f);
}

MetaParamInfo SingPattern::getEnergy(float t1, float t2) const
{
    return getParam(m_energy, t1, t2, 1.0f);
}

MetaParamInfo SingPattern::getTension(int start, int end) const
{
    return getParam(m_tension, start, end, 1.0f);
}

MetaParamInfo SingPattern::getTension(float t1, float t2) const
{
    return getParam(m_tension, t1, t2, 1.0f);
}

MetaParamInfo SingPattern::getBreathiness(int start, int end) const
{
    return getParam(m_breathiness, start, end, 1.0f);
}

MetaParamInfo SingPattern::getBreathiness(float t1, float t2) const
{
    return getParam(m_breathiness, t1, t2, 1.0f);
}

MetaParamInfo SingPattern::getFalsetto(int start, int end) const
{
    return getParam(m_falsetto, start, end, 1.0f);
}

MetaParamInfo SingPattern::getFalsetto(float t1, float t2) const
{
    return getParam(m_falsetto, t1, t2, 1.0f);
}

// Gender is added, not multiplied, so its neutral fill is 0.
MetaParamInfo SingPattern::getGender(int start, int end) const
{
    return getParam(m_gender, start, end, 0.0f);
}

MetaParamInfo SingPattern::getGender(float t1, float t2) const
{
    return getParam(m_gender, t1, t2, 0.0f);
}

// Unlike getRealEnergy at times, the range version returns the stored values without the envelope,
// and so do the other three real getters. doubleRandom depends on this: it writes such ranges back
// into the layers, and an envelope multiplied in here would be applied again at the next sampling.
MetaRealParamInfo SingPattern::getRealEnergy(int start, int end) const
{
    return getParam(m_realEnergy, start, end, m_realEnergyMask);
}

MetaRealParamInfo SingPattern::getRealEnergy(float t1, float t2) const
{
    return getParam(m_realEnergy, t1, t2, m_realEnergyMask);
}

MetaRealParamInfo SingPattern::getRealTension(int start, int end) const
{
    return getParam(m_realTension, start, end, m_realTensionMask);
}

MetaRealParamInfo SingPattern::getRealTension(float t1, float t2) const
{
    return getParam(m_realTension, t1, t2, m_realTensionMask);
}

MetaRealParamInfo SingPattern::getRealBreathiness(int start, int end) const
{
    return getParam(m_realBreathiness, start, end, m_realBreathinessMask);
}

MetaRealParamInfo SingPattern::getRealBreathiness(float t1, float t2) const
{
    return getParam(m_realBreathiness, t1, t2, m_realBreathinessMask);
}

MetaRealParamInfo SingPattern::getRealFalsetto(int start, int end) const
{
    return getParam(m_realFalsetto, start, end, m_realFalsettoMask);
}

MetaRealParamInfo SingPattern::getRealFalsetto(float t1, float t2) const
{
    return getParam(m_realFalsetto, t1, t2, m_realFalsettoMask);
}

// One snapshot of the layers over the same inclusive ticks, so entry k belongs to tick start + k
// in each part. The arguments are told apart mainly by position, as several share a type; a
// swapped pair would still compile.
MetaParameters SingPattern::getParams(int start, int end) const
{
    return MetaParameters(getUserPitchDelta(start, end), getEnergy(start, end),
        getTension(start, end), getBreathiness(start, end), getFalsetto(start, end),
        getGender(start, end), getRealEnergy(start, end), getRealTension(start, end),
        getRealBreathiness(start, end), getRealFalsetto(start, end), getVUV(start, end));
}
