/*
 * Computes pitch and voicing at a list of times by stacking layers. The origin pitch comes from
 * the notes with a glide at each join; default and user layers hold offsets from it, anchors are
 * laid over them, and vibrato is added last. Voicing follows a like order: default flags first,
 * then user entries, then anchor segments, each step overwriting the flags it decides. Several
 * methods walk the times with one index that moves forward, so callers should pass times in
 * ascending order. NaN marks a time at which a pitch layer has nothing to say.
 */
#include "Component/Project/Pattern/SingPattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Curve/CurveUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteGroup.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// One unit in the last place below the single-precision pi, as the voices were tuned with.
constexpr float Pi = 3.1415925f;
// Twice the float Pi above, widened to double, so the glide and the vibrato sines rest on the same
// value.
constexpr double TwoPi = 6.283185005187988;
// Half the width of the glide between two notes, in seconds.
constexpr float JoinHalfWidth = 0.06f;
// Must stay twice JoinHalfWidth: the glide's sine then runs from minus a quarter turn to plus a
// quarter turn exactly across the window.
constexpr float JoinWidth = 0.12f;

// Offsets plus origin where they are numbers; a mismatched origin gives no pitch at all.
QList<float> addOrigin(QList<float> offsets, const QList<float> &origin)
{
    // Entries are paired by position, so lists of unequal length cannot be added. The NaN list
    // returned instead still has one entry per offset, which keeps the caller's sizes right.
    if (origin.size() != offsets.size()) {
        QOV_LOG_WARN << "SingPattern: origin of" << origin.size() << "entries for" << offsets.size()
                     << "times";
        return QList<float>(offsets.size(), NaN);
    }
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        if (!std::isnan(offsets.at(i)))
            offsets[i] += origin.at(i);
    }
    return offsets;
}

} // namespace

// ---- pitch ----------------------------------------------------------------------------------

QList<float> SingPattern::getOriginPitch(const QList<float> &times) const
{
    const qsizetype n = times.size();
    const int noteTotal = noteCount();
    if (n == 0)
        return {};
    // Without notes the origin is 0, so offsets added to it come out unchanged.
    if (noteTotal == 0)
        return QList<float>(n, 0.0f);

    const TempoManager *tempo = Project::instance();
    const float start = float(pos());
    const auto joinAt
        = [&](int j) { return float(tempo->pos2Time(double(start + noteMwithNext(j)))); };
    // Joins [from, to) are the ones that can touch the samples. Asking the tempo map about
    // every join made a single sample cost as much as the whole pattern; when the times
    // and the joins both run forward, the joins outside the sampled span change nothing
    // and are skipped.
    int from = 0;
    int to = noteTotal - 1;
    bool forward = true;
    // A NaN among several times makes a comparison false and so turns the shortcut off; the full
    // range of joins is then used.
    for (qsizetype k = 1; k < n && forward; ++k)
        forward = times.at(k) >= times.at(k - 1);
    // Twice a join's tick, exact in integers; its float half keeps the order.
    const auto joinTicks2 = [this](int j) {
        // A note ending at 480 followed by one starting at 500 gives 980, for a join at tick 490.
        // Comparing the doubled sums needs no tempo lookup.
        return qint64(m_notes.at(j)->endPos()) + m_notes.at(j + 1)->pos();
    };
    for (int j = 1; j + 1 < noteTotal && forward; ++j)
        forward = joinTicks2(j) >= joinTicks2(j - 1);
    // A lone time never enters the loop above, so the self-comparison is what catches a single
    // NaN.
    if (forward && times.first() == times.first()) {
        int high = noteTotal - 1;
        // Binary search for the first join whose glide ends after the first sample. The joins
        // before it are complete, so the walk can begin at note number from. If none qualifies,
        // from ends at the last note.
        while (from < high) {
            const int mid = from + (high - from) / 2;
            if (times.first() >= joinAt(mid) + JoinHalfWidth)
                from = mid + 1;
            else
                high = mid;
        }
        to = from;
        // Extends to the first join whose glide begins after the last sample; that join and those
        // behind it cannot affect the result.
        while (to < noteTotal - 1 && !(joinAt(to) - JoinHalfWidth > times.last()))
            ++to;
    }
    // Sized for all joins so that indices match the notes, though only from..to - 1 is filled; the
    // loops below must not read outside that range.
    QList<float> joins(noteTotal - 1);
    for (int j = from; j < to; ++j)
        joins[j] = joinAt(j);

    QList<float> result(n);
    int j = from;
    for (qsizetype k = 0; k < n; ++k) {
        // A sample inside a glide still gets the pitch of the note before the join. The step to
        // the next note comes when the window ends, which is where the glide has added the full
        // difference.
        while (j < to && times.at(k) >= joins.at(j) + JoinHalfWidth)
            ++j;
        result[k] = float(m_notes.at(j)->pitch());
    }

    // Each join glides along a half sine from the pitch before to the one after it.
    qsizetype f = 0;
    for (int join = from; join < to; ++join) {
        const float mid = joins.at(join);
        const float hi = mid + JoinHalfWidth;
        const float lo = mid - JoinHalfWidth;
        if (times.at(f) >= hi)
            continue;
        // Windows overlap when a note is shorter than the glide, so the next window may open
        // before the last sample handled. Stepping back finds those samples again, and the +=
        // below lets both glides add their share.
        while (f > 0 && times.at(f) > lo)
            --f;
        while (f < n && times.at(f) < lo)
            ++f;
        // Half the step between the notes. From 60 to 64 with a midpoint of 62 it is 2; the sine
        // plus one runs 0, 1, 2, so the pitch passes 60, 62 and 64.
        const float half = pitchMwithNext(join) - float(m_notes.at(join)->pitch());
        qsizetype k = f;
        for (; k < n && times.at(k) < hi; ++k)
            result[k] += (std::sin((times.at(k) - mid) * Pi / JoinWidth) + 1.0f) * half;
        // Back to the last sample handled, which also keeps f below n for the read at the top of
        // the loop when k has run off the end.
        f = std::max<qsizetype>(k - 1, 0);
    }
    return result;
}

QList<float> SingPattern::getDefaultPitch(
    const QList<float> &times, const QList<float> &origin) const
{
    return addOrigin(getParam(m_defaultPitch, m_defaultPitchMask, times), origin);
}

QList<float> SingPattern::getDefaultPitch(const QList<int> &ticks, const QList<float> &origin) const
{
    return addOrigin(getParam(m_defaultPitch, m_defaultPitchMask, ticks), origin);
}

QList<float> SingPattern::getUserPitch(const QList<float> &times, const QList<float> &origin) const
{
    return addOrigin(getParam(m_userPitchDelta, m_userPitchMask, times), origin);
}

QList<float> SingPattern::getUserPitchDelta(const QList<float> &times) const
{
    // Reads without the mask and without the origin, so it gives raw offsets even where the user
    // pitch has been cleared.
    return getParam(m_userPitchDelta, times);
}

QList<float> SingPattern::getAnchorPitch(const QList<float> &times) const
{
    // No origin is added: anchor values are laid directly over full pitches by the callers.
    return getParam(times, m_anchors);
}

QList<float> SingPattern::getApplyUserPitch(
    const QList<float> &times, const QList<float> &origin) const
{
    QList<float> result = getDefaultPitch(times, origin);
    coverParam(result, getUserPitch(times, origin));
    return result;
}

QList<float> SingPattern::getApplyAnchorPitch(
    const QList<float> &times, const QList<float> &origin) const
{
    QList<float> result = getDefaultPitch(times, origin);
    coverParam(result, getAnchorPitch(times));
    return result;
}

// The order decides who wins: user pitch covers the default and anchors cover both. Vibrato is
// left out; getFinalPitch adds it.
QList<float> SingPattern::getPitch(const QList<float> &times, const QList<float> &origin) const
{
    QList<float> result = getDefaultPitch(times, origin);
    coverParam(result, getUserPitch(times, origin));
    coverParam(result, getAnchorPitch(times));
    return result;
}

// Leaves the default layer out, so times with neither user pitch nor anchor stay without a number.
QList<float> SingPattern::getUserAndAnchorPitch(const QList<float> &times) const
{
    QList<float> result = getUserPitch(times, getOriginPitch(times));
    coverParam(result, getAnchorPitch(times));
    return result;
}

QList<float> SingPattern::getVibratoPitchDelta(const QList<float> &times) const
{
    const qsizetype n = times.size();
    QList<float> result(n, NaN);
    const TempoManager *tempo = Project::instance();
    const int patternPos = pos();
    // Shared by all notes and moved only forward, so a time receives at most one vibrato even if
    // two overlap.
    qsizetype k = 0;
    QList<double> xs;
    for (int j = 0; j < noteCount() && k < n; ++j) {
        const std::shared_ptr<Vibrato> vibrato = m_notes.at(j)->vibrato();
        if (!vibrato)
            continue;
        // Note positions are relative to the pattern, while the tempo map wants absolute ticks.
        const int endTick = vibratoEnd(j) + patternPos;
        const int startTick = getVibratoStartPos(j) + patternPos;
        const double tEnd = tempo->pos2Time(endTick);
        const double tStart = tempo->pos2Time(startTick);
        if (times.at(k) > tEnd)
            continue;
        while (k < n && times.at(k) < tStart)
            ++k;
        if (k >= n)
            break;
        const int span = endTick - startTick;
        // An empty vibrato has no inside, and the envelope position below divides by the span.
        if (span <= 0)
            continue;

        const float frequency = vibrato->frequency();
        // Halving makes a phase of 1 shift the wave by half a cycle, and an amplitude of 1 swing
        // from -0.5 to +0.5 before the envelope.
        const float halfPhase = vibrato->phase() * 0.5f;
        const float halfAmplitude = vibrato->amplitude() * 0.5f;
        const qsizetype first = k;
        xs.clear();
        for (; k < n && times.at(k) < tEnd; ++k) {
            const double t = times.at(k);
            // The envelope position is the fraction of the vibrato's ticks that has passed, 120 of
            // 480 giving 0.25, while the sine runs on seconds. A tempo change inside the vibrato
            // therefore bends the envelope but not the frequency.
            xs.append((tempo->time2Pos(t) - startTick) / span);
            result[k]
                = float(std::sin(((t - tStart) * frequency - halfPhase) * TwoPi) * halfAmplitude);
        }
        // The envelope is sampled once for the whole run; first maps sample i back to its time.
        const QList<double> envelope = CurveUtils::getSampleAt(vibrato->envelope(), xs);
        for (qsizetype i = 0; i < envelope.size(); ++i)
            result[first + i] = float(result.at(first + i) * envelope.at(i));
    }
    return result;
}

QList<float> SingPattern::getFinalPitch(const QList<float> &times, const QList<float> &origin) const
{
    return applyPitchDelta(getPitch(times, origin), getVibratoPitchDelta(times));
}

// A NaN delta counts as no change, so 60 with NaN stays 60. That is what keeps getFinalPitch
// intact outside vibratos.
QList<float> SingPattern::applyPitchDelta(const QList<float> &pitch, const QList<float> &delta)
{
    if (pitch.size() != delta.size()) {
        QOV_LOG_WARN << "SingPattern::applyPitchDelta: lists of unequal length";
        return pitch;
    }
    QList<float> result = pitch;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (!std::isnan(delta.at(i)))
            result[i] += delta.at(i);
    }
    return result;
}

// Stricter than applyPitchDelta: a NaN on either side gives NaN, and so does a length mismatch,
// for every entry.
QList<float> SingPattern::pitchDelta2pitch(const QList<float> &a, const QList<float> &b)
{
    QList<float> result(a.size(), NaN);
    if (a.size() != b.size()) {
        QOV_LOG_WARN << "SingPattern::pitchDelta2pitch: lists of unequal length";
        return result;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!std::isnan(a.at(i)) && !std::isnan(b.at(i)))
            result[i] = a.at(i) + b.at(i);
    }
    return result;
}

// ---- voicing ----------------------------------------------------------------------------------

QList<bool> SingPattern::getDefaultVUV(const QList<float> &times) const
{
    // Starting point: a time counts as voiced where the default pitch mask is set. The rest of the
    // method can only add voiced consonants to this.
    QList<bool> flags = getParam(m_defaultPitchMask, times);
    const qsizetype n = times.size();
    if (n == 0)
        return flags;
    // The note groups take a shared pointer to the pattern. Locking the weak pointer gives null
    // for a pattern not owned by one, where shared_from_this would throw; the mask flags alone are
    // then returned.
    const auto self = std::const_pointer_cast<SingPattern>(weak_from_this().lock());
    if (!self) {
        QOV_LOG_WARN << "SingPattern::getDefaultVUV: the pattern is not held by a shared pointer";
        return flags;
    }

    QList<float> ticks(n);
    const Project *project = Project::instance();
    const double origin = double(pos());
    for (qsizetype i = 0; i < n; ++i)
        ticks[i] = float(project->time2Pos(times.at(i)) - origin);
    // First and last stand for the whole sampled range, which holds only for ascending times.
    const float firstTick = ticks.first();
    const float lastTick = ticks.last();

    const LanguageUtils *language = LanguageUtils::instance();
    const QList<SingNoteGroup> groups
        = SingNoteGroup::getNoteGroupsForRange(self, int(firstTick), int(lastTick + 1));
    qsizetype k = 0;
    QList<int> bounds;
    for (const SingNoteGroup &group : groups) {
        QList<int> headPos = group.effectiveHeadConsonantsPos();
        // Head consonants may sound before the group's own position, so the group's reach begins
        // at the first of them.
        const int begin = headPos.isEmpty() ? group.pos() : headPos.first();
        if (begin > lastTick)
            break;
        const int tailEnd = group.effectiveTailConsonantEnd();
        if (firstTick > tailEnd)
            continue;

        const Syllable syllable = group.effectiveSyllable();
        const QList<QString> phonemes = syllable.phonemes();
        const int headCount = int(syllable.headConsonantCount());
        const int tailCount = int(syllable.tailConsonantCount());
        QList<int> tailPos = SingNoteGroup::calculateCPos(group.effectiveTailConsonants(), tailEnd);
        // When fewer positions than consonants are known, the missing ones are padded with the
        // boundary that follows. Their intervals are then empty and mark no samples.
        while (headPos.size() < headCount)
            headPos.append(group.pos());
        while (tailPos.size() < tailCount)
            tailPos.append(tailEnd);

        // Bounds are the head starts, the group's position, the tail starts and the tail end, and
        // phoneme p lasts from bound p to bound p + 1. Two head consonants and one tail consonant
        // give 5 bounds and 4 intervals.
        bounds.clear();
        bounds.append(headPos.mid(0, headCount));
        bounds.append(group.pos());
        bounds.append(tailPos.mid(0, tailCount));
        bounds.append(tailEnd);

        const LanguageNS::Language lang = group.language();
        // Guards the read of bound p + 1 when the syllable lists more phonemes than there are
        // intervals.
        const qsizetype phonemeCount = std::min(phonemes.size(), bounds.size() - 1);
        for (qsizetype p = 0; p < phonemeCount; ++p) {
            if (!language || !language->isVoicedConsonant(lang, phonemes.at(p)))
                continue;
            while (k < n && ticks.at(k) < bounds.at(p))
                ++k;
            for (; k < n && ticks.at(k) < bounds.at(p + 1); ++k)
                flags[k] = true;
        }
        if (k >= n)
            break;
    }
    return flags;
}

void SingPattern::applyUserVUV(const QList<float> &times, QList<bool> &flags) const
{
    if (flags.size() != times.size()) {
        QOV_LOG_WARN << "SingPattern::applyUserVUV: flags and times of unequal length";
        return;
    }
    // The three lists are read at the same index, so the shortest sets the limit.
    const qsizetype length = std::min({m_userPitchMask.size(), m_vuvMask.size(), m_vuv.size()});
    if (length == 0)
        return;
    const Project *project = Project::instance();
    const double origin = double(pos());
    for (qsizetype k = 0; k < times.size(); ++k) {
        // fmax sends a NaN time to entry 0 instead of an index outside the masks.
        const double x = std::fmin(
            std::fmax(project->time2Pos(times.at(k)) - origin, 0.0), double(length - 1));
        // A time between ticks consults both neighbours: 10.4 reads entries 10 and 11, while
        // exactly 10 reads entry 10 twice.
        const qsizetype i0 = qsizetype(x);
        const qsizetype i1 = std::min(qsizetype(std::ceil(x)), length - 1);
        // Both masks must be set at both neighbours, otherwise the incoming flag stands. The
        // sample is then voiced only if both entries are non-zero, so the edge of an unvoiced
        // stretch counts as unvoiced.
        if (m_vuvMask.at(i0) && m_vuvMask.at(i1) && m_userPitchMask.at(i0)
            && m_userPitchMask.at(i1))
            flags[k] = m_vuv.at(i0) != 0.0f && m_vuv.at(i1) != 0.0f;
    }
}

void SingPattern::applyAnchorVUV(
    const QList<float> &times, QList<bool> &flags, const AnchorGroups &groups) const
{
    if (flags.size() != times.size()) {
        QOV_LOG_WARN << "SingPattern::applyAnchorVUV: flags and times of unequal length";
        return;
    }
    const TempoManager *tempo = Project::instance();
    const double patternPos = pos();
    const qsizetype n = times.size();
    qsizetype k = 0;
    for (long long g = 0; g < groups.size() && k < n; ++g) {
        const AnchorGroup &group = groups.at(g);
        if (group.size() < 2)
            continue;
        for (long long a = 1; a < group.size(); ++a) {
            // The mode on a segment's later anchor governs it: 0 leaves the flags alone, 1 makes
            // them voiced and other values make them unvoiced. The mode of a group's first anchor
            // is not read.
            const int mode = group.at(a).mode();
            if (mode == 0)
                continue;
            const double from = tempo->pos2Time(patternPos + group.at(a - 1).pos());
            while (k < n && times.at(k) < from)
                ++k;
            if (k >= n)
                return;
            const double to = tempo->pos2Time(patternPos + group.at(a).pos());
            // The end is exclusive, so a sample exactly on an anchor belongs to the segment that
            // starts there.
            for (; k < n && times.at(k) < to; ++k)
                flags[k] = mode == 1;
        }
    }
}

QList<bool> SingPattern::getApplyUserVUV(const QList<float> &times) const
{
    QList<bool> flags = getDefaultVUV(times);
    applyUserVUV(times, flags);
    return flags;
}

QList<bool> SingPattern::getApplyAnchorVUV(
    const QList<float> &times, const AnchorGroups &groups) const
{
    QList<bool> flags = getDefaultVUV(times);
    applyAnchorVUV(times, flags, groups);
    return flags;
}

// Anchors are applied last and so overrule user voicing where their segments carry a non-zero
// mode.
QList<bool> SingPattern::getVUV(const QList<float> &times, const AnchorGroups &groups) const
{
    QList<bool> flags = getDefaultVUV(times);
    applyUserVUV(times, flags);
    applyAnchorVUV(times, flags, groups);
    return flags;
}
