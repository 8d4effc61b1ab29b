/*
 * Turns a synthesis piece into a JSON document holding its notes and its parameter curves.
 * generateQOVS reaches the pattern through the piece's group, then has generateNotes write the
 * timed entries and generatePieceParams the curves. Both convert pattern ticks with a
 * PatternClock, so notes and curves share one time axis, in seconds on the project timeline. The
 * curves are sampled at a fixed hop over the sung range and pass through curveRuns, which leaves
 * out undefined samples.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"

// The writing half of the sequence document: it reads the live piece, pattern and tempo map.

namespace {

// One step for both sampling and timing: generatePieceParams spaces its samples by it and
// curveRuns turns sample offsets back into seconds with it, so two different values would shift
// the curves against the notes.
constexpr double kHopTimeSec = 0.0058;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Seconds on the project timeline of a tick inside the pattern, through the tempo map as
// it is now.
class PatternClock
{
public:
    explicit PatternClock(int patternPos)
        : m_patternPos(patternPos)
    { }
    double time(qint64 tick) const
    {
        // The sum is made before the conversion because tempo may change along the way: with the
        // pattern at 1920, tick 480 is looked up as 2400, which need not be the time of 1920 plus
        // the time of 480.
        return Project::instance()->pos2Time(double(m_patternPos + tick));
    }

private:
    qint64 m_patternPos;
};

QJsonObject debugInfo()
{
    const AppInfo *app = AppInfo::instance();
    QJsonObject info;
    info.insert(QStringLiteral("build"), app->buildVersion());
    info.insert(QStringLiteral("device"),
        QStringLiteral("%1(%2)_%3")
            .arg(AppInfo::getOSName(), AppInfo::getCurrentCpuArchitecture(),
                AppInfo::getLocalHostName()));
    info.insert(QStringLiteral("os"), AppInfo::getKernelVersion());
    info.insert(QStringLiteral("platform"), QStringLiteral("pc"));
    info.insert(QStringLiteral("recordType"), QStringLiteral("create"));
    info.insert(QStringLiteral("version"), app->version());
    return info;
}

QJsonArray numbers(const QList<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

QJsonObject timedEntry(const QString &type, double startSec, double endSec)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("type"), type);
    entry.insert(QStringLiteral("start_time"), startSec);
    entry.insert(QStringLiteral("end_time"), endSec);
    return entry;
}

// The sung head note of a group, with its consonant times when they match its syllable.
QJsonObject generalEntry(const SingNoteGroup &group, const PatternClock &clock)
{
    // Needs a group with at least one note; both calls in generateNotes check that first.
    const std::shared_ptr<SingNote> &head = group.notes().first();
    const Syllable syllable = head->effectiveSyllable();
    QJsonObject entry = timedEntry(
        QStringLiteral("general"), clock.time(head->pos()), clock.time(head->endPos()));
    entry.insert(QStringLiteral("pitch"), head->pitch());
    entry.insert(QStringLiteral("language"), getQOVSLanguageString(head->language()));
    QJsonArray phones;
    for (const QString &phone : syllable.phonemes())
        phones.append(phone);
    entry.insert(QStringLiteral("phone"), phones);

    // Durations that do not pair up with the consonants would shift every later phoneme.
    const QList<double> headTimes = group.effectiveHeadCTimes();
    // Two durations for one head consonant, for example, leave the key out altogether instead of
    // being cut to fit. Head and tail are judged apart, so one may be written without the other.
    if (!headTimes.isEmpty() && headTimes.size() == syllable.headConsonantCount())
        entry.insert(QStringLiteral("consonant_time_head"), numbers(headTimes));
    const QList<double> tailTimes = group.effectiveTailCTimes();
    if (!tailTimes.isEmpty() && tailTimes.size() == syllable.tailConsonantCount())
        entry.insert(QStringLiteral("consonant_time_tail"), numbers(tailTimes));
    return entry;
}

QJsonArray generateNotes(SVSPiece *piece, const PatternClock &clock)
{
    const SVSSegment &segment = piece->segment();
    QJsonArray notes;
    for (const SVSNote &note : segment.notes()) {
        const SingNoteGroup &group = note.group();
        if (group.isEmpty())
            continue;
        // A breath is written only if it starts before the head consonants do; at equal ticks
        // there is no room for it. It goes in ahead of the head entry, which keeps the array in
        // singing order.
        if (group.brPos() < group.effectiveHeadConsonantBegin())
            notes.append(timedEntry(
                QStringLiteral("br"), clock.time(group.brPos()), clock.time(group.pos())));
        notes.append(generalEntry(group, clock));
        // Starts at 1 because note 0 is the head, written above. The other notes carry its
        // syllable on at their own pitch, so they get no phone or language.
        for (qsizetype i = 1; i < group.notes().size(); ++i) {
            const std::shared_ptr<SingNote> &slur = group.notes().at(i);
            QJsonObject entry = timedEntry(
                QStringLiteral("slur"), clock.time(slur->pos()), clock.time(slur->endPos()));
            entry.insert(QStringLiteral("pitch"), slur->pitch());
            notes.append(entry);
        }
    }

    const SVSSegmentEnd &end = segment.end();
    if (end.endIsBr()) {
        // Read live, like every other time of the document: the piece's cached end is the
        // end of the same last note group.
        const double brStartSec = segment.notes().last().endTime() + end.endSpLength();
        notes.append(timedEntry(QStringLiteral("br"), brStartSec, brStartSec + end.endBrLength()));
        const double closeSec = segment.endTime();
        QJsonObject close = timedEntry(QStringLiteral("general"), closeSec, closeSec + 0.5);
        close.insert(QStringLiteral("pitch"), 65);
        close.insert(QStringLiteral("language"), QStringLiteral("jp"));
        close.insert(QStringLiteral("phone"), QJsonArray {QStringLiteral("cl")});
        notes.append(close);
    } else if (end.endIsNote() && !end.endNote().group().isEmpty()) {
        // Only the head of the end note is written, without its breath or slurs.
        notes.append(generalEntry(end.endNote().group(), clock));
    }
    return notes;
}

// A curve as run objects: one per run of defined samples, timed from the base.
QJsonArray curveRuns(const QList<float> &values, double baseSec)
{
    QJsonArray curve;
    // With base 10.0 and values NaN, NaN, 0.5, 0.6, run 0 holds the two NaNs and run 1 the
    // numbers; offset is then 2, so the object starts at 10.0 + 2 * 0.0058 = 10.0116.
    const QList<QList<float>> runs
        = splitIntoRuns(values, [&values](int i) { return std::isnan(values.at(i)); });
    qint64 offset = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<float> &run = runs.at(r);
        // Runs alternate, the first being undefined.
        if (r % 2 == 1) {
            QJsonArray samples;
            for (float value : run)
                samples.append(double(value));
            QJsonObject object;
            object.insert(QStringLiteral("hop_time"), kHopTimeSec);
            object.insert(QStringLiteral("start_time"), baseSec + double(offset) * kHopTimeSec);
            object.insert(QStringLiteral("values"), samples);
            curve.append(object);
        }
        // Undefined runs are counted too, or every later run would start too early.
        offset += run.size();
    }
    return curve;
}

} // namespace

QJsonObject QOVSequenceFile::generateQOVS(SVSPiece *piece, bool withMixInfo)
{
    QJsonObject document;
    document.insert(QStringLiteral("debug_info"), debugInfo());
    document.insert(QStringLiteral("version"), 1.1);
    const std::shared_ptr<SingPattern> pattern
        = piece && piece->group() ? piece->group()->pattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "QOVSequenceFile: a piece without a pattern gives an empty document";
        document.insert(QStringLiteral("notes"), QJsonArray());
        document.insert(QStringLiteral("piece_params"), QJsonObject());
        return document;
    }
    // Without the flag the key is absent; with it but no track, it holds an empty string.
    if (withMixInfo) {
        const std::shared_ptr<SingTrack> track = piece->group()->track();
        document.insert(QStringLiteral("mix_info"), track ? track->singer().mixinfo() : QString());
    }
    document.insert(QStringLiteral("notes"), generateNotes(piece, PatternClock(pattern->pos())));
    document.insert(QStringLiteral("piece_params"), generatePieceParams(piece));
    return document;
}

QJsonObject generatePieceParams(SVSPiece *piece)
{
    const std::shared_ptr<SingPattern> pattern
        = piece && piece->group() ? piece->group()->pattern() : nullptr;
    if (!pattern || piece->segment().notes().isEmpty())
        return {};
    // Only the outer groups matter here, as they set the time range. If either is empty there is
    // no range and the result is empty, whereas generateNotes merely skips such a group.
    const SingNoteGroup &first = piece->segment().notes().first().group();
    const SingNoteGroup &last = piece->segment().notes().last().group();
    if (first.isEmpty() || last.isEmpty())
        return {};

    const PatternClock clock(pattern->pos());
    const double t0 = clock.time(first.effectiveHeadConsonantBegin());
    const double t1 = clock.time(last.effectiveTailConsonantEnd());
    // The added 1 counts the sample at t0 itself: t0 = 1.0 and t1 = 1.06 give 10.34 + 1 = 11.34,
    // cut to 11 samples, the last at 1.058.
    const double span = (t1 - t0) / kHopTimeSec + 1.0;
    // Converting NaN or infinity to an integer is undefined behaviour, so such a span gives no
    // samples, and neither does a negative one.
    const qsizetype n = std::isfinite(span) && span > 0.0 ? qsizetype(span) : 0;
    QList<float> times;
    times.reserve(n);
    // Each time is worked out from i instead of by adding up hops, so rounding errors do not build
    // up over a long piece.
    for (qsizetype i = 0; i < n; ++i)
        times.append(float(t0 + double(i) * kHopTimeSec));

    // Shared by air, energy and falsetto. The envelope's range differs by family, while the user
    // curve is held to 0..1 with NaN in place of a numeric default.
    auto envelopeAndUser = [&](const QList<float> &envelope, float defaultValue, float minimum,
                               float maximum, const QList<float> &user) {
        QJsonObject family;
        family.insert(QStringLiteral("envelope"),
            curveRuns(clipAndIgnoreDefault(envelope, defaultValue, minimum, maximum), t0));
        family.insert(
            QStringLiteral("user"), curveRuns(clipAndIgnoreDefault(user, kNaN, 0.0f, 1.0f), t0));
        return family;
    };

    QJsonObject params;
    params.insert(QStringLiteral("air"),
        envelopeAndUser(
            pattern->getBreathiness(times), 1.0f, 0.2f, 2.5f, pattern->getUserBreathiness(times)));
    params.insert(QStringLiteral("energy"),
        envelopeAndUser(
            pattern->getEnergy(times), 1.0f, 0.0f, 2.0f, pattern->getUserEnergy(times)));
    params.insert(QStringLiteral("falsetto"),
        envelopeAndUser(
            pattern->getFalsetto(times), 1.0f, 0.3f, 3.0f, pattern->getUserFalsetto(times)));

    QJsonObject gender;
    gender.insert(QStringLiteral("envelope"),
        curveRuns(clipAndIgnoreDefault(pattern->getGender(times), 0.0f, -1.0f, 1.0f), t0));
    params.insert(QStringLiteral("gender"), gender);

    // applyVUV works on userPitch in place, so it must run before the curve is written below.
    // Neither pitch curve is clipped.
    QList<float> userPitch = pattern->getUserAndAnchorPitch(times);
    SingPattern::applyVUV(userPitch, pattern->getVUV(times, pattern->pitchDeltaAnchors()));
    QJsonObject pitch;
    pitch.insert(QStringLiteral("delta"), curveRuns(pattern->getVibratoPitchDelta(times), t0));
    pitch.insert(QStringLiteral("user"), curveRuns(userPitch, t0));
    params.insert(QStringLiteral("pitch"), pitch);
    return params;
}
