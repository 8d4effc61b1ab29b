/*
 * Drives UserInfoConfirmController from its check() to the point where it reports success, shows
 * the dialog or reports a cancel. The tests shape the state that check() looks at beforehand: the
 * user's profile, the region lists and the default region. Whatever is absent there has to be
 * fetched, and a failed fetch leads to an alert with a retry, which an AlertClicker presses.
 * controller() creates the object under test together with its signal spies, so it has to be
 * called before the spies are read.
 */
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmController.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include "Base/UIKit/ComboBox/WrappedComboBox.h"
#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/ProfileFixture.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmDialog.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"

namespace {

// Address of the default region request. The tests count requests to it and replace its answer.
const QString kRegionPath = QStringLiteral("/api/vx/user/region");

class UserInfoConfirmControllerTest : public ProfileFixture
{
protected:
    // The controller goes first, while the server and plug-ins that the base class set up are
    // still there.
    void TearDown() override
    {
        m_controller.reset();
        ProfileFixture::TearDown();
    }

    // Creates the controller on first use and again after m_controller.reset(). The spies are
    // replaced at the same time, so their counts start at zero for each new controller; until the
    // first call they are null.
    UserInfoConfirmController &controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<UserInfoConfirmController>();
            m_success = std::make_unique<QSignalSpy>(
                m_controller.get(), &UserInfoConfirmController::userInfoConfirmSuccess);
            m_canceled = std::make_unique<QSignalSpy>(
                m_controller.get(), &UserInfoConfirmController::userInfoConfirmCanceled);
        }
        return *m_controller;
    }
    bool waitForDialog()
    {
        // The dialog pointer is null until the replies are in, so both its existence and its
        // visibility are polled.
        return qovtest::waitUntil(
            [this] { return controller().dialog() && controller().dialog()->isVisible(); }, 15000);
    }

    std::unique_ptr<UserInfoConfirmController> m_controller;
    std::unique_ptr<QSignalSpy> m_success;
    std::unique_ptr<QSignalSpy> m_canceled;
};

TEST_F(UserInfoConfirmControllerTest, OnlyACompleteProfileOfAnOldAccountPassesWithoutTheDialog)
{
    // Each failing row with a user differs from the complete profile in one value, so the row's
    // name tells which condition kept it from passing.
    const struct
    {
        const char *name;
        bool hasUser;
        Profile profile;
        bool passes;
    } cases[] = {
        {"complete", true, {"Mia", "mia@example.com", "JP", false}, true},
        // Nickname and avatar are not asked for.
        {"complete without nickname", true, {"", "mia@example.com", "JP", false}, true},
        {"new account", true, {"Mia", "mia@example.com", "JP", true}, false},
        {"no region", true, {"Mia", "mia@example.com", "", false}, false},
        {"no e-mail", true, {"Mia", "", "JP", false}, false},
        {"nobody", false, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the controller makes the next controller() call build a fresh one with empty
        // spies.
        m_controller.reset();
        if (c.hasUser) {
            setProfile(c.profile);
        } else {
            // The newbie flag is cleared as well, so that the missing user alone keeps this case
            // from passing.
            UserPlugin::instance()->setUserDataModel(nullptr);
            UserPlugin::instance()->setIsNewbie(false);
        }
        controller().check();
        // Everything the dialog needs is held: no request, no waiting.
        EXPECT_EQ(m_success->count(), c.passes ? 1 : 0);
        // Checked in both directions: a passing profile must leave no dialog behind, a failing one
        // must have it at once.
        ASSERT_EQ(controller().dialog() != nullptr, !c.passes);
        if (!c.passes) {
            EXPECT_TRUE(controller().dialog()->isVisible());
            EXPECT_TRUE(controller().dialog()->testAttribute(Qt::WA_DeleteOnClose));
            EXPECT_EQ(controller().dialog()->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(controller().dialog()->windowTitle(), "用户信息确认");
        }
        // For a passing case this is a null pointer, which delete ignores.
        delete controller().dialog();
    }
    // The fixture already holds "CN" as default region, so even the rows that open the dialog had
    // no reason to ask.
    EXPECT_TRUE(requestsFor(kRegionPath).isEmpty());
}

TEST_F(UserInfoConfirmControllerTest, AProposedRegionOutsideTheListLeavesTheChoiceEmpty)
{
    const struct
    {
        const char *name;
        QByteArray reply;
    } cases[] = {
        {"no region", R"({"code":200,"data":{}})"},
        {"unknown region", R"({"code":200,"data":{"region":"ZZ"}})"},
    };
    // With no stored region the dialog depends on the proposed one.
    setProfile({"Mia", "", "", true});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_controller.reset();
        // An empty default makes check() request one. It is emptied in every round, so that
        // nothing held from the round before can stand in for the reply.
        RegionPlugin::instance()->setDefaultRegion(QString());
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kRegionPath, c.reply);
        // Toasts pile up over the rounds, so the comparison below starts behind those already
        // shown. It also fails if the message appears twice.
        const int toastsBefore = int(toastTexts().size());
        controller().check();
        ASSERT_TRUE(waitForDialog());
        EXPECT_EQ(toastTexts().mid(toastsBefore), QStringList {"默认地区数据错误"});
        EXPECT_TRUE(controller().dialog()->region().isEmpty());
        EXPECT_TRUE(controller()
                        .dialog()
                        ->findChild<WrappedComboBox *>("regionCombo")
                        ->currentText()
                        .isEmpty());
        EXPECT_FALSE(
            controller().dialog()->findChild<LoginCommonButton *>("continueBtn")->isEnabled());
        delete controller().dialog();
    }
}

TEST_F(UserInfoConfirmControllerTest, AFailedDefaultRegionRequestOffersExitOrRetry)
{
    setProfile({"Mia", "", "", true});
    // Without this the held "CN" would be used and the refused request never sent.
    RegionPlugin::instance()->setDefaultRegion(QString());
    refuseOnce("GET", kRegionPath);

    // Button 1 is the second one, "重试", as the button texts below show. The clicker is set up
    // before check(), so it is in place when the alert opens.
    AlertClicker retry(QString(), 1, 15000);
    controller().check();
    ASSERT_TRUE(retry.waitClicked());
    EXPECT_EQ(retry.title(), "默认地区信息获取失败");
    EXPECT_EQ(retry.buttonTexts(), (QStringList {"退出程序", "重试"}));
    // The retry asks again; the stand-in now proposes "CN".
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(requestsFor(kRegionPath).size(), 2);
    EXPECT_EQ(controller().dialog()->region(), "CN");
    // Getting the region is not yet a confirmation: the user still has to go through the dialog.
    EXPECT_EQ(m_success->count(), 0);
}

TEST_F(UserInfoConfirmControllerTest, UnloadedRegionListsShowTheLoadersMessageAndRetry)
{
    setProfile({"Mia", "mia@example.com", "CN", true});
    // Stored region and default region are both present here; the missing lists alone hold the
    // dialog back.
    RegionPlugin::instance()->setDataModel(nullptr);
    // Without a client configuration the loader fails at once.
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    AlertClicker retry(QString(), 1, 15000);
    controller().check();
    EXPECT_EQ(controller().dialog(), nullptr);
    // The lists arrive meanwhile (as a retry that downloads them would find them).
    loadRegions();
    // The client configuration is still null, so a second download would fail like the first. The
    // retry can succeed only by finding the lists that were loaded in the meantime, which is why
    // loadRegions() comes before this wait.
    ASSERT_TRUE(retry.waitClicked());
    EXPECT_EQ(retry.title(), "No Client Set Up Data");
    EXPECT_EQ(retry.buttonTexts(), (QStringList {"退出程序", "重试"}));
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(controller().dialog()->region(), "CN");
}

TEST_F(UserInfoConfirmControllerTest, ShowingAgainRaisesTheSameDialog)
{
    setProfile({"Mia", "mia@example.com", "CN", true});
    controller().showDialog();
    UserInfoConfirmDialog *first = controller().dialog();
    ASSERT_NE(first, nullptr);
    controller().showDialog();
    // The longer way, which first looks for missing data, must end at the existing dialog too.
    controller().prepareToShowDialog();
    EXPECT_EQ(controller().dialog(), first);
    // Deleted behind the controller's back. Its pointer has to turn null by itself, or the next
    // showDialog() would touch a dead object.
    delete first;
    EXPECT_EQ(controller().dialog(), nullptr);
}

TEST_F(UserInfoConfirmControllerTest, TheTitleBarCloseCancelsOnce)
{
    setProfile({"Mia", "mia@example.com", "CN", true});
    controller().showDialog();
    // A QPointer, because the dialog is deleted on close and may be gone after the click.
    QPointer<UserInfoConfirmDialog> dialog = controller().dialog();
    ASSERT_TRUE(dialog);
    auto *buttons = dialog->findChild<MacOSWindowControlButtons *>("macBtnsWidget");
    ASSERT_NE(buttons, nullptr);
    auto *close = qobject_cast<QAbstractButton *>(
        buttons->getButton(BaseWindowControlButtons::CloseButton));
    ASSERT_NE(close, nullptr);
    // A hidden or disabled button would swallow the click, and the count below would then fail for
    // the wrong reason.
    ASSERT_TRUE(qovtest::waitUntil([&] { return close->isVisible() && close->isEnabled(); }));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(m_canceled->count(), 1);
    // Whatever closes the window afterwards reports nothing more.
    if (dialog)
        dialog->close();
    // Lets queued signals arrive before the second count, so that a late cancel would be seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_canceled->count(), 1);
    EXPECT_EQ(m_success->count(), 0);
}

} // namespace
