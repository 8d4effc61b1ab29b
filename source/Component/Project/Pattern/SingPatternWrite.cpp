/*
 * Writes values into the pattern's per-tick layers. Range records are copied tick by tick from a
 * start index and may lengthen the layers first. Drawn points and the curves synthesis returns go
 * segment by segment: end times become fractional ticks, coveredIndices picks the whole ticks
 * between them inside the existing layer, and the line is sampled at each tick's time. Masked
 * layers pair a value list with a flag list, written together. Drawn pitch is stored relative to
 * the origin pitch and drawn real values relative to their envelope, so origin and envelope must
 * be in place before such a segment is written.
 */
#include "Component/Project/Pattern/SingPattern.h"

#include <algorithm>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/internal/LayerTicks.h"

namespace {

// Layer indices lo..hi (both clipped by the caller) whose ticks lie within the segment's
// fractional ticks; empty when the segment ends before it starts or between two ticks.
QList<int> coveredIndices(double tick1, double tick2, int lo, int hi)
{
    // Ticks 10.2 to 12.7 cover indices 11 and 12; ticks 10.2 to 10.8 give first 11 and last 10,
    // hence nothing.
    const int first = std::max(LayerTicks::firstTickOf(tick1), lo);
    const int last = std::min(LayerTicks::lastTickOf(tick2), hi);
    QList<int> indices;
    // Also catches an empty layer, for which callers pass hi as -1.
    if (first > last)
        return indices;
    indices.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
        indices.append(i);
    return indices;
}

// The drawn line at time t: straight in seconds. Two points at one time cover at most one
// index; the later point's value stands there.
double lineAt(const QPointF &p1, const QPointF &p2, float t)
{
    if (p1.x() == p2.x())
        return p2.y();
    return MathUtils::LineValue(p1, p2, t);
}

// The shorter list bounds every masked write, so an index below this length is valid in both the
// layer and its mask.
int maskedLength(const QList<float> &layer, const QList<bool> &mask)
{
    return int(std::min(layer.size(), mask.size()));
}

// Where a range record of count values written at index ends; every layer grows to reach it
// when the target layer is shorter. False (logged) when the end lies past the last tick.
bool growForRecord(
    SingPattern &pattern, const QList<float> &layer, int index, qsizetype count, int &end)
{
    // Added in 64 bits because the sum can overflow an int: index 2147483640 with 10 values ends
    // at 2147483650, above 2147483647, and is refused.
    const qint64 recordEnd = qint64(index) + count;
    if (recordEnd > qint64(std::numeric_limits<int>::max())) {
        QOV_LOG_WARN << "SingPattern: range record ends past the last tick, index" << index;
        return false;
    }
    end = int(recordEnd);
    // The caller's layer is one of the pattern's own lists, so it grows along with the others and
    // its size must be read again afterwards.
    if (layer.size() < end)
        pattern.appendParams(end);
    return true;
}

// Upper end of a bounded segment: before `to` when it lies after `from`, else the layer.
int boundedLimit(int from, int to, int length)
{
    // With length 150, from 100 and to 200 give 150, while to 120 gives 120. A to at or before
    // from, such as -1, means no upper bound.
    return std::min(to > from ? to : length, length);
}

// A pitch segment stores the drawn pitch minus the origin pitch at each index's time.
void writePitchSegment(const SingPattern &pattern, QList<float> &layer, QList<bool> &mask,
    const QPointF &p1, const QPointF &p2, const QList<int> &indices)
{
    // The indices must already be clipped to both lists, since the loop below writes without
    // checking bounds.
    if (indices.isEmpty())
        return;
    const QList<float> times = pattern.ticks2times(indices);
    const QList<float> origin = pattern.getOriginPitch(times);
    // Origin values are matched to indices by position, so a differing count would pair wrong
    // ticks or read past the end. Nothing is written then, neither values nor flags.
    if (origin.size() != indices.size()) {
        QOV_LOG_WARN << "SingPattern: origin pitch came back with" << origin.size() << "values for"
                     << indices.size() << "times";
        return;
    }
    for (int k = 0; k < indices.size(); ++k) {
        const int i = indices.at(k);
        // A drawn 62.5 over an origin of 60 is stored as 2.5. The subtraction runs in double and
        // is narrowed once, at the end.
        layer[i] = float(lineAt(p1, p2, times.at(k)) - double(origin.at(k)));
        mask[i] = true;
    }
}

// The envelope factor at index i, or the envelope's growth value 1 off its end.
float envelopeAt(const QList<float> &envelope, int i)
{
    return i >= 0 && i < envelope.size() ? envelope.at(i) : 1.0f;
}

} // namespace

// ---- range records --------------------------------------------------------------------------

void SingPattern::setParam(
    QList<float> &layer, QList<bool> &mask, const MetaRealParamInfo &record, int index)
{
    const QList<float> &values = record.data();
    const QList<bool> &flags = record.mask();
    int end = 0;
    if (!growForRecord(*this, layer, index, values.size(), end))
        return;
    // Measured after the growth above, so that ticks just added are included.
    const int stop = std::min(end, maskedLength(layer, mask));
    // A negative index drops the head of the record: index -2 with 5 values ends at 3, so ticks 0
    // to 2 take values 2 to 4.
    for (int i = std::max(index, 0); i < stop; ++i) {
        const int k = i - index;
        layer[i] = values.at(k);
        // A record's mask matches its values; a short one reads as unset.
        mask[i] = k < flags.size() && flags.at(k);
    }
}

void SingPattern::setParam(QList<float> &layer, QList<bool> &mask, const MetaRealParamInfo &record)
{
    setParam(layer, mask, record, record.start());
}

// Layers without a mask take each value as it is; the index rules are those of the masked form.
void SingPattern::setParam(QList<float> &layer, const MetaParamInfo &record, int index)
{
    const QList<float> &values = record.data();
    int end = 0;
    if (!growForRecord(*this, layer, index, values.size(), end))
        return;
    const int stop = std::min(end, int(layer.size()));
    for (int i = std::max(index, 0); i < stop; ++i)
        layer[i] = values.at(i - index);
}

void SingPattern::setParam(QList<float> &layer, const MetaParamInfo &record)
{
    setParam(layer, record, record.start());
}

// Record values are already offsets from the origin pitch and are copied unchanged, unlike the
// absolute pitch given to setUserPitch.
void SingPattern::setUserPitchDelta(const MetaRealParamInfo &record)
{
    setParam(m_userPitchDelta, m_userPitchMask, record);
}

void SingPattern::setUserPitchDelta(const MetaRealParamInfo &record, int index)
{
    setParam(m_userPitchDelta, m_userPitchMask, record, index);
}

void SingPattern::setVUV(const MetaRealParamInfo &record)
{
    setParam(m_vuv, m_vuvMask, record);
}

void SingPattern::setVUV(const MetaRealParamInfo &record, int index)
{
    setParam(m_vuv, m_vuvMask, record, index);
}

// The record type alone selects the layer: a MetaRealParamInfo goes to the masked real layer, a
// MetaParamInfo to the envelope. Real values are copied as stored, without the division that
// setRealEnergy applies to drawn points.
void SingPattern::setEnergy(const MetaRealParamInfo &record)
{
    setParam(m_realEnergy, m_realEnergyMask, record);
}

void SingPattern::setEnergy(const MetaRealParamInfo &record, int index)
{
    setParam(m_realEnergy, m_realEnergyMask, record, index);
}

void SingPattern::setTension(const MetaRealParamInfo &record)
{
    setParam(m_realTension, m_realTensionMask, record);
}

void SingPattern::setTension(const MetaRealParamInfo &record, int index)
{
    setParam(m_realTension, m_realTensionMask, record, index);
}

void SingPattern::setBreathiness(const MetaRealParamInfo &record)
{
    setParam(m_realBreathiness, m_realBreathinessMask, record);
}

void SingPattern::setBreathiness(const MetaRealParamInfo &record, int index)
{
    setParam(m_realBreathiness, m_realBreathinessMask, record, index);
}

void SingPattern::setFalsetto(const MetaRealParamInfo &record)
{
    setParam(m_realFalsetto, m_realFalsettoMask, record);
}

void SingPattern::setFalsetto(const MetaRealParamInfo &record, int index)
{
    setParam(m_realFalsetto, m_realFalsettoMask, record, index);
}

void SingPattern::setEnergy(const MetaParamInfo &record)
{
    setParam(m_energy, record);
}

void SingPattern::setEnergy(const MetaParamInfo &record, int index)
{
    setParam(m_energy, record, index);
}

void SingPattern::setTension(const MetaParamInfo &record)
{
    setParam(m_tension, record);
}

void SingPattern::setTension(const MetaParamInfo &record, int index)
{
    setParam(m_tension, record, index);
}

void SingPattern::setBreathiness(const MetaParamInfo &record)
{
    setParam(m_breathiness, record);
}

void SingPattern::setBreathiness(const MetaParamInfo &record, int index)
{
    setParam(m_breathiness, record, index);
}

void SingPattern::setFalsetto(const MetaParamInfo &record)
{
    setParam(m_falsetto, record);
}

void SingPattern::setFalsetto(const MetaParamInfo &record, int index)
{
    setParam(m_falsetto, record, index);
}

void SingPattern::setGender(const MetaParamInfo &record)
{
    setParam(m_gender, record);
}

void SingPattern::setGender(const MetaParamInfo &record, int index)
{
    setParam(m_gender, record, index);
}

// Each record lands at its own start. One that is refused for its length is skipped without
// stopping the others.
void SingPattern::setParams(const MetaParameters &params)
{
    setUserPitchDelta(params.pitchDelta);
    setEnergy(params.energy);
    setTension(params.tension);
    setBreathiness(params.breathiness);
    setFalsetto(params.falsetto);
    setGender(params.gender);
    setEnergy(params.realEnergy);
    setTension(params.realTension);
    setBreathiness(params.realBreathiness);
    setFalsetto(params.realFalsetto);
    setVUV(params.vuv);
}

// Places all records at the same index and ignores their own starts, so any offsets between them
// are lost.
void SingPattern::setParams(const MetaParameters &params, int index)
{
    setUserPitchDelta(params.pitchDelta, index);
    setEnergy(params.energy, index);
    setTension(params.tension, index);
    setBreathiness(params.breathiness, index);
    setFalsetto(params.falsetto, index);
    setGender(params.gender, index);
    setEnergy(params.realEnergy, index);
    setTension(params.realTension, index);
    setBreathiness(params.realBreathiness, index);
    setFalsetto(params.realFalsetto, index);
    setVUV(params.vuv, index);
}

// ---- segment workers ------------------------------------------------------------------------

void SingPattern::setParam(QList<float> &layer, const QPointF &p1, const QPointF &p2)
{
    // Segments never lengthen the layer; whatever lies outside it is dropped. Points must run
    // forward in time, as a backward segment covers no tick.
    const QList<int> indices
        = coveredIndices(tickAt(p1.x()), tickAt(p2.x()), 0, int(layer.size()) - 1);
    // Ticks are turned back into seconds because the line is straight in seconds, so interpolating
    // over tick numbers could give other values.
    const QList<float> times = ticks2times(indices);
    for (int k = 0; k < indices.size(); ++k)
        layer[indices.at(k)] = float(lineAt(p1, p2, times.at(k)));
}

void SingPattern::setParam(QList<float> &layer, const QList<QPointF> &points)
{
    // Fewer than two points write nothing. Where two points share a time that falls on a tick, the
    // later one wins, which lets a curve step.
    for (int k = 1; k < points.size(); ++k)
        setParam(layer, points.at(k - 1), points.at(k));
}

void SingPattern::setParam(
    QList<float> &layer, QList<bool> &mask, const QPointF &p1, const QPointF &p2, int from, int to)
{
    // Ticks from up to but not including to are written: 10 and 20 allow 10 to 19. The limit is
    // exclusive, coveredIndices takes an inclusive end, hence the -1 below.
    const int limit = boundedLimit(from, to, maskedLength(layer, mask));
    const QList<int> indices
        = coveredIndices(tickAt(p1.x()), tickAt(p2.x()), std::max(from, 0), limit - 1);
    const QList<float> times = ticks2times(indices);
    for (int k = 0; k < indices.size(); ++k) {
        const int i = indices.at(k);
        layer[i] = float(lineAt(p1, p2, times.at(k)));
        mask[i] = true;
    }
}

void SingPattern::setParam(
    QList<float> &layer, QList<bool> &mask, const QList<QPointF> &points, int from, int to)
{
    for (int k = 1; k < points.size(); ++k)
        setParam(layer, mask, points.at(k - 1), points.at(k), from, to);
}

void SingPattern::setParam(QList<float> &layer, QList<bool> &mask, const DivisorFunction &divisor,
    const QPointF &p1, const QPointF &p2)
{
    // Checked before any tick is touched, so values and flags stay as they were.
    if (!divisor) {
        QOV_LOG_WARN << "SingPattern: real segment without a divisor";
        return;
    }
    const QList<int> indices
        = coveredIndices(tickAt(p1.x()), tickAt(p2.x()), 0, maskedLength(layer, mask) - 1);
    const QList<float> times = ticks2times(indices);
    for (int k = 0; k < indices.size(); ++k) {
        const int i = indices.at(k);
        const double value = lineAt(p1, p2, times.at(k));
        // A drawn 0.6 under a factor of 1.5 is stored as 0.4, which reads back as 0.4 * 1.5 = 0.6.
        const float d = divisor(i);
        // A zero factor silences the value on reading; store 0 rather than infinity.
        layer[i] = d == 0.0f ? 0.0f : float(value / double(d));
        // Set for a zero factor too, so the tick still counts as written.
        mask[i] = true;
    }
}

void SingPattern::setParam(QList<float> &layer, QList<bool> &mask, const DivisorFunction &divisor,
    const QList<QPointF> &points)
{
    for (int k = 1; k < points.size(); ++k)
        setParam(layer, mask, divisor, points.at(k - 1), points.at(k));
}

// ---- drawn points ---------------------------------------------------------------------------

void SingPattern::setUserPitch(const QList<QPointF> &points)
{
    for (int k = 1; k < points.size(); ++k)
        setUserPitch(points.at(k - 1), points.at(k));
}

void SingPattern::setUserPitch(const QPointF &p1, const QPointF &p2)
{
    // Clipped to the shorter of layer and mask here, because writePitchSegment relies on it.
    const QList<int> indices = coveredIndices(
        tickAt(p1.x()), tickAt(p2.x()), 0, maskedLength(m_userPitchDelta, m_userPitchMask) - 1);
    writePitchSegment(*this, m_userPitchDelta, m_userPitchMask, p1, p2, indices);
}

// Draws the envelope that setRealEnergy divides by. Values already in m_realEnergy are not
// rescaled, so they read back multiplied by the new envelope. The other envelopes with a real
// layer behave alike.
void SingPattern::setEnergy(const QList<QPointF> &points)
{
    setParam(m_energy, points);
}

void SingPattern::setEnergy(const QPointF &p1, const QPointF &p2)
{
    setParam(m_energy, p1, p2);
}

void SingPattern::setTension(const QList<QPointF> &points)
{
    setParam(m_tension, points);
}

void SingPattern::setTension(const QPointF &p1, const QPointF &p2)
{
    setParam(m_tension, p1, p2);
}

void SingPattern::setBreathiness(const QList<QPointF> &points)
{
    setParam(m_breathiness, points);
}

void SingPattern::setBreathiness(const QPointF &p1, const QPointF &p2)
{
    setParam(m_breathiness, p1, p2);
}

void SingPattern::setFalsetto(const QList<QPointF> &points)
{
    setParam(m_falsetto, points);
}

void SingPattern::setFalsetto(const QPointF &p1, const QPointF &p2)
{
    setParam(m_falsetto, p1, p2);
}

void SingPattern::setGender(const QList<QPointF> &points)
{
    setParam(m_gender, points);
}

void SingPattern::setGender(const QPointF &p1, const QPointF &p2)
{
    setParam(m_gender, p1, p2);
}

// Real values are stored without the envelope, divided by the same clamped factor the
// readers multiply by, so a drawn value reads back as drawn.
void SingPattern::setRealEnergy(const QList<QPointF> &points)
{
    // The factor is looked up tick by tick during this call, so an envelope change meant to go
    // with these points has to be written first.
    setParam(
        m_realEnergy, m_realEnergyMask,
        [this](int i) { return clampEnergy(envelopeAt(m_energy, i)); }, points);
}

void SingPattern::setRealTension(const QList<QPointF> &points)
{
    setParam(
        m_realTension, m_realTensionMask,
        [this](int i) { return clampTension(envelopeAt(m_tension, i)); }, points);
}

void SingPattern::setRealBreathiness(const QList<QPointF> &points)
{
    setParam(
        m_realBreathiness, m_realBreathinessMask,
        [this](int i) { return clampBreathiness(envelopeAt(m_breathiness, i)); }, points);
}

void SingPattern::setRealFalsetto(const QList<QPointF> &points)
{
    setParam(
        m_realFalsetto, m_realFalsettoMask,
        [this](int i) { return clampFalsetto(envelopeAt(m_falsetto, i)); }, points);
}

void SingPattern::setVUV(float startTime, float endTime, bool voiced)
{
    // Equal values at both ends make the line constant. An unvoiced stretch stores 0 with its flag
    // set, which differs from a tick never set. The bounds 0 and -1 leave the whole layer open.
    const double v = voiced ? 1.0 : 0.0;
    setParam(m_vuv, m_vuvMask, QPointF(startTime, v), QPointF(endTime, v), 0, -1);
}

// ---- what synthesis returned ----------------------------------------------------------------

void SingPattern::setDefaultPitch(const QList<QPointF> &points, float startTime, float endTime)
{
    if (points.size() < 2)
        return;
    // The start tick is included and the end tick is not: ticks 100.4 to 200.7 write 100 to 199. A
    // following call that starts at this end time begins at 200, so neither overwrites the other.
    const int from = LayerTicks::lastTickOf(tickAt(startTime));
    const int to = LayerTicks::lastTickOf(tickAt(endTime));
    for (int k = 1; k < points.size(); ++k)
        setDefaultPitch(points.at(k - 1), points.at(k), from, to);
}

void SingPattern::setDefaultPitch(const QPointF &p1, const QPointF &p2, int from, int to)
{
    // A returned pitch of 0 marks an unvoiced stretch: nothing to draw through it.
    if (p1.y() == 0.0 || p2.y() == 0.0)
        return;
    const int limit = boundedLimit(from, to, maskedLength(m_defaultPitch, m_defaultPitchMask));
    const QList<int> indices
        = coveredIndices(tickAt(p1.x()), tickAt(p2.x()), std::max(from, 0), limit - 1);
    writePitchSegment(*this, m_defaultPitch, m_defaultPitchMask, p1, p2, indices);
}

// Values are stored as returned, with no envelope division, and a 0 is an ordinary value here,
// unlike in the pitch curve.
void SingPattern::setDefaultEnergy(const QList<QPointF> &points, float startTime, float endTime)
{
    setParam(m_defaultEnergy, m_defaultEnergyMask, points,
        LayerTicks::lastTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::setDefaultTension(const QList<QPointF> &points, float startTime, float endTime)
{
    setParam(m_defaultTension, m_defaultTensionMask, points,
        LayerTicks::lastTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::setDefaultBreathiness(
    const QList<QPointF> &points, float startTime, float endTime)
{
    setParam(m_defaultBreathiness, m_defaultBreathinessMask, points,
        LayerTicks::lastTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::setDefaultFalsetto(const QList<QPointF> &points, float startTime, float endTime)
{
    setParam(m_defaultFalsetto, m_defaultFalsettoMask, points,
        LayerTicks::lastTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}
