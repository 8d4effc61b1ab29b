// The import manager: dialog filters and extensions, and the format told by content, with the
// extension or the caller's format as a hint, on files of every kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <memory>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/UfDataIO.h"
#include "Feature/Import/AudioImporter.h"
#include "Feature/Import/ImportManager.h"
#include "Feature/Import/MidiImporter.h"
#include "Feature/Import/PieceImporter.h"
#include "Feature/Import/QOVSImporter.h"
#include "Feature/Import/UfDataImporter.h"
#include "ImportTestSupport.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"

using ForeignProjectIODefines::ForeignProjectFormat;
using namespace importtest;

namespace {

// The smallest document these tests need: one tempo and one track holding one note. The track's
// name, Uf, is what the imported pattern is later expected to be called, so changing it here
// breaks the tests that compare that name.
QByteArray ufdataDocument()
{
    // The note is given by its start and end ticks, so it lasts 480 - 0 = 480 ticks.
    const QJsonObject note {{"key", 60}, {"tickOn", 0}, {"tickOff", 480}, {"lyric", "ka"}};
    const QJsonObject project {{"name", "song"},
        {"tempos", QJsonArray {QJsonObject {{"tickPosition", 0}, {"bpm", 100}}}},
        {"tracks", QJsonArray {QJsonObject {{"name", "Uf"}, {"notes", QJsonArray {note}}}}}};
    return QJsonDocument(QJsonObject {{"formatVersion", 1}, {"project", project}})
        .toJson(QJsonDocument::Compact);
}

class ImportManagerTest : public ImportTest
{
protected:
    // One manager serves all the tests of a process, so what a test changes in it stays changed
    // for the next.
    static ImportManager *manager() { return ImportManager::instance(); }
};

TEST_F(ImportManagerTest, FiltersAndExtensionsOfEveryImporter)
{
    const struct
    {
        std::shared_ptr<BaseImporter> importer;
        // Kept as std::string, so a mismatch in the Chinese text is printed as readable UTF-8 and
        // not as a dump of QString's bytes.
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
    // The importer looked up for a format has to report that same format.
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::MIDI)->format(),
        ForeignProjectFormat::MIDI);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::UfData)->format(),
        ForeignProjectFormat::UfData);
    // For the program's own formats and for Invalid the lookup gives null, so its callers have to
    // check the pointer.
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::PieceFile), nullptr);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::QOVS), nullptr);
    EXPECT_EQ(manager()->getImporterFor(ForeignProjectFormat::Invalid), nullptr);

    // These paths need not exist, as the hint comes from the name alone. Case does not matter,
    // only the last suffix counts (song.mid.txt is a txt), and a bare "mid" without a dot has no
    // suffix at all.
    const struct
    {
        const char *path;
        ForeignProjectFormat format;
    } suffixes[] = {
        {"/x/song.MID", ForeignProjectFormat::MIDI},
        {"/x/song.midi", ForeignProjectFormat::MIDI},
        {"/x/song.UfData", ForeignProjectFormat::UfData},
        {"/x/mid", ForeignProjectFormat::Invalid},
        {"/x/song.mid.txt", ForeignProjectFormat::Invalid},
        {"/x/song.qovs", ForeignProjectFormat::Invalid},
    };
    for (const auto &c : suffixes)
        EXPECT_EQ(manager()->intendedFormatFor(c.path), c.format) << c.path;
}

TEST_F(ImportManagerTest, TheContentDecidesTheFormat)
{
    const QByteArray midiBytes
        = midi(csvFile(480, {500000}, {csvTrack(2, "Voice", {{0, 480, 60, "la"}})}));
    // Without this check, a failed conversion would show up further down as misleading failures in
    // each case built on these bytes.
    ASSERT_FALSE(midiBytes.isEmpty());
    const QByteArray ufdata = ufdataDocument();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.mid"));
    // Sparse: the size is over the cap, the disk holds nothing.
    {
        // The file begins with valid MIDI, so its size is the only reason left to refuse it. The
        // block closes the file, and so flushes it, before the import opens it.
        QFile huge(m_dir.filePath("huge.mid"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_EQ(huge.write(midiBytes), midiBytes.size());
        ASSERT_TRUE(huge.resize(UfDataIO::kMaxFileBytes + 1));
    }

    const struct
    {
        const char *name;
        const char *file;
        // Null and empty differ here: QByteArray("") is empty but not null, so g.mid is written
        // with zero bytes, while QByteArray() leaves the path as it is, be it missing, a folder or
        // the huge file made above.
        QByteArray bytes; // not written when null
        // What the caller passes to the import; Invalid means that the caller names no format.
        ForeignProjectFormat hint;
        // Compared only where the case has bytes, since the guess works on content and not on a
        // path.
        ForeignProjectFormat guessed;
        const char *patternName; // of the one pattern; null for an invalid result
        const char *log; // a warning the import writes; null for none looked for
    } cases[] = {
        {"upper-case suffix", "a.MID", midiBytes, ForeignProjectFormat::Invalid,
            ForeignProjectFormat::MIDI, "Voice", nullptr},
        {"JSON named like MIDI", "b.mid", ufdata, ForeignProjectFormat::Invalid,
            ForeignProjectFormat::UfData, "Uf", nullptr},
        {"MIDI named like text", "c.txt", midiBytes, ForeignProjectFormat::Invalid,
            ForeignProjectFormat::MIDI, "Voice", nullptr},
        {"a ufdata hint on MIDI", "d.ufdata", midiBytes, ForeignProjectFormat::UfData,
            ForeignProjectFormat::MIDI, "Voice", nullptr},
        {"a sequence hint is ignored", "e.qovs", midiBytes, ForeignProjectFormat::QOVS,
            ForeignProjectFormat::MIDI, "Voice", nullptr},
        {"a piece hint is ignored", "f.qov", ufdata, ForeignProjectFormat::PieceFile,
            ForeignProjectFormat::UfData, "Uf", nullptr},
        {"empty", "g.mid", QByteArray(""), ForeignProjectFormat::MIDI,
            ForeignProjectFormat::Invalid, nullptr, "guessed format is invalid"},
        {"noise", "h.mid", QByteArray("MThd\x00\x00\x00\x06 nothing", 20),
            ForeignProjectFormat::Invalid, ForeignProjectFormat::Invalid, nullptr,
            "guessed format is invalid"},
        {"missing", "missing.mid", QByteArray(), ForeignProjectFormat::MIDI,
            ForeignProjectFormat::Invalid, nullptr, "Can not open file"},
        {"a folder", "folder.mid", QByteArray(), ForeignProjectFormat::Invalid,
            ForeignProjectFormat::Invalid, nullptr, "Can not open file"},
        {"over the cap", "huge.mid", QByteArray(), ForeignProjectFormat::Invalid,
            ForeignProjectFormat::Invalid, nullptr, "Can not import file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.bytes.isNull() ? m_dir.filePath(c.file) : write(c.file, c.bytes);
        if (!c.bytes.isNull()) {
            // The guess takes a ready hint, so without one from the caller the suffix supplies it.
            // For b.mid that is MIDI, yet the JSON inside still has to win and give UfData.
            const ForeignProjectFormat hint = c.hint == ForeignProjectFormat::Invalid
                ? manager()->intendedFormatFor(path)
                : c.hint;
            EXPECT_EQ(manager()->guessForeignProjectFormat(c.bytes, hint), c.guessed);
        }
        // Created after the direct guess above, so that the warning looked for is one the import
        // itself writes.
        LogCapture log;
        bool balanced = false;
        const ProjectParseResult result
            = manager()->importProject(path, c.hint, {}, &balanced, QString());
        // No case holds more than one note, so there is never an overlap to cut and the flag has
        // to stay false.
        EXPECT_FALSE(balanced);
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log)) << log.messages().join('\n').toStdString();
        }
        if (!c.patternName) {
            EXPECT_FALSE(result.isValid());
            // A refused file must not leave tempos behind, because tempos alone already make a
            // result valid.
            EXPECT_TRUE(result.tempos.isEmpty());
            continue;
        }
        ASSERT_EQ(result.patterns.size(), 1);
        EXPECT_EQ(result.patterns.first()->name.toStdString(), c.patternName);
    }
}

TEST_F(ImportManagerTest, TheCallersFlagAndLyricPassThrough)
{
    // Overlapping notes without lyrics: the importer sets the flag; balancing gives the cut
    // note its language's lyric, the repair fills the rest with the override.
    const QString path = write("overlap.mid",
        midi(csvFile(
            480, {500000}, {csvTrack(2, "", {{0, 600, 60}, {480, 960, 62}, {960, 1440, 64}})})));
    bool balanced = false;
    const ProjectParseResult result = manager()->importProject(
        path, ForeignProjectFormat::Invalid, {}, &balanced, QStringLiteral("?"));
    ASSERT_EQ(result.patterns.size(), 1);
    // The first note ends at 600 but the second starts at 480, so it is cut to 480 ticks.
    // Balancing has to come before the lyric repair: if all three notes already had the override,
    // the first two would keep "?" and not become 啦 and a tenuto.
    EXPECT_EQ(notesText(result.patterns.first()->notes), "0+480:啦 480+480:- 960+480:?");
    EXPECT_TRUE(balanced);

    // A set flag is never reset, not even by a failed import.
    EXPECT_FALSE(manager()
                     ->importProject(write("empty.mid", ""), ForeignProjectFormat::Invalid, {},
                         &balanced, QString())
                     .isValid());
    // A caller can therefore pass one flag through several imports and learn whether any of them
    // was balanced, but has to clear it to ask about a single one.
    EXPECT_TRUE(balanced);
}

// Reading a file allocates what it holds, not the cap: under an address-space limit well
// below the cap, a small file still imports.
TEST_F(ImportManagerTest, ASmallFileImportsUnderAMemoryLimitBelowTheCap)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("QOV_TEST_IMPORT_FILE"), write("small.ufdata", ufdataDocument()));
    // The limit applies to a whole process and, once the hard limit is lowered, an ordinary user
    // cannot raise it again, so it is set in a child and the other tests keep their memory.
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("ImportManagerChild.DISABLED_ImportUnderLimit"), environment, 60000, true);
    EXPECT_TRUE(child.finished && child.exitCode == 0) << child.standardOutput.constData();
}

// The DISABLED_ prefix keeps this out of ordinary runs, where no file is named and the limit would
// hit the tests after it. The file belongs to the parent test, which passes its path in the
// environment.
TEST(ImportManagerChild, DISABLED_ImportUnderLimit)
{
    const QString path = qEnvironmentVariable("QOV_TEST_IMPORT_FILE");
    ASSERT_FALSE(path.isEmpty());
    // Fetched before measuring, so that what the manager allocates when created counts as already
    // mapped and does not use up the headroom.
    ImportManager *manager = ImportManager::instance();
    // What the process maps now, and a headroom of half the cap.
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    // The first field of statm is the total mapped size in pages: 50000 pages of 4096 bytes would
    // be 204800000 bytes.
    const qint64 mappedBytes = statm.readLine().split(' ').first().toLongLong() * ::getpagesize();
    // Text that is no number converts to 0, and the limit would then lie far below what the
    // process already uses.
    ASSERT_GT(mappedBytes, 0);
    // Soft and hard limit are equal. With only half the cap free on top of the present size, a
    // buffer as large as the cap cannot be allocated, while the small document fits easily.
    const rlimit limit {rlim_t(mappedBytes + UfDataIO::kMaxFileBytes / 2),
        rlim_t(mappedBytes + UfDataIO::kMaxFileBytes / 2)};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);

    bool balanced = false;
    const ProjectParseResult result
        = manager->importProject(path, ForeignProjectFormat::Invalid, {}, &balanced, QString());
    ASSERT_EQ(result.patterns.size(), 1);
    EXPECT_EQ(result.patterns.first()->name.toStdString(), "Uf");
}

TEST(ProjectParseResultTest, TemposAloneAreAResult)
{
    ProjectParseResult result;
    // With neither patterns nor tempos there is nothing to import.
    EXPECT_FALSE(result.isValid());
    result.tempos.append(std::make_shared<TempoInfo>(0, 90.0, false));
    EXPECT_TRUE(result.isValid());
}

} // namespace
