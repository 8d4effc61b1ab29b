// How the login options window goes: its own close buttons end the program, the switch to
// the SMS window never does. Each case runs in a process of its own, as the exit ends it.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/LoginManager.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"

namespace {

// The log line expected when an exit has been requested but the event loop has not ended yet.
const QString kExitScheduled = QStringLiteral("application exit has been scheduled");

// Google and e-mail offered, so that the login manager picks this window.
void holdOptions()
{
    MetaRegistry::registerMetaTypes();
    // The address only fills the option; no case in this group opens it.
    const QJsonObject shown {{"is_show", true}, {"address", "https://127.0.0.1:1/page"}};
    LoginPlugin::instance()->setInfoDataModel(LoginInfoDataModel::fromJsonObject(
        {{"google", shown}, {"email", shown}, {"register", shown}}));
}

// A failed wait is recorded but does not stop here, so the result may be null and the caller has
// to check it.
LoginOptionsDialog *openedDialog(LoginOptionsController &controller)
{
    controller.prepareToShowDialog();
    EXPECT_TRUE(qovtest::waitUntil(
        [&controller] { return controller.dialog() && controller.dialog()->isVisible(); }));
    return controller.dialog();
}

// Runs the event loop until the router's exit ends it; -1 when it never did.
int runUntilExit()
{
    // Ends a loop that nothing else ends, so that a missing exit shows as a failed comparison and
    // not as a hanging child process.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

void pressCloseAndExpectExit(const char *buttonSet, const char *button)
{
    holdOptions();
    // Has to exist before the click, as the line it looks for is logged during the click.
    LogCapture capture;
    LoginOptionsController controller;
    LoginOptionsDialog *dialog = openedDialog(controller);
    ASSERT_NE(dialog, nullptr);
    // The button is searched inside its own set, so the test hits the intended one of the two
    // close buttons. click() does not need a visible button, so either set can be tested on any
    // platform.
    QWidget *set = dialog->findChild<QWidget *>(buttonSet);
    ASSERT_NE(set, nullptr);
    auto *close = set->findChild<QPushButton *>(button);
    ASSERT_NE(close, nullptr);
    QPointer<LoginOptionsDialog> watched = dialog;
    close->click();
    // Read before the event loop runs: the click only schedules the exit. It has to, since an exit
    // called before exec() would be lost.
    EXPECT_TRUE(capture.contains(kExitScheduled));
    EXPECT_EQ(runUntilExit(), 0);
    // The window must be destroyed by the time the loop has ended, not just hidden.
    EXPECT_TRUE(watched.isNull());
}

} // namespace

TEST(LoginOptionsScenario, TheWindowsCloseButtonsEndTheProgram)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LoginOptionsChild.DISABLED_FlatCloseButtonExits"));
    EXPECT_SCENARIO_PASSES(QStringLiteral("LoginOptionsChild.DISABLED_RoundCloseButtonExits"));
}

TEST(LoginOptionsScenario, SwitchingToTheSmsWindowNeverEndsTheProgram)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LoginOptionsChild.DISABLED_SwitchToPhone"));
}

TEST(LoginOptionsChild, DISABLED_FlatCloseButtonExits)
{
    pressCloseAndExpectExit("winBtnsWidget", "closeBtn");
}

TEST(LoginOptionsChild, DISABLED_RoundCloseButtonExits)
{
    pressCloseAndExpectExit("macBtnsWidget", "closeButton");
}

TEST(LoginOptionsChild, DISABLED_SwitchToPhone)
{
    holdOptions();
    LogCapture capture;
    // Goes through the login manager, because the case needs the SMS window to open after this one
    // has closed.
    LoginManager::instance()->showLoginOptionsDialog();
    QPointer<QWidget> options;
    // The manager's window is not handed out here, so it is found by object name among the visible
    // top-level windows.
    ASSERT_TRUE(qovtest::waitUntil([&options] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "LoginOptionsDialog" && window->isVisible())
                options = window;
        }
        return !options.isNull();
    }));
    auto *phone = options->findChild<QPushButton *>("phoneBtn");
    ASSERT_NE(phone, nullptr);
    phone->click();
    // Waits for the window to be destroyed; hiding it would not be enough.
    ASSERT_TRUE(qovtest::waitUntil([&options] { return options.isNull(); }));
    const auto phoneShown = [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "LoginPhoneDialog" && window->isVisible())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(qovtest::waitUntil(phoneShown));
    // Comes last, once the old window is gone and the new one is up, so an exit logged at any
    // moment of the switch would be found.
    EXPECT_FALSE(capture.contains(kExitScheduled));
}
