#include "Component/Router/QOVRouter.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneController.h"
#include "Feature/Login/LoginManager.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"

namespace {

// Stored and compared as text only; these tests create no such file.
const QString kRecord = QStringLiteral("/projects/song/autosave/song_autosave_1.qovp");

// Runs the event loop until the router's exit ends it; -1 when it never did.
int runUntilExit()
{
    // Bounds the wait at 20 seconds. The callers expect 0, so a router that never quits fails the
    // test instead of hanging the run.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

// Counts records, not occurrences: a record that holds the text twice still adds 1.
int count(const QList<QByteArray> &records, const QByteArray &text)
{
    // The search is by substring, so time stamps or prefixes in a record do not matter.
    int n = 0;
    for (const QByteArray &record : records)
        n += record.contains(text) ? 1 : 0;
    return n;
}

// Gives the position of the first record that holds the text. The -1 for a missing text is what
// lets the order check below report it as a failure.
int indexOf(const QList<QByteArray> &records, const QByteArray &text)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).contains(text))
            return i;
    }
    return -1;
}

} // namespace

// Every scenario runs in a process of its own: the exit shuts the log service down and the
// switches walk through pipelines that run once per process.

TEST(QOVRouterScenario, ExitRunsOnceInItsOrderAndKeepsAnUncheckedRecord)
{
    // GoogleTest skips names that begin with DISABLED_ in a plain run, so the body below runs only
    // when it is asked for by name.
    EXPECT_SCENARIO_PASSES(QStringLiteral("QOVRouterChild.DISABLED_ExitInOrder"));
}

TEST(QOVRouterChild, DISABLED_ExitInOrder)
{
    LogCapture capture; // before the log service, so that it gets Qt's output back
    // Taken while the log service is still up; the file itself is read after the shutdown.
    const QString logFile = LogPlugin::instance()->logFilePath();
    ASSERT_FALSE(logFile.isEmpty());
    // Analytics has to be running first, or there would be no ExitApp event to look for and the
    // later check that it is down would prove nothing.
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    // The record is set but the recovery check is not marked as done, which is the case where the
    // exit has to leave the record alone.
    RIRProjectIO::instance()->setAutoSaveRecord(kRecord);

    QOVRouter::instance()->askApplicationExit();
    // The second request has to be answered with a warning only: below, one warning and one
    // clean-up are expected from the two calls.
    QOVRouter::instance()->askApplicationExit();
    // Never inside the caller.
    EXPECT_FALSE(capture.contains(QStringLiteral("begin exit clean up...")));
    // The clean-up runs from the event loop, so nothing about it can be checked before this
    // returns.
    EXPECT_EQ(runUntilExit(), 0);

    const QList<QByteArray> records = studiotest::logRecords(logFile);
    EXPECT_EQ(count(records, "askApplicationExit has been called more than once!"), 1);
    EXPECT_EQ(count(records, "begin exit clean up..."), 1);
    // Listed in the order in which the exit has to write them.
    const QByteArray order[] = {
        "begin exit clean up...",
        "sensors event data: ExitApp",
        "Application quits when autosaveRecover has not been checked \n",
        "clean up almost done. LogPlugin will be shutdown, and then app will exit it self.",
        "please don't log anything sensitive or important after this line",
    };
    // Starts one below the first index, so a text in record 0 passes as 0 > -1. A missing text
    // gives -1, which is never greater than the last position and so fails too.
    int at = -1;
    for (const QByteArray &text : order) {
        const int found = indexOf(records, text);
        EXPECT_GT(found, at) << "out of order or missing: " << text.constData();
        // After a missing text this falls back to -1, so the next text is judged afresh and one
        // gap does not fail all that follow.
        at = found;
    }
    // Nothing may reach the log file after the closing line.
    EXPECT_TRUE(records.last().contains("please don't log anything sensitive"));

    EXPECT_EQ(RIRProjectIO::instance()->getAutoSaveRecord(), kRecord);
    EXPECT_FALSE(AnalyticsPlugin::hasInitialized());
    // An unset property would also convert to false, so isValid() is needed to tell "set to false"
    // from "never set".
    const QVariant restart = qApp->property("restart");
    EXPECT_TRUE(restart.isValid());
    EXPECT_FALSE(restart.toBool());

    // The log service is down: later lines reach Qt's former handler only.
    capture.clear();
    qInfo("after the exit");
    EXPECT_TRUE(capture.contains(QStringLiteral("after the exit")));
    // The file is read again from disk; a hit here would mean that the log service still writes.
    EXPECT_EQ(count(studiotest::logRecords(logFile), "after the exit"), 0);
}

TEST(QOVRouterScenario, ExitAfterTheRecoveryCheckClearsTheRecord)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("QOVRouterChild.DISABLED_ExitClearsCheckedRecord"));
}

TEST(QOVRouterChild, DISABLED_ExitClearsCheckedRecord)
{
    LogCapture capture;
    RIRProjectIO::instance()->setAutoSaveRecord(kRecord);
    // The one difference from the scenario above: with the check marked as done, the exit clears
    // the record.
    RIRProjectIO::instance()->setHasAutosaveRecoverChecked(true);

    QOVRouter::instance()->askApplicationExit();
    EXPECT_EQ(runUntilExit(), 0);
    // The message names the record, so it must be logged before the record is emptied.
    EXPECT_TRUE(capture.contains(
        QStringLiteral("clearAutoSaveRecord being called on quit, current record: ") + kRecord));
    EXPECT_TRUE(RIRProjectIO::instance()->getAutoSaveRecord().isEmpty());
}

TEST(QOVRouterScenario, RestartClosesTheStudioAndTheExitAsksForTheRestarter)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("QOVRouterChild.DISABLED_Restart"));
}

TEST(QOVRouterChild, DISABLED_Restart)
{
    LogCapture capture;
    // Restart has to have a window to close, so the studio is built first.
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);

    QOVRouter::instance()->restart();
    // Checked before the event loop runs: restart() hides the studio inside the call, while the
    // exit itself waits for the loop.
    EXPECT_FALSE(studio->isVisible());
    EXPECT_EQ(runUntilExit(), 0);
    // No isValid() is needed here, since an unset property converts to false and would fail.
    EXPECT_TRUE(qApp->property("restart").toBool());
    EXPECT_EQ(capture.messages().filter(QStringLiteral("begin exit clean up...")).size(), 1);
}

TEST(QOVRouterScenario, SwitchesWaitForThePipelinesAndLeadToTheStudio)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("QOVRouterChild.DISABLED_Switches"));
}

TEST(QOVRouterChild, DISABLED_Switches)
{
    // Captures from the start, because the message counts at the end cover both walks to the
    // studio.
    LogCapture capture;
    MetaRegistry::registerMetaTypes(); // as start-up does
    // The launch asks the server, and the login step renews a stored login.
    StandinServer standin;
    ASSERT_TRUE(standin.start()) << qPrintable(standin.errorString());
    standin.trustCaForLoopback();
    const studiotest::StandinPointedEnv pointed(standin);
    QString record;
    // The helper returns an error text, empty on success, and comparing it with QString() prints
    // the reason on a failure. It also fills record with the login to store.
    ASSERT_EQ(qovtest::signInCompleteAccount(standin, 1, &record), QString());
    LoginPlugin::instance()->setTokenDataModel(LoginTokenDataModel::fromJsonString(record));
    // A user who has met the guides: the intro would hold the after-login pipeline.
    ASSERT_EQ(qovtest::setGuides(qovtest::Guides::Confirmed), QString());
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    QOVRouter *router = QOVRouter::instance();

    // Before the launch pipeline has finished nothing moves.
    EXPECT_FALSE(router->switchToLogin());
    EXPECT_FALSE(router->logout());
    EXPECT_FALSE(capture.contains(QStringLiteral("login start")));

    LaunchManager::instance()->launch(0, nullptr);
    // The launch goes on in the event loop, so the test polls for a visible studio for up to 30
    // seconds and prints the whole log if none shows.
    ASSERT_TRUE(qovtest::waitUntil(
        [] {
            QWidget *studio = CreateManager::instance()->getMainStudioWidget();
            return studio && studio->isVisible();
        },
        30000))
        << qPrintable(capture.messages().join(QLatin1Char('\n')));
    EXPECT_TRUE(LoginManager::instance()->hasFinished());
    // One project for the first arrival; the wait after the second sign-in expects this count to
    // reach 2.
    EXPECT_EQ(capture.messages().filter(QStringLiteral("initNewProject")).size(), 1);

    // Signing out forgets the user, restarts analytics and walks back to the studio.
    UserDataModel *user = new UserDataModel;
    user->setUid(7);
    UserPlugin::instance()->setUserDataModel(user);
    // The same call that was refused before the launch is accepted now.
    ASSERT_TRUE(router->logout());
    EXPECT_EQ(UserPlugin::instance()->userDataModel(), nullptr);
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
    EXPECT_TRUE(AnalyticsPlugin::hasInitialized());
    // The sign-out forgot the login: a login window shows; a sign-in there walks on.
    LoginManager *login = LoginManager::instance();
    // Either login window will do. Each controller can be null until its window is used, so it is
    // tested before its dialog is asked for.
    ASSERT_TRUE(qovtest::waitUntil(
        [login] {
            return (login->optionsController() && login->optionsController()->dialog())
                || (login->phoneController() && login->phoneController()->dialog());
        },
        30000))
        << qPrintable(capture.messages().join(QLatin1Char('\n')));
    ASSERT_EQ(qovtest::signInCompleteAccount(standin, 1, &record), QString());
    // The new login must be stored before the success signal below, because the walk goes on from
    // there.
    LoginPlugin::instance()->setTokenDataModel(LoginTokenDataModel::fromJsonString(record));
    // The signal is emitted by hand in place of a user's sign-in, from whichever controller
    // exists.
    if (login->optionsController())
        emit login->optionsController()->loginSuccess();
    else
        emit login->phoneController()->loginSuccess();
    // The second initNewProject shows that the walk got to its end; the studio alone would not, as
    // it was already built by the launch.
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return capture.messages().filter(QStringLiteral("initNewProject")).size() == 2; },
        30000));
    // One LoginStart for the launch and one for the sign-out; the refused calls at the start add
    // none.
    EXPECT_EQ(
        capture.messages().filter(QStringLiteral("sensors event data: LoginStart")).size(), 2);
    EXPECT_TRUE(CreateManager::instance()->getMainStudioWidget()->isVisible());

    // As the exit would: the analytics client must not outlive its static state.
    AnalyticsPlugin::shutdown(true);
}
