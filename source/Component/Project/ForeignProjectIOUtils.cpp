/*
 * Picks the tracks and notes of a project that a note export takes and lays the tracks out in
 * documents. composeDocuments collects the tracks once through exportTracks, then gives them to
 * the compose callback, all together or one by one; the callback makes the bytes. exportNotes
 * filters sanitised copies, so the project's records stay as they are. Only ExportLyrics keeps
 * state between calls: it needs one object per track, fed in note order.
 */
#include "Component/Project/ForeignProjectIOUtils.h"

#include <algorithm>

#include "Component/Project/ProjectFileIOPrivateUtils.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/SingTrack.h"

namespace ForeignProjectIOUtils {

bool exportTrackFilter(long long trackIndex, const std::shared_ptr<SingTrackInfo> &track,
    int firstTrack, int lastTrack)
{
    if (trackIndex < firstTrack || trackIndex > lastTrack)
        return false;
    return track && !track->patterns.isEmpty();
}

bool exportNoteFilter(const std::shared_ptr<SingPatternInfo> &pattern,
    const std::shared_ptr<SingNoteInfo> &note, int startTick, int endTick)
{
    if (!pattern || !note)
        return false;
    // The range is moved into pattern ticks, which notes and clip use. With the pattern at 1000,
    // clip 0 to 960 and range 1200 to 1800, a note must start at 200 or later and end by 800. 64
    // bits keep extreme range ends from overflowing.
    const qint64 lower
        = std::max<qint64>(static_cast<qint64>(startTick) - pattern->pos, pattern->clipPos);
    if (note->pos < lower)
        return false;
    const qint64 upper = std::min<qint64>(static_cast<qint64>(pattern->clipPos) + pattern->clipDur,
        static_cast<qint64>(endTick) - pattern->pos);
    return static_cast<qint64>(note->pos) + note->dur <= upper;
}

QString getTrackExportName(const std::shared_ptr<SingTrackInfo> &track)
{
    if (!track)
        return QStringLiteral("Track");
    QString name = track->name;
    if (name.isEmpty() && track->patterns.size() > 1 && track->patterns.first())
        name = track->patterns.first()->name;
    if (name.isEmpty())
        name = SingerMix(track->singer).finalName().first;
    if (name.isEmpty())
        name = QStringLiteral("Track");
    return name;
}

QList<ExportTrack> exportTracks(const ProjectInfo &project, int firstTrack, int lastTrack)
{
    QList<ExportTrack> tracks;
    for (qsizetype i = 0; i < project.tracks.size(); ++i) {
        // Null for a track of another kind, which exportTrackFilter turns away. i counts those
        // tracks too, so an exported track keeps its index in the project.
        auto track = std::dynamic_pointer_cast<SingTrackInfo>(project.tracks.at(i));
        if (exportTrackFilter(i, track, firstTrack, lastTrack))
            tracks.append({i, std::move(track)});
    }
    return tracks;
}

QList<std::shared_ptr<SingNoteInfo>> exportNotes(
    const std::shared_ptr<SingPatternInfo> &pattern, int startTick, int endTick)
{
    if (!pattern)
        return {};
    // Sanitising changes the records it is given: it gets copies, never the caller's.
    QList<std::shared_ptr<SingNoteInfo>> copies;
    copies.reserve(pattern->notes.size());
    for (const auto &note : pattern->notes) {
        if (note)
            copies.append(std::make_shared<SingNoteInfo>(*note));
    }
    bool changed = false;
    // Sanitised before the filter, so that the notes are judged by the positions and lengths they
    // are exported with.
    const auto sanitised = ProjectFileIO::Private::Utils::sanitizeNoteInfoList(copies, changed);
    QList<std::shared_ptr<SingNoteInfo>> notes;
    for (const auto &note : sanitised) {
        if (exportNoteFilter(pattern, note, startTick, endTick))
            notes.append(note);
    }
    return notes;
}

QString ExportLyrics::next(const QString &lyric)
{
    // The last '#' parts word and number. Without one, or with it in front as in "#2", there is no
    // word and the lyric counts as unmarked. "la#02" does too: it reads as 2, but 2 is not written
    // "02".
    const qsizetype mark = lyric.lastIndexOf(QLatin1Char('#'));
    const QString word = mark > 0 ? lyric.left(mark) : QString();
    bool isNumber = false;
    const int syllable = mark > 0 ? lyric.mid(mark + 1).toInt(&isNumber) : 0;
    // Only the form the notes themselves write: "word#N", N from 1, digits only.
    const bool marked = isNumber && syllable > 0 && !word.contains(QLatin1Char('#'))
        && lyric.mid(mark + 1) == QString::number(syllable);
    if (!marked) {
        // Forgetting the word keeps a "la#2" after a plain lyric from continuing a "la#1" before
        // it.
        m_word.clear();
        m_syllable = 0;
        return lyric;
    }
    // Worked out before the members take the new values. "la#1", "la#2", "la#2" give "la", "+",
    // "la": a repeated or skipped number writes the word again.
    const bool continues = m_syllable > 0 && syllable == m_syllable + 1 && word == m_word;
    m_word = word;
    m_syllable = syllable;
    return continues ? QStringLiteral("+") : word;
}

QString splitSuffix(const ExportTrack &track)
{
    const SingerMixInfo singer = track.track ? track.track->singer : SingerMixInfo();
    const QString name = track.track && !track.track->name.isEmpty()
        ? track.track->name
        : SingTrack::defaultNameProvider(SingerMix(singer));
    // The name is filled in last, so a "%1" inside it stays as text. The third track of the
    // project gets "_3_" even when the first two are not exported.
    return QStringLiteral("_%1_%2").arg(track.index + 1).arg(name);
}

QList<std::pair<QByteArray, QString>> composeDocuments(const ProjectInfo &project, int firstTrack,
    int lastTrack, ForeignProjectIODefines::ExportOptions options, const DocumentComposer &compose)
{
    using namespace ForeignProjectIODefines;
    QList<std::pair<QByteArray, QString>> documents;
    const QList<ExportTrack> tracks = exportTracks(project, firstTrack, lastTrack);
    if (options.testFlag(ExportWithTracksMerged)) {
        // Called even when no track passed the filter; compose then gets an empty list.
        const QByteArray bytes = compose(tracks, QString());
        if (!bytes.isEmpty())
            documents.append({bytes, QString()});
        return documents;
    }
    if (options.testFlag(ExportWithTracksSplitted)) {
        for (const ExportTrack &track : tracks) {
            const QString suffix = splitSuffix(track);
            const QByteArray bytes = compose({track}, suffix);
            if (!bytes.isEmpty())
                documents.append({bytes, suffix});
        }
    }
    return documents;
}

} // namespace ForeignProjectIOUtils
