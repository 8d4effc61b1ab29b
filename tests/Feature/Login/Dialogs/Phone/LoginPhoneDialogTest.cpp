// The SMS sign-in window against the stand-in: the code road, the count-down, the input
// checks, the server's refusals, and how the window closes.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneController.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneDialog.h"
#include "Feature/Login/Fetchers/LoginConfigFetcher.h"
#include "Feature/Login/Fetchers/SignInFixture.h"
#include "Feature/Login/LoginManager.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeProjector.h"
#include "Feature/Login/Widgets/CapchaLineEdit.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/Login/Widgets/PhoneEditWidget.h"
#include "Feature/Login/Widgets/PhoneLineEdit.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

namespace {

const QString kCodePath = QStringLiteral("/api/vx/auth/code/v2");
const QString kSignInPath = QStringLiteral("/api/vx/auth/phone");
// The tests look for this text in the captured log to tell a close that ends the program from one
// that only removes the window.
const QString kExitAsked = QStringLiteral("application exit has been scheduled");
const QString kSend = QStringLiteral("发送验证码");
constexpr int kNetworkWaitMs = 15000;

// Every enabled change and title of a button, as "on <title>" / "off <title>".
class ButtonTrail : public QObject
{
public:
    // Watches two sources, because the enabled state reaches an event filter while the title
    // reaches a signal. Build the trail before the action under test, since earlier changes are
    // not recorded.
    explicit ButtonTrail(CommonButton *button)
        : m_button(button)
    {
        button->installEventFilter(this);
        connect(button, &CommonButton::titleChanged, this, &ButtonTrail::note);
    }

    QStringList entries;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends EnabledChange once the new state is set, so note() already reads the new value.
        if (watched == m_button && event->type() == QEvent::EnabledChange)
            note();
        // False passes the event on to the button; true would swallow it and the button would miss
        // its own state change.
        return false;
    }

private:
    void note()
    {
        // Each entry pairs the state with the title of that moment, so a change of both leaves two
        // entries, such as "off 发送验证码" and then "off 重新发送(59)".
        entries.append(
            (m_button->isEnabled() ? QStringLiteral("on ") : QStringLiteral("off ")) +
            m_button->title());
    }

    // Not owned. The trail is a local of its test, so it is gone before TearDown closes the window
    // that holds the button.
    CommonButton *m_button;
};

// One phone window shown by its controller over the stand-in, nobody signed in before.
class LoginPhoneDialogTest : public SignInFixture
{
protected:
    // A stored area code or number would prefill the window, and typeNumber() would then add its
    // keys to the old number, so both are emptied first.
    void SetUp() override
    {
        SignInFixture::SetUp();
        LoginPlugin::instance()->setLastLoginAreaCode(QString());
        LoginPlugin::instance()->setLastLoginPhoneNumber(QString());
    }

    // The recorder goes before the window it watches, and the controller dismisses its window
    // before it is destroyed itself. The stored number is emptied again because a successful
    // sign-in saves it, and the next test would find it prefilled.
    void TearDown() override
    {
        m_recorder.reset();
        // There is no controller when a test never called show(), as in the one that goes through
        // LoginManager.
        if (m_controller)
            m_controller->dismissDialog();
        m_controller.reset();
        // No event loop runs at this point, so deletions queued with deleteLater() are carried out
        // by hand. Otherwise the window would live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoginPlugin::instance()->setLastLoginAreaCode(QString());
        LoginPlugin::instance()->setLastLoginPhoneNumber(QString());
        SignInFixture::TearDown();
    }

    // Builds a new controller and window on each call, with a new recorder whose toast list starts
    // empty. Tests that call it repeatedly dismiss the earlier window first.
    LoginPhoneDialog *show()
    {
        m_controller = std::make_unique<LoginPhoneController>();
        m_controller->prepareToShowDialog();
        LoginPhoneDialog *dialog = m_controller->dialog();
        EXPECT_NE(dialog, nullptr);
        // The ASSERT macros work only in functions returning void, so a missing window is recorded
        // by the EXPECT above and handed back as null for the caller to assert on.
        if (!dialog)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        m_recorder = std::make_unique<ToastRecorder>(dialog);
        return dialog;
    }

    template <typename T>
    T *part(const char *name)
    {
        // Both the object name and the type must match. A widget of that name but another class
        // counts as missing, and the failure carries the name.
        T *found = m_controller->dialog()->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void typeNumber(const QString &shown)
    {
        // Real key events go through the field's own input handling, which setting the text
        // directly could bypass. The keys add to whatever the field already holds.
        QTest::keyClicks(part<PhoneLineEdit>("phoneLineEdit"), shown);
    }
    void typeCode(const QString &digits)
    {
        QTest::keyClicks(part<CapchaLineEdit>("capchaWidget"), digits);
    }
    // A click toggles the box, so a second call on the same window would withdraw the agreement.
    void agree() { part<QCheckBox>("agreeChb")->click(); }
    // click() does nothing on a disabled button, so a press proves something only while the button
    // is enabled.
    void press(const char *button) { part<LoginCommonButton>(button)->click(); }
    QString code() { return part<CapchaLineEdit>("capchaWidget")->text(); }
    bool continueEnabled() { return part<LoginCommonButton>("continueBtn")->isEnabled(); }

    QStringList toasts() const { return m_recorder ? m_recorder->texts() : QStringList(); }
    // Matches the whole text against all toasts recorded so far, so an earlier toast with the same
    // words satisfies it at once. A test expecting the same message again needs a new recorder.
    bool waitForToast(const QString &text)
    {
        return qovtest::waitUntil([&] { return toasts().contains(text); }, kNetworkWaitMs);
    }

    // Asks for a code for the shown number and waits until the send button counts.
    QString requestCode(const QString &shown, const QString &areaPhone)
    {
        typeNumber(shown);
        agree();
        press("sendSmsBtn");
        // The button goes off only after the server has accepted the request; a refusal leaves it
        // untouched. Once it is off, the mailbox lookup below can expect the code to be there.
        EXPECT_TRUE(qovtest::waitUntil(
            [&] { return !part<LoginCommonButton>("sendSmsBtn")->isEnabled(); }, kNetworkWaitMs));
        // The mailbox is keyed by area code and bare digits, such as "86-13800004444", whatever
        // separators were typed.
        return mailboxCode(areaPhone);
    }

    std::unique_ptr<LoginPhoneController> m_controller;
    std::unique_ptr<ToastRecorder> m_recorder;
};

TEST_F(LoginPhoneDialogTest, SignsInWithTheTextedCodeAndSendsTheNumberWithoutSeparators)
{
    LogCapture capture;
    LoginPhoneDialog *dialog = show();
    ASSERT_NE(dialog, nullptr);
    // A space and a dash are typed on purpose: the query and the sign-in body must both carry
    // "86-13800004444".
    const QString shown = QStringLiteral("138 0000-4444");
    const QString texted = requestCode(shown, QStringLiteral("86-13800004444"));
    ASSERT_EQ(texted.size(), 4);
    EXPECT_EQ(QUrlQuery(requestsFor(kCodePath).last().query)
                  .queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded),
        "86-13800004444");

    // The spy is attached before the press so that the signal cannot slip by.
    QSignalSpy success(m_controller.get(), &LoginPhoneController::loginSuccess);
    typeCode(texted);
    ASSERT_TRUE(continueEnabled());
    press("continueBtn");
    // Checked with no wait in between, so the button must go off within the click itself, which
    // leaves no gap for a second press.
    EXPECT_FALSE(continueEnabled()) << "off while the sign-in runs";
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, kNetworkWaitMs));

    EXPECT_TRUE(toasts().contains(QStringLiteral("手机登录中，请稍后")));
    // Compares the whole object, so an extra field in the body fails the test as well as a missing
    // one.
    EXPECT_EQ(lastBody(kSignInPath),
        QJsonObject({{"phone", "86-13800004444"}, {"code", texted}}));
    LoginPlugin *login = LoginPlugin::instance();
    EXPECT_TRUE(login->hasLogin());
    EXPECT_EQ(login->lastLoginAreaCode(), "86");
    EXPECT_EQ(login->lastLoginPhoneNumber(), "13800004444");
    EXPECT_NE(UserPlugin::instance()->userDataModel(), nullptr);
    EXPECT_FALSE(continueEnabled()) << "stays off until the window goes";
    // Besides the full number, the list holds its tail in two spellings, so a log line with a
    // reformatted or partly masked number is still caught. The session token must stay out too.
    expectNoSecrets(capture,
        {texted, "13800004444", shown, "0000-4444", "0000 4444", login->getToken()});
}

TEST_F(LoginPhoneDialogTest, SendButtonCountsFrom59To0AndARefusedRequestLeavesItReady)
{
    LoginPhoneDialog *dialog = show();
    ASSERT_NE(dialog, nullptr);
    // At 2 ms a tick, the sixty steps take a fraction of a second instead of a minute.
    dialog->setCountDownIntervalMs(2);
    auto *send = part<LoginCommonButton>("sendSmsBtn");
    ButtonTrail trail(send);
    typeNumber(QStringLiteral("13800006666"));
    agree();
    press("sendSmsBtn");
    // The count-down is over when the newest entry is both enabled and back to the first title.
    // Should the button be enabled before its title changes back, the entry in between does not
    // end the wait.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return !trail.entries.isEmpty() && trail.entries.last() == "on " + kSend; },
        kNetworkWaitMs));

    ASSERT_FALSE(trail.entries.isEmpty());
    EXPECT_EQ(trail.entries.first(), "off " + kSend) << "nothing new before the first tick";
    QStringList counted;
    // as_const keeps the loop from detaching the shared list. mid(4) cuts the leading "off ", so
    // "off 重新发送(59)" is compared as "重新发送(59)".
    for (const QString &entry : std::as_const(trail.entries)) {
        if (entry.startsWith(QStringLiteral("off 重新发送")))
            counted.append(entry.mid(4));
    }
    QStringList expected;
    for (int n = 59; n >= 0; --n)
        expected.append(QStringLiteral("重新发送(%1)").arg(n));
    // Exactly sixty titles from 59 down to 0, in order: a skipped, repeated or missing tick fails
    // here.
    EXPECT_EQ(counted, expected);

    // Within the minute the stand-in refuses another code: the button stays as it is.
    trail.entries.clear();
    press("sendSmsBtn");
    ASSERT_TRUE(waitForToast(QStringLiteral("验证码发送过于频繁，请稍后再试")));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->title(), kSend);
    // An empty trail also rules out a brief switch off and on again, which the two checks above
    // could not see.
    EXPECT_TRUE(trail.entries.isEmpty()) << trail.entries.join(", ").toStdString();
}

TEST_F(LoginPhoneDialogTest, InputChecksStopBeforeAnyRequest)
{
    // ContinueSlot calls the slot directly, for the cases where the button is disabled and a click
    // would never reach the checks.
    enum Action { Send, Continue, ReturnKey, ContinueSlot };
    const struct
    {
        const char *name;
        QString number;
        bool agreed;
        QString digits;
        Action action;
        QString toast;
        int codeRequests;
        QString codeAfter; // the code boxes afterwards
    } cases[] = {
        {"three characters", "123", true, "", Send, "请填写正确的手机号", 0, ""},
        {"empty number", "", true, "1234", ContinueSlot, "请填写正确的手机号", 0, "1234"},
        // Four with a space pass here; the stand-in then refuses the three digits.
        {"four characters with a space", "12 3", true, "12", Send, "手机号格式错误", 1, ""},
        {"send unticked", "13800005555", false, "12", Send, "请先勾选同意条款", 0, "12"},
        {"three digits and Return", "13800005555", true, "123", ReturnKey, "验证码错误", 0, "123"},
        {"no code", "13800005555", true, "", ContinueSlot, "请填写验证码", 0, ""},
        {"continue unticked", "13800005555", false, "1234", Continue, "请先勾选同意条款", 0,
            "1234"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave their requests in the record, so it is emptied to let each case
        // count from zero.
        m_server.clearRequests();
        LoginPhoneDialog *dialog = show();
        ASSERT_NE(dialog, nullptr);
        // Attached before any input, since the shake may start within the click.
        QSignalSpy shaken(dialog, &LoginPhoneDialog::offsetXChanged);
        typeNumber(c.number);
        typeCode(c.digits);
        if (c.agreed)
            agree();
        switch (c.action) {
        case Send:
            press("sendSmsBtn");
            break;
        case Continue:
            press("continueBtn");
            break;
        case ReturnKey:
            // Return in the code boxes must run the same checks as the button: "123" ends in the
            // wrong-code toast with no sign-in request.
            QTest::keyClick(part<CapchaLineEdit>("capchaWidget"), Qt::Key_Return);
            break;
        case ContinueSlot:
            ASSERT_FALSE(continueEnabled());
            dialog->onContinueClicked();
            break;
        }
        EXPECT_TRUE(waitForToast(c.toast)) << toasts().join(", ").toStdString();
        // Read after the toast. In the one case that reaches the server, the toast is its answer,
        // so the request is on record by then.
        EXPECT_EQ(requestsFor(kCodePath).size(), c.codeRequests);
        EXPECT_TRUE(requestsFor(kSignInPath).isEmpty());
        EXPECT_EQ(code(), c.codeAfter);
        // The button asks only for some number and some code, not for valid ones: it is on with
        // "123" in the boxes, and off with "1234" but no number.
        EXPECT_EQ(continueEnabled(), !c.number.isEmpty() && !c.codeAfter.isEmpty());
        if (!c.agreed) {
            EXPECT_TRUE(qovtest::waitForSignals(shaken)) << "the agreement shakes";
        }
        // The window must be gone before the next case, because show() replaces the controller
        // that owns it.
        m_controller->dismissDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LoginPhoneDialogTest, RefusedCodesShowTheServersMessageClearTheBoxesAndSendNoNewCode)
{
    LogCapture capture;
    ASSERT_NE(show(), nullptr);
    const QString texted = requestCode(QStringLiteral("13800007777"), "86-13800007777");
    ASSERT_EQ(texted.size(), 4);
    // Adding one modulo 10000 always gives a different code, and the padding keeps four digits:
    // "0041" becomes "0042" and "9999" becomes "0000".
    const QString wrong = QString::number((texted.toInt() + 1) % 10000).rightJustified(4, '0');

    // The stand-in voids a code after five wrong tries; the right one is refused then too.
    const struct
    {
        QString typed;
        QString message;
    } tries[] = {
        {wrong, "验证码错误"},
        {wrong, "验证码错误"},
        {wrong, "验证码错误"},
        {wrong, "验证码错误"},
        {wrong, "验证码已失效，请重新获取"},
        {texted, "验证码已失效，请重新获取"},
    };
    int round = 0;
    for (const auto &t : tries) {
        SCOPED_TRACE(round);
        // The same message comes in several rounds, so a recorder kept from the round before would
        // satisfy the wait below with an old toast.
        m_recorder = std::make_unique<ToastRecorder>(m_controller->dialog());
        typeCode(t.typed);
        press("continueBtn");
        // The request record grows over the rounds, so round 0 waits for one sign-in request and
        // round 5 for six. The boxes must also be empty before the next round types, or its digits
        // would join the old ones.
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return requestsFor(kSignInPath).size() == round + 1 && code().isEmpty(); },
            kNetworkWaitMs));
        EXPECT_TRUE(waitForToast(t.message)) << toasts().join(", ").toStdString();
        EXPECT_FALSE(continueEnabled());
        ++round;
    }
    EXPECT_EQ(requestsFor(kCodePath).size(), 1) << "never resent by itself";
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
    expectNoSecrets(capture, {texted, wrong, "13800007777"});
}

TEST_F(LoginPhoneDialogTest, PrefillsTheLastLoginElseTheLocalesAreaCode)
{
    // The expected area of the second case is computed rather than written down, because it
    // depends on the locale of the machine running the test.
    const struct
    {
        const char *name;
        QString storedArea;
        QString storedNumber;
        QString area;
    } cases[] = {
        {"stored", "44", "7700900123", "44"},
        {"none stored", "", "", AreaCodeProjector().areaCodeOfSystemLocale()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoginPlugin::instance()->setLastLoginAreaCode(c.storedArea);
        LoginPlugin::instance()->setLastLoginPhoneNumber(c.storedNumber);
        ASSERT_NE(show(), nullptr);
        auto *phone = part<PhoneEditWidget>("phoneEditWidget");
        EXPECT_EQ(phone->areaCode(), c.area);
        EXPECT_EQ(phone->phone(), c.storedNumber);
        // A prefilled number alone does not enable the button; a code is needed as well.
        EXPECT_FALSE(continueEnabled());
        m_controller->dismissDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LoginPhoneDialogTest, OtherMethodsLinkShowsOnlyWhenTheConfigurationOffersOne)
{
    ASSERT_NE(show(), nullptr);
    // isHidden() reads the frame's own flag, whereas isVisible() would also depend on its parents
    // being shown.
    EXPECT_TRUE(part<QFrame>("othersFrame")->isHidden()) << "no configuration held";
    m_controller->dismissDialog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The fetched configuration is kept in LoginPlugin, not in this local fetcher, and a window
    // built afterwards picks it up.
    LoginConfigFetcher fetcher;
    QSignalSpy fetched(&fetcher, &LoginConfigFetcher::fetchDidFinish);
    fetcher.fetch();
    ASSERT_TRUE(qovtest::waitForSignals(fetched, 1, kNetworkWaitMs));
    ASSERT_TRUE(LoginPlugin::instance()->shouldShowGoogleLogin());
    ASSERT_NE(show(), nullptr);
    EXPECT_FALSE(part<QFrame>("othersFrame")->isHidden());
}

TEST_F(LoginPhoneDialogTest, ClosingByProgramOrEscapeNeverAsksToExit)
{
    LogCapture capture;
    LoginPhoneDialog *dialog = show();
    ASSERT_NE(dialog, nullptr);

    // Escape closes a plain QDialog, but this window must stay open.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    // A second show keeps the one window, shown.
    m_controller->showDialog();
    EXPECT_EQ(m_controller->dialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());

    // A QPointer turns null when its object is deleted, so it can show that the window is really
    // destroyed and not merely hidden.
    QPointer<LoginPhoneDialog> first(dialog);
    m_controller->dismissDialog();
    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(m_controller->dialog(), nullptr);

    QPointer<LoginPhoneDialog> second(show());
    ASSERT_FALSE(second.isNull());
    // Closes the window without going through the controller, which must still let go of it, as
    // the check of dialog() below shows.
    second->silentClose();
    ASSERT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
    EXPECT_EQ(m_controller->dialog(), nullptr);
    EXPECT_FALSE(capture.contains(kExitAsked));
}

TEST_F(LoginPhoneDialogTest, SwitchingToTheOtherMethodsNeverAsksToExit)
{
    LogCapture capture;
    LoginConfigFetcher fetcher;
    QSignalSpy fetched(&fetcher, &LoginConfigFetcher::fetchDidFinish);
    // The link to the other methods is hidden without a configuration, so one is fetched before
    // the window opens.
    fetcher.fetch();
    ASSERT_TRUE(qovtest::waitForSignals(fetched, 1, kNetworkWaitMs));

    LoginManager::instance()->showLoginPhoneDialog();
    QPointer<LoginPhoneDialog> phone;
    // LoginManager holds its own controller, so the window is looked for among the application's
    // top-level widgets. The visibility check passes over one that is not on screen.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<LoginPhoneDialog *>(window); found && found->isVisible())
            phone = found;
    }
    ASSERT_FALSE(phone.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(phone));
    phone->findChild<QPushButton *>(QStringLiteral("othersBtn"))->click();

    ASSERT_TRUE(qovtest::waitUntil([&] { return phone.isNull(); }));
    bool optionsShown = false;
    for (QWidget *window : QApplication::topLevelWidgets())
        optionsShown |= qobject_cast<LoginOptionsDialog *>(window) && window->isVisible();
    EXPECT_TRUE(optionsShown);
    EXPECT_FALSE(capture.contains(kExitAsked));
    // TearDown knows only this fixture's controller, so the options window has to be dismissed
    // here.
    LoginManager::instance()->dismissLoginOptionsDialog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window's own close buttons end the program: each in a process of its own.
TEST(LoginPhoneDialogCloseTest, EitherCloseButtonAsksTheApplicationToExit)
{
    // Each set runs in its own process because the button schedules the exit of the whole
    // application, which would end the other tests too.
    for (const char *set : {"mac", "win"}) {
        SCOPED_TRACE(set);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The environment carries the choice of button set into the child process.
        environment.insert(QStringLiteral("QOV_TEST_CLOSE_SET"), QLatin1String(set));
        const qovtest::ChildRun child = qovtest::runTestInChild(
            QStringLiteral("LoginPhoneDialogCloseChild.DISABLED_PressClose"), environment, 60000,
            true);
        ASSERT_TRUE(child.finished);
        // Looks for the count as well as the pass: a filter that matched nothing would report 0
        // tests and must not count as success.
        EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
            << child.standardOutput.toStdString();
    }
}

TEST(LoginPhoneDialogCloseChild, DISABLED_PressClose)
{
    LogCapture capture;
    LoginPhoneController controller;
    controller.showDialog();
    QPointer<LoginPhoneDialog> dialog(controller.dialog());
    ASSERT_FALSE(dialog.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    BaseWindowControlButtons *buttons = nullptr;
    // Any value other than "mac", including an unset variable, selects the Windows set.
    if (qgetenv("QOV_TEST_CLOSE_SET") == "mac")
        buttons = dialog->findChild<MacOSWindowControlButtons *>(QStringLiteral("macBtnsWidget"));
    else
        buttons = dialog->findChild<WindowsWindowControlButtons *>(QStringLiteral("winBtnsWidget"));
    ASSERT_NE(buttons, nullptr);
    auto *close = qobject_cast<QAbstractButton *>(buttons->getButton(BaseWindowControlButtons::CloseButton));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    // The exit is only scheduled, so the click returns and the checks below still run.
    close->click();
    EXPECT_TRUE(capture.contains(kExitAsked));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
