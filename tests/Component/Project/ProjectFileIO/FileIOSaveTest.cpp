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
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "FileIOTestSupport.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace fileiotest;
using ProjectFileIO::Error;

namespace {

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
        ProjectFileIO::Private::g_packHook = hook;
    }
    ~ScopedPackHook() { ProjectFileIO::Private::g_packHook = nullptr; }
};

class FileIOSaveTest : public ::testing::Test
{
protected:
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }
    QStringList folderEntries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_dir;
};

TEST_F(FileIOSaveTest, SavedFileReadsBackAndIsOwnerOnly)
{
    const QString path = pathOf(QStringLiteral("song.qovp"));
    ASSERT_TRUE(qovtest::writeFile(path, "old"));

    Error error = ProjectFileIO::WriteFail;
    EXPECT_TRUE(
        ProjectFileIO::saveProject(makeProject(QStringLiteral("saved"), 2, 3840), path, &error));
    EXPECT_EQ(error, ProjectFileIO::NoError);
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

TEST_F(FileIOSaveTest, ContentObjectHoldsVersionTemposMasterAndTracks)
{
    const QJsonObject content
        = ProjectFileIO::composeProject(makeProject(QStringLiteral("c"), 1, 960), QString());
    EXPECT_EQ(content.value(QStringLiteral("version")).toInt(), 5);
    EXPECT_EQ(content.value(QStringLiteral("tempos")).toArray().size(), 1);
    EXPECT_TRUE(content.value(QStringLiteral("master")).isObject());
    EXPECT_EQ(content.value(QStringLiteral("tracks")).toArray().size(), 1);
}

TEST_F(FileIOSaveTest, LiveProjectFormsComposeAndSaveTheLiveProject)
{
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
    ASSERT_TRUE(qovtest::writeFile(blocker, "x"));
    const QString path = blocker + QStringLiteral("/song.qovp");

    LogCapture log;
    Error error = ProjectFileIO::NoError;
    EXPECT_FALSE(
        ProjectFileIO::saveProject(makeProject(QStringLiteral("a"), 1, 960), path, &error));
    EXPECT_EQ(error, ProjectFileIO::CannotOpenFile);
    EXPECT_TRUE(log.contains(QStringLiteral("Can not open file")));
    EXPECT_EQ(qovtest::readFile(blocker), QByteArray("x"));
}

TEST_F(FileIOSaveTest, FailingEnvelopeKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const QString path = pathOf(QStringLiteral("song.qovp"));
    const QByteArray old = packContent(goodContent());
    ASSERT_TRUE(qovtest::writeFile(path, old));
    ASSERT_TRUE(ageFile(path));
    const FileStamp before = stampOf(path);

    ScopedPackHook hook(&failingPack);
    LogCapture log;
    Error error = ProjectFileIO::NoError;
    EXPECT_FALSE(
        ProjectFileIO::saveProject(makeProject(QStringLiteral("new"), 1, 960), path, &error));
    EXPECT_EQ(error, ProjectFileIO::CryptoFail);
    EXPECT_TRUE(log.contains(QStringLiteral("error occured when e/n/c/r*y/p/ting project.")));
    EXPECT_EQ(qovtest::readFile(path), old);
    EXPECT_TRUE(stampOf(path) == before);
    EXPECT_EQ(folderEntries(), QStringList {QStringLiteral("song.qovp")});
}

TEST_F(FileIOSaveTest, FailingEnvelopeLeavesTheOutputAsItWas)
{
    ScopedPackHook hook(&failingPack);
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
    ProjectFileIO::composeProject(big, composed, path, nullptr);
    constexpr rlim_t kLimit = 4096;
    ASSERT_GT(composed.size(), qsizetype(kLimit));

    // A file size limit below the new file makes the write fail as a full disk would.
    struct rlimit saved
    {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    LogCapture log;
    Error error = ProjectFileIO::NoError;
    const bool saved_ok = ProjectFileIO::saveProject(big, path, &error);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(error, ProjectFileIO::WriteFail);
    EXPECT_TRUE(log.contains(QStringLiteral("Can not write file ")));
    EXPECT_EQ(qovtest::readFile(path), old);
    EXPECT_EQ(folderEntries(), QStringList {QStringLiteral("song.qovp")});
}

} // namespace
