#include "Feature/Login/LoginManager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsController.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneController.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmController.h"
#include "Feature/Login/Fetchers/SignInFixture.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/StandinSignIn.h"

namespace {

LoginInfoDataModel *signInOptions(bool google, bool email)
{
    return LoginInfoDataModel::fromJsonObject(QJsonObject {
        {"google", QJsonObject {{"is_show", google}, {"address", "https://127.0.0.1/g"}}},
        {"email", QJsonObject {{"is_show", email}, {"password_reset_address", "https://x/r"}}},
        {"register", QJsonObject {{"is_show", false}, {"address", "https://127.0.0.1/r"}}}});
}

bool loginWindowShown(const LoginManager &manager)
{
    return (manager.optionsController() && manager.optionsController()->dialog())
        || (manager.phoneController() && manager.phoneController()->dialog());
}

class LoginManagerTest : public SignInFixture
{
protected:
    void TearDown() override
    {
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        SignInFixture::TearDown();
    }

    // Closes what a manager showed and lets its members go.
    static void finish(std::unique_ptr<LoginManager> &manager)
    {
        manager->dismissLoginOptionsDialog();
        manager->dismissLoginPhoneDialog();
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Completes the token refresh and the profile fetch: the login step's own end runs the
    // whole after-login pipeline, which the scenarios below run in a child.
    QString storeCompleteLogin(qint64 uid = 1)
    {
        QString record;
        const QString error = qovtest::signInCompleteAccount(m_server, uid, &record);
        EXPECT_EQ(error, QString());
        LoginPlugin::instance()->setTokenDataModel(LoginTokenDataModel::fromJsonString(record));
        return QJsonDocument::fromJson(record.toUtf8()).object().value("token").toString();
    }
};

TEST_F(LoginManagerTest, HeldOptionsChooseTheWindowWithoutARequest)
{
    const struct
    {
        bool google;
        bool email;
        bool options;
    } cases[]
        = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto &c : cases) {
        LoginPlugin::instance()->setInfoDataModel(signInOptions(c.google, c.email));
        m_server.clearRequests();
        auto manager = std::make_unique<LoginManager>();

        manager->startLogin();

        EXPECT_TRUE(loginWindowShown(*manager)) << c.google << c.email;
        EXPECT_EQ(manager->optionsController() != nullptr, c.options) << c.google << c.email;
        EXPECT_EQ(manager->phoneController() != nullptr, !c.options) << c.google << c.email;
        EXPECT_FALSE(manager->hasFinished());
        EXPECT_TRUE(requestsFor("/api/vx/auth/conf").isEmpty());
        EXPECT_TRUE(requestsFor("/api/vx/auth/token").isEmpty());
        finish(manager);
    }
}

TEST_F(LoginManagerTest, WithoutOptionsTheyAreFetchedOnceThenTheWindowShows)
{
    auto manager = std::make_unique<LoginManager>();
    manager->startLogin();
    ASSERT_TRUE(qovtest::waitUntil([&] { return loginWindowShown(*manager); }));
    EXPECT_NE(manager->optionsController(), nullptr) << "the stand-in offers every option";
    EXPECT_EQ(requestsFor("/api/vx/auth/conf").size(), 1);
    finish(manager);
}

TEST_F(LoginManagerTest, AFailedOptionsFetchAsksToRetryWithTheServerMessage)
{
    StandinRoute down;
    down.path = "/api/vx/auth/conf";
    down.headers = {{"Content-Type", "application/json"}};
    down.body = R"({"code": 500, "error": "服务维护中", "timestamp": 0, "data": {}})";
    down.times = 1;
    ASSERT_TRUE(m_server.addRoute(down));
    auto manager = std::make_unique<LoginManager>();
    {
        AlertClicker retry(QString(), 1, 15000);
        manager->startLogin();
        ASSERT_TRUE(retry.waitClicked());
        EXPECT_EQ(retry.title(), QStringLiteral("服务维护中"));
        EXPECT_EQ(retry.buttonTexts(), (QStringList {"退出程序", "重试"}));
        EXPECT_FALSE(loginWindowShown(*manager));
    }
    // "重试" asked again, and the server answers now.
    ASSERT_TRUE(qovtest::waitUntil([&] { return loginWindowShown(*manager); }));
    EXPECT_EQ(requestsFor("/api/vx/auth/conf").size(), 2);
    finish(manager);
}

TEST_F(LoginManagerTest, ARefusedStoredLoginLeadsToTheLoginWindowNotAnAlert)
{
    LoginPlugin::instance()->setInfoDataModel(signInOptions(true, true));
    auto *model = new LoginTokenDataModel;
    model->setToken("forgotten-by-the-server");
    model->setExpiration("2099-01-01T00:00:00");
    LoginPlugin::instance()->setTokenDataModel(model);
    LogCapture capture;
    auto manager = std::make_unique<LoginManager>();

    manager->startLogin();

    ASSERT_TRUE(qovtest::waitUntil([&] { return loginWindowShown(*manager); }));
    EXPECT_EQ(requestsFor("/api/vx/auth/token").size(), 1);
    EXPECT_TRUE(requestsFor("/api/vx/user/info").isEmpty());
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin()) << "the client's 430 forgot it";
    EXPECT_FALSE(capture.contains("用户信息获取失败"));
    expectNoSecrets(capture, {"forgotten-by-the-server"});
    finish(manager);
}

TEST_F(LoginManagerTest, BrowserResultsGoToTheOptionsWindowOrAreDropped)
{
    const QString link = QStringLiteral("qovstudio://google_login?token=secret-token-1");
    LogCapture capture;
    m_server.clearRequests();
    auto manager = std::make_unique<LoginManager>();
    // No options window yet: nothing to hand it to.
    manager->handleGoogleLoginOpenUrl(link);
    manager->handleEmailLoginOpenUrl(link);
    EXPECT_EQ(manager->optionsController(), nullptr);

    LoginPlugin::instance()->setInfoDataModel(signInOptions(true, true));
    manager->startLogin();
    ASSERT_NE(manager->optionsController(), nullptr);
    manager->handleGoogleLoginOpenUrl(link);
    manager->handleEmailLoginOpenUrl(link);
    QCoreApplication::processEvents();

    EXPECT_FALSE(LoginPlugin::instance()->hasLogin()) << "a token link signs nobody in";
    EXPECT_TRUE(m_server.requests().isEmpty());
    expectNoSecrets(capture, {"secret-token-1"});
    finish(manager);
}

TEST(LoginManagerCodesTest, AccountCodesClearTheTokenAndSomeLogOut)
{
    const struct
    {
        int code;
        bool cleared;
        bool logout;
    } cases[] = {{429, true, true}, {431, true, true}, {432, true, true}, {430, true, false},
        {434, true, false}, {433, false, false}, {435, false, false}, {400, false, false},
        {0, false, false}, {200, false, false}};
    for (const auto &c : cases) {
        auto *model = new LoginTokenDataModel;
        model->setToken("t");
        LoginPlugin::instance()->setTokenDataModel(model);
        LogCapture capture;

        LoginManager::instance()->handleNetworkErrorCode(
            static_cast<QOVNetworkReply::ErrorCode>(c.code));

        EXPECT_EQ(LoginPlugin::instance()->hasLogin(), !c.cleared) << c.code;
        EXPECT_EQ(capture.contains("the server ended the login; logging out"), c.logout) << c.code;
        EXPECT_TRUE(capture.contains(QStringLiteral("QOVNetworkReply::ErrorCode = %1").arg(c.code)))
            << c.code;
    }
    LoginPlugin::instance()->setTokenDataModel(nullptr);
}

// The login's end runs the after-login pipeline (told to build no queue): one process each.
TEST(LoginManagerScenario, ARenewedLoginFetchesTheProfileOnceAndEndsTheStep)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LoginManagerTest.DISABLED_RenewedLogin"));
}

TEST_F(LoginManagerTest, DISABLED_RenewedLogin)
{
    MetaRegistry::registerMetaTypes(); // as start-up does
    AfterLoginManager::instance()->setShouldUseTest(true);
    LogCapture capture;
    const QString stored = storeCompleteLogin();
    m_server.clearRequests();
    LoginManager *manager = LoginManager::instance();

    manager->startLogin();
    EXPECT_FALSE(manager->hasFinished());
    ASSERT_TRUE(qovtest::waitUntil([manager] { return manager->hasFinished(); }, 15000))
        << qPrintable(capture.messages().join('\n'));

    EXPECT_NE(AfterLoginManager::instance()->loadingDialog(), nullptr) << "the pipeline started";
    EXPECT_EQ(manager->optionsController(), nullptr) << "no login window was needed";
    EXPECT_EQ(manager->phoneController(), nullptr);
    EXPECT_EQ(requestsFor("/api/vx/auth/token").size(), 1);
    EXPECT_EQ(requestsFor("/api/vx/user/info").size(), 1);
    EXPECT_EQ(capture.messages().filter("checkUserInfoIntegrity").size(), 1);
    // The profile came with the renewed token, and neither token reached the log.
    const QString renewed = LoginPlugin::instance()->getToken();
    EXPECT_NE(renewed, stored);
    EXPECT_EQ(requestsFor("/api/vx/user/info").first().header("token"), renewed.toLatin1());
    expectNoSecrets(capture, {stored, renewed});
}

TEST(LoginManagerScenario, ASecondLoginReusesItsMembersAndTakesEachReplyOnce)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LoginManagerTest.DISABLED_SecondLogin"));
}

TEST_F(LoginManagerTest, DISABLED_SecondLogin)
{
    MetaRegistry::registerMetaTypes();
    AfterLoginManager::instance()->setShouldUseTest(true);
    LogCapture capture;
    storeCompleteLogin();
    LoginManager *manager = LoginManager::instance();
    manager->startLogin();
    ASSERT_TRUE(qovtest::waitUntil([manager] { return manager->hasFinished(); }, 15000));
    UserInfoConfirmController *profile = manager->userInfoController();
    ASSERT_NE(profile, nullptr);
    m_server.clearRequests();
    const auto count = [&capture](const char *line) {
        return capture.messages().filter(QLatin1String(line)).size();
    };
    const int fetchesBefore = count("fetchUserInfo");
    const int checksBefore = count("checkUserInfoIntegrity");
    const int finishesBefore = count("onLoginFinished");

    manager->startLogin();
    EXPECT_FALSE(manager->hasFinished());
    ASSERT_TRUE(qovtest::waitUntil([manager] { return manager->hasFinished(); }, 15000));

    // A doubled connection runs its slot twice within the same emission: each step once.
    EXPECT_EQ(manager->userInfoController(), profile);
    EXPECT_EQ(requestsFor("/api/vx/auth/token").size(), 1);
    EXPECT_EQ(requestsFor("/api/vx/user/info").size(), 1);
    EXPECT_EQ(count("fetchUserInfo"), fetchesBefore + 1);
    EXPECT_EQ(count("checkUserInfoIntegrity"), checksBefore + 1);
    EXPECT_EQ(count("onLoginFinished"), finishesBefore + 1);
}

TEST(LoginManagerScenario, AFailedProfileFetchAsksToRetryThenGoesOn)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LoginManagerTest.DISABLED_ProfileRetry"));
}

TEST_F(LoginManagerTest, DISABLED_ProfileRetry)
{
    MetaRegistry::registerMetaTypes();
    AfterLoginManager::instance()->setShouldUseTest(true);
    storeCompleteLogin();
    StandinRoute down;
    down.path = "/api/vx/user/info";
    down.status = 503;
    down.body = "down";
    down.times = 1;
    ASSERT_TRUE(m_server.addRoute(down));
    LoginManager *manager = LoginManager::instance();
    {
        AlertClicker retry(QString(), 1, 15000);
        manager->startLogin();
        ASSERT_TRUE(retry.waitClicked());
        EXPECT_EQ(retry.title(), QStringLiteral("用户信息获取失败"));
        EXPECT_EQ(retry.buttonTexts(), (QStringList {"退出程序", "重试"}));
        EXPECT_FALSE(manager->hasFinished());
    }
    ASSERT_TRUE(qovtest::waitUntil([manager] { return manager->hasFinished(); }, 15000));
    EXPECT_EQ(requestsFor("/api/vx/user/info").size(), 2);
}

} // namespace
