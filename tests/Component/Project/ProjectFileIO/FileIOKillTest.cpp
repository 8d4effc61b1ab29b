// A save killed at any moment leaves the previous file as it was or the complete new one.
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "FileIOTestSupport.h"
#include "support/ChildTest.h"
#include "support/TestFiles.h"

using namespace fileiotest;
using ProjectFileIO::Error;
using ProjectFileIO::Private::SaveStage;

namespace {

// Both names are read by the child and set by the parent, so the two tests have to share these
// constants; a name changed on one side only leaves the child without a path or with the wrong
// stage.
constexpr char kPathVar[] = "QOV_FILEIO_KILL_PATH";
constexpr char kStageVar[] = "QOV_FILEIO_KILL_STAGE";
// Large enough that the write is many kernel writes (several MB of content).
constexpr int kNewTracks = 8;
constexpr int kNewPatternTicks = 60000;

// Kept at file scope because the hook receives only the stage and a path, and so has no other way
// to learn which stage to die at.
int s_killStage = -1;

void killAtStage(SaveStage stage, const QString &)
{
    // SIGKILL can be neither caught nor ignored: no destructor, flush or cleanup runs after it, so
    // the disk keeps just what the save had done up to this stage.
    if (int(stage) == s_killStage)
        ::kill(::getpid(), SIGKILL);
}

// Child: saves a large project over the file and is killed at the stage asked for.
TEST(FileIOKillChild, DISABLED_SaveAndDie)
{
    const QString path = qEnvironmentVariable(kPathVar);
    // An unset variable reads as an empty string, so a run without the parent stops here before
    // anything is saved.
    ASSERT_FALSE(path.isEmpty());
    s_killStage = qEnvironmentVariableIntValue(kStageVar);
    // Installed after the stage is set, since the hook compares against it from its first call.
    ProjectFileIO::Private::g_saveStageHook = &killAtStage;
    Error error = ProjectFileIO::NoError;
    ProjectFileIO::saveProject(
        makeProject(QStringLiteral("new"), kNewTracks, kNewPatternTicks), path, &error);
    // Reached only when the save returned, that is, when no stage killed the process.
    ProjectFileIO::Private::g_saveStageHook = nullptr;
    FAIL() << "the save was not killed; error " << int(error);
}

TEST(FileIOKillTest, KilledSaveLeavesTheOldOrTheWholeNewFile)
{
    const struct
    {
        SaveStage stage;
        const char *name;
        // True once the rename has happened: from then on the path must hold the new project,
        // before it the old one.
        bool replaced;
    } cases[] = {
        {SaveStage::BeforeWrite, "before writing", false},
        {SaveStage::MidWrite, "mid-write", false},
        {SaveStage::BeforeCommit, "before commit", false},
        {SaveStage::AfterRename, "after rename", true},
    };
    for (const auto &killed : cases) {
        SCOPED_TRACE(killed.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song.qovp"));
        Error error = ProjectFileIO::NoError;
        ASSERT_TRUE(
            ProjectFileIO::saveProject(makeProject(QStringLiteral("old"), 1, 960), path, &error));
        const QByteArray old = qovtest::readFile(path);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kPathVar), path);
        // The stage travels as a decimal number and is turned back with
        // qEnvironmentVariableIntValue.
        environment.insert(QString::fromLatin1(kStageVar), QString::number(int(killed.stage)));
        const qovtest::ChildRun run = qovtest::runTestInChild(
            QStringLiteral("FileIOKillChild.DISABLED_SaveAndDie"), environment, 120000);
        ASSERT_TRUE(run.finished);
        // QProcess reports an end by signal as CrashExit. A child that reaches FAIL ends normally
        // instead, so this line catches it and prints its output.
        ASSERT_EQ(run.exitStatus, QProcess::CrashExit) << run.standardOutput.toStdString();

        const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
        ASSERT_EQ(error, ProjectFileIO::NoError);
        ASSERT_FALSE(info.tracks.isEmpty());
        if (killed.replaced) {
            EXPECT_EQ(info.tracks[0]->name, QStringLiteral("new"));
            EXPECT_EQ(info.tracks.size(), kNewTracks);
        } else {
            // Compared byte by byte, since a file that merely parses as the old project could
            // still have been rewritten.
            EXPECT_EQ(qovtest::readFile(path), old);
            EXPECT_EQ(info.tracks[0]->name, QStringLiteral("old"));
        }
    }
}

} // namespace
