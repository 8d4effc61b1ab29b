#pragma once

#include <QException>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"

class QThreadPool;
struct AudioPatternInfo;
struct BeatAnalyseData;
struct DataParamInfo;
struct MasterInfo;
struct NoteInfo;
struct ParametersInfo;
struct PatternInfo;
struct SingerMixInfo;
struct SingNoteInfo;
struct SingPatternInfo;
struct TempoInfo;
struct TrackInfo;
struct VibratoInfo;

// The project file's content reader and writer. The reader throws ParseException; only the
// parseProject front catches it.
namespace ProjectFileIO::Private {

// Carries an error code out of the reader, also out of a pool job through its future.
class ParseException : public QException
{
public:
    explicit ParseException(Error error) : m_error(static_cast<qint32>(error)) { }

    Error error() const { return static_cast<Error>(m_error); }

    void raise() const override { throw *this; }
    ParseException *clone() const override { return new ParseException(*this); }

private:
    qint32 m_error = NoError;
};

// The pool of every parallel step of the project file code (not the global pool); null once
// destroyed at exit.
QThreadPool *ioThreadPool();

// The record of reset defaults the meta-field checks fall back to; read-only.
const ProjectInfo &defaultInfo();

struct Impl
{
    // Reader. The int version argument some readers take is the content version.
    static ProjectInfo parseProjectPrivate(const QJsonObject &content, const QString &pathContext);
    static void parseMetaInfo(ProjectInfo &info, const QJsonObject &content, int version);
    static void validateMetaInfo(ProjectInfo &info);
    static QList<std::shared_ptr<TempoInfo>> parseTempo(const QJsonArray &tempos, int version);
    static std::shared_ptr<MasterInfo> parseMaster(const QJsonObject &master, int version);
    static QList<std::shared_ptr<TrackInfo>> parseTracks(
        const QJsonArray &tracks, int version, const QString &pathContext);
    static std::shared_ptr<TrackInfo> parseTrack(
        const QJsonObject &track, int version, const QString &pathContext);
    static void parseTrackBase(
        const std::shared_ptr<TrackInfo> &info, const QJsonObject &track, int version);
    static std::shared_ptr<TrackInfo> parseEmptyTrack(const QJsonObject &track, int version);
    static std::shared_ptr<TrackInfo> parseSingTrack(const QJsonObject &track, int version);
    static std::shared_ptr<TrackInfo> parseAudioTrack(
        const QJsonObject &track, int version, const QString &pathContext);
    static SingerMixInfo parseSinger(QJsonObject singer);
    static void parsePatternBase(
        const std::shared_ptr<PatternInfo> &info, const QJsonObject &pattern, int version);
    static std::shared_ptr<SingPatternInfo> parseSingPattern(const QJsonObject &pattern, int version);
    static std::shared_ptr<AudioPatternInfo> parseAudioPattern(
        const QJsonObject &pattern, const QString &pathContext, int version);
    static BeatAnalyseData parseBeatAnalyseData(const QJsonObject &data, int version);
    static void parseNoteBase(
        const std::shared_ptr<NoteInfo> &info, const QJsonObject &note, int version);
    static std::shared_ptr<SingNoteInfo> parseSingNote(
        const QJsonObject &note, int patternLength, int version);
    // Parameter curves, read in parallel on the project IO pool.
    static ParametersInfo parseParameters(
        const QJsonObject &parameters, int patternLength, int version);

    // Writer.
    static void composeMetaInfo(const ProjectInfo &info, QJsonObject &target);
    static QJsonArray composeTempos(const QList<std::shared_ptr<TempoInfo>> &tempos);
    static QJsonObject composeMaster(const std::shared_ptr<MasterInfo> &master);
    static QJsonArray composeTracks(const QList<std::shared_ptr<TrackInfo>> &tracks, const QString &path);
    static QJsonObject composeTrack(const std::shared_ptr<TrackInfo> &track, const QString &path);
    static void composeTrackBase(QJsonObject &target, const std::shared_ptr<TrackInfo> &track);
    static QJsonObject composeSingTrack(const std::shared_ptr<TrackInfo> &track);
    static QJsonObject composeAudioTrack(const std::shared_ptr<TrackInfo> &track, const QString &path);
    static QJsonObject composeEmptyTrack(const std::shared_ptr<TrackInfo> &track);
    static QJsonObject composeSinger(const SingerMixInfo &singer);
    static void composePatternBase(QJsonObject &target, const PatternInfo &pattern);
    // trackLanguage stands in for a note language that is no language, so the file reads back.
    static QJsonObject composeSingPattern(
        const SingPatternInfo &pattern, LanguageNS::Language trackLanguage);
    static QJsonObject composeAudioPattern(const AudioPatternInfo &pattern, const QString &path);
    static QJsonObject composeBeatAnalyseData(const BeatAnalyseData &data);
    static void composeNoteBase(QJsonObject &target, const NoteInfo &note);
    static QJsonObject composeSingNote(
        const SingNoteInfo &note, LanguageNS::Language trackLanguage);
    static QJsonObject composeVibrato(const std::shared_ptr<VibratoInfo> &vibrato);
    static QJsonObject composeParameters(const ParametersInfo &parameters, int patternDuration);
};

} // namespace ProjectFileIO::Private
