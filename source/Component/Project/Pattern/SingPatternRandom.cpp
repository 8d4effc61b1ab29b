/*
 * Gives a sung pattern a random variation: note starts, lengths and consonants shift, and pitch
 * values drift. randomDouble works by note groups: it varies the pitch layer, stores the groups'
 * values, moves the notes, repairs overlaps and squeezed vowels, then clears the layers and
 * applies the stored values to the new timing. doubleRandom works by single notes from a seed and
 * varies pitch and gender last. Both take the values before a note moves, because the layers are
 * indexed by tick and do not follow a note by themselves. The draws of one call form a sequence,
 * so adding or reordering one changes those after it.
 */
#include "Component/Project/Pattern/SingPattern.h"

#include <QDateTime>
#include <QPointF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Curve/CurveUtils.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/NoteGroupWithParam.h"
#include "Component/Project/Pattern/internal/DoubleTrackRandom.h"
#include "Component/Project/SingNoteGroup.h"

namespace {

// Ticks between the control points of the double-tracking curves.
constexpr int kDoubleCurveSpacing = 60;
// Double tracking: no note ends shorter, no vowel is squeezed below this by consonants.
constexpr int kDoubleMinNoteDur = 30;
constexpr double kDoubleMinVowel = 30.0;
// Seeded randomisation: the shortest note it leaves before the clean-up.
constexpr int kSeededMinNoteDur = 15;

// Control points every kDoubleCurveSpacing ticks, enough of them to cover 0 .. n - 1, each
// y from draw(), sampled smoothly (and monotonically between points) at 0 .. n - 1.
QList<double> smoothRandomCurve(qsizetype n, const std::function<double()> &draw)
{
    // Rounds up so that the last point lies at or past n - 1. For n = 121 this is 179 / 60 + 1 = 3
    // points, at 0, 60 and 120; n = 122 needs a fourth at 180. Even an empty curve has one point
    // and so uses up one draw.
    const qsizetype count
        = n <= 1 ? 1 : (n - 1 + kDoubleCurveSpacing - 1) / kDoubleCurveSpacing + 1;
    QList<QPointF> points;
    points.reserve(count);
    for (qsizetype j = 0; j < count; ++j)
        points.append(QPointF(double(j * kDoubleCurveSpacing), draw()));
    QList<double> positions;
    positions.reserve(std::max<qsizetype>(n, 0));
    for (qsizetype x = 0; x < n; ++x)
        positions.append(double(x));
    return CurveUtils::getMonotonicHermiteSampleAt(points, positions);
}

// Each length times f (never below 0), truncated.
QList<int> scaledLengths(const QList<int> &lengths, double f)
{
    // The factor is negative when the room for the consonants is smaller than the vowel margin;
    // they then shrink to 0. Truncating keeps the sum within the room: 20 and 15 at 0.5 become 10
    // and 7.
    f = std::max(f, 0.0);
    QList<int> result;
    result.reserve(lengths.size());
    for (int length : lengths)
        result.append(int(std::trunc(length * f)));
    return result;
}

// Long vowels drift less: full drift up to 480 ticks, 0.4 of it from 960 ticks on, with
// 30-tick ramps at both ends of the vowel. Ticks outside the drift list are skipped.
void dampVowelDrift(QList<double> &drift, int start, int vowelLength)
{
    // A vowel of 720 ticks lies halfway, so a is 0.7. The clamp is needed because the line runs on
    // beyond both points.
    const float a = std::clamp(
        float(MathUtils::LineValue(QPointF(480, 1), QPointF(960, 0.4), float(vowelLength))), 0.4f,
        1.0f);
    // Only vowels longer than 480 ticks get past this, so the two ramps below cannot overlap.
    if (a == 1.0f)
        return;
    auto scaleAt = [&drift](qint64 tick, double factor) {
        if (tick >= 0 && tick < drift.size())
            drift[tick] *= factor;
    };
    // The three loops share no tick, since scaleAt multiplies in place and a second visit would
    // damp twice. For 720 ticks and a = 0.7 they cover offsets 0 to 29, 30 to 689 and 690 to 719;
    // offset 15 gets 1 - 0.3 * 15 / 30 = 0.85.
    for (int j = 0; j < 30; ++j)
        scaleAt(qint64(start) + j, 1.0 + (a - 1.0) * j / 30.0);
    if (vowelLength >= 61) {
        for (qint64 k = qint64(start) + 30; k <= qint64(start) + vowelLength - 31; ++k)
            scaleAt(k, a);
    }
    for (int p = 30; p >= 1; --p)
        scaleAt(qint64(start) + vowelLength - p, 1.0 + (a - 1.0) * p / 30.0);
}

} // namespace

// Feeds the current time to the random source, so calls at different times draw differently; the
// overload below lets the caller fix that value.
void SingPattern::randomDouble(double similarity, bool affectPitch)
{
    randomDouble(similarity, affectPitch, QDateTime::currentMSecsSinceEpoch());
}

// With affectPitch false the pitch layer is not varied and the anchors stay, but the stored values
// still move with their groups. Nothing changes if similarity is refused, if no shared pointer
// holds the pattern or if there are no notes.
void SingPattern::randomDouble(double similarity, bool affectPitch, qint64 epochMs)
{
    // The negated comparison refuses NaN too. At exactly 1 timingAmp would be 0, and gap /
    // timingAmp below would divide by it.
    if (!(similarity < 1.0)) {
        QOV_LOG_WARN << "randomDouble: similarity must stay below 1, got" << similarity;
        return;
    }
    const std::shared_ptr<SingPattern> self = weak_from_this().lock();
    if (!self) {
        QOV_LOG_WARN << "randomDouble: the pattern is not held by a shared pointer";
        return;
    }
    if (m_notes.isEmpty())
        return;

    // A similarity of 0.7 allows 60 ticks of timing, 15 ticks on consonants and 50 cents of drift;
    // 0.4 doubles all three. Values below 0 are accepted and widen them further.
    const double d = 1.0 - similarity;
    const double timingAmp = 60.0 * d / 0.3;
    const double consonantAmp = 15.0 * d / 0.3;
    const double driftAmpCents = 50.0 * d / 0.3;
    DoubleTrackRandom random(epochMs);

    // Part boundaries of every group as timed now.
    const QList<SingNoteGroup> groups = SingNoteGroup::getNoteGroups(self);
    const qsizetype groupCount = groups.size();
    // The bounds are worked out at each call, not kept: the same lambdas give the old bounds here
    // and the new ones in the last loop, after the notes have moved.
    auto leftBoundOf = [&groups](qsizetype i) {
        return i > 0 ? groups.at(i - 1).effectiveTailConsonantEnd() : 0;
    };
    auto rightBoundOf = [&groups, this](qsizetype i) {
        return i + 1 < groups.size() ? groups.at(i + 1).effectiveHeadConsonantBegin() : dur();
    };
    QList<NoteGroupWithParam> carried;
    carried.reserve(groupCount);
    for (qsizetype i = 0; i < groupCount; ++i)
        carried.append(NoteGroupWithParam(leftBoundOf(i), groups.at(i), rightBoundOf(i)));

    if (affectPitch) {
        // The anchors' pitch becomes user pitch, so that it moves with the notes.
        if (!m_anchors.isEmpty()) {
            QList<float> times;
            times.reserve(std::max(dur(), 0));
            for (int k = 0; k < dur(); ++k)
                times.append(float(timeAt(k)));
            // Both pitches must be sampled before m_anchors is cleared. Where the anchor pitch is
            // NaN, the tick keeps its own user delta and mask.
            const QList<float> anchor = getAnchorPitch(times);
            const QList<float> origin = getOriginPitch(times);
            for (qsizetype k = 0; k < times.size() && k < m_userPitchDelta.size(); ++k) {
                if (std::isnan(anchor.at(k)))
                    continue;
                // The user layer holds the distance from the origin pitch: an anchor pitch of 62
                // over an origin of 60 is stored as 2.
                m_userPitchDelta[k] = anchor.at(k) - origin.at(k);
                m_userPitchMask[k] = true;
            }
            m_anchors.clear();
        }

        const int length = paramLength();
        DataParamList runs = ParametersInfo::splitParam(m_userPitchDelta, m_userPitchMask);
        // Each masked run gets a curve of its own. A unit() draw of 0 halves the deviation at that
        // point and a draw of 1 keeps it.
        for (const auto &run : std::as_const(runs)) {
            const QList<double> factors = smoothRandomCurve(
                run->values.size(), [&random] { return 0.5 * random.unit() + 0.5; });
            for (qsizetype j = 0; j < run->values.size(); ++j)
                run->values[j] = float(run->values.at(j) * factors.at(j));
        }
        m_userPitchDelta = ParametersInfo::mergeParam(runs, m_userPitchMask, length - 1);

        // In the layer 1 stands for 100 cents, so 50 cents become 0.5. The drift is damped while
        // still separate; damping after the sum would flatten the user's own deviations as well.
        QList<double> drift = smoothRandomCurve(
            length, [&random, driftAmpCents] { return random.spread() * driftAmpCents / 100.0; });
        for (qsizetype i = 0; i < groupCount; ++i)
            dampVowelDrift(drift, groups.at(i).pos(), carried.at(i).vowelParamLength());
        // Added in single precision: the drift sample is a layer value like the one it shifts.
        for (qsizetype k = 0; k < drift.size() && k < m_userPitchDelta.size(); ++k)
            m_userPitchDelta[k] += float(drift.at(k));
    }

    // Has to run after the pitch changes, so that they are stored too, and before the first
    // setPos, while values and groups still match.
    for (qsizetype i = 0; i < groupCount; ++i)
        carried[i].storeParams(groups.at(i));

    // Room of each note boundary: a start moves at most half a neighbour's length.
    const qsizetype noteCount = m_notes.size();
    // Entry i belongs to the boundary before note i, the last entry to the end of the last note.
    // Notes of 100 and 240 ticks get min(50, 120) = 50 between them. With draws within -1 to 1,
    // two starts approach each other by at most the earlier note's length, so notes that did not
    // overlap keep their order.
    QList<double> room(noteCount + 1);
    room[0] = std::min(m_notes.first()->pos(), m_notes.first()->dur() / 2);
    for (qsizetype i = 1; i < noteCount; ++i)
        room[i] = std::min(m_notes.at(i - 1)->dur() / 2, m_notes.at(i)->dur() / 2);
    room[noteCount] = std::min(m_notes.last()->dur() / 2, dur() - m_notes.last()->endPos());

    const QList<double> vowelsBefore = NoteGroupWithParam::noteGroupVowelLengths(groups);

    for (qsizetype k = 0; k < noteCount; ++k) {
        const std::shared_ptr<SingNote> &note = m_notes.at(k);
        const int length = note->dur();
        // Note k + 1 has not moved yet, so this is its old start. Overlaps caused by its own move
        // are trimmed in the next loop.
        const int nextStart = k + 1 < noteCount ? m_notes.at(k + 1)->pos() : dur();
        const double shift = std::min(room.at(k), timingAmp) * random.spread();
        const double lengthen = std::min(room.at(k + 1), timingAmp) * random.spread();
        const int start = int(std::trunc(note->pos() + shift));
        note->setPos(start);
        // A note close to the next one is drawn towards it, by T when they touch.
        const double gap = nextStart - (start + length);
        const double q = std::max(0.0, 2.0 - gap / timingAmp);
        // Subtracting shift cancels the move of the start, so the end moves only by lengthen and
        // the pull. The pull is q * q * T / 4: with T = 60 a gap of 0 adds 60, a gap of 60 adds 15
        // and a gap of 120 or more adds nothing.
        const int newLength = int(std::trunc(q * q * timingAmp * 0.25 + length + lengthen - shift));
        note->setDur(newLength <= kDoubleMinNoteDur ? kDoubleMinNoteDur : newLength);
        // Lengthening is capped at half the consonant; a consonant never turns negative.
        auto vary = [&](const QList<int> &lengths) {
            QList<int> result;
            result.reserve(lengths.size());
            for (int c : lengths) {
                // With c = 20 a draw worth 15 ticks adds only 10, while one worth -15 takes off
                // all 15. A length of 0 stays 0, as its cap is 0.
                const double change = std::min(random.spread() * consonantAmp, c * 0.5);
                result.append(std::max(0, int(std::trunc(change + c))));
            }
            return result;
        };
        note->setHeadConsonants(vary(note->headConsonants()));
        note->setTailConsonants(vary(note->tailConsonants()));
        // A brLen of 0 is left alone, so the draw cannot create one. The result is not limited
        // here but in the next loop.
        if (!note->tailConsonants().isEmpty() && note->brLen() != 0)
            note->setBrLen(int(std::trunc(random.spread() * consonantAmp + note->brLen())));
    }

    for (qsizetype k = 0; k < noteCount; ++k) {
        const std::shared_ptr<SingNote> &note = m_notes.at(k);
        const bool hasNext = k + 1 < noteCount;
        const int nextStart = hasNext ? m_notes.at(k + 1)->pos() : dur();
        // The ascending order matters: the end settled for this note is what the next one measures
        // its brLen against. A note before a tenuto note is stretched to touch it.
        if (hasNext && m_notes.at(k + 1)->isTenutoNote())
            note->setDur(nextStart - note->pos());
        note->setDur(std::min(nextStart - note->pos(), note->dur()));
        const int previousEnd = k > 0 ? m_notes.at(k - 1)->endPos() : 0;
        // With 40 ticks free a brLen of 60 becomes 40. If the head consonants take 45, nothing is
        // left beyond them and it drops to 0.
        note->setBrLen(std::min(note->pos() - previousEnd, note->brLen()));
        if (note->brLen() <= note->headCLen())
            note->setBrLen(0);
    }

    // Consonants that now leave a vowel shorter than it was (up to 30 ticks) shrink.
    const QList<double> vowelsAfter = NoteGroupWithParam::noteGroupVowelLengths(groups);
    // Entry 0 is the room before the first group and entry i the vowel of group i - 1, hence the
    // inclusive groupCount.
    for (qsizetype i = 0; i <= groupCount && i < vowelsBefore.size() && i < vowelsAfter.size();
         ++i) {
        // A vowel that had 200 ticks must keep 30; one that had only 20 must keep those 20.
        const double margin = std::min(vowelsBefore.at(i), kDoubleMinVowel);
        if (!(vowelsAfter.at(i) < margin))
            continue;
        if (i == 0) {
            SingNoteGroup first = groups.first();
            const QList<int> heads = first.headConsonants();
            const int total = SingNoteGroup::lengthSum(heads);
            // With the group at tick 60, a margin of 30 and heads of 40 ticks, the factor is 30 /
            // 40 = 0.75.
            if (total != 0)
                first.setHeadConsonants(scaledLengths(heads, (first.pos() - margin) / total));
            continue;
        }
        SingNoteGroup previous = groups.at(i - 1);
        // The next group's heads reach into this group, so tails and heads share the span between
        // the two starts and shrink by one factor. Starts 100 ticks apart, a margin of 30 and 140
        // ticks of consonants give 0.5.
        if (i < groupCount && groups.at(i).effectiveHeadConsonantBegin() < previous.endPos()) {
            SingNoteGroup current = groups.at(i);
            const QList<int> tails = previous.effectiveTailConsonants();
            const QList<int> heads = current.effectiveHeadConsonants();
            const int total = SingNoteGroup::lengthSum(tails) + SingNoteGroup::lengthSum(heads);
            if (total == 0)
                continue;
            const double f = (current.pos() - previous.pos() - margin) / total;
            previous.setTailConsonants(scaledLengths(tails, f));
            current.setHeadConsonants(scaledLengths(heads, f));
        } else {
            // Without such an overlap, or after the last group, the tails only have to fit into
            // the group's own length.
            const QList<int> tails = previous.effectiveTailConsonants();
            const int total = SingNoteGroup::lengthSum(tails);
            if (tails.isEmpty() || total == 0)
                continue;
            previous.setTailConsonants(scaledLengths(tails, (previous.dur() - margin) / total));
        }
    }

    // Without this, values would stay behind at places that no group covers any more.
    clearParams(0, dur());
    for (qsizetype i = 0; i < groupCount; ++i)
        carried.at(i).apply(leftBoundOf(i), groups.at(i), rightBoundOf(i));
}

// Only the low 32 bits of the seed count, so 1 and 4294967297 act alike. Unlike randomDouble it
// does not clear the layers: ticks a note has left keep their values unless another note's are
// written there. Anchors are kept and jittered, not turned into user pitch.
void SingPattern::doubleRandom(unsigned long long seed, double curveSpacing, double pitchJitter,
    double pitchScale, double timingRange, double genderOffset)
{
    // Both bound loops below: a spacing or range that is not positive would never end them.
    if (!(curveSpacing > 0.0) || !(timingRange > 0.0)) {
        QOV_LOG_WARN << "doubleRandom: curve spacing and timing range must be positive, got"
                     << curveSpacing << timingRange;
        return;
    }
    QRandomGenerator generator(static_cast<quint32>(seed));
    auto draw = [&generator] { return SingPatternInfo::signedDraw(generator); };

    // Each note's values before it moves, from its earliest tick to its end.
    QList<MetaParameters> noteParams;
    // Read for all notes up front, since the spans of neighbours can overlap. The end is
    // inclusive: a 100-tick span yields 101 entries.
    noteParams.reserve(m_notes.size());
    for (const auto &note : std::as_const(m_notes))
        noteParams.append(getParams(note->startPos(), note->endPos()));

    const qsizetype noteCount = m_notes.size();
    for (qsizetype i = 0; i < noteCount; ++i) {
        const std::shared_ptr<SingNote> &note = m_notes.at(i);
        // Half of each neighbour's length is the limit, the previous one as already changed, the
        // next one as it was. Neighbours of 80 and 200 ticks and a range of 60 give w = 40.
        double w = timingRange;
        if (i > 0)
            w = std::min(m_notes.at(i - 1)->dur() * 0.5, w);
        if (i + 1 < noteCount)
            w = std::min(m_notes.at(i + 1)->dur() * 0.5, w);
        // Beside a note without length there is no room to move.
        if (w > 0.0) {
            auto farDraw = [&] {
                double x = 0.0;
                // Small moves are drawn again: with w = 40 nothing under 12 ticks is accepted. The
                // number of draws used therefore varies.
                do {
                    x = draw() * w;
                } while (std::abs(x) < 0.3 * w);
                return x;
            };
            const double shift = farDraw();
            const double change = farDraw();
            const int length = note->dur();
            const int nextStart = i + 1 < noteCount ? m_notes.at(i + 1)->pos() : dur();
            const int start = std::max(0, int(std::trunc(note->pos() + shift)));
            note->setPos(start);
            const double gap = nextStart - (start + length);
            const double q = std::max(0.0, 2.0 - gap / w);
            // The same pull as in randomDouble, with w as T: w = 40 and a gap of 20 give q = 1.5
            // and 22.5 ticks.
            const int newLength = int(std::trunc(q * q * w * 0.25 + change + length - shift));
            note->setDur(std::max(newLength, kSeededMinNoteDur));
        }
        auto vary = [&](const QList<int> &lengths) {
            QList<int> result;
            result.reserve(lengths.size());
            for (int c : lengths)
                result.append(std::max(0, int(std::trunc(draw() * timingRange * 0.125 + c))));
            return result;
        };
        note->setHeadConsonants(vary(note->headConsonants()));
        note->setTailConsonants(vary(note->tailConsonants()));
    }

    for (qsizetype i = 1; i < noteCount; ++i) {
        const std::shared_ptr<SingNote> &previous = m_notes.at(i - 1);
        const std::shared_ptr<SingNote> &note = m_notes.at(i);
        const int previousStart = previous->startPos();
        if (note->isTenutoNote())
            previous->setDur(note->pos() - previous->pos());
        if (note->brPos() < previousStart)
            note->setBrLen(note->pos() - previousStart);
        if (note->brLen() <= note->headCLen())
            note->setBrLen(0);
    }
    // The last note has no successor and keeps its length, which may take it past the end of the
    // layers.
    for (qsizetype i = 0; i + 1 < noteCount; ++i) {
        const std::shared_ptr<SingNote> &note = m_notes.at(i);
        const int nextStart = m_notes.at(i + 1)->pos();
        if (note->endPos() > nextStart)
            note->setDur(nextStart - note->pos());
    }

    // The values follow their note, stretched over its new span.
    for (qsizetype i = 0; i < noteCount; ++i) {
        const int s = m_notes.at(i)->startPos();
        const int n = m_notes.at(i)->endPos() - s;
        if (n <= 0)
            continue;
        // The layers must reach the note's new end before carry writes there by index.
        if (s + n > paramLength())
            appendParams(s + n);
        const MetaParameters &x = noteParams.at(i);
        // k < n keeps the source index below size: 101 values on 50 ticks read entry 50 at k = 25.
        // A negative s starts at k = -s, so nothing is written before tick 0. The 64-bit size
        // keeps the product from overflowing.
        auto carry = [s, n](QList<float> &layer, const QList<float> &values) {
            const qint64 size = values.size();
            for (int k = std::max(0, -s); k < n && size > 0; ++k)
                layer[s + k] = values.at(size * k / n);
        };
        auto carryMask = [s, n](QList<bool> &mask, const QList<bool> &flags) {
            const qint64 size = flags.size();
            for (int k = std::max(0, -s); k < n && size > 0; ++k)
                mask[s + k] = flags.at(size * k / n);
        };
        // Written in note order, so the later note wins where spans overlap. Gender is not carried
        // and stays at its ticks.
        carry(m_userPitchDelta, x.pitchDelta.data());
        carryMask(m_userPitchMask, x.pitchDelta.mask());
        carry(m_energy, x.energy.data());
        carry(m_realEnergy, x.realEnergy.data());
        carryMask(m_realEnergyMask, x.realEnergy.mask());
        carry(m_tension, x.tension.data());
        carry(m_realTension, x.realTension.data());
        carryMask(m_realTensionMask, x.realTension.mask());
        carry(m_falsetto, x.falsetto.data());
        carry(m_realFalsetto, x.realFalsetto.data());
        carryMask(m_realFalsettoMask, x.realFalsetto.mask());
        carry(m_breathiness, x.breathiness.data());
        carry(m_realBreathiness, x.realBreathiness.data());
        carryMask(m_realBreathinessMask, x.realBreathiness.mask());
    }

    // pitchJitter is used whole on anchor pitches but divided by 100 for the user layer below: 30
    // goes in as 30 here and as 0.3 there.
    for (long long g = 0; g < m_anchors.size(); ++g) {
        AnchorGroup &group = m_anchors[g];
        for (long long p = 0; p < group.size(); ++p)
            group[p].setPitch(group.at(p).pitch() + draw() * pitchJitter);
    }

    // Read only now, because appendParams may have lengthened the layers.
    const int length = paramLength();
    const DataParamList runs = ParametersInfo::splitParam(m_userPitchDelta, m_userPitchMask);
    for (const auto &run : runs) {
        const QList<double> factors = SingPatternInfo::randomCurve(
            generator, run->values.size(), curveSpacing, 1.0, pitchScale / 100.0);
        for (qsizetype j = 0; j < run->values.size(); ++j)
            run->values[j] = float(run->values.at(j) * factors.at(j));
    }
    SingPatternInfo::addRandomOffset(generator, runs, curveSpacing, pitchJitter / 100.0);
    m_userPitchDelta = ParametersInfo::mergeParam(runs, m_userPitchMask, length - 1);

    // Gender is shifted by an added curve, not scaled, and by tick without regard to notes.
    const QList<double> gender = SingPatternInfo::randomCurve(
        generator, std::max(dur() + 1, 0), curveSpacing, 0.0, genderOffset);
    for (qsizetype i = 0; i < gender.size() && i < m_gender.size(); ++i)
        m_gender[i] = float(m_gender.at(i) + gender.at(i));
}
