/*
 * Composes the JSON of a project from its in-memory records, in the layout that the reader takes
 * for version 5. Tracks are dispatched by type to a composer for their kind, which writes the
 * shared fields, then the patterns sorted by start, and for singing tracks the notes within them.
 * An empty object returned for a track means that it cannot be written, and composeTracks leaves
 * it out. The records are only read, and values that the reader would refuse, such as an empty
 * lyric, are replaced or skipped on the way out.
 */
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

#include <QJsonValue>

#include <algorithm>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/ProjectFileIOPrivateUtils.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/SingerState.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/VibratoInfo.h"

namespace ProjectFileIO::Private {

namespace {

// The reader picks its branches by this number: below 5 it expects the singer as a plain id and
// renames the English phone "ax". It therefore has to agree with the layout composed here.
constexpr int kContentVersion = 5;

// The reader refuses a note without a language code, so such a note borrows its track's
// language (or Chinese when the track has none either).
LanguageNS::Language writtenLanguage(
    LanguageNS::Language noteLanguage, LanguageNS::Language trackLanguage)
{
    const auto &languages = getAllLanguages();
    // A language is usable only if getAllLanguages lists it. A note without a usable one in an
    // English track is written as English.
    if (languages.contains(noteLanguage))
        return noteLanguage;
    if (languages.contains(trackLanguage))
        return trackLanguage;
    return LanguageNS::Language::CHN;
}

// The patterns to write, by ascending start; equal starts keep the order the track holds them
// in. Sorted as a copy: the record may be shared with other holders, maybe on other threads.
template <typename Pattern>
QList<std::shared_ptr<Pattern>> patternsByPos(const QList<std::shared_ptr<Pattern>> &patterns)
{
    QList<std::shared_ptr<Pattern>> sorted;
    sorted.reserve(patterns.size());
    // Null entries are dropped here, which lets the comparison below and the callers dereference
    // without a check. Only the list is copied; the patterns themselves are still the shared
    // objects.
    for (const auto &pattern : patterns) {
        if (pattern)
            sorted.append(pattern);
    }
    // Starts of 960, 0 and 960 come out as 0, 960, 960, with the two equal ones in their former
    // order. An unstable sort could swap them from one save to the next.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const std::shared_ptr<Pattern> &a, const std::shared_ptr<Pattern> &b) {
            return a->pos < b->pos;
        });
    return sorted;
}

bool isKnownTrackType(TrackTypeNS::TrackType type)
{
    return type == TrackTypeNS::Empty || type == TrackTypeNS::Sing || type == TrackTypeNS::Audio;
}

QJsonArray composeIntList(const QList<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

} // namespace

// Adds to the caller's object instead of returning a new one: entries under other keys stay, and
// those under the same keys are overwritten.
void Impl::composeMetaInfo(const ProjectInfo &info, QJsonObject &target)
{
    target.insert(QStringLiteral("version"), kContentVersion);
    target.insert(QStringLiteral("singer_library_id"), info.singerLibraryId);
    target.insert(QStringLiteral("duration"), info.duration);
    target.insert(QStringLiteral("beatsPerBar"), info.beatsPerBar);
    target.insert(QStringLiteral("trackCells"), info.trackCells);
    target.insert(QStringLiteral("pianoCells"), info.pianoCells);
    target.insert(QStringLiteral("loop"), info.loop);
    target.insert(QStringLiteral("loopStart"), info.loopStart);
    target.insert(QStringLiteral("loopEnd"), info.loopEnd);
    target.insert(QStringLiteral("colorIndex"), info.colorIndex);
    target.insert(QStringLiteral("mergedPatternIndex"), info.mergedPatternIndex);
    target.insert(QStringLiteral("recordPatternIndex"), info.recordPatternIndex);
    target.insert(QStringLiteral("trackControlPanelW"), info.trackControlPanelW);
}

QJsonArray Impl::composeTempos(const QList<std::shared_ptr<TempoInfo>> &tempos)
{
    QJsonArray array;
    // Tempos keep the order of the list; unlike patterns they are not sorted here.
    for (const auto &tempo : tempos) {
        if (!tempo)
            continue;
        array.append(QJsonObject {
            {QStringLiteral("position"), tempo->pos},
            {QStringLiteral("bpm"), tempo->bpm},
            {QStringLiteral("isLerp"), tempo->isLerp},
        });
    }
    return array;
}

QJsonObject Impl::composeMaster(const std::shared_ptr<MasterInfo> &master)
{
    // A record without a master reads back as the gain the reader takes for a missing one.
    const double gain = master ? static_cast<double>(master->gain) : 0.0;
    return QJsonObject {{QStringLiteral("gain"), gain}};
}

QJsonArray Impl::composeTracks(const QList<std::shared_ptr<TrackInfo>> &tracks, const QString &path)
{
    QJsonArray array;
    for (const auto &track : tracks) {
        if (!track)
            continue;
        QJsonObject object = composeTrack(track, path);
        // A track of no known kind, or a record of another class than its type, composes to
        // nothing: the reader refuses an empty track, which would make the whole file
        // unreadable, so it is left out.
        if (object.isEmpty()) {
            // An unknown type has already been logged by composeTrack, so only a record whose
            // class does not fit its type is reported here.
            if (isKnownTrackType(track->type()))
                QOV_LOG_WARN << "A track record does not match its type; it is not saved:"
                             << static_cast<int>(track->type());
            continue;
        }
        array.append(std::move(object));
    }
    return array;
}

QJsonObject Impl::composeTrack(const std::shared_ptr<TrackInfo> &track, const QString &path)
{
    if (!track)
        return {};
    // Switching on the plain number lets a value outside the known types reach the default branch,
    // whose empty object makes composeTracks skip the track.
    switch (static_cast<int>(track->type())) {
    case TrackTypeNS::Audio:
        return composeAudioTrack(track, path);
    case TrackTypeNS::Sing:
        return composeSingTrack(track);
    case TrackTypeNS::Empty:
        return composeEmptyTrack(track);
    default:
        QOV_LOG_CRITICAL << "Unsupported type of track being used while saving project file";
        return {};
    }
}

// Callers run this only after their cast has succeeded. Inserting earlier would make the object
// non-empty and hide the failure from composeTracks.
void Impl::composeTrackBase(QJsonObject &target, const std::shared_ptr<TrackInfo> &track)
{
    target.insert(QStringLiteral("name"), track->name);
    target.insert(QStringLiteral("gain"), static_cast<double>(track->gain));
    target.insert(QStringLiteral("pan"), static_cast<double>(track->pan));
    target.insert(QStringLiteral("mute"), track->mute);
    target.insert(QStringLiteral("solo"), track->solo);
    target.insert(QStringLiteral("record"), track->record);
    target.insert(QStringLiteral("listen"), track->listen);
    target.insert(QStringLiteral("channel"), track->channel);
    target.insert(QStringLiteral("color"), track->color);
}

QJsonObject Impl::composeSingTrack(const std::shared_ptr<TrackInfo> &track)
{
    // The type field alone does not prove the record's class, so the cast decides. On a mismatch
    // nothing has been inserted yet and the result is empty.
    const auto singTrack = std::dynamic_pointer_cast<SingTrackInfo>(track);
    if (!singTrack)
        return {};
    QJsonObject target;
    composeTrackBase(target, track);
    target.insert(QStringLiteral("type"), QStringLiteral("sing"));
    target.insert(QStringLiteral("singer"), composeSinger(singTrack->singer));
    target.insert(QStringLiteral("language"), getLanguageStr(singTrack->language));

    QJsonArray patterns;
    // The sorted list is a temporary that lives until the loop ends. The track's language goes
    // along for notes that have no usable one of their own.
    for (const auto &pattern : patternsByPos(singTrack->patterns))
        patterns.append(composeSingPattern(*pattern, singTrack->language));
    target.insert(QStringLiteral("patterns"), patterns);
    return target;
}

QJsonObject Impl::composeAudioTrack(const std::shared_ptr<TrackInfo> &track, const QString &path)
{
    // The same rule as for singing tracks: a record of another class gives an empty object. The
    // project's path is handed on so that the patterns can store their audio files relative to it.
    const auto audioTrack = std::dynamic_pointer_cast<AudioTrackInfo>(track);
    if (!audioTrack)
        return {};
    QJsonObject target;
    composeTrackBase(target, track);
    target.insert(QStringLiteral("type"), QStringLiteral("audio"));

    QJsonArray patterns;
    for (const auto &pattern : patternsByPos(audioTrack->patterns))
        patterns.append(composeAudioPattern(*pattern, path));
    target.insert(QStringLiteral("patterns"), patterns);
    return target;
}

QJsonObject Impl::composeEmptyTrack(const std::shared_ptr<TrackInfo> &track)
{
    // The cast serves only as a check of the class, as an empty track has nothing to write beyond
    // the shared fields and its type.
    if (!std::dynamic_pointer_cast<EmptyTrackInfo>(track))
        return {};
    QJsonObject target;
    composeTrackBase(target, track);
    target.insert(QStringLiteral("type"), QStringLiteral("empty"));
    return target;
}

QJsonObject Impl::composeSinger(const SingerMixInfo &singer)
{
    QJsonArray composition;
    // For a locked entry parseSinger takes the timbre as the style too, so the style written for
    // it has no effect on reading.
    for (const SingerCompositionInfo &entry : singer.composition) {
        composition.append(QJsonObject {
            {QStringLiteral("code"), entry.code},
            {QStringLiteral("timbre"), entry.timbre},
            {QStringLiteral("style"), entry.style},
            {QStringLiteral("lock"), entry.lock},
        });
    }
    // The router is always written, so parseSinger's choice of the first known router does not
    // apply to a file composed here.
    return QJsonObject {
        {QStringLiteral("id"), singer.id},
        {QStringLiteral("name"), singer.name},
        {QStringLiteral("head"), singer.head},
        {QStringLiteral("router"), singer.router},
        {QStringLiteral("state"), getSingerStateStr(singer.state)},
        {QStringLiteral("group"), singer.group},
        {QStringLiteral("composition"), composition},
    };
}

void Impl::composePatternBase(QJsonObject &target, const PatternInfo &pattern)
{
    target.insert(QStringLiteral("name"), pattern.name);
    target.insert(QStringLiteral("pos"), pattern.pos);
    // The reader measures the pattern's notes against this length, which is why composeSingPattern
    // filters them by the same value.
    target.insert(QStringLiteral("dur"), pattern.dur);
    target.insert(QStringLiteral("clipPos"), pattern.clipPos);
    target.insert(QStringLiteral("clipDur"), pattern.clipDur);
    target.insert(QStringLiteral("enabled"), pattern.enabled);
}

QJsonObject Impl::composeSingPattern(
    const SingPatternInfo &pattern, LanguageNS::Language trackLanguage)
{
    QJsonObject target;
    composePatternBase(target, pattern);
    QJsonArray notes;
    // The order of the list is kept, because the reader joins a "-" note to the entry before it.
    // The end is summed in 64 bits, so the comparison with the pattern's length cannot overflow.
    for (const auto &note : pattern.notes) {
        // The reader drops a note that ends after its pattern: it is not written at all. Nor is
        // one beyond the reader's tick range, which would refuse the whole file.
        if (!note || !ProjectFileLimits::isTickInRange(note->pos)
            || !ProjectFileLimits::isTickInRange(note->dur)
            || qint64(note->pos) + note->dur > pattern.dur)
            continue;
        notes.append(composeSingNote(*note, trackLanguage));
    }
    target.insert(QStringLiteral("notes"), notes);
    target.insert(QStringLiteral("parameters"), composeParameters(pattern.parameters, pattern.dur));
    return target;
}

QJsonObject Impl::composeAudioPattern(const AudioPatternInfo &pattern, const QString &path)
{
    QJsonObject target;
    composePatternBase(target, pattern);
    // Without a project path there is no folder to relate the audio file to, and the path is
    // written as it is held. Otherwise the reader resolves the relative path against the project's
    // folder again.
    target.insert(QStringLiteral("path"),
        path.isEmpty() ? pattern.path : Utils::getRelativePathFromContext(path, pattern.path));
    target.insert(QStringLiteral("gain"), static_cast<double>(pattern.gain));
    target.insert(QStringLiteral("analysedBeat"), composeBeatAnalyseData(pattern.analysedBeat));
    return target;
}

QJsonObject Impl::composeBeatAnalyseData(const BeatAnalyseData &data)
{
    QJsonArray scales;
    // The keys must stay those that parseBeatAnalyseData looks up; a renamed one would read back
    // as 0.0 or an empty scale without any error.
    for (const BeatAnalyseData::ScaleRange &range : data.scales) {
        scales.append(QJsonObject {
            {QStringLiteral("begin"), range.begin},
            {QStringLiteral("end"), range.end},
            {QStringLiteral("scale"), range.scale},
        });
    }
    return QJsonObject {
        {QStringLiteral("offset"), data.offset},
        {QStringLiteral("length"), data.length},
        {QStringLiteral("beatTimes"), Utils::composeFloatList(data.beatTimes)},
        {QStringLiteral("scales"), scales},
    };
}

// Writes the values unchecked: composeSingPattern has already skipped notes whose ticks the reader
// would refuse.
void Impl::composeNoteBase(QJsonObject &target, const NoteInfo &note)
{
    target.insert(QStringLiteral("pos"), note.pos);
    target.insert(QStringLiteral("dur"), note.dur);
    target.insert(QStringLiteral("pitch"), note.pitch);
}

QJsonObject Impl::composeSingNote(const SingNoteInfo &note, LanguageNS::Language trackLanguage)
{
    QJsonObject target;
    composeNoteBase(target, note);

    const LanguageNS::Language language = writtenLanguage(note.language, trackLanguage);
    if (language != note.language) {
        QOV_LOG_WARN << "note language" << static_cast<int>(note.language)
                     << "is no language when saving project! written as"
                     << getLanguageStr(language);
    }

    QString lyric = note.lyric;
    A_ASSERT(!note.lyric.isEmpty());
    // The reader throws on an empty lyric, so a single such note would make the whole project
    // unreadable. The default is chosen for the language being written, not for the note's own,
    // which may be unusable.
    if (lyric.isEmpty()) {
        QOV_LOG_CRITICAL << "note lyric is empty when saving project! fallback to default";
        // Also safe once teardown began; a background save may still run.
        lyric = Utils::Detail::defaultLyric(language);
    }
    target.insert(QStringLiteral("lyric"), lyric);
    target.insert(QStringLiteral("language"), getLanguageStr(language));
    // Both lists are written even when empty; the reader then simply reads empty lists.
    target.insert(QStringLiteral("headConsonants"), composeIntList(note.headConsonants));
    target.insert(QStringLiteral("tailConsonants"), composeIntList(note.tailConsonants));
    // The key is left out for a note without vibrato. Written as an empty object it would read
    // back as a vibrato with all values 0.
    if (note.vibrato)
        target.insert(QStringLiteral("vibrato"), composeVibrato(note.vibrato));
    target.insert(QStringLiteral("brLen"), note.brLen);
    target.insert(QStringLiteral("syllable"), note.syllable.toString());
    return target;
}

QJsonObject Impl::composeVibrato(const std::shared_ptr<VibratoInfo> &vibrato)
{
    if (!vibrato)
        return {};
    // A finite float fits a double exactly, so the reader's cast back to float gives the same
    // value.
    return QJsonObject {
        {QStringLiteral("startPos"), vibrato->startPos},
        {QStringLiteral("frequency"), static_cast<double>(vibrato->frequency)},
        {QStringLiteral("amplitude"), static_cast<double>(vibrato->amplitude)},
        {QStringLiteral("phase"), static_cast<double>(vibrato->phase)},
        {QStringLiteral("attackRatio"), static_cast<double>(vibrato->attackRatio)},
        {QStringLiteral("attackLevel"), static_cast<double>(vibrato->attackLevel)},
        {QStringLiteral("releaseRatio"), static_cast<double>(vibrato->releaseRatio)},
        {QStringLiteral("releaseLevel"), static_cast<double>(vibrato->releaseLevel)},
    };
}

} // namespace ProjectFileIO::Private
