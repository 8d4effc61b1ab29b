#include <QSignalSpy>
#include <QUrlQuery>

#include <functional>

#include "Base/Core/Network/ServerEndpoints.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeCrypto.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeFetcher.h"
#include "Feature/Login/Fetchers/LoginConfigFetcher.h"
#include "Feature/Login/Fetchers/LoginEmailSigner.h"
#include "Feature/Login/Fetchers/LoginPhoneSigner.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"
#include "Feature/Login/Fetchers/SignInFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kDemoEmail = QStringLiteral("demo@qovstudio.example");
const QString kDemoPassword = QStringLiteral("qov-demo-2024");

// Waits for a reply signal of (const QOVNetworkReply &) and keeps its code.
template <typename Sender, typename Signal>
int waitForReply(Sender *sender, Signal signal)
{
    int code = -1;
    QObject::connect(
        sender, signal, sender, [&code](const QOVNetworkReply &reply) { code = reply.code; });
    EXPECT_TRUE(qovtest::waitUntil([&] { return code != -1; }, 15000));
    return code;
}

using LoginRequestsTest = SignInFixture;

TEST_F(LoginRequestsTest, EachRequestAgainstTheStandin)
{
    LogCapture capture;
    QString code; // the texted code, once asked for
    const struct
    {
        const char *name;
        std::function<int()> run; // the reply code
        QString path;
        QByteArray method;
        std::function<void()> check;
    } cases[] = {
        {"configuration",
            [] {
                LoginConfigFetcher fetcher;
                fetcher.fetch();
                return waitForReply(&fetcher, &LoginConfigFetcher::fetchDidFinish);
            },
            "/api/vx/auth/conf", "GET",
            [] {
                ASSERT_NE(LoginPlugin::instance()->infoDataModel(), nullptr);
                EXPECT_TRUE(LoginPlugin::instance()->shouldShowGoogleLogin());
                EXPECT_TRUE(LoginPlugin::instance()->shouldShowEmailLogin());
            }},
        {"code, signed",
            [] {
                LoginCapchaCodeFetcher fetcher;
                fetcher.areaCode = "86";
                fetcher.phoneNumber = "13800001111";
                QSignalSpy completed(&fetcher, &LoginCapchaCodeFetcher::fetchCompleted);
                fetcher.fetch();
                return qovtest::waitForSignals(completed, 1, 15000) ? 200 : 0;
            },
            "/api/vx/auth/code/v2", "GET",
            [this, &code] {
                const QUrlQuery query(requestsFor("/api/vx/auth/code/v2").last().query);
                EXPECT_EQ(query.queryItemValue("phone", QUrl::FullyDecoded), "86-13800001111");
                QJsonObject signedPart;
                for (const auto &item : query.queryItems(QUrl::FullyDecoded))
                    signedPart.insert(item.first, item.second);
                EXPECT_EQ(query.queryItemValue("sign").toLatin1(),
                    LoginCapchaCodeCrypto::sign(ServerEndpoints::smsSignKey(),
                        LoginCapchaCodeCrypto::canonicalText(signedPart)));
                code = mailboxCode("86-13800001111");
                EXPECT_EQ(code.size(), 4);
            }},
        {"phone sign-in, in the body",
            [&code] {
                LoginPhoneSigner signer;
                signer.areaCode = "86";
                signer.phoneNumber = "13800001111";
                signer.code = code;
                signer.signIn();
                return waitForReply(&signer, &LoginPhoneSigner::signInFinished);
            },
            "/api/vx/auth/phone", "POST",
            [this, &code] {
                const StandinRequest sent = requestsFor("/api/vx/auth/phone").last();
                EXPECT_TRUE(sent.query.isEmpty());
                EXPECT_EQ(lastBody("/api/vx/auth/phone"),
                    QJsonObject({{"phone", "86-13800001111"}, {"code", code}}));
                LoginPlugin *login = LoginPlugin::instance();
                EXPECT_TRUE(login->hasLogin());
                EXPECT_EQ(login->channel(), LoginPlugin::PhoneNumber);
                EXPECT_EQ(login->lastLoginAreaCode(), "86");
                EXPECT_EQ(login->lastLoginPhoneNumber(), "13800001111");
                ASSERT_NE(UserPlugin::instance()->userDataModel(), nullptr);
                EXPECT_TRUE(UserPlugin::instance()->isNewbie()) << "a new number";
            }},
        {"e-mail sign-in",
            [] {
                LoginPlugin::instance()->setTokenDataModel(nullptr);
                LoginEmailSigner signer;
                signer.email = kDemoEmail;
                signer.password = kDemoPassword;
                signer.signIn();
                return waitForReply(&signer, &LoginEmailSigner::signInFinished);
            },
            "/api/vx/auth/email/login", "POST",
            [this] {
                EXPECT_EQ(lastBody("/api/vx/auth/email/login"),
                    QJsonObject({{"email", kDemoEmail}, {"password", kDemoPassword}}));
                LoginPlugin *login = LoginPlugin::instance();
                EXPECT_TRUE(login->hasLogin());
                EXPECT_EQ(login->channel(), LoginPlugin::Email);
                EXPECT_EQ(login->lastLoginEmail(), kDemoEmail);
                EXPECT_EQ(UserPlugin::instance()->userDataModel()->email(), kDemoEmail);
                EXPECT_FALSE(UserPlugin::instance()->isNewbie());
            }},
        {"e-mail sign-in, wrong password",
            [] {
                LoginPlugin::instance()->setTokenDataModel(nullptr);
                UserPlugin::instance()->setUserDataModel(nullptr);
                LoginEmailSigner signer;
                signer.email = kDemoEmail;
                signer.password = "not-the-password";
                signer.signIn();
                return waitForReply(&signer, &LoginEmailSigner::signInFinished);
            },
            "/api/vx/auth/email/login", "POST",
            [this] {
                EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
                EXPECT_EQ(UserPlugin::instance()->userDataModel(), nullptr);
                EXPECT_TRUE(toastTexts().contains("账号或密码错误"));
            }},
    };
    const int expected[] = {200, 200, 200, 200, 436};
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        EXPECT_EQ(c.run(), expected[row++]);
        const QList<StandinRequest> sent = requestsFor(c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().method, c.method);
        c.check();
    }
    expectNoSecrets(capture,
        {code, "13800001111", kDemoPassword, "not-the-password",
            LoginPlugin::instance()->getToken()});
}

TEST_F(LoginRequestsTest, CountDownRunsFrom59To0ThenFinishesAndAFailureLeavesItAlone)
{
    LoginCapchaCodeFetcher fetcher;
    fetcher.setCountIntervalMs(2);
    fetcher.areaCode = "86";
    fetcher.phoneNumber = "13800002222";
    QList<int> counts;
    QObject::connect(&fetcher, &LoginCapchaCodeFetcher::countDownChanged,
        [&counts](int count) { counts.append(count); });
    QSignalSpy finished(&fetcher, &LoginCapchaCodeFetcher::countFinished);
    fetcher.fetch();
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    QList<int> expected;
    for (int i = 59; i >= 0; --i)
        expected.append(i);
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(finished.count(), 1);

    // The stand-in refuses a second code within the minute.
    counts.clear();
    QSignalSpy completed(&fetcher, &LoginCapchaCodeFetcher::fetchCompleted);
    fetcher.fetch();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000));
    EXPECT_EQ(completed.count(), 0);
    EXPECT_EQ(fetcher.count(), -1);
    EXPECT_TRUE(qovtest::waitUntil(
        [this] { return toastTexts().contains("验证码发送过于频繁，请稍后再试"); }));
    EXPECT_TRUE(counts.isEmpty());
}

TEST_F(LoginRequestsTest, ASecondStartWhileOneRunsIsRefusedWithAToast)
{
    LoginCapchaCodeFetcher fetcher;
    fetcher.areaCode = "86";
    fetcher.phoneNumber = "13800003333";
    LoginPhoneSigner phone;
    LoginEmailSigner email;
    email.email = kDemoEmail;
    email.password = kDemoPassword;
    const struct
    {
        const char *name;
        QString path;
        std::function<void()> start;
        std::function<bool()> busy;
    } cases[] = {
        {"code", "/api/vx/auth/code/v2", [&] { fetcher.fetch(); },
            [&] { return fetcher.isRequesting(); }},
        {"phone", "/api/vx/auth/phone", [&] { phone.signIn(); },
            [&] { return phone.isRequesting(); }},
        {"e-mail", "/api/vx/auth/email/login", [&] { email.signIn(); },
            [&] { return email.isRequesting(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        const qsizetype toasts = toastTexts().count("正在请求中，请稍后");
        c.start();
        c.start();
        EXPECT_EQ(toastTexts().count("正在请求中，请稍后"), toasts + 1);
        ASSERT_TRUE(qovtest::waitUntil([&] { return !c.busy(); }, 15000));
        EXPECT_EQ(requestsFor(c.path).size(), 1);
    }
}

TEST_F(LoginRequestsTest, RepliesWithoutNewbieFlagOrTokenAreReadSafely)
{
    const QByteArray user
        = R"({"uid": 9, "nickname": "n", "avatar": "", "region": "", "email": "e@x.example"})";
    const struct
    {
        const char *name;
        QByteArray data;
        int code;
        bool signedIn;
    } cases[] = {
        {"no is_newbie",
            R"({"auth": {"token": "tok-1", "expiration": "2099-01-01T00:00:00"}, "user": )" + user
                + "}",
            200, true},
        {"no token", R"({"auth": {"expiration": "2099-01-01T00:00:00"}, "user": )" + user + "}", 0,
            false},
        {"no user",
            R"({"is_newbie": true, "auth": {"token": "tok-2", "expiration": "2099-01-01T00:00:00"}})",
            0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRoutes();
        answer("/api/vx/auth/email/login",
            R"({"code": 200, "timestamp": 1, "data": )" + c.data + "}", "POST");
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        UserPlugin::instance()->setUserDataModel(nullptr);
        UserPlugin::instance()->setIsNewbie(true);
        LoginEmailSigner signer;
        signer.email = "e@x.example";
        signer.password = "password";
        signer.signIn();
        EXPECT_EQ(waitForReply(&signer, &LoginEmailSigner::signInFinished), c.code);
        EXPECT_EQ(LoginPlugin::instance()->hasLogin(), c.signedIn);
        EXPECT_EQ(UserPlugin::instance()->userDataModel() != nullptr, c.signedIn);
        if (c.signedIn) {
            EXPECT_FALSE(UserPlugin::instance()->isNewbie());
        }
    }
}

TEST_F(LoginRequestsTest, TimeOutIsSettable)
{
    StandinRoute slow;
    slow.path = "/api/vx/auth/conf";
    slow.delayMs = 3000;
    slow.body = R"({"code": 200, "timestamp": 1, "data": {}})";
    ASSERT_TRUE(m_server.addRoute(slow));
    LoginRequestTimeout::setMs(200);
    LoginConfigFetcher fetcher;
    fetcher.fetch();
    EXPECT_EQ(waitForReply(&fetcher, &LoginConfigFetcher::fetchDidFinish), 0);
    EXPECT_EQ(LoginPlugin::instance()->infoDataModel(), nullptr);
}

} // namespace
