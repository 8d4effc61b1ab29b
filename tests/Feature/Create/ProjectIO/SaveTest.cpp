// The user's save: where a chosen file lands, what a save leaves behind (backups, session
// state, the temporary project), and what a failed save leaves untouched.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "SaveSessionFixture.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

using RIRProjectIODefines::UserSaveResult;
using namespace savefixture;

namespace {

// Saves the live project through RIRProjectIO and checks the files, the session state and the undo
// stack afterwards. saveAs queues the answer for the dialog, saves, and moves the fixed clock on
// by a second; backup names carry that time, so a test that calls saveCurrentProject itself has to
// move the clock before it saves again. With no answer queued, the dialog counts as cancelled. The
// failure tests put a file or folder in the way and expect the earlier state to be unchanged. The
// toasts of the save command are checked in a child process, which the last tests start and run.
class SaveTest : public SaveSessionTest
{
};

// One row: what lies under Music beforehand, the path picked in the dialog, and the file that has
// to result.
struct LocationCase
{
    const char *label;
    std::function<void(const QString &music)> arrange;
    const char *chosen; // under Music
    const char *written; // under Music; empty: the save fails
    // Backups that backupsIn should list beside the written file; it sees neither hidden files nor
    // folders other than "autosave".
    int backups = 1;
};

// Each row starts from a new project and chooses one file under "Music".
TEST_F(SaveTest, ChosenFileBecomesAFileInAProjectFolder)
{
    // The subfolder is what makes a folder a project folder. With it, a save writes straight into
    // the chosen folder; without it, the save makes a new folder named after the file.
    const auto projectFolder
        = [](const QString &folder) { QDir().mkpath(folder + QStringLiteral("/autosave")); };
    const std::vector<LocationCase> cases {
        {"fresh name gets its folder", [](const QString &) {}, "song.qovp", "song/song.qovp"},
        {"typed extension dropped", [](const QString &) {}, "song.txt", "song/song.qovp"},
        {"file in the way", [](const QString &m) { writeFile(m + "/song", "x"); }, "song.qovp",
            "song(1)/song.qovp"},
        {"numbered folders taken",
            [](const QString &m) {
                QDir().mkpath(m + "/song");
                // With song and song(1) both taken, the first free name is song(2). An empty
                // folder counts as taken too, so nothing is ever merged into it.
                QDir().mkpath(m + "/song(1)");
            },
            "song.qovp", "song(2)/song.qovp"},
        {"hidden entry counts as taken", [](const QString &m) { QDir().mkpath(m + "/.song"); },
            ".song.qovp", ".song(1)/.song.qovp", 0}, // its backups are hidden files
        {"into an existing project folder", [&](const QString &m) { projectFolder(m + "/song"); },
            "song/other.txt", "song/other.qovp"},
        {"written name taken is numbered",
            [&](const QString &m) {
                projectFolder(m + "/song");
                // The user typed "other" without an extension, so the dialog never named
                // other.qovp. The file found there is kept and the save goes to other(1).qovp.
                writeFile(m + "/song/other.qovp", "keep me");
            },
            "song/other", "song/other(1).qovp"},
        {"chosen file itself is replaced",
            [&](const QString &m) {
                projectFolder(m + "/song");
                // Here the chosen path is exactly the existing file, so it is overwritten and gets
                // no number.
                writeFile(m + "/song/other.qovp", "old");
            },
            "song/other.qovp", "song/other.qovp"},
        {"autosave.old makes a project folder",
            [](const QString &m) { QDir().mkpath(m + "/song/autosave.old"); }, "song/x.qovp",
            "song/x.qovp", 0}, // backups go to "autosave" only
        {"Autosave in another case does not",
            [](const QString &m) { QDir().mkpath(m + "/song/Autosave"); }, "song/x.qovp",
            "song/x/x.qovp"},
        {"folder path is a file", [](const QString &m) { writeFile(m + "/blocked", "x"); },
            "blocked/song.qovp", ""},
    };
    for (const LocationCase &c : cases) {
        SCOPED_TRACE(c.label);
        // The rows reuse the names song and other, so each needs an empty Music folder.
        QDir(m_music).removeRecursively();
        QDir().mkpath(m_music);
        c.arrange(m_music);
        const QString keptOther = m_music + "/song/other.qovp";
        // Empty when the row makes no other.qovp; the check at the end of the loop then has
        // nothing to compare.
        const QByteArray otherBefore = readFile(keptOther);
        m_io->doInitNewProject();
        // Makes the undo stack unclean, so that a failed save can be seen to leave it that way.
        makeEdit();

        const auto result = saveAs(m_music + "/" + c.chosen);
        const QString written = QString::fromUtf8(c.written);
        if (written.isEmpty()) {
            EXPECT_EQ(result, UserSaveResult::Error);
            // A failed first save must not give the session a path, or the next save would go
            // there without asking.
            EXPECT_TRUE(m_io->projectPath().isEmpty());
            EXPECT_TRUE(m_io->isNewProject());
            EXPECT_FALSE(RIRUndoStack::instance()->isClean());
            continue;
        }
        const QString expected = m_music + "/" + written;
        ASSERT_EQ(result, UserSaveResult::Success);
        EXPECT_EQ(m_io->projectPath(), expected);
        EXPECT_TRUE(parses(expected));
        EXPECT_FALSE(m_io->isNewProject());
        EXPECT_TRUE(m_io->isValidProjectFilePath(expected));
        EXPECT_EQ(backupsIn(QFileInfo(expected).absolutePath()).size(), c.backups)
            << backupsIn(QFileInfo(expected).absolutePath()).join(" ").toStdString();
        // Only for rows that wrote somewhere else: in the numbering row, other.qovp must still
        // hold "keep me".
        if (written != QLatin1String("song/other.qovp") && !otherBefore.isEmpty()) {
            EXPECT_EQ(readFile(keptOther), otherBefore);
        }
    }
}

TEST_F(SaveTest, NewProjectSaveWritesFileFolderAndOneBackup)
{
    m_io->doInitNewProject();
    makeEdit();
    QSignalSpy saved(m_io.get(), &RIRProjectIO::projectSaved);
    // Taken before the save, because saveAs moves the clock on afterwards and the backup carries
    // the earlier time.
    const QString stamp = m_time.toString(QDateTimeHelper::timestampFormatStr());

    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);

    ASSERT_EQ(m_proposals.size(), 1);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(m_proposals.first(), documents + QStringLiteral("/未命名.qovp"));
    EXPECT_EQ(m_captions.first(), QStringLiteral("保存工程"));
    EXPECT_EQ(m_filters.first(), QStringLiteral("QOV Studio 工程文件 (*.qovp)"));
    EXPECT_EQ(backupsIn(m_music + "/song"), QStringList {"song_save_" + stamp + ".qovp"});
    // The backup holds the same bytes as the project file just written, not the state before the
    // save.
    EXPECT_EQ(readFile(m_music + "/song/autosave/song_save_" + stamp + ".qovp"),
        readFile(m_music + "/song/song.qovp"));
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(RIRUndoStack::instance()->isClean());
    EXPECT_TRUE(m_io->autoSaveTimer()->isActive());
    // The folder the user picked, not the song folder made inside it. Otherwise the next save-as
    // would propose a place within the old project.
    EXPECT_EQ(m_io->lastSaveFolder(), m_music);
    const auto recents = RecentProjectRecordManager::instance()->recentProjects();
    ASSERT_FALSE(recents.isEmpty());
    EXPECT_EQ(recents.first().path(), m_music + "/song/song.qovp");
}

// A start folder that is not there would have the dialog open in the working folder.
TEST_F(SaveTest, TheFirstDialogStartsInTheDocumentsFolderAlsoWhenItIsMissing)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Guards the next line: if the documents folder were not inside the temporary home, the test
    // would delete a real one.
    ASSERT_TRUE(documents.startsWith(m_home.home())) << qPrintable(documents);
    QDir(documents).removeRecursively();
    m_io->doInitNewProject();
    makeEdit();

    EXPECT_EQ(saveAs(QString()), UserSaveResult::Cancelled);

    ASSERT_EQ(m_proposals.size(), 1);
    EXPECT_EQ(QFileInfo(m_proposals.first()).absolutePath(), documents);
    // The folder is made before the dialog opens, so it is there even though the user cancelled.
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

TEST_F(SaveTest, SaveInPlaceAsksNothingAndSaveAsAsksAgain)
{
    const QString take = tempSamples("Record/take.wav");
    ASSERT_TRUE(writeFile(take, "RIFF take"));
    setLiveProject({take});
    m_io->doInitNewProject();
    // The pattern has to be in the live project when the save runs, so that its path can follow
    // the copied take.
    setLiveProject({take});
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    const QString first = m_music + "/song/song.qovp";

    makeEdit();
    // With false, a project that has a path is saved there without a dialog. This call bypasses
    // saveAs, so the next line moves the clock by hand.
    ASSERT_EQ(m_io->saveCurrentProject(&m_parent, false), UserSaveResult::Success);
    m_time = m_time.addSecs(1);
    EXPECT_EQ(m_proposals.size(), 1);
    EXPECT_EQ(m_io->projectPath(), first);
    // One backup per save; the names differ because the clock moved between the two.
    EXPECT_EQ(backupsIn(m_music + "/song").size(), 2);
    EXPECT_EQ(livePatternPaths(), QStringList {m_music + "/song/Samples/Record/take.wav"});

    // Save-as proposes the folder chosen the first time, with the project's name.
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    ASSERT_EQ(m_proposals.size(), 2);
    EXPECT_EQ(m_proposals.at(1), m_music + "/song.qovp");
    // Music/song.qovp asks for the folder Music/song, which the first save has taken, so the new
    // project goes to song(1).
    EXPECT_EQ(m_io->projectPath(), m_music + "/song(1)/song.qovp");
    EXPECT_EQ(readFile(m_music + "/song(1)/Samples/Record/take.wav"), QByteArray("RIFF take"));
    // Session and pattern both move on to the new copy, so later edits leave the first project
    // alone.
    EXPECT_EQ(livePatternPaths(), QStringList {m_music + "/song(1)/Samples/Record/take.wav"});
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(SaveTest, LostProjectFolderMakesTheSaveAsk)
{
    m_io->doInitNewProject();
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    // song.qovp itself is still there; losing the autosave folder is enough to make the project
    // invalid.
    ASSERT_TRUE(QDir(m_music + "/song/autosave").removeRecursively());
    ASSERT_FALSE(m_io->isProjectStillValid());

    // No answer is queued, so the dialog that opens is cancelled. The second proposal shows that
    // it did open, and the session keeps its old path.
    EXPECT_EQ(m_io->saveCurrentProject(&m_parent, false), UserSaveResult::Cancelled);
    EXPECT_EQ(m_proposals.size(), 2);
    EXPECT_EQ(m_io->projectPath(), m_music + "/song/song.qovp");
}

TEST_F(SaveTest, TemporaryProjectIsGoneAfterASave)
{
    m_io->doInitNewProject();
    ASSERT_TRUE(writeFile(m_io->tempProjectPath(), "auto-saved"));
    ASSERT_TRUE(writeFile(tempSamples("Record/take.wav"), "RIFF"));
    // The auto-save record points at the temporary project, so it has to be cleared together with
    // the file.
    m_io->setAutoSaveRecord(m_io->tempProjectPath());

    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);

    EXPECT_FALSE(QFileInfo::exists(m_io->tempProjectPath()));
    EXPECT_FALSE(QFileInfo::exists(tempSamples("")));
    EXPECT_TRUE(m_io->getAutoSaveRecord().isEmpty());
    // The take was copied before the temporary folder went, although no pattern of the project
    // uses it.
    EXPECT_TRUE(QFileInfo::exists(m_music + "/song/Samples/Record/take.wav"));
}

TEST_F(SaveTest, RecoverModeAsksFromAboveAutosaveAndRemovesTheCopy)
{
    const QString folder = m_music + "/song";
    const QString copy = folder + "/autosave/song_autosave_2026_01_01_00_00_00_000.qovp";
    // The samples belong to the project folder, one level above the copy that is loaded below.
    ASSERT_TRUE(writeFile(folder + "/Samples/Record/take.wav", "RIFF take"));
    QDir().mkpath(folder + "/autosave");
    setLiveProject({folder + "/Samples/Record/take.wav"});
    ASSERT_TRUE(ProjectFileIO::saveProject(copy, nullptr));
    // The copy becomes the session's path while its folder still counts as a project folder.
    QDir().mkpath(folder + "/autosave/autosave");
    m_io->setProjectLoaded(copy);
    // Removed again before the save, so that it finds the usual layout with a single autosave
    // folder.
    QDir().rmdir(folder + "/autosave/autosave");
    ASSERT_TRUE(m_io->isRecoverMode());

    // The folder has an autosave subfolder, so the save writes song.qovp into it and makes no
    // song(1).
    ASSERT_EQ(saveAs(folder + "/song.qovp"), UserSaveResult::Success);

    ASSERT_EQ(m_proposals.size(), 1);
    // Proposed is the project the copy was made of.
    EXPECT_EQ(m_proposals.first(), folder + "/song.qovp");
    EXPECT_EQ(m_io->projectPath(), folder + "/song.qovp");
    // The recovered state now lives in the project itself, and the copy would only offer the same
    // recovery again.
    EXPECT_FALSE(QFileInfo::exists(copy));
    // Saved into its own folder: the samples stay where they are, nothing is copied.
    EXPECT_EQ(readFile(folder + "/Samples/Record/take.wav"), QByteArray("RIFF take"));
    EXPECT_EQ(livePatternPaths(), QStringList {folder + "/Samples/Record/take.wav"});
    EXPECT_FALSE(m_io->isRecoverMode());
}

TEST_F(SaveTest, EleventhSaveKeepsTheTenNewestByTheirNames)
{
    m_io->doInitNewProject();
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    const QString autosave = m_music + "/song/autosave";
    // Drops the backup of the first save, so that the count starts from nothing.
    for (const QString &name : backupsIn(m_music + "/song"))
        QFile::remove(autosave + "/" + name);
    // Nine older backups, the oldest by name written last; a copy of another project whose
    // name holds "_save_", and an auto-save copy.
    QStringList older;
    // Runs from day 09 down to day 01. The name with 01 sorts first but is written last, so
    // cleaning up by file time would pick a different file from cleaning up by name.
    for (int i = 0; i < 9; ++i)
        older << QStringLiteral("song_save_2025_01_0%1_00_00_00_000.qovp").arg(9 - i);
    for (const QString &name : older)
        ASSERT_TRUE(writeFile(autosave + "/" + name, "old"));
    // The first name fits the "*_save_*" pattern of backupsIn but is no backup of song. A cleanup
    // that matched as loosely would count it and delete too early.
    const QStringList untouched {"my_save_song_autosave_2025_01_01_00_00_00_000.qovp",
        "song_autosave_2025_01_01_00_00_00_000.qovp"};
    for (const QString &name : untouched)
        ASSERT_TRUE(writeFile(autosave + "/" + name, "copy"));

    // Ten backups: nothing goes yet.
    ASSERT_EQ(m_io->saveCurrentProject(&m_parent, false), UserSaveResult::Success);
    // Without this the next save would have the same time and thus the same backup name, and there
    // would be no eleventh backup.
    m_time = m_time.addSecs(1);
    // Nine old backups, one new and the copy that only looks like a backup make 11.
    EXPECT_EQ(backupsIn(m_music + "/song").size(), 11); // with the "my_save_song" copy
    // The eleventh drops the oldest by name, the one written last.
    ASSERT_EQ(m_io->saveCurrentProject(&m_parent, false), UserSaveResult::Success);
    // Nine old and two new make eleven, so one has to go: day 01.
    EXPECT_FALSE(QFileInfo::exists(autosave + "/" + older.last()));
    for (int i = 0; i < older.size() - 1; ++i)
        EXPECT_TRUE(QFileInfo::exists(autosave + "/" + older.at(i))) << older.at(i).toStdString();
    for (const QString &name : untouched)
        EXPECT_TRUE(QFileInfo::exists(autosave + "/" + name)) << name.toStdString();
}

TEST_F(SaveTest, FailedWriteLeavesSessionAsItWas)
{
    m_io->doInitNewProject();
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    const auto recentsBefore = RecentProjectRecordManager::instance()->recentProjects();
    makeEdit();
    // A folder where the chosen file would go: the write cannot open it.
    QDir().mkpath(m_music + "/song/other.qovp");
    // Read after the first good save; the failed save must not add a backup to this list.
    const QStringList backupsBefore = backupsIn(m_music + "/song");
    m_parent.show();
    m_parent.activateWindow();
    // Activation is only requested by the call above and arrives later through the event loop.
    ASSERT_TRUE(qovtest::waitUntil([this] { return QApplication::activeWindow() == &m_parent; }));
    // Set up before the save, so that the toast is recorded when it appears.
    ToastRecorder toasts(&m_parent);

    // song is already a project folder and other.qovp is exactly what was chosen, so no number is
    // added and the write runs into the folder.
    EXPECT_EQ(saveAs(m_music + "/song/other.qovp"), UserSaveResult::Error);

    EXPECT_EQ(toasts.texts(),
        QStringList {QStringLiteral("保存工程时出现问题，错误：%1。")
                         .arg(ProjectFileIO::errorString(ProjectFileIO::CannotOpenFile))});
    EXPECT_EQ(m_io->projectPath(), m_music + "/song/song.qovp");
    // The edit is still unsaved; a clean stack would tell the user otherwise.
    EXPECT_FALSE(RIRUndoStack::instance()->isClean());
    EXPECT_EQ(backupsIn(m_music + "/song"), backupsBefore);
    EXPECT_EQ(
        RecentProjectRecordManager::instance()->recentProjects().size(), recentsBefore.size());
    EXPECT_TRUE(QFileInfo(m_music + "/song/other.qovp").isDir());
}

TEST_F(SaveTest, FailedSamplesCopyWritesNothing)
{
    const QString take = tempSamples("Record/take.wav");
    ASSERT_TRUE(writeFile(take, "RIFF take"));
    m_io->doInitNewProject();
    setLiveProject({take});
    makeEdit();
    // A file named "Samples" where the copy has to go.
    QDir().mkpath(m_music + "/song/autosave");
    ASSERT_TRUE(writeFile(m_music + "/song/Samples", "in the way"));

    EXPECT_EQ(saveAs(m_music + "/song/song.qovp"), UserSaveResult::Error);

    // The samples are copied before the project file is written. The other way round, song.qovp
    // would be left behind by this failure.
    EXPECT_FALSE(QFileInfo::exists(m_music + "/song/song.qovp"));
    EXPECT_TRUE(backupsIn(m_music + "/song").isEmpty());
    EXPECT_EQ(readFile(take), QByteArray("RIFF take"));
    // The pattern keeps its old path, so the take still plays from the temporary folder.
    EXPECT_EQ(livePatternPaths(), QStringList {take});
    EXPECT_TRUE(m_io->isTempProject());
    EXPECT_FALSE(RIRUndoStack::instance()->isClean());
}

TEST_F(SaveTest, CancelledDialogChangesNothing)
{
    m_io->doInitNewProject();
    makeEdit();
    QSignalSpy saved(m_io.get(), &RIRProjectIO::projectSaved);

    EXPECT_EQ(saveAs(QString()), UserSaveResult::Cancelled);

    EXPECT_TRUE(m_io->isNewProject());
    EXPECT_EQ(saved.count(), 0);
    // No project folder is made until the user has chosen a file.
    EXPECT_TRUE(QDir(m_music).isEmpty());
    // The start folder the dialog worked out is kept.
    EXPECT_EQ(m_io->lastSaveFolder(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

TEST_F(SaveTest, WithoutParentNothingIsAsked)
{
    LogCapture log;
    // Reported as an error and not as cancelled, since the user never had the chance to answer.
    EXPECT_EQ(m_io->saveCurrentProject(nullptr, true), UserSaveResult::Error);
    EXPECT_TRUE(m_io->askUserSaveLocation(nullptr).isEmpty());
    // The dialog stub records each proposal, so an empty list shows that neither call got as far
    // as the dialog.
    EXPECT_TRUE(m_proposals.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("wid")));
    EXPECT_TRUE(log.contains(QStringLiteral("parent")));
}

TEST_F(SaveTest, FolderNameConflictNumbering)
{
    QDir().mkpath(m_music + "/a");
    writeFile(m_music + "/a(1)", "x");
    QDir().mkpath(m_music + "/a(3)");
    EXPECT_EQ(RIRProjectIO::resolveFolderNameConflict(m_music + "/free"), m_music + "/free");
    // a(1) is a file and counts as taken just like a folder. The number is the first gap, 2,
    // although a(3) exists.
    EXPECT_EQ(RIRProjectIO::resolveFolderNameConflict(m_music + "/a"), m_music + "/a(2)");
    // A number already in the name is not counted up: a(1) is treated as a plain name and gets its
    // own "(1)".
    EXPECT_EQ(RIRProjectIO::resolveFolderNameConflict(m_music + "/a(1)"), m_music + "/a(1)(1)");
    EXPECT_TRUE(QDir(m_music + "/a").exists());
    // The call only works out a name; making the folder is left to the caller.
    EXPECT_FALSE(QFileInfo::exists(m_music + "/a(2)"));
}

// What the crash tests stop at: each stage sees the files in the state its name promises.
TEST_F(SaveTest, StagesSeeTheFilesTheyPromise)
{
    m_io->doInitNewProject();
    // The temporary project has to exist beforehand, or the check that it is still there at the
    // last stage would mean nothing.
    ASSERT_TRUE(writeFile(m_io->tempProjectPath(), "auto-saved"));
    // What the disk looked like at the moment of one hook call; checked after the save, when those
    // states are long gone.
    struct Seen
    {
        RIRProjectIOPrivate::Stage stage;
        QString path;
        bool targetExists;
        bool pathExists;
        bool tempExists;
        bool folderMade;
    };
    // Static, because the hook is a lambda without captures and can reach only such variables.
    // They outlive the test, so seen is emptied before use.
    static std::vector<Seen> seen;
    static QString target;
    static QString temp;
    seen.clear();
    target = m_music + "/song/song.qovp";
    temp = m_io->tempProjectPath();
    RIRProjectIOPrivate::g_stageHook = [](RIRProjectIOPrivate::Stage stage, const QString &path) {
        seen.push_back({stage, path, QFileInfo::exists(target), QFileInfo::exists(path),
            QFileInfo::exists(temp),
            QFileInfo(QFileInfo(target).absolutePath() + QStringLiteral("/autosave")).isDir()});
    };

    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    // Unhooked before the checks, so that nothing after this save is added to the list.
    RIRProjectIOPrivate::g_stageHook = nullptr;

    using Stage = RIRProjectIOPrivate::Stage;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].stage, Stage::SaveFolderMade);
    EXPECT_EQ(seen[0].path, target);
    EXPECT_FALSE(seen[0].targetExists);
    // The project folder is complete before its project file exists, so a stop at this point
    // leaves an empty project folder and no broken file.
    EXPECT_TRUE(seen[0].folderMade);
    EXPECT_EQ(seen[1].stage, Stage::BackupMidWrite);
    // The hook is given the final name of the backup, which does not exist yet while the bytes are
    // being written.
    EXPECT_TRUE(seen[1].path.startsWith(m_music + "/song/autosave/song_save_"));
    EXPECT_FALSE(seen[1].pathExists); // never a backup of half the bytes under its name
    EXPECT_EQ(seen[2].stage, Stage::BeforeTempRemoval);
    EXPECT_TRUE(seen[2].targetExists);
    // The temporary project goes only after the saved one exists. A stop in between leaves both
    // files, never neither.
    EXPECT_TRUE(seen[2].tempExists);
}

} // namespace

namespace {

// The command toasts the outcome over the studio window; it needs a process of its own,
// since the studio window lives for the rest of the run once built.
TEST(SaveCommandTest, ToastsTheOutcomeOverTheStudio)
{
    // The string has to match the suite and test names below. The DISABLED_ prefix keeps that test
    // out of a normal run, so it runs only when the child asks for it.
    const qovtest::ChildRun run
        = qovtest::runTestInChild(QStringLiteral("SaveCommandChild.DISABLED_ToastsTheOutcome"),
            QProcessEnvironment::systemEnvironment(), 120000, true);
    ASSERT_TRUE(run.finished);
    // A crash in the child shows up here; a failed check inside it shows as a non-zero exit code,
    // with the child's output as the message.
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput.toStdString();
}

// A suite of its own, so that the parent can select the test by name while it still gets the
// session fixture.
class SaveCommandChild : public SaveSessionTest
{
};

TEST_F(SaveCommandChild, DISABLED_ToastsTheOutcome)
{
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    studio->show(); // built hidden; toasts show over a shown window only
    ToastRecorder toasts(studio);
    m_io->doInitNewProject();

    // userSaveProject is called directly, not through saveAs, so each call needs its answer queued
    // first.
    m_answers << QString();
    EXPECT_EQ(m_io->userSaveProject(false), UserSaveResult::Cancelled);
    // Cancelling is the user's own choice and brings up no toast, neither success nor failure.
    EXPECT_TRUE(toasts.texts().isEmpty());

    m_answers << m_music + "/song.qovp";
    EXPECT_EQ(m_io->userSaveProject(false), UserSaveResult::Success);
    EXPECT_EQ(toasts.texts(), QStringList {QStringLiteral("保存成功！")});

    // A folder in place of the chosen file makes the write fail, the same way as in the
    // failed-write test.
    QDir().mkpath(m_music + "/song/other.qovp");
    m_answers << m_music + "/song/other.qovp";
    // The project has a path by now, so true is needed to bring up the dialog again and use the
    // queued answer.
    EXPECT_EQ(m_io->userSaveProject(true), UserSaveResult::Error);
    ASSERT_FALSE(toasts.texts().isEmpty());
    // Only the last toast is compared, so texts recorded before it do not matter.
    EXPECT_EQ(toasts.texts().constLast(), QStringLiteral("保存失败"));
}

} // namespace
