/*
 * Fills the gaps of the user-side layers from the default layers, and scales or clears spans of
 * either. A layer is a list with one entry per tick from the pattern's start, in many cases paired
 * with a mask that says which entries count. Time forms turn two times into an inclusive index
 * span and hand it to the index form of the same operation, except for setDefaultVUV2User, which
 * does its own work. A copy asks a source function for one value per index and adopts the numbers
 * where the target's mask is still off. Clearing switches that mask off again, or writes a neutral
 * value into layers cleared without one.
 */
#include "Component/Project/Pattern/SingPattern.h"

#include <algorithm>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/internal/LayerTicks.h"
#include "Component/Project/Project.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// NaN is the one float that does not equal itself, so the comparison fails for it alone;
// infinities pass as numbers.
bool isNumber(float value)
{
    return value == value;
}

// The index span from..to clipped to 0..length - 1; false when nothing is left.
bool clipSpan(int &from, int &to, int length)
{
    // Both ends are inclusive and are changed in place, even when the result is false. With length
    // 10, -3..12 becomes 0..9, while 12..15 becomes 12..9 and is reported empty. A length of 0
    // puts the upper end at -1, so an empty layer also gives false.
    from = std::max(from, 0);
    to = std::min(to, length - 1);
    return from <= to;
}

// Index forms are given ranges inside the layer; anything outside is skipped, said once.
bool clipIndexForm(int &from, int &to, int length)
{
    // A reversed span means nothing to do and ends here before the warning. The time forms can
    // produce one when no whole tick lies between their two times.
    if (to < from)
        return false;
    if (from < 0 || to >= length)
        QOV_LOG_WARN << "SingPattern::setDefault2User: indices" << from << "to" << to
                     << "reach outside the layer of" << length << "entries; skipped there";
    return clipSpan(from, to, length);
}

// Lists both ends, so 5..8 gives the four indices 5, 6, 7, 8. The copies rely on entry k standing
// for index from + k.
QList<int> indexRange(int from, int to)
{
    QList<int> indices;
    if (to < from)
        return indices;
    indices.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        indices.append(i);
    return indices;
}

template <typename T>
void fillSpan(QList<T> &list, int from, int to, T value)
{
    // Spans that reach outside the list are cut without a warning, so callers may pass any range.
    // The end iterator needs the + 1 because std::fill stops before it while to is inclusive.
    if (!clipSpan(from, to, int(list.size())))
        return;
    std::fill(list.begin() + from, list.begin() + to + 1, value);
}

// A default layer reset to its growth value with the mask off; the mask's length decides.
void clearMaskedTo(QList<float> &layer, QList<bool> &mask, int from, int to, float value)
{
    if (!clipSpan(from, to, int(mask.size())))
        return;
    for (int i = from; i <= to; ++i) {
        // The mask goes off even past the end of a shorter value list; the size test below keeps
        // the value write inside that list.
        mask[i] = false;
        if (i < layer.size())
            layer[i] = value;
    }
}

} // namespace

// ---- index and time helpers -----------------------------------------------------------------

QList<float> SingPattern::ticks2times(const QList<int> &ticks) const
{
    return ticks2times(ticks, pos());
}

// The offset is added to each tick before the tempo lookup, so with an offset of 960 tick 10 is
// looked up at 970. The sum and the lookup are in double and the result is narrowed to float last.
QList<float> SingPattern::ticks2times(const QList<int> &ticks, int offset)
{
    const Project *map = Project::instance();
    QList<float> times;
    times.reserve(ticks.size());
    for (const int tick : ticks)
        times.append(float(map->pos2Time(double(offset) + double(tick))));
    return times;
}

// ---- gap-filling copies ---------------------------------------------------------------------

void SingPattern::setDefault2User(QList<float> &layer, QList<bool> &mask,
    const SourceFunction &source, float startTime, float endTime)
{
    // The start rounds up and the end rounds down, so the span holds the whole ticks between the
    // two times: 10.3 to 14.8 gives 11..14, and 10.2 to 10.8 gives 11..10, which is empty.
    int from = LayerTicks::firstTickOf(tickAt(startTime));
    int to = LayerTicks::lastTickOf(tickAt(endTime));
    // Clipping here, before the index form is called, means a time range that reaches past the
    // pattern is cut quietly instead of logging the warning meant for bad indices.
    if (!clipSpan(from, to, int(std::min(layer.size(), mask.size()))))
        return;
    setDefault2User(layer, mask, source, from, to);
}

void SingPattern::setDefault2User(
    QList<float> &layer, QList<bool> &mask, const SourceFunction &source, int from, int to)
{
    if (!source) {
        QOV_LOG_WARN << "SingPattern::setDefault2User: no source function";
        return;
    }
    if (!clipIndexForm(from, to, int(std::min(layer.size(), mask.size()))))
        return;
    // The source is called once for the whole clipped span, not once per gap, so it also computes
    // values for entries that are already set and will be passed over.
    const QList<float> values = source(indexRange(from, to));
    // Values are matched to indices purely by position. A list of another length could not be
    // lined up, so the whole copy is dropped before anything is written.
    if (values.size() != qsizetype(to) - from + 1) {
        QOV_LOG_WARN << "SingPattern::setDefault2User: source gave" << values.size() << "values for"
                     << (to - from + 1) << "indices";
        return;
    }
    for (int k = 0; k < values.size(); ++k) {
        const int i = from + k;
        // An entry already set keeps its value, and a NaN leaves the gap open for a later copy.
        // Repeating a copy therefore does not change what the first one filled.
        if (mask.at(i) || !isNumber(values.at(k)))
            continue;
        // Value and mask are set together; a mask switched on alone would expose whatever number
        // an earlier clear had left in the layer.
        layer[i] = values.at(k);
        mask[i] = true;
    }
}

namespace {

// Default pitch offsets at the indices where no anchor group lies over them; NaN elsewhere.
QList<float> uncoveredDefaultPitchDelta(const SingPattern &pattern, const QList<int> &indices)
{
    // getDefaultPitch works with full pitches, so the origin it added is taken off again below: an
    // offset of 0.5 over an origin of 60 is read as 60.5 and returned as 0.5. The same origin list
    // must serve both steps, or the difference would no longer be the offset.
    const QList<float> times = pattern.ticks2times(indices);
    const QList<float> origin = pattern.getOriginPitch(times);
    const QList<float> pitch = pattern.getDefaultPitch(indices, origin);
    const QList<bool> covered = pattern.getAnchorExist(indices, pattern.pitchDeltaAnchors());
    QList<float> result(indices.size(), NaN);
    // The loop below indexes all three lists by k. On a mismatch the all-NaN result makes
    // setDefault2User adopt nothing.
    if (origin.size() != indices.size() || pitch.size() != indices.size()
        || covered.size() != indices.size()) {
        QOV_LOG_WARN << "SingPattern: default pitch readers disagree on" << indices.size()
                     << "indices";
        return result;
    }
    for (int k = 0; k < indices.size(); ++k) {
        if (!covered.at(k) && isNumber(pitch.at(k)))
            result[k] = pitch.at(k) - origin.at(k);
    }
    return result;
}

// Voiced (1) wherever a default pitch would be adopted; never unvoiced.
QList<float> voicedWhereDefaultPitch(const SingPattern &pattern, const QList<int> &indices)
{
    // Reuses the pitch source so that voicing is filled at exactly the indices where
    // setDefaultPitch2User would find a value to adopt; the pitch itself is then replaced by 1.
    QList<float> values = uncoveredDefaultPitchDelta(pattern, indices);
    for (float &value : values) {
        if (isNumber(value))
            value = 1.0f;
    }
    return values;
}

// The copies' sources read the pattern when the copy calls them, not when they are made.
SingPattern::SourceFunction defaultPitchSource(const SingPattern &pattern)
{
    // The lambda holds a reference, so the pattern must outlive the returned function. The callers
    // below pass it straight into a copy that runs before their statement ends.
    return [&pattern](
               const QList<int> &indices) { return uncoveredDefaultPitchDelta(pattern, indices); };
}

SingPattern::SourceFunction voicedSource(const SingPattern &pattern)
{
    return
        [&pattern](const QList<int> &indices) { return voicedWhereDefaultPitch(pattern, indices); };
}

// What synthesis delivered on a default layer, at whole ticks; NaN where it delivered nothing.
SingPattern::SourceFunction deliveredSource(
    const SingPattern &pattern, const QList<float> &layer, const QList<bool> &mask)
{
    // The layer and mask are captured by reference as well as the pattern, so pass members that
    // live as long as the function does, not temporaries.
    return [&pattern, &layer, &mask](
               const QList<int> &indices) { return pattern.getParam(layer, mask, indices); };
}

} // namespace

// What is stored is an offset from the note pitch, not a pitch. getUserPitch adds the origin back
// when reading.
void SingPattern::setDefaultPitch2User(float startTime, float endTime)
{
    setDefault2User(
        m_userPitchDelta, m_userPitchMask, defaultPitchSource(*this), startTime, endTime);
}

void SingPattern::setDefaultPitch2User(int from, int to)
{
    setDefault2User(m_userPitchDelta, m_userPitchMask, defaultPitchSource(*this), from, to);
}

void SingPattern::setDefaultPitch2VUV(float startTime, float endTime)
{
    setDefault2User(m_vuv, m_vuvMask, voicedSource(*this), startTime, endTime);
}

void SingPattern::setDefaultPitch2VUV(int from, int to)
{
    setDefault2User(m_vuv, m_vuvMask, voicedSource(*this), from, to);
}

// The delivered values go into m_realEnergy with its own mask, not into m_energy, which is a
// separate layer cleared to 1 by clearEnergy. Tension, breathiness and falsetto below are paired
// in the same way.
void SingPattern::setDefaultEnergy2User(float startTime, float endTime)
{
    setDefault2User(m_realEnergy, m_realEnergyMask,
        deliveredSource(*this, m_defaultEnergy, m_defaultEnergyMask), startTime, endTime);
}

void SingPattern::setDefaultEnergy2User(int from, int to)
{
    setDefault2User(m_realEnergy, m_realEnergyMask,
        deliveredSource(*this, m_defaultEnergy, m_defaultEnergyMask), from, to);
}

void SingPattern::setDefaultTension2User(float startTime, float endTime)
{
    setDefault2User(m_realTension, m_realTensionMask,
        deliveredSource(*this, m_defaultTension, m_defaultTensionMask), startTime, endTime);
}

void SingPattern::setDefaultTension2User(int from, int to)
{
    setDefault2User(m_realTension, m_realTensionMask,
        deliveredSource(*this, m_defaultTension, m_defaultTensionMask), from, to);
}

void SingPattern::setDefaultBreathiness2User(float startTime, float endTime)
{
    setDefault2User(m_realBreathiness, m_realBreathinessMask,
        deliveredSource(*this, m_defaultBreathiness, m_defaultBreathinessMask), startTime, endTime);
}

void SingPattern::setDefaultBreathiness2User(int from, int to)
{
    setDefault2User(m_realBreathiness, m_realBreathinessMask,
        deliveredSource(*this, m_defaultBreathiness, m_defaultBreathinessMask), from, to);
}

void SingPattern::setDefaultFalsetto2User(float startTime, float endTime)
{
    setDefault2User(m_realFalsetto, m_realFalsettoMask,
        deliveredSource(*this, m_defaultFalsetto, m_defaultFalsettoMask), startTime, endTime);
}

void SingPattern::setDefaultFalsetto2User(int from, int to)
{
    setDefault2User(m_realFalsetto, m_realFalsettoMask,
        deliveredSource(*this, m_defaultFalsetto, m_defaultFalsettoMask), from, to);
}

// Unlike the gap-filling copies, this overwrites the span whether or not the mask was set, and it
// stores unvoiced entries as 0 as well as voiced ones as 1. Afterwards the whole span counts as
// set by the user.
void SingPattern::setDefaultVUV2User(float startTime, float endTime)
{
    int from = LayerTicks::firstTickOf(tickAt(startTime));
    int to = LayerTicks::lastTickOf(tickAt(endTime));
    if (!clipSpan(from, to, int(std::min(m_vuv.size(), m_vuvMask.size()))))
        return;
    const QList<bool> flags = getDefaultVUV(ticks2times(indexRange(from, to)));
    if (flags.size() != qsizetype(to) - from + 1) {
        QOV_LOG_WARN << "SingPattern::setDefaultVUV2User: got" << flags.size() << "flags for"
                     << (to - from + 1) << "indices";
        return;
    }
    for (int k = 0; k < flags.size(); ++k) {
        m_vuv[from + k] = flags.at(k) ? 1.0f : 0.0f;
        m_vuvMask[from + k] = true;
    }
}

// ---- scaling --------------------------------------------------------------------------------

void SingPattern::scaleUserPitchDelta(int from, int to, float factor)
{
    // The mask is not consulted, so offsets hidden by clearUserPitch are scaled along with the
    // visible ones.
    const int length = int(m_userPitchDelta.size());
    if (to < from)
        return;
    if (from < 0 || to >= length)
        QOV_LOG_WARN << "SingPattern::scaleUserPitchDelta: indices" << from << "to" << to
                     << "reach outside the layer of" << length << "entries; skipped there";
    // Takes a 64-bit index and ignores those outside the layer. The ramps are laid on the
    // requested ends, so a ramp entry beyond the layer is dropped, not moved inward.
    const auto scaleAt = [&](qint64 i, float f) {
        if (i >= 0 && i < length)
            m_userPitchDelta[int(i)] *= f;
    };
    // Ramps in over at most 15 ticks at each end so the scaled stretch joins its neighbours.
    const qint64 n = qint64(to) - from + 1;
    // Capping at half the span keeps the two ramps from overlapping and scaling an entry twice.
    // Ten entries get ramps of 5 and no middle; a hundred get ramps of 15 and a middle of 70; a
    // single entry gets no ramp and takes the full factor.
    const int ramp = int(std::min<qint64>(n / 2, 15));
    if (n >= 2) {
        for (int j = 0; j < ramp; ++j) {
            // The weight j / ramp starts at 0, so the outermost entries keep their value. With 5
            // entries the ramp is 2 and the weights across the span are 0, 0.5, 1, 0.5, 0.
            const float f = MathUtils::LineLerp(1.0f, factor, float(j) / float(ramp));
            scaleAt(qint64(from) + j, f);
            scaleAt(qint64(to) - j, f);
        }
    }
    // The middle is cut to the layer before looping, so a huge requested span costs no more than
    // the layer's length.
    const qint64 first = std::max<qint64>(qint64(from) + ramp, 0);
    const qint64 last = std::min<qint64>(qint64(to) - ramp, length - 1);
    for (qint64 i = first; i <= last; ++i)
        scaleAt(i, factor);
}

// ---- clearing -------------------------------------------------------------------------------

void SingPattern::clearUserPitch(float startTime, float endTime)
{
    clearUserPitch(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearUserPitch(int from, int to)
{
    // Only the mask changes; the offsets stay in m_userPitchDelta, where getUserPitchDelta, which
    // reads without the mask, still meets them.
    fillSpan(m_userPitchMask, from, to, false);
}

void SingPattern::clearVUV(float startTime, float endTime)
{
    clearVUV(LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearVUV(int from, int to)
{
    fillSpan(m_vuvMask, from, to, false);
}

void SingPattern::clearEnergy(float startTime, float endTime)
{
    clearEnergy(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearEnergy(int from, int to)
{
    // No mask is involved in clearing this layer: a cleared entry is simply one holding the
    // neutral factor 1.
    fillSpan(m_energy, from, to, 1.0f);
}

void SingPattern::clearTension(float startTime, float endTime)
{
    clearTension(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearTension(int from, int to)
{
    fillSpan(m_tension, from, to, 1.0f);
}

void SingPattern::clearBreathiness(float startTime, float endTime)
{
    clearBreathiness(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearBreathiness(int from, int to)
{
    fillSpan(m_breathiness, from, to, 1.0f);
}

void SingPattern::clearFalsetto(float startTime, float endTime)
{
    clearFalsetto(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearFalsetto(int from, int to)
{
    fillSpan(m_falsetto, from, to, 1.0f);
}

void SingPattern::clearGender(float startTime, float endTime)
{
    clearGender(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearGender(int from, int to)
{
    // Neutral is 0 for this layer, not the 1 used for energy, tension, breathiness and falsetto.
    fillSpan(m_gender, from, to, 0.0f);
}

void SingPattern::clearRealEnergy(float startTime, float endTime)
{
    clearRealEnergy(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearRealEnergy(int from, int to)
{
    // With the mask off the entries are gaps again, which setDefaultEnergy2User can fill afresh.
    fillSpan(m_realEnergyMask, from, to, false);
}

void SingPattern::clearRealTension(float startTime, float endTime)
{
    clearRealTension(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearRealTension(int from, int to)
{
    fillSpan(m_realTensionMask, from, to, false);
}

void SingPattern::clearRealBreathiness(float startTime, float endTime)
{
    clearRealBreathiness(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearRealBreathiness(int from, int to)
{
    fillSpan(m_realBreathinessMask, from, to, false);
}

void SingPattern::clearRealFalsetto(float startTime, float endTime)
{
    clearRealFalsetto(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearRealFalsetto(int from, int to)
{
    fillSpan(m_realFalsettoMask, from, to, false);
}

void SingPattern::clearParams(float startTime, float endTime)
{
    clearParams(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

// Anchors, vibrato, the default layers and the voicing layer are left alone. Voicing entries that
// stay set have no effect while the user pitch mask is off, since applyUserVUV asks for both
// masks.
void SingPattern::clearParams(int from, int to)
{
    clearUserPitch(from, to);
    clearEnergy(from, to);
    clearTension(from, to);
    clearBreathiness(from, to);
    clearFalsetto(from, to);
    clearGender(from, to);
    clearRealEnergy(from, to);
    clearRealTension(from, to);
    clearRealBreathiness(from, to);
    clearRealFalsetto(from, to);
}

void SingPattern::clearDefaultPitch(float startTime, float endTime)
{
    clearDefaultPitch(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearDefaultPitch(int from, int to)
{
    // Only the mask is dropped here and the old offsets remain, whereas the other default layers
    // below also have their values reset.
    fillSpan(m_defaultPitchMask, from, to, false);
}

void SingPattern::clearDefaultEnergy(float startTime, float endTime)
{
    clearDefaultEnergy(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearDefaultEnergy(int from, int to)
{
    // The reset value differs by layer: 0 for energy and falsetto, DefaultTensionValue for tension
    // and 1 for breathiness. It matters to whoever reads the values without the mask.
    clearMaskedTo(m_defaultEnergy, m_defaultEnergyMask, from, to, 0.0f);
}

void SingPattern::clearDefaultTension(float startTime, float endTime)
{
    clearDefaultTension(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearDefaultTension(int from, int to)
{
    clearMaskedTo(m_defaultTension, m_defaultTensionMask, from, to, DefaultTensionValue);
}

void SingPattern::clearDefaultBreathiness(float startTime, float endTime)
{
    clearDefaultBreathiness(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearDefaultBreathiness(int from, int to)
{
    clearMaskedTo(m_defaultBreathiness, m_defaultBreathinessMask, from, to, 1.0f);
}

void SingPattern::clearDefaultFalsetto(float startTime, float endTime)
{
    clearDefaultFalsetto(
        LayerTicks::firstTickOf(tickAt(startTime)), LayerTicks::lastTickOf(tickAt(endTime)));
}

void SingPattern::clearDefaultFalsetto(int from, int to)
{
    clearMaskedTo(m_defaultFalsetto, m_defaultFalsettoMask, from, to, 0.0f);
}
