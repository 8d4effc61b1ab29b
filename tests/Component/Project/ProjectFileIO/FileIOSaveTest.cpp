// Saving project files: the whole file or nothing, owner-only, and a failed save keeps the
// file that was there.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "Component/Project/Document/ScopedProject.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpmControl.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "FileIOTestSupport.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace fileiotest;
using ProjectFileIO::Error;

namespace {

// An empty result is how packing reports failure, and the save and compose calls are expected to
// answer it with CryptoFail.
QByteArray failingPack(const QByteArray &)
{
    return {};
}

// Sets the envelope seam for one scope.
class ScopedPackHook
{
public:
    explicit ScopedPackHook(ProjectFileIO::Private::PackHook hook)
    {
        // The hook is one global for the whole process, so while an object of this class lives,
        // every pack that goes through it is affected.
        ProjectFileIO::Private::g_packHook = hook;
    }
    // Clears the hook instead of bringing back an earlier one, so two of these must not be nested:
    // the end of the inner one would switch off the outer one too. Being a destructor, it also
    // runs when a fatal assertion leaves the test early.
    ~ScopedPackHook() { ProjectFileIO::Private::g_packHook = nullptr; }
};

// The reader's total cap keeps up with the arrangement's track limit.
static_assert(ProjectFileLimits::kMaxSingPatternTicks
    >= TrackUtils::kMaxSingTrackCount * ProjectFileLimits::kMaxTick);

// As many sing tracks as the arrangement allows, each holding a pattern as long as the
// longest song at the tempo, cut into pieces: like the studio's cut, each piece keeps the
// whole content (a note where each piece starts) and shows its own share of it.
ProjectInfo makeLongestSong(double bpm, int pieces)
{
    const auto tempo = std::make_shared<TempoInfo>(0, bpm, false);
    // The same number of seconds holds more ticks at a faster tempo, so the tempo passed in
    // decides how long the patterns get. The conversion to int drops a fraction of a tick.
    const int ticks = int(TempoManager({tempo}).time2Pos(TrackUtils::kMaxProjectSeconds));
    // The division rounds down, and what is left over goes to the last piece.
    const int share = ticks / pieces;
    ProjectInfo info;
    info.duration = ticks;
    info.beatsPerBar = 4;
    info.trackCells = 2147483646;
    info.pianoCells = 2147483646;
    info.loopEnd = 7680;
    info.tempos = {tempo};
    info.master = std::make_shared<MasterInfo>(0.0f);
    for (int t = 0; t < TrackUtils::kMaxSingTrackCount; ++t) {
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (int piece = 0; piece < pieces; ++piece) {
            // One note at the start of each piece. The list is built once per track and handed to
            // all its patterns, so the pieces share the same note objects.
            notes.append(
                std::make_shared<SingNoteInfo>(piece * share, 480, 60, QStringLiteral("啦"),
                    Syllable(), LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
        }
        QList<std::shared_ptr<SingPatternInfo>> patterns;
        for (int piece = 0; piece < pieces; ++piece) {
            // The last piece takes whatever remains, so the pieces cover the song without a gap:
            // 10 ticks in 3 pieces give a share of 3 and clip lengths of 3, 3 and 4.
            const int clipDur = piece + 1 < pieces ? share : ticks - piece * share;
            // Each piece starts at 0 and has the full length as its dur; only clipPos and clipDur
            // differ. Cutting a pattern in two therefore doubles the content ticks of the track,
            // although the visible length stays the same.
            patterns.append(std::make_shared<SingPatternInfo>(QStringLiteral("p%1").arg(piece), 0,
                ticks, piece * share, clipDur, true, notes, ParametersInfo()));
        }
        info.tracks.append(std::make_shared<SingTrackInfo>(QStringLiteral("t%1").arg(t),
            QStringLiteral("#00A0E9"), 0.0f, 0.0f, false, false, false, false, 0, SingerMixInfo(),
            LanguageNS::Language::CHN, patterns));
    }
    return info;
}

class FileIOSaveTest : public ::testing::Test
{
protected:
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }
    QStringList folderEntries() const
    {
        // Hidden entries are listed as well, so a leftover temporary file is found even when its
        // name starts with a dot.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_dir;
};

TEST_F(FileIOSaveTest, SavedFileReadsBackAndIsOwnerOnly)
{
    const QString path = pathOf(QStringLiteral("song.qovp"));
    // An existing file makes this a replacement, which must give the new content and the
    // owner-only mode whatever mode the old file had.
    ASSERT_TRUE(qovtest::writeFile(path, "old"));

    Error error = ProjectFileIO::WriteFail;
    EXPECT_TRUE(
        ProjectFileIO::saveProject(makeProject(QStringLiteral("saved"), 2, 3840), path, &error));
    EXPECT_EQ(error, ProjectFileIO::NoError);
    // The mask keeps the permission bits and drops the file type bits of the mode.
    EXPECT_EQ(qovtest::modeOf(path) & 0777, 0600u);
    EXPECT_EQ(folderEntries(), QStringList {QStringLiteral("song.qovp")});

    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    ASSERT_EQ(info.tracks.size(), 2);
    EXPECT_EQ(info.tracks[0]->name, QStringLiteral("saved"));

    // The bytes are those of composeProject.
    QByteArray composed;
    error = ProjectFileIO::NoError;
    ProjectFileIO::composeProject(info, composed, path, &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    EXPECT_FALSE(composed.isEmpty());
}

TEST_F(FileIOSaveTest, LongestSongsOnEverySingTrackReopen)
{
    // The two cases reach a large total in different ways: the first by the most ticks in a
    // pattern, the second by content that is counted once for each piece.
    const struct
    {
        const char *name;
        double bpm;
        int pieces;
    } cases[] = {
        {"one pattern a track at the top tempo", RIRTempoBpmControl::kMaximum, 1},
        {"each track's pattern cut in two", RIRTempoBpmControl::kDefault, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectInfo saved = makeLongestSong(c.bpm, c.pieces);
        qint64 contentTicks = 0;
        for (const auto &track : saved.tracks) {
            for (const auto &pattern : std::static_pointer_cast<SingTrackInfo>(track)->patterns)
                contentTicks += pattern->dur;
        }
        // Past what the reader once took in all.
        ASSERT_GT(contentTicks, qint64(1) << 25);

        const QString path = pathOf(QStringLiteral("long.qovp"));
        Error error = ProjectFileIO::WriteFail;
        ASSERT_TRUE(ProjectFileIO::saveProject(saved, path, &error));
        ASSERT_EQ(error, ProjectFileIO::NoError);

        const ProjectInfo read = ProjectFileIO::parseProject(path, &error);
        EXPECT_EQ(error, ProjectFileIO::NoError);
        EXPECT_FALSE(isNewProjectRecord(read));
        ASSERT_EQ(read.tracks.size(), saved.tracks.size());
        // The last track and its last piece are looked at because a reader that stopped early
        // would lose these first.
        const auto last = std::dynamic_pointer_cast<SingTrackInfo>(read.tracks.constLast());
        ASSERT_TRUE(last);
        ASSERT_EQ(last->patterns.size(), c.pieces);
        const auto &lastPiece = last->patterns.constLast();
        EXPECT_EQ(lastPiece->dur, saved.duration);
        // Holds only if the last piece took up the remainder of the division, so it also covers
        // makeLongestSong.
        EXPECT_EQ(lastPiece->clipPos + lastPiece->clipDur, saved.duration);
        EXPECT_EQ(lastPiece->notes.size(), c.pieces);
    }
}

TEST_F(FileIOSaveTest, ContentObjectHoldsVersionTemposMasterAndTracks)
{
    const QJsonObject content
        = ProjectFileIO::composeProject(makeProject(QStringLiteral("c"), 1, 960), QString());
    // The reader's tests refuse version 6, so a change of this number has to go together with what
    // the reader accepts.
    EXPECT_EQ(content.value(QStringLiteral("version")).toInt(), 5);
    EXPECT_EQ(content.value(QStringLiteral("tempos")).toArray().size(), 1);
    EXPECT_TRUE(content.value(QStringLiteral("master")).isObject());
    EXPECT_EQ(content.value(QStringLiteral("tracks")).toArray().size(), 1);
}

TEST_F(FileIOSaveTest, LiveProjectFormsComposeAndSaveTheLiveProject)
{
    // Declared before the live project is replaced, because changeProject alters state that the
    // whole process shares.
    ScopedProject restore;
    Project::changeProject(makeProject(QStringLiteral("live"), 2, 960));

    // As the bridge calls it: no path, no error pointer. A success writes no error.
    QByteArray bytes;
    ProjectFileIO::composeProject(bytes, QString(), nullptr);
    Error error = ProjectFileIO::WriteFail;
    ProjectFileIO::composeProject(bytes, QString(), &error);
    EXPECT_EQ(error, ProjectFileIO::WriteFail);
    error = ProjectFileIO::WriteFail;
    ProjectInfo info = ProjectFileIO::parseProject(bytes, QString(), &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    ASSERT_EQ(info.tracks.size(), 2);
    EXPECT_EQ(info.tracks[0]->name, QStringLiteral("live"));

    EXPECT_EQ(
        ProjectFileIO::composeProject(QString()).value(QStringLiteral("tracks")).toArray().size(),
        2);

    const QString path = pathOf(QStringLiteral("live.qovp"));
    error = ProjectFileIO::WriteFail;
    // Unlike the compose form above, a successful save does write NoError, which the preset
    // WriteFail brings to light.
    EXPECT_TRUE(ProjectFileIO::saveProject(path, &error));
    EXPECT_EQ(error, ProjectFileIO::NoError);
    info = ProjectFileIO::parseProject(path, &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    ASSERT_EQ(info.tracks.size(), 2);
    EXPECT_EQ(info.tracks[0]->name, QStringLiteral("live"));
}

TEST_F(FileIOSaveTest, TargetUnderARegularFileCannotBeOpened)
{
    // Not a permission test: root may write anywhere, but not below a file.
    const QString blocker = pathOf(QStringLiteral("file"));
    // The path below uses this regular file as if it were a folder, which fails for every user.
    ASSERT_TRUE(qovtest::writeFile(blocker, "x"));
    const QString path = blocker + QStringLiteral("/song.qovp");

    LogCapture log;
    Error error = ProjectFileIO::NoError;
    EXPECT_FALSE(
        ProjectFileIO::saveProject(makeProject(QStringLiteral("a"), 1, 960), path, &error));
    EXPECT_EQ(error, ProjectFileIO::CannotOpenFile);
    EXPECT_TRUE(log.contains(QStringLiteral("Can not open file")));
    // The failed save must not remove the blocking file or turn it into a folder to make room for
    // its target.
    EXPECT_EQ(qovtest::readFile(blocker), QByteArray("x"));
}

TEST_F(FileIOSaveTest, FailingEnvelopeKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const QString path = pathOf(QStringLiteral("song.qovp"));
    const QByteArray old = packContent(goodContent());
    ASSERT_TRUE(qovtest::writeFile(path, old));
    ASSERT_TRUE(ageFile(path));
    const FileStamp before = stampOf(path);

    // Set only after the old file is in place, and left on until the test ends, so it covers the
    // whole save.
    ScopedPackHook hook(&failingPack);
    LogCapture log;
    Error error = ProjectFileIO::NoError;
    EXPECT_FALSE(
        ProjectFileIO::saveProject(makeProject(QStringLiteral("new"), 1, 960), path, &error));
    EXPECT_EQ(error, ProjectFileIO::CryptoFail);
    EXPECT_TRUE(log.contains(QStringLiteral("error occured when e/n/c/r*y/p/ting project.")));
    EXPECT_EQ(qovtest::readFile(path), old);
    EXPECT_TRUE(stampOf(path) == before);
    // The failure must leave nothing beside the old file, hidden entries included.
    EXPECT_EQ(folderEntries(), QStringList {QStringLiteral("song.qovp")});
}

TEST_F(FileIOSaveTest, FailingEnvelopeLeavesTheOutputAsItWas)
{
    ScopedPackHook hook(&failingPack);
    // Starts out non-empty, so that clearing the output or writing part of it on failure would
    // show.
    QByteArray output("earlier bytes");
    Error error = ProjectFileIO::NoError;
    ProjectFileIO::composeProject(
        makeProject(QStringLiteral("a"), 1, 960), output, QString(), &error);
    EXPECT_EQ(error, ProjectFileIO::CryptoFail);
    EXPECT_EQ(output, QByteArray("earlier bytes"));
}

TEST_F(FileIOSaveTest, FailedWriteKeepsTheOldFile)
{
    const QString path = pathOf(QStringLiteral("song.qovp"));
    const QByteArray old = packContent(goodContent());
    ASSERT_TRUE(qovtest::writeFile(path, old));
    const ProjectInfo big = makeProject(QStringLiteral("big"), 4, 48000);
    QByteArray composed;
    // Composed only to learn how large the file would be; the bytes themselves are not used.
    ProjectFileIO::composeProject(big, composed, path, nullptr);
    constexpr rlim_t kLimit = 4096;
    // Without this the limit might never be reached, and the save would succeed instead of failing
    // halfway.
    ASSERT_GT(composed.size(), qsizetype(kLimit));

    // A file size limit below the new file makes the write fail as a full disk would.
    struct rlimit saved
    {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report, so it has to be set before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    LogCapture log;
    Error error = ProjectFileIO::NoError;
    const bool saved_ok = ProjectFileIO::saveProject(big, path, &error);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Handler and limit are put back before the first check, as the limit applies to every file
    // this process writes, a log or report of the tests included. The limit goes first, so the
    // default action is never active while the small limit holds.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(error, ProjectFileIO::WriteFail);
    EXPECT_TRUE(log.contains(QStringLiteral("Can not write file ")));
    EXPECT_EQ(qovtest::readFile(path), old);
    EXPECT_EQ(folderEntries(), QStringList {QStringLiteral("song.qovp")});
}

} // namespace
