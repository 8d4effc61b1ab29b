#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "Base/Core/Network/ServerEndpoints.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeCrypto.h"
#include "tools/standin/ApiAccountFixture.h"

namespace {

class AccountModuleTest : public ApiAccountFixture
{
protected:
    void SetUp() override
    {
        ApiAccountFixture::SetUp();
        // The pages' 302 is what is tested, not where it leads.
        m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

    QJsonObject envelope(const FetchResult &r)
    {
        EXPECT_EQ(r.status, 200);
        return QJsonDocument::fromJson(r.body).object();
    }

    // The envelope code of a signed code request for phone.
    int requestCode(const QString &phone)
    {
        QJsonObject params {{"phone", phone}};
        LoginCapchaCodeCrypto::fillSecret(params);
        return envelope(fetch(codeUrl(params))).value("code").toInt();
    }

    QUrl codeUrl(const QJsonObject &params)
    {
        QUrlQuery query;
        for (auto it = params.begin(); it != params.end(); ++it)
            query.addQueryItem(
                it.key(), QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString())));
        QUrl url = m_server.httpUrl("/api/vx/auth/code/v2");
        url.setQuery(query);
        return url;
    }

    QString mailboxCode(const QString &phone)
    {
        QByteArray body;
        EXPECT_TRUE(m_server.control("GET", "/__standin/account/mailbox", {}, 200, &body));
        QString code;
        for (const QJsonValue &entry :
            QJsonDocument::fromJson(body).object().value("mailbox").toArray()) {
            if (entry.toObject().value("to").toString() == phone)
                code = entry.toObject().value("code").toString();
        }
        return code;
    }

    QJsonObject post(const QString &path, const QJsonObject &body)
    {
        return envelope(fetch(m_server.httpUrl(path), "POST",
            QJsonDocument(body).toJson(QJsonDocument::Compact),
            {{"Content-Type", "application/json"}}));
    }

    void advance(qint64 secs)
    {
        ASSERT_TRUE(m_server.control("POST", "/__standin/account/clock",
            QJsonDocument(QJsonObject {{"advanceSecs", secs}}).toJson(), 200));
    }

    static QString challengeOf(const QByteArray &verifier)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    }

    // A page request; its Location header (empty when not redirected) and status.
    FetchResult page(const QString &path, const QString &state, const QString &challenge,
        const QString &method, const QString &redirect)
    {
        QUrlQuery query;
        query.addQueryItem("state", state);
        query.addQueryItem("code_challenge", challenge);
        query.addQueryItem("code_challenge_method", method);
        query.addQueryItem("redirect_uri", QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
        QUrl url = m_server.httpUrl(path);
        url.setQuery(query);
        return fetch(url);
    }

    const QByteArray m_verifier = "verifier-verifier-verifier-verifier-verifier";
    const QString m_redirect = QStringLiteral("http://127.0.0.1:4567/callback");
};

TEST_F(AccountModuleTest, CodeRequestNeedsTheProgramsSignatureOnce)
{
    QJsonObject good {{"phone", "86-13800000001"}};
    LoginCapchaCodeCrypto::fillSecret(good);
    QJsonObject wrongSign = good;
    wrongSign.insert("sign", QString(64, QLatin1Char('0')));
    QJsonObject otherPhone = good;
    otherPhone.insert("phone", "86-13800000002"); // signed for another number
    QJsonObject stale {{"phone", "86-13800000003"}};
    LoginCapchaCodeCrypto::fillSecret(stale);
    stale.insert("ts", QString::number(QDateTime::currentSecsSinceEpoch() - 600));
    stale.insert("sign",
        QString::fromLatin1(LoginCapchaCodeCrypto::sign(
            ServerEndpoints::smsSignKey(), LoginCapchaCodeCrypto::canonicalText(stale))));
    QJsonObject unsignedRequest {{"phone", "86-13800000004"}};
    QJsonObject badPhone {{"phone", "86 1380000"}};
    LoginCapchaCodeCrypto::fillSecret(badPhone);

    const struct
    {
        const char *name;
        QJsonObject params;
        int code;
    } cases[]
        = {{"signed", good, 200}, {"replayed nonce", good, 400}, {"wrong sign", wrongSign, 400},
            {"phone changed after signing", otherPhone, 400}, {"ts ten minutes old", stale, 400},
            {"no signature", unsignedRequest, 400}, {"not area-number", badPhone, 400}};
    for (const auto &c : cases)
        EXPECT_EQ(envelope(fetch(codeUrl(c.params))).value("code").toInt(), c.code) << c.name;

    const QString code = mailboxCode("86-13800000001");
    EXPECT_EQ(code.size(), 4);
    EXPECT_TRUE(mailboxCode("86-13800000002").isEmpty());
}

// Each row runs on its own number or address; the clock moves on for the later rows too.
TEST_F(AccountModuleTest, BruteForceLimits)
{
    enum Step { SendCode, RightCode, WrongCode, RightPassword, WrongPassword, Advance };
    struct Action
    {
        Step step;
        int expected; // envelope code; for Advance: seconds
        const char *message = nullptr; // expected "error", when set
    };
    const struct
    {
        const char *name;
        QList<Action> actions;
    } cases[] = {
        {"four wrong codes, then the right one",
            {{SendCode, 200}, {WrongCode, 436, "验证码错误"}, {WrongCode, 436}, {WrongCode, 436},
                {WrongCode, 436}, {RightCode, 200}}},
        {"the fifth wrong code voids it",
            {{SendCode, 200}, {WrongCode, 436}, {WrongCode, 436}, {WrongCode, 436},
                {WrongCode, 436}, {WrongCode, 436, "验证码已失效，请重新获取"},
                {RightCode, 436, "验证码已失效，请重新获取"}}},
        {"a code is good once", {{SendCode, 200}, {RightCode, 200}, {RightCode, 436}}},
        {"a code lives five minutes", {{SendCode, 200}, {Advance, 301}, {RightCode, 436}}},
        {"one code per number a minute",
            {{SendCode, 200}, {SendCode, 436, "验证码发送过于频繁，请稍后再试"}, {Advance, 60},
                {SendCode, 200}, {RightCode, 200}}},
        {"four wrong passwords, then the right one",
            {{WrongPassword, 436, "账号或密码错误"}, {WrongPassword, 436}, {WrongPassword, 436},
                {WrongPassword, 436}, {RightPassword, 200}}},
        {"five wrong passwords lock the account for 15 minutes",
            {{WrongPassword, 436}, {WrongPassword, 436}, {WrongPassword, 436}, {WrongPassword, 436},
                {WrongPassword, 436, "密码错误次数过多，账号已锁定，请15分钟后再试"},
                {RightPassword, 436, "密码错误次数过多，账号已锁定，请15分钟后再试"},
                {Advance, 14 * 60}, {RightPassword, 436}, {Advance, 60}, {RightPassword, 200}}},
        {"wrong passwords older than 15 minutes do not count",
            {{WrongPassword, 436}, {WrongPassword, 436}, {WrongPassword, 436}, {WrongPassword, 436},
                {Advance, 15 * 60}, {WrongPassword, 436}, {RightPassword, 200}}},
    };
    int row = 0;
    for (const auto &c : cases) {
        ++row;
        const QString phone = QStringLiteral("86-1390000%1").arg(row, 4, 10, QLatin1Char('0'));
        const QString email = QStringLiteral("row%1@qovstudio.example").arg(row);
        ASSERT_TRUE(m_server.control("POST", "/__standin/account/accounts",
            QJsonDocument(QJsonObject {{"email", email}, {"password", "right-password"}}).toJson(),
            201));
        int index = 0;
        for (const Action &action : c.actions) {
            ++index;
            QJsonObject reply;
            switch (action.step) {
            case Advance:
                advance(action.expected);
                continue;
            case SendCode:
                EXPECT_EQ(requestCode(phone), action.expected) << c.name << " step " << index;
                continue;
            case RightCode:
            case WrongCode: {
                const QString right = mailboxCode(phone);
                const QString wrong = QString::number((right.toInt() + 1) % 10000)
                                          .rightJustified(4, QLatin1Char('0'));
                reply = post("/api/vx/auth/phone",
                    {{"phone", phone}, {"code", action.step == RightCode ? right : wrong}});
                break;
            }
            case RightPassword:
            case WrongPassword:
                reply = post("/api/vx/auth/email/login",
                    {{"email", email},
                        {"password",
                            action.step == RightPassword ? "right-password" : "wrong-password"}});
                break;
            }
            EXPECT_EQ(reply.value("code").toInt(), action.expected) << c.name << " step " << index;
            if (action.message) {
                EXPECT_EQ(reply.value("error").toString(), QString::fromUtf8(action.message))
                    << c.name << " step " << index;
            }
            if (action.expected == 200) {
                const QJsonObject data = reply.value("data").toObject();
                EXPECT_FALSE(data.value("auth").toObject().value("token").toString().isEmpty());
                EXPECT_TRUE(data.value("user").isObject());
            }
        }
    }
}

TEST_F(AccountModuleTest, PhoneSignInMakesANewAccountOnceAndTheDemoSignsIn)
{
    ASSERT_EQ(requestCode("44-7700900123"), 200);
    QJsonObject first = post(
        "/api/vx/auth/phone", {{"phone", "44-7700900123"}, {"code", mailboxCode("44-7700900123")}});
    EXPECT_EQ(first.value("data").toObject().value("is_newbie"), QJsonValue(true));
    advance(60);
    ASSERT_EQ(requestCode("44-7700900123"), 200);
    QJsonObject again = post(
        "/api/vx/auth/phone", {{"phone", "44-7700900123"}, {"code", mailboxCode("44-7700900123")}});
    EXPECT_EQ(again.value("data").toObject().value("is_newbie"), QJsonValue(false));
    EXPECT_EQ(again.value("data").toObject().value("user").toObject().value("uid"),
        first.value("data").toObject().value("user").toObject().value("uid"));

    QByteArray listing;
    ASSERT_TRUE(m_server.control("GET", "/__standin/account/accounts", {}, 200, &listing));
    const QJsonObject demo = QJsonDocument::fromJson(listing).object().value("demo").toObject();
    const QJsonObject signedIn = post("/api/vx/auth/email/login",
        {{"email", demo.value("email")}, {"password", demo.value("password")}});
    EXPECT_EQ(signedIn.value("code").toInt(), 200);
    EXPECT_EQ(signedIn.value("data").toObject().value("user").toObject().value("email"),
        demo.value("email"));
}

TEST_F(AccountModuleTest, PagesRedirectWithAOneTimeCodeThatTheVerifierExchanges)
{
    const QString challenge = challengeOf(m_verifier);
    const FetchResult redirected
        = page("/login/register", "st/ate+1", challenge, "S256", m_redirect);
    ASSERT_EQ(redirected.status, 302);
    const QUrl location(QString::fromUtf8(redirected.header("Location")));
    EXPECT_EQ(location.toString(QUrl::RemoveQuery), m_redirect);
    const QUrlQuery query(location);
    EXPECT_EQ(query.queryItemValue("state", QUrl::FullyDecoded), "st/ate+1");
    const QString code = query.queryItemValue("code");
    ASSERT_FALSE(code.isEmpty());

    const QJsonObject wrongRedirect = post("/api/vx/auth/web/token",
        {{"code", code}, {"code_verifier", QString::fromLatin1(m_verifier)},
            {"redirect_uri", "http://127.0.0.1:4568/callback"}});
    EXPECT_EQ(wrongRedirect.value("code").toInt(), 400) << "and the code is spent";
    const QJsonObject spent = post("/api/vx/auth/web/token",
        {{"code", code}, {"code_verifier", QString::fromLatin1(m_verifier)},
            {"redirect_uri", m_redirect}});
    EXPECT_EQ(spent.value("code").toInt(), 400);

    const struct
    {
        const char *name;
        const char *page;
        QByteArray verifier;
        int code;
        bool newbie;
    } cases[] = {{"register: a new account", "/login/register", m_verifier, 200, true},
        {"google: new the first time", "/login/google", m_verifier, 200, true},
        {"google: known the second time", "/login/google", m_verifier, 200, false},
        {"reset: the demo account", "/login/email/reset", m_verifier, 200, false},
        {"another verifier", "/login/google", m_verifier + "x", 400, false}};
    for (const auto &c : cases) {
        const FetchResult r = page(c.page, "s", challenge, "S256", m_redirect);
        ASSERT_EQ(r.status, 302) << c.name;
        const QString oneTime
            = QUrlQuery(QUrl(QString::fromUtf8(r.header("Location")))).queryItemValue("code");
        const QJsonObject reply = post("/api/vx/auth/web/token",
            {{"code", oneTime}, {"code_verifier", QString::fromLatin1(c.verifier)},
                {"redirect_uri", m_redirect}});
        EXPECT_EQ(reply.value("code").toInt(), c.code) << c.name;
        if (c.code != 200)
            continue;
        const QJsonObject data = reply.value("data").toObject();
        EXPECT_EQ(data.value("is_newbie"), QJsonValue(c.newbie)) << c.name;
        EXPECT_FALSE(data.value("auth").toObject().value("token").toString().isEmpty()) << c.name;
    }
}

TEST_F(AccountModuleTest, PagesRefuseIncompleteRequests)
{
    const QString challenge = challengeOf(m_verifier);
    const struct
    {
        const char *name;
        QString state, challenge, method, redirect;
    } cases[] = {{"no state", "", challenge, "S256", m_redirect},
        {"plain method", "s", challenge, "plain", m_redirect},
        {"short challenge", "s", challenge.left(20), "S256", m_redirect},
        {"redirect elsewhere", "s", challenge, "S256", "https://example.com/callback"},
        {"loopback other path", "s", challenge, "S256", "http://127.0.0.1:4567/other"},
        {"other scheme host", "s", challenge, "S256", "qovstudio://open"}};
    for (const auto &c : cases)
        EXPECT_EQ(page("/login/google", c.state, c.challenge, c.method, c.redirect).status, 400)
            << c.name;
    EXPECT_EQ(
        page("/login/google", "s", challenge, "S256", "qovstudio://google_login").status, 302);
}

TEST_F(AccountModuleTest, UserPageTicketOpensTheAccountHomeOnce)
{
    const QByteArray token = signIn(77);
    const QJsonObject reply
        = envelope(fetch(m_server.httpUrl("/api/vx/user/web/page?mode=account_home"), "GET", {},
            {{"token", token}}));
    ASSERT_EQ(reply.value("code").toInt(), 200);
    const QJsonObject data = reply.value("data").toObject();
    EXPECT_EQ(data.value("link").toString(),
        QStringLiteral("http://127.0.0.1:%1/web/account_home").arg(m_server.httpPort()));
    const QString ticket = data.value("ticket").toString();
    ASSERT_EQ(ticket.size(), 32);
    EXPECT_NE(ticket.toUtf8(), token);

    const QUrl home = m_server.httpUrl("/web/account_home?pc_token=" + ticket);
    EXPECT_EQ(fetch(home).status, 200);
    EXPECT_EQ(fetch(home).status, 403) << "a ticket is good once";
    EXPECT_EQ(fetch(m_server.httpUrl("/web/account_home?pc_token=" + token)).status, 403)
        << "the login token is no ticket";
    EXPECT_EQ(envelope(fetch(m_server.httpUrl("/api/vx/user/web/page?mode=account_home")))
                  .value("code")
                  .toInt(),
        430);
}

} // namespace
