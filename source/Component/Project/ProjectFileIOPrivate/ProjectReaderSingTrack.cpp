/*
 * Builds a SingTrackInfo from a track's JSON, going down from the track through its patterns to
 * their notes, with the singer read on the way. The file's version travels along and picks between
 * older and newer layouts. Base fields are parsed first at each level, because a pattern's length
 * then decides which notes fit. A note that ends after its pattern is dropped, while one with
 * ticks out of range, an empty lyric or an unsupported language throws ParseException. Tenuto
 * notes are joined to their predecessors once the pattern's notes have been collected.
 */
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

#include <QJsonValue>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/NoteInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/SingerState.h"

namespace ProjectFileIO::Private {

namespace {

using LanguageNS::Language;

// The default official singer's mix in place of the given one. Without a registered official
// singer (offline, empty registry) the given mix is kept.
void takeDefaultOfficialSinger(SingerMixInfo &mix)
{
    if (const auto singer = OfficialSinger::defaultSinger())
        mix = singer->info();
}

QList<int> readIntList(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    QList<int> result;
    result.reserve(array.size());
    // An element that is no whole number becomes 0: [12, "x", 30] reads as 12, 0, 30.
    // parseSingNote strips the zeros afterwards.
    for (const QJsonValue &element : array)
        result.append(element.toInt(0));
    return result;
}

// Lyric and "pronunciation" of files before version 4 could disagree; the pronunciation wins.
void applyPronunciation(SingNoteInfo &note, const QString &pronunciationText)
{
    const QString lyric = note.lyric.trimmed();
    const QString pronunciation = pronunciationText.trimmed();
    // The lyric "-" marks a tenuto note; replacing it would turn the continuation into a note sung
    // on its own.
    if (pronunciation.isEmpty() || lyric == QLatin1String("-"))
        return;
    const LanguageUtils *utils = LanguageUtils::instance();
    if (!utils)
        return;
    // Syllables are compared rather than spellings, so a lyric written differently but sounding
    // the same stays as the user sees it.
    if (utils->getSyllableOfGrapheme(note.language, lyric)
        != utils->getSyllableOfGrapheme(note.language, pronunciation))
        note.lyric = pronunciation;
}

// Files before version 5 spelled the English phone "ah" as "ax".
QString renameOldEnglishPhones(const QString &syllable)
{
    // Whole phones are compared, so "b ax t" becomes "b ah t" while a longer phone that contains
    // "ax" stays. Repeated spaces shrink to one on the way.
    QStringList parts = syllable.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &part : parts) {
        if (part == QLatin1String("ax"))
            part = QStringLiteral("ah");
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

std::shared_ptr<TrackInfo> Impl::parseSingTrack(const QJsonObject &track, int version)
{
    auto info = std::make_shared<SingTrackInfo>();
    // These defaults hold where the file decides nothing: the empty singer when an older file's id
    // is unknown and no default official singer exists, Chinese when neither a language field nor
    // the singer named by an older file gives one.
    info->singer = EmptySinger::defaultInfo();
    info->language = Language::CHN;
    parseTrackBase(info, track, version);

    // Kept apart from the fallback singer below: an older track takes its language from the singer
    // its id names, not from a default put in that singer's place.
    std::shared_ptr<OfficialSinger> officialOfId;
    // From version 5 on "singer" is an object describing a mix; before that it is the plain number
    // of an official singer.
    if (version >= 5) {
        info->singer = parseSinger(track.value(QLatin1String("singer")).toObject());
        SingerMixInfo &mix = info->singer;
        // Only mixes in these two states are looked up in the registries; in other states the mix
        // stays as the file gives it, even if its id is unknown here. Negative ids are not looked
        // up either.
        if (mix.state == SingerState::Unmixed || mix.state == SingerState::Unsaved) {
            if (mix.group == OfficialSinger::GROUP && mix.id >= 0
                && !OfficialSinger::getSinger(mix.id))
                takeDefaultOfficialSinger(mix);
            if (mix.group == CustomSinger::GROUP && mix.id >= 0 && !CustomSinger::getSinger(mix.id))
                takeDefaultOfficialSinger(mix);
        }
    } else {
        const int id = track.value(QLatin1String("singer")).toInt(0);
        officialOfId = OfficialSinger::getSinger(id);
        const std::shared_ptr<OfficialSinger> singer
            = officialOfId ? officialOfId : OfficialSinger::defaultSinger();
        if (singer)
            info->singer = singer->info();
    }

    if (track.contains(QLatin1String("language")))
        info->language = parseLanguageStr(track.value(QLatin1String("language")).toString());
    else if (version < 5 && officialOfId)
        info->language = officialOfId->language();

    const QJsonArray patterns = track.value(QLatin1String("patterns")).toArray();
    info->patterns.reserve(patterns.size());
    for (const QJsonValue &pattern : patterns)
        info->patterns.append(parseSingPattern(pattern.toObject(), version));
    return info;
}

SingerMixInfo Impl::parseSinger(QJsonObject singer)
{
    SingerMixInfo mix = EmptySinger::defaultInfo();
    mix.id = singer.value(QLatin1String("id")).toInteger(0);
    mix.name = singer.value(QLatin1String("name")).toString();
    mix.head = singer.value(QLatin1String("head")).toInt(0);

    if (singer.contains(QLatin1String("router"))) {
        mix.router = singer.value(QLatin1String("router")).toInteger(0);
    } else {
        // Without a stored router the first known one is taken; if none is known, the empty
        // singer's router stays.
        const QList<qint64> routers = SingerSeed::getAllRouterId();
        if (!routers.isEmpty())
            mix.router = routers.constFirst();
    }

    const SingerState state = parseSingerStateStr(singer.value(QLatin1String("state")).toString());
    // A state text that parses to a negative value counts as Unsaved, so parseSingTrack then also
    // checks the singer against the registries.
    mix.state = static_cast<int>(state) < 0 ? SingerState::Unsaved : state;

    if (singer.contains(QLatin1String("group")))
        mix.group = singer.value(QLatin1String("group")).toString();

    const QJsonArray composition = singer.value(QLatin1String("composition")).toArray();
    mix.composition.reserve(composition.size());
    for (const QJsonValue &value : composition) {
        const QJsonObject seed = value.toObject();
        const double timbre = seed.value(QLatin1String("timbre")).toDouble(0.0);
        const bool lock = seed.value(QLatin1String("lock")).toBool(false);
        // A locked seed has one value for both: timbre 0.3 and style 0.8 with lock set are read as
        // 0.3 and 0.3.
        const double style = lock ? timbre : seed.value(QLatin1String("style")).toDouble(0.0);
        mix.composition.append(SingerCompositionInfo(
            seed.value(QLatin1String("code")).toInteger(0), timbre, style, lock));
    }
    return mix;
}

std::shared_ptr<SingPatternInfo> Impl::parseSingPattern(const QJsonObject &pattern, int version)
{
    auto info = std::make_shared<SingPatternInfo>();
    // Must come before the notes and parameters, which are both read against info->dur.
    parsePatternBase(info, pattern, version);

    const QJsonArray notes = pattern.value(QLatin1String("notes")).toArray();
    info->notes.reserve(notes.size());
    for (const QJsonValue &value : notes) {
        if (auto note = parseSingNote(value.toObject(), info->dur, version))
            info->notes.append(std::move(note));
    }

    // A tenuto note continues the one before it; the first note has none to continue.
    for (qsizetype i = 0; i < info->notes.size(); ++i) {
        SingNoteInfo &note = *info->notes.at(i);
        if (note.lyric != QLatin1String("-"))
            continue;
        // With the previous note at 0 and this one at 480, a previous dur of 400 grows to 480 and
        // one of 600 shrinks to 480. "Previous" means the entry before it in the list, which may
        // itself be a tenuto note, so chains close link by link.
        if (i > 0) {
            SingNoteInfo &previous = *info->notes.at(i - 1);
            if (previous.endPos() != note.pos)
                previous.dur = note.pos - previous.pos;
        } else if (const LanguageUtils *utils = LanguageUtils::instance()) {
            note.lyric = utils->getDefaultGrapheme(note.language);
        }
    }

    info->parameters = parseParameters(
        pattern.value(QLatin1String("parameters")).toObject(), info->dur, version);
    return info;
}

void Impl::parseNoteBase(const std::shared_ptr<NoteInfo> &info, const QJsonObject &note, int)
{
    info->pos = note.value(QLatin1String("pos")).toInt(0);
    info->dur = note.value(QLatin1String("dur")).toInt(0);
    info->pitch = note.value(QLatin1String("pitch")).toInt(0);
    // Also keeps pos + dur from overflowing.
    if (!ProjectFileLimits::isTickInRange(info->pos)
        || !ProjectFileLimits::isTickInRange(info->dur)) {
        QOV_LOG_WARN << "Project file contains note whose pos or dur is out of range:" << info->pos
                     << info->dur;
        throw ParseException(InvalidFile);
    }
}

std::shared_ptr<SingNoteInfo> Impl::parseSingNote(
    const QJsonObject &note, int patternLength, int version)
{
    auto info = std::make_shared<SingNoteInfo>();
    parseNoteBase(info, note, version);
    // Ending exactly at the pattern's end is allowed: in a pattern of 1920, pos 1800 fits with dur
    // 120 but not with 121. The test precedes the lyric and language checks, so a note that is
    // dropped anyway cannot refuse the file through them.
    if (info->pos + info->dur > patternLength)
        return {};

    info->lyric = note.value(QLatin1String("lyric")).toString();
    if (info->lyric.isEmpty()) {
        QOV_LOG_WARN << "Project file contains note whose lyric is empty.";
        throw ParseException(InvalidFile);
    }
    const QString languageText = note.value(QLatin1String("language")).toString();
    info->language = parseLanguageStr(languageText);
    if (info->language == Language::INVALID) {
        QOV_LOG_WARN << "Project file contains unsupported language field in note:" << languageText;
        throw ParseException(InvalidFile);
    }

    // Needs the lyric and language set above. The single "consonantLen" becomes a head list of one
    // entry, which a "headConsonants" field further down replaces.
    if (version <= 3) {
        if (note.contains(QLatin1String("pronunciation")))
            applyPronunciation(*info, note.value(QLatin1String("pronunciation")).toString());
        if (note.contains(QLatin1String("consonantLen")))
            info->headConsonants = {note.value(QLatin1String("consonantLen")).toInt(0)};
    }

    if (note.contains(QLatin1String("syllable"))) {
        QString syllable = note.value(QLatin1String("syllable")).toString();
        if (version < 5 && info->language == Language::ENG)
            syllable = renameOldEnglishPhones(syllable);
        info->syllable = Syllable::fromString(info->language, syllable);
    }

    if (note.contains(QLatin1String("headConsonants")))
        info->headConsonants = readIntList(note.value(QLatin1String("headConsonants")));
    if (note.contains(QLatin1String("tailConsonants")))
        info->tailConsonants = readIntList(note.value(QLatin1String("tailConsonants")));
    // A zero stands for no consonant and would spoil the counts compared below: {0, 30} becomes
    // {30}.
    info->headConsonants.removeAll(0);
    info->tailConsonants.removeAll(0);

    // Old English notes may carry consonant lengths of another syllable than their lyric's.
    if (version < 5 && info->language == Language::ENG && info->syllable.vowel().isEmpty()) {
        // Without a stored vowel the expected counts come from the lyric. If either list differs,
        // both go: two head lengths for a lyric with one head consonant clear the tail lengths
        // too. Without LanguageUtils the counts are those of a default Syllable.
        const LanguageUtils *utils = LanguageUtils::instance();
        const Syllable syllable
            = utils ? utils->getSyllableOfGrapheme(Language::ENG, info->lyric) : Syllable();
        if (info->headConsonants.size() != syllable.headConsonantCount()
            || info->tailConsonants.size() != syllable.tailConsonantCount()) {
            info->headConsonants.clear();
            info->tailConsonants.clear();
        }
    }

    // The object is made whenever the key is present, with 0 for missing values, so a note without
    // vibrato must lack the key altogether.
    if (version >= 2 && note.contains(QLatin1String("vibrato"))) {
        const QJsonObject vibrato = note.value(QLatin1String("vibrato")).toObject();
        const auto readFloat = [&vibrato](const char *key) {
            return static_cast<float>(vibrato.value(QLatin1String(key)).toDouble(0.0));
        };
        info->vibrato = std::make_shared<VibratoInfo>(
            vibrato.value(QLatin1String("startPos")).toInt(0), readFloat("frequency"),
            readFloat("amplitude"), readFloat("phase"), readFloat("attackRatio"),
            readFloat("attackLevel"), readFloat("releaseRatio"), readFloat("releaseLevel"));
    }

    info->brLen = note.value(QLatin1String("brLen")).toInt(0);
    return info;
}

} // namespace ProjectFileIO::Private
