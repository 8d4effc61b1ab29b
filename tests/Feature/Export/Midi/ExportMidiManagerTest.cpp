// The note export's files: what midicsv and jq read in them, their names, failures that keep
// older files, and the files imported back.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>
#include <sys/resource.h>

#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"
#include "Feature/Export/Midi/ExportMidiFixture.h"
#include "Feature/Import/ImportManager.h"
#include "Feature/Import/ImportTestSupport.h"
#include "support/FileStat.h"
#include "support/ScopedUmask.h"
#include "support/TestFiles.h"
#include "support/ToastPage.h"

namespace exportmiditest {
namespace {

using ForeignProjectIODefines::ExportOption;
using ForeignProjectIODefines::ExportOptions;
using ForeignProjectIODefines::ForeignProjectFormat;

// Both option sets include lyrics but not syllables. Tests that want phonemes add that flag
// themselves.
const ExportOptions kMerged
    = ExportOptions(ExportOption::ExportWithLyrics) | ExportOption::ExportWithTracksMerged;
const ExportOptions kSplit
    = ExportOptions(ExportOption::ExportWithLyrics) | ExportOption::ExportWithTracksSplitted;
const QString kDone = QStringLiteral("导出外源工程完成");

// What midicsv reads in a file: the header's track count and division, and per track its
// name, "key@tick" of each note-on and its lyrics.
struct MidiSummary
{
    int tracks = 0;
    int division = 0;
    QStringList names;
    // One entry for each track that has notes, with the notes joined by spaces. Lyrics are kept
    // the same way.
    QStringList notes;
    QStringList lyrics;
};

// Reads the file with a separate tool, so a mistake in the project's own MIDI reader cannot hide
// one in the writer. If the tool fails, the summary stays empty.
MidiSummary readMidi(const QString &path)
{
    QByteArray csv;
    MidiSummary summary;
    if (!importtest::runTool(QStringLiteral("midicsv"), {path}, &csv))
        return summary;
    // Keyed by track number, so the results come out in track order. A track gets its entry with
    // its first note, which is why the tempo track adds none.
    QMap<int, QStringList> notes;
    QMap<int, QStringList> lyrics;
    for (const QString &line : QString::fromUtf8(csv).split('\n', Qt::SkipEmptyParts)) {
        // Each line holds track, tick and type, then the values. "0, 0, Header, 1, 3, 480" gives 3
        // tracks and division 480, and "2, 960, Note_on_c, 0, 67, 100" becomes "67@960".
        const QStringList f = line.split(QStringLiteral(", "));
        if (f.size() < 3)
            continue;
        const int track = f[0].toInt();
        if (f[2] == "Header") {
            summary.tracks = f[4].toInt();
            summary.division = f[5].trimmed().toInt();
        } else if (f[2] == "Title_t") {
            summary.names.append(f[3].trimmed().remove('"'));
        } else if (f[2] == "Note_on_c" && f[5].trimmed().toInt() > 0) {
            // Velocity 0 was ruled out above because such a note-on means note-off in MIDI.
            notes[track].append(f[4] + "@" + f[1]);
        } else if (f[2] == "Lyric_t") {
            lyrics[track].append(f[3].trimmed().remove('"'));
        }
    }
    for (const QStringList &list : notes)
        summary.notes.append(list.join(' '));
    for (const QStringList &list : lyrics)
        summary.lyrics.append(list.join(' '));
    return summary;
}

QString jq(const QString &filter, const QString &path)
{
    // The -c option puts the result on one line, so it can be compared with a literal.
    QByteArray out;
    importtest::runTool(QStringLiteral("jq"), {"-c", filter, path}, &out);
    return QString::fromUtf8(out).trimmed();
}

// "pos+dur:key:lyric" of each imported pattern's notes, patterns joined by " | ".
QString importedNotes(const QString &path)
{
    bool balanced = false;
    // The same call reads both .mid and .ufdata files: the format is passed as Invalid instead of
    // being named by the caller.
    const ProjectParseResult result = ImportManager::instance()->importProject(path,
        ForeignProjectIODefines::ForeignProjectFormat::Invalid, {LanguageNS::Language::ENG},
        &balanced, QStringLiteral("la"));
    QStringList patterns;
    for (const auto &pattern : result.patterns) {
        QStringList notes;
        for (const auto &note : pattern->notes)
            notes.append(QStringLiteral("%1+%2:%3:%4")
                             .arg(note->pos)
                             .arg(note->dur)
                             .arg(note->pitch)
                             .arg(note->lyric));
        patterns.append(notes.join(' '));
    }
    return patterns.join(" | ");
}

// Adds a toast page, since the export reports success and failure only through toasts. It is set
// up after the base fixture and removed before it.
class ExportMidiManagerTest : public ExportMidiFixture
{
protected:
    void SetUp() override
    {
        ExportMidiFixture::SetUp();
        m_toasts = std::make_unique<ToastPage>();
        ASSERT_TRUE(m_toasts->isActive());
    }
    void TearDown() override
    {
        m_toasts.reset();
        ExportMidiFixture::TearDown();
    }

    // The export as the options dialog's confirm starts it, the save dialog answered with
    // the file name in the output folder.
    void exportTo(const QString &name, ExportOptions options, ForeignProjectFormat format)
    {
        // An empty name must stay empty: joined to the folder it would be a path and no longer a
        // cancel.
        m_answer = name.isEmpty() ? QString() : outPath(name);
        manager()->onConfigDialogDidConfirm(options, format);
    }

    std::unique_ptr<ToastPage> m_toasts;
};

TEST_F(ExportMidiManagerTest, MergedMidiWithoutSelectionHoldsTheWholeProjectInOneFile)
{
    exportTo("song.mid", kMerged, ForeignProjectFormat::MIDI);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].caption, "导出外源工程");
    // The suggested name is only a proposal. The file is written where the answer points.
    EXPECT_EQ(m_requests[0].path, "未命名工程.mid"); // no project file yet
    EXPECT_EQ(written(), QStringList {"song.mid"});
    EXPECT_EQ(m_toasts->texts(), QStringList {kDone});

    const MidiSummary midi = readMidi(outPath("song.mid"));
    EXPECT_EQ(midi.division, 480);
    EXPECT_EQ(midi.tracks, 3); // tempo track and the two sung ones; the audio track stays out
    EXPECT_EQ(midi.names, (QStringList {"Lead", "Harmony"}));
    // Ticks are counted from the start of the song: Harmony's note is at 0 in its pattern, and the
    // pattern starts at 960.
    EXPECT_EQ(midi.notes, (QStringList {"60@0 62@480 64@1920", "67@960"}));
    EXPECT_EQ(midi.lyrics, (QStringList {"la li lu", "ha"}));

    EXPECT_EQ(importedNotes(outPath("song.mid")).toStdString(),
        "0+480:60:la 480+480:62:li 1920+480:64:lu | 960+480:67:ha");
}

TEST_F(ExportMidiManagerTest, AWordSungOverSeveralNotesIsWrittenAsTypedAndReadsBackTheSame)
{
    ASSERT_TRUE(CMUDictHelper::instance()->loadCMUDict()); // the importer splits "happy"
    // Tracks 3 and 4: a word over two notes, a tenuto, a word of one syllable.
    const QList<NoteSpec> words {{0, 480, 60, "happy#1", "ae"}, {480, 480, 62, "happy#2", "iy"},
        {960, 480, 62, "-", "iy"}, {1440, 480, 64, "day", "ey"}};
    // The fixture already holds tracks 0 to 2, so this one gets index 3, the only track selected
    // below.
    Project::instance()->addTrack(singTrack("Words", 0, words));
    m_state->setVerticalSelection({3, 3});
    m_state->setHorizontalSelectionRange(0, 3840);
    const char *imported = "0+480:60:happy#1 480+480:62:happy#2 960+480:62:- 1440+480:64:day";

    exportTo("words.mid", kMerged, ForeignProjectFormat::MIDI);
    // The first piece of a word carries the whole word, later pieces a "+", and a tenuto stays
    // "-". So happy#1, happy#2, -, day turn into "happy + - day", and the importer numbers the
    // pieces again.
    EXPECT_EQ(readMidi(outPath("words.mid")).lyrics, QStringList {"happy + - day"});
    EXPECT_EQ(importedNotes(outPath("words.mid")).toStdString(), imported);

    exportTo(
        "words.ufdata", kMerged | ExportOption::ExportWithSyllables, ForeignProjectFormat::UfData);
    // The tenuto is written with "-" as its phoneme too, not with the vowel it was given.
    EXPECT_EQ(jq("[.project.tracks[].notes[] | [.lyric, .phoneme]]", outPath("words.ufdata")),
        "[[\"happy\",\"ae\"],[\"+\",\"iy\"],[\"-\",\"-\"],[\"day\",\"ey\"]]");
    EXPECT_EQ(importedNotes(outPath("words.ufdata")).toStdString(), imported);
}

TEST_F(ExportMidiManagerTest, FilesAreTheUsersDocumentsWithTheUsualMode)
{
    const struct
    {
        mode_t umask;
        unsigned mode;
    } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}};
    // A new file gets 0666 without the bits of the umask: 022 leaves 0644, 002 leaves 0664 and 077
    // leaves 0600. The name shows the mask in octal, as in mode022.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.umask);
        const qovtest::ScopedUmask umask(c.umask);
        const QString name = QStringLiteral("mode%1").arg(c.umask, 3, 8, QLatin1Char('0'));
        exportTo(name + ".mid", kMerged, ForeignProjectFormat::MIDI);
        exportTo(name + ".ufdata", kSplit, ForeignProjectFormat::UfData);
        EXPECT_EQ(qovtest::modeOf(outPath(name + ".mid")), c.mode);
        // The split file has to follow the same rule as the merged one.
        EXPECT_EQ(qovtest::modeOf(outPath(name + "_1_Lead.ufdata")), c.mode);
    }
    // A replaced file keeps the mode its owner gave it.
    ASSERT_TRUE(QFile::setPermissions(outPath("mode022.mid"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    exportTo("mode022.mid", kMerged, ForeignProjectFormat::MIDI);
    // Owner read and write plus group read is 0640, which has to survive the second export.
    EXPECT_EQ(qovtest::modeOf(outPath("mode022.mid")), 0640u);
}

TEST_F(ExportMidiManagerTest, TheSelectionDecidesTicksAndTracks)
{
    struct Case
    {
        const char *name;
        std::pair<double, double> ticks;
        std::pair<int, int> tracks;
        QStringList notes;
    };
    // Ticks are counted from the start of the selection. From 480 on, li moves to 0, lu from 1920
    // to 1440 and Harmony's note from 960 to 480, while la ends at 480 and drops out. The selected
    // audio track adds nothing. In the last row the range is under a tick, so the choice of track
    // 0 is dropped along with it and Harmony is written too.
    const Case cases[] = {
        {"lead's second bar", {1920, 3840}, {0, 1}, {"64@0"}},
        {"both from beat 2", {480, 3840}, {0, 2}, {"62@0 64@1440", "67@480"}},
        {"under a tick", {480, 480.5}, {0, 0}, {"60@0 62@480 64@1920", "67@960"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_state->clearSelection();
        m_state->setVerticalSelection(c.tracks);
        m_state->setHorizontalSelectionRange(c.ticks.first, c.ticks.second);
        exportTo("range.mid", kMerged, ForeignProjectFormat::MIDI);
        EXPECT_EQ(readMidi(outPath("range.mid")).notes, c.notes);
    }
}

TEST_F(ExportMidiManagerTest, SplitUfDataWritesOneDocumentPerSungTrack)
{
    exportTo(
        "take.ufdata", kSplit | ExportOption::ExportWithSyllables, ForeignProjectFormat::UfData);
    EXPECT_EQ(m_requests.value(0).filter, "UtaFormatix 数据格式 (*.ufdata);;所有文件 (*)");
    // The number is the track's place in the project counted from 1. Harmony is the second sung
    // track but the third track, so the audio track leaves a gap at 2.
    EXPECT_EQ(written(), (QStringList {"take_1_Lead.ufdata", "take_3_Harmony.ufdata"}));
    EXPECT_EQ(m_toasts->texts(), QStringList {kDone});

    const QString lead = outPath("take_1_Lead.ufdata");
    // The project name inside the document gets the same ending as the file name.
    EXPECT_EQ(jq("[.formatVersion, .project.name, [.project.tracks[].name]]", lead),
        "[1,\"未命名工程_1_Lead\",[\"Lead\"]]");
    EXPECT_EQ(jq("[.project.tracks[].notes[] | [.tickOn, .lyric, .phoneme]]", lead),
        "[[0,\"la\",\"a\"],[480,\"li\",\"i\"],[1920,\"lu\",\"u\"]]");
    EXPECT_EQ(importedNotes(outPath("take_3_Harmony.ufdata")).toStdString(), "960+480:67:ha");

    // Without lyrics and phonemes their keys are left out.
    exportTo("bare.ufdata", ExportOptions(ExportOption::ExportWithTracksMerged),
        ForeignProjectFormat::UfData);
    // The keys filter sorts its result, so the order in the document does not matter. Both tracks
    // give the same three keys.
    EXPECT_EQ(jq("[.project.tracks[].notes[0] | keys]", outPath("bare.ufdata")),
        "[[\"key\",\"tickOff\",\"tickOn\"],[\"key\",\"tickOff\",\"tickOn\"]]");
}

TEST_F(ExportMidiManagerTest, FileNamesGetTheFormatsSuffix)
{
    // Split MIDI into a name typed in capitals: the suffix is written lower-case.
    exportTo("SONG.MID", kSplit, ForeignProjectFormat::MIDI);
    EXPECT_EQ(written(), (QStringList {"SONG_1_Lead.mid", "SONG_3_Harmony.mid"}));
    const MidiSummary lead = readMidi(outPath("SONG_1_Lead.mid"));
    // One tempo track and the single sung track.
    EXPECT_EQ(lead.tracks, 2);
    EXPECT_EQ(lead.names, QStringList {"Lead"});

    struct Case
    {
        const char *chosen;
        const char *entry;
        const char *expected;
    };
    // A known suffix is recognised in any case and written in lower case, so .Mid becomes .mid
    // while .midi stays. An unknown one belongs to the name: song.txt turns into song.txt.mid. The
    // entry goes before the first dot, so a.b.mid becomes a_1_A.b.mid. Slashes and colons in a
    // track name turn into underscores, but its dots stay.
    const Case cases[] = {
        {"/x/song.mid", "", "/x/song.mid"},
        {"/x/song", "", "/x/song.mid"},
        {"/x/song", "_1_A", "/x/song_1_A.mid"},
        {"/x/Song.Mid", "_1_A", "/x/Song_1_A.mid"},
        {"/x/song.midi", "_1_A", "/x/song_1_A.midi"},
        {"/x/song.txt", "", "/x/song.txt.mid"},
        {"/x/a.b.mid", "_1_A", "/x/a_1_A.b.mid"},
        // A track name never leads out of the chosen folder.
        {"/x/s.mid", "_1_../a/b:c", "/x/s_1_.._a_b_c.mid"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportMidiManager::entryPath(c.chosen, {"mid", "midi"}, c.entry), c.expected)
            << c.chosen << " " << c.entry;
}

TEST_F(ExportMidiManagerTest, NothingHappensWithoutAPathOrAnArrangement)
{
    exportTo(QString(), kMerged, ForeignProjectFormat::MIDI); // the save dialog cancelled
    EXPECT_EQ(m_requests.size(), 1);
    // An empty path and a path that names only a folder each bring up one toast, unlike the
    // cancelled dialog above, which ends the export silently.
    manager()->onExportFilePathConfirmed(QString());
    manager()->onExportFilePathConfirmed(m_folder + "/");
    // This format is not one the note export writes: it asks for no file and shows no toast.
    manager()->onConfigDialogDidConfirm(kMerged, ForeignProjectFormat::QOVS);
    EXPECT_EQ(m_requests.size(), 1);

    // Without a state the export stops before the save dialog, so the number of requests stays at
    // 1.
    m_state.reset();
    exportTo("song.mid", kMerged, ForeignProjectFormat::MIDI);
    EXPECT_EQ(m_requests.size(), 1);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(m_toasts->texts(),
        (QStringList {"无法导出，请指定一个有效路径。", "无法导出，请指定一个有效路径。",
            "No Track View State Availabel"}));
}

TEST_F(ExportMidiManagerTest, AFileThatCannotBeOpenedStopsTheExport)
{
    // The second entry's file is taken by a folder: the first stays, the third never comes.
    Project::instance()->addTrack(singTrack("Third", 0, {{0, 480, 72, "to", "o"}}));
    // A folder under the entry's name keeps the file from being opened.
    ASSERT_TRUE(QDir().mkpath(outPath("part_3_Harmony.mid")));
    exportTo("part.mid", kSplit, ForeignProjectFormat::MIDI);
    // The folder is listed next to the first track's file. A file for the track Third would have
    // appeared here if the export had gone on.
    EXPECT_EQ(written(), (QStringList {"part_1_Lead.mid", "part_3_Harmony.mid"}));
    EXPECT_EQ(m_toasts->texts(), QStringList {"无法打开文件 " + outPath("part_3_Harmony.mid")});

    // A folder that is a file.
    ASSERT_TRUE(qovtest::writeFile(outPath("plain"), "x"));
    m_answer = outPath("plain/song.mid");
    manager()->onConfigDialogDidConfirm(kMerged, ForeignProjectFormat::MIDI);
    // The second toast belongs to this export. Reading it with value() gives an empty string, not
    // a crash, if it never came.
    EXPECT_EQ(m_toasts->texts().value(1), "无法打开文件 " + outPath("plain/song.mid"));
}

// Unlike a file that cannot be opened, a failed write does not end the export: both sung tracks
// are tried and each reports its own error.
TEST_F(ExportMidiManagerTest, AWriteThatFailsKeepsTheOlderFile)
{
    ASSERT_TRUE(qovtest::writeFile(outPath("song_1_Lead.mid"), "old"));
    // Files may not grow past 8 bytes while the export writes: every entry fails midway.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write past the limit
    // returns an error that the export can handle.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process is allowed to raise it again afterwards.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    exportTo("song.mid", kSplit, ForeignProjectFormat::MIDI);
    // The limit covers the whole process, so it is lifted before anything else is written, and
    // before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    // The old contents survive because the new data does not replace them until it has been
    // written in full.
    EXPECT_EQ(qovtest::readFile(outPath("song_1_Lead.mid")), "old");
    EXPECT_EQ(written(), QStringList {"song_1_Lead.mid"}) << "no partial or temporary file";
    const QStringList toasts = m_toasts->texts();
    ASSERT_EQ(toasts.size(), 2) << toasts.join('\n').toStdString();
    // Only the start is compared, since the reason for the error follows the colon.
    EXPECT_TRUE(toasts[0].startsWith("写入文件 " + outPath("song_1_Lead.mid") + " 时出现错误："));
    EXPECT_TRUE(
        toasts[1].startsWith("写入文件 " + outPath("song_3_Harmony.mid") + " 时出现错误："));
}

TEST_F(ExportMidiManagerTest, TheDialogsConfirmRunsTheExport)
{
    m_config->setFormat(ExportMidiConfig::Format::Midi);
    manager()->handleExportRequest();
    ExportMidiConfigDialog *dialog = manager()->configDialog();
    ASSERT_TRUE(dialog);
    m_answer = outPath("song.mid");
    // The files are checked right after this call with no waiting, so the whole chain from confirm
    // through the save dialog to the written file has to run inside it.
    dialog->onConfirmClicked();
    EXPECT_EQ(written(), QStringList {"song.mid"});
    EXPECT_EQ(readMidi(outPath("song.mid")).lyrics, (QStringList {"la li lu", "ha"}));
}

} // namespace
} // namespace exportmiditest
