#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/ForeignProjectIODefines.h"

struct ProjectInfo;
struct SingNoteInfo;
struct SingPatternInfo;
struct SingTrackInfo;

// What the note exports take from a project record: which tracks, which notes, and the
// name of an exported track. Any thread (records only; the singer's name is translated).
namespace ForeignProjectIOUtils {

// A sing track (non-null) with a pattern, at an index within [firstTrack, lastTrack].
bool exportTrackFilter(long long trackIndex, const std::shared_ptr<SingTrackInfo> &track,
    int firstTrack, int lastTrack);
// The note lies wholly inside the pattern's clip and the range [startTick, endTick]
// (project ticks).
bool exportNoteFilter(const std::shared_ptr<SingPatternInfo> &pattern,
    const std::shared_ptr<SingNoteInfo> &note, int startTick, int endTick);
// The track's name; else its first pattern's when it has several; else its singer mix's
// final name; else "Track".
QString getTrackExportName(const std::shared_ptr<SingTrackInfo> &track);

// A track that exportTrackFilter lets through, with its index in the project.
struct ExportTrack
{
    qsizetype index = 0;
    std::shared_ptr<SingTrackInfo> track;
};

// The exported tracks of the project, in index order.
QList<ExportTrack> exportTracks(const ProjectInfo &project, int firstTrack, int lastTrack);

// The pattern's notes as they are exported: sanitised private copies (the pattern's own
// records are not changed) that exportNoteFilter lets through, in order. Positions stay
// pattern-relative.
QList<std::shared_ptr<SingNoteInfo>> exportNotes(
    const std::shared_ptr<SingPatternInfo> &pattern, int startTick, int endTick);

// The lyrics of one exported track, note after note, as other programs read them. A word
// sung over several notes is held as "word#1", "word#2", ... on its notes: the word is
// written on the note of its first syllable here and "+" on each note that carries the next
// syllable right after it, which is what the note importers read back as the same word. Any
// other lyric is written unchanged.
class ExportLyrics
{
public:
    QString next(const QString &lyric);

private:
    QString m_word;
    int m_syllable = 0; // of the note before; 0 when that was no syllable of a word
};

// The file name suffix of a split export: "_<index + 1>_<name>", the name being the
// track's own or, when that is empty, the default name of its singer mix.
QString splitSuffix(const ExportTrack &track);

// Builds one document from its tracks and its file name suffix; empty bytes mean the
// document could not be made and it is left out.
using DocumentComposer
    = std::function<QByteArray(const QList<ExportTrack> &tracks, const QString &suffix)>;

// The layout rule of the note exports: ExportWithTracksMerged gives one document of every
// exported track with an empty suffix (and wins when both layouts are set); otherwise
// ExportWithTracksSplitted gives one document per exported track with its splitSuffix;
// with neither there is nothing. Pairs of (bytes, suffix), in track order.
QList<std::pair<QByteArray, QString>> composeDocuments(const ProjectInfo &project, int firstTrack,
    int lastTrack, ForeignProjectIODefines::ExportOptions options, const DocumentComposer &compose);

} // namespace ForeignProjectIOUtils
