/*
 * Runs the launch-time update check against a local test server and watches what it tells the
 * launch sequence. The fixture plants leftovers of an earlier update, builds a task, and hooks two
 * spies to its finish and fail signals before start() or retry() is called. From there the event
 * loop carries the check, the offer dialog, the download and the unpacking, and a test waits until
 * the spies hold a report. Further tests cover a retry, deletion of the task from within its own
 * signal, ending a recorded updater process, and quitting from a mandatory offer, which needs a
 * process of its own.
 */
#include "Feature/Launch/Tasks/LaunchUpgradeTask.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Upgrade/UpgradeAgency.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Platform/ProcessControl/ProcessControl.h"
#include "Platform/ProcessControl/ProcessRecord.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/UpgradeStandin.h"

namespace {

using qovtest::clickUpgradeOffer;

// Null while no offer is on screen, so it can also serve as a wait condition.
UpgradeAlertDialog *visibleOffer()
{
    return qovtest::visibleTopLevel<UpgradeAlertDialog>();
}

// Symbolic links are resolved, and the same path is used both to start the processes and to write
// the record, so the two name the same file.
QString sleepProgram()
{
    return QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
}

// The update stand-in with a running 1.8.6, and the leftovers of an earlier update beside the
// executable and in the data folder.
class LaunchUpgradeTaskTest : public UpgradeStandinTest
{
protected:
    void TearDown() override
    {
        // The task goes first, so that it is no longer at work on these paths when they are
        // deleted.
        m_task.reset();
        for (const QString &path : leftovers())
            FileManager::deleteFileOrFolder(path);
        UpgradeStandinTest::TearDown();
    }

    // The order matters: makeLeftovers() picks by index, 0 being the zip file, 1 the unpacked
    // folder beside the executable and 2 the folder in the data directory.
    static QStringList leftovers()
    {
        const QDir app(FileManager::getAppBundleFolderPath());
        return {app.filePath(QStringLiteral("tempUpdate.zip")),
            app.filePath(QStringLiteral("tempUpdate")),
            QDir(FileManager::getEngineerFolderPath()).filePath(QStringLiteral("upgrade"))};
    }

    // An ASSERT here leaves only this function; the calling test is marked as failed but runs on.
    static void makeLeftovers()
    {
        const QStringList paths = leftovers();
        QFile zip(paths.at(0));
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write("PK");
        zip.close();
        ASSERT_TRUE(QDir().mkpath(paths.at(1) + QStringLiteral("/QOV Studio.app")));
        ASSERT_TRUE(QDir().mkpath(paths.at(2) + QStringLiteral("/tempUpdate")));
    }

    static bool anyLeftover()
    {
        for (const QString &path : leftovers()) {
            if (QFileInfo::exists(path))
                return true;
        }
        return false;
    }

    // Assigning m_task destroys the task of the previous round. The spies are then bound to the
    // new one before anyone starts it, so even a report sent from within start() would be counted.
    void newTask()
    {
        m_task = std::make_unique<LaunchUpgradeTask>();
        m_task->setTitle(QStringLiteral("版本更新检查"));
        m_finished = std::make_unique<QSignalSpy>(m_task.get(), &LaunchBaseTask::taskDidFinish);
        m_failed = std::make_unique<QSignalSpy>(m_task.get(), &LaunchBaseTask::taskDidFail);
    }

    // Both signals are added up, so a task that finishes and also fails shows as 2 and not as one
    // valid outcome.
    int reports() const { return static_cast<int>(m_finished->count() + m_failed->count()); }

    // Returns at the first report of either kind; a caller who must rule out a second one has to
    // run the event loop again.
    bool waitForReport(int timeoutMs = 15000)
    {
        return qovtest::waitUntil([this] { return reports() > 0; }, timeoutMs);
    }

    std::unique_ptr<LaunchUpgradeTask> m_task;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_failed;
};

} // namespace

TEST_F(LaunchUpgradeTaskTest, EachOutcomeOfTheCheckIsOneReport)
{
    enum class Report { Finish, Fail };
    const QString mismatch = QStringLiteral("更新包与签名不符，已停止更新");
    const QJsonObject optional {{"is_hint", true}};
    const QJsonObject mandatory {{"is_hint", true}, {"force_update", true}};
    const QJsonObject badDigest {{"wrongPackageDigest", true}};
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        const char *button; // null: no offer to answer
        Report report;
        QString message; // empty: the checker's own message
    };
    // The pairs with the same message show the rule: when a download or an unzip goes wrong, an
    // optional update still finishes the task, while a mandatory one fails it. The setUp functions
    // run later, inside the loop, after the server has been reset.
    const Case cases[] = {
        {"no new version", [] {}, nullptr, Report::Finish, QStringLiteral("没有新版本")},
        {"a mandatory offer not marked as hint",
            [&] {
                // Without is_hint the force_update flag has no effect: no dialog comes up and the
                // task finishes as if there were no new version.
                offer({{"force_update", true}}, QStringLiteral("p.zip"), "x");
            },
            nullptr, Report::Finish, QStringLiteral("没有新版本")},
        {"an optional update postponed", [&] { offer(optional, QStringLiteral("p.zip"), "x"); },
            "actionButton0", Report::Finish, QStringLiteral("取消更新")},
        {"the version request answering 500",
            [&] {
                StandinRoute broken;
                broken.path = QStringLiteral("/api/vx/conf/version");
                broken.status = 500;
                ASSERT_TRUE(m_server.addRoute(broken));
            },
            nullptr, Report::Fail, QString()},
        {"an optional download that is not the signed package",
            [&] { offer(optional, QStringLiteral("QOV-1.9.0.zip"), "zip bytes", badDigest); },
            "actionButton1", Report::Finish, mismatch},
        {"a mandatory download that is not the signed package",
            [&] { offer(mandatory, QStringLiteral("QOV-1.9.0.zip"), "zip bytes", badDigest); },
            "actionButton1", Report::Fail, mismatch},
        {"an optional package that does not unzip",
            [&] { offer(optional, QStringLiteral("QOV-1.9.0.zip"), "this is not a zip"); },
            "actionButton1", Report::Finish, QStringLiteral("解压失败")},
        {"a mandatory package that does not unzip",
            [&] { offer(mandatory, QStringLiteral("QOV-1.9.0.zip"), "this is not a zip"); },
            "actionButton1", Report::Fail, QStringLiteral("解压失败")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The offer and the routes live in the server across rounds, so without this reset a case
        // would inherit the previous one's update or its 500 answer.
        control("POST", "/__standin/version/reset");
        ASSERT_TRUE(m_server.clearRoutes());
        c.setUp();
        makeLeftovers();
        RIRProjectIO::instance()->initNewProject();

        newTask();
        m_task->start();
        // Checked right after start() returns with no event loop in between, so the cleanup has to
        // happen inside start() itself.
        EXPECT_FALSE(anyLeftover()) << "removed before the check";
        ASSERT_NE(m_task->checker(), nullptr);
        // The checker exists only once start() has run, so this spy cannot be attached sooner. It
        // still catches the error, as the answer to the request arrives later through the event
        // loop.
        QSignalSpy requestError(m_task->checker(), &UpgradeChecker::requestErorr);
        if (c.button)
            clickUpgradeOffer(c.button);
        ASSERT_TRUE(waitForReport());
        // Gives a second, unwanted report the chance to arrive before the count is taken.
        QApplication::processEvents();
        ASSERT_EQ(reports(), 1);
        if (c.report == Report::Finish) {
            ASSERT_EQ(m_finished->count(), 1);
            EXPECT_EQ(m_finished->first().at(0).value<LaunchTaskFinishInfo>().message, c.message);
        } else {
            ASSERT_EQ(m_failed->count(), 1);
            const auto error = m_failed->first().at(0).value<LaunchTaskErrorInfo>();
            EXPECT_EQ(error.code, 0);
            // For the 500 answer the table holds no text, so the checker's own first error
            // argument is expected. If the checker never emitted one, expected stays empty and the
            // next check fails, instead of two empty strings comparing equal.
            const QString expected = c.message.isEmpty() && !requestError.isEmpty()
                ? requestError.first().at(0).toString()
                : c.message;
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(error.message, expected);
        }
    }
    // The project object is shared by the whole process, so it is set up afresh once more for
    // whatever runs next.
    RIRProjectIO::instance()->initNewProject();
}

TEST_F(LaunchUpgradeTaskTest, ARetryCleansUpAgainWithANewCheckerAndTheOldOneIsCutOff)
{
    StandinRoute broken;
    broken.path = QStringLiteral("/api/vx/conf/version");
    broken.status = 500;
    // Answers with 500 just once; the request made by the retry then gets the server's regular
    // answer, which is that there is no new version.
    broken.times = 1;
    ASSERT_TRUE(m_server.addRoute(broken));
    newTask();
    m_task->start();
    ASSERT_TRUE(waitForReport());
    ASSERT_EQ(m_failed->count(), 1);
    // A QPointer, as the old checker may be destroyed at any point from the retry on; it then
    // reads as null.
    const QPointer<UpgradeChecker> first = m_task->checker();

    makeLeftovers();
    m_task->retry();
    EXPECT_FALSE(anyLeftover());
    ASSERT_NE(m_task->checker(), nullptr);
    EXPECT_NE(m_task->checker(), first.data());
    // Whatever the old checker still says reaches no one.
    if (first)
        Q_EMIT first->noNewVersion();
    // No events run between the emission and this line, so a zero shows that the old checker is
    // disconnected from the task. The finish awaited next must then come from the new checker.
    EXPECT_EQ(m_finished->count(), 0);
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_finished->count() == 1; }, 15000));
    EXPECT_EQ(m_finished->first().at(0).value<LaunchTaskFinishInfo>().message,
        QStringLiteral("没有新版本"));
    EXPECT_EQ(m_failed->count(), 1);
    // The old checker may go some time after retry() returns, so its end is waited for with the
    // event loop running.
    EXPECT_TRUE(qovtest::waitUntil([&] { return first.isNull(); })) << "the old checker is freed";
}

TEST_F(LaunchUpgradeTaskTest, AFinishedTaskMayBeDeletedInsideItsReport)
{
    newTask();
    QPointer<UpgradeChecker> checker;
    // The slot destroys the sender while its signal is still being emitted, so the task must not
    // touch its members after emitting. The checker has to be read first, since m_task is null
    // after the reset.
    QObject::connect(m_task.get(), &LaunchBaseTask::taskDidFinish, [&] {
        checker = m_task->checker();
        m_task.reset();
    });
    m_task->start();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_task; }, 15000));
    // Deleting the task must take its checker along, even if that happens a little later.
    EXPECT_TRUE(qovtest::waitUntil([&] { return checker.isNull(); }));
}

TEST_F(LaunchUpgradeTaskTest, OnlyTheRecordedUpdaterIsEndedBeforeTheCheck)
{
    QProcess recorded;
    QProcess namesake;
    for (QProcess *process : {&recorded, &namesake}) {
        process->start(sleepProgram(), {QStringLiteral("600")});
        ASSERT_TRUE(process->waitForStarted(10000));
    }
    // Both processes run the same program, so the process id in the record is the only thing that
    // tells them apart.
    ASSERT_TRUE(ProcessRecord::write(
        UpgradeAgency::updaterRecordPath(), ProcessRecord(recorded.processId(), sleepProgram())));

    newTask();
    m_task->start();
    EXPECT_TRUE(recorded.waitForFinished(10000));
    EXPECT_EQ(namesake.state(), QProcess::Running);
    // The record goes together with the process, which is why killProcess() further down answers
    // NoRecord.
    EXPECT_FALSE(QFile::exists(UpgradeAgency::updaterRecordPath()));
    ASSERT_TRUE(waitForReport());
    // It would otherwise sleep on for up to 600 seconds.
    namesake.kill();
    namesake.waitForFinished(10000);

    // The name alone ends nothing: with no record left, the call reports just that.
    EXPECT_EQ(LaunchUpgradeTask::killProcess(QStringLiteral("QovStudioUpdate")),
        static_cast<int>(ProcessControl::EndResult::NoRecord));
}

TEST_F(LaunchUpgradeTaskTest, QuittingAMandatoryUpdateExitsWithoutAReport)
{
    // The scenario ends the application's event loop, so it is run by name in a child process. The
    // DISABLED_ prefix keeps GoogleTest from running it in the normal pass.
    EXPECT_SCENARIO_PASSES(QStringLiteral("LaunchUpgradeTaskTest.DISABLED_QuitMandatory"));
}

TEST_F(LaunchUpgradeTaskTest, DISABLED_QuitMandatory)
{
    LogCapture capture;
    offer({{"is_hint", true}, {"force_update", true}}, QStringLiteral("p.zip"), "x");
    newTask();
    m_task->start();
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleOffer() != nullptr; }, 15000));
    // In a mandatory offer this button quits the program; in an optional one the same button
    // postpones the update.
    auto *quit = visibleOffer()->findChild<CommonButton *>(QStringLiteral("actionButton0"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->title(), QStringLiteral("退出程序"));
    // Posted and not clicked directly, so that the click happens inside exec(); an exit requested
    // before the loop runs would have no effect.
    QTimer::singleShot(0, [quit] { QTest::mouseClick(quit, Qt::LeftButton); });
    // If the click does not end the loop, this does after 20 seconds, and the -1 fails the check
    // below instead of leaving the child hanging.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the router's exit ends the event loop";
    EXPECT_EQ(reports(), 0);
    EXPECT_TRUE(capture.contains(QStringLiteral("application exit has been scheduled")));
}
