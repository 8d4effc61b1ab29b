// The real program on the X server of the xvfb-run entry (QOV_TEST_OWN_X_SERVER), against the
// stand-in, driven with xdotool as a user would: a saved project changed and killed (SIGKILL),
// started again, its copy restored through the recovery question, then saved with Ctrl+S.
// The copy opens as the project it came from, the save proposes that project's own file, and
// once saved the user's file holds the change; no second project appears and the copy is gone.
// Elsewhere (offscreen) the scenario is skipped.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/ProjectFiles.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using studiotest::Studio;

namespace {

constexpr int kStartUpMs = 90000;
const QString kSaveTitle = QStringLiteral("保存工程");

bool ownXServer()
{
    return qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER");
}

QString recordNow()
{
    return UserDefaults::getString(
        RIRProjectIO::recordFilePath(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
}

class RecoveredCopyProcessTest : public TempHomeTest
{
};

TEST_F(RecoveredCopyProcessTest, TheRecoveredCopySavesIntoTheProjectItCameFrom)
{
    if (!ownXServer())
        GTEST_SKIP() << "answers the questions on the X server of the xvfb-run entry";
    const ScopedEnv interval(RIRProjectIO::kAutoSaveIntervalVar, "300");

    const QString songs = m_home.home() + QStringLiteral("/Songs");
    const QString folder = songs + QStringLiteral("/Song");
    const QString song = folder + QStringLiteral("/Song.qovp");
    const QString audio = folder + QStringLiteral("/Samples/Processed/take.wav");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/autosave")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Samples/Processed")));
    ASSERT_TRUE(qovtest::writeMovedAudioSong(
        song, audio, m_home.home() + QStringLiteral("/OldPlace/Song/Samples/Processed/take.wav")));
    const QByteArray songBytes = qovtest::readFile(song);

    {
        Studio killed({song}, QStringLiteral("xcb"));
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                const QString recorded = recordNow();
                return !recorded.isEmpty() && QFile::exists(recorded);
            },
            kStartUpMs))
            << "no auto-save recorded\n"
            << qPrintable(killed.describe());
        killed.kill();
        ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    }
    const QString copy = recordNow();
    ASSERT_TRUE(QFile::exists(copy)) << qPrintable(copy);
    ASSERT_EQ(QFileInfo(copy).absolutePath(), folder + QStringLiteral("/autosave"));
    ASSERT_EQ(qovtest::readFile(song), songBytes);

    Studio next({}, QStringLiteral("xcb"));
    ASSERT_TRUE(next.waitForLog("want to recover: " + copy.toUtf8(), kStartUpMs))
        << qPrintable(next.describe());
    QString window;
    // "恢复" is the question's right-hand button; a click that comes while the question is
    // still being mapped is lost, so click until the copy has opened.
    ASSERT_TRUE(studiotest::answerQuestionsUntil(
        next.pid(), [&] { return next.logContains("File Recovered"); }, &window, kStartUpMs))
        << "the question was not answered\n"
        << qPrintable(next.describe());
    EXPECT_TRUE(next.waitForLog("recover mode for " + song.toUtf8()))
        << qPrintable(next.describe());

    // Ctrl+S asks where, proposing the project's own file; a key sent before the window
    // takes the keyboard is lost, so it is sent until the dialog shows.
    QString saveDialog;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            studiotest::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            studiotest::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
            return qovtest::waitUntil(
                [&] {
                    saveDialog = studiotest::windowTitled(next.pid(), kSaveTitle);
                    return !saveDialog.isEmpty();
                },
                3000);
        },
        30000))
        << "Ctrl+S opened no save dialog; " << qPrintable(next.describe());
    // The proposal stands as it is: Return takes it, and the question whether to replace the
    // file is answered with its "Yes" key.
    studiotest::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), saveDialog});
    studiotest::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            for (const QString &shown : studiotest::windowsOf(next.pid())) {
                if (shown == saveDialog || shown == window
                    || studiotest::xdotool({QStringLiteral("getwindowname"), shown})
                            .output.trimmed()
                        != kSaveTitle)
                    continue;
                studiotest::xdotool(
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), shown});
                studiotest::xdotool({QStringLiteral("key"), QStringLiteral("y")});
            }
            return next.waitForLog("result: RIRProjectIODefines::UserSaveResult::Success", 2000);
        },
        60000))
        << "the save did not end\n"
        << qPrintable(next.describe());

    EXPECT_TRUE(next.logContains("save location chosen: " + song.toUtf8()))
        << qPrintable(next.describe());
    EXPECT_NE(qovtest::readFile(song), songBytes) << "the user's file was not written";
    EXPECT_EQ(qovtest::audioPathsIn(song), QStringList {audio});
    EXPECT_FALSE(QFile::exists(copy)) << "the restored copy stays";
    EXPECT_EQ(QDir(songs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Song")});
    EXPECT_TRUE(next.isRunning()) << qPrintable(next.describe());
    next.kill();
}

} // namespace
