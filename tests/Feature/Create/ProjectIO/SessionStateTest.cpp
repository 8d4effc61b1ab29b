// What the project session knows about where its project lives: the temporary project, the
// project-folder test, the path states and what construction clears.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "SessionTestSupport.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using sessiontest::makeProjectFolder;
using sessiontest::ScopedCurrentFolder;

namespace {

const QString kTempName = QStringLiteral("临时工程文件.qovp");

class SessionStateTest : public sessiontest::SessionTest
{
protected:
    QString tempFolder() const { return QDir(m_home.dataFolder()).filePath("project"); }
};

TEST_F(SessionStateTest, FreshSessionIsTheTemporaryProjectInTheDataFolder)
{
    const QString expected = QDir(tempFolder()).filePath(kTempName);
    EXPECT_EQ(io()->tempProjectPath(), expected);
    EXPECT_EQ(io()->exactProjectPath(), expected);
    EXPECT_EQ(io()->getExtactProjectFolderPath(), tempFolder());
    EXPECT_TRUE(QFileInfo(tempFolder()).isDir());
    EXPECT_TRUE(io()->isTempProject());
    EXPECT_FALSE(io()->hasLoadedProject());
    EXPECT_TRUE(io()->projectPath().isEmpty());
    EXPECT_TRUE(io()->projectName().isEmpty());
    EXPECT_TRUE(io()->projectDirPath().isEmpty());
    EXPECT_FALSE(io()->isNewProject());
    EXPECT_FALSE(io()->isPluginProject());
    EXPECT_FALSE(io()->isRecoverMode());
    ASSERT_NE(io()->autoSaveTimer(), nullptr);
    EXPECT_FALSE(io()->autoSaveTimer()->isActive());
    EXPECT_EQ(io()->lastAutoSaveUndoIndex(), -1);
    EXPECT_FALSE(io()->hasAutosaveRecoverChecked());
}

// Only a direct subfolder whose name up to the first dot is exactly "autosave" makes a
// project folder.
TEST_F(SessionStateTest, ProjectFolderTestLooksAtDirectSubfoldersOnly)
{
    const QString root = inHome("Songs");
    const auto makeDir
        = [&](const QString &relative) { QDir().mkpath(QDir(root).filePath(relative)); };
    const struct
    {
        const char *folder;
        const char *inside; // what the folder holds besides "Song.qovp"
        bool isProjectFolder;
    } cases[] = {
        {"plain", "autosave/", true},
        {"dotted", "autosave.old/", true},
        {"twoDots", "autosave.a.b/", true},
        {"capital", "Autosave/", false},
        {"fileOnly", "autosave", false},
        {"deeper", "sub/autosave/", false},
        {"prefixed", "my_autosave/", false},
        {"longer", "autosaves/", false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QDir(root).filePath(QLatin1String(c.folder));
        QDir().mkpath(folder);
        const QString inside = QLatin1String(c.inside);
        if (inside.endsWith(QLatin1Char('/'))) {
            makeDir(QLatin1String(c.folder) + QLatin1Char('/') + inside);
        } else if (!inside.isEmpty()) {
            ASSERT_TRUE(qovtest::writeFile(QDir(folder).filePath(inside), "not a folder"));
        }
        const QString song = QDir(folder).filePath("Song.qovp");
        ASSERT_TRUE(qovtest::writeFile(song, "bytes"));

        EXPECT_EQ(io()->containsAutosave(folder), c.isProjectFolder);
        EXPECT_EQ(io()->isValidProjectDir(folder), c.isProjectFolder);
        // A file is judged by the folder that holds it, whether it exists or not.
        EXPECT_EQ(io()->containsAutosave(song), c.isProjectFolder);
        EXPECT_EQ(io()->containsAutosave(QDir(folder).filePath("Missing.qovp")), c.isProjectFolder);
        EXPECT_EQ(io()->isValidProjectFilePath(song), c.isProjectFolder);
        EXPECT_FALSE(io()->isValidProjectFilePath(QDir(folder).filePath("Missing.qovp")));
    }
}

// Resource paths are never project files. "qrc:/" is an ordinary relative path to the file
// system, so a folder named "qrc:" that looks like a project folder shows the check.
TEST_F(SessionStateTest, ResourcePathsAreNeverValidProjectFiles)
{
    const QString resource = QStringLiteral(":/res/Base/UIkit/Common/Dialog/dialog_ask.svg");
    ASSERT_TRUE(QFile::exists(resource));
    EXPECT_FALSE(io()->isValidProjectFilePath(resource));

    const QString cwd = inHome("cwd");
    makeProjectFolder(cwd, "qrc:");
    ASSERT_TRUE(qovtest::writeFile(QDir(cwd).filePath("qrc:/Song.qovp"), "bytes"));
    const ScopedCurrentFolder inCwd(cwd);
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("qrc:/Song.qovp")));
    EXPECT_FALSE(io()->isValidProjectFilePath(QStringLiteral("qrc:/Song.qovp")));
    // The same file by its absolute path is a project file.
    EXPECT_TRUE(io()->isValidProjectFilePath(QDir(cwd).filePath("qrc:/Song.qovp")));
}

TEST_F(SessionStateTest, LoadedPathStatesFollowTheProjectFolderTest)
{
    const QString songs = inHome("Songs");
    const QString inFolder = QDir(makeProjectFolder(songs, "Song")).filePath("Song.qovp");
    const QString dotted = QDir(makeProjectFolder(songs, "My.Song")).filePath("My.Song.qovp");
    const QString loose = QDir(songs).filePath("Loose.qovp");
    for (const QString &file : {inFolder, dotted, loose})
        ASSERT_TRUE(qovtest::writeFile(file, "bytes"));

    const struct
    {
        const char *name;
        QString loaded;
        QString path; // the session's project path afterwards
        QString projectName;
    } cases[] = {
        {"in a project folder", inFolder, inFolder, QStringLiteral("Song")},
        {"dotted name", dotted, dotted, QStringLiteral("My.Song")},
        {"outside a project folder", loose, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        io()->setProjectLoaded(c.loaded);
        EXPECT_EQ(io()->projectPath(), c.path);
        EXPECT_EQ(io()->hasLoadedProject(), !c.path.isEmpty());
        EXPECT_EQ(io()->isTempProject(), c.path.isEmpty());
        EXPECT_EQ(io()->exactProjectPath(), c.path.isEmpty() ? io()->tempProjectPath() : c.path);
        EXPECT_EQ(io()->projectName(), c.projectName);
        EXPECT_EQ(io()->projectDirPath(), c.path.isEmpty() ? QString() : QFileInfo(c.path).path());
        EXPECT_EQ(
            io()->getExtactProjectFolderPath(), QFileInfo(io()->exactProjectPath()).absolutePath());
        EXPECT_TRUE(io()->isProjectStillValid() || c.path.isEmpty());
        EXPECT_FALSE(io()->isRecoverMode());
        EXPECT_FALSE(io()->isNewProject());
    }

    // A relative spelling is stored as the absolute path.
    const ScopedCurrentFolder inSongs(songs);
    io()->setProjectLoaded(QStringLiteral("Song/Song.qovp"));
    EXPECT_EQ(io()->projectPath(), inFolder);
}

TEST_F(SessionStateTest, ProjectWhoseAutosaveFolderGoesIsNoLongerValid)
{
    const QString folder = makeProjectFolder(inHome("Songs"), "Song");
    const QString song = QDir(folder).filePath("Song.qovp");
    ASSERT_TRUE(qovtest::writeFile(song, "bytes"));
    io()->setProjectLoaded(song);
    ASSERT_TRUE(io()->isProjectStillValid());

    ASSERT_TRUE(QDir(QDir(folder).filePath("autosave")).removeRecursively());
    EXPECT_FALSE(io()->isProjectStillValid());
    EXPECT_TRUE(io()->hasLoadedProject());
    EXPECT_FALSE(io()->isTempProject());
}

// A copy in an "autosave" folder opens as a temporary project unless that folder has an
// "autosave" folder of its own; a session whose path is such a copy is in recover mode.
TEST_F(SessionStateTest, CopiesInAnAutosaveFolder)
{
    const QString folder = makeProjectFolder(inHome("Songs"), "Song");
    const QString copy
        = QDir(folder).filePath("autosave/Song_autosave_2024_03_05_14_07_09_042.qovp");
    ASSERT_TRUE(qovtest::writeFile(copy, "bytes"));
    // Other files of the folder are no copies: a backup, a file of another name.
    for (const char *name :
        {"Song_save_2024_03_05_14_07_09_042.qovp", "notes.qovp", "Song_autosave_yesterday.qovp"}) {
        const QString other = QDir(folder).filePath(QStringLiteral("autosave/") + name);
        ASSERT_TRUE(qovtest::writeFile(other, "bytes"));
        io()->setProjectLoaded(other);
        EXPECT_TRUE(io()->isTempProject()) << name;
        EXPECT_FALSE(io()->isRecoverMode()) << name;
    }

    // An opened copy is the project it was made of, in recover mode, and no recent project.
    io()->setProjectLoaded(copy);
    EXPECT_FALSE(io()->isTempProject());
    EXPECT_TRUE(io()->isRecoverMode());
    EXPECT_EQ(io()->projectPath(), copy);
    EXPECT_EQ(io()->projectName(), QStringLiteral("Song"));
    EXPECT_EQ(io()->recoveredProjectPath(), QDir(folder).filePath("Song.qovp"));
    for (const RecentProjectRecord &record :
        RecentProjectRecordManager::instance()->recentProjects())
        EXPECT_NE(record.path(), copy);

    io()->setProjectPathForTesting(copy);
    EXPECT_FALSE(io()->isTempProject());
    EXPECT_TRUE(io()->isRecoverMode());

    makeProjectFolder(folder, "autosave");
    io()->setProjectLoaded(copy);
    EXPECT_EQ(io()->projectPath(), copy);
    EXPECT_FALSE(io()->isRecoverMode());
}

// The new-project flag belongs to a temporary session; read elsewhere it is still returned,
// with the broken expectation logged.
TEST_F(SessionStateTest, NewProjectFlagOutsideATemporarySessionIsLogged)
{
    io()->initNewProject();
    ASSERT_TRUE(io()->isNewProject());
    const QString song = QDir(makeProjectFolder(inHome("Songs"), "Song")).filePath("Song.qovp");
    ASSERT_TRUE(qovtest::writeFile(song, "bytes"));
    io()->setProjectPathForTesting(song);
    LogCapture log;
    EXPECT_TRUE(io()->isNewProject());
    EXPECT_TRUE(log.contains(QStringLiteral("isTempProject()")));
}

// The temporary project reached through a link to its folder is still the temporary project.
TEST_F(SessionStateTest, TemporaryFileUnderAnotherSpellingIsTheTemporaryProject)
{
    makeProjectFolder(m_home.dataFolder(), "project");
    ASSERT_TRUE(qovtest::writeFile(io()->tempProjectPath(), "bytes"));
    const QString alias = inHome("alias");
    ASSERT_TRUE(QFile::link(tempFolder(), alias));
    const QString spelled = QDir(alias).filePath(kTempName);

    io()->setProjectLoaded(spelled);
    ASSERT_EQ(io()->projectPath(), spelled);
    EXPECT_TRUE(io()->isTempProject());
    EXPECT_EQ(io()->exactProjectPath(), io()->tempProjectPath());
    EXPECT_FALSE(io()->isRecoverMode());
}

// A new session removes the temporary project's samples an earlier run left, unless the
// recovery record names a file of the temporary project folder (its recordings are needed
// when the user takes the offer).
TEST_F(SessionStateTest, ConstructionRemovesStaleTemporarySamples)
{
    const QString copyElsewhere
        = QDir(makeProjectFolder(inHome("Songs"), "Song"))
              .filePath("autosave/Song_autosave_2024_03_05_14_07_09_042.qovp");
    const struct
    {
        const char *name;
        QString record;
        bool samplesKept;
    } cases[] = {
        {"no record", QString(), false},
        {"a copy in a project folder", copyElsewhere, false},
        {"the temporary project", io()->tempProjectPath(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString take = QDir(tempFolder()).filePath("Samples/Record/take.wav");
        ASSERT_TRUE(qovtest::writeFile(take, "RIFF"));
        ASSERT_TRUE(qovtest::writeFile(io()->tempProjectPath(), "bytes"));
        io()->setAutoSaveRecord(c.record);

        const RIRProjectIO fresh;
        EXPECT_EQ(QFileInfo::exists(take), c.samplesKept);
        EXPECT_EQ(QFileInfo::exists(QDir(tempFolder()).filePath("Samples")), c.samplesKept);
        EXPECT_TRUE(QFileInfo::exists(io()->tempProjectPath()));
        EXPECT_EQ(fresh.getAutoSaveRecord(), c.record);
    }
}

} // namespace
