/*
 * Checks how project records become the JSON of a project file, mostly by calling the composing
 * functions directly and comparing with literal JSON. Data goes down from project to track, to
 * pattern, to notes and parameter curves, and the pattern's duration and the track's language are
 * handed along because notes and curves need them. Much of the coverage is about what the writer
 * leaves out or replaces so that the reader accepts the result, while the records themselves stay
 * unchanged. The last part covers curve composing, which runs as jobs on a shared thread pool and
 * must not deadlock when called from that pool.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/DataParamInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPool.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"
#include "Component/Project/ProjectTestLanguages.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/VibratoInfo.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;
using ProjectFileIO::Private::Impl;

// The order has to match the list of curve pointers in EveryCurveGoesUnderItsOwnKey, which pairs
// the two by index. "pitchDelta" is absent because it mixes curve segments with anchor groups and
// follows other rules for left-out entries.
const QStringList kCurveKeys = {"energy", "tension", "breathiness", "falsetto", "gender",
    "realEnergy", "realTension", "realBreathiness", "realFalsetto", "vuv"};

// Pitch 60, an empty syllable, no consonant lengths and no vibrato; a test that needs any of these
// builds its note by hand.
std::shared_ptr<SingNoteInfo> note(
    int pos, int dur, const QString &lyric = "la", Language language = Language::CHN)
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, 60, lyric, Syllable(), language, QList<int>(), QList<int>(), nullptr, 0);
}

// Value i belongs to tick offset + i, counted from the start of the pattern.
std::shared_ptr<DataParamInfo> segment(int offset, const QList<float> &values)
{
    return std::make_shared<DataParamInfo>(offset, values);
}

// A missing note gives an empty object, since QJsonArray::at returns an undefined value past the
// end, so the caller's comparisons fail instead of crashing.
QJsonObject firstNote(const QJsonObject &pattern)
{
    return pattern.value("notes").toArray().at(0).toObject();
}

// The pattern is 1920 ticks long, enough for the notes passed in here; one that ended later would
// be left out and the result would be empty.
QJsonObject composeOneNote(const std::shared_ptr<SingNoteInfo> &n, Language trackLanguage)
{
    SingPatternInfo pattern(0, 1920);
    pattern.notes = {n};
    return firstNote(Impl::composeSingPattern(pattern, trackLanguage));
}

TEST(ProjectWriterTest, MetaKeysAreAllWrittenWithVersionFive)
{
    ProjectInfo info;
    info.singerLibraryId = "u42";
    info.duration = 3840;
    info.beatsPerBar = 3;
    info.trackCells = 0; // written even when zero or false
    // Close to the largest 32-bit integer, so a detour through a float would change it.
    info.pianoCells = 2147483645;
    info.loop = false;
    info.loopStart = 0;
    info.loopEnd = 1920;
    info.colorIndex = 7;
    info.mergedPatternIndex = 2;
    info.recordPatternIndex = 0;
    info.trackControlPanelW = 250;

    QJsonObject content;
    Impl::composeMetaInfo(info, content);

    const QJsonObject expected = QJsonDocument::fromJson(R"({"version": 5,
        "singer_library_id": "u42", "duration": 3840, "beatsPerBar": 3, "trackCells": 0,
        "pianoCells": 2147483645, "loop": false, "loopStart": 0, "loopEnd": 1920,
        "colorIndex": 7, "mergedPatternIndex": 2, "recordPatternIndex": 0,
        "trackControlPanelW": 250})")
                                     .object();
    // Comparing the whole object also catches a key too many, which single lookups would miss.
    EXPECT_EQ(content, expected);
    EXPECT_TRUE(content.value("loop").isBool());
    EXPECT_TRUE(content.value("singer_library_id").isString());
}

TEST(ProjectWriterTest, FloatsAreWidenedAndWideIntegersStayExact)
{
    EXPECT_EQ(Impl::composeMaster(std::make_shared<MasterInfo>(0.8f)).value("gain").toDouble(),
        static_cast<double>(0.8f));
    // 0.8f widened is about 0.8000000119, and that is the number written. The writer does not
    // round it back to 0.8.
    EXPECT_NE(
        Impl::composeMaster(std::make_shared<MasterInfo>(0.8f)).value("gain").toDouble(), 0.8);

    const QJsonArray tempos = Impl::composeTempos({std::make_shared<TempoInfo>(480, 97.25, true)});
    EXPECT_EQ(tempos,
        QJsonDocument::fromJson(R"([{"position": 480, "bpm": 97.25,
        "isLerp": true}])")
            .array());

    SingerMixInfo singer;
    singer.group = "lib";
    singer.id = (qint64(1) << 53) + 1; // not exact as a double
    singer.router = -(qint64(1) << 60) - 3;
    singer.state = SingerState::Changed;
    singer.composition = {SingerCompositionInfo((qint64(1) << 62) + 5, 0.25, 0.75, true)};
    const QJsonObject composed = Impl::composeSinger(singer);
    // toInteger is needed to see the exact value: as a double, 9007199254740993 would turn into
    // 9007199254740992 and the error would go unnoticed.
    EXPECT_EQ(composed.value("id").toInteger(), singer.id);
    EXPECT_EQ(composed.value("router").toInteger(), singer.router);
    EXPECT_EQ(composed.value("state").toString(), "Changed");
    const QJsonObject entry = composed.value("composition").toArray().at(0).toObject();
    EXPECT_EQ(entry.value("code").toInteger(), (qint64(1) << 62) + 5);
    EXPECT_EQ(entry.value("timbre").toDouble(), 0.25);
    EXPECT_EQ(entry.value("style").toDouble(), 0.75);
    EXPECT_EQ(entry.value("lock").toBool(), true);
    // Survives the file's text form too.
    const QJsonObject reread
        = QJsonDocument::fromJson(QJsonDocument(composed).toJson(QJsonDocument::Compact)).object();
    EXPECT_EQ(reread.value("id").toInteger(), singer.id);
    EXPECT_EQ(reread.value("router").toInteger(), singer.router);
}

// A default-constructed project record has no master; it writes what a missing one reads as.
TEST(ProjectWriterTest, MissingMasterWritesZeroGain)
{
    EXPECT_EQ(Impl::composeMaster(nullptr), QJsonObject({{"gain", 0.0}}));
}

TEST(ProjectWriterTest, DefaultSingerIsWrittenAsItIs)
{
    const QJsonObject composed = Impl::composeSinger(SingerMixInfo());
    const QJsonObject expected = QJsonDocument::fromJson(R"({"id": -1, "name": "", "head": -1,
        "router": -1, "state": "Unmixed", "group": "", "composition": []})")
                                     .object();
    // Empty texts and the empty composition keep their keys; nothing is dropped for being a
    // default.
    EXPECT_EQ(composed, expected);
}

TEST(ProjectWriterTest, TracksOfEachKindCarryBaseKeysAndType)
{
    // The four flags alternate between true and false, so two neighbours written under each
    // other's keys make the comparison below fail.
    auto empty
        = std::make_shared<EmptyTrackInfo>("E", "#101010", -3.5f, 0.25f, true, false, true, false);
    auto sing = std::make_shared<SingTrackInfo>("S", "#202020", 1.0f, -1.0f, false, true, false,
        true, 4, SingerMixInfo(), Language::JPN, QList<std::shared_ptr<SingPatternInfo>>());
    auto audio = std::make_shared<AudioTrackInfo>("A", "#303030", 0.0f, 0.0f, false, false, false,
        false, 2, QList<std::shared_ptr<AudioPatternInfo>>());

    const QJsonArray tracks = Impl::composeTracks({empty, sing, audio}, QString());
    ASSERT_EQ(tracks.size(), 3);
    EXPECT_EQ(tracks.at(0).toObject(),
        QJsonDocument::fromJson(R"({"name": "E", "gain": -3.5,
        "pan": 0.25, "mute": true, "solo": false, "record": true, "listen": false,
        "channel": 0, "color": "#101010", "type": "empty"})")
            .object());
    const QJsonObject singObject = tracks.at(1).toObject();
    EXPECT_EQ(singObject.value("type").toString(), "sing");
    EXPECT_EQ(singObject.value("language").toString(), "JPN");
    EXPECT_EQ(singObject.value("channel").toInt(), 4);
    EXPECT_TRUE(singObject.value("singer").isObject());
    EXPECT_EQ(singObject.value("patterns").toArray(), QJsonArray());
    const QJsonObject audioObject = tracks.at(2).toObject();
    EXPECT_EQ(audioObject.value("type").toString(), "audio");
    EXPECT_EQ(audioObject.value("patterns").toArray(), QJsonArray());
    // The ten keys seen on the empty track plus "patterns": an audio track has no "language" and
    // no "singer".
    EXPECT_EQ(audioObject.keys().size(), 11);
}

// A record whose type() names a kind its class is not.
struct MislabelledTrackInfo : TrackInfo
{
    explicit MislabelledTrackInfo(TrackTypeNS::TrackType type)
        : m_type(type)
    { }
    TrackTypeNS::TrackType type() const override { return m_type; }
    // Does nothing, because these tests need just the type and the base fields of such a record.
    void applyMetaInfo(const std::shared_ptr<TrackInfo> &) override { }
    TrackTypeNS::TrackType m_type;
};

// The reader refuses an empty track: such a record is logged and left out, so the file reads.
TEST(ProjectWriterTest, RecordOfAnotherClassThanItsTypeIsLoggedAndLeftOut)
{
    auto empty = std::make_shared<EmptyTrackInfo>();
    empty->name = "kept";
    // Has to exist before the composing call, or the warnings would be gone by the time they are
    // counted.
    LogCapture log;
    // The writer cannot rely on type() when it picks the class to cast to; it has to check the
    // cast. The good track stands between bad ones to show that a bad record neither ends the loop
    // nor takes its neighbour with it.
    const QJsonArray tracks
        = Impl::composeTracks({std::make_shared<MislabelledTrackInfo>(TrackTypeNS::Sing),
                                  std::make_shared<MislabelledTrackInfo>(TrackTypeNS::Audio), empty,
                                  std::make_shared<MislabelledTrackInfo>(TrackTypeNS::Empty)},
            QString());
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks.at(0).toObject().value("name").toString(), "kept");
    // One warning for each record left out, so no loss goes unreported.
    EXPECT_EQ(log.count(QtWarningMsg), 3);
    EXPECT_TRUE(log.contains("A track record does not match its type; it is not saved:"));
}

// No record of the system has such a type; were one to appear, the save goes on and the file
// still reads.
TEST(ProjectWriterTest, TrackOfUnknownTypeIsLoggedAndLeftOut)
{
    const auto unknown
        = std::make_shared<MislabelledTrackInfo>(static_cast<TrackTypeNS::TrackType>(3));
    auto empty = std::make_shared<EmptyTrackInfo>();
    empty->name = "kept";
    LogCapture log;
    // Composing the single track gives an empty object as the sign of failure, and composeTracks
    // must filter that object out instead of appending it.
    EXPECT_EQ(Impl::composeTrack(unknown, QString()), QJsonObject());
    EXPECT_TRUE(log.contains("Unsupported type of track being used while saving project file"));

    const QJsonArray tracks = Impl::composeTracks({unknown, empty, unknown}, QString());
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks.at(0).toObject().value("name").toString(), "kept");
}

TEST(ProjectWriterTest, NotesEndingAfterThePatternAreLeftOutEachByItself)
{
    SingPatternInfo pattern(0, 960);
    // The pattern ends at 960. The notes end at 480, 961, 960 and 1000, so the second and fourth
    // go. The third is kept although one before it was refused: the check must skip a note, not
    // stop at it.
    pattern.notes = {note(0, 480), note(480, 481), note(480, 480), note(900, 100)};
    const QJsonArray notes
        = Impl::composeSingPattern(pattern, Language::CHN).value("notes").toArray();
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0).toObject().value("pos").toInt(), 0);
    EXPECT_EQ(notes.at(1).toObject().value("pos").toInt(), 480);
    EXPECT_EQ(notes.at(1).toObject().value("dur").toInt(), 480); // ends exactly at dur
    EXPECT_EQ(pattern.notes.size(), 4); // the record keeps them
}

TEST(ProjectWriterTest, NoteKeysAndVibrato)
{
    // The language plans are installed before Syllable::fromString reads "m a" and before the
    // writer turns the syllable back into that text.
    installTestLanguagePlans();
    auto withVibrato = std::make_shared<SingNoteInfo>(120, 240, 64, "ma",
        Syllable::fromString(Language::CHN, "m a"), Language::CHN, QList<int> {30, 20},
        QList<int> {15},
        std::make_shared<VibratoInfo>(10, 5.5f, 0.3f, 0.1f, 0.2f, 0.7f, 0.15f, 0.9f), 45);
    const QJsonObject composed = composeOneNote(withVibrato, Language::CHN);
    EXPECT_EQ(composed.value("pos").toInt(), 120);
    EXPECT_EQ(composed.value("dur").toInt(), 240);
    EXPECT_EQ(composed.value("pitch").toInt(), 64);
    EXPECT_EQ(composed.value("lyric").toString(), "ma");
    EXPECT_EQ(composed.value("language").toString(), "CHN");
    EXPECT_EQ(composed.value("syllable").toString(), "m a");
    EXPECT_EQ(composed.value("headConsonants").toArray(), QJsonArray({30, 20}));
    EXPECT_EQ(composed.value("tailConsonants").toArray(), QJsonArray({15}));
    EXPECT_EQ(composed.value("brLen").toInt(), 45);
    const QJsonObject vibrato = composed.value("vibrato").toObject();
    EXPECT_EQ(vibrato.value("startPos").toInt(), 10);
    // Vibrato values are floats in the record, so the expected number is the widened float and not
    // the decimal literal.
    EXPECT_EQ(vibrato.value("frequency").toDouble(), static_cast<double>(5.5f));
    EXPECT_EQ(vibrato.value("amplitude").toDouble(), static_cast<double>(0.3f));
    EXPECT_EQ(vibrato.value("releaseLevel").toDouble(), static_cast<double>(0.9f));
    // One key for each of the eight constructor arguments; the count also covers those not looked
    // up by name here.
    EXPECT_EQ(vibrato.keys().size(), 8);

    // Without vibrato the key is absent. An empty object, which composeVibrato returns for null,
    // must not be stored in the note.
    EXPECT_FALSE(composeOneNote(note(0, 480), Language::CHN).contains("vibrato"));
}

TEST(ProjectWriterTest, EmptyLyricIsWrittenAsTheLanguagesDefault)
{
    installTestLanguagePlans();
    struct Case
    {
        Language language;
        QString lyric;
    };
    for (const Case &c :
        {Case {Language::CHN, "啦"}, Case {Language::JPN, "ra"}, Case {Language::ENG, "da"}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        LogCapture log;
        // The track language passed below stays CHN in the three cases, so "ra" and "da" can only
        // come from the note's own language.
        const auto n = note(0, 480, QString(), c.language);
        EXPECT_EQ(composeOneNote(n, Language::CHN).value("lyric").toString(), c.lyric);
        // The default goes into the JSON alone. Filling in the record would change data that
        // another holder may be reading.
        EXPECT_TRUE(n->lyric.isEmpty());
        EXPECT_TRUE(log.contains("!note.lyric.isEmpty()"));
        EXPECT_TRUE(log.contains("note lyric is empty when saving project! fallback to default"));
    }
}

// The reader refuses a note without a language code; the writer never writes one.
TEST(ProjectWriterTest, NoteWithoutLanguageTakesTheTracksElseChinese)
{
    installTestLanguagePlans();
    struct Case
    {
        Language noteLanguage;
        Language trackLanguage;
        QString lyric;
        QString writtenLanguage;
        QString writtenLyric;
    };
    // A value that is neither INVALID nor a language the writer has a code for; it has to be
    // treated just like INVALID.
    const Language unknown = static_cast<Language>(7);
    // The choice has three steps: the note's language if it is usable, else the track's, else CHN.
    // An INVALID note in a JPN track is written as JPN, while an unknown note in an unknown track
    // is written as CHN. The language must be settled before an empty lyric is filled: INVALID in
    // a JPN track gives "ra", and with no usable language at all the lyric is the Chinese one.
    const Case cases[] = {
        {Language::ENG, Language::JPN, "da", "ENG", "da"},
        {Language::INVALID, Language::JPN, "ka", "JPN", "ka"},
        {unknown, Language::ENG, "da", "ENG", "da"},
        {Language::INVALID, Language::INVALID, "la", "CHN", "la"},
        {unknown, unknown, "la", "CHN", "la"},
        // The default lyric follows the language written.
        {Language::INVALID, Language::JPN, "", "JPN", "ra"},
        {Language::INVALID, Language::INVALID, "", "CHN", "啦"},
    };
    for (const Case &c : cases) {
        // Names the failing row in the output, as several rows share the same written language.
        SCOPED_TRACE(QString("%1 %2 '%3'")
                         .arg(static_cast<int>(c.noteLanguage))
                         .arg(static_cast<int>(c.trackLanguage))
                         .arg(c.lyric)
                         .toStdString());
        LogCapture log;
        const auto n = note(0, 480, c.lyric, c.noteLanguage);
        const QJsonObject composed = composeOneNote(n, c.trackLanguage);
        EXPECT_EQ(composed.value("language").toString(), c.writtenLanguage);
        EXPECT_EQ(composed.value("lyric").toString(), c.writtenLyric);
        EXPECT_EQ(n->language, c.noteLanguage); // the record is left alone
    }
}

TEST(ProjectWriterTest, SingTrackWritesItsLanguageToNotesThatHaveNone)
{
    SingPatternInfo pattern(0, 1920);
    pattern.notes = {note(0, 480, "ka", Language::INVALID)};
    auto track = std::make_shared<SingTrackInfo>("S", "#202020", 0.0f, 0.0f, false, false, false,
        false, 0, SingerMixInfo(), Language::JPN,
        QList<std::shared_ptr<SingPatternInfo>> {std::make_shared<SingPatternInfo>(pattern)});
    // Goes through composeTrack, not the pattern function, to prove that the track really hands
    // its language down to its notes.
    const QJsonObject composed = Impl::composeTrack(track, QString());
    const QJsonObject written = composed.value("patterns")
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value("notes")
                                    .toArray()
                                    .at(0)
                                    .toObject();
    EXPECT_EQ(written.value("language").toString(), "JPN");
}

// A pattern without a name adds an empty string, so the length of the result still tells how many
// patterns were written.
QStringList patternNames(const QJsonArray &patterns)
{
    QStringList names;
    for (const auto &pattern : patterns)
        names.append(pattern.toObject().value("name").toString());
    return names;
}

// Enough patterns that an unstable sort would reorder equal starts.
template <typename Pattern>
void fillPatternsWithEqualStarts(QList<std::shared_ptr<Pattern>> &patterns,
    QStringList &expectedNames, const std::function<std::shared_ptr<Pattern>(int)> &make)
{
    // The starts come neither ascending nor descending, so a list that was merely copied or
    // reversed cannot pass as sorted.
    const int starts[] = {960, 0, 480};
    QStringList byStart[3];
    for (int i = 0; i < 60; ++i) {
        auto pattern = make(starts[i % 3]);
        // Padded to two digits, "p00" to "p59", so that the names in a failure message line up
        // with the order of creation.
        pattern->name = QString("p%1").arg(i, 2, 10, QChar('0'));
        patterns.append(pattern);
        // Files the name under the rank of its start: i = 0 starts at 960 and goes to group 2, i =
        // 1 starts at 0 and goes to group 0, i = 2 starts at 480 and goes to group 1. The expected
        // order is then p01, p04 and so on, next p02, p05, and last p00, p03, with 20 names in
        // each group.
        byStart[i % 3 == 0 ? 2 : i % 3 == 1 ? 0 : 1].append(pattern->name);
    }
    expectedNames = byStart[0] + byStart[1] + byStart[2];
}

TEST(ProjectWriterTest, PatternsAreWrittenByStartKeepingRecordOrderAmongEqualStarts)
{
    auto sing = std::make_shared<SingTrackInfo>();
    QStringList expectedSing;
    // The pattern type is spelled out because a lambda is not a std::function, and the compiler
    // cannot deduce the template argument from it.
    fillPatternsWithEqualStarts<SingPatternInfo>(sing->patterns, expectedSing,
        [](int pos) { return std::make_shared<SingPatternInfo>(pos, 480); });
    const QJsonObject singObject = Impl::composeTrack(sing, QString());
    EXPECT_EQ(patternNames(singObject.value("patterns").toArray()), expectedSing);

    // The record keeps the order it holds.
    QStringList recordNames;
    for (const auto &pattern : sing->patterns)
        recordNames.append(pattern->name);
    // "p00" starts at 960. Had the writer sorted the record itself, "p01" with start 0 would be
    // first.
    EXPECT_EQ(recordNames.first(), "p00");
    EXPECT_NE(recordNames, expectedSing);

    auto audio = std::make_shared<AudioTrackInfo>();
    QStringList expectedAudio;
    fillPatternsWithEqualStarts<AudioPatternInfo>(audio->patterns, expectedAudio,
        [](int pos) { return std::make_shared<AudioPatternInfo>("/a.wav", pos, 480, 0.0f); });
    const QJsonObject audioObject = Impl::composeTrack(audio, QString());
    EXPECT_EQ(patternNames(audioObject.value("patterns").toArray()), expectedAudio);
}

// Copies of a project record share their track records: writing one copy must not change
// what another holder (maybe on another thread) reads.
TEST(ProjectWriterTest, WritingLeavesATrackSharedWithAnotherHolderAsItIs)
{
    auto sing = std::make_shared<SingTrackInfo>();
    // The later pattern comes first on purpose: the output has to be reordered, which makes an
    // in-place sort visible in the record afterwards.
    sing->patterns
        = {std::make_shared<SingPatternInfo>(960, 480), std::make_shared<SingPatternInfo>(0, 480)};
    auto audio = std::make_shared<AudioTrackInfo>();
    audio->patterns = {std::make_shared<AudioPatternInfo>("/b.wav", 960, 480, 0.0f),
        std::make_shared<AudioPatternInfo>("/a.wav", 0, 480, 0.0f)};
    ProjectInfo held;
    held.tracks = {sing, audio};
    // The copy duplicates the list of track pointers, not the tracks, so both projects lead to the
    // same pattern lists.
    const ProjectInfo snapshot = held;

    const QJsonArray tracks
        = ProjectFileIO::composeProject(snapshot, QString()).value("tracks").toArray();
    for (const auto &track : tracks) {
        const QJsonArray patterns = track.toObject().value("patterns").toArray();
        ASSERT_EQ(patterns.size(), 2);
        EXPECT_EQ(patterns.at(0).toObject().value("pos").toInt(), 0);
    }
    // The start 960 still comes first here although the JSON begins with 0: the writer sorted a
    // list of its own.
    EXPECT_EQ(sing->patterns.at(0)->pos, 960);
    EXPECT_EQ(audio->patterns.at(0)->path, "/b.wav");
}

TEST(ProjectWriterTest, NullEntriesAreSkipped)
{
    EXPECT_EQ(
        Impl::composeTempos({nullptr, std::make_shared<TempoInfo>(0, 120.0, false)}).size(), 1);
    // A null handed in directly gives an empty object, while the list functions checked below drop
    // the entry altogether.
    EXPECT_EQ(Impl::composeTrack(nullptr, QString()), QJsonObject());
    EXPECT_EQ(Impl::composeVibrato(nullptr), QJsonObject());

    auto sing = std::make_shared<SingTrackInfo>();
    auto pattern = std::make_shared<SingPatternInfo>(0, 960);
    pattern->notes = {nullptr, note(0, 480)};
    pattern->parameters.energy = {nullptr, segment(0, {0.5f})};
    // Nulls on both sides of the real pattern: ordering by start reads each pattern's position and
    // must not reach a null one.
    sing->patterns = {nullptr, pattern, nullptr};
    auto audio = std::make_shared<AudioTrackInfo>();
    audio->patterns = {nullptr, std::make_shared<AudioPatternInfo>("/a.wav", 0, 480, 0.0f)};

    const QJsonArray tracks = Impl::composeTracks({nullptr, sing, audio}, QString());
    // Of three entries two remain, so the sing track moves to index 0 and the audio track to index
    // 1.
    ASSERT_EQ(tracks.size(), 2);
    const QJsonArray singPatterns = tracks.at(0).toObject().value("patterns").toArray();
    ASSERT_EQ(singPatterns.size(), 1);
    const QJsonObject written = singPatterns.at(0).toObject();
    EXPECT_EQ(written.value("notes").toArray().size(), 1);
    EXPECT_EQ(written.value("parameters").toObject().value("energy").toArray().size(), 1);
    EXPECT_EQ(tracks.at(1).toObject().value("patterns").toArray().size(), 1);
}

// Ticks the reader refuses the whole file for: what the model can use is written, the rest
// is left out, so the save still opens.
TEST(ProjectWriterTest, TicksTheReaderRefusesAreNotWritten)
{
    installTestLanguagePlans();
    // 4194304 + 10 = 4194314; used with a minus sign for a note and an anchor that lie too far
    // before the pattern.
    const int farTick = (1 << 22) + 10;
    auto pattern = std::make_shared<SingPatternInfo>(0, 1920);
    // The second note starts at 2147483647, so adding its duration of 1 does not fit in an int. A
    // sum that wrapped to a negative number would look like an end before 1920 and let the note
    // through; the end has to be checked without that overflow.
    pattern->notes = {note(-farTick, 20), note(std::numeric_limits<int>::max(), 1), note(0, 480)};
    ParametersInfo &parameters = pattern->parameters;
    // A curve may not begin before tick 0, so values at negative ticks are cut off. The first
    // segment covers ticks -2 to 1 and keeps 3.0 and 4.0 at offset 0. The second covers -5 and -4,
    // the third -2 and -1; nothing is left of them, and they are not written.
    parameters.energy = {segment(-2, {1.0f, 2.0f, 3.0f, 4.0f}), segment(-5, {1.0f, 2.0f}),
        segment(-2, {1.0f, 2.0f})};
    // The same cut for the pitch offsets: the segment at -1 keeps 2.0 at offset 0, but the one at
    // -5 that loses every value becomes an empty object instead of vanishing.
    parameters.pitchDelta = {segment(-5, {1.0f, 2.0f}), segment(-1, {1.0f, 2.0f})};
    // NaN needs a check of its own, since every ordering comparison with it is false and a plain
    // "past the end" test would let it pass. An anchor slightly before the pattern, here at -10,
    // is allowed and not moved to 0, unlike a curve. The second group loses its sole anchor and
    // stays as an empty object.
    parameters.anchorGroups = {{AnchorInfo(std::nan(""), 60.0, 1), AnchorInfo(-farTick, 60.0, 1),
                                   AnchorInfo(-10.0, 61.0, 0)},
        {AnchorInfo(-std::numeric_limits<double>::infinity(), 60.0, 1)}};

    const QJsonObject written = Impl::composeSingPattern(*pattern, Language::CHN);
    const QJsonArray notes = written.value("notes").toArray();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.at(0).toObject().value("dur").toInt(), 480);
    const QJsonObject curves = written.value("parameters").toObject();
    EXPECT_EQ(curves.value("energy").toArray(),
        QJsonDocument::fromJson(R"([
        {"type": "data", "offset": 0, "values": ["3.000", "4.000"]}])")
            .array());
    // Curve segments come first and anchor groups after them, each in the order of the record.
    EXPECT_EQ(curves.value("pitchDelta").toArray(),
        QJsonDocument::fromJson(R"([{},
        {"type": "data", "offset": 0, "values": ["2.000"]},
        {"type": "anchor", "points": ["-10.000", "61.000"], "pointsVUV": [0]}, {}])")
            .array());

    auto track = std::make_shared<SingTrackInfo>();
    track->patterns = {pattern};
    ProjectInfo info;
    info.singerLibraryId = "u1";
    info.duration = 7680;
    info.beatsPerBar = 4;
    info.tracks = {track};
    // The same pattern now goes through the whole path to bytes and back, which proves that what
    // is left suits the reader and not just the expected JSON above.
    QByteArray bytes;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::composeProject(info, bytes, QString(), &error);
    ASSERT_EQ(error, ProjectFileIO::NoError);
    // Starts as an error, so the test fails if the reader does not report success itself.
    ProjectFileIO::Error readError = ProjectFileIO::CannotOpenFile;
    const ProjectInfo read = ProjectFileIO::parseProject(bytes, QString(), &readError);
    EXPECT_EQ(readError, ProjectFileIO::NoError);
    EXPECT_EQ(read.tracks.size(), 1);
}

// A background save may still run once the singletons are torn down at exit.
TEST(ProjectWriterDeathTest, EmptyLyricAfterTeardownStillGetsALyric)
{
    // In this style the child process runs the test program afresh instead of going on from a
    // fork, which matters in a program with pool threads: a fork would copy locks those threads
    // may hold, but not the threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so tearing down the singletons leaves the other tests
    // alone. The exit code carries the result: 0 for a lyric, 1 for none, and a crash is no normal
    // exit and fails as well. _Exit skips the exit handlers and static destructors, which would
    // otherwise run after the teardown and could blur the outcome.
    EXPECT_EXIT(
        {
            singletonHelper()->destroyAll();
            const QString lyric
                = composeOneNote(note(0, 480, QString()), Language::CHN).value("lyric").toString();
            std::_Exit(lyric.isEmpty() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProjectWriterTest, PatternBaseAndAudioPattern)
{
    // Beat times are written as three-decimal texts like curve values, whereas offset, length and
    // the scale bounds stay JSON numbers.
    BeatAnalyseData beat;
    beat.beatTimes = {0.5, 1.0, 1.2};
    beat.offset = 0.125;
    beat.length = 12.5;
    beat.scales = {BeatAnalyseData::ScaleRange(0.0, 4.5, "C major")};
    // The gain -2.5 is exact as a float, so here the widened value equals the literal in the
    // expected JSON.
    AudioPatternInfo pattern(
        "take", 480, 1920, 120, 1500, false, "/data/Demo/audio/take.wav", -2.5f, beat);

    const QJsonObject composed = Impl::composeAudioPattern(pattern, QString());
    const QJsonObject expected = QJsonDocument::fromJson(R"({"name": "take", "pos": 480,
        "dur": 1920, "clipPos": 120, "clipDur": 1500, "enabled": false,
        "path": "/data/Demo/audio/take.wav", "gain": -2.5,
        "analysedBeat": {"offset": 0.125, "length": 12.5,
            "beatTimes": ["0.500", "1.000", "1.200"],
            "scales": [{"begin": 0, "end": 4.5, "scale": "C major"}]}})")
                                     .object();
    EXPECT_EQ(composed, expected);

    // The analysis is written also when there is none.
    EXPECT_EQ(Impl::composeAudioPattern(AudioPatternInfo("/a.wav", 0, 480, 0.0f), QString())
                  .value("analysedBeat")
                  .toObject(),
        QJsonDocument::fromJson(R"({"offset": 0, "length": 0, "beatTimes": [],
            "scales": []})")
            .object());
}

TEST(ProjectWriterTest, AudioPathIsRelativeOnlyWithAProjectPath)
{
    struct Case
    {
        QString projectPath;
        QString audioPath;
        QString written;
    };
    // The third row has a project path too, but its audio lies outside the project folder, so a
    // relative path is not used.
    const Case cases[] = {
        {"", "/data/Demo/audio/take.wav", "/data/Demo/audio/take.wav"}, // the bridge's form
        {"/data/Demo/Demo.qovp", "/data/Demo/audio/take.wav", "./audio/take.wav"},
        {"/data/Demo/Demo.qovp", "/data/Other/take.wav", "/data/Other/take.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.projectPath.toStdString() + " " + c.audioPath.toStdString());
        const AudioPatternInfo pattern(c.audioPath, 0, 480, 0.0f);
        EXPECT_EQ(
            Impl::composeAudioPattern(pattern, c.projectPath).value("path").toString(), c.written);
    }
}

TEST(ProjectWriterTest, ParametersWithoutSegmentsHaveElevenEmptyKeys)
{
    const QJsonObject composed = Impl::composeParameters(ParametersInfo(), 1920);
    QStringList keys = kCurveKeys;
    keys.append("pitchDelta");
    // QJsonObject::keys returns its keys sorted, so the expected list must be sorted before the
    // two can be equal.
    keys.sort();
    EXPECT_EQ(composed.keys(), keys);
    for (const QString &key : keys)
        EXPECT_EQ(composed.value(key).toArray(), QJsonArray()) << key.toStdString();
}

TEST(ProjectWriterTest, CurveSegmentsAtTheEndAreWrittenWholeAndLaterOnesLeftOut)
{
    ParametersInfo parameters;
    // With a duration of 1920, only the offset of a segment decides. The one at 1921 is left out,
    // while the one at exactly 1920 is kept with its three values although they reach tick 1922.
    // The one at 5 stays last: segments are not sorted by offset.
    const DataParamList segments = {segment(0, {0.5f, -1.0f}), segment(1921, {1.0f}),
        segment(1920, {0.25f, 2.0f, 3.0f}), segment(5, {0.125f})};
    parameters.energy = segments;
    parameters.vuv = segments;
    parameters.pitchDelta = segments;

    const QJsonObject composed = Impl::composeParameters(parameters, 1920);
    const QJsonArray expectedCurve = QJsonDocument::fromJson(R"([
        {"type": "data", "offset": 0, "values": ["0.500", "-1.000"]},
        {"type": "data", "offset": 1920, "values": ["0.250", "2.000", "3.000"]},
        {"type": "data", "offset": 5, "values": ["0.125"]}])")
                                         .array();
    EXPECT_EQ(composed.value("energy").toArray(), expectedCurve);
    EXPECT_EQ(composed.value("vuv").toArray(), expectedCurve);
    EXPECT_EQ(composed.value("tension").toArray(), QJsonArray());

    // In the pitch offsets a late segment keeps its place as an empty object.
    QJsonArray expectedPitch = expectedCurve;
    // The segment at 1921 was the second of four, so its placeholder belongs at index 1.
    expectedPitch.insert(1, QJsonObject());
    EXPECT_EQ(composed.value("pitchDelta").toArray(), expectedPitch);
}

TEST(ProjectWriterTest, AnchorsPastTheEndAreLeftOutAndAnEmptyGroupKeepsItsPlace)
{
    ParametersInfo parameters;
    parameters.pitchDelta = {segment(0, {1.5f})};
    // The end at 1920 is inclusive for anchors as well: 1920.0 stays, 1920.5 goes. "points" holds
    // two texts for an anchor and "pointsVUV" one number, so a skipped anchor must be missing from
    // both or the later ones would get the wrong flag. Here anchors 0.0 and 1920.0 keep their
    // flags 1 and 2.
    parameters.anchorGroups = {
        {AnchorInfo(0.0, 60.0, 1), AnchorInfo(1920.5, 61.0, 1), AnchorInfo(1920.0, 62.25, 2)},
        {AnchorInfo(2000.0, 60.0, 1)},
        {AnchorInfo(100.0, 59.5, 0)},
    };
    const QJsonArray pitchDelta
        = Impl::composeParameters(parameters, 1920).value("pitchDelta").toArray();
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"type": "data", "offset": 0, "values": ["1.500"]},
        {"type": "anchor", "points": ["0.000", "60.000", "1920.000", "62.250"],
         "pointsVUV": [1, 2]},
        {},
        {"type": "anchor", "points": ["100.000", "59.500"], "pointsVUV": [0]}])")
                                    .array();
    EXPECT_EQ(pitchDelta, expected);
}

TEST(ProjectWriterTest, EveryCurveGoesUnderItsOwnKey)
{
    ParametersInfo parameters;
    // Same order as kCurveKeys. List i gets one segment at offset i, so a curve stored under
    // another curve's key is revealed by its offset.
    DataParamList *lists[] = {&parameters.energy, &parameters.tension, &parameters.breathiness,
        &parameters.falsetto, &parameters.gender, &parameters.realEnergy, &parameters.realTension,
        &parameters.realBreathiness, &parameters.realFalsetto, &parameters.vuv};
    for (int i = 0; i < 10; ++i)
        lists[i]->append(segment(i, {static_cast<float>(i)}));
    const QJsonObject composed = Impl::composeParameters(parameters, 1920);
    for (int i = 0; i < 10; ++i) {
        const QJsonArray curve = composed.value(kCurveKeys.at(i)).toArray();
        ASSERT_EQ(curve.size(), 1) << kCurveKeys.at(i).toStdString();
        EXPECT_EQ(curve.at(0).toObject().value("offset").toInt(), i);
    }
}

// Curve jobs started from busy pool threads still finish: the waiting thread runs its own.
TEST(ProjectWriterTest, ParametersComposeFromEveryPoolThreadAtOnce)
{
    // The same pool serves the outer jobs below and the curve jobs that composeParameters starts.
    QThreadPool *pool = ProjectFileIO::Private::ioThreadPool();
    ASSERT_NE(pool, nullptr);
    ParametersInfo parameters;
    parameters.energy = {segment(0, QList<float>(2000, 0.5f))};
    parameters.vuv = {segment(10, QList<float>(100, 1.0f))};

    // Twice as many jobs as threads: every thread can be busy with an outer job while more are
    // queued. If a thread waiting for its curve jobs merely slept, none would be free to run them
    // and the test would hang.
    const int outer = pool->maxThreadCount() * 2;
    // Atomic because jobs on several threads count up at the same time.
    std::atomic<int> good {0};
    QList<std::function<void()>> jobs;
    for (int i = 0; i < outer; ++i) {
        // The jobs hold references to locals of this test and read one shared parameter record
        // without a lock. So runJobsAndWait may not return before the last job has ended, and
        // composeParameters may not modify its input.
        jobs.append([&] {
            const QJsonObject composed = Impl::composeParameters(parameters, 1920);
            if (composed.value("energy").toArray().size() == 1
                && composed.value("vuv").toArray().size() == 1 && composed.keys().size() == 11)
                ++good;
        });
    }
    ProjectFileIO::Private::runJobsAndWait(jobs);
    EXPECT_EQ(good.load(), outer);
}

TEST(ProjectWriterTest, SingPatternWritesBaseNotesAndParameters)
{
    SingPatternInfo pattern("verse", 960, 1920, 0, 1920, true, {note(0, 480)}, ParametersInfo());
    // Offsets count from the start of the pattern, not of the song. The pattern starts at 960, and
    // a bound of 960 + 1920 = 2880 would wrongly let the segment at 1921 through; the bound is
    // 1920.
    pattern.parameters.energy = {segment(0, {0.5f}), segment(1921, {0.5f})};
    const QJsonObject composed = Impl::composeSingPattern(pattern, Language::CHN);
    EXPECT_EQ(composed.value("name").toString(), "verse");
    EXPECT_EQ(composed.value("pos").toInt(), 960);
    EXPECT_EQ(composed.value("dur").toInt(), 1920);
    EXPECT_EQ(composed.value("clipDur").toInt(), 1920);
    EXPECT_TRUE(composed.value("enabled").toBool());
    EXPECT_EQ(composed.value("notes").toArray().size(), 1);
    // The pattern's own dur bounds its curves.
    EXPECT_EQ(composed.value("parameters").toObject().value("energy").toArray().size(), 1);
}

} // namespace
