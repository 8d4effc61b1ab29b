// The product API's sign-in routes, with the brute-force limits a real server keeps.
//   GET  /api/vx/auth/code/v2    ?phone=<area>-<number>&ts&nonce&sign: "sign" is the hex
//                                HMAC-SHA256 under the SMS key (ServerEndpoints::smsSignKey)
//                                of every other parameter, sorted, "k=v" joined by "&"; ts
//                                within 5 minutes of now, a nonce used once. A 4-digit code,
//                                valid 5 minutes, one use, void after 5 wrong tries, goes to
//                                the mailbox and to stdout as "MAILBOX sms <phone> <code>".
//                                One code per number per 60 s, else code 436.
//   POST /api/vx/auth/phone      {"phone", "code"}: {"is_newbie", "auth", "user"}; a new
//                                number makes an account. Refusals: code 436 and a message.
//   POST /api/vx/auth/email/login {"email", "password"}: as above; 5 wrong passwords within
//                                15 minutes lock the address for 15 minutes (code 436).
//   GET  /login/google, /login/register, /login/email/reset  the browser pages:
//                                ?state&code_challenge&code_challenge_method=S256
//                                &redirect_uri (http://127.0.0.1:<port>/callback or
//                                qovstudio://google_login | email_login): 302 to redirect_uri
//                                with a one-time "code" (5 minutes) and the "state". Google
//                                signs in one Google account, register a new account, reset
//                                the demo account.
//   POST /api/vx/auth/web/token  {"code", "code_verifier", "redirect_uri"}: the code once,
//                                with the same redirect_uri and S256(verifier) equal to the
//                                challenge: {"auth", "is_newbie"}; otherwise code 400.
//   GET  /api/vx/user/web/page   ?mode=account_home of a signed-in account: {"link", "ticket"};
//                                the ticket opens GET /web/account_home?pc_token=<ticket> once.
// Control routes (the run's token in X-Standin-Token):
//   GET / DELETE /__standin/account/mailbox   {"mailbox": [{"kind", "to", "code"}]} / clear
//   GET  /__standin/account/accounts  {"accounts": [{"uid", "phone", "email"}], "demo":
//                                     {"uid", "email", "password"}}
//   POST /__standin/account/accounts  {"email", "password"} or {"phone"}: 201 {"uid"}
//   POST /__standin/account/clock     {"advanceSecs": n}: moves the limits' clock on
// Codes, passwords, states and tickets are never logged.
#include "modules/AccountModule.h"

#include "Base/Core/Network/ServerEndpoints.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeCrypto.h"
#include "core/ModuleRegistry.h"
#include "core/Secrets.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"
#include "modules/RequestUrl.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>


#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Code, lockout, grant and ticket times are measured with now(), which the clock route can move
// on. The signature window and the token life use the real clock.
constexpr qint64 kCodeLifeSecs = 5 * 60;
constexpr int kCodeTries = 5;
constexpr qint64 kCodeIntervalSecs = 60;
constexpr qint64 kSignatureSkewSecs = 5 * 60;
constexpr int kPasswordTries = 5;
constexpr qint64 kPasswordWindowSecs = 15 * 60;
constexpr qint64 kLockSecs = 15 * 60;
constexpr qint64 kGrantLifeSecs = 5 * 60;
constexpr qint64 kTokenLifeSecs = 7 * 24 * 3600;
// Bounds on what a client can make the stand-in keep.
constexpr int kMaxEntries = 10000;
constexpr int kMaxMailbox = 1000;
constexpr int kMaxText = 256;

const QString kWrongCode = QStringLiteral("验证码错误");
const QString kCodeVoid = QStringLiteral("验证码已失效，请重新获取");
const QString kTooOften = QStringLiteral("验证码发送过于频繁，请稍后再试");
// One text for an unknown address, an account without a password and a wrong password, so the
// answer does not tell which addresses have an account.
const QString kWrongPassword = QStringLiteral("账号或密码错误");
const QString kLocked = QStringLiteral("密码错误次数过多，账号已锁定，请15分钟后再试");

// The salt is put in front of the UTF-8 password. setPassword() and emailSignIn() must both use
// this function, or no stored hash would match again.
QByteArray passwordHash(const QByteArray &salt, const QString &password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

// A missing key, a value that is not a string and a text over 256 characters all come back empty.
// Callers therefore need one test for empty text and cannot tell these cases apart.
QString textField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    return value.isString() && value.toString().size() <= kMaxText ? value.toString() : QString();
}

// Limits where webPage() may send a browser with a one-time code: the loopback callback or one of
// two fixed program addresses.
bool isRedirectUri(const QString &text)
{
    static const QRegularExpression loopback(
        QStringLiteral("^http://127\\.0\\.0\\.1:([1-9][0-9]{0,4})/callback$"));
    const QRegularExpressionMatch match = loopback.match(text);
    // The pattern allows up to five digits without a leading zero, so 70000 gets past it and is
    // refused by this range check.
    if (match.hasMatch())
        return match.captured(1).toInt() <= 65535;
    return text == QLatin1String("qovstudio://google_login")
        || text == QLatin1String("qovstudio://email_login");
}

// Keeps all its state in memory, so it starts afresh with each run. Routes work in pairs through
// that state: sendCode() leaves a code for phoneSignIn(), webPage() a grant for exchange(), and
// userPage() a ticket for accountHome(). Every successful sign-in ends in signIn(). The handlers
// capture this, so the module must live as long as they can be called.
class AccountModule : public standin::RouteModule
{
public:
    // The demo account is there from the start and no route removes an account; webPage() relies
    // on this when it looks the account up without a null check.
    AccountModule()
    {
        Account demo;
        demo.uid = standin::AccountDemo::kUid;
        demo.email = QString::fromLatin1(standin::AccountDemo::kEmail);
        setPassword(demo, QString::fromLatin1(standin::AccountDemo::kPassword));
        demo.newbie = false;
        m_accounts.append(demo);
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/auth/code/v2"),
            [this](const standin::HttpRequest &request) { return sendCode(request); });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/auth/phone"),
            [this](const standin::HttpRequest &request) { return phoneSignIn(request); });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/auth/email/login"),
            [this](const standin::HttpRequest &request) { return emailSignIn(request); });
        for (const QString &page : {QStringLiteral("/login/google"),
                 QStringLiteral("/login/register"), QStringLiteral("/login/email/reset")}) {
            // page is copied into the handler, because the list the loop runs over is gone when a
            // request arrives. webPage() needs it to tell the three pages apart.
            routes.addBuiltIn("GET", page, [this, page](const standin::HttpRequest &request) {
                return webPage(page, request);
            });
        }
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/auth/web/token"),
            [this](const standin::HttpRequest &request) { return exchange(request); });
        // The first module by name: this route wins over the user module's older one.
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/user/web/page"),
            [this](const standin::HttpRequest &request) { return userPage(request); });
        routes.addBuiltIn("GET", QStringLiteral("/web/account_home"),
            [this](const standin::HttpRequest &request) { return accountHome(request); });

        // Reading leaves the mailbox as it is; only DELETE empties it. Codes that were sent stay
        // usable after that, since they are kept in m_codes.
        routes.addControl("GET", QStringLiteral("/__standin/account/mailbox"),
            [this](const standin::HttpRequest &) {
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("mailbox"), m_mailbox}}));
            });
        routes.addControl("DELETE", QStringLiteral("/__standin/account/mailbox"),
            [this](const standin::HttpRequest &) {
                m_mailbox = {};
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("cleared"), true}}));
            });
        routes.addControl("GET", QStringLiteral("/__standin/account/accounts"),
            [this](const standin::HttpRequest &) { return listAccounts(); });
        routes.addControl("POST", QStringLiteral("/__standin/account/accounts"),
            [this](const standin::HttpRequest &request) { return addAccount(request); });
        routes.addControl("POST", QStringLiteral("/__standin/account/clock"),
            [this](const standin::HttpRequest &request) { return advanceClock(request); });
    }

private:
    // A phone or email that the account does not have is empty, and an empty passwordHash means
    // that it cannot sign in with a password.
    struct Account
    {
        qint64 uid = 0;
        QString phone;
        QString email;
        QByteArray salt;
        QByteArray passwordHash;
        bool newbie = true; // until its first sign-in
    };
    // A text message code waiting to be used. The issue time serves two rules, the 5 minute life
    // and the 60 second gap between messages.
    struct Code
    {
        QByteArray code;
        QDateTime issued;
        int wrongTries = 0;
    };
    // Wrong passwords for one address, whether or not an account has it. lockedUntil stays invalid
    // until the first lock.
    struct Lockout
    {
        QList<QDateTime> failures; // within the window
        QDateTime lockedUntil;
    };
    // Everything exchange() has to check or report about a finished browser page. challenge and
    // redirectUri are kept as they came in, so the second request can be held against the first.
    struct Grant
    {
        qint64 uid = 0;
        // The account's mark at the time of the page visit; webPage() clears the account's own
        // mark right after copying it.
        bool newbie = false;
        QByteArray challenge;
        QString redirectUri;
        QDateTime expires;
    };
    struct Ticket
    {
        qint64 uid = 0;
        QDateTime expires;
    };

    // The real time plus the offset set by the clock route, so a test can pass a 15 minute lock
    // without waiting for it.
    QDateTime now() const { return QDateTime::currentDateTimeUtc().addSecs(m_clockOffsetSecs); }

    static void setPassword(Account &account, const QString &password)
    {
        // A fresh salt each time, so equal passwords do not give equal hashes.
        account.salt = standin::randomHex(16);
        account.passwordHash = passwordHash(account.salt, password);
    }

    // The reference points into m_accounts and holds only until the next account is appended, when
    // the list may move its elements. Callers use it up within one request.
    Account &newAccount()
    {
        Account account;
        account.uid = m_nextUid++;
        m_accounts.append(account);
        return m_accounts.last();
    }

    // An empty argument matches nothing. Without those tests, looking up an email with no phone
    // would return the first account that has no phone. The pointer has the same short life as the
    // reference from newAccount().
    Account *findAccount(const QString &phone, const QString &email)
    {
        for (Account &account : m_accounts) {
            if ((!phone.isEmpty() && account.phone == phone)
                || (!email.isEmpty() && account.email.compare(email, Qt::CaseInsensitive) == 0))
                return &account;
        }
        return nullptr;
    }

    // Signs the account in; its newbie mark goes with this first sign-in.
    QJsonObject signIn(Account &account, bool withUser)
    {
        // Uses the real clock, not now(), because userPage() checks tokens against the real clock
        // too. Moving the limits' clock on does not sign anyone out.
        const standin::ApiAccounts::Account signedIn = standin::ApiAccounts::shared().signIn(
            account.uid, QDateTime::currentDateTimeUtc().addSecs(kTokenLifeSecs));
        // Reads the newbie mark before it is cleared below, so the first sign-in reports true and
        // later ones false.
        QJsonObject data {{QStringLiteral("is_newbie"), account.newbie},
            {QStringLiteral("auth"),
                QJsonObject {{QStringLiteral("token"), QString::fromLatin1(signedIn.token)},
                    {QStringLiteral("expiration"),
                        standin::ApiAccounts::serverTimeText(signedIn.expiration)}}}};
        if (withUser) {
            data.insert(QStringLiteral("user"),
                QJsonObject {{QStringLiteral("uid"), account.uid},
                    {QStringLiteral("nickname"), QStringLiteral("user%1").arg(account.uid)},
                    {QStringLiteral("avatar"), QString()}, {QStringLiteral("region"), QString()},
                    {QStringLiteral("email"), account.email}});
        }
        account.newbie = false;
        return data;
    }

    // Rebuilds the signed text from the decoded parameters, compares the HMAC, and then uses up
    // the nonce. For phone, ts and nonce the text is "nonce=...&phone=...&ts=...". A true result
    // therefore changes state: the same query fails the second time.
    bool signatureHolds(const QUrlQuery &query)
    {
        QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
        QHash<QString, QString> values;
        for (const auto &item : items) {
            // A repeated parameter is refused, since the signed text has room for one value per
            // key and it would be unclear which one was meant.
            if (values.contains(item.first))
                return false;
            values.insert(item.first, item.second);
        }
        const QByteArray sign = values.value(QStringLiteral("sign")).toLatin1();
        const QString nonce = values.value(QStringLiteral("nonce"));
        bool numeric = false;
        const qint64 ts = values.value(QStringLiteral("ts")).toLongLong(&numeric);
        static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
        // An HMAC-SHA256 is 32 bytes, so 64 hex digits. The time may be off by 300 seconds either
        // way: 300 passes, 301 does not.
        if (sign.size() != 64 || !numeric || !hex32.match(nonce).hasMatch()
            || qAbs(QDateTime::currentSecsSinceEpoch() - ts) > kSignatureSkewSecs)
            return false;
        QStringList keys = values.keys();
        keys.removeAll(QStringLiteral("sign"));
        // QHash returns its keys in no fixed order, while the signature depends on the order.
        keys.sort();
        QStringList pairs;
        for (const QString &key : keys)
            pairs.append(key + QLatin1Char('=') + values.value(key));
        // The program's HMAC, over this server's own reading of the parameters.
        if (!standin::sameSecret(LoginCapchaCodeCrypto::sign(
                          ServerEndpoints::smsSignKey(), pairs.join(QLatin1Char('&')).toUtf8()),
                sign))
            return false;
        // A replayed request is refused; seen nonces are forgotten with their time window.
        const QDateTime realNow = QDateTime::currentDateTimeUtc();
        // Kept for twice the skew, because a request may carry a time 300 seconds ahead and then
        // stays acceptable for 600 seconds after it is first seen.
        for (auto it = m_nonces.begin(); it != m_nonces.end();) {
            if (it.value().secsTo(realNow) > 2 * kSignatureSkewSecs
                || m_nonces.size() > kMaxEntries)
                it = m_nonces.erase(it);
            else
                ++it;
        }
        if (m_nonces.contains(nonce))
            return false;
        // Stored only after the signature has matched, so unsigned requests cannot fill the table
        // or use up someone else's nonce.
        m_nonces.insert(nonce, realNow);
        return true;
    }

    standin::HttpReply sendCode(const standin::HttpRequest &request)
    {
        const QUrlQuery query(request.query);
        const QString phone = query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
        static const QRegularExpression phonePattern(QStringLiteral("^[0-9]{1,4}-[0-9]{4,15}$"));
        if (!phonePattern.match(phone).hasMatch())
            return standin::ApiEnvelope::error(request, 400, QStringLiteral("手机号格式错误"));
        // This spends the nonce even if the request is then refused for coming too soon; the
        // client has to sign the next try with a new one.
        if (!signatureHolds(query))
            return standin::ApiEnvelope::error(request, 400, QStringLiteral("请求签名无效"));
        const auto found = m_codes.constFind(phone);
        // 59 seconds after the last code is refused, 60 is accepted. Times are taken from now(),
        // so the clock route can skip the wait.
        if (found != m_codes.constEnd() && found->issued.secsTo(now()) < kCodeIntervalSecs)
            return standin::ApiEnvelope::error(request, 436, kTooOften);
        // Drops every waiting code at once when the table is full; their owners then get the
        // "void" answer and must ask again.
        if (m_codes.size() >= kMaxEntries)
            m_codes.clear();
        // The number runs from 0 to 9999 and is padded with zeros, so 42 is sent as "0042" and
        // must be entered that way.
        const QByteArray code
            = QByteArray::number(QRandomGenerator::system()->bounded(10000)).rightJustified(4, '0');
        // Replaces an older code for the same number, which stops working, and starts the count of
        // wrong tries at zero.
        m_codes.insert(phone, Code {code, now(), 0});
        m_mailbox.append(QJsonObject {{QStringLiteral("kind"), QStringLiteral("sms")},
            {QStringLiteral("to"), phone}, {QStringLiteral("code"), QString::fromLatin1(code)}});
        while (m_mailbox.size() > kMaxMailbox)
            m_mailbox.removeFirst();
        std::fprintf(stdout, "MAILBOX sms %s %s\n", qPrintable(phone), code.constData());
        // Flushed so that a program reading the output through a pipe sees the code at once.
        std::fflush(stdout);
        return standin::ApiEnvelope::ok(QJsonObject {});
    }

    // Checks the code for the number and signs in its account, making one if the number is new. An
    // account is looked up or created only after the code has matched, so a wrong code never makes
    // one.
    standin::HttpReply phoneSignIn(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
        if (!body)
            return error;
        const QString phone = textField(*body, QStringLiteral("phone"));
        const QByteArray code = textField(*body, QStringLiteral("code")).toUtf8();
        auto it = m_codes.find(phone);
        // An absent and an outdated code get the same answer. A code exactly 300 seconds old still
        // passes; at 301 it is removed.
        if (phone.isEmpty() || it == m_codes.end() || it->issued.secsTo(now()) > kCodeLifeSecs) {
            if (it != m_codes.end())
                m_codes.erase(it);
            return standin::ApiEnvelope::error(request, 436, kCodeVoid);
        }
        if (!standin::sameSecret(code, it->code)) {
            // Wrong tries 1 to 4 answer "wrong code". The fifth removes the code and answers
            // "void", and after that the right code is void as well.
            if (++it->wrongTries >= kCodeTries) {
                m_codes.erase(it);
                return standin::ApiEnvelope::error(request, 436, kCodeVoid);
            }
            return standin::ApiEnvelope::error(request, 436, kWrongCode);
        }
        // Removed before signing in, so a code works once. The iterator must not be used after
        // this.
        m_codes.erase(it);
        Account *account = findAccount(phone, {});
        if (!account) {
            account = &newAccount();
            account->phone = phone;
        }
        return standin::ApiEnvelope::ok(signIn(*account, true));
    }

    // Looks at the lock first, then the password, then counts the failure. Failures are counted
    // per address, not per account, so an unknown address locks in the same way as a known one.
    standin::HttpReply emailSignIn(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
        if (!body)
            return error;
        // Lower case makes different spellings of one address share a single lockout entry.
        const QString email = textField(*body, QStringLiteral("email")).toLower();
        const QString password = textField(*body, QStringLiteral("password"));
        if (email.isEmpty() || password.isEmpty())
            return standin::ApiEnvelope::error(request, 436, kWrongPassword);
        const QDateTime at = now();
        // Has to come before the reference below is taken, because clearing the table would leave
        // that reference dangling. It also lifts all current locks.
        if (m_lockouts.size() >= kMaxEntries)
            m_lockouts.clear();
        Lockout &lockout = m_lockouts[email];
        // Checked before the password, so even the right one is refused while the lock lasts.
        if (lockout.lockedUntil.isValid() && at < lockout.lockedUntil)
            return standin::ApiEnvelope::error(request, 436, kLocked);
        Account *account = findAccount({}, email);
        // The test for an empty hash keeps accounts without a password, such as those made by
        // phone, from signing in this way.
        if (account && !account->passwordHash.isEmpty()
            && standin::sameSecret(passwordHash(account->salt, password), account->passwordHash)) {
            // A success wipes earlier failures. lockout refers to the removed entry from here on
            // and must not be touched.
            m_lockouts.remove(email);
            return standin::ApiEnvelope::ok(signIn(*account, true));
        }
        // A sliding window with the oldest failure first. After failures at 0, 200, 400 and 600
        // seconds, one at 899 is the fifth and locks until 1799. One at 900 first drops the
        // failure at 0, so it is only the fourth.
        while (!lockout.failures.isEmpty()
            && lockout.failures.first().secsTo(at) >= kPasswordWindowSecs)
            lockout.failures.removeFirst();
        lockout.failures.append(at);
        if (lockout.failures.size() >= kPasswordTries) {
            // Cleared so that the address has five new tries once the lock ends; otherwise the old
            // failures could lock it again at once.
            lockout.failures.clear();
            lockout.lockedUntil = at.addSecs(kLockSecs);
            return standin::ApiEnvelope::error(request, 436, kLocked);
        }
        return standin::ApiEnvelope::error(request, 436, kWrongPassword);
    }

    // Plays a browser page on which the user has already agreed: it picks an account, stores a
    // grant under a one-time code and redirects. The token comes later, from exchange(), to the
    // client that knows the verifier behind the challenge.
    standin::HttpReply webPage(const QString &page, const standin::HttpRequest &request)
    {
        const QUrlQuery query(request.query);
        const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        const QString challenge
            = query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded);
        const QString method
            = query.queryItemValue(QStringLiteral("code_challenge_method"), QUrl::FullyDecoded);
        const QString redirect
            = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        // A SHA-256 hash of 32 bytes is 43 characters in base64url without padding, the same form
        // exchange() computes.
        static const QRegularExpression challengePattern(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
        // Everything is checked before an account is picked, and a bad request gets a plain 400
        // instead of a redirect, so no code goes to an address that is not on the list.
        if (state.isEmpty() || state.size() > kMaxText || method != QLatin1String("S256")
            || !challengePattern.match(challenge).hasMatch() || !isRedirectUri(redirect))
            return standin::HttpReply::text(400, "invalid sign-in request\n");

        Account *account = nullptr;
        // Google visits share one account, made on the first visit. Each visit to the register
        // page makes another account. What remains is the reset page, which uses the demo account.
        if (page.endsWith(QLatin1String("google"))) {
            account = findAccount({}, QStringLiteral("google-user@qovstudio.example"));
            if (!account) {
                account = &newAccount();
                account->email = QStringLiteral("google-user@qovstudio.example");
            }
        } else if (page.endsWith(QLatin1String("register"))) {
            account = &newAccount();
            // Built from the new uid, so each visit gets another address.
            account->email = QStringLiteral("user%1@qovstudio.example").arg(account->uid);
        } else {
            account = findAccount({}, QString::fromLatin1(standin::AccountDemo::kEmail));
        }
        if (m_grants.size() >= kMaxEntries)
            m_grants.clear();
        const QByteArray code = standin::randomHex(16);
        // The newbie mark goes into the grant before the next statement clears it on the account.
        // The order decides what exchange() will report.
        m_grants.insert(code,
            Grant {account->uid, account->newbie, challenge.toLatin1(), redirect,
                now().addSecs(kGrantLifeSecs)});
        account->newbie = false;
        // The accepted redirect addresses have no query of their own, so "?" can start one. The
        // state is percent-encoded and comes back unchanged: "a&b" travels as "a%26b" instead of
        // starting a new parameter.
        const QString location = redirect + QStringLiteral("?code=") + QString::fromLatin1(code)
            + QStringLiteral("&state=") + QString::fromLatin1(QUrl::toPercentEncoding(state));
        standin::HttpReply reply = standin::HttpReply::text(302, {});
        reply.headers.append(standin::HttpHeader("Location", location.toUtf8()));
        // Asks the browser not to store a reply whose address holds a one-time code.
        reply.headers.append(standin::HttpHeader("Cache-Control", "no-store"));
        return reply;
    }

    standin::HttpReply exchange(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
        if (!body)
            return error;
        const QByteArray code = textField(*body, QStringLiteral("code")).toLatin1();
        const QString verifier = textField(*body, QStringLiteral("code_verifier"));
        const QString redirect = textField(*body, QStringLiteral("redirect_uri"));
        // Taken at the first try, right or wrong: a code is good once.
        const std::optional<Grant> grant
            = m_grants.contains(code) ? std::optional<Grant>(m_grants.take(code)) : std::nullopt;
        // The redirect address must be the one the page was opened with, and the hash of the
        // verifier must equal the stored challenge. All failures get the same answer, and the code
        // is already spent, so a retry needs a new page visit.
        if (!grant || grant->expires < now() || grant->redirectUri != redirect
            || !standin::sameSecret(
                QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
                grant->challenge))
            return standin::ApiEnvelope::error(request, 400, QStringLiteral("授权码无效"));
        // The grant holds a uid and not a pointer, because the list may have moved its elements
        // since the page visit.
        const auto account = std::find_if(m_accounts.begin(), m_accounts.end(),
            [&](const Account &candidate) { return candidate.uid == grant->uid; });
        if (account == m_accounts.end())
            return standin::ApiEnvelope::error(request, 400, QStringLiteral("授权码无效"));
        // signIn() reports false here, because webPage() has already cleared the account's mark.
        // The value saved in the grant replaces it.
        const bool newbie = grant->newbie;
        QJsonObject data = signIn(*account, false);
        data.insert(QStringLiteral("is_newbie"), newbie);
        return standin::ApiEnvelope::ok(data);
    }

    standin::HttpReply userPage(const standin::HttpRequest &request)
    {
        // The token signIn() issued comes back in the "token" header and is checked against the
        // real clock, like its expiry.
        const auto signedIn = standin::ApiAccounts::shared().findSignedIn(
            request.header("token"), QDateTime::currentDateTimeUtc());
        if (!signedIn)
            return standin::ApiEnvelope::loginExpired(request);
        const QString mode
            = QUrlQuery(request.query).queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded);
        if (mode != QLatin1String("account_home"))
            return standin::ApiEnvelope::error(400, QStringLiteral("unknown mode"));
        // The link is built on the address taken from the request, so it leads back to the port
        // and scheme the client is using.
        const std::optional<QUrl> base = standin::RequestUrl::base(request);
        if (!base)
            return standin::ApiEnvelope::error(400, QStringLiteral("bad Host header"));
        if (m_tickets.size() >= kMaxEntries)
            m_tickets.clear();
        const QByteArray ticket = standin::randomHex(16);
        // Tickets live as long as grants, 300 seconds. The link does not contain the ticket; the
        // client has to add it as pc_token.
        m_tickets.insert(ticket, Ticket {signedIn->uid, now().addSecs(kGrantLifeSecs)});
        return standin::ApiEnvelope::ok(QJsonObject {
            {QStringLiteral("link"), base->toString() + QStringLiteral("/web/account_home")},
            {QStringLiteral("ticket"), QString::fromLatin1(ticket)}});
    }

    standin::HttpReply accountHome(const standin::HttpRequest &request)
    {
        const QByteArray ticket
            = QUrlQuery(request.query)
                  .queryItemValue(QStringLiteral("pc_token"), QUrl::FullyDecoded)
                  .toLatin1();
        // Taken out before the expiry is looked at, so a ticket is gone after one try whether or
        // not it was still good. Loading the page again gives 403.
        const std::optional<Ticket> found = m_tickets.contains(ticket)
            ? std::optional<Ticket>(m_tickets.take(ticket))
            : std::nullopt;
        if (!found || found->expires < now())
            return standin::HttpReply::text(403, "this page needs a fresh ticket\n");
        return standin::HttpReply::text(
            200, "account home of user " + QByteArray::number(found->uid) + "\n");
    }

    // Lists accounts without password data; only the demo account's fixed password is given, so
    // that a test can sign in with it.
    standin::HttpReply listAccounts() const
    {
        QJsonArray accounts;
        for (const Account &account : m_accounts) {
            accounts.append(QJsonObject {{QStringLiteral("uid"), account.uid},
                {QStringLiteral("phone"), account.phone},
                {QStringLiteral("email"), account.email}});
        }
        const QJsonObject demo {{QStringLiteral("uid"), standin::AccountDemo::kUid},
            {QStringLiteral("email"), QString::fromLatin1(standin::AccountDemo::kEmail)},
            {QStringLiteral("password"), QString::fromLatin1(standin::AccountDemo::kPassword)}};
        return standin::HttpReply::json(200,
            QJsonDocument(QJsonObject {
                {QStringLiteral("accounts"), accounts}, {QStringLiteral("demo"), demo}}));
    }

    standin::HttpReply addAccount(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(request,
            {QStringLiteral("email"), QStringLiteral("password"), QStringLiteral("phone")}, &error);
        if (!body)
            return error;
        const QString email = textField(*body, QStringLiteral("email")).toLower();
        const QString password = textField(*body, QStringLiteral("password"));
        const QString phone = textField(*body, QStringLiteral("phone"));
        // Either part is enough: a phone alone will do, or an email with a password. An email
        // without a password passes only together with a phone.
        if ((email.isEmpty() || password.isEmpty()) && phone.isEmpty())
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("give \"email\" and \"password\", or \"phone\""));
        // A match on either the phone or the email counts, so two accounts cannot come to share
        // one of them through this route.
        if (findAccount(phone, email))
            return standin::ApiEnvelope::controlError(409, QStringLiteral("the account exists"));
        Account &account = newAccount();
        account.email = email;
        account.phone = phone;
        // Without a password the hash stays empty, which emailSignIn() takes as "no password
        // sign-in".
        if (!password.isEmpty())
            setPassword(account, password);
        return standin::HttpReply::json(
            201, QJsonDocument(QJsonObject {{QStringLiteral("uid"), account.uid}}));
    }

    standin::HttpReply advanceClock(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body
            = standin::ApiEnvelope::controlBody(request, {QStringLiteral("advanceSecs")}, &error);
        if (!body)
            return error;
        const QJsonValue value = body->value(QStringLiteral("advanceSecs"));
        // Refuses text, negative numbers, more than a year and fractions. For 1.5 toInteger()
        // gives its default 0, which differs from 1.5, so the last test catches it.
        if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 365.0 * 24 * 3600
            || value.toDouble() != static_cast<double>(value.toInteger()))
            return standin::ApiEnvelope::controlError(400,
                QStringLiteral("\"advanceSecs\" must be a whole number of seconds, 0 to a year"));
        // Steps add up and the clock never goes back: two requests of 60 leave an offset of 120,
        // which is what the reply reports.
        m_clockOffsetSecs += value.toInteger();
        return standin::HttpReply::json(
            200, QJsonDocument(QJsonObject {{QStringLiteral("offsetSecs"), m_clockOffsetSecs}}));
    }

    // Only ever grows. Appending may move the elements, so pointers and references into it must
    // not be kept from one request to the next.
    QList<Account> m_accounts;
    qint64 m_nextUid = 5001;
    QHash<QString, Code> m_codes; // by phone
    // The real time at which each nonce was first seen, not the adjustable one, to match the check
    // of ts.
    QHash<QString, QDateTime> m_nonces;
    QHash<QString, Lockout> m_lockouts; // by lower-case address
    QHash<QByteArray, Grant> m_grants; // by one-time code
    // By ticket text. An entry leaves when it is used or when the full table is cleared, so an
    // expired one may stay until then.
    QHash<QByteArray, Ticket> m_tickets;
    // Oldest first; sendCode() drops from the front once there are more than 1000.
    QJsonArray m_mailbox;
    qint64 m_clockOffsetSecs = 0;
};

} // namespace

STANDIN_REGISTER_MODULE(AccountModule)
