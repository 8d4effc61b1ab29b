/*
 * Converts one piece document from seconds to a sing pattern in ticks, or refuses it as a whole.
 * fromJson makes a PieceReader for the single call; its read takes the notes with their consonants
 * and bends, then breaths, then curves, and sets the length last. That order matters: breaths
 * attach to notes already placed, and the pitch curve is stored relative to them. Once fail has
 * put a message in m_error, false passes up until read returns null.
 */
#include "Component/Project/PieceFileHelper.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/CurveTickSampler.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/PieceParams.h"
#include "Component/Project/SingPatternInfo.h"

namespace {

using namespace ForeignProjectIOLimits;

constexpr int kTicksPerQuarter = 480;
constexpr int kEmptyPieceDur = 4 * kTicksPerQuarter;

// One run of fromJson: the conversions and the first refusal met.
class PieceReader
{
public:
    PieceReader(std::function<double(double)> timeToTick, std::function<double(double)> tickToTime)
        : m_timeToTick(std::move(timeToTick))
        , m_tickToTime(std::move(tickToTime))
    { }

    std::shared_ptr<SingPatternInfo> read(const QJsonObject &piece, int durationTick);
    QString error() const { return m_error; }

private:
    // Returns false so that a check can end in "|| fail(...)" or "return fail(...)" and hand the
    // refusal straight to its caller. Later messages do not replace the first.
    bool fail(const QString &text)
    {
        if (m_error.isEmpty())
            m_error = text;
        return false;
    }
    bool checkFinite(double value, const char *what)
    {
        return isFiniteNumber(value)
            || fail(QStringLiteral("The piece holds a non-finite number in %1.")
                        .arg(QLatin1String(what)));
    }
    bool checkTick(double tick, const char *what)
    {
        if (!checkFinite(tick, what))
            return false;
        return isTickInRange(tick)
            || fail(QStringLiteral("The piece's %1 (tick %2) lies beyond the limit of %3 ticks.")
                        .arg(QLatin1String(what))
                        .arg(tick, 0, 'f', 0)
                        .arg(kMaxTick));
    }
    // timeToTick of a time in seconds, checked; false (with the error set) when refused.
    bool tickOf(double timeSec, const char *what, double *tick)
    {
        if (!checkFinite(timeSec, what))
            return false;
        *tick = m_timeToTick(timeSec);
        // A finite time does not guarantee a usable tick, so the converted value is checked too.
        // Callers cast it to int, which is undefined for a NaN or a value outside int.
        return checkTick(*tick, what);
    }

    bool readNote(const QJsonObject &object, SingPatternInfo &pattern);
    bool readConsonants(
        const QJsonValue &lengths, double noteStartSec, double noteStartTick, QList<int> &ticks);
    bool readBends(const QJsonArray &bends, SingNoteInfo &note, SingPatternInfo &pattern);
    bool readBreaths(const QJsonArray &breaths, SingPatternInfo &pattern);
    bool readParams(const QJsonObject &params, SingPatternInfo &pattern);
    bool checkCurveObject(const QJsonObject &curve, const char *what);
    bool checkCurve(const PieceCurve &curve, const char *what);
    bool envelopeLayer(const QJsonObject &curve, const char *what, DataParamList &layer);
    bool userLayer(const QJsonObject &curve, const char *what, const SingPatternInfo *pitchOrigin,
        DataParamList &layer);
    bool pairsToDataParam(
        const PiecePoints &points, const char *what, std::shared_ptr<DataParamInfo> &segment);

    std::function<double(double)> m_timeToTick;
    std::function<double(double)> m_tickToTime;
    QString m_error;
    qint64 m_curveTicks = 0; // ticks the runs of the curve being read hold so far
};

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

std::shared_ptr<SingPatternInfo> PieceReader::read(const QJsonObject &piece, int durationTick)
{
    // Calling an empty std::function would throw std::bad_function_call, so both are tested before
    // the first conversion.
    if (!m_timeToTick || !m_tickToTime) {
        fail(QStringLiteral("The piece cannot be read without its time conversions."));
        return nullptr;
    }
    if (durationTick < 0 || durationTick > kMaxTick) {
        fail(QStringLiteral("The pattern duration %1 lies outside 0 .. %2 ticks.")
                 .arg(durationTick)
                 .arg(kMaxTick));
        return nullptr;
    }

    auto pattern = std::make_shared<SingPatternInfo>(0, 0);
    const QJsonArray notes = piece.value(QStringLiteral("notes")).toArray();
    if (notes.size() > kMaxNotes) {
        fail(QStringLiteral("The piece has %1 notes, more than the %2 a pattern may hold.")
                 .arg(notes.size())
                 .arg(kMaxNotes));
        return nullptr;
    }
    for (const QJsonValue &note : notes) {
        if (!readNote(note.toObject(), *pattern))
            return nullptr;
    }

    const QJsonValue breaths = piece.value(QStringLiteral("br_notes"));
    // The list can be empty even when the document has notes, as readNote drops some; readBreaths
    // needs at least one.
    if (!pattern->notes.isEmpty() && !breaths.isUndefined()
        && !readBreaths(breaths.toArray(), *pattern))
        return nullptr;

    const QJsonValue params = piece.value(QStringLiteral("piece_params"));
    if (!params.isUndefined() && !readParams(params.toObject(), *pattern))
        return nullptr;

    int dur = durationTick;
    // Derived from the last note in the list, rounded up past its end: an end at 1000 gives 1000 /
    // 480 * 480 + 480 = 1440, and an end at exactly 960 gives 1440 as well, so between 1 and 480
    // ticks follow the note.
    if (dur == 0) {
        dur = kEmptyPieceDur;
        // Notes wholly before the pattern start must not give it a negative length.
        if (!pattern->notes.isEmpty())
            dur = std::max(pattern->notes.last()->endPos() / kTicksPerQuarter * kTicksPerQuarter
                    + kTicksPerQuarter,
                kTicksPerQuarter);
    }
    pattern->dur = dur;
    pattern->clipDur = dur;
    return pattern;
}

// Appends one note followed by the pieces its bends cut from it. A dropped note returns true as
// well; false is kept for refusals, which end the whole read.
bool PieceReader::readNote(const QJsonObject &object, SingPatternInfo &pattern)
{
    const double startSec = object.value(QStringLiteral("start_time")).toDouble();
    const double endSec = object.value(QStringLiteral("end_time")).toDouble();
    double startTick = 0.0;
    double endTick = 0.0;
    if (!tickOf(startSec, "note start", &startTick) || !tickOf(endSec, "note end", &endTick))
        return false;

    auto note = std::make_shared<SingNoteInfo>();
    note->lyric = QStringLiteral("a");
    note->language
        = PieceFileHelper::parseLanguage(object.value(QStringLiteral("language")).toString());
    note->pos = int(std::trunc(startTick));
    // Measured from the truncated start, not the exact one, so that pos + dur meets the truncated
    // end: 10.6 to 20.5 gives pos 10 and dur trunc(10.5) = 10.
    const double dur = std::trunc(endTick - note->pos);
    // Truncation makes this catch very short notes too: 10.2 to 10.8 gives length 0.
    if (dur <= 0.0) {
        QOV_LOG_WARN << "PieceFileHelper: dropped a note that ends at or before its start, at"
                     << startSec << "s";
        return true;
    }
    if (!checkTick(dur, "note length"))
        return false;
    note->dur = int(dur);
    // A missing or fractional pitch reads as 0, since toInt falls back to its default.
    note->pitch = object.value(QStringLiteral("pitch")).toInt();

    const QString syllable = object.value(QStringLiteral("syllable")).toString();
    if (!syllable.isEmpty())
        note->lyric = syllable;

    const QJsonArray phones = object.value(QStringLiteral("phone")).toArray();
    QList<QString> phonemes;
    phonemes.reserve(phones.size());
    // An entry that is not a string is kept as an empty one, so the phonemes keep their count and
    // positions.
    for (const QJsonValue &phone : phones)
        phonemes.append(phone.toString());
    note->syllable = Syllable::fromPhonemes(note->language, phonemes);

    if (!readConsonants(object.value(QStringLiteral("consonant_time_head")), startSec, startTick,
            note->headConsonants)
        || !readConsonants(object.value(QStringLiteral("consonant_time_tail")), startSec, startTick,
            note->tailConsonants))
        return false;

    // The bends go in at this index first, so the note ends up ahead of them.
    const qsizetype at = pattern.notes.size();
    const QJsonValue bends = object.value(QStringLiteral("pitchBends"));
    if (!bends.isUndefined() && !readBends(bends.toArray(), *note, pattern))
        return false;
    pattern.notes.insert(at, note);
    return true;
}

// Lengths are measured from the note's start, so a tempo change under the consonant
// gives its true length.
bool PieceReader::readConsonants(
    const QJsonValue &lengths, double noteStartSec, double noteStartTick, QList<int> &ticks)
{
    if (lengths.isUndefined())
        return true;
    const QJsonArray array = lengths.toArray();
    ticks.reserve(array.size());
    for (const QJsonValue &length : array) {
        double endTick = 0.0;
        // At a steady 480 ticks per second, a note at 1 s with a consonant of 0.25 s gives 600 -
        // 480 = 120 ticks.
        if (!tickOf(noteStartSec + length.toDouble(), "consonant end", &endTick))
            return false;
        const double lengthTick = std::trunc(endTick - noteStartTick);
        if (!checkTick(lengthTick, "consonant length"))
            return false;
        // A negative length becomes 0 instead of being skipped, so the list has one entry per
        // document entry.
        ticks.append(std::max(int(lengthTick), 0));
    }
    return true;
}

// The bends are walked from the last entry in steps of two, and each is clipped into what
// is left of the note, so no piece gets a negative length.
bool PieceReader::readBends(const QJsonArray &bends, SingNoteInfo &note, SingPatternInfo &pattern)
{
    const qsizetype visited = (bends.size() + 1) / 2;
    // The note itself takes a place as well.
    if (pattern.notes.size() + 1 + visited > kMaxNotes)
        return fail(QStringLiteral("The piece's pitch bends make more than the %1 notes a "
                                   "pattern may hold.")
                        .arg(kMaxNotes));
    // Fixed for the whole walk: each earlier piece is inserted in front of the later ones, which
    // leaves them in rising time order.
    const qsizetype at = pattern.notes.size();
    // Take a note with pos 0 and dur 480 and bends at ticks 240 (index 1) and 360 (index 3): index
    // 3 makes a piece 360 .. 480 and cuts the note to 360, then index 1 makes 240 .. 360 and cuts
    // it to 240.
    for (qsizetype i = bends.size() - 1; i >= 0; i -= 2) {
        const QJsonObject bend = bends.at(i).toObject();
        const double timeSec = bend.value(QStringLiteral("time")).toDouble();
        if (!checkFinite(timeSec, "pitch bend"))
            return false;
        const double bendTick = m_timeToTick(timeSec);
        // Finiteness is enough, as the clamp below brings any finite tick into the note; a NaN
        // would pass through std::clamp and must not reach the cast.
        if (!checkFinite(bendTick, "pitch bend"))
            return false;
        const int end = note.endPos();
        const int pos = int(std::trunc(std::clamp(bendTick, double(note.pos), double(end))));
        if (pos == end)
            continue; // nothing of the note is left for it
        auto bent = std::make_shared<SingNoteInfo>();
        bent->lyric = QStringLiteral("-");
        // The bend's pitch is an offset from the note's, so 2 on a note of 60 gives 62. The sum is
        // made in 64 bits and saturates at the int limits.
        bent->pitch = clampToInt(qint64(note.pitch) + bend.value(QStringLiteral("pitch")).toInt());
        bent->language = note.language;
        bent->pos = pos;
        bent->dur = end - pos;
        pattern.notes.insert(at, bent);
        // A bend at or before the note's start takes all that is left; the length is then 0, and
        // the entries still to come are skipped by the test above.
        note.dur = pos - note.pos;
    }
    return true;
}

// Walks breaths and notes in step, with j moving only forward, so both are expected in time order.
// pattern.notes must not be empty, or at(0) would be out of range.
bool PieceReader::readBreaths(const QJsonArray &breaths, SingPatternInfo &pattern)
{
    const qsizetype last = pattern.notes.size() - 1;
    qsizetype j = 0;
    for (const QJsonValue &breath : breaths) {
        double tick = 0.0;
        if (!tickOf(
                breath.toObject().value(QStringLiteral("start_time")).toDouble(), "breath", &tick))
            return false;
        const int breathPos = int(std::trunc(tick));
        // Finds the first note at or after the breath, stopping at the last: with notes at 480 and
        // 960, breaths at 400 and 900 give brLen 80 and 60.
        while (j < last && pattern.notes.at(j)->pos < breathPos)
            ++j;
        SingNoteInfo &note = *pattern.notes.at(j);
        if (note.pos < breathPos)
            continue; // a breath after the start of the last note belongs to none
        if (!checkTick(double(note.pos) - breathPos, "breath length"))
            return false;
        // Of several breaths before the same note, the last one read sets the length.
        note.brLen = note.pos - breathPos;
    }
    return true;
}

// Fills the layers curve by curve. An absent key leaves its layers untouched; a key that is
// present with its parts missing is read as an empty curve.
bool PieceReader::readParams(const QJsonObject &params, SingPatternInfo &pattern)
{
    ParametersInfo &layers = pattern.parameters;
    const QJsonValue pitch = params.value(QStringLiteral("pitch"));
    if (!pitch.isUndefined()
        && !userLayer(pitch.toObject().value(QStringLiteral("user")).toObject(), "pitch curve",
            &pattern, layers.pitchDelta))
        return false;

    // One row ties a document key to the two layers it fills; the names serve the refusal
    // messages. The references point into pattern.parameters, so the helpers write straight to the
    // pattern.
    struct Family
    {
        const char *key;
        const char *envelopeName;
        const char *userName;
        DataParamList &envelope;
        DataParamList &user;
    };
    const Family families[] = {
        {"air", "breathiness envelope", "breathiness curve", layers.breathiness,
            layers.realBreathiness},
        {"falsetto", "falsetto envelope", "falsetto curve", layers.falsetto, layers.realFalsetto},
        {"tension", "tension envelope", "tension curve", layers.tension, layers.realTension},
        {"energy", "energy envelope", "energy curve", layers.energy, layers.realEnergy},
    };
    for (const Family &family : families) {
        const QJsonValue value = params.value(QLatin1String(family.key));
        if (value.isUndefined())
            continue;
        const QJsonObject object = value.toObject();
        if (!envelopeLayer(object.value(QStringLiteral("envolope")).toObject(), family.envelopeName,
                family.envelope)
            || !userLayer(object.value(QStringLiteral("user")).toObject(), family.userName, nullptr,
                family.user))
            return false;
    }

    const QJsonValue gender = params.value(QStringLiteral("gen_envolope"));
    if (!gender.isUndefined() && !envelopeLayer(gender.toObject(), "gender curve", layers.gender))
        return false;
    return true;
}

// Sizes are checked on the document before the curve copies them.
bool PieceReader::checkCurveObject(const QJsonObject &curve, const char *what)
{
    const qsizetype values = curve.value(QStringLiteral("values")).toArray().size();
    const qsizetype intervals = curve.value(QStringLiteral("enable_intervals")).toArray().size();
    if (values > kMaxTick || intervals > kMaxTick)
        return fail(QStringLiteral("The piece's %1 has more than %2 frames or intervals.")
                        .arg(QLatin1String(what))
                        .arg(kMaxTick));
    return true;
}

bool PieceReader::checkCurve(const PieceCurve &curve, const char *what)
{
    if (!checkFinite(curve.getStartTime(), what) || !checkFinite(curve.getHopTime(), what))
        return false;
    const QList<float> values = curve.getValues();
    for (float value : values) {
        if (!checkFinite(value, what))
            return false;
    }
    // Frame times must increase for the runs to be sampled.
    if (values.size() > 1 && !(curve.getHopTime() > 0.0f))
        return fail(QStringLiteral("The piece's %1 has a hop time that is not positive.")
                        .arg(QLatin1String(what)));
    return true;
}

// An envelope has no intervals, so the curve is one run and the layer gets exactly one segment,
// empty when there are fewer than two points. layer is assigned only on success.
bool PieceReader::envelopeLayer(const QJsonObject &object, const char *what, DataParamList &layer)
{
    if (!checkCurveObject(object, what))
        return false;
    const PieceEnvolope curve(object);
    if (!checkCurve(curve, what))
        return false;
    // pairsToDataParam adds to this count, so each curve must start it from 0.
    m_curveTicks = 0;
    std::shared_ptr<DataParamInfo> segment;
    if (!pairsToDataParam(PieceParams::convertToPair(
                              float(curve.getStartTime()), curve.getHopTime(), curve.getValues()),
            what, segment))
        return false;
    layer = {segment};
    return true;
}

// Builds one segment per enabled interval, in document order, with an empty one for a run too
// short to sample. With pitchOrigin set, the values are first made relative to the notes' pitch.
bool PieceReader::userLayer(const QJsonObject &object, const char *what,
    const SingPatternInfo *pitchOrigin, DataParamList &layer)
{
    if (!checkCurveObject(object, what))
        return false;
    const PieceInfoUser curve(object);
    if (!checkCurve(curve, what))
        return false;
    const float startSec = float(curve.getStartTime());
    QList<float> values = curve.getValues();
    if (pitchOrigin) {
        // The file holds absolute pitch; the layer holds the offset from the notes.
        QList<float> times;
        times.reserve(values.size());
        for (const auto &point : PieceParams::convertToPair(startSec, curve.getHopTime(), values))
            times.append(float(point.first));
        const QList<float> origin = pitchOrigin->getOriginPitch(times, m_tickToTime);
        // A 62.5 in the file where the notes give 60 is stored as 2.5. origin must hold a value
        // for each time asked for.
        for (qsizetype i = 0; i < values.size(); ++i)
            values[i] -= origin.at(i);
    }
    // Intervals may overlap, so their frames are counted before the runs copy them.
    const qsizetype last = values.size() - 1;
    qint64 frames = 0;
    for (const IntervalStruct &interval : curve.getEnableIntervals()) {
        // With 100 values, last is 99: the interval 90 .. 120 counts 99 - 90 + 1 = 10 frames,
        // while 110 .. 120 comes to -10 and counts as 0.
        frames += std::max<qint64>(std::min<qint64>(interval.endIndex, last)
                - std::max<qint64>(interval.startIndex, 0) + 1,
            0);
        if (frames > kMaxTick)
            return fail(QStringLiteral("The piece's %1 has intervals of more than %2 frames.")
                            .arg(QLatin1String(what))
                            .arg(kMaxTick));
    }
    // Reset once per curve, not per run, so the tick limit holds for all its runs together.
    m_curveTicks = 0;
    DataParamList segments;
    const auto runs = PieceParams::convertToPair(
        startSec, curve.getHopTime(), values, curve.getEnableIntervals());
    segments.reserve(runs.size());
    for (const PiecePoints &run : runs) {
        std::shared_ptr<DataParamInfo> segment;
        if (!pairsToDataParam(run, what, segment))
            return false;
        segments.append(segment);
    }
    layer = segments;
    return true;
}

// Converts the points' times to ticks and passes both to the sampler. Fewer than two points span
// no ticks and give an empty segment, which is no refusal; callers ignore segment after false.
bool PieceReader::pairsToDataParam(
    const PiecePoints &points, const char *what, std::shared_ptr<DataParamInfo> &segment)
{
    segment = std::make_shared<DataParamInfo>();
    if (points.size() < 2)
        return true;
    QList<double> ticks;
    ticks.reserve(points.size());
    for (const auto &point : points) {
        double tick = 0.0;
        if (!tickOf(point.first, what, &tick))
            return false;
        ticks.append(tick);
    }
    // Counted before sampling, so an oversized curve is refused before sample is asked to build
    // it.
    m_curveTicks += CurveTickSampler::tickCount(ticks.first(), ticks.last());
    if (m_curveTicks > kMaxTick)
        return fail(QStringLiteral("The piece's %1 covers more than %2 ticks.")
                        .arg(QLatin1String(what))
                        .arg(kMaxTick));
    QList<QPointF> line;
    line.reserve(points.size());
    // line and ticks run in parallel: entry i of both is the same frame, once in seconds and once
    // in ticks.
    for (const auto &point : points)
        line.append(QPointF(point.first, point.second));
    segment = CurveTickSampler::sample(line, ticks, m_tickToTime);
    return true;
}

} // namespace

std::shared_ptr<SingPatternInfo> PieceFileHelper::fromJson(const QJsonObject &piece,
    std::function<double(double)> timeToTick, std::function<double(double)> tickToTime,
    int durationTick, QString *error)
{
    PieceReader reader(std::move(timeToTick), std::move(tickToTime));
    auto pattern = reader.read(piece, durationTick);
    if (!pattern) {
        QOV_LOG_WARN << "PieceFileHelper: refused a piece:" << reader.error();
        // Written only on refusal; on success *error keeps what the caller had in it, so the null
        // pointer is the test.
        if (error)
            *error = reader.error();
    }
    return pattern;
}

LanguageNS::Language PieceFileHelper::parseLanguage(const QString &code)
{
    if (code == QLatin1String("ch"))
        return LanguageNS::Language::CHN;
    if (code == QLatin1String("jp"))
        return LanguageNS::Language::JPN;
    if (code == QLatin1String("en"))
        return LanguageNS::Language::ENG;
    // Also reached when the note has no language; readNote keeps such a note rather than refusing
    // it.
    return LanguageNS::Language::INVALID;
}
