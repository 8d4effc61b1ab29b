#include "Component/Project/Pattern/SingPattern.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/internal/LayerTicks.h"
#include "Component/Project/Project.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

bool isNumber(float value)
{
    return value == value;
}

// Entries both lists have; a layer shorter than three answers nothing.
int runLength(const QList<float> &values, const QList<bool> &mask)
{
    return int(std::min(values.size(), mask.size()));
}

// The pitch (with the anchors and user pitch over the default, no vibrato) at one time.
float pitchAt(const SingPattern &pattern, float time)
{
    const QList<float> times {time};
    const QList<float> pitch = pattern.getPitch(times, pattern.getOriginPitch(times));
    return pitch.isEmpty() ? NaN : pitch.first();
}

// The first note in order whose vibrato has not ended by t decides; a vibrato starting
// after t means t lies in no vibrato.
float vibratoBoundaryPitch(const SingPattern &pattern, float t, bool atEnd)
{
    // A vibrato never outlasts its note: notes that ended well before t are passed over on
    // their ticks, without the group and tempo lookups of the exact test.
    const double tick = Project::instance()->time2Pos(t) - double(pattern.pos());
    const SingPattern::NoteList &notes = pattern.notes();
    for (int i = 0; i < int(notes.size()); ++i) {
        const SingNote *note = notes.at(i).get();
        if (!note->vibrato() || note->endPos() + 2 < tick)
            continue;
        const float endTime = pattern.getVibratoEndTime(i);
        if (t > endTime)
            continue;
        const float startTime = pattern.getVibratoStartTime(i);
        if (startTime > t)
            return NaN;
        return pitchAt(pattern, atEnd ? endTime : startTime);
    }
    return NaN;
}

// The value at one end of the run of set flags through the layer index of an absolute tick
// (clamped to the layer, so a tick outside the pattern asks the nearest end): walking by
// step, -1 to the run's first index, +1 to its last. NaN when that index is unset.
float runEndValue(
    const QList<float> &values, const QList<bool> &mask, int absoluteTick, int patternPos, int step)
{
    const int length = runLength(values, mask);
    const int k = int(std::clamp<qint64>(qint64(absoluteTick) - patternPos, 0, length - 1));
    if (!mask.at(k))
        return NaN;
    // Runs can span the whole pattern: the byte search beats walking flag by flag.
    const bool *flags = mask.constData();
    int j;
    if (step > 0) {
        const void *gap = std::memchr(flags + k, 0, size_t(length - k));
        j = gap ? int(static_cast<const bool *>(gap) - flags) - 1 : length - 1;
    } else {
        const void *gap = memrchr(flags, 0, size_t(k));
        j = gap ? int(static_cast<const bool *>(gap) - flags) + 1 : 0;
    }
    return values.at(j);
}

} // namespace

// The absolute tick is rounded first (down for a run's start, up for its end), then the
// pattern start is subtracted.
float SingPattern::findStartParamValue(
    const QList<float> &values, const QList<bool> &mask, float t) const
{
    if (runLength(values, mask) < 3 || !isNumber(t))
        return NaN;
    return runEndValue(
        values, mask, LayerTicks::lastTickOf(Project::instance()->time2Pos(t)), pos(), -1);
}

float SingPattern::findEndParamValue(
    const QList<float> &values, const QList<bool> &mask, float t) const
{
    if (runLength(values, mask) < 3 || !isNumber(t))
        return NaN;
    return runEndValue(
        values, mask, LayerTicks::firstTickOf(Project::instance()->time2Pos(t)), pos(), +1);
}

namespace {

// A run's offset plus the origin pitch at t itself (not at the run's end).
float withOrigin(const SingPattern &pattern, float offset, float t)
{
    if (!isNumber(offset))
        return NaN;
    const QList<float> origin = pattern.getOriginPitch(QList<float> {t});
    return origin.isEmpty() ? NaN : offset + origin.first();
}

} // namespace

float SingPattern::findStartUserPitch(float t) const
{
    return withOrigin(*this, findStartParamValue(m_userPitchDelta, m_userPitchMask, t), t);
}

float SingPattern::findEndUserPitch(float t) const
{
    return withOrigin(*this, findEndParamValue(m_userPitchDelta, m_userPitchMask, t), t);
}

float SingPattern::findStartDefaultPitch(float t) const
{
    return withOrigin(*this, findStartParamValue(m_defaultPitch, m_defaultPitchMask, t), t);
}

float SingPattern::findEndDefaultPitch(float t) const
{
    return withOrigin(*this, findEndParamValue(m_defaultPitch, m_defaultPitchMask, t), t);
}

float SingPattern::findStartAnchorValue(const AnchorGroups &groups, float t) const
{
    const long long g = groups.raycastGroup(tickAt(t), 0.0);
    if (g < 0 || g >= groups.size())
        return NaN;
    return float(groups.at(g).startValue());
}

float SingPattern::findEndAnchorValue(const AnchorGroups &groups, float t) const
{
    const long long g = groups.raycastGroup(tickAt(t), 0.0);
    if (g < 0 || g >= groups.size())
        return NaN;
    return float(groups.at(g).endValue());
}

float SingPattern::findStartVibratoPitch(float t) const
{
    return vibratoBoundaryPitch(*this, t, false);
}

float SingPattern::findEndVibratoPitch(float t) const
{
    return vibratoBoundaryPitch(*this, t, true);
}

void SingPattern::applyVUV(QList<float> &pitch, const QList<bool> &voiced)
{
    if (voiced.size() < pitch.size())
        QOV_LOG_WARN << "SingPattern::applyVUV:" << voiced.size() << "flags for" << pitch.size()
                     << "pitches; the rest is left as it is";
    const qsizetype count = std::min(pitch.size(), voiced.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (isNumber(pitch.at(i)) && !voiced.at(i))
            pitch[i] = 0.0f;
    }
}
