/*
 * Runs each call of a table twice, first with the API address on the plain http listener and then
 * on the https one. The first round must end in a refusal with nothing recorded by the server, the
 * second in success with exactly one request for the path, sent over TLS. awaitReply, awaitTask
 * and browserSignIn bring fetchers of different shape to one Outcome, so a single loop can judge
 * them all. Each run builds its fetcher anew, so only the shared plugins and services carry state
 * from one round or case to the next.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/Login/LoginTokenRefresher.h"
#include "Component/Plugin/Singer/SingerWebPageFetcher.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Plugin/User/UserWebPageFetcher.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"
#include "Component/Service/AcapellaConvert/IAcapellaConvertPermissionHolder.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/IM/IMTokenRefresher.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenRefresher.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"
#include "Component/Service/TempoDetect/ITempoDetectPermissionHolder.h"
#include "Component/Service/TempoDetect/TempoDetectUpdatePermissionTask.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeFetcher.h"
#include "Feature/Login/Fetchers/LoginEmailSigner.h"
#include "Feature/Login/Fetchers/LoginEmailWebSigner.h"
#include "Feature/Login/Fetchers/LoginGoogleSigner.h"
#include "Feature/Login/Fetchers/LoginPhoneSigner.h"
#include "Feature/Login/Fetchers/LoginWebRequest.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

constexpr qint64 kUid = 7;
// These values are searched for literally in the log lines of each refused round, so they must be
// texts that no line would contain for another reason.
const QString kPhone = QStringLiteral("13800004444");
const QString kSmsCode = QStringLiteral("4821");
const QString kPassword = QStringLiteral("pw-never-plain");
const QString kWebCode = QStringLiteral("web-code-never-plain");
// What every refusal says, in the caller's reply and in the toast.
const QString kRefusal = QStringLiteral("https only");

// How a fetcher ended: its own success, and the reply text it handed over (if it hands one).
struct Outcome
{
    bool finished = false;
    bool succeeded = false;
    // Stays empty when a fetcher hands over no text; the loop then skips its check of the message
    // and relies on the toast and the log.
    QString message;
};

// Starts through start and waits for a reply signal of (const QOVNetworkReply &).
template <typename Sender, typename Signal>
Outcome awaitReply(Sender *sender, Signal signal, const std::function<void()> &start)
{
    Outcome outcome;
    // The connection is made before start() because a refusal may be reported while start() is
    // still running. Using the sender as context as well ends the connection with it.
    QObject::connect(sender, signal, sender, [&outcome](const QOVNetworkReply &reply) {
        outcome.finished = true;
        outcome.succeeded = reply.code == QOVNetworkReply::Success;
        outcome.message = reply.message;
    });
    start();
    // After a timeout both flags are still false, so a fetcher that hangs cannot pass for one that
    // was refused.
    EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.finished; }, 15000));
    return outcome;
}

// Runs a task that finishes with an error text, empty on success.
Outcome awaitTask(Task<QString> &task)
{
    Outcome outcome;
    task.connectFinished(&task, [&outcome](const QString &error) {
        outcome.finished = true;
        outcome.succeeded = error.isEmpty();
        outcome.message = error;
    });
    // The finish handler is already connected at this point, so a task that ends inside handle()
    // is seen too.
    task.handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.finished; }, 15000));
    return outcome;
}

// Wraps data in the success envelope. With data {"user":{"uid":7}} the body is
// {"code":200,"data":{"user":{"uid":7}},"error":"","timestamp":1}.
StandinRoute canned(const QByteArray &method, const QString &path, const QJsonObject &data)
{
    StandinRoute route;
    route.method = method;
    route.path = path;
    route.headers = {{"Content-Type", "application/json"}};
    const QJsonObject envelope {{"code", 200}, {"data", data}, {"error", ""}, {"timestamp", 1}};
    route.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return route;
}

// One object implements all three interfaces, so the same &holders fits each permission task. The
// updates are dropped because the test judges a task by its finish text alone.
struct Holders : IAIPermissionHolder, IAcapellaConvertPermissionHolder, ITempoDetectPermissionHolder
{
    void updateAIPermission(const AIPermission &) override { }
    void updateVTPermission(const VTPermission &) override { }
    void updateTDPermission(const TDPermission &) override { }
};

// The stand-in as the API, user kUid signed in there and in the program, push and storage
// credentials forgotten, and a credential store in memory.
class SecretRoutesTransportTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // A fatal failure in the base SetUp returns only from there. Without this check the
        // sign-in below would go to a server that may not be running.
        if (HasFatalFailure())
            return;
        signInAsUser(kUid);
        // Both services live as long as the process, so a credential from an earlier test would
        // otherwise still be held here.
        IMService::instance()->setTokenDataModel(nullptr);
        OSSService::instance()->setTokenDataModel(nullptr);
    }

    void TearDown() override
    {
        // What this class added is undone first, while the base fixture's page and server still
        // exist.
        IMService::instance()->setTokenDataModel(nullptr);
        OSSService::instance()->setTokenDataModel(nullptr);
        UserPlugin::instance()->setUserDataModel(nullptr);
        // The records are cleared while the test backend is still selected; only then does the
        // store go back to its automatic choice.
        CredentialStore::clearTestRecords();
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
        RestFixture::TearDown();
    }

    QString plainBaseUrl() const
    {
        // This is the same server as in apiBaseUrl(), on its other listener. A request sent in the
        // clear would arrive and be recorded, which gives the later check for an empty list its
        // meaning.
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort());
    }

    // A browser sign-in whose page came back with a code to the loopback callback.
    Outcome browserSignIn(LoginBrowserSigner &signer, LoginWebRequest::Purpose purpose)
    {
        QList<QUrl> opened;
        // Catches the page address in place of a real browser; returning true reports it as
        // opened. The handler refers to the local list, so it is removed again right after
        // start().
        UrlOpener::setUrlHandler([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        LoginWebRequest request;
        // The signer keeps working with this object until its reply arrives, so it has to live
        // through the wait at the end.
        signer.setWebRequest(&request);
        // The page address is https in both rounds. In the http round the page therefore still
        // opens, and the refusal is left to the exchange of the code.
        const bool started = request.start(purpose, apiBaseUrl() + QStringLiteral("/login/page"));
        UrlOpener::setUrlHandler({});
        EXPECT_TRUE(started);
        // Without exactly one opened page there is nothing to answer. The default Outcome has
        // finished false, so the loop reports the case as failed.
        if (!started || opened.size() != 1)
            return {};
        const QUrlQuery page(opened.first());
        QUrlQuery result;
        // The callback is put together as the sign-in page would do it: the redirect_uri from the
        // opened address, then "?code=web-code-never-plain&state=" and the state from that same
        // address. The state cannot be fixed in the test, as it has to be the one this request
        // sent out.
        result.addQueryItem(QStringLiteral("code"), kWebCode);
        result.addQueryItem(QStringLiteral("state"),
            page.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        const QString callback
            = page.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)
            + QLatin1Char('?') + result.toString(QUrl::FullyEncoded);
        // signIn returning true means only that the callback was accepted; the result of the
        // exchange comes with the signal.
        return awaitReply(&signer, &LoginBrowserSigner::signInDidFinish,
            [&] { EXPECT_TRUE(signer.signIn(callback)); });
    }
};

// Another local user may have bound a plain http loopback port first: what a sign-in sends
// (password, code, verifier) and what these routes answer (login token, ticket, storage, push
// and AI credentials) never go over it.
TEST_F(SecretRoutesTransportTest, EachSecretRouteRefusesPlainHttpAndWorksOverHttps)
{
    // The canned sign-in answers give back the token that is already in use, so these cases leave
    // a login that the later ones can work with. They stand before the token refresh in the table;
    // after it they would put the replaced token back.
    const QJsonObject auth {{"token", LoginPlugin::instance()->getToken()},
        {"expiration", LoginPlugin::instance()->tokenDataModel()->expiration()}};
    const QJsonObject login {
        {"is_newbie", false}, {"auth", auth}, {"user", QJsonObject {{"uid", kUid}}}};
    // Declared ahead of the table because its lambdas hold a reference to it.
    Holders holders;
    const struct
    {
        const char *name;
        QString path; // as the stand-in records it
        QList<StandinRoute> answers; // in place of the stand-in's own
        // Called once per round, so it must build what it needs itself and leave nothing behind
        // that changes the second call.
        std::function<Outcome()> run;
    } cases[] = {
        {"sign-in code", "/api/vx/auth/code/v2", {},
            [] {
                LoginCapchaCodeFetcher fetcher;
                fetcher.areaCode = QStringLiteral("86");
                fetcher.phoneNumber = kPhone;
                QSignalSpy completed(&fetcher, &LoginCapchaCodeFetcher::fetchCompleted);
                fetcher.fetch();
                Outcome outcome;
                // This fetcher hands over no reply, so its end is read from isRequesting() and its
                // success from a single fetchCompleted. The spy exists before fetch() so that an
                // early signal is not missed.
                outcome.finished
                    = qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000);
                outcome.succeeded = completed.count() == 1;
                return outcome;
            }},
        {"phone sign-in", "/api/vx/auth/phone", {canned("POST", "/api/vx/auth/phone", login)},
            [] {
                LoginPhoneSigner signer;
                signer.areaCode = QStringLiteral("86");
                signer.phoneNumber = kPhone;
                signer.code = kSmsCode;
                return awaitReply(
                    &signer, &LoginPhoneSigner::signInFinished, [&] { signer.signIn(); });
            }},
        {"e-mail sign-in", "/api/vx/auth/email/login",
            {canned("POST", "/api/vx/auth/email/login", login)},
            [] {
                LoginEmailSigner signer;
                signer.email = QStringLiteral("user7@example.com");
                signer.password = kPassword;
                return awaitReply(
                    &signer, &LoginEmailSigner::signInFinished, [&] { signer.signIn(); });
            }},
        {"Google sign-in in the browser", "/api/vx/auth/web/token",
            {canned("POST", "/api/vx/auth/web/token", {{"is_newbie", false}, {"auth", auth}}),
                canned("GET", "/api/vx/user/info", {{"user", QJsonObject {{"uid", kUid}}}})},
            [this] {
                // The exchange answer above has no user object, so the user comes from a second
                // canned route. The loop counts only the exchange, which is the path named in this
                // case.
                LoginGoogleSigner signer;
                return browserSignIn(signer, LoginWebRequest::GoogleSignIn);
            }},
        {"registration in the browser", "/api/vx/auth/web/token",
            {canned("POST", "/api/vx/auth/web/token", {{"is_newbie", true}, {"auth", auth}}),
                canned("GET", "/api/vx/user/info", {{"user", QJsonObject {{"uid", kUid}}}})},
            [this] {
                // Registration uses the same exchange path as the case above but another signer,
                // and is answered with is_newbie true, so both values are covered.
                LoginEmailWebSigner signer;
                return browserSignIn(signer, LoginWebRequest::Register);
            }},
        {"login token refresh", "/api/vx/auth/token", {},
            [] {
                LoginTokenRefresher refresher;
                return awaitReply(&refresher, &LoginTokenRefresher::refreshDidFinish,
                    [&] { refresher.refresh(); });
            }},
        {"user centre ticket", "/api/vx/user/web/page", {},
            [] {
                UserWebPageFetcher fetcher;
                QSignalSpy fetched(&fetcher, &UserWebPageFetcher::fetchFinished);
                fetcher.fetch(UserWebPageFetcher::AccountHome);
                Outcome outcome;
                outcome.finished
                    = qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000);
                // One signal is not enough here, as its second argument must be non-empty too. The
                // count is tested first, since first() on an empty list is not allowed.
                outcome.succeeded
                    = fetched.count() == 1 && !fetched.first().at(1).toString().isEmpty();
                return outcome;
            }},
        {"training page ticket", "/api/vx/train/web/page", {},
            [] {
                SingerWebPageFetcher fetcher;
                fetcher.setMode(SingerWebPageFetcher::TrainHome);
                QSignalSpy fetched(&fetcher, &SingerWebPageFetcher::fetchFinished);
                fetcher.fetch();
                Outcome outcome;
                outcome.finished
                    = qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000);
                // Unlike the user centre case, a single signal counts as success and its arguments
                // are not looked at.
                outcome.succeeded = fetched.count() == 1;
                return outcome;
            }},
        {"storage credential", "/api/vx/oss/sts", {},
            [] {
                OSSTokenRefresher refresher;
                return awaitReply(&refresher, &OSSTokenRefresher::refreshFinished,
                    [&] { refresher.requestToken(); });
            }},
        {"push sign", "/api/vx/im/sign", {},
            [] {
                IMTokenRefresher refresher;
                return awaitReply(&refresher, &IMTokenRefresher::refreshFinished,
                    [&] { refresher.requestToken(); });
            }},
        {"synthesis token", "/api/vx/ai/token/vx", {},
            [&holders] {
                // The task lives on this stack frame, which awaitTask keeps alive until the task
                // has finished or the wait runs out.
                SVSUpdatePermissionTask task(&holders);
                return awaitTask(task);
            }},
        {"acapella conversion token", "/api/vx/ai/token/vt", {},
            [&holders] {
                AcapellaConvertUpdatePermissionTask task(&holders);
                return awaitTask(task);
            }},
        {"tempo detection token", "/api/vx/ai/token/td", {},
            [&holders] {
                TempoDetectUpdatePermissionTask task(&holders);
                return awaitTask(task);
            }},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes()) << m_server.errorString().toStdString();
        for (const StandinRoute &route : c.answers)
            ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();

        // The variable is the only thing that changes between the rounds, so the test depends on
        // the engine reading it again for new requests.
        qputenv("QOV_SERVER_URL", plainBaseUrl().toUtf8());
        ASSERT_TRUE(m_server.clearRequests());
        const qsizetype toastsBefore = toastTexts().size();
        {
            // The capture ends with this block, so the lines searched below come from the refused
            // round only.
            LogCapture capture;
            const Outcome refused = c.run();
            EXPECT_TRUE(refused.finished);
            EXPECT_FALSE(refused.succeeded);
            if (!refused.message.isEmpty()) {
                EXPECT_TRUE(refused.message.contains(kRefusal)) << refused.message.toStdString();
            }
            // The whole record is checked and not just c.path, so a request to any other path
            // counts as a leak too. The call to first() in the failure text is evaluated only when
            // the check fails, which means the list has an entry.
            const QList<StandinRequest> sent = m_server.requests();
            EXPECT_TRUE(sent.isEmpty()) << "sent " << sent.first().path.toStdString();
            // Refusals of earlier cases left the same text in the list; without the cut at
            // toastsBefore they would satisfy this check.
            const QStringList toasts = toastTexts().mid(toastsBefore);
            EXPECT_TRUE(std::any_of(toasts.cbegin(), toasts.cend(), [](const QString &toast) {
                return toast.contains(kRefusal);
            })) << toasts.join(" | ").toStdString();
            const QStringList lines = capture.messages();
            // Path and refusal must stand in the same line, so the log tells which call was
            // refused. The leading slash is cut off: "/api/vx/oss/sts" is looked for as
            // "api/vx/oss/sts".
            EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&c](const QString &line) {
                return line.contains(c.path.mid(1)) && line.contains(kRefusal);
            }));
            // The token is read again for each case because an earlier one may have replaced it;
            // the other secrets are searched for even where the case does not use them.
            for (const QString &secret :
                {kPhone, kSmsCode, kPassword, kWebCode, LoginPlugin::instance()->getToken()}) {
                for (const QString &line : lines)
                    EXPECT_FALSE(line.contains(secret)) << line.toStdString();
            }
        }
        // The https round and all later cases need this login.
        EXPECT_TRUE(LoginPlugin::instance()->hasLogin()) << "a refusal signs nobody out";

        qputenv("QOV_SERVER_URL", apiBaseUrl().toUtf8());
        ASSERT_TRUE(m_server.clearRequests());
        // The same steps as before with only the address changed, so a success here shows that the
        // refusal was due to plain http and not to the case's own data.
        const Outcome done = c.run();
        EXPECT_TRUE(done.finished);
        EXPECT_TRUE(done.succeeded) << done.message.toStdString();
        const QList<StandinRequest> sent = requestsFor(c.path);
        // Filtering by path leaves room for follow-up requests such as the user info of the
        // browser cases. ASSERT stops here if the list is empty, before first() is used.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent.first().tls);
    }
}

} // namespace
