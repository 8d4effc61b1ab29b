/*
 * Checks how UfDataIO turns ufdata JSON into patterns, tempos and time signatures, and how
 * composeUfData turns a ProjectInfo back into documents. Small builders make records or JSON, and
 * flat() reduces patterns and tempo lists to comparable values. The tests go through reading, a
 * read-write-read round trip, exact output per export option, range export, refused input and real
 * files. Composing must leave the caller's records as they were, which several tests check
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/UfDataIO.h"
#include "ProjectTestLanguages.h"
#include "support/FileStat.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"

namespace {

using namespace ForeignProjectIODefines;
using LanguageNS::Language;

// Builds a note with a default Syllable, so a syllable in exported output has to come from the
// lyric unless a test sets one. Its pos counts from the start of the pattern that holds it.
std::shared_ptr<SingNoteInfo> note(
    int pos, int dur, int pitch, const QString &lyric, Language language = Language::CHN)
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, pitch, lyric, Syllable(), language, QList<int>(), QList<int>(), nullptr, 0);
}

std::shared_ptr<SingPatternInfo> pattern(
    int pos, int dur, const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    auto record = std::make_shared<SingPatternInfo>(pos, dur);
    record->notes = notes;
    return record;
}

std::shared_ptr<SingTrackInfo> singTrack(const QString &name,
    const QList<std::shared_ptr<SingPatternInfo>> &patterns, Language language = Language::CHN)
{
    auto track = std::make_shared<SingTrackInfo>("#fff", EmptySinger::defaultInfo(), language);
    track->name = name;
    track->patterns = patterns;
    return track;
}

// beatsPerBar is the project's single bar setting and comes out as the numerator of the one time
// signature written, 3 giving 3/4.
ProjectInfo project(const QList<std::shared_ptr<TrackInfo>> &tracks,
    const QList<std::shared_ptr<TempoInfo>> &tempos, int beatsPerBar = 4)
{
    ProjectInfo info;
    info.beatsPerBar = beatsPerBar;
    info.tempos = tempos;
    info.tracks = tracks;
    return info;
}

QJsonObject parse(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// What the ufdata importer does with a read document: one sing track per pattern, in the
// language it chose, and the tempos; the first time signature gives the bar.
ProjectInfo asProject(const UfDataIO::ImportedUfData &data, const QList<Language> &languages)
{
    QList<std::shared_ptr<TrackInfo>> tracks;
    // The patterns are shared with data, not copied, so setting the language here also changes the
    // notes of the document that was read. flat() leaves the language out, so later comparisons
    // are not affected.
    for (qsizetype i = 0; i < data.patterns.size(); ++i) {
        for (const auto &n : data.patterns[i]->notes)
            n->language = languages.value(i);
        tracks.append(singTrack(data.patterns[i]->name, {data.patterns[i]}, languages.value(i)));
    }
    return project(tracks, data.tempos,
        data.timeSignatures.isEmpty() ? 4 : data.timeSignatures.first().numerator);
}

// The parts of a note that the round trip compares, with pos counted from the start of the project
// instead of the pattern.
struct FlatNote
{
    int pos;
    int dur;
    int pitch;
    QString lyric;
    bool operator==(const FlatNote &o) const
    {
        return pos == o.pos && dur == o.dur && pitch == o.pitch && lyric == o.lyric;
    }
};

// GoogleTest finds this by lookup on the argument type and uses it to show a failing note as, for
// example, "960+600 key 60 la".
void PrintTo(const FlatNote &n, std::ostream *os)
{
    *os << n.pos << "+" << n.dur << " key " << n.pitch << " " << n.lyric.toStdString();
}

// Adds the pattern's start to each note, so a pattern at 960 with a note at 600 equals one at 0
// with a note at 1560. Documents store absolute ticks, which is why the sum is compared.
QList<FlatNote> flat(const std::shared_ptr<SingPatternInfo> &p)
{
    QList<FlatNote> notes;
    for (const auto &n : p->notes)
        notes.append({p->pos + n->pos, n->dur, n->pitch, n->lyric});
    return notes;
}

QList<std::pair<int, double>> flat(const QList<std::shared_ptr<TempoInfo>> &tempos)
{
    QList<std::pair<int, double>> points;
    for (const auto &t : tempos)
        points.append({t->pos, t->bpm});
    return points;
}

TEST(UfDataIOTest, ReadsEachTrackWithNotesIntoOnePatternAndSortsTempos)
{
    // The QByteArray wrapper picks the overload that parses bytes; the overload given a QString
    // takes a file path.
    const auto data = UfDataIO::openUfData(QByteArray(R"({"formatVersion": 1, "project": {
        "tracks": [
            {"name": "Lead", "notes": [{"key": 60, "tickOn": 0, "tickOff": 480, "lyric": "ら"},
                                       {"key": 62, "tickOn": 960, "tickOff": 1200}]},
            {"name": "Silent", "notes": []},
            {"name": "Back", "notes": [{"key": 55, "tickOn": 700, "tickOff": 640, "lyric": "a"},
                                       {"key": 57, "tickOn": 480.5, "tickOff": 600}]}],
        "tempos": [{"tickPosition": 1920, "bpm": 90.5}, {"tickPosition": 0, "bpm": 120},
                   {"tickPosition": 1920, "bpm": 100}],
        "timeSignatures": [{"measurePosition": 0, "numerator": 3, "denominator": 4},
                           {"measurePosition": 4, "numerator": 6, "denominator": 8}]}})"),
        Language::JPN);
    ASSERT_TRUE(data.has_value());

    // "Silent" has no notes and yields no pattern, so index 1 below is "Back", the third track.
    ASSERT_EQ(data->patterns.size(), 2);
    const auto lead = data->patterns[0];
    EXPECT_EQ(lead->name, "Lead");
    EXPECT_EQ(lead->pos, 0);
    // The length runs to the furthest note end, 1200 here, though the notes themselves cover only
    // 720 ticks.
    EXPECT_EQ(lead->dur, 1200);
    EXPECT_EQ(lead->clipPos, 0);
    EXPECT_EQ(lead->clipDur, 1200);
    EXPECT_TRUE(lead->enabled);
    // The second note has no lyric key and reads as an empty lyric; its length is 1200 - 960 =
    // 240.
    EXPECT_EQ(flat(lead), (QList<FlatNote> {{0, 480, 60, "ら"}, {960, 240, 62, ""}}));
    for (const auto &n : lead->notes) {
        EXPECT_EQ(n->language, Language::JPN);
        EXPECT_EQ(n->syllable, Syllable());
        EXPECT_EQ(n->brLen, 0);
        EXPECT_EQ(n->vibrato, nullptr);
    }
    // A note ending before it starts counts with its start; a fractional tick reads as 0.
    EXPECT_EQ(data->patterns[1]->dur, 700);
    EXPECT_EQ(flat(data->patterns[1]), (QList<FlatNote> {{700, -60, 55, "a"}, {0, 600, 57, ""}}));

    // Tempos are ordered by tick. The two at 1920 keep their document order, 90.5 before 100, so
    // the sort must be stable.
    EXPECT_EQ(flat(data->tempos),
        (QList<std::pair<int, double>> {{0, 120.0}, {1920, 90.5}, {1920, 100.0}}));
    for (const auto &t : data->tempos)
        EXPECT_FALSE(t->isLerp);
    ASSERT_EQ(data->timeSignatures.size(), 2);
    EXPECT_EQ(data->timeSignatures[1].measurePosition, 4);
    EXPECT_EQ(data->timeSignatures[1].numerator, 6);
    EXPECT_EQ(data->timeSignatures[1].denominator, 8);

    // Only the format version is required: a document without a project reads as an empty result,
    // not as a failure.
    const auto empty = UfDataIO::parseUfData(QJsonObject {{"formatVersion", 1}}, Language::CHN);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->tempos.isEmpty());
    EXPECT_TRUE(empty->timeSignatures.isEmpty());
    EXPECT_TRUE(empty->patterns.isEmpty());
}

// Three tracks in three languages, tempo and time-signature changes: what the format keeps
// survives read -> write -> read unchanged.
TEST(UfDataIOTest, ReadWriteReadKeepsNotesLyricsAndTempos)
{
    installTestLanguagePlans();
    const QByteArray fixture = R"({"formatVersion": 1, "project": {"name": "trio",
        "tracks": [
            {"name": "中文", "notes": [{"key": 60, "tickOn": 0, "tickOff": 480, "lyric": "啦"},
                                      {"key": 62, "tickOn": 480, "tickOff": 960, "lyric": "-"},
                                      {"key": 64, "tickOn": 1920, "tickOff": 2400, "lyric": "shang"}]},
            {"name": "日本語", "notes": [{"key": 67, "tickOn": 240, "tickOff": 720, "lyric": "ら"},
                                       {"key": 69, "tickOn": 2880, "tickOff": 3840, "lyric": "ka"}]},
            {"name": "English", "notes": [{"key": 48, "tickOn": 3840, "tickOff": 4800, "lyric": "love"}]}],
        "tempos": [{"tickPosition": 0, "bpm": 120}, {"tickPosition": 1920, "bpm": 87.25},
                   {"tickPosition": 3840, "bpm": 140}],
        "timeSignatures": [{"measurePosition": 0, "numerator": 3, "denominator": 4},
                           {"measurePosition": 2, "numerator": 4, "denominator": 4}],
        "measurePrefix": 0}})";
    const QList<Language> languages {Language::CHN, Language::JPN, Language::ENG};
    // INVALID only fills the notes' language for now, since asProject() assigns the real one per
    // track.
    const auto first = UfDataIO::openUfData(fixture, Language::INVALID);
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->patterns.size(), 3);

    const ProjectInfo info = asProject(*first, languages);
    // The range end of 1 << 20, that is 1048576 ticks, lies far beyond the last note end at 4800.
    // The track range 0 to 2 includes both ends, so all three tracks go out.
    const auto written = UfDataIO::composeUfData(
        info, 0, 1 << 20, 0, 2, ExportWithTracksMerged | ExportWithLyrics, "trio");
    ASSERT_EQ(written.size(), 1);
    const auto second = UfDataIO::openUfData(written[0].first, Language::INVALID);
    ASSERT_TRUE(second.has_value());

    ASSERT_EQ(second->patterns.size(), 3);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(second->patterns[t]->name, first->patterns[t]->name);
        EXPECT_EQ(flat(second->patterns[t]), flat(first->patterns[t]));
        EXPECT_EQ(second->patterns[t]->dur, first->patterns[t]->dur);
    }
    EXPECT_EQ(flat(second->tempos), flat(first->tempos));
    // The project holds one bar setting, so the change to 4/4 at measure 2 is not written and only
    // the opening 3/4 returns.
    ASSERT_EQ(second->timeSignatures.size(), 1);
    EXPECT_EQ(second->timeSignatures[0].numerator, 3);

    // Each note carries its language on the way out.
    const QJsonObject root = parse(written[0].first);
    const QJsonArray tracks = root["project"]["tracks"].toArray();
    EXPECT_EQ(tracks[0]["notes"][2]["qov_lang"], "CHN");
    EXPECT_EQ(tracks[1]["notes"][0]["qov_lang"], "JPN");
    EXPECT_EQ(tracks[2]["notes"][0]["qov_lang"], "ENG");
}

// A small project: a sing track "Lead" (pattern at 960 with a tenuto note 120 ticks after
// its predecessor and a note too short to keep), an audio track, and a sing track without
// a name.
ProjectInfo goldenProject()
{
    // With the pattern at 960 the notes start at 960, 1560, 1860 and 1920. The 10 tick note is the
    // one left out, and "la" must grow from 480 to 600 ticks to reach the tenuto note at 1560.
    auto lead = pattern(960, 1920,
        {note(0, 480, 60, "la"), note(600, 240, 62, "-"), note(900, 10, 63, "ma"),
            note(960, 480, 64, "ni")});
    // Only this note stores a syllable; "la" and "ka" leave theirs to be derived from the lyric.
    lead->notes[3]->syllable = Syllable::fromString(Language::CHN, "n i");
    auto other = pattern(0, 960, {note(0, 480, 67, "ka", Language::JPN)});
    return project({singTrack("Lead", {lead}), std::make_shared<AudioTrackInfo>("#000"),
                       singTrack("", {other}, Language::JPN)},
        {std::make_shared<TempoInfo>(0, 120.0, false),
            std::make_shared<TempoInfo>(1920, 90.5, false)},
        3);
}

TEST(UfDataIOTest, GoldenDocumentPerOption)
{
    installTestLanguagePlans();
    // QJsonObject writes its keys in alphabetical order.
    const auto doc = [](const QString &name, const QString &tracks) {
        // The head is the same in each document; a split export changes only the project name and
        // the list of tracks.
        return R"({"formatVersion":1,"project":{"measurePrefix":0,"name":")" + name
            + R"(","tempos":[{"bpm":120,"tickPosition":0},{"bpm":90.5,"tickPosition":1920}],)"
              R"("timeSignatures":[{"denominator":4,"measurePosition":0,"numerator":3}],)"
              R"("tracks":[)"
            + tracks + "]}}";
    };
    const QString other = EmptySinger::defaultName();
    // "la" ends at 1560 instead of 1440, closing the gap before "-". The gap from 1800 to 1920
    // stays, as "ni" is no tenuto note, and key 63 is absent.
    const QString leadPlain = R"({"name":"Lead","notes":[{"key":60,"tickOff":1560,"tickOn":960},)"
                              R"({"key":62,"tickOff":1800,"tickOn":1560},)"
                              R"({"key":64,"tickOff":2400,"tickOn":1920}]})";
    const QString otherPlain
        = R"({"name":")" + other + R"(","notes":[{"key":67,"tickOff":480,"tickOn":0}]})";
    const QString leadLyrics
        = R"({"name":"Lead","notes":[{"key":60,"lyric":"la","qov_lang":"CHN","tickOff":1560,"tickOn":960},)"
          R"({"key":62,"lyric":"-","qov_lang":"CHN","tickOff":1800,"tickOn":1560},)"
          R"({"key":64,"lyric":"ni","qov_lang":"CHN","tickOff":2400,"tickOn":1920}]})";
    const QString otherLyrics = R"({"name":")" + other
        + R"(","notes":[{"key":67,"lyric":"ka","qov_lang":"JPN","tickOff":480,"tickOn":0}]})";
    // The stored syllable wins; without one the lyric's own; a tenuto note is "-".
    const QString leadSyllables
        = R"({"name":"Lead","notes":[{"key":60,"phoneme":"l a","qov_lang":"CHN","tickOff":1560,"tickOn":960},)"
          R"({"key":62,"phoneme":"-","qov_lang":"CHN","tickOff":1800,"tickOn":1560},)"
          R"({"key":64,"phoneme":"n i","qov_lang":"CHN","tickOff":2400,"tickOn":1920}]})";
    const QString otherSyllables = R"({"name":")" + other
        + R"(","notes":[{"key":67,"phoneme":"k a","qov_lang":"JPN","tickOff":480,"tickOn":0}]})";
    // An empty documents list means that no document may come back, as for options that name no
    // layout. The suffix is empty for merged output and numbered by the track's place in the
    // project for split output, so the third track is "_3_" even though it is the second one
    // written. With both layout flags set, merging wins.
    const struct
    {
        const char *name;
        ExportOptions options;
        QList<std::pair<QString, QString>> documents; // (text, suffix)
    } cases[] = {
        {"merged, notes only", ExportWithTracksMerged,
            {{doc("song", leadPlain + "," + otherPlain), ""}}},
        {"merged with lyrics", ExportWithTracksMerged | ExportWithLyrics,
            {{doc("song", leadLyrics + "," + otherLyrics), ""}}},
        {"merged with syllables (both layouts set)",
            ExportWithTracksMerged | ExportWithTracksSplitted | ExportWithSyllables,
            {{doc("song", leadSyllables + "," + otherSyllables), ""}}},
        {"split with lyrics", ExportWithTracksSplitted | ExportWithLyrics,
            {{doc("song_1_Lead", leadLyrics), "_1_Lead"},
                {doc("song_3_" + other, otherLyrics), "_3_" + other}}},
        {"no layout", ExportWithLyrics | ExportWithSyllables, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, while lead points to the same record that info holds, so a
        // change made during the export would be seen afterwards.
        const ProjectInfo info = goldenProject();
        const auto lead = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks[0])->patterns[0];
        const auto documents = UfDataIO::composeUfData(info, 0, 100000, 0, 2, c.options, "song");
        ASSERT_EQ(documents.size(), c.documents.size());
        for (qsizetype i = 0; i < documents.size(); ++i) {
            EXPECT_EQ(QString::fromUtf8(documents[i].first), c.documents[i].first);
            EXPECT_EQ(documents[i].second, c.documents[i].second);
        }
        // The caller's records are untouched: no note dropped, none stretched.
        ASSERT_EQ(lead->notes.size(), 4);
        EXPECT_EQ(lead->notes[0]->dur, 480);
    }
}

// Tempo changes inside an exported range stay on their notes: the tempo in force at the
// range start (here inside a ramp) leads at tick 0, later points move like the notes.
TEST(UfDataIOTest, RangeExportShiftsTempoPointsWithTheNotes)
{
    // The notes cover 480 to 960, 1440 to 1920, 2400 to 2880 and 4000 to 4480, so a range can
    // begin exactly where a note ends.
    auto p = pattern(0, 7680,
        {note(480, 480, 60, "a"), note(1440, 480, 62, "b"), note(2400, 480, 64, "c"),
            note(4000, 480, 65, "d")});
    // The first point ramps from 120 at tick 0 to 60 at 1920; from there the tempo changes in
    // steps.
    const ProjectInfo info = project({singTrack("Lead", {p})},
        {std::make_shared<TempoInfo>(0, 120.0, true),
            std::make_shared<TempoInfo>(1920, 60.0, false),
            std::make_shared<TempoInfo>(3840, 90.0, false)});
    const auto before = flat(info.tempos);

    // A start at 960 is halfway down the ramp, so 120 - 60 * 960 / 1920 = 90 leads at 0, and the
    // point at 1920 moves to 960. The note ending at 960 is gone and the one at 1440 moves to 480.
    // A start at 1920 falls on a point, which then leads alone instead of being written twice.
    // Lyrics are empty because the option for them is not set.
    const struct
    {
        int start;
        QList<std::pair<int, double>> tempos;
        QList<FlatNote> notes;
    } cases[] = {
        {960, {{0, 90.0}, {960, 60.0}, {2880, 90.0}},
            {{480, 480, 62, ""}, {1440, 480, 64, ""}, {3040, 480, 65, ""}}},
        {1920, {{0, 60.0}, {1920, 90.0}}, {{480, 480, 64, ""}, {2080, 480, 65, ""}}},
        {0, {{0, 120.0}, {1920, 60.0}, {3840, 90.0}},
            {{480, 480, 60, ""}, {1440, 480, 62, ""}, {2400, 480, 64, ""}, {4000, 480, 65, ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        const auto documents
            = UfDataIO::composeUfData(info, c.start, 7680, 0, 0, ExportWithTracksMerged, "range");
        ASSERT_EQ(documents.size(), 1);
        const auto data = UfDataIO::openUfData(documents[0].first, Language::CHN);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(flat(data->tempos), c.tempos);
        ASSERT_EQ(data->patterns.size(), 1);
        EXPECT_EQ(flat(data->patterns[0]), c.notes);
    }
    // Working out the tempo at the range start and shifting the points must not touch the
    // project's own list.
    EXPECT_EQ(flat(info.tempos), before);
    EXPECT_TRUE(info.tempos[0]->isLerp);
}

QJsonObject document(
    const QJsonArray &tempos, const QJsonArray &notes, const QJsonValue &version = 1)
{
    return {{"formatVersion", version},
        {"project",
            QJsonObject {{"tempos", tempos},
                {"tracks", QJsonArray {QJsonObject {{"name", "T"}, {"notes", notes}}}}}}};
}

QJsonObject tempo(double bpm, int tick = 0)
{
    return {{"tickPosition", tick}, {"bpm", bpm}};
}

QJsonObject noteAt(double on, double off)
{
    return {{"key", 60}, {"tickOn", on}, {"tickOff", off}, {"lyric", "a"}};
}

TEST(UfDataIOTest, RefusesUnsafeDocumentsWithAReason)
{
    using namespace ForeignProjectIOLimits;
    const QJsonArray fine {noteAt(0, 480)};
    QJsonArray tooMany;
    // One more than the cap, each note one tick long. The last ends at 100001, far below the tick
    // cap, so only the count can be the reason.
    for (int i = 0; i <= kMaxNotes; ++i)
        tooMany.append(noteAt(i, i + 1));
    // 52428800 characters, to show that an error text does not repeat a value from the document at
    // full length.
    const QString huge(50 << 20, QChar('9'));
    // The cases are built as objects because JSON text cannot carry NaN or infinity. The tick cap
    // is 4194304, and a note from -4194304 to 4194304 passes at both ends but is refused for its
    // length of 8388608. In the first case the bad tempo comes second, so checking just the first
    // entry would not be enough.
    const struct
    {
        const char *name;
        QJsonObject root;
        QString reason;
    } cases[] = {
        {"bpm 0", document({tempo(120), tempo(0, 1920)}, fine), "tempo of 0 bpm at tick 1920"},
        {"bpm -1", document({tempo(-1)}, fine), "tempo of -1 bpm"},
        {"bpm NaN", document({tempo(qQNaN())}, fine), "tempo of nan bpm"},
        {"bpm infinite", document({tempo(qInf())}, fine), "tempo of inf bpm"},
        {"bpm 2000", document({tempo(2000)}, fine), "tempo of 2000 bpm"},
        {"bpm missing", document({QJsonObject {{"tickPosition", 0}}}, fine), "tempo of 0 bpm"},
        {"version 2", document({}, fine, 2), "format version 2 is not supported"},
        {"version missing", QJsonObject {{"project", QJsonObject {}}}, "no format version"},
        {"version a 50 MB string", document({}, fine, huge), "no format version"},
        {"note start beyond the cap", document({}, {noteAt(kMaxTick + 1, kMaxTick + 2)}),
            "note start of 4194305"},
        {"note end below the cap", document({}, {noteAt(0, -kMaxTick - 1)}),
            "note end of -4194305"},
        {"note length beyond the cap", document({}, {noteAt(-kMaxTick, kMaxTick)}),
            "note length of 8388608"},
        {"tempo tick beyond the cap", document({tempo(120, kMaxTick + 1)}, fine),
            "tempo tick of 4194305"},
        {"note start NaN", document({}, {noteAt(qQNaN(), 480)}), "note start that is not a finite"},
        {"more notes than the cap", document({}, tooMany), "100001 notes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(UfDataIO::parseUfData(c.root, Language::CHN, &error).has_value());
        EXPECT_TRUE(error.contains(c.reason)) << error.left(300).toStdString();
        EXPECT_LT(error.size(), 300);
    }

    // The edges themselves are kept.
    const auto edge = UfDataIO::parseUfData(
        document({tempo(1000, kMaxTick)}, {noteAt(-kMaxTick, 0), noteAt(0, kMaxTick)}),
        Language::CHN);
    ASSERT_TRUE(edge.has_value());
    // The first note starts at the lowest tick allowed, yet the length counts from tick 0 to the
    // furthest end, not from the earliest note.
    EXPECT_EQ(edge->patterns[0]->dur, kMaxTick);

    // A 50 MB lyric is only a long lyric.
    QString error;
    const QByteArray longLyric = R"({"formatVersion":1,"project":{"tracks":[{"notes":[)"
                                 R"({"key":60,"tickOn":0,"tickOff":480,"lyric":")"
        + QByteArray(50 << 20, 'a') + R"("}]}]}})";
    const auto lyric = UfDataIO::openUfData(longLyric, Language::CHN, &error);
    ASSERT_TRUE(lyric.has_value()) << error.toStdString();
    EXPECT_EQ(lyric->patterns[0]->notes[0]->lyric.size(), 50 << 20);

    // A root that is no object, a text cut short and no bytes at all are refused with a message
    // about the file, whereas a bad tempo value gives one about the document.
    for (const QByteArray &bytes :
        {QByteArray("[1]"), QByteArray("{\"formatVersion\":1"), QByteArray()}) {
        EXPECT_FALSE(UfDataIO::openUfData(bytes, Language::CHN, &error).has_value());
        EXPECT_TRUE(error.startsWith("The ufdata file")) << error.toStdString();
    }
}

// Done when: a file the program writes reads back with the same notes, lyrics and tempos,
// and a file with a bpm of 0 is refused clearly while the open project stays as it was.
class UfDataFileTest : public TempHomeTest
{
};

TEST_F(UfDataFileTest, WrittenFileReadsBackAndABadFileLeavesTheProjectAlone)
{
    const ProjectInfo info = goldenProject();
    const auto documents = UfDataIO::composeUfData(
        info, 0, 100000, 0, 2, ExportWithTracksMerged | ExportWithLyrics, "song");
    ASSERT_EQ(documents.size(), 1);
    const QString path = QDir(m_home.home()).filePath("song.ufdata");
    QString error;
    {
        // The file mode depends on the process umask, so it is fixed at 022 for the write: 0666
        // without those bits is 0644. The block ends the object's life right after.
        const qovtest::ScopedUmask umask(022);
        ASSERT_TRUE(UfDataIO::writeUfDataFile(path, documents[0].first, &error))
            << error.toStdString();
    }
    EXPECT_EQ(qovtest::modeOf(path), 0644u); // a user's document, not a file of ours

    const auto data = UfDataIO::openUfData(path, Language::CHN, &error);
    ASSERT_TRUE(data.has_value()) << error.toStdString();
    ASSERT_EQ(data->patterns.size(), 2);
    // "la" reads back 600 long, as the export stretched it to the tenuto note at 1560, and the
    // short "ma" is gone.
    EXPECT_EQ(flat(data->patterns[0]),
        (QList<FlatNote> {{960, 600, 60, "la"}, {1560, 240, 62, "-"}, {1920, 480, 64, "ni"}}));
    EXPECT_EQ(flat(data->patterns[1]), (QList<FlatNote> {{0, 480, 67, "ka"}}));
    EXPECT_EQ(flat(data->tempos), flat(info.tempos));

    // A folder that does not exist: a clear error.
    EXPECT_FALSE(UfDataIO::writeUfDataFile(
        QDir(m_home.home()).filePath("missing/song.ufdata"), documents[0].first, &error));
    EXPECT_TRUE(error.contains("missing/song.ufdata"));

    // The open project: a tempo map and a track.
    Project *open = Project::instance();
    // Project::instance() is shared with other code in the same process, so the tempos are kept
    // here and put back at the end, and the added track is deleted.
    const auto savedTempos = open->tempoInfo();
    open->setTempoInfo({std::make_shared<TempoInfo>(0, 100.0, false),
        std::make_shared<TempoInfo>(960, 150.0, false)});
    const auto track = std::make_shared<SingTrack>(singTrack("Open", {pattern(0, 480, {})}));
    open->addTrack(track);
    const int trackIndex = open->getTrackIndex(track);

    QFile bad(QDir(m_home.home()).filePath("bad.ufdata"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"formatVersion":1,"project":{"tempos":[{"tickPosition":0,"bpm":0}],)"
              R"("tracks":[{"name":"x","notes":[{"key":60,"tickOn":0,"tickOff":480}]}]}})");
    // Closing flushes the buffered text, so the reader sees the whole file.
    bad.close();
    // Removes the message of the failed write, so the text compared below can come only from this
    // read.
    error.clear();
    EXPECT_FALSE(UfDataIO::openUfData(bad.fileName(), Language::CHN, &error).has_value());
    EXPECT_EQ(error,
        "The ufdata document has a tempo of 0 bpm at tick 0; a tempo must be above 0 "
        "and at most 1000 bpm.");
    EXPECT_EQ(flat(open->tempoInfo()), (QList<std::pair<int, double>> {{0, 100.0}, {960, 150.0}}));
    EXPECT_EQ(open->getTrackIndex(track), trackIndex);

    open->deleteTrack(track);
    open->setTempoInfo(savedTempos);
}

} // namespace
