/*
 * Converts between ufdata JSON and project records. Import runs from path to bytes to JSON object;
 * parseUfData checks version and note count before building anything, then reads tempos and tracks
 * through one NumberReader, whose first refusal ends the import with no result. Export works in
 * the other direction: tempo map and time signature are composed once, the tracks per document,
 * with ticks shifted so that startTick becomes 0. Failures are logged and, when the caller passes
 * a string, reported through it.
 */
#include "Component/Project/UfDataIO.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/File/DocumentFile.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/ForeignProjectIOUtils.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"

namespace {

using namespace ForeignProjectIOLimits;

// error is optional; the log line is written either way.
void setError(QString *error, const QString &text)
{
    QOV_LOG_WARN << text;
    if (error)
        *error = text;
}

// Reads the format's numbers and keeps the first refusal.
class NumberReader
{
public:
    // An empty problem text stands for success, so refuse() needs a non-empty one.
    bool failed() const { return !m_problem.isEmpty(); }
    const QString &problem() const { return m_problem; }
    void refuse(const QString &problem)
    {
        if (!failed())
            m_problem = problem;
    }

    // The format's int: a whole number as itself, any other value as 0.
    qint64 integer(const QJsonValue &value, const QString &what)
    {
        // Missing fields arrive as undefined values and also read as 0.
        if (!value.isDouble())
            return 0;
        const double number = value.toDouble();
        if (!isFiniteNumber(number)) {
            refuse(QStringLiteral("The ufdata document has a %1 that is not a finite number.")
                       .arg(what));
            return 0;
        }
        // 480.5 and 3000000000 both read as 0. The symmetric bound keeps the result within a
        // 32-bit int, which the casts to int elsewhere rely on.
        if (number != std::trunc(number) || std::fabs(number) > 2147483647.0)
            return 0;
        return static_cast<qint64>(number);
    }

    // An int that is a tick (or a length in ticks) of the project.
    int tick(const QJsonValue &value, const QString &what)
    {
        // Tested ahead of integer(), which would silently read a huge tick as 0 and so move the
        // item to the start. Non-numbers and non-finite values skip this test and are left to
        // integer().
        if (value.isDouble() && isFiniteNumber(value.toDouble())
            && !isTickInRange(value.toDouble())) {
            refuse(QStringLiteral("The ufdata document has a %1 of %2, beyond the %3 ticks a "
                                  "project can hold.")
                       .arg(what)
                       .arg(value.toDouble(), 0, 'f', 0)
                       .arg(kMaxTick));
            return 0;
        }
        return static_cast<int>(integer(value, what));
    }

private:
    QString m_problem;
};

// writtenLyric: the note's lyric as the file shows it; the phonemes go by the note's own.
QJsonObject noteObject(const SingNoteInfo &note, const QString &writtenLyric, qint64 shift,
    ForeignProjectIODefines::ExportOptions options)
{
    using namespace ForeignProjectIODefines;
    // With shift 960, a note at 480 lasting 240 runs from 1440 to 1680; the sums are 64-bit
    // because shift is.
    QJsonObject object {
        {QStringLiteral("key"), note.pitch},
        {QStringLiteral("tickOn"), shift + note.pos},
        {QStringLiteral("tickOff"), shift + note.pos + note.dur},
    };
    if (options.testFlag(ExportWithLyrics))
        object.insert(QStringLiteral("lyric"), writtenLyric);
    if (options.testFlag(ExportWithSyllables)) {
        // The note's own syllable comes first, a look-up by language and lyric second. The test
        // for "-" stands last so that it overrides both.
        QString phoneme = note.syllable.toString();
        if (phoneme.isEmpty())
            phoneme = LanguageUtils::instance()
                          ->getSyllableOfGrapheme(note.language, note.lyric)
                          .toString();
        if (note.lyric == QLatin1String("-"))
            phoneme = QStringLiteral("-");
        object.insert(QStringLiteral("phoneme"), phoneme);
    }
    if (options & (ExportWithLyrics | ExportWithSyllables))
        object.insert(QStringLiteral("qov_lang"), getLanguageStr(note.language));
    return object;
}

QJsonObject trackObject(const std::shared_ptr<SingTrackInfo> &track, int startTick, int endTick,
    ForeignProjectIODefines::ExportOptions options)
{
    QJsonArray notes;
    // Declared outside the loop so that one object sees the lyrics of all the track's patterns in
    // sequence.
    ForeignProjectIOUtils::ExportLyrics lyrics;
    for (const auto &pattern : track->patterns) {
        if (!pattern)
            continue;
        // Widened before the subtraction, so two distant int positions cannot overflow. The shift
        // is negative for a pattern that begins before startTick.
        const qint64 shift = static_cast<qint64>(pattern->pos) - startTick;
        for (const auto &note : ForeignProjectIOUtils::exportNotes(pattern, startTick, endTick))
            notes.append(noteObject(*note, lyrics.next(note->lyric), shift, options));
    }
    return {
        {QStringLiteral("name"), ForeignProjectIOUtils::getTrackExportName(track)},
        {QStringLiteral("notes"), notes},
    };
}

// The tempo map seen from startTick: the tempo in force there at tick 0, then the later
// points shifted like the notes, so that every tempo change stays on its notes.
QJsonArray tempoArray(const ProjectInfo &project, int startTick)
{
    const TempoManager map = project.tempoManager();
    QJsonArray tempos;
    // A project without tempo points gives an empty list, not an invented first entry.
    if (map.tempoCount() == 0)
        return tempos;
    tempos.append(QJsonObject {
        {QStringLiteral("tickPosition"), 0},
        {QStringLiteral("bpm"), map.bpmAtPos(startTick)},
    });
    for (const auto &tempo : map.tempos()) {
        // The entry at tick 0 already covers points up to and including startTick. With 90 bpm at
        // 960, 150 bpm at 1920 and a start of 1000, the result is 90 at 0 and 150 at 920.
        if (tempo->pos() <= startTick)
            continue;
        tempos.append(QJsonObject {
            {QStringLiteral("tickPosition"), static_cast<qint64>(tempo->pos()) - startTick},
            {QStringLiteral("bpm"), tempo->bpm()},
        });
    }
    return tempos;
}

} // namespace

bool UfDataIO::isUsableBpm(double bpm)
{
    // The finite test also keeps NaN out; a tempo without a bpm field reads as 0 and is refused by
    // the lower bound.
    return isFiniteNumber(bpm) && bpm > 0.0 && bpm <= kMaxBpm;
}

std::optional<UfDataIO::ImportedUfData> UfDataIO::parseUfData(
    const QJsonObject &root, LanguageNS::Language language, QString *error)
{
    NumberReader read;
    const QJsonValue versionValue = root.value(QStringLiteral("formatVersion"));
    // A missing, textual or fractional version reads as 0 and is dealt with by the comparison
    // below; the reader itself refuses only a non-finite one.
    const qint64 version = read.integer(versionValue, QStringLiteral("format version"));
    if (read.failed()) {
        setError(error, read.problem());
        return std::nullopt;
    }
    if (version != kFormatVersion) {
        // The value itself is not echoed: it may be any text of any length.
        setError(error,
            versionValue.isDouble()
                ? QStringLiteral("The ufdata format version %1 is not supported (only version %2).")
                      .arg(versionValue.toDouble())
                      .arg(kFormatVersion)
                : QStringLiteral("The ufdata document has no format version number."));
        return std::nullopt;
    }

    // toObject() and toArray() turn a missing or mistyped value into an empty one, so a root
    // without a project gives an empty import, not an error.
    const QJsonObject project = root.value(QStringLiteral("project")).toObject();
    const QJsonArray tracks = project.value(QStringLiteral("tracks")).toArray();

    // Counted before anything is built.
    qint64 noteCount = 0;
    // The limit applies to the sum over the tracks, so many small tracks are caught like one large
    // one.
    for (const QJsonValue &track : tracks)
        noteCount += track.toObject().value(QStringLiteral("notes")).toArray().size();
    if (noteCount > kMaxNotes) {
        setError(error,
            QStringLiteral("The ufdata document has %1 notes, more than the %2 a project import "
                           "takes.")
                .arg(noteCount)
                .arg(kMaxNotes));
        return std::nullopt;
    }

    ImportedUfData data;
    // A refusal does not stop this loop; the tempo and track loops check for it at their head, and
    // the final test discards everything.
    for (const QJsonValue &value : project.value(QStringLiteral("timeSignatures")).toArray()) {
        const QJsonObject object = value.toObject();
        TimeSignature signature;
        signature.measurePosition = static_cast<int>(read.integer(
            object.value(QStringLiteral("measurePosition")), QStringLiteral("measure")));
        signature.numerator = static_cast<int>(
            read.integer(object.value(QStringLiteral("numerator")), QStringLiteral("numerator")));
        signature.denominator = static_cast<int>(read.integer(
            object.value(QStringLiteral("denominator")), QStringLiteral("denominator")));
        data.timeSignatures.append(signature);
    }

    for (const QJsonValue &value : project.value(QStringLiteral("tempos")).toArray()) {
        if (read.failed())
            break;
        const QJsonObject object = value.toObject();
        // If the tick itself is refused, a bad bpm on the same entry changes nothing, since the
        // first problem stays.
        const int pos
            = read.tick(object.value(QStringLiteral("tickPosition")), QStringLiteral("tempo tick"));
        const double bpm = object.value(QStringLiteral("bpm")).toDouble();
        if (!isUsableBpm(bpm)) {
            read.refuse(QStringLiteral("The ufdata document has a tempo of %1 bpm at tick %2; "
                                       "a tempo must be above 0 and at most %3 bpm.")
                            .arg(bpm)
                            .arg(pos)
                            .arg(kMaxBpm));
            break;
        }
        data.tempos.append(std::make_shared<TempoInfo>(pos, bpm, false));
    }
    // Stable, so tempos sharing a tick keep their order in the file.
    std::stable_sort(data.tempos.begin(), data.tempos.end(),
        [](const auto &a, const auto &b) { return a->pos < b->pos; });

    for (const QJsonValue &trackValue : tracks) {
        if (read.failed())
            break;
        const QJsonObject track = trackValue.toObject();
        QList<std::shared_ptr<SingNoteInfo>> notes;
        // Becomes the furthest tick a note touches: notes from 0 to 480 and from 960 back to 720
        // give 960. The first note replaces the initial 0 instead of being compared with it.
        int length = 0;
        for (const QJsonValue &noteValue : track.value(QStringLiteral("notes")).toArray()) {
            const QJsonObject note = noteValue.toObject();
            const int on
                = read.tick(note.value(QStringLiteral("tickOn")), QStringLiteral("note start"));
            const int off
                = read.tick(note.value(QStringLiteral("tickOff")), QStringLiteral("note end"));
            // The difference goes through the tick check again as a length; widening one operand
            // keeps the subtraction from overflowing.
            const int dur = read.tick(
                QJsonValue(static_cast<qint64>(off) - on), QStringLiteral("note length"));
            const int key = static_cast<int>(
                read.integer(note.value(QStringLiteral("key")), QStringLiteral("key")));
            // One test covers the four reads above, because the reader remembers a refusal.
            if (read.failed())
                break;
            notes.append(std::make_shared<SingNoteInfo>(on, dur, key,
                note.value(QStringLiteral("lyric")).toString(), Syllable(), language, QList<int>(),
                QList<int>(), nullptr, 0));
            // A note of negative length counts with its start.
            length = notes.size() == 1 ? std::max(on, off) : std::max({length, on, off});
        }
        // Tracks without notes are dropped, so the pattern count may be below the track count.
        // After a refusal the loop head ends the walk.
        if (read.failed() || notes.isEmpty())
            continue;
        data.patterns.append(
            std::make_shared<SingPatternInfo>(track.value(QStringLiteral("name")).toString(), 0,
                length, 0, length, true, notes, ParametersInfo()));
    }

    // Whatever was gathered up to the refusal is thrown away; the caller gets complete data or
    // none.
    if (read.failed()) {
        setError(error, read.problem());
        return std::nullopt;
    }
    return data;
}

std::optional<UfDataIO::ImportedUfData> UfDataIO::openUfData(
    const QByteArray &bytes, LanguageNS::Language language, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error,
            QStringLiteral("The ufdata file is no JSON document (%1 at byte %2).")
                .arg(parseError.errorString())
                .arg(parseError.offset));
        return std::nullopt;
    }
    // A top-level array is valid JSON and gets past the parse check, hence this separate test.
    if (!document.isObject()) {
        setError(error, QStringLiteral("The ufdata file holds no JSON object."));
        return std::nullopt;
    }
    return parseUfData(document.object(), language, error);
}

std::optional<UfDataIO::ImportedUfData> UfDataIO::openUfData(
    const QString &path, LanguageNS::Language language, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error,
            QStringLiteral("Cannot open the ufdata file %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // Read with a limit: a device or a pipe tells no size beforehand.
    const std::optional<QByteArray> bytes = CappedRead::readWhole(file, kMaxFileBytes);
    if (!bytes) {
        setError(error,
            QStringLiteral("The ufdata file %1 is larger than the %2 bytes it may have.")
                .arg(path)
                .arg(kMaxFileBytes));
        return std::nullopt;
    }
    return openUfData(*bytes, language, error);
}

QList<std::pair<QByteArray, QString>> UfDataIO::composeUfData(const ProjectInfo &project,
    int startTick, int endTick, int firstTrack, int lastTrack,
    ForeignProjectIODefines::ExportOptions options, const QString &exportName)
{
    const QJsonArray tempos = tempoArray(project, startTick);
    // A project with 3 beats per bar is written as a single 3/4 signature from measure 0.
    const QJsonArray timeSignatures {QJsonObject {
        {QStringLiteral("measurePosition"), 0},
        {QStringLiteral("numerator"), project.beatsPerBar},
        {QStringLiteral("denominator"), 4},
    }};
    // The callback renders one document from the tracks it is handed; the suffix goes into the
    // project name, so "Song" with "_2" becomes "Song_2".
    return ForeignProjectIOUtils::composeDocuments(project, firstTrack, lastTrack, options,
        [&](const QList<ForeignProjectIOUtils::ExportTrack> &tracks, const QString &suffix) {
            QJsonArray trackArray;
            for (const auto &track : tracks)
                trackArray.append(trackObject(track.track, startTick, endTick, options));
            const QJsonObject projectObject {
                {QStringLiteral("name"), exportName + suffix},
                {QStringLiteral("tracks"), trackArray},
                {QStringLiteral("tempos"), tempos},
                {QStringLiteral("timeSignatures"), timeSignatures},
                {QStringLiteral("measurePrefix"), 0},
            };
            const QJsonObject root {
                {QStringLiteral("formatVersion"), kFormatVersion},
                {QStringLiteral("project"), projectObject},
            };
            return QJsonDocument(root).toJson(QJsonDocument::Compact);
        });
}

bool UfDataIO::writeUfDataFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString reason;
    // Any result other than Written counts as failure, with the reason taken from the writer.
    if (DocumentFile::writeWhole(path, bytes, &reason) == PrivateFolder::WriteResult::Written)
        return true;
    setError(error, QStringLiteral("Cannot write the ufdata file %1: %2").arg(path, reason));
    return false;
}
