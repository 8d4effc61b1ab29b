/*
 * Checks FileManager's folder paths, listings, deletions, copies and permission repair against
 * real files. Tests build small trees under a work folder inside the temporary home, call the
 * static FileManager methods, then read back contents, modes and link texts, so that a result is
 * judged by the disk as well as by the returned bool. The data folder is kept apart from that work
 * folder, because several tests depend on it not existing until the call under test makes it.
 * Links are inspected without following them, since much of what is checked is that deleting or
 * copying a tree leaves a link's target alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <functional>
#include <unistd.h>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Platform/LaunchServices/UserTemporaryFolder.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using qovtest::modeOf;

using qovtest::readFile;
using qovtest::writeFile;

// The text is stored as given and never checked, so it may be relative or name nothing at all. The
// folder of linkPath must exist, and symlink fails if linkPath is already taken.
bool makeLink(const QString &linkText, const QString &linkPath)
{
    return ::symlink(
               QFile::encodeName(linkText).constData(), QFile::encodeName(linkPath).constData())
        == 0;
}

QString linkText(const QString &linkPath)
{
    char buffer[4096];
    // readlink adds no terminating zero, so the returned length must go with the buffer. A
    // failure, such as a path that is no link, gives a null string.
    const ssize_t n = ::readlink(QFile::encodeName(linkPath).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
}

// Every entry, hidden ones and links included, sorted case-sensitively.
QStringList allEntries(const QString &folder)
{
    // QDir::System is what makes Qt list links whose target is missing. With this order "B" comes
    // before "a.txt", and names starting with a dot come before both.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

bool existsOrIsLink(const QString &path)
{
    // exists() follows links and is false for a dangling one, so a link left behind by a failed
    // deletion would go unnoticed without the second test.
    return QFileInfo::exists(path) || isLink(path);
}

class FileManagerTest : public TempHomeTest
{
protected:
    // A work folder of its own, away from the data folder whose creation some tests watch.
    QString work(const QString &relative = QString()) const
    {
        // Only forms the path. Nothing is created here, so a test can also use it to name things
        // that must be missing.
        const QString root = m_home.home() + QStringLiteral("/work");
        return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    }
};

// One row of the path table: a getter and the place its result must have.
struct PathCase
{
    const char *operation;
    std::function<QString()> fn;
    const char *underData; // relative to the data folder; null: not in it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in PathCase's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.operation;
}

class FileManagerPathTest : public FileManagerTest, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(FileManagerPathTest, FormsPathInDataFolderWithoutCreatingIt)
{
    const PathCase &c = GetParam();
    // The slash is added only before a non-empty suffix: "TempDownloads/Params" gives the data
    // folder plus "/TempDownloads/Params", while an empty suffix gives the data folder without a
    // trailing slash.
    EXPECT_EQ(c.fn(), m_home.dataFolder() + (*c.underData ? "/" : "") + c.underData) << c.operation;
    // These getters must stay free of side effects. The check works because neither the fixture
    // nor the line above has made the data folder.
    EXPECT_FALSE(QFileInfo::exists(m_home.dataFolder())) << c.operation;
}

// Each row runs as a test of its own. A getter that creates its folder, as
// getTempProjectFolderPath does, cannot be listed here because the existence check would fail.
INSTANTIATE_TEST_SUITE_P(Table, FileManagerPathTest,
    ::testing::Values(PathCase {"engineer", &FileManager::getEngineerFolderPath, ""},
        PathCase {"userDefaults", &FileManager::getUserDefaultsFolderPath, "UserDefaults"},
        PathCase {"download", &FileManager::getTempDownloadFolderPath, "TempDownloads"},
        PathCase {"params", &FileManager::getTempComposeParamFolderPath, "TempDownloads/Params"},
        PathCase {"audios", &FileManager::getTempComposeAudioFolderPath, "TempDownloads/Audios"},
        PathCase {"crash", &FileManager::getCrashDumpFolderPath, "Crash"},
        PathCase {"user", &FileManager::getUserInfoFolderPath, "user"},
        PathCase {"log", &FileManager::getLogFolderPath, "log"},
        PathCase {"staging", &FileManager::getSensorsStagingPath, "staging"},
        PathCase {"analytics", &FileManager::getVisualAnalyticsPath, "VisualAnalytics"},
        PathCase {"clientSetUp", &FileManager::getClientSetUpFolderPath, "ClientSetUp"},
        PathCase {"export", &FileManager::getDefaultExportFolderPath, "export"}));

// The feedback's staging holds screenshots and a log: it lives in the user's private
// temporary folder, not the shared one.
TEST_F(FileManagerTest, TemporaryFoldersFollowTheSystemTemporaryLocation)
{
    EXPECT_EQ(FileManager::getSystemTempFolderPath(), m_home.tempDir());
    EXPECT_EQ(FileManager::getFeedbackFolderPath(), UserTemporaryFolder::path() + "/Feedback");
}

TEST_F(FileManagerTest, ResourceFolderIsBesideTheExecutableEvenWhenMissing)
{
    const QString bundle = QCoreApplication::applicationDirPath();
    EXPECT_EQ(FileManager::getAppBundleFolderPath(), bundle);
    // cleanPath removes the ".." by text alone, without looking at the disk, so the expected value
    // is the same whether or not the folder exists: "/x/bin/../Resources" becomes "/x/Resources".
    const QString expected = QDir::cleanPath(bundle + "/../Resources");
    EXPECT_EQ(FileManager::getAppResourceFolderPath(), expected);
    EXPECT_EQ(FileManager::getAppResourceFolderDir().absolutePath(), expected);
}

TEST_F(FileManagerTest, SingerLibraryPathFollowsTheSignedInUser)
{
    UserPlugin *users = UserPlugin::instance();
    ASSERT_NE(users, nullptr);
    // The plugin is a shared instance, so the test starts from a known signed-out state instead of
    // relying on what ran before.
    users->setUserDataModel(nullptr);
    EXPECT_EQ(FileManager::getUserSingerLibraryPath(), m_home.dataFolder() + "/user/library");

    auto *model = new UserDataModel;
    model->setUid(4711);
    users->setUserDataModel(model);
    // The uid becomes the last path component, here "4711".
    EXPECT_EQ(FileManager::getUserSingerLibraryPath(), m_home.dataFolder() + "/user/library/4711");

    // Signing out again shows that the path is worked out at each call, and keeps this user from
    // reaching later tests.
    users->setUserDataModel(nullptr);
    EXPECT_EQ(FileManager::getUserSingerLibraryPath(), m_home.dataFolder() + "/user/library");
}

TEST_F(FileManagerTest, TempProjectFolderIsCreatedOwnerOnlyOnce)
{
    // Capturing must begin before the first call, because the creation message is counted below.
    LogCapture log;
    const QString path = FileManager::getTempProjectFolderPath();
    EXPECT_EQ(path, m_home.dataFolder() + "/project");
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(modeOf(path), 0700u);
    // The data folder did not exist either, so it is made on the way and must be just as private
    // as the project folder.
    EXPECT_EQ(modeOf(m_home.dataFolder()), 0700u);
    EXPECT_EQ(FileManager::getTempProjectFolderPath(), path);
    // Two calls were made but one creation line is expected: the second call finds the folder and
    // returns the same path quietly.
    EXPECT_EQ(log.messages(QtInfoMsg).filter("create dir ok.").size(), 1);
}

TEST_F(FileManagerTest, MakeSureFolderExistsCreatesMissingParentsOwnerOnly)
{
    // Neither the data folder nor "user" exists yet, so a single call has to make three levels.
    const QString path = m_home.dataFolder() + "/user/image";
    LogCapture log;
    FileManager::makeSureFolderExists(path);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Each new level is checked, since a parent made with default permissions would stay open to
    // others even if the last folder were private.
    for (const QString &created : {m_home.dataFolder(), m_home.dataFolder() + "/user", path})
        EXPECT_EQ(modeOf(created), 0700u) << created.toStdString();
    // The home folder existed before and keeps its permissions.
    EXPECT_NE(modeOf(m_home.home()), 0u);
    const QStringList lines = log.messages(QtInfoMsg);
    // Three folders are made but two lines logged: the messages are per call and name the
    // requested path, not each parent.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].endsWith("makeSureFolderExists: " + path + " is not existed before. Creating..."));
    EXPECT_TRUE(lines[1].endsWith("makeSureFolderExists: " + path + " has been created."));
}

TEST_F(FileManagerTest, MakeSureFolderExistsLeavesExistingFolderAlone)
{
    QDir().mkpath(work("existing"));
    // Mode 0705 differs from the 0700 given to new folders, so any tightening of an existing
    // folder would show at the end.
    QFile::setPermissions(work("existing"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther);
    LogCapture log;
    FileManager::makeSureFolderExists(work("existing"));
    // A trailing slash names the same folder and must not lead to another creation or message.
    FileManager::makeSureFolderExists(work("existing") + "/");
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_EQ(modeOf(work("existing")), 0705u);
}

TEST_F(FileManagerTest, MakeSureFolderExistsUnderAFileDoesNotPretendSuccess)
{
    ASSERT_TRUE(writeFile(work("plain"), "x"));
    LogCapture log;
    // The method returns nothing, so the log is where a false success would show. Creation has to
    // fail because "plain" is a regular file and cannot hold a folder.
    FileManager::makeSureFolderExists(work("plain/sub"));
    EXPECT_FALSE(QFileInfo::exists(work("plain/sub")));
    EXPECT_FALSE(log.contains("has been created."));
    EXPECT_EQ(readFile(work("plain")), "x");
}

// Adds one shared tree, built so that each listing rule has an entry that would break it.
class FileManagerListTest : public FileManagerTest
{
protected:
    void SetUp() override
    {
        // "C" among lower-case names tells the two sort orders apart, and the folder "d.qovlog"
        // matches a file filter although it is no file.
        for (const char *folder : {"list/b", "list/C", "list/a", "list/.hidden", "list/d.qovlog"})
            QDir().mkpath(work(folder));
        // ".h.qovlog" would appear if hidden files were listed, and "b/inner.qovlog" if the search
        // went into subfolders.
        for (const char *file : {"list/x.qovlog", "list/w.qovlog", "list/z.txt", "list/.h.qovlog",
                 "list/b/inner.qovlog"})
            writeFile(work(file), "x");
    }
};

TEST_F(FileManagerListTest, GetDirsSortsCaseSensitivelyAndSkipsHidden)
{
    const QString folder = work("list");
    // Upper-case letters sort before lower-case ones here, so "C" comes ahead of "a".
    // getSubFoldersOfFolderPath orders the same tree a, b, C.
    EXPECT_EQ(FileManager::getDirs(folder),
        QStringList({folder + "/C", folder + "/a", folder + "/b", folder + "/d.qovlog"}));
    // The results must match exactly, so a trailing slash in the input may not turn into a double
    // slash in the paths.
    EXPECT_EQ(FileManager::getDirs(folder + "/"), FileManager::getDirs(folder));
    // Qt takes an empty path for the current folder, so an unguarded call would list wherever the
    // tests happen to run.
    EXPECT_TRUE(FileManager::getDirs("").isEmpty());
    EXPECT_TRUE(FileManager::getDirs(work("missing")).isEmpty());
}

TEST_F(FileManagerListTest, SubFoldersAreAbsoluteAndSortedIgnoringCase)
{
    const QString folder = work("list");
    EXPECT_EQ(FileManager::getSubFoldersOfFolderPath(folder),
        QStringList({folder + "/a", folder + "/b", folder + "/C", folder + "/d.qovlog"}));
    EXPECT_TRUE(FileManager::getSubFoldersOfFolderPath("").isEmpty());
    EXPECT_TRUE(FileManager::getSubFoldersOfFolderPath(work("missing")).isEmpty());
}

TEST_F(FileManagerListTest, FilteredFilesAreVisibleFilesOfThatFolderOnly)
{
    const QString folder = work("list");
    // Four other entries end in ".qovlog" or hold such a file, yet two are expected: the folder,
    // the hidden file and the nested file are left out.
    EXPECT_EQ(FileManager::getFilteredFilesOfFolderPath(folder, {"*.qovlog"}),
        QStringList({folder + "/w.qovlog", folder + "/x.qovlog"}));
    // A file needs to match just one pattern. The result is sorted by name, not by pattern:
    // "w.qovlog" comes first although the second pattern finds it.
    EXPECT_EQ(FileManager::getFilteredFilesOfFolderPath(folder, {"*.txt", "w.*"}),
        QStringList({folder + "/w.qovlog", folder + "/z.txt"}));
    // QDir reads an empty filter list as "no filtering", whereas this method must return nothing
    // for it.
    EXPECT_TRUE(FileManager::getFilteredFilesOfFolderPath(folder, {}).isEmpty());
    EXPECT_TRUE(FileManager::getFilteredFilesOfFolderPath("", {"*"}).isEmpty());
    EXPECT_TRUE(FileManager::getFilteredFilesOfFolderPath(work("missing"), {"*"}).isEmpty());
}

TEST_F(FileManagerTest, DeleteFileOrFolderReportsWhatHappened)
{
    ASSERT_TRUE(writeFile(work("file.txt"), "x"));
    ASSERT_TRUE(writeFile(work("tree/sub/.hidden"), "x"));
    ASSERT_TRUE(writeFile(work("tree/visible"), "x"));

    EXPECT_FALSE(FileManager::deleteFileOrFolder(""));
    // A missing path counts as a failure here, while deleteDir reports success for one.
    EXPECT_FALSE(FileManager::deleteFileOrFolder(work("missing")));
    EXPECT_TRUE(FileManager::deleteFileOrFolder(work("file.txt")));
    EXPECT_FALSE(existsOrIsLink(work("file.txt")));
    // The hidden file in "tree/sub" goes too. deleteDir differs: it keeps hidden entries and
    // returns false.
    EXPECT_TRUE(FileManager::deleteFileOrFolder(work("tree")));
    EXPECT_FALSE(existsOrIsLink(work("tree")));
}

TEST_F(FileManagerTest, DeleteFileOrFolderRemovesLinksNotTheirTargets)
{
    ASSERT_TRUE(writeFile(work("target/keep.txt"), "kept"));
    ASSERT_TRUE(makeLink(work("target"), work("link")));
    ASSERT_TRUE(makeLink(work("target"), work("link2")));
    ASSERT_TRUE(makeLink(work("nowhere"), work("dangling")));

    EXPECT_TRUE(FileManager::deleteFileOrFolder(work("link")));
    // With a trailing slash the system resolves the link to its folder, so the slash must be
    // dropped first or the target would be the thing deleted.
    EXPECT_TRUE(FileManager::deleteFileOrFolder(work("link2") + "/"));
    // An existence test follows the link and finds nothing, so the link itself must be looked for,
    // or this would be reported as missing.
    EXPECT_TRUE(FileManager::deleteFileOrFolder(work("dangling")));
    for (const char *gone : {"link", "link2", "dangling"})
        EXPECT_FALSE(existsOrIsLink(work(gone))) << gone;
    EXPECT_EQ(readFile(work("target/keep.txt")), "kept");
}

TEST_F(FileManagerTest, DeleteFileOrFolderReportsAFailedRemoval)
{
    // Root may remove files whatever the folder's mode, so the failure cannot be provoked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    ASSERT_TRUE(writeFile(work("locked/file.txt"), "x"));
    // Removing an entry needs write permission on the folder holding it, not on the file. Read and
    // execute stay, so the entry can still be seen.
    QFile::setPermissions(work("locked"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(FileManager::deleteFileOrFolder(work("locked/file.txt")));
    EXPECT_FALSE(FileManager::deleteFileOrFolder(work("locked")));
    // Write permission comes back so that a later cleanup can remove the file.
    QFile::setPermissions(work("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo::exists(work("locked/file.txt")));
}

TEST_F(FileManagerTest, DeleteDirGuardsItsInput)
{
    ASSERT_TRUE(writeFile(work("plain.txt"), "x"));
    EXPECT_FALSE(FileManager::deleteDir(""));
    // Nothing to delete is a success: the folder is already gone. Empty input, by contrast, is
    // refused.
    EXPECT_TRUE(FileManager::deleteDir(work("missing")));
    // A file is not a folder: left alone.
    EXPECT_FALSE(FileManager::deleteDir(work("plain.txt")));
    EXPECT_EQ(readFile(work("plain.txt")), "x");
}

TEST_F(FileManagerTest, DeleteDirRemovesNestedTreeAndBrokenLinks)
{
    ASSERT_TRUE(writeFile(work("tree/a/b/c.txt"), "x"));
    ASSERT_TRUE(writeFile(work("tree/d.txt"), "x"));
    // Placed two levels down, so the broken link has to be handled in the recursion. If it were
    // skipped, its folder would not be empty and could not be removed.
    ASSERT_TRUE(makeLink(work("nowhere"), work("tree/a/dangling")));
    EXPECT_TRUE(FileManager::deleteDir(work("tree")));
    EXPECT_FALSE(existsOrIsLink(work("tree")));
}

TEST_F(FileManagerTest, DeleteDirLeavesHiddenEntriesAndSaysSo)
{
    ASSERT_TRUE(writeFile(work("tree/.hidden"), "secret"));
    ASSERT_TRUE(writeFile(work("tree/visible.txt"), "x"));
    ASSERT_TRUE(writeFile(work("tree/sub/visible.txt"), "x"));
    // The visible file and "sub" are removed, but ".hidden" keeps the folder from being empty, so
    // the folder stays and the result is false.
    EXPECT_FALSE(FileManager::deleteDir(work("tree")));
    EXPECT_EQ(readFile(work("tree/.hidden")), "secret");
    EXPECT_EQ(allEntries(work("tree")), QStringList({".hidden"}));
}

TEST_F(FileManagerTest, DeleteDirNeverFollowsLinks)
{
    ASSERT_TRUE(writeFile(work("other/keep.txt"), "kept"));
    ASSERT_TRUE(writeFile(work("tree/file.txt"), "x"));
    // Two cases: a link met inside the tree, and below it a link passed as the argument itself. In
    // both the link goes and "other" stays.
    ASSERT_TRUE(makeLink(work("other"), work("tree/link")));
    ASSERT_TRUE(makeLink(work("other"), work("alias")));

    EXPECT_TRUE(FileManager::deleteDir(work("tree")));
    EXPECT_FALSE(existsOrIsLink(work("tree")));
    EXPECT_TRUE(FileManager::deleteDir(work("alias")));
    EXPECT_FALSE(existsOrIsLink(work("alias")));
    EXPECT_EQ(readFile(work("other/keep.txt")), "kept");
}

TEST_F(FileManagerTest, CopyDirFilesRejectsBadInputAndCreatesNothing)
{
    ASSERT_TRUE(writeFile(work("src/a.txt"), "a"));
    EXPECT_FALSE(FileManager::copyDirFiles("", work("dst")));
    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), ""));
    EXPECT_FALSE(FileManager::copyDirFiles(work("missing"), work("dst")));
    // Only the last folder of the target may be missing. Its parent must exist, so "no" is not
    // created on the way.
    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), work("no/parent/dst")));
    EXPECT_FALSE(QFileInfo::exists(work("dst")));
    EXPECT_FALSE(QFileInfo::exists(work("no")));
}

TEST_F(FileManagerTest, CopyDirFilesIntoItselfStopsAtOnce)
{
    ASSERT_TRUE(writeFile(work("src/a.txt"), "a"));
    // "alias" leads to "src" under another name. Comparing the paths as text would miss the
    // overlap, so they have to be resolved first.
    ASSERT_TRUE(makeLink(work("src"), work("alias")));
    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), work("src")));
    // A target inside the source would otherwise become part of what is being copied.
    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), work("src/inner")));
    EXPECT_FALSE(FileManager::copyDirFiles(work("alias"), work("src/inner")));
    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), work("alias/inner")));
    // The refusal comes before any write: not even "inner" was made.
    EXPECT_EQ(allEntries(work("src")), QStringList({"a.txt"}));
}

TEST_F(FileManagerTest, CopyDirFilesMergesIntoExistingTarget)
{
    ASSERT_TRUE(writeFile(work("src/same.txt"), "new"));
    ASSERT_TRUE(writeFile(work("src/.hidden"), "h"));
    ASSERT_TRUE(writeFile(work("src/.config/settings"), "s"));
    ASSERT_TRUE(writeFile(work("src/sub/deep/leaf.txt"), "leaf"));
    ASSERT_TRUE(writeFile(work("src/tool.sh"), "#!/bin/sh\n"));
    // Mode 0750 is neither the private file mode nor a usual default, so finding it on the copy
    // shows that the permissions were carried over.
    QFile::setPermissions(work("src/tool.sh"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup);
    ASSERT_TRUE(writeFile(work("dst/same.txt"), "old"));
    ASSERT_TRUE(writeFile(work("dst/only-target.txt"), "stays"));

    // Merging replaces files of the same name, adds missing ones, hidden entries included, and
    // leaves files known only to the target alone.
    EXPECT_TRUE(FileManager::copyDirFiles(work("src"), work("dst")));
    EXPECT_EQ(readFile(work("dst/same.txt")), "new");
    EXPECT_EQ(readFile(work("dst/only-target.txt")), "stays");
    EXPECT_EQ(readFile(work("dst/.hidden")), "h");
    EXPECT_EQ(readFile(work("dst/.config/settings")), "s");
    EXPECT_EQ(readFile(work("dst/sub/deep/leaf.txt")), "leaf");
    EXPECT_EQ(modeOf(work("dst/tool.sh")), 0750u);
    // A folder new to the target is made owner-only.
    EXPECT_EQ(modeOf(work("dst/sub")), 0700u);
    // No temporary files are left beside the copies.
    EXPECT_EQ(allEntries(work("dst")),
        QStringList({".config", ".hidden", "only-target.txt", "same.txt", "sub", "tool.sh"}));
}

TEST_F(FileManagerTest, CopyDirFilesCreatesMissingTargetOwnerOnly)
{
    ASSERT_TRUE(writeFile(work("src/a.txt"), "a"));
    // The missing target is created because its parent exists, and the trailing slash does not
    // matter.
    EXPECT_TRUE(FileManager::copyDirFiles(work("src"), work("dst/")));
    EXPECT_EQ(modeOf(work("dst")), 0700u);
    EXPECT_EQ(readFile(work("dst/a.txt")), "a");
}

TEST_F(FileManagerTest, CopyDirFilesCopiesLinksAsLinks)
{
    ASSERT_TRUE(writeFile(work("outside/big.bin"), "outside"));
    ASSERT_TRUE(writeFile(work("src/real/file.txt"), "r"));
    ASSERT_TRUE(makeLink(work("outside"), work("src/absolute")));
    ASSERT_TRUE(makeLink("real/file.txt", work("src/relative")));
    // This link points back up to "src". A copy that followed it would descend into the same
    // folders again and again.
    ASSERT_TRUE(makeLink("..", work("src/real/up")));
    ASSERT_TRUE(makeLink("nowhere", work("src/dangling")));

    EXPECT_TRUE(FileManager::copyDirFiles(work("src"), work("dst")));
    // The text must survive unchanged, so an absolute link still points outside the copy and the
    // content of "outside" is not duplicated.
    EXPECT_EQ(linkText(work("dst/absolute")), work("outside"));
    EXPECT_EQ(linkText(work("dst/relative")), "real/file.txt");
    // Being relative, the copied link now resolves inside "dst" and reaches the copied file.
    EXPECT_EQ(readFile(work("dst/relative")), "r");
    EXPECT_EQ(linkText(work("dst/real/up")), "..");
    EXPECT_EQ(linkText(work("dst/dangling")), "nowhere");
}

TEST_F(FileManagerTest, CopyDirFilesReplacesTargetLinksInsteadOfWritingThroughThem)
{
    ASSERT_TRUE(writeFile(work("outside.txt"), "outside"));
    ASSERT_TRUE(writeFile(work("src/name.txt"), "copied"));
    QDir().mkpath(work("dst"));
    // Opening this name for writing would follow the link and overwrite "outside.txt", so the copy
    // has to replace the link itself.
    ASSERT_TRUE(makeLink(work("outside.txt"), work("dst/name.txt")));

    EXPECT_TRUE(FileManager::copyDirFiles(work("src"), work("dst")));
    EXPECT_FALSE(isLink(work("dst/name.txt")));
    EXPECT_EQ(readFile(work("dst/name.txt")), "copied");
    EXPECT_EQ(readFile(work("outside.txt")), "outside");
}

TEST_F(FileManagerTest, CopyDirFilesStopsAtFirstFailureKeepingWhatWasCopied)
{
    // The names fix the point of failure. Entries are taken ignoring case, as a.txt, B, c.txt, so
    // "B" fails after one copy and before the other. A case-sensitive order would start with "B"
    // and leave "a.txt" uncopied.
    ASSERT_TRUE(writeFile(work("src/a.txt"), "a"));
    ASSERT_TRUE(writeFile(work("src/B"), "file in the source"));
    ASSERT_TRUE(writeFile(work("src/c.txt"), "c"));
    // A folder stands where the source has a file: it cannot be replaced by one.
    ASSERT_TRUE(writeFile(work("dst/B/keep.txt"), "kept"));

    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), work("dst")));
    EXPECT_EQ(readFile(work("dst/a.txt")), "a");
    EXPECT_EQ(readFile(work("dst/B/keep.txt")), "kept");
    EXPECT_FALSE(QFileInfo::exists(work("dst/c.txt")));
    // This listing is case-sensitive, hence "B" first. It also shows that no partial copy remains.
    EXPECT_EQ(allEntries(work("dst")), QStringList({"B", "a.txt"}));
}

TEST_F(FileManagerTest, CopyDirFilesKeepsTheOldTargetFileWhenACopyFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    ASSERT_TRUE(writeFile(work("src/name.txt"), "unreadable"));
    // No permission bits at all, so the source can be listed but not opened by its owner.
    QFile::setPermissions(work("src/name.txt"), QFileDevice::Permissions());
    ASSERT_TRUE(writeFile(work("dst/name.txt"), "old"));

    EXPECT_FALSE(FileManager::copyDirFiles(work("src"), work("dst")));
    // The old file may be replaced only once the new content is complete. Removing it first would
    // lose it here.
    EXPECT_EQ(readFile(work("dst/name.txt")), "old");
    EXPECT_EQ(allEntries(work("dst")), QStringList({"name.txt"}));
}

TEST_F(FileManagerTest, FileModifyTimeIsSixtyFourBitSeconds)
{
    ASSERT_TRUE(writeFile(work("late.txt"), "x"));
    // Past 2038, beyond a signed 32-bit count of seconds.
    const qint64 seconds = 4102444800; // 2100-01-01 00:00:00 UTC
    QFile file(work("late.txt"));
    // setFileTime works on an open file only.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()),
        QFileDevice::FileModificationTime));
    file.close();
    // Cut to a signed 32-bit value, 4102444800 would come back as -192522496.
    EXPECT_EQ(FileManager::getFileModifyTime(work("late.txt")), seconds);
    // Zero stands for "no time available", so callers cannot tell it from a file dated exactly at
    // the epoch.
    EXPECT_EQ(FileManager::getFileModifyTime(""), 0);
    EXPECT_EQ(FileManager::getFileModifyTime(work("missing")), 0);
}

TEST_F(FileManagerTest, DeleteFilterFileRemovesBySuffixKeepingMarkedFiles)
{
    // Each name tests one rule: plain match, kept mark, suffix in capitals, other suffix, hidden
    // file, and a folder with a matching name.
    for (const char *name : {"old.qovlog", "current_keep.qovlog", "UPPER.QOVLOG", "note.txt",
             ".hidden.qovlog", "sub.qovlog/inner.qovlog"})
        ASSERT_TRUE(writeFile(work(QStringLiteral("logs/") + name), "x"));

    // Every name ends with an empty suffix, so this must be treated as "delete nothing" rather
    // than "delete all".
    FileManager::deleteFilterFile(work("logs"), "_keep", "");
    FileManager::deleteFilterFile("", "_keep", ".qovlog");
    // This is the one file the full call below removes, so its survival shows that both incomplete
    // calls did nothing.
    EXPECT_TRUE(QFileInfo::exists(work("logs/old.qovlog")));

    FileManager::deleteFilterFile(work("logs"), "_keep", ".qovlog");
    // Only "old.qovlog" is gone. The mark saves "current_keep.qovlog", and the suffix is compared
    // with its case, which saves "UPPER.QOVLOG".
    EXPECT_EQ(allEntries(work("logs")),
        QStringList(
            {".hidden.qovlog", "UPPER.QOVLOG", "current_keep.qovlog", "note.txt", "sub.qovlog"}));
    EXPECT_TRUE(QFileInfo::exists(work("logs/sub.qovlog/inner.qovlog")));
}

} // namespace

namespace {

TEST_F(FileManagerTest, SecurePrivateFoldersTightensOursAndReportsTheirs)
{
    // Left wide open by an earlier program or by hand.
    const QString data = m_home.dataFolder();
    const QString settings = FileManager::getUserDefaultsFolderPath();
    const QString params = FileManager::getTempComposeParamFolderPath();
    for (const QString &folder : {data, settings, params, FileManager::getLogFolderPath()}) {
        // For the params folder this also makes "TempDownloads", which is never opened up by hand
        // and is checked separately below.
        QDir().mkpath(folder);
        // Qt keeps one hexadecimal digit each for owner, user, group and others, so 0x7777 means
        // mode 0777.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    }
    // A control outside the data folder: it is just as open and must stay so.
    const QString elsewhere = work("elsewhere");
    QDir().mkpath(elsewhere);
    QFile::setPermissions(elsewhere, QFileDevice::Permissions(0x7777));

    EXPECT_TRUE(FileManager::securePrivateFolders());
    for (const QString &folder : {data, settings, params, FileManager::getLogFolderPath()})
        EXPECT_EQ(modeOf(folder), 0700u) << qPrintable(folder);
    EXPECT_EQ(modeOf(FileManager::getTempDownloadFolderPath()), 0700u) << "a parent made by mkpath";
    // The crash folder was never made. Securing skips a missing folder and still returns true.
    EXPECT_FALSE(QFileInfo::exists(FileManager::getCrashDumpFolderPath())) << "nothing is made";
    EXPECT_EQ(modeOf(elsewhere), 0777u) << "only the data folder's own folders";

    if (::getuid() != 0)
        return; // only root can give a folder to another user
    ASSERT_EQ(::chown(QFile::encodeName(settings).constData(), 4242, 4242), 0);
    // The first call had set this folder to 0700, so it is opened again to give the second call
    // something to tighten.
    QFile::setPermissions(settings, QFileDevice::Permissions(0x7777));
    LogCapture log;
    // Root could change the mode, so 0777 afterwards shows that a folder owned by someone else is
    // deliberately left alone. It is reported by the false result and by its path in the log.
    EXPECT_FALSE(FileManager::securePrivateFolders());
    EXPECT_EQ(modeOf(settings), 0777u);
    EXPECT_TRUE(log.contains(settings));
}

} // namespace
