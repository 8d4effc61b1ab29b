// The import manager and its importers: dialog filters, the format told by content with the
// extension or the caller's format as a hint, the MIDI and ufdata mapping, note balancing and
// lyric repair, the piece reader's stored forms, and audio files by the engine's header probe.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Import/AudioImporter.h"
#include "Feature/Import/ImportManager.h"
#include "Feature/Import/ImportUtils.h"
#include "Feature/Import/MidiImporter.h"
#include "Feature/Import/PieceImporter.h"
#include "Feature/Import/QOVSImporter.h"
#include "Feature/Import/UfDataImporter.h"
#include "support/LogCapture.h"
#include "support/WavWriter.h"

using ForeignProjectIODefines::ForeignProjectFormat;

namespace {

QByteArray variableLength(quint32 value)
{
    QByteArray bytes(1, char(value & 0x7F));
    while (value >>= 7)
        bytes.prepend(char((value & 0x7F) | 0x80));
    return bytes;
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray bytes(id, 4);
    const quint32 size = quint32(body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((size >> shift) & 0xFF));
    return bytes + body;
}

QByteArray meta(quint32 delta, char type, const QByteArray &data)
{
    return variableLength(delta) + QByteArray("\xFF", 1) + QByteArray(1, type)
        + variableLength(quint32(data.size())) + data;
}

struct MidiNote
{
    quint32 delta; // ticks from the previous event to the note on
    int length;
    int key;
    QByteArray lyric; // none when empty
};

// One track: its name, then the notes one after another.
QByteArray midiTrack(const QByteArray &name, const QList<MidiNote> &notes)
{
    QByteArray body = meta(0, 0x03, name);
    for (const MidiNote &note : notes) {
        quint32 delta = note.delta;
        if (!note.lyric.isEmpty()) {
            body += meta(delta, 0x05, note.lyric);
            delta = 0;
        }
        body += variableLength(delta) + QByteArray("\x90", 1) + char(note.key) + char(100);
        body += variableLength(quint32(note.length)) + QByteArray("\x80", 1) + char(note.key)
            + char(0);
    }
    return chunk("MTrk", body + meta(0, 0x2F, {}));
}

// A format-1 file at the division: a tempo track (500000 us: 120 bpm), then the tracks.
QByteArray midiFile(const QList<QByteArray> &tracks, int division = 480)
{
    QByteArray header;
    header += QByteArray("\x00\x01", 2);
    header += char(0) + QByteArray(1, char(tracks.size() + 1));
    header += char((division >> 8) & 0xFF) + QByteArray(1, char(division & 0xFF));
    QByteArray bytes = chunk("MThd", header);
    bytes += chunk("MTrk", meta(0, 0x51, QByteArray("\x07\xA1\x20", 3)) + meta(0, 0x2F, {}));
    for (const QByteArray &track : tracks)
        bytes += track;
    return bytes;
}

QByteArray oneNoteMidi()
{
    return midiFile({midiTrack("Voice", {{0, 480, 60, "la"}})});
}

QByteArray ufdataDocument(int version = 1)
{
    return QJsonDocument(
        QJsonObject {{"formatVersion", version},
            {"project",
                QJsonObject {{"name", "song"},
                    {"tempos", QJsonArray {QJsonObject {{"tickPosition", 0}, {"bpm", 100}}}},
                    {"tracks",
                        QJsonArray {QJsonObject {{"name", "Uf"},
                            {"notes",
                                QJsonArray {QJsonObject {{"key", 60}, {"tickOn", 0},
                                    {"tickOff", 480}, {"lyric", "ka"}}}}}}}}}})
        .toJson(QJsonDocument::Compact);
}

std::shared_ptr<SingNoteInfo> note(int pos, int dur, const QString &lyric = QString(),
    LanguageNS::Language language = LanguageNS::Language::CHN)
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, 60, lyric, Syllable(), language, QList<int>(), QList<int>(), nullptr, 0);
}

// "pos+dur:lyric" of each note.
std::string notesText(const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    QStringList texts;
    for (const auto &n : notes)
        texts.append(QStringLiteral("%1+%2:%3").arg(n->pos).arg(n->dur).arg(n->lyric));
    return texts.join(' ').toStdString();
}

std::string lyricsOf(const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    QStringList texts;
    for (const auto &n : notes)
        texts.append(n->lyric);
    return texts.join('|').toStdString();
}

class ImportManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Project *project = Project::instance();
        m_savedTempos = project->tempoInfo();
        m_savedBeats = project->beatsPerBar();
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        project->setBeatsPerBar(4);
    }

    void TearDown() override
    {
        Project::instance()->setTempoInfo(m_savedTempos);
        Project::instance()->setBeatsPerBar(m_savedBeats);
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static ImportManager *manager() { return ImportManager::instance(); }

    QTemporaryDir m_dir;

private:
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    int m_savedBeats = 4;
};

TEST_F(ImportManagerTest, FiltersAndExtensionsOfEveryImporter)
{
    const struct
    {
        std::shared_ptr<BaseImporter> importer;
        std::string filter;
    } cases[] = {
        {std::make_shared<MidiImporter>(), "MIDI 文件 (*.mid *.midi);;所有文件 (*)"},
        {std::make_shared<UfDataImporter>(), "UtaFormatix 数据格式 (*.ufdata);;所有文件 (*)"},
        {std::make_shared<PieceImporter>(), "QovFile 数据格式 (*.qov);;所有文件 (*)"},
        {std::make_shared<QOVSImporter>(), "QOVSequence 数据格式 (*.qovs);;所有文件 (*)"},
        {manager()->audioImporter(),
            "音频文件 (*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.aac);;所有文件 (*)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.importer->fileDialogFilter().toStdString(), c.filter);

    // Only the notes of other programs are offered; the program's own documents are not.
    EXPECT_EQ(manager()->supportedProjectExtensions(), QStringList({"mid", "midi", "ufdata"}));
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::MIDI)->format(),
        ForeignProjectFormat::MIDI);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::UfData)->format(),
        ForeignProjectFormat::UfData);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::PieceFile), nullptr);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::QOVS), nullptr);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::Invalid), nullptr);

    const MidiImporter midi;
    EXPECT_TRUE(midi.checkIfExtensionSupported("/x/song.MID"));
    EXPECT_FALSE(midi.checkIfExtensionSupported("/x/mid"));
    EXPECT_FALSE(midi.checkIfExtensionSupported("/x/song.mid.txt"));
}

TEST_F(ImportManagerTest, TheContentDecidesTheFormat)
{
    const QByteArray midi = oneNoteMidi();
    const QByteArray ufdata = ufdataDocument();
    const struct
    {
        const char *name;
        QString file;
        QByteArray bytes;
        ForeignProjectFormat hint;
        ForeignProjectFormat expected;
        const char *patternName; // of the one pattern; null for an invalid result
    } cases[] = {
        {"upper-case suffix", "a.MID", midi, ForeignProjectFormat::Invalid,
            ForeignProjectFormat::MIDI, "Voice"},
        {"JSON named like MIDI", "a.mid", ufdata, ForeignProjectFormat::Invalid,
            ForeignProjectFormat::UfData, "Uf"},
        {"MIDI named like text", "a.txt", midi, ForeignProjectFormat::Invalid,
            ForeignProjectFormat::MIDI, "Voice"},
        {"a ufdata hint on MIDI", "a.ufdata", midi, ForeignProjectFormat::UfData,
            ForeignProjectFormat::MIDI, "Voice"},
        {"an unregistered hint is ignored", "a.qovs", midi, ForeignProjectFormat::QOVS,
            ForeignProjectFormat::MIDI, "Voice"},
        {"empty", "e.mid", QByteArray(), ForeignProjectFormat::MIDI, ForeignProjectFormat::Invalid,
            nullptr},
        {"neither", "n.mid", QByteArray("MThd nothing"), ForeignProjectFormat::Invalid,
            ForeignProjectFormat::Invalid, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager()->guessForeignProjectFormat(c.bytes,
                      c.hint == ForeignProjectFormat::Invalid ? manager()->intendedFormatFor(c.file)
                                                              : c.hint),
            c.expected);
        const QString path = write(c.file, c.bytes);
        LogCapture log;
        bool balanced = false;
        const ProjectParseResult result
            = manager()->importProject(path, c.hint, {}, &balanced, QString());
        if (!c.patternName) {
            EXPECT_FALSE(result.isValid());
            EXPECT_TRUE(log.contains("guessed format is invalid"));
            continue;
        }
        ASSERT_EQ(result.patterns.size(), 1);
        EXPECT_EQ(result.patterns.first()->name.toStdString(), c.patternName);
        EXPECT_FALSE(balanced);
    }

    LogCapture log;
    EXPECT_FALSE(manager()
                     ->importProject(m_dir.filePath("missing.mid"), ForeignProjectFormat::MIDI, {},
                         nullptr, QString())
                     .isValid());
    EXPECT_TRUE(log.contains("Can not open file"));
}

TEST_F(ImportManagerTest, MidiTracksBecomePaddedPatternsInTheirTracksLanguages)
{
    // A tempo-only track first, then a track of 5 notes with 3 lyrics and one of a short note.
    const QByteArray file = midiFile({
        midiTrack("Five",
            {{0, 480, 60, "a"}, {0, 480, 62, "b"}, {0, 480, 64, "c"}, {0, 480, 65, {}},
                {0, 480, 67, {}}}),
        midiTrack("Short", {{0, 100, 60, "la"}}),
    });
    bool balanced = false;
    const ProjectParseResult result = MidiImporter().parse(
        file, {LanguageNS::Language::JPN, LanguageNS::Language::ENG}, &balanced, QString());
    ASSERT_EQ(result.patterns.size(), 2);
    ASSERT_EQ(result.tempos.size(), 1);
    EXPECT_DOUBLE_EQ(result.tempos.first()->bpm, 120.0);

    const auto &five = result.patterns.at(0);
    EXPECT_EQ(five->name.toStdString(), "Five");
    // The missing lyrics get the Japanese default.
    EXPECT_EQ(lyricsOf(five->notes), "a|b|c|ra|ra");
    for (const auto &n : std::as_const(five->notes))
        EXPECT_EQ(n->language, LanguageNS::Language::JPN);
    // Last note end 2400, + 480 = 2880, up to whole bars of 1920.
    EXPECT_EQ(five->dur, 3840);
    EXPECT_EQ(five->clipDur, 3840);

    const auto &shortOne = result.patterns.at(1);
    // The second language, and 100 + 480 = 580 (at least 480 + 480) rounded up to a bar.
    EXPECT_EQ(shortOne->notes.first()->language, LanguageNS::Language::ENG);
    EXPECT_EQ(shortOne->dur, 1920);
    EXPECT_FALSE(balanced);

    // Without languages, Chinese; the lyric override fills what is missing.
    const ProjectParseResult chinese = MidiImporter().parse(file, {}, nullptr, "?");
    EXPECT_EQ(chinese.patterns.first()->notes.first()->language, LanguageNS::Language::CHN);
    EXPECT_EQ(lyricsOf(chinese.patterns.first()->notes), "a|b|c|?|?");
}

TEST_F(ImportManagerTest, UfdataVersionsAndJsonErrors)
{
    LogCapture log;
    EXPECT_FALSE(UfDataImporter().parse(ufdataDocument(2), {}, nullptr, QString()).isValid());
    EXPECT_TRUE(log.contains("Not supported UfData Version triggered!"));
    EXPECT_FALSE(UfDataImporter().parse("[1]", {}, nullptr, QString()).isValid());
    EXPECT_TRUE(log.contains("Failed to parse ufdata because of json error:"));

    const ProjectParseResult result
        = UfDataImporter().parse(ufdataDocument(), {LanguageNS::Language::ENG}, nullptr, QString());
    ASSERT_EQ(result.patterns.size(), 1);
    EXPECT_EQ(result.patterns.first()->notes.first()->language, LanguageNS::Language::ENG);
    EXPECT_EQ(result.patterns.first()->dur, 1920);
    ASSERT_EQ(result.tempos.size(), 1);
    EXPECT_DOUBLE_EQ(result.tempos.first()->bpm, 100.0);
}

TEST_F(ImportManagerTest, BalancingMakesOneLine)
{
    const struct
    {
        const char *name;
        QList<std::shared_ptr<SingNoteInfo>> notes;
        std::string expected;
        bool balanced;
    } cases[] = {
        {"a duplicate goes", {note(0, 480, "a"), note(0, 480, "b"), note(480, 480, "c")},
            "0+480:a 480+480:c", true},
        {"the last of two equal notes stays", {note(0, 480, "a"), note(0, 480, "b")}, "0+480:b",
            true},
        {"an overlap is cut, the next becomes a tenuto", {note(0, 600, "la"), note(480, 480)},
            "0+480:la 480+480:-", true},
        {"both without lyric", {note(0, 600), note(480, 480)}, "0+480:啦 480+480:-", true},
        {"lyrics stay", {note(0, 600, "a"), note(480, 480, "b")}, "0+480:a 480+480:b", true},
        {"14 ticks go, 15 stay", {note(0, 14, "a"), note(100, 15, "b")}, "100+15:b", true},
        {"out of order", {note(480, 480, "b"), note(0, 480, "a")}, "0+480:a 480+480:b", false},
        {"a single note is never reported", {note(0, 14, "a")}, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool balanced = false;
        EXPECT_EQ(notesText(ImportUtils::balanceNotes(c.notes, &balanced)), c.expected);
        EXPECT_EQ(balanced, c.balanced);
    }
}

TEST_F(ImportManagerTest, LyricRepairLeavesOneGraphemePerNote)
{
    using LanguageNS::Language;
    const struct
    {
        QStringList lyrics;
        Language language;
        std::string expected;
    } cases[] = {
        {{" --ka "}, Language::ENG, "ka"},
        // The leading hyphen joins "la" and "ka" into one word; the emptied note takes the
        // default lyric.
        {{"la", " --ka "}, Language::ENG, "laka|da"},
        {{"hel-", "lo", "-"}, Language::ENG, "hello|da|-"},
        {{"a-", "-"}, Language::ENG, "a|-"},
        {{"-", "la"}, Language::ENG, "da|la"},
        {{"", "la"}, Language::ENG, "da|la"},
        // Three graphemes over one "+" note: the third is dropped.
        {{"你好吗", "+", "好"}, Language::CHN, "你|好|好"},
        {{"", "---"}, Language::CHN, "啦|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lyrics.join('|').toStdString());
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (qsizetype i = 0; i < c.lyrics.size(); ++i)
            notes.append(note(int(i) * 480, 480, c.lyrics.at(i), c.language));
        ImportUtils::makeLyricsValid(notes, c.language);
        EXPECT_EQ(lyricsOf(notes), c.expected);
    }
}

TEST_F(ImportManagerTest, PieceFilesReadAsTextAndAsCompressedText)
{
    const QByteArray json
        = QJsonDocument(QJsonObject {{"notes",
                            QJsonArray {QJsonObject {{"start_time", 1.0}, {"end_time", 1.5},
                                {"pitch", 60}, {"language", "ch"}, {"syllable", "la"}}}}})
              .toJson(QJsonDocument::Compact);
    const QByteArray packed = ZstdUtils::zstdCompress(json, ZstdUtils::None).toBase64();
    const PieceImporter importer;
    for (const QByteArray &bytes : {json, packed}) {
        ASSERT_TRUE(importer.maybeValid(bytes));
        const ProjectParseResult result = importer.parse(bytes, {}, nullptr, QString());
        ASSERT_EQ(result.patterns.size(), 1);
        // 1.0 s at 120 bpm.
        EXPECT_EQ(result.patterns.first()->notes.first()->pos, 960);
        ASSERT_EQ(result.tempos.size(), 1);
        EXPECT_DOUBLE_EQ(result.tempos.first()->bpm, 120.0);
    }
    EXPECT_FALSE(importer.maybeValid(QByteArray()));
    LogCapture log;
    EXPECT_FALSE(importer.parse("[]", {}, nullptr, QString()).isValid());
    EXPECT_TRUE(log.contains("Failed to parse piece file because of json error:"));
    EXPECT_TRUE(QOVSImporter().maybeValid(json));
}

TEST_F(ImportManagerTest, AudioFilesByTheirHeader)
{
    const std::shared_ptr<AudioImporter> audio = manager()->audioImporter();
    const QString wav = m_dir.filePath("one-second.wav");
    SineSpec spec;
    spec.seconds = 1.0;
    ASSERT_TRUE(writeSineWav(wav, spec));
    const QString broken = write("broken.wav", "RIFF not really");

    EXPECT_TRUE(audio->canImport(wav));
    EXPECT_FALSE(audio->canImport(broken));
    EXPECT_FALSE(audio->canImport(m_dir.filePath("missing.wav")));
    EXPECT_EQ(audio->import(broken, 0), nullptr);

    const std::shared_ptr<AudioPattern> pattern = audio->import(wav, 1920);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->path(), wav);
    EXPECT_EQ(pattern->pos(), 1920);
    // One second at 120 bpm.
    EXPECT_EQ(pattern->clipDur(), 960);
}

} // namespace
