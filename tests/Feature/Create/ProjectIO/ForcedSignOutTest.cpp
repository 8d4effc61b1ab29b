// The way back to login without a cancel choice (the account signed in elsewhere, the server
// ended the login): work the user neither saved nor gave up is kept as an auto-save copy and
// offered again at the next sign-in of the same account, as after a crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Project.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareRecoverTask.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "SessionTestSupport.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"

using studiowindowtest::answerCloseQuestion;
using studiowindowtest::buildStudio;
using studiowindowtest::runAlone;

namespace {

constexpr int kSaveButton = 1; // of the question without cancel: "不保存", "保存"
constexpr int kRecoverButton = 1;

void signIn(int uid)
{
    auto *user = new UserDataModel;
    user->setUid(uid);
    UserPlugin::instance()->setUserDataModel(user);
}

// As the logout does before the studio is hidden.
void signOut()
{
    UserPlugin::instance()->setUserDataModel(nullptr);
}

RIRProjectIO *io()
{
    return RIRProjectIO::instance();
}

// Hides the studio as the way back to login does, answering its question with "保存".
void kickOutSaving()
{
    signOut();
    const std::shared_ptr<bool> answered = answerCloseQuestion(kSaveButton);
    CreateManager::instance()->hideCreate();
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(io()->isUnloaded());
}

// The next sign-in's new project, and its recovery question answered with "恢复" when one
// comes; whether one came.
bool signInAndRecover(int uid)
{
    signIn(uid);
    LogCapture log;
    AlertClicker recover(RIRPrepareRecoverTask::kDialogName, kRecoverButton, 10000);
    io()->initNewProject();
    // The offer is queued behind the load; another account's copy is passed over at once.
    qovtest::waitUntil([&] {
        return recover.clicked() || log.contains(QStringLiteral("belongs to another account"));
    });
    if (!recover.clicked())
        return false;
    return qovtest::waitUntil([&] { return log.contains(QStringLiteral("File Recovered")); });
}

} // namespace

TEST(ForcedSignOutTest, AFailedSaveIsKeptBesideTheProjectAndOfferedAtTheNextSignIn)
{
    runAlone("ForcedSignOutChild.DISABLED_FailedSave");
}

TEST(ForcedSignOutTest, AClosedSaveDialogKeepsTheNewProjectForItsOwnerOnly)
{
    runAlone("ForcedSignOutChild.DISABLED_ClosedChooser");
}

class ForcedSignOutChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CreateManager::instance()->prepareModel()->setShouldUseTest(true);
        m_studio = buildStudio();
        ASSERT_NE(m_studio, nullptr);
        signIn(7);
        io()->initNewProject();
        // The first load's prepare call: the later ones only offer kept work.
        ASSERT_TRUE(qovtest::waitUntil(
            [] { return CreateManager::instance()->prepareModel()->hasPrepared(); }));
    }

    TempHome m_home;
    MainStudioWidget *m_studio = nullptr;
    ModalWatchdog m_watchdog {60000};
};

TEST_F(ForcedSignOutChild, DISABLED_FailedSave)
{
    const QString folder = sessiontest::makeProjectFolder(m_home.home(), QStringLiteral("Song"));
    const QString song = QDir(folder).filePath(QStringLiteral("Song.qovp"));
    ProjectInfo info = defaultProjectInfo();
    info.duration = 1111;
    ASSERT_TRUE(sessiontest::writeProject(song, info));
    ASSERT_TRUE(io()->loadProject(song));
    sessiontest::pushEdit(4321);
    // A folder in the file's place: the save in place fails, as on a full or broken disk.
    ASSERT_TRUE(QFile::remove(song));
    ASSERT_TRUE(QDir().mkpath(song));

    kickOutSaving();

    const QString record = io()->getAutoSaveRecord();
    EXPECT_EQ(QFileInfo(record).absolutePath(), QDir(folder).filePath(QStringLiteral("autosave")));
    EXPECT_EQ(sessiontest::durationInFile(record), 4321);
    EXPECT_EQ(io()->getAutoSaveRecordOwner(), QStringLiteral("7"));
    EXPECT_FALSE(io()->hasAutosaveRecoverChecked()) << "a quit now keeps the record";

    ASSERT_TRUE(signInAndRecover(7));
    EXPECT_EQ(Project::instance()->duration(), 4321);
    EXPECT_TRUE(io()->isRecoverMode());
    EXPECT_EQ(io()->projectName(), QStringLiteral("Song"));
    EXPECT_FALSE(RIRUndoStack::instance()->isClean());
}

TEST_F(ForcedSignOutChild, DISABLED_ClosedChooser)
{
    io()->setSaveLocationChooser(
        [](QWidget *, const QString &, const QString &, const QString &) { return QString(); });
    sessiontest::pushEdit(2345);

    kickOutSaving();

    // A new project has no folder of its own: its work goes to the temporary project file.
    EXPECT_EQ(io()->getAutoSaveRecord(), io()->tempProjectPath());
    EXPECT_EQ(sessiontest::durationInFile(io()->tempProjectPath()), 2345);

    // Another account is not shown it, and the record stays for its owner.
    EXPECT_FALSE(signInAndRecover(8));
    EXPECT_EQ(io()->getAutoSaveRecord(), io()->tempProjectPath());
    EXPECT_NE(Project::instance()->duration(), 2345);
    signOut();
    CreateManager::instance()->hideCreate();

    ASSERT_TRUE(signInAndRecover(7));
    EXPECT_EQ(Project::instance()->duration(), 2345);
    EXPECT_TRUE(io()->isTempProject());
}
