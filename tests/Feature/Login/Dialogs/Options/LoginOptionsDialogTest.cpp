// The login options window against the stand-in: its rows, the e-mail sign-in and its
// refusals, the browser sign-ins (Google, registration, password reset) and the links that
// must not count.
#include <QApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <memory>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/Fetchers/SignInFixture.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"
#include "Feature/Login/Widgets/Email/EmailLoginWidget.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

namespace {

const QString kNotAgreed = QStringLiteral("请先勾选同意条款");

// Percent escapes are decoded, so a nested URL such as redirect_uri comes back ready to parse. A
// missing key gives an empty string.
QString query(const QUrl &url, const QString &key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// Holds one controller per test, with URL opening diverted into a list and the demo account read
// from the server. Tests call open() first; the widget helpers find their targets in the window
// that is open at that moment.
class LoginOptionsDialogTest : public SignInFixture
{
protected:
    void SetUp() override
    {
        SignInFixture::SetUp();
        // AppInfo is shared by the whole process, so the old channel is kept and put back in
        // TearDown().
        m_savedChannel = AppInfo::instance()->channel();
        AppInfo::instance()->setChannel(QStringLiteral("options-test"));
        // The window fills its address field from this value, so one left by an earlier sign-in
        // would show up in the next test.
        LoginPlugin::instance()->setLastLoginEmail(QString());
        // Records the page and reports success, so no real browser starts. A test then plays the
        // browser's part with browse().
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        // Created before the first ASSERT of this function: TearDown() runs even after a fatal
        // failure and uses the controller without a null check.
        m_controller = std::make_unique<LoginOptionsController>();
        QByteArray accounts;
        ASSERT_TRUE(m_server.control("GET", "/__standin/account/accounts", {}, 200, &accounts));
        // Missing keys turn into empty objects and strings here without an error; the check on the
        // password below catches that.
        const QJsonObject demo
            = QJsonDocument::fromJson(accounts).object().value("demo").toObject();
        m_demoEmail = demo.value("email").toString();
        m_demoPassword = demo.value("password").toString();
        ASSERT_FALSE(m_demoPassword.isEmpty());
    }

    void TearDown() override
    {
        // Taken before the controller is reset, as the window may outlive it for a moment and
        // could not be reached afterwards.
        QPointer<LoginOptionsDialog> dialog = m_controller->dialog();
        m_dialogToasts.reset();
        m_controller.reset();
        EXPECT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        UrlOpener::setUrlHandler({});
        AppInfo::instance()->setChannel(m_savedChannel);
        SignInFixture::TearDown();
    }

    // The server's sign-in options, held before the window opens.
    static void holdOptions(bool google, bool email, bool registration)
    {
        // The key of the address differs: the e-mail option carries the address of the password
        // reset page, the other two that of their own page.
        const auto option = [](bool show, const char *key, const QString &address) {
            return QJsonObject {{"is_show", show}, {QLatin1String(key), address}};
        };
        LoginPlugin::instance()->setInfoDataModel(LoginInfoDataModel::fromJsonObject(
            {{"google", option(google, "address", "https://127.0.0.1:1/login/google")},
                {"email", option(email, "password_reset_address", "https://127.0.0.1:1/reset")},
                {"register", option(registration, "address", "https://127.0.0.1:1/register")}}));
    }

    // Shows the window through the controller and waits until it is up.
    LoginOptionsDialog *open()
    {
        // With no options held, this first fetches them from the server, so the window may appear
        // only after some turns of the event loop.
        m_controller->prepareToShowDialog();
        // Toasts without a parent go to the navigator's active page once the window is it.
        EXPECT_TRUE(qovtest::waitUntil([this] {
            return m_controller->dialog() && m_controller->dialog()->isVisible()
                && Navigator::instance()->activeWidget() == m_controller->dialog();
        }));
        // May be null if the wait above failed, which is why the tests check the result before
        // using any widget.
        LoginOptionsDialog *dialog = m_controller->dialog();
        if (dialog)
            m_dialogToasts = std::make_unique<ToastRecorder>(dialog);
        return dialog;
    }

    // Covers only the window opened last, since each open() starts a new recorder.
    QStringList toasts() const { return m_dialogToasts ? m_dialogToasts->texts() : QStringList(); }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        // Null when there is no window or no child of that name and type.
        return m_controller->dialog() ? m_controller->dialog()->findChild<T *>(name) : nullptr;
    }

    EmailLoginWidget *emailWidget() const { return child<EmailLoginWidget>("emailLoginWidget"); }

    void agree(bool agreed) const
    {
        child<LoginAgreementWidget>("agreeWidget")->setChecked(agreed);
    }

    void typeCredentials(const QString &address, const QString &password) const
    {
        // Key clicks add to what is there, so both fields are emptied first, including an address
        // the window filled in itself.
        child<QLineEdit>("addressLineEdit")->clear();
        child<QLineEdit>("passwordLineEdit")->clear();
        QTest::keyClicks(child<QLineEdit>("addressLineEdit"), address);
        QTest::keyClicks(child<QLineEdit>("passwordLineEdit"), password);
    }

    // The browser at page. Following, it goes where the page sends it (the loopback
    // callback) and returns the last URL it asked for; otherwise it returns where the page
    // sends it, without going there.
    QUrl browse(const QUrl &page, bool follow = true)
    {
        QNetworkAccessManager browser;
        // With the user-verified policy Qt holds each redirect until redirectAllowed is emitted,
        // and the connection below does that at once. With the manual policy the reply ends at the
        // redirect itself.
        browser.setRedirectPolicy(follow ? QNetworkRequest::UserVerifiedRedirectPolicy
                                         : QNetworkRequest::ManualRedirectPolicy);
        QNetworkRequest request(page);
        // Takes the TLS settings that belong to the test server, as the request would otherwise
        // use the system's defaults.
        request.setSslConfiguration(m_server.sslConfiguration());
        std::unique_ptr<QNetworkReply> reply(browser.get(request));
        // https page to http loopback: a browser goes, Qt asks first.
        QObject::connect(
            reply.get(), &QNetworkReply::redirected, reply.get(), &QNetworkReply::redirectAllowed);
        EXPECT_TRUE(qovtest::waitUntil([&] { return reply->isFinished(); }, 15000));
        // The target is only read from the header, so the loopback listener is not contacted and
        // the sign-in request stays open.
        if (!follow)
            return QUrl(QString::fromUtf8(reply->rawHeader("Location")));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // After the redirects this is the callback address, with the code and state still in its
        // query.
        return reply->url();
    }

    // The stand-in's demo account.
    QString m_demoEmail;
    QString m_demoPassword;
    QString m_savedChannel;
    // In the order of opening, so last() is the page of the latest click.
    QList<QUrl> m_opened;
    std::unique_ptr<LoginOptionsController> m_controller;
    // Null until open() has shown a window.
    std::unique_ptr<ToastRecorder> m_dialogToasts;
};

TEST_F(LoginOptionsDialogTest, FetchesTheOptionsOnceThenShowsTheWindow)
{
    LoginPlugin::instance()->setLastLoginEmail(QStringLiteral("last@qovstudio.example"));
    LoginOptionsDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Nothing was held beforehand, so opening the window needs exactly one fetch.
    EXPECT_EQ(requestsFor("/api/vx/auth/conf").size(), 1);
    EXPECT_EQ(dialog->windowTitle(), "登录");
    EXPECT_EQ(dialog->size(), QSize(440, 600));
    EXPECT_EQ(child<QLabel>("headTitleLbl")->text(), "登录您的账号");
    EXPECT_EQ(child<QPushButton>("googleBtn")->text(), "通过Google账号登录");
    EXPECT_EQ(child<QPushButton>("phoneBtn")->text(), "通过短信验证码登录");
    EXPECT_EQ(emailWidget()->address(), "last@qovstudio.example");
    EXPECT_FALSE(child<LoginAgreementWidget>("agreeWidget")->checked());

    // Showing again raises the same window: it is not one of the "other" windows.
    m_controller->prepareToShowDialog();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_controller->dialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(requestsFor("/api/vx/auth/conf").size(), 1) << "the options are held now";
}

TEST_F(LoginOptionsDialogTest, RowsFollowTheSignInOptions)
{
    // The SMS row has no switch of its own and has to show in all four cases, even with everything
    // else off.
    const struct
    {
        bool google, email, registration;
    } cases[]
        = {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.google << c.email << c.registration);
        holdOptions(c.google, c.email, c.registration);
        ASSERT_NE(open(), nullptr);
        // isVisible() is true only if the parents are visible too, so these checks need the window
        // to be on screen.
        EXPECT_EQ(child("googleFrame")->isVisible(), c.google);
        EXPECT_TRUE(child("phoneFrame")->isVisible());
        EXPECT_EQ(child("orFrame")->isVisible(), c.email);
        EXPECT_EQ(child("emailFrame")->isVisible(), c.email);
        EXPECT_EQ(emailWidget()->shouldShowRegister(), c.registration);
        // The old window must be gone before the next round: while it exists, the controller would
        // raise it again instead of building one from the new options.
        QPointer<LoginOptionsDialog> dialog = m_controller->dialog();
        m_controller->dismissDialog();
        ASSERT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
    }
    // Options set in advance are used as they are, so not one of the four windows asked the
    // server.
    EXPECT_TRUE(requestsFor("/api/vx/auth/conf").isEmpty());
}

TEST_F(LoginOptionsDialogTest, TheDemoAccountSignsInByEmail)
{
    LogCapture capture;
    ASSERT_NE(open(), nullptr);
    QSignalSpy success(m_controller.get(), &LoginOptionsController::loginSuccess);
    agree(true);
    // The blanks around the address are deliberate; the body checked below must hold it without
    // them.
    typeCredentials("  " + m_demoEmail + " ", m_demoPassword);
    QTest::mouseClick(emailWidget()->continueButton(), Qt::LeftButton);
    // The button is locked as soon as the click returns, which keeps a second click from sending
    // the same sign-in twice.
    EXPECT_FALSE(emailWidget()->continueButton()->isEnabled());
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));

    const QJsonObject body = lastBody("/api/vx/auth/email/login");
    EXPECT_EQ(body.value("email").toString(), m_demoEmail) << "sent trimmed";
    EXPECT_EQ(body.value("password").toString(), m_demoPassword);
    EXPECT_TRUE(LoginPlugin::instance()->hasLogin());
    EXPECT_EQ(LoginPlugin::instance()->channel(), LoginPlugin::Email);
    EXPECT_EQ(LoginPlugin::instance()->lastLoginEmail(), m_demoEmail);
    EXPECT_TRUE(toasts().contains("邮箱登录中，请稍后"));
    EXPECT_TRUE(m_controller->dialog()->isVisible()) << "the login manager closes it";
    // The capture began before the window opened, so it covers the whole sign-in. The token can
    // only be read now, after the login has stored it.
    expectNoSecrets(capture, {m_demoPassword, LoginPlugin::instance()->getToken()});
}

TEST_F(LoginOptionsDialogTest, InputIsCheckedBeforeAnythingIsSent)
{
    // The rows follow the order of the checks: address, password present, address format, password
    // length, agreement. Seven characters are refused even with the box unticked, while eight pass
    // on to the agreement. In the address, an ending with a digit or with eight letters is
    // refused, while the seven letters of "example" are accepted.
    const struct
    {
        const char *address;
        const char *password;
        bool agreed;
        const char *toast;
    } cases[] = {
        {"", "password1", true, "请输入您的账号"},
        {"   ", "password1", true, "请输入您的账号"},
        {"demo@qovstudio.example", "", true, "请输入您的密码"},
        {"demo..x@qovstudio.example", "password1", true, "请填写正确的邮箱"},
        {"demo@qovstudio.e1", "password1", true, "请填写正确的邮箱"},
        {"demo@qovstudio.examples", "password1", true, "请填写正确的邮箱"},
        {"demo@qovstudio.example", "passwor", false, "密码错误!"}, // before the agreement
        {"demo@qovstudio.example", "password", false, "请先勾选同意条款"},
    };
    ASSERT_NE(open(), nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " / " << c.password);
        agree(c.agreed);
        typeCredentials(QString::fromUtf8(c.address), QString::fromUtf8(c.password));
        // The list grows over the whole loop, so the count before the click is needed to show that
        // one click brings exactly one toast.
        const qsizetype before = toasts().size();
        QTest::mouseClick(emailWidget()->continueButton(), Qt::LeftButton);
        ASSERT_EQ(toasts().size(), before + 1);
        EXPECT_EQ(toasts().last(), QString::fromUtf8(c.toast));
        EXPECT_TRUE(emailWidget()->continueButton()->isEnabled());
    }
    // Lets a request that was merely queued go out, so that the empty list below means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsFor("/api/vx/auth/email/login").isEmpty());
}

TEST_F(LoginOptionsDialogTest, ReturnContinuesOnlyWhereEmailSignInIsOffered)
{
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        holdOptions(true, offered, true);
        ASSERT_NE(open(), nullptr);
        emailWidget()->setAddress(m_demoEmail);
        // Five characters fail the length check, so Return leaves a visible trace without
        // contacting the server. The agreement can stay unticked, as it is checked later.
        emailWidget()->setPassword(QStringLiteral("short"));
        QTest::keyClick(m_controller->dialog(), Qt::Key_Return);
        // Where e-mail sign-in is not offered, Return must do nothing at all, although both fields
        // are filled.
        EXPECT_EQ(toasts(), offered ? QStringList {"密码错误!"} : QStringList());
        QTest::keyClick(m_controller->dialog(), Qt::Key_Escape);
        EXPECT_TRUE(m_controller->dialog()->isVisible()) << "Escape does not close";
        QPointer<LoginOptionsDialog> dialog = m_controller->dialog();
        m_controller->dismissDialog();
        ASSERT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
    }
}

TEST_F(LoginOptionsDialogTest, WrongPasswordsShowTheServersMessageUntilTheLock)
{
    const QString wrong = QStringLiteral("账号或密码错误");
    const QString locked = QStringLiteral("密码错误次数过多，账号已锁定，请15分钟后再试");
    LogCapture capture;
    ASSERT_NE(open(), nullptr);
    QSignalSpy success(m_controller.get(), &LoginOptionsController::loginSuccess);
    agree(true);
    LoginCommonButton *continueButton = emailWidget()->continueButton();
    // Attempts 1 to 4 get the wrong-password message; from the fifth on the account is locked.
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        // The sixth try has the right password: the lock holds.
        typeCredentials(
            m_demoEmail, attempt == 6 ? m_demoPassword : QStringLiteral("not-it-%1").arg(attempt));
        QTest::mouseClick(continueButton, Qt::LeftButton);
        // The button is enabled again once the answer has been handled, which marks the end of the
        // attempt and lets the next click through.
        ASSERT_TRUE(qovtest::waitUntil([&] { return continueButton->isEnabled(); }, 15000));
        // True from the fifth attempt on and false before it, so the lock must come neither early
        // nor late.
        EXPECT_EQ(toasts().count(locked) > 0, attempt >= 5);
    }
    EXPECT_GE(toasts().count(wrong), 4);
    // All six attempts reach the server, including the one after the lock: the window itself does
    // not count failures.
    EXPECT_EQ(requestsFor("/api/vx/auth/email/login").size(), 6);
    EXPECT_EQ(success.count(), 0);
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
    expectNoSecrets(capture, {m_demoPassword, "not-it-1", "not-it-5"});
}

TEST_F(LoginOptionsDialogTest, GoogleSignsInThroughTheBrowser)
{
    LogCapture capture;
    ASSERT_NE(open(), nullptr);
    QSignalSpy success(m_controller.get(), &LoginOptionsController::loginSuccess);
    agree(true);
    QTest::mouseClick(child<QPushButton>("googleBtn"), Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 1);
    const QUrl page = m_opened.first();
    EXPECT_EQ(page.toString(QUrl::RemoveQuery), apiBaseUrl() + "/login/google");
    // The channel set in SetUp() has to travel along in the page address.
    EXPECT_EQ(query(page, "cl"), "options-test");
    EXPECT_EQ(query(page, "code_challenge_method"), "S256");
    // The page is told to come back to a local address, where the program itself listens for the
    // result.
    const QUrl redirect(query(page, "redirect_uri"));
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    EXPECT_EQ(redirect.path(), "/callback");

    // A result counts once it comes, ticked or not.
    agree(false);
    const QUrl back = browse(page);
    // The query is removed for the comparison because the callback adds the code and state to the
    // plain redirect address.
    EXPECT_EQ(back.toString(QUrl::RemoveQuery), redirect.toString());
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
    EXPECT_TRUE(toasts().contains("Google登录中，请稍后"));
    EXPECT_EQ(LoginPlugin::instance()->channel(), LoginPlugin::Google);
    EXPECT_NE(UserPlugin::instance()->userDataModel(), nullptr);

    // The page only carried a challenge, and the verifier is sent with the token request. Hashing
    // the verifier with SHA-256 and encoding it as unpadded Base64url must give that same
    // challenge, or the two requests do not belong together.
    const QString verifier = lastBody("/api/vx/auth/web/token").value("code_verifier").toString();
    EXPECT_EQ(QString::fromLatin1(
                  QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
        query(page, "code_challenge"));
    EXPECT_FALSE(m_controller->dialog()->webRequest()->isPending()) << "used";
    // Covers every value that could complete or replace this sign-in: state, verifier, code and
    // the resulting token.
    expectNoSecrets(capture,
        {query(page, "state"), verifier, query(back, "code"), LoginPlugin::instance()->getToken()});
}

TEST_F(LoginOptionsDialogTest, RegistrationAndPasswordResetSignInThroughTheBrowser)
{
    const struct
    {
        const char *link;
        const char *path;
    } cases[] = {{"signUpBtn", "/login/register"}, {"forgotBtn", "/login/email/reset"}};
    ASSERT_NE(open(), nullptr);
    QSignalSpy success(m_controller.get(), &LoginOptionsController::loginSuccess);
    agree(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // Drops the token of the previous round, so that the second link starts signed out as
        // well.
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        // Without this the wait for one signal would already be met by the first link's success.
        success.clear();
        QTest::mouseClick(child<QPushButton>(c.link), Qt::LeftButton);
        ASSERT_FALSE(m_opened.isEmpty());
        EXPECT_EQ(m_opened.last().toString(QUrl::RemoveQuery), apiBaseUrl() + c.path);
        // The resulting address is not needed; what counts is that following the page delivers the
        // code to the loopback address.
        browse(m_opened.last());
        ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
        EXPECT_EQ(LoginPlugin::instance()->channel(), LoginPlugin::Email);
    }
    // One page per link, with no second opening after the sign-in came back.
    EXPECT_EQ(m_opened.size(), 2);
}

TEST_F(LoginOptionsDialogTest, AnUntickedAgreementStopsEveryRoad)
{
    ASSERT_NE(open(), nullptr);
    LoginOptionsDialog *dialog = m_controller->dialog();
    // Listens before the first click, so that the start of the movement is not missed.
    QSignalSpy shaken(dialog, &LoginOptionsDialog::offsetXChanged);
    // The position at rest has to be read before the clicks set the row moving.
    const QPoint rest = child("agreeWidget")->pos();
    const std::function<void()> roads[] = {
        [this] { QTest::mouseClick(child<QPushButton>("googleBtn"), Qt::LeftButton); },
        [this] { QTest::mouseClick(child<QPushButton>("signUpBtn"), Qt::LeftButton); },
        [this] { QTest::mouseClick(child<QPushButton>("forgotBtn"), Qt::LeftButton); },
        [this] {
            // Must be valid, since address and password are checked before the agreement; a bad
            // one would bring a different toast.
            typeCredentials(m_demoEmail, m_demoPassword);
            QTest::mouseClick(emailWidget()->continueButton(), Qt::LeftButton);
        },
    };
    for (const auto &road : roads)
        road();
    // One toast for each of the four ways in, and no other message among them.
    EXPECT_EQ(toasts(), QStringList(4, kNotAgreed));
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_FALSE(dialog->webRequest()->isPending());
    // First the movement has to be seen, then its end: the offset is 0 at the start too, so
    // waiting for 0 alone could succeed without any shake.
    ASSERT_TRUE(qovtest::waitForSignals(shaken));
    ASSERT_TRUE(qovtest::waitUntil([dialog] { return dialog->offsetX() == 0; }, 5000));
    EXPECT_EQ(child("agreeWidget")->pos(), rest) << "back where it was";
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsFor("/api/vx/auth/email/login").isEmpty());
}

TEST_F(LoginOptionsDialogTest, APageTheNetworkRulesRefuseIsNotOpened)
{
    LoginPlugin::instance()->setInfoDataModel(LoginInfoDataModel::fromJsonObject(
        {{"google", QJsonObject {{"is_show", true}, {"address", "http://example.com/login"}}}}));
    ASSERT_NE(open(), nullptr);
    agree(true);
    QTest::mouseClick(child<QPushButton>("googleBtn"), Qt::LeftButton);
    // The refusal must leave nothing half done: no page is opened, the user gets a message and no
    // request remains pending.
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_EQ(toasts(), QStringList {"无法打开登录页面"});
    EXPECT_FALSE(m_controller->dialog()->webRequest()->isPending());
}

TEST_F(LoginOptionsDialogTest, LinksThatAreNotThePendingRequestsAreDropped)
{
    ASSERT_NE(open(), nullptr);
    agree(true);
    QTest::mouseClick(child<QPushButton>("googleBtn"), Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 1);
    const QUrl page = m_opened.first();
    // Not following the redirect yields a genuine code and state while the program has not
    // received them, so its request is still waiting when the links below arrive.
    const QUrl back = browse(page, false);
    const QString code = query(back, "code");
    const QString state = query(back, "state");
    const QString good
        = QStringLiteral("qovstudio://google_login?code=%1&state=%2").arg(code, state);

    LogCapture capture;
    // Each link misses on one point only. The third has the genuine code and state but a token
    // besides, and the last has both but arrives under the e-mail purpose although the request was
    // made for Google.
    const struct
    {
        const char *name;
        QString url;
        bool asEmail;
    } cases[] = {
        {"wrong state", QStringLiteral("qovstudio://google_login?code=%1&state=guess").arg(code),
            false},
        {"a token link",
            QStringLiteral("qovstudio://google_login?token=handed-over&is_newbie=true"), false},
        {"a token beside the state", good + "&token=handed-over", false},
        {"another purpose's host",
            QStringLiteral("qovstudio://email_login?code=%1&state=%2").arg(code, state), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asEmail)
            m_controller->handleEmailLoginOpenUrl(c.url);
        else
            m_controller->handleGoogleLoginOpenUrl(c.url);
        // A link that does not fit must not use up the request either, or it could cut off the
        // real answer.
        EXPECT_TRUE(m_controller->dialog()->webRequest()->isPending());
        EXPECT_TRUE(emailWidget()->continueButton()->isEnabled());
    }
    // A token request that was only queued would go out here and appear in the list checked next.
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsFor("/api/vx/auth/web/token").isEmpty());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());

    // Closing the window ends the request: its link and its loopback count no more.
    const quint16 port = QUrl(query(page, "redirect_uri")).port();
    QPointer<LoginOptionsDialog> dialog = m_controller->dialog();
    m_controller->dismissDialog();
    ASSERT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
    // This link is complete and genuine, but the window that asked for it no longer exists.
    m_controller->handleGoogleLoginOpenUrl(good);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A refused connection shows that the listener was closed along with the window.
    EXPECT_FALSE(socket.waitForConnected(3000));

    // A new window has no request of its own yet.
    ASSERT_NE(open(), nullptr);
    // The code and state belong to the earlier window's request, so the new window must not accept
    // them.
    m_controller->handleGoogleLoginOpenUrl(good);
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsFor("/api/vx/auth/web/token").isEmpty());
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
    expectNoSecrets(capture, {code, state, "handed-over"});
}

TEST_F(LoginOptionsDialogTest, AFailedOptionsFetchOffersRetry)
{
    StandinRoute failing;
    failing.path = "/api/vx/auth/conf";
    failing.headers = {{"Content-Type", "application/json"}};
    // The failure is told in the JSON body, and its error text is what the alert has to show as
    // its title.
    failing.body = R"({"code": 520, "timestamp": 1, "error": "配置获取失败"})";
    // Only the first fetch fails; the one made by the retry gets the regular options.
    failing.times = 1;
    ASSERT_TRUE(m_server.addRoute(failing));

    // Waits for the alert before it can open. Index 1 is the retry button; index 0 would quit the
    // program.
    AlertClicker retry(QString(), 1, 15000);
    m_controller->prepareToShowDialog();
    ASSERT_TRUE(retry.waitClicked());
    EXPECT_EQ(retry.title(), "配置获取失败");
    EXPECT_EQ(retry.buttonTexts(), QStringList({"退出程序", "重试"}));
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return m_controller->dialog() && m_controller->dialog()->isVisible(); }, 15000));
    // One failed fetch and one successful one, so the retry asks the server again, and only once.
    EXPECT_EQ(requestsFor("/api/vx/auth/conf").size(), 2);
}

} // namespace
