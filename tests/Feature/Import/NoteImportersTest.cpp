// The MIDI and ufdata importers on files csvmidi makes and on small ufdata documents: one
// padded pattern per track with notes, in the destination tracks' languages, tempos checked.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Import/MidiImporter.h"
#include "Feature/Import/UfDataImporter.h"
#include "ImportTestSupport.h"
#include "support/LogCapture.h"

using LanguageNS::Language;
using namespace importtest;

namespace {

using NoteImportersTest = ImportTest;

// Positions and lengths of a pattern's notes.
std::string spans(const SingPatternInfo &pattern)
{
    QStringList texts;
    for (const auto &n : pattern.notes)
        texts.append(QStringLiteral("%1+%2").arg(n->pos).arg(n->dur));
    return texts.join(' ').toStdString();
}

TEST_F(NoteImportersTest, MidiTicksAreRescaledTo480PerQuarter)
{
    const struct
    {
        int division;
        QList<CsvNote> notes;
        std::string expected;
    } cases[] = {
        {96, {{96, 144, 60, "a"}}, "480+240"},
        // One tick at 1000 per quarter is 0.48: truncated to 0, the note is dropped.
        {1000, {{0, 1000, 60, "a"}, {1000, 1001, 62, "b"}, {2000, 3000, 64, "c"}}, "0+480 960+480"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.division);
        const ProjectParseResult result = MidiImporter().parse(
            midi(csvFile(c.division, {500000}, {csvTrack(2, "T", c.notes)})), {}, nullptr, {});
        ASSERT_EQ(result.patterns.size(), 1);
        EXPECT_EQ(spans(*result.patterns.first()), c.expected);
    }
    // The lyric of the dropped note goes with it.
    const ProjectParseResult dropped = MidiImporter().parse(
        midi(csvFile(1000, {500000}, {csvTrack(2, "T", cases[1].notes)})), {}, nullptr, {});
    EXPECT_EQ(lyricsOf(dropped.patterns.first()->notes), "a|c");
}

TEST_F(NoteImportersTest, MidiTracksBecomePaddedPatterns)
{
    // Track 1 holds the tempos only; then 5 notes with 3 lyrics, and one note ending at 100.
    const QByteArray file = midi(csvFile(480, {500000, 600000},
        {csvTrack(2, "Five",
             {{0, 480, 60, "a"}, {480, 960, 62, "b"}, {960, 1440, 64, "c"}, {1440, 1920, 65},
                 {1920, 2400, 67}}),
            csvTrack(3, "", {}), csvTrack(4, "Short", {{0, 100, 60, "la"}})}));
    bool balanced = false;
    const ProjectParseResult result
        = MidiImporter().parse(file, {Language::JPN, Language::ENG}, &balanced, QString());
    EXPECT_FALSE(balanced);
    // Both tempo events, as read.
    ASSERT_EQ(result.tempos.size(), 2);
    EXPECT_DOUBLE_EQ(result.tempos.at(0)->bpm, 120.0);
    EXPECT_DOUBLE_EQ(result.tempos.at(1)->bpm, 100.0);
    ASSERT_EQ(result.patterns.size(), 2);

    const SingPatternInfo &five = *result.patterns.at(0);
    EXPECT_EQ(five.name.toStdString(), "Five");
    // The first note track takes language entry 0; the missing lyrics its default.
    EXPECT_EQ(lyricsOf(five.notes), "a|b|c|ra|ra");
    for (const auto &n : five.notes)
        EXPECT_EQ(n->language, Language::JPN);
    // Last end 2400, + 480 = 2880, up to whole bars of 1920.
    EXPECT_EQ(five.dur, 3840);
    EXPECT_EQ(five.clipDur, 3840);
    EXPECT_EQ(five.pos, 0);

    // The empty track is skipped without taking a language: the next one gets entry 1.
    const SingPatternInfo &shortOne = *result.patterns.at(1);
    EXPECT_EQ(shortOne.notes.first()->language, Language::ENG);
    // Ends at 100: at least 480, + 480 = 960, a bar of 1920.
    EXPECT_EQ(shortOne.dur, 1920);
    EXPECT_EQ(shortOne.clipDur, 1920);

    // The override fills what is missing instead of the language's default.
    const ProjectParseResult overridden = MidiImporter().parse(file, {}, nullptr, "?");
    EXPECT_EQ(lyricsOf(overridden.patterns.first()->notes), "a|b|c|?|?");
}

TEST_F(NoteImportersTest, MidiTracksTakeTheLanguagesInOrder)
{
    const QByteArray file = midi(csvFile(480, {500000},
        {csvTrack(2, "A", {{0, 480, 60}}), csvTrack(3, "B", {{0, 480, 60}}),
            csvTrack(4, "C", {{0, 480, 60}})}));
    const struct
    {
        QList<Language> languages;
        std::vector<Language> expected;
        std::string lyrics;
    } cases[] = {
        {{Language::JPN}, {Language::JPN, Language::JPN, Language::JPN}, "ra ra ra"},
        {{}, {Language::CHN, Language::CHN, Language::CHN}, "啦 啦 啦"},
        {{Language::JPN, Language::ENG}, {Language::JPN, Language::ENG, Language::ENG}, "ra da da"},
    };
    for (const auto &c : cases) {
        const ProjectParseResult result = MidiImporter().parse(file, c.languages, nullptr, {});
        ASSERT_EQ(result.patterns.size(), 3);
        QStringList lyrics;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result.patterns.at(i)->notes.first()->language, c.expected.at(i));
            lyrics.append(result.patterns.at(i)->notes.first()->lyric);
        }
        EXPECT_EQ(lyrics.join(' ').toStdString(), c.lyrics);
    }
}

TEST_F(NoteImportersTest, MidiTemposAreCheckedAsUfdataOnes)
{
    const struct
    {
        const char *name;
        int microseconds;
        const char *warning; // null: the file is imported
    } cases[] = {
        {"1000 bpm", 60000, nullptr},
        {"3.58 bpm, the slowest there is", 0xFFFFFF, nullptr},
        {"above 1000 bpm", 59999, "1000.02"},
        {"0 us per quarter", 0, "inf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file
            = midi(csvFile(480, {500000, c.microseconds}, {csvTrack(2, "T", {{0, 480, 60}})}));
        ASSERT_FALSE(file.isEmpty());
        // Still a MIDI file: the import is refused by the importer, not the manager's guess.
        EXPECT_TRUE(MidiImporter().maybeValid(file));
        LogCapture log;
        const ProjectParseResult result = MidiImporter().parse(file, {}, nullptr, {});
        if (!c.warning) {
            EXPECT_EQ(result.patterns.size(), 1);
            EXPECT_EQ(result.tempos.size(), 2);
            continue;
        }
        EXPECT_FALSE(result.isValid());
        EXPECT_TRUE(log.contains("tempo of " + QString::fromLatin1(c.warning)))
            << log.messages().join('\n').toStdString();
    }
}

TEST_F(NoteImportersTest, A8BitLyricIsReadAsUtf8)
{
    // "か" in Shift-JIS is 0x82 0xA9: two bytes no UTF-8 text starts with.
    const QByteArray file = midi(csvFile(
        480, {500000}, {csvTrack(2, "T", {{0, 480, 60, "\\202\\251"}, {480, 960, 62, "ka"}})}));
    const std::shared_ptr<MidiIO::ImportedMidiData> read = MidiIO::openMidi(file);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->lyrics.size(), 1);
    EXPECT_EQ(read->lyrics.first().first(), QString(2, QChar::ReplacementCharacter));
    // Replacement characters are no lyric: the note sings the default one.
    const ProjectParseResult result = MidiImporter().parse(file, {Language::JPN}, nullptr, {});
    ASSERT_EQ(result.patterns.size(), 1);
    EXPECT_EQ(lyricsOf(result.patterns.first()->notes), "ra|ka");
}

QByteArray ufdata(int version, const QJsonArray &tracks,
    const QJsonArray &tempos = {QJsonObject {{"tickPosition", 0}, {"bpm", 100}}})
{
    return QJsonDocument(
        QJsonObject {{"formatVersion", version},
            {"project", QJsonObject {{"name", "song"}, {"tempos", tempos}, {"tracks", tracks}}}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject ufTrack(const char *name, const QList<std::array<int, 2>> &spans)
{
    QJsonArray notes;
    for (const auto &[on, off] : spans)
        notes.append(QJsonObject {{"key", 60}, {"tickOn", on}, {"tickOff", off}, {"lyric", ""}});
    return QJsonObject {{"name", name}, {"notes", notes}};
}

TEST_F(NoteImportersTest, UfdataRefusalsAreErrorsNotExceptions)
{
    const QJsonArray tracks {ufTrack("A", {{0, 480}})};
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *warning;
    } cases[] = {
        {"version 2", ufdata(2, tracks), "Not supported UfData Version triggered!"},
        {"no version", QByteArray(R"({"project":{}})"), "Not supported UfData Version triggered!"},
        {"a JSON array", QByteArray("[1]"), "Failed to parse ufdata because of json error:"},
        {"broken JSON", QByteArray("{\"formatVersion\":"),
            "Failed to parse ufdata because of json error:"},
        {"a tempo of 2000 bpm",
            ufdata(1, tracks, {QJsonObject {{"tickPosition", 0}, {"bpm", 2000}}}),
            "ufdata not read:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        bool balanced = false;
        ProjectParseResult result;
        EXPECT_NO_THROW(result = UfDataImporter().parse(c.bytes, {}, &balanced, QString()));
        EXPECT_FALSE(result.isValid());
        EXPECT_FALSE(balanced);
        EXPECT_TRUE(log.contains(c.warning)) << log.messages().join('\n').toStdString();
    }
    EXPECT_FALSE(UfDataImporter().maybeValid("[1]"));
    // Any object may be ufdata; only parse looks at the version.
    EXPECT_TRUE(UfDataImporter().maybeValid(ufdata(2, tracks)));
}

TEST_F(NoteImportersTest, UfdataTracksAreBalancedAndPaddedOneByOne)
{
    // A: overlapping, out of order; B: one note too short to keep; C: to 2000, past a bar.
    const QByteArray file = ufdata(1,
        {ufTrack("A", {{480, 960}, {0, 600}}), ufTrack("B", {{0, 10}}),
            ufTrack("C", {{0, 480}, {1000, 2000}})});
    bool balanced = false;
    const ProjectParseResult result
        = UfDataImporter().parse(file, {Language::ENG, Language::JPN}, &balanced, QString());
    EXPECT_TRUE(balanced);
    ASSERT_EQ(result.tempos.size(), 1);
    EXPECT_DOUBLE_EQ(result.tempos.first()->bpm, 100.0);
    ASSERT_EQ(result.patterns.size(), 3);

    const SingPatternInfo &a = *result.patterns.at(0);
    EXPECT_EQ(a.name.toStdString(), "A");
    EXPECT_EQ(notesText(a.notes), "0+480:da 480+480:-");
    EXPECT_EQ(a.notes.first()->language, Language::ENG);
    EXPECT_EQ(a.dur, 1920);
    // Balancing leaves B without notes; it stays, padded from the reader's length of 10.
    const SingPatternInfo &b = *result.patterns.at(1);
    EXPECT_TRUE(b.notes.isEmpty());
    EXPECT_EQ(b.dur, 1920);
    const SingPatternInfo &c = *result.patterns.at(2);
    EXPECT_EQ(lyricsOf(c.notes), "ra|ra");
    EXPECT_EQ(c.notes.first()->language, Language::JPN);
    // No 480 added as for MIDI: 2000 up to two bars.
    EXPECT_EQ(c.dur, 3840);
    EXPECT_EQ(c.clipDur, 3840);
}

} // namespace
