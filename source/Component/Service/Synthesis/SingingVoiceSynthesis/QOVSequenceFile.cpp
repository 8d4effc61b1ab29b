/*
 * Turns a synthesis document's JSON back into a pattern record and holds small helpers for values,
 * runs and language codes. A reader made for one call takes the notes first, then the parameter
 * curves, then settles the length. That order matters: user pitch is stored relative to the notes
 * just read, and a derived length comes from their ends. Each curve passes through getParams,
 * which gives points in seconds, and then segment, which places them on ticks and counts them
 * against a limit shared by the runs of that curve. Entries that cannot be placed are skipped with
 * a warning, so the rest still loads.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/CurveTickSampler.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/PieceFileHelper.h"
#include "Component/Project/SingPatternInfo.h"

// The reading half of the sequence document and the helpers both halves share. Reading
// touches no live model: a document from outside is bounded here (see SequenceReader).

namespace {

using ForeignProjectIOLimits::kMaxNotes;
using ForeignProjectIOLimits::kMaxTick;

constexpr int kTicksPerQuarter = 480;
// 1920 ticks, the length given to a pattern that has neither a requested length nor a note.
constexpr int kEmptyPatternDur = 4 * kTicksPerQuarter;
// Marks a value that equals its default in the output of clipAndIgnoreDefault.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Stands in for the tick of a time that is not finite. It fails usableTick, so such times take the
// same way out as ticks out of range, and the caller's conversion is not called with them.
constexpr double kNoTick = std::numeric_limits<double>::quiet_NaN();

// Inside the project's tick range and finite (a NaN is not in range).
bool usableTick(double tick)
{
    return ForeignProjectIOLimits::isTickInRange(tick);
}

// Curve values end up in single precision, so the narrowed value is tested too: 1e39 is finite as
// a double but infinite as a float.
bool finiteSingle(double value)
{
    return std::isfinite(value) && std::isfinite(float(value));
}

// One fromJson call: the caller's conversions and what the curve being read has spent.
class SequenceReader
{
public:
    SequenceReader(
        std::function<double(double)> timeToTick, std::function<double(double)> tickToTime)
        : m_timeToTick(std::move(timeToTick))
        , m_tickToTime(std::move(tickToTime))
    { }

    std::shared_ptr<SingPatternInfo> read(const QJsonObject &document, int patternLengthTick);

private:
    void readNotes(const QJsonArray &notes, SingPatternInfo &pattern);
    QList<int> consonantLengths(const QJsonValue &lengths, double noteStartSec) const;
    void readParams(const QJsonObject &params, SingPatternInfo &pattern);
    DataParamList curve(const QJsonValue &runs, const char *name);
    DataParamList pitchCurve(const QJsonValue &runs, const SingPatternInfo &pattern);
    std::shared_ptr<DataParamInfo> segment(const QList<QPointF> &points, const char *name);

    // Both conversions may be empty functions; read checks them before any other method runs, and
    // the other methods call them unchecked.
    std::function<double(double)> m_timeToTick;
    std::function<double(double)> m_tickToTime;
    qint64 m_curveTicks = 0; // values the curve being read holds so far
};

std::shared_ptr<SingPatternInfo> SequenceReader::read(
    const QJsonObject &document, int patternLengthTick)
{
    auto pattern = std::make_shared<SingPatternInfo>(0, 0);
    // Without both conversions the pattern stays without notes and curves but still gets a length
    // below, so the caller receives a record either way.
    if (m_timeToTick && m_tickToTime) {
        // Notes must come before the parameters, because pitchCurve asks the pattern for the pitch
        // of its notes.
        readNotes(document.value(QStringLiteral("notes")).toArray(), *pattern);
        const QJsonValue params = document.value(QStringLiteral("piece_params"));
        if (!params.isUndefined())
            readParams(params.toObject(), *pattern);
    } else {
        QOV_LOG_WARN << "QOVSequenceFile: no time conversions given, the document is not read";
    }

    int dur = patternLengthTick;
    // Only 0 asks for a derived length; any other value is taken as given, even when notes reach
    // beyond it.
    if (dur == 0) {
        dur = kEmptyPatternDur;
        if (!pattern->notes.isEmpty()) {
            // The furthest end rather than the last entry's, so that no note of a document
            // out of time order lies beyond the pattern; never less than one beat.
            int endTick = pattern->notes.first()->endPos();
            for (const auto &note : std::as_const(pattern->notes))
                endTick = std::max(endTick, note->endPos());
            // Integer division drops to the beat at or before the end, then one beat is added: an
            // end at 1000 gives 1440, and an end exactly at 960 also gives 1440, so a full beat
            // follows it. The outer max matters for ends below 0.
            dur = std::max(
                endTick / kTicksPerQuarter * kTicksPerQuarter + kTicksPerQuarter, kTicksPerQuarter);
        }
    }
    pattern->dur = dur;
    pattern->clipDur = dur;
    return pattern;
}

// Appends the usable entries in document order without sorting them. A breath makes no note of its
// own; it is held back and becomes the breath length of the next sung note that is kept.
void SequenceReader::readNotes(const QJsonArray &notes, SingPatternInfo &pattern)
{
    // Where the breath waiting for the next sung note starts.
    bool breathPending = false;
    int breathTick = 0;
    for (const QJsonValue &value : notes) {
        // Counts notes kept, not entries seen, so skipped entries use up nothing. Once the pattern
        // is full, reading stops at the next entry, even if that is a breath.
        if (pattern.notes.size() >= kMaxNotes) {
            QOV_LOG_WARN << "QOVSequenceFile: notes beyond" << kMaxNotes << "are left out";
            return;
        }
        const QJsonObject object = value.toObject();
        const QString type = object.value(QStringLiteral("type")).toString();
        const double startSec = object.value(QStringLiteral("start_time")).toDouble();
        const double startTick = std::isfinite(startSec) ? m_timeToTick(startSec) : kNoTick;
        if (type == QLatin1String("br")) {
            if (usableTick(startTick)) {
                // A later breath replaces one still waiting, so the breath nearest before the sung
                // note in document order counts.
                breathTick = int(std::trunc(startTick));
                breathPending = true;
            } else {
                QOV_LOG_WARN << "QOVSequenceFile: a breath outside the tick range is left out";
            }
            continue;
        }

        const double endSec = object.value(QStringLiteral("end_time")).toDouble();
        const double endTick = std::isfinite(endSec) ? m_timeToTick(endSec) : kNoTick;
        if (!usableTick(startTick) || !usableTick(endTick)) {
            QOV_LOG_WARN << "QOVSequenceFile: a note outside the tick range is left out";
            continue;
        }
        auto note = std::make_shared<SingNoteInfo>(0, 0, 0, QStringLiteral("a"), Syllable(),
            LanguageNS::Language::INVALID, QList<int>(), QList<int>(), nullptr, 0);
        note->pos = int(std::trunc(startTick));
        // Measured from the truncated start, so that the end lands on the truncated end: from
        // 100.7 to 200.2 the position is 100 and the length 100, and a next note starting at 200.2
        // begins at 200 without a gap. Subtracting 100.7 instead would give 99.
        note->dur = int(std::trunc(endTick - note->pos));
        // A note that ends where it starts cannot be sung or edited.
        if (note->dur <= 0) {
            QOV_LOG_WARN << "QOVSequenceFile: a note that ends at or before its start is left out";
            continue;
        }
        note->pitch = object.value(QStringLiteral("pitch")).toInt();

        // A slur continues the previous note: it takes that note's language, or Chinese when it
        // comes first, and reads no phonemes or consonants. It leaves a waiting breath untouched
        // for the next sung note.
        if (type == QLatin1String("slur")) {
            note->lyric = QStringLiteral("-");
            note->language = pattern.notes.isEmpty() ? LanguageNS::Language::CHN
                                                     : pattern.notes.last()->language;
            pattern.notes.append(note);
            continue;
        }

        if (breathPending) {
            // A breath at tick 900 before a note at 960 gives 60; one that starts after the note
            // gives 0 rather than a negative length.
            note->brLen = std::max(note->pos - breathTick, 0);
            breathPending = false;
        }
        note->language = parseLanguage(object.value(QStringLiteral("language")).toString());
        const QString syllable = object.value(QStringLiteral("syllable")).toString();
        // An empty or missing syllable keeps the lyric "a" set at construction.
        if (!syllable.isEmpty())
            note->lyric = syllable;
        QList<QString> phonemes;
        for (const QJsonValue &phone : object.value(QStringLiteral("phone")).toArray())
            phonemes.append(phone.toString());
        // The language must be set before this line, since the phonemes are interpreted with it.
        note->syllable = Syllable::fromPhonemes(note->language, phonemes);
        note->headConsonants
            = consonantLengths(object.value(QStringLiteral("consonant_time_head")), startSec);
        note->tailConsonants
            = consonantLengths(object.value(QStringLiteral("consonant_time_tail")), startSec);
        pattern.notes.append(note);
    }
}

// Lengths are measured from the note's start, so that a pattern away from the start of the
// timeline or a tempo change does not distort them.
QList<int> SequenceReader::consonantLengths(const QJsonValue &lengths, double noteStartSec) const
{
    QList<int> ticks;
    if (lengths.isUndefined())
        return ticks;
    // Not range-checked here: readNotes has already accepted the tick of this same start time.
    const double startTick = m_timeToTick(noteStartSec);
    for (const QJsonValue &length : lengths.toArray()) {
        const double seconds = length.toDouble();
        // Converts the end time and subtracts, rather than converting the length alone. At a
        // steady 960 ticks per second, a note at 1 s with a length of 0.0625 s gives 1020 - 960 =
        // 60 ticks.
        const double endTick
            = std::isfinite(seconds) ? m_timeToTick(noteStartSec + seconds) : kNoTick;
        const double lengthTick = std::trunc(endTick - startTick);
        // A NaN end makes the length NaN as well, so this one test also catches lengths that are
        // not finite. A skipped entry leaves no placeholder, and the later ones move up.
        if (!usableTick(endTick) || !usableTick(lengthTick)) {
            QOV_LOG_WARN << "QOVSequenceFile: a consonant length outside the tick range is left "
                            "out";
            continue;
        }
        ticks.append(std::max(int(lengthTick), 0));
    }
    return ticks;
}

// A layer is replaced only when its key is present: a missing key keeps what the new pattern
// holds, while a present but empty array sets an empty list.
void SequenceReader::readParams(const QJsonObject &params, SingPatternInfo &pattern)
{
    ParametersInfo &layers = pattern.parameters;
    const QJsonObject pitch = params.value(QStringLiteral("pitch")).toObject();
    if (pitch.contains(QStringLiteral("user")))
        layers.pitchDelta = pitchCurve(pitch.value(QStringLiteral("user")), pattern);

    // Maps a document key to the layers it fills; a null user layer means that a "user" curve
    // under that key is ignored.
    struct Family
    {
        const char *key;
        DataParamList *envelope;
        DataParamList *user;
    };
    const Family families[] = {
        {"air", &layers.breathiness, &layers.realBreathiness},
        {"falsetto", &layers.falsetto, &layers.realFalsetto},
        {"tension", &layers.tension, &layers.realTension},
        {"energy", &layers.energy, &layers.realEnergy},
        {"gender", &layers.gender, nullptr},
    };
    for (const Family &family : families) {
        const QJsonObject object = params.value(QLatin1String(family.key)).toObject();
        if (object.contains(QStringLiteral("envelope")))
            *family.envelope = curve(object.value(QStringLiteral("envelope")), family.key);
        if (family.user && object.contains(QStringLiteral("user")))
            *family.user = curve(object.value(QStringLiteral("user")), family.key);
    }
}

DataParamList SequenceReader::curve(const QJsonValue &runs, const char *name)
{
    // The limit applies per curve, so each one starts counting from zero; without the reset,
    // earlier curves would use up the room of later ones.
    m_curveTicks = 0;
    DataParamList segments;
    for (const QList<QPointF> &points : QOVSequenceFile::getParams(runs.toArray())) {
        // Null means the run was refused. A run of fewer than two points comes back as a default
        // record, which is appended.
        if (auto part = segment(points, name))
            segments.append(part);
    }
    return segments;
}

// The document holds absolute pitch and marks unvoiced samples with 0; the record holds the
// offset from the notes' own pitch and leaves unvoiced stretches undefined.
DataParamList SequenceReader::pitchCurve(const QJsonValue &runs, const SingPatternInfo &pattern)
{
    m_curveTicks = 0;
    QList<QList<QPointF>> voiced;
    for (const QList<QPointF> &points : QOVSequenceFile::getParams(runs.toArray())) {
        // Each run opens a new part and each stretch of zeros closes one, so values 5, 0, 0, 7, 7
        // become the parts 5 and 7, 7. Zeros at the end or a run of only zeros leave an empty
        // part, which is skipped later.
        voiced.emplaceBack();
        for (const QPointF &point : points) {
            if (point.y() != 0.0)
                voiced.last().append(point);
            else if (!voiced.last().isEmpty())
                voiced.emplaceBack();
        }
    }

    // The origin pitch walks the notes once per call and wants ascending times: one call for
    // all samples, in time order, keeps a document of many short runs cheap.
    std::vector<std::pair<float, QPointF *>> samples;
    // The samples point into the lists of voiced, so no list may grow, shrink or be copied over
    // until the origin pitch has been subtracted.
    for (QList<QPointF> &part : voiced) {
        for (QPointF &point : part)
            samples.emplace_back(float(point.x()), &point);
    }
    // Only the pairs are reordered; the points stay in their parts, so each part keeps its own
    // time order for segment.
    std::stable_sort(samples.begin(), samples.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<float> times;
    times.reserve(qsizetype(samples.size()));
    for (const auto &sample : samples)
        times.append(sample.first);
    const QList<float> origin = pattern.getOriginPitch(times, m_tickToTime);
    // Relies on one origin value per time, in the same order. A sample of 62.5 over an origin of
    // 62 becomes an offset of 0.5.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i].second->ry() -= origin.at(qsizetype(i));

    DataParamList segments;
    for (const QList<QPointF> &part : std::as_const(voiced)) {
        if (part.isEmpty())
            continue;
        if (auto converted = segment(part, "pitch"))
            segments.append(converted);
    }
    return segments;
}

// One run's points as the values of the whole ticks they span; null when the run is left
// out (ticks outside the project's range or more values than a curve may hold).
std::shared_ptr<DataParamInfo> SequenceReader::segment(
    const QList<QPointF> &points, const char *name)
{
    if (points.size() < 2)
        return std::make_shared<DataParamInfo>();
    QList<double> ticks;
    ticks.reserve(points.size());
    for (const QPointF &point : points) {
        const double tick = m_timeToTick(point.x());
        // The caller's conversion must keep the run's order too.
        if (!usableTick(tick) || (!ticks.isEmpty() && tick < ticks.last())) {
            QOV_LOG_WARN << "QOVSequenceFile: a" << name
                         << "run whose ticks leave the range or go back is left out";
            return nullptr;
        }
        ticks.append(tick);
    }
    const qint64 count = CurveTickSampler::tickCount(ticks.first(), ticks.last());
    // Tested before sampling, so that an oversized run is never expanded in memory. A refused run
    // uses up nothing: with room for 100 values left, a run of 150 is dropped and a following one
    // of 80 is still kept.
    if (m_curveTicks + count > kMaxTick) {
        QOV_LOG_WARN << "QOVSequenceFile: a" << name << "run beyond" << kMaxTick
                     << "ticks of curve is left out";
        return nullptr;
    }
    m_curveTicks += count;
    return CurveTickSampler::sample(points, ticks, m_tickToTime);
}

} // namespace

// Gives one output per input, so positions still match the samples. Infinite values are not
// dropped but clamped to a bound when the default is finite.
QList<float> clipAndIgnoreDefault(
    const QList<float> &values, float defaultValue, float minimum, float maximum)
{
    QList<float> result;
    result.reserve(values.size());
    for (float value : values) {
        // The fuzzy equality of single-precision numbers; a NaN on either side never matches.
        const bool isDefault = std::min(std::fabs(value), std::fabs(defaultValue))
            >= std::fabs(value - defaultValue) * 100000.0f;
        if (isDefault || std::isnan(value))
            result.append(kNaN);
        else
            result.append(std::max(minimum, std::min(maximum, value)));
    }
    return result;
}

// The predicate receives an index, not a value. Runs at even positions are those where it holds:
// if it fails for index 0 and holds for 1 and 2, the result is an empty run, a run of one value
// and a run of two.
QList<QList<float>> splitIntoRuns(
    const QList<float> &values, const std::function<bool(int)> &predicate)
{
    QList<QList<float>> runs;
    if (values.isEmpty())
        return runs;
    runs.emplaceBack();
    bool holds = true;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const bool now = predicate(int(i));
        if (now != holds) {
            runs.emplaceBack();
            holds = now;
        }
        runs.last().append(values.at(i));
    }
    return runs;
}

QString getQOVSLanguageString(const LanguageNS::Language &language)
{
    switch (language) {
    case LanguageNS::Language::CHN:
        return QStringLiteral("ch");
    case LanguageNS::Language::JPN:
        return QStringLiteral("jp");
    case LanguageNS::Language::ENG:
        return QStringLiteral("en");
    // A language without a code here, such as INVALID, gives a null string.
    default:
        return QString();
    }
}

LanguageNS::Language parseLanguage(const QString &code)
{
    // The piece files of the importer use the same codes.
    return PieceFileHelper::parseLanguage(code);
}

// Each call builds its own reader, so the conversions and the curve count are not shared between
// calls.
std::shared_ptr<SingPatternInfo> QOVSequenceFile::fromJson(const QJsonObject &document,
    std::function<double(double)> timeToTick, std::function<double(double)> tickToTime,
    int patternLengthTick)
{
    return SequenceReader(std::move(timeToTick), std::move(tickToTime))
        .read(document, patternLengthTick);
}

QList<QList<QPointF>> QOVSequenceFile::getParams(const QJsonArray &curve)
{
    QList<QList<QPointF>> runs;
    for (const QJsonValue &value : curve) {
        const QJsonObject run = value.toObject();
        const double hopSec = run.value(QStringLiteral("hop_time")).toDouble();
        const double startSec = run.value(QStringLiteral("start_time")).toDouble();
        const QJsonArray values = run.value(QStringLiteral("values")).toArray();
        // Times must increase and every number be usable, or the run is left out whole.
        bool usable = std::isfinite(hopSec) && std::isfinite(startSec)
            && (values.size() < 2 || hopSec > 0.0)
            && std::isfinite(startSec + double(values.size()) * hopSec);
        QList<QPointF> points;
        if (usable)
            points.reserve(values.size());
        for (qsizetype i = 0; usable && i < values.size(); ++i) {
            // An entry that is not a number reads as 0, which pitchCurve then treats as unvoiced.
            const double sample = values.at(i).toDouble();
            usable = finiteSingle(sample);
            // Each time is computed from its index instead of by adding up hops, so rounding
            // errors do not build up: start 2 and hop 0.5 give 2, 2.5 and 3.
            points.append(QPointF(double(i) * hopSec + startSec, sample));
        }
        // A run without values is usable and is returned as an empty list, so callers must handle
        // empty runs.
        if (usable)
            runs.append(points);
        else
            QOV_LOG_WARN << "QOVSequenceFile: a curve run whose times do not increase or that "
                            "holds a non-finite number is left out";
    }
    return runs;
}
