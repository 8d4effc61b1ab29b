/*
 * Computes the note-based pitch curve of a pattern record and applies seeded random changes to its
 * notes and curves. getOriginPitch first gives each frame a note's pitch, then adds a smooth step
 * around each boundary, using the midpoint helpers. doubleRandom feeds one generator through
 * notes, anchors, pitch offset and gender in turn. That order is part of the result: an added,
 * removed or moved draw changes everything drawn after it for the same seed.
 */
#include "Component/Project/SingPatternInfo.h"

#include <QPointF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Curve/CurveUtils.h"

namespace {

// Half of the 0.12 s in the sine of getOriginPitch; the two must change together, or the curve
// jumps at the window edges.
constexpr float kTransitionHalfWidthSec = 0.06f;
constexpr float kPiSingle = 3.1415925f;
// Shorter notes are dropped when notes are cleaned for saving and export.
constexpr int kMinDoubledNoteDur = 15;

// Spends exactly one draw, whatever the value or range, and truncates toward zero.
int jitter(QRandomGenerator &generator, int value, double range)
{
    const double r = SingPatternInfo::signedDraw(generator);
    return static_cast<int>(std::trunc(value + r * range));
}

} // namespace

double SingPatternInfo::signedDraw(QRandomGenerator &generator)
{
    return 2.0 * generator.generateDouble() - 1.0;
}

QList<double> SingPatternInfo::randomCurve(
    QRandomGenerator &generator, qsizetype count, double pointInterval, double base, double amount)
{
    // For count 100 and interval 30 this is trunc(4.33) = 4 points, at 0, 30, 60 and 90; samples
    // 91 to 99 lie beyond the last one. An interval of 0 or less must be kept out by the caller.
    const auto pointCount = static_cast<qint64>(static_cast<double>(count) / pointInterval + 1.0);
    QList<QPointF> points;
    points.reserve(pointCount);
    for (qint64 j = 0; j < pointCount; ++j) {
        const double r = signedDraw(generator);
        points.append(QPointF(static_cast<double>(j) * pointInterval, base + r * amount));
    }
    QList<double> positions;
    positions.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        positions.append(static_cast<double>(i));
    return CurveUtils::getSampleAt(points, positions);
}

void SingPatternInfo::addRandomOffset(
    QRandomGenerator &generator, const DataParamList &segments, double pointInterval, double amount)
{
    for (const auto &segment : segments) {
        // A null segment spends no draws.
        if (!segment)
            continue;
        const QList<double> offsets
            = randomCurve(generator, segment->values.size(), pointInterval, 0.0, amount);
        for (qsizetype i = 0; i < segment->values.size(); ++i)
            segment->values[i] = static_cast<float>(segment->values.at(i) + offsets.at(i));
    }
}

SingPatternInfo::SingPatternInfo(const QString &name, int pos, int dur, int clipPos, int clipDur,
    bool enabled, const QList<std::shared_ptr<SingNoteInfo>> &notes,
    const ParametersInfo &parameters)
    : PatternInfo(name, pos, dur, clipPos, clipDur, enabled)
    , notes(notes)
    , parameters(parameters)
{ }

SingPatternInfo::SingPatternInfo(int pos, int dur)
    : PatternInfo(QString(), pos, dur, 0, dur, true)
{ }

float SingPatternInfo::noteMwithNext(int index) const
{
    const int count = static_cast<int>(notes.size());
    if (index == count - 1)
        return static_cast<float>(dur);
    if (index < 0 || index >= count)
        return 0.0f;
    const auto &note = notes.at(index);
    // Relative to the pattern start: a note ending at 480 and a next one starting at 500 give 490.
    return static_cast<float>(note->pos + note->dur + notes.at(index + 1)->pos) * 0.5f;
}

float SingPatternInfo::pitchMwithLast(int index) const
{
    if (index < 0 || index >= notes.size())
        return 0.0f;
    if (index == 0)
        return static_cast<float>(notes.at(0)->pitch);
    return static_cast<float>(notes.at(index - 1)->pitch + notes.at(index)->pitch) * 0.5f;
}

float SingPatternInfo::pitchMwithNext(int index) const
{
    const int count = static_cast<int>(notes.size());
    if (index < 0 || index >= count)
        return 0.0f;
    if (index == count - 1)
        return static_cast<float>(notes.at(index)->pitch);
    return static_cast<float>(notes.at(index)->pitch + notes.at(index + 1)->pitch) * 0.5f;
}

QList<float> SingPatternInfo::getOriginPitch(
    const QList<float> &frameTimes, const std::function<double(double)> &tickToTime) const
{
    const qsizetype frameCount = frameTimes.size();
    if (frameCount == 0)
        return {};
    if (notes.isEmpty())
        return QList<float>(frameCount, 0.0f);

    const int last = static_cast<int>(notes.size()) - 1;
    auto boundaryTime = [&](int j) {
        // Note ticks are pattern-relative while tickToTime expects project ticks, hence the added
        // pattern position.
        const float tick = static_cast<float>(pos) + noteMwithNext(j);
        return static_cast<float>(tickToTime(static_cast<double>(tick)));
    };

    QList<float> values(frameCount, 0.0f);
    int j = 0;
    float tj = j < last ? boundaryTime(j) : 0.0f;
    for (qsizetype i = 0; i < frameCount; ++i) {
        // A frame keeps the earlier note's pitch until the transition is over, because the second
        // pass adds the whole step on top of that pitch.
        while (j < last && frameTimes.at(i) >= tj + kTransitionHalfWidthSec) {
            ++j;
            if (j < last)
                tj = boundaryTime(j);
        }
        values[i] = static_cast<float>(notes.at(j)->pitch);
    }

    qsizetype f = 0;
    for (int b = 0; b < last; ++b) {
        const float t = boundaryTime(b);
        const float m = pitchMwithNext(b);
        const float p = static_cast<float>(notes.at(b)->pitch);
        if (frameTimes.at(f) >= t + kTransitionHalfWidthSec)
            continue;
        // The window may begin before the frame where the previous one stopped when boundaries lie
        // close together, so the cursor steps back first and then forward to the first frame
        // inside.
        while (f > 0 && frameTimes.at(f) > t - kTransitionHalfWidthSec)
            --f;
        while (f < frameCount && frameTimes.at(f) < t - kTransitionHalfWidthSec)
            ++f;
        while (f < frameCount && frameTimes.at(f) < t + kTransitionHalfWidthSec) {
            // The sine term rises from 0 to 2 and m - p is half the step, so the sum ends on the
            // next pitch. From 60 to 64, m is 62: the frame gets 60 at the window start, 62 at the
            // boundary and nearly 64 at the end. Adding instead of assigning lets overlapping
            // transitions accumulate.
            values[f] += (std::sin((frameTimes.at(f) - t) * kPiSingle / 0.12f) + 1.0f) * (m - p);
            ++f;
        }
        // Keeps the cursor on a real frame, since the next boundary reads frameTimes at f before
        // any range check.
        if (f == frameCount)
            f = frameCount - 1;
    }
    return values;
}

void SingPatternInfo::doubleRandom(quint64 seed, double pointInterval, double pitchRange,
    double pitchScalePercent, double timeRange, double genderRange)
{
    // The negated test also turns away NaN; randomCurve divides by this interval.
    if (!(pointInterval > 0.0)) {
        QOV_LOG_WARN << "doubleRandom: point interval must be positive, got" << pointInterval;
        return;
    }
    QRandomGenerator generator(static_cast<quint32>(seed));

    // The list holds shared pointers, so the edits reach any other record that holds the same
    // notes.
    for (const auto &note : std::as_const(notes)) {
        if (!note)
            continue;
        const double r1 = signedDraw(generator);
        const double r2 = signedDraw(generator);
        int newPos = static_cast<int>(std::trunc(note->pos + r1 * timeRange));
        // Taking the start's shift off the length leaves the end moved by r2 alone. With pos 100,
        // dur 200, range 20, r1 0.5 and r2 -0.25, the note becomes 110 with length 185 and ends at
        // 295, which is 300 - 5.
        int newDur = static_cast<int>(std::trunc(note->dur + r2 * timeRange - r1 * timeRange));
        if (newPos < 0) {
            newDur += newPos; // the end stays where the draws put it
            newPos = 0;
        }
        note->pos = newPos;
        // The minimum is applied last, so for a very short note the end can land later than drawn.
        note->dur = std::max(newDur, kMinDoubledNoteDur);
        for (int &length : note->headConsonants)
            length = std::max(jitter(generator, length, timeRange), 0);
        for (int &length : note->tailConsonants)
            length = std::max(jitter(generator, length, timeRange), 0);
    }

    for (QList<AnchorInfo> &group : parameters.anchorGroups) {
        for (AnchorInfo &anchor : group)
            anchor.pitch += signedDraw(generator) * pitchRange;
    }

    for (const auto &segment : std::as_const(parameters.pitchDelta)) {
        if (!segment)
            continue;
        // Factors lie around 1.0: a percentage of 10 gives control points from 0.9 to 1.1. Scaling
        // comes before the offset below, so the offset itself is not scaled.
        const QList<double> factors = randomCurve(
            generator, segment->values.size(), pointInterval, 1.0, pitchScalePercent / 100.0);
        for (qsizetype i = 0; i < segment->values.size(); ++i)
            segment->values[i] = static_cast<float>(segment->values.at(i) * factors.at(i));
    }
    addRandomOffset(generator, parameters.pitchDelta, pointInterval, pitchRange / 100.0);

    // The gender curve is merged over the pattern length and replaced by one new segment from tick
    // 0, so the drift runs as a single curve and not separately per segment.
    const QList<float> gender = ParametersInfo::mergeParam(parameters.gender, 0.0f, dur);
    parameters.gender = {std::make_shared<DataParamInfo>(0, gender)};
    addRandomOffset(generator, parameters.gender, pointInterval, genderRange);
}
