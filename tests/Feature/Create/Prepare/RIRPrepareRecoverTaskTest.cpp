/*
 * Checks the task that offers to reopen an auto-save copy left by a run that did not clean up. The
 * first fixture starts the task in this process, cancels its question where one is asked, and
 * inspects the record, the checked flag and the ExitApp events. Accepting the question or quitting
 * while it is open changes the whole application, so those cases start child processes that run
 * the DISABLED_ tests at the end. In both kinds the record must be in RIRProjectIO before start(),
 * and the question is answered from the event loop because it does not block.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareRecoverTask.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/AlertClicker.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"
#include "support/ToastRecorder.h"

namespace {

// Positions in the question's button row, in the order "取消", "恢复" that the test below checks.
constexpr int kCancel = 0;
constexpr int kRecover = 1;

const QString kTitle = QStringLiteral("是否恢复上次意外退出前的工程？");
const QString kMessage
    = QStringLiteral("点击恢复后将加载备份工程文件，若需合并到原工程，请手动保存");

// The finish messages of one task, in order.
struct Finishes
{
    // Failures go into the same list with a prefix. Comparing the list with one expected finish
    // message therefore also proves that no failure and no second finish was reported.
    explicit Finishes(RIRPrepareBaseTask *task)
    {
        QObject::connect(task, &RIRPrepareBaseTask::taskDidFinish, &context,
            [this](const RIRPrepareTaskFinishInfo &info) { list << info.message; });
        QObject::connect(task, &RIRPrepareBaseTask::taskDidFail, &context,
            [this](const RIRPrepareTaskErrorInfo &info) { list << "fail:" + info.message; });
    }

    // Context of both connections: they end with this object, so a task that outlives it cannot
    // call into a dead list.
    QObject context;
    QStringList list;
};

// Takes no arguments, so it can be handed to waitUntil() as the condition.
bool questionIsVisible()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == RIRPrepareRecoverTask::kDialogName && widget->isVisible())
            return true;
    }
    return false;
}

// An auto-save copy as the session leaves it: inside the "autosave" folder of a project.
QString writeAutoSaveCopy(const QString &home, int duration)
{
    // The folder and the file name both matter: the recover test expects a copy stored like this
    // to open under the project name "Song".
    const QString folder = QDir(home).filePath(QStringLiteral("Songs/Song/autosave"));
    QDir().mkpath(folder);
    const QString path
        = QDir(folder).filePath(QStringLiteral("Song_autosave_2026_01_02_03_04_05_006.qovp"));
    // The duration is a fingerprint: a test gives the copy a value of its own and later reads it
    // back from the open project.
    ProjectInfo info = defaultProjectInfo();
    info.duration = duration;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    // An empty path reports a failed save, so callers assert that it is not empty before they use
    // it.
    return ProjectFileIO::saveProject(info, path, &error) ? path : QString();
}

class RIRPrepareRecoverTaskTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        ASSERT_TRUE(m_analytics->isOn());
        m_projectIO = RIRProjectIO::instance();
        ASSERT_NE(m_projectIO, nullptr);
        // The flag belongs to a singleton and may still be set from an earlier test.
        m_projectIO->setHasAutosaveRecoverChecked(false);
    }

    void TearDown() override
    {
        m_projectIO->clearAutoSaveRecord();
        m_projectIO->setHasAutosaveRecoverChecked(false);
        // The crash paths are process-wide too. One left behind would keep a later test's unclean
        // end from being reported.
        CrashlyticsPlugin::instance()->clearCrashDumpFilePath();
        CrashlyticsPlugin::instance()->clearCrashLogFilePath();
        m_analytics.reset();
    }

    // The events add up over the rounds of a test, so a loop has to compare with the count taken
    // before its round.
    int exitEvents() const
    {
        return static_cast<int>(m_analytics->events(QStringLiteral("ExitApp")).size());
    }

    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    RIRProjectIO *m_projectIO = nullptr;
    ModalWatchdog m_watchdog {30000};
};

TEST_F(RIRPrepareRecoverTaskTest, WithoutARecordItFinishesAtOnceAndMarksTheCheckDone)
{
    // retry() must behave like start() when there is no record, so both go through the same
    // checks.
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry);
        m_projectIO->setHasAutosaveRecoverChecked(false);
        RIRPrepareRecoverTask task;
        Finishes finishes(&task);

        retry ? task.retry() : task.start();

        // Read without turning the event loop: the finish message comes from inside the call.
        EXPECT_EQ(finishes.list, QStringList {"No file to recover"});
        EXPECT_TRUE(m_projectIO->hasAutosaveRecoverChecked()) << "a quit now clears the record";
        EXPECT_FALSE(questionIsVisible());
        EXPECT_EQ(exitEvents(), 0);
    }
}

// A record means the last run did not clean up. Only an end that left neither a dump nor a
// log behind is reported here; one with a dump was reported when the dump was written.
TEST_F(RIRPrepareRecoverTaskTest, ARecordAsksAndReportsOnlyAnEndWithoutACrashReport)
{
    // One copy serves all four rounds, because cancelling leaves the file on disk.
    const QString copy = writeAutoSaveCopy(m_home.home(), 1234);
    ASSERT_FALSE(copy.isEmpty());
    // The paths only need to be set; no such files are created. A dump or a log alone is enough to
    // hold back the report, so just the last row adds an ExitApp event.
    const struct
    {
        const char *name;
        QString dump;
        QString log;
        bool reported;
    } cases[] = {
        {"dump and log", "/x/crash.dmp", "/x/run.qovlog", false},
        {"dump only", "/x/crash.dmp", "", false},
        {"log only", "", "/x/run.qovlog", false},
        {"neither", "", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CrashlyticsPlugin *crash = CrashlyticsPlugin::instance();
        // Both paths are cleared first and then set only where the row has one, so a row does not
        // inherit from the row before.
        crash->clearCrashDumpFilePath();
        crash->clearCrashLogFilePath();
        if (!c.dump.isEmpty())
            crash->setCrashDumpFilePath(c.dump);
        if (!c.log.isEmpty())
            crash->setCrashLogFilePath(c.log);
        m_projectIO->setAutoSaveRecord(copy);
        m_projectIO->setHasAutosaveRecoverChecked(false);
        const int before = exitEvents();
        auto *task = new RIRPrepareRecoverTask;
        Finishes finishes(task);
        // Created before start(), so that it is ready when the question opens. The click itself
        // happens while waitClicked() waits.
        AlertClicker cancel(RIRPrepareRecoverTask::kDialogName, kCancel);

        task->start();

        // Reported before the question is answered; the question waits without blocking.
        EXPECT_TRUE(m_projectIO->hasAutosaveRecoverChecked());
        EXPECT_EQ(exitEvents() - before, c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(m_analytics->events(QStringLiteral("ExitApp"))
                          .last()
                          .value(QStringLiteral("reason"))
                          .toString(),
                QStringLiteral("Crash"));
        }
        // start() has returned and nothing is reported yet, so the task is waiting for the answer.
        EXPECT_TRUE(finishes.list.isEmpty());
        ASSERT_TRUE(cancel.waitClicked());
        EXPECT_EQ(cancel.title(), kTitle);
        EXPECT_EQ(cancel.message(), kMessage);
        EXPECT_EQ(cancel.buttonTexts(), (QStringList {"取消", "恢复"}));

        // "取消" forgets the record; the copy stays on disk.
        EXPECT_EQ(finishes.list, QStringList {"User Cancelled"});
        EXPECT_TRUE(m_projectIO->getAutoSaveRecord().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(copy));
        delete task;
    }
}

// A copy holds one account's work: only that account is asked (a record without an owner,
// from before owners were kept, is anyone's). Another account's is left as it is, and the
// check stays undone so that a quit keeps it for its owner.
TEST_F(RIRPrepareRecoverTaskTest, OnlyTheAccountThatMadeTheCopyIsAsked)
{
    const QString copy = writeAutoSaveCopy(m_home.home(), 1234);
    ASSERT_FALSE(copy.isEmpty());
    auto *me = new UserDataModel;
    me->setUid(7);
    // Makes uid 7 the signed-in account. The record keeps its owner as text, so "7" matches, "8"
    // does not, and a record without an owner is offered too.
    UserPlugin::instance()->setUserDataModel(me);
    const struct
    {
        const char *owner;
        bool asked;
    } cases[] = {{"7", true}, {"", true}, {"8", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner);
        m_projectIO->setAutoSaveRecord(copy, QString::fromLatin1(c.owner));
        m_projectIO->setHasAutosaveRecoverChecked(false);
        auto *task = new RIRPrepareRecoverTask;
        Finishes finishes(task);
        // No clicker is made for the other account's copy, since no question should open. That
        // round is checked straight after start().
        std::unique_ptr<AlertClicker> cancel;
        if (c.asked)
            cancel = std::make_unique<AlertClicker>(RIRPrepareRecoverTask::kDialogName, kCancel);

        task->start();

        if (c.asked) {
            ASSERT_TRUE(cancel->waitClicked());
            EXPECT_EQ(finishes.list, QStringList {"User Cancelled"});
            EXPECT_TRUE(m_projectIO->hasAutosaveRecoverChecked());
        } else {
            EXPECT_EQ(finishes.list, QStringList {"No file to recover"});
            EXPECT_FALSE(questionIsVisible());
            EXPECT_EQ(m_projectIO->getAutoSaveRecord(), copy);
            EXPECT_FALSE(m_projectIO->hasAutosaveRecoverChecked());
        }
        delete task;
    }
    // The signed-in account is shared by the process, so it is taken away again for the tests that
    // follow.
    UserPlugin::instance()->setUserDataModel(nullptr);
}

// The loads replace the live project and may toast: each runs in a process of its own, with a
// page for the toasts and a studio that has its first project.
TEST(RIRPrepareRecoverScenario, RecoverLoadsAGoodCopyAsAModifiedProject)
{
    // The DISABLED_ prefix keeps the child test out of a normal run. It is started by its full
    // name in a process of its own.
    EXPECT_SCENARIO_PASSES(QStringLiteral("RIRPrepareRecoverChild.DISABLED_RecoverGoodCopy"));
}

TEST(RIRPrepareRecoverScenario, RecoverWithAMissingCopyToastsAndLeavesTheProjectClean)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("RIRPrepareRecoverChild.DISABLED_RecoverMissingCopy"));
}

// A quit ends the application's event loop, which the other tests of this process still need.
TEST(RIRPrepareRecoverScenario, AQuitWhileAskingClearsTheRecord)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("RIRPrepareRecoverChild.DISABLED_QuitWhileAsking"));
}

// Fixture of the child processes. It shows and activates a page that can host toasts, and attaches
// the recorder before a test can cause one.
class RIRPrepareRecoverChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_page = std::make_unique<NavigatorWidget>();
        m_page->setRouterToastEnabled(true);
        m_page->resize(400, 300);
        m_page->show();
        m_page->activateWindow();
        m_toasts = std::make_unique<ToastRecorder>(m_page.get());
        // Starts from a default project with a clean undo stack, so that a modified state seen
        // later comes from the recovery.
        Project::changeProject(defaultProjectInfo());
        RIRUndoStack::instance()->clear();
    }

    // Runs the task on the record and answers its question with "恢复".
    QStringList recover(const QString &record)
    {
        RIRProjectIO::instance()->setAutoSaveRecord(record);
        auto *task = new RIRPrepareRecoverTask;
        Finishes finishes(task);
        AlertClicker recoverButton(RIRPrepareRecoverTask::kDialogName, kRecover);
        task->start();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(recoverButton.waitClicked());
        // The load runs after the click, so the finish message may still be on its way when
        // waitClicked() returns.
        EXPECT_TRUE(qovtest::waitUntil([&] { return !finishes.list.isEmpty(); }));
        const QStringList list = finishes.list;
        delete task;
        return list;
    }

    std::unique_ptr<NavigatorWidget> m_page;
    std::unique_ptr<ToastRecorder> m_toasts;
    ModalWatchdog m_watchdog {30000};
};

TEST_F(RIRPrepareRecoverChild, DISABLED_RecoverGoodCopy)
{
    // This fixture has no temporary home member, so the copy goes under the home directory of the
    // child process.
    const QString copy = writeAutoSaveCopy(QDir::homePath(), 4321);
    ASSERT_FALSE(copy.isEmpty());
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept for comparison after the recovery: equal bytes show that loading left the copy
    // untouched.
    const QByteArray bytes = file.readAll();
    file.close();

    EXPECT_EQ(recover(copy), QStringList {"File Recovered"});

    EXPECT_EQ(Project::instance()->duration(), 4321);
    // No edit was made and the stack was cleared in SetUp(), so the modified state has to come
    // from this extra mark.
    EXPECT_TRUE(RIRUndoStack::instance()->isExtraDirty());
    EXPECT_FALSE(RIRUndoStack::instance()->isClean()) << "auto-saved and asked about on close";
    // The copy opens as the project it was made of, in recover mode; it is never written to.
    EXPECT_TRUE(RIRProjectIO::instance()->isRecoverMode());
    // The name is that of the original project, without the "_autosave_" part and the time in the
    // copy's file name.
    EXPECT_EQ(RIRProjectIO::instance()->projectName(), QStringLiteral("Song"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_TRUE(m_toasts->texts().isEmpty()) << m_toasts->texts().join('|').toStdString();
}

TEST_F(RIRPrepareRecoverChild, DISABLED_RecoverMissingCopy)
{
    // A duration other than the default, so that a replaced or reset project would show up in the
    // check below.
    Project::changeProject([] {
        ProjectInfo info = defaultProjectInfo();
        info.duration = 777;
        return info;
    }());
    const QString missing = QDir::home().filePath(QStringLiteral("Songs/Song/autosave/gone.qovp"));

    EXPECT_EQ(recover(missing), QStringList {"File Not Recovered"});

    EXPECT_EQ(Project::instance()->duration(), 777) << "the open project stays";
    EXPECT_FALSE(RIRUndoStack::instance()->isExtraDirty());
    EXPECT_TRUE(RIRUndoStack::instance()->isClean());
    // The whole list is compared, so the failed load must toast exactly once.
    EXPECT_EQ(m_toasts->texts(), QStringList {"无法打开工程文件。"});
}

TEST_F(RIRPrepareRecoverChild, DISABLED_QuitWhileAsking)
{
    const QString copy = writeAutoSaveCopy(QDir::homePath(), 1000);
    ASSERT_FALSE(copy.isEmpty());
    RIRProjectIO::instance()->setAutoSaveRecord(copy);
    auto *task = new RIRPrepareRecoverTask;
    Finishes finishes(task);
    task->start();
    // The question has to be open before the quit is asked for, otherwise the test would cover an
    // ordinary exit.
    ASSERT_TRUE(qovtest::waitUntil(questionIsVisible));

    QOVRouter::instance()->askApplicationExit();
    // A fallback: if the quit does not end the loop within 20 seconds, the exit code is -1 and the
    // check below fails instead of hanging.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    // The quit is not an answer, so the task reports nothing. The record goes, because start() had
    // already marked the check as done, while the copy itself stays on disk.
    EXPECT_TRUE(finishes.list.isEmpty());
    EXPECT_TRUE(RIRProjectIO::instance()->getAutoSaveRecord().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(copy));
    delete task;
}

} // namespace
