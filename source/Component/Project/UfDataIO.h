#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include "Component/Project/ForeignProjectIODefines.h"
#include "Component/Project/Language.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/TempoInfo.h"

struct ProjectInfo;

// Ufdata interchange documents (".ufdata", JSON) in and out, on the program's own axis of
// 480 ticks per quarter note. Reading gives tempo, time-signature and sing pattern records
// (one pattern per track with notes); writing gives the sing tracks of a project record as
// one document or one per track. Any thread (every call works on its own data).
class UfDataIO
{
public:
    // The only format version read and written.
    static constexpr int kFormatVersion = 1;
    // Tempos above this are refused on reading, like tempos that are not positive.
    static constexpr double kMaxBpm = 1000.0;
    // Whether a project can play the tempo: finite, above 0 and at most kMaxBpm.
    static bool isUsableBpm(double bpm);

    struct TimeSignature
    {
        int measurePosition = 0;
        int numerator = 0;
        int denominator = 0;
    };

    struct ImportedUfData
    {
        // Sorted by tick (points at one tick keep their document order); none ramps.
        QList<std::shared_ptr<TempoInfo>> tempos;
        QList<TimeSignature> timeSignatures;
        // One per track with notes: at tick 0, as long as its last note reaches.
        QList<std::shared_ptr<SingPatternInfo>> patterns;
    };

    // The document's records, every note in the given language. Nothing, with a readable
    // reason in error, for a format version other than 1, a tempo that is not positive,
    // finite and at most kMaxBpm, a tick or note length beyond the project's tick range,
    // more notes than a project import takes (ForeignProjectIOLimits) or a number that is
    // not finite. Whole numbers are read where the format has ints; anything else there
    // reads as 0, as missing keys do.
    static std::optional<ImportedUfData> parseUfData(
        const QJsonObject &root, LanguageNS::Language language, QString *error = nullptr);
    // The same for the bytes of a file: they must hold a JSON object.
    static std::optional<ImportedUfData> openUfData(
        const QByteArray &bytes, LanguageNS::Language language, QString *error = nullptr);
    // The same for a file, refused unread beyond kMaxFileBytes.
    static std::optional<ImportedUfData> openUfData(
        const QString &path, LanguageNS::Language language, QString *error = nullptr);
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

    // The sing tracks firstTrack .. lastTrack of the project with their notes inside
    // [startTick, endTick], shifted so that startTick is tick 0; tempo points are shifted
    // alike, led by the tempo in force at startTick. One document for
    // ExportWithTracksMerged (suffix empty), else one per track for
    // ExportWithTracksSplitted (suffix "_<track number>_<track name>", also added to the
    // document's name), else nothing. ExportWithLyrics and ExportWithSyllables add the
    // lyric and the phonemes. Compact JSON in UTF-8. The project record is not changed.
    static QList<std::pair<QByteArray, QString>> composeUfData(const ProjectInfo &project,
        int startTick, int endTick, int firstTrack, int lastTrack,
        ForeignProjectIODefines::ExportOptions options, const QString &exportName);

    // Replaces the file with the bytes, whole or not at all, as a user's document (the usual
    // mode, not owner-only). False, with a readable reason in error, when it could not be
    // written; an old file is kept then.
    static bool writeUfDataFile(
        const QString &path, const QByteArray &bytes, QString *error = nullptr);
};
