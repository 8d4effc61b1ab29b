/*
 * Closes a real studio window and checks what the close does about the save question, the library
 * upload and the exit. The cases come in pairs: a StudioCloseTest entry passes the name of a
 * DISABLED_ child test to runAlone, and the child holds the checks. A child builds the studio,
 * prepares project and library state in shared objects, starts a LogCapture before the close and
 * reads the outcome from the logged messages and their order. Where the close is accepted,
 * runUntilExit comes last and must give 0.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/User/UserStandinFixture.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "StudioWindowFixture.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using studiowindowtest::answerCloseQuestion;
using studiowindowtest::buildStudio;
using studiowindowtest::closeQuestion;
using studiowindowtest::runAlone;
using studiowindowtest::runUntilExit;

namespace {

const QString kFilePath = QStringLiteral("/api/vx/singer/file");

// A shown studio with an unsaved edit.
MainStudioWidget *dirtyStudio()
{
    MainStudioWidget *studio = buildStudio();
    // Without a window neither the project nor the undo stack is touched; callers ASSERT on the
    // null.
    if (!studio)
        return nullptr;
    RIRProjectIO::instance()->initNewProject();
    RIRUndoStack::instance()->makeExtraDirty();
    return studio;
}

// Asks the log because close() only schedules the exit, which runs later in the event loop.
bool exitAsked(const LogCapture &log)
{
    return log.contains(QStringLiteral("application exit has been scheduled"));
}

// User 7's voice-mix library with an edit not yet uploaded.
void editLibrary()
{
    MixSingerLibrary library(QStringLiteral("7"));
    library.collectSeed(1002);
    MixSingerLibrary::setLibrary(library);
}

// The index of the first message containing text; -1 when none does.
int indexOf(const LogCapture &log, const QString &text)
{
    const QStringList messages = log.messages();
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).contains(text))
            return i;
    }
    // -1 sorts before every real index, so "first < second" also holds when the first message is
    // absent. Callers comparing two results must check separately that the first was logged.
    return -1;
}

QString localLibraryFile()
{
    return QDir(FileManager::getUserSingerLibraryPath()).filePath(QStringLiteral("custom.singer"));
}

} // namespace

TEST(StudioCloseTest, CancelAndFailedSaveKeepTheWindowOpen)
{
    // GoogleTest skips DISABLED_ names in an ordinary run, so the string must match the child's
    // suite and test name exactly.
    runAlone("StudioCloseChild.DISABLED_Refusals");
}

TEST(StudioCloseChild, DISABLED_Refusals)
{
    MainStudioWidget *studio = dirtyStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->isVisible());
    // The chosen location lies below a plain file: no project folder can be made there.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(qovtest::writeFile(blocker, "x"));
    RIRProjectIO::instance()->setSaveLocationChooser(
        [blocker](QWidget *, const QString &, const QString &, const QString &) {
            return blocker + QStringLiteral("/song.qovp");
        });
    const struct
    {
        const char *name;
        // The button to press: 0 cancels and 2 saves; DISABLED_NotSave presses 1 to close without
        // saving.
        int button;
        // The logged code tells the outcomes apart: -1 for cancelled, 3 for a save that failed.
        // The later tests expect 0 for not saving and -2 for nothing to save.
        const char *logged;
    } cases[] = {
        {"取消", 0, "save result: -1"},
        {"保存 where no folder can be made", 2, "save result: 3"},
        // The window asks again after each refusal.
        {"取消 again", 0, "save result: -1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture each round, so the count of one result below covers this close alone.
        LogCapture log;
        // Starts as true, so the check below also fails if the callback never runs.
        bool secondCloseAccepted = true;
        // Must be arranged before close(), which returns only after the question has been
        // answered.
        const auto answered = answerCloseQuestion(c.button, [&] {
            QCloseEvent second;
            // sendEvent delivers at once, so the flag can be read on the next line. A QCloseEvent
            // starts out accepted: the window has to ignore it explicitly.
            QCoreApplication::sendEvent(studio, &second);
            secondCloseAccepted = second.isAccepted();
        });
        EXPECT_FALSE(studio->close());
        EXPECT_TRUE(*answered);
        // A close while the question is open is ignored.
        EXPECT_FALSE(secondCloseAccepted);
        // Exactly one result: the second close started no save of its own.
        EXPECT_EQ(log.messages().filter(QStringLiteral("save result:")).size(), 1);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged)));
        EXPECT_TRUE(studio->isVisible());
        EXPECT_FALSE(RIRProjectIO::instance()->isUnloaded());
        EXPECT_FALSE(exitAsked(log));
    }
    EXPECT_EQ(closeQuestion(), nullptr);
}

TEST(StudioCloseTest, NotSavingExitsWithoutAnUploadOfAnUnchangedLibrary)
{
    runAlone("StudioCloseChild.DISABLED_NotSave");
}

TEST(StudioCloseChild, DISABLED_NotSave)
{
    MainStudioWidget *studio = dirtyStudio();
    ASSERT_NE(studio, nullptr);
    // The premise of the upload check below: a library with edits would be uploaded on close.
    ASSERT_FALSE(MixSingerLibrary::library()->modified());
    LogCapture log;
    const auto answered = answerCloseQuestion(1);
    EXPECT_TRUE(studio->close());
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(log.contains(QStringLiteral("save result: 0")));
    EXPECT_FALSE(log.contains(QStringLiteral("Upload Custom Singer Library")));
    EXPECT_TRUE(RIRProjectIO::instance()->isUnloaded());
    EXPECT_TRUE(exitAsked(log));
    EXPECT_EQ(runUntilExit(), 0);
}

// The close-time upload of the voice-mix library, user 7 signed in on a stand-in.
class StudioUploadChild : public SignedInStorageFixture
{
};

TEST(StudioCloseTest, CloseWaitsForTheLibraryUploadThenExits)
{
    runAlone("StudioUploadChild.DISABLED_UploadAnswered");
}

TEST_F(StudioUploadChild, DISABLED_UploadAnswered)
{
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    // No edit is marked here, unlike in dirtyStudio(), so the close goes on to the upload without
    // asking.
    RIRProjectIO::instance()->initNewProject();
    editLibrary();
    LogCapture log;
    // Nothing unsaved: no question.
    EXPECT_TRUE(studio->close());
    EXPECT_TRUE(log.contains(QStringLiteral("save result: -2")));
    EXPECT_TRUE(log.contains(QStringLiteral("Upload Custom Singer Library Success")));
    // The server took the library's address before the exit was asked. (The stand-in's
    // control calls spin the event loop, where the exit would run: the log tells instead.)
    EXPECT_LT(indexOf(log, QStringLiteral("Upload Custom Singer Library Success")),
        indexOf(log, QStringLiteral("application exit has been scheduled")));
    // A successful upload at close does not clear the modified flag.
    EXPECT_TRUE(MixSingerLibrary::library()->modified());
    EXPECT_TRUE(exitAsked(log));
    EXPECT_EQ(runUntilExit(), 0);
}

TEST(StudioCloseTest, CloseStopsWaitingForAHungUploadAndExits)
{
    runAlone("StudioUploadChild.DISABLED_UploadHung");
}

TEST_F(StudioUploadChild, DISABLED_UploadHung)
{
    StandinRoute hung;
    hung.method = "POST";
    hung.path = kFilePath;
    hung.body = R"({"code":0,"data":{}})";
    // The reply comes after 60 s while the window waits 4 s, so the wait runs out long before an
    // answer could arrive.
    hung.delayMs = 60000;
    ASSERT_TRUE(m_server.addRoute(hung)) << m_server.errorString().toStdString();
    MainStudioWidget::setLibraryUploadWaitMs(4000);
    MainStudioWidget *studio = buildStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO::instance()->initNewProject();
    editLibrary();
    LogCapture log;
    EXPECT_TRUE(studio->close());
    EXPECT_LT(indexOf(log, QStringLiteral("not waiting longer")),
        indexOf(log, QStringLiteral("application exit has been scheduled")));
    // Completes the order check above, which a missing message (-1) would pass.
    EXPECT_NE(indexOf(log, QStringLiteral("not waiting longer")), -1);
    EXPECT_FALSE(log.contains(QStringLiteral("Upload Custom Singer Library Success")));
    // The task wrote the library file before it began to upload.
    EXPECT_TRUE(QFileInfo::exists(localLibraryFile()));
    EXPECT_TRUE(MixSingerLibrary::library()->modified());
    EXPECT_TRUE(exitAsked(log));
    EXPECT_EQ(runUntilExit(), 0);
}
