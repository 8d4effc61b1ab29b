/*
 * Follows a sign-in that leaves the program for the browser and comes back, either over a loopback
 * address or as a link with the program's own scheme. LoginWebRequest opens the page and holds the
 * one pending request, and a signer accepts a result that matches it, exchanges the code for a
 * token and then fetches the user. The URL opener is replaced, so no browser starts: the tests
 * capture the address and play the browser themselves. Both signers share one request, and each
 * result must be matched against it before anything is sent or stored.
 */
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Feature/Login/Fetchers/LoginEmailWebSigner.h"
#include "Feature/Login/Fetchers/LoginGoogleSigner.h"
#include "Feature/Login/Fetchers/LoginWebRequest.h"
#include "Feature/Login/Fetchers/SignInFixture.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// Joins one LoginWebRequest to the e-mail and the Google signer. Results are not passed on
// automatically: a test either connects resultReceived or calls signIn() itself.
class LoginBrowserRoadTest : public SignInFixture
{
protected:
    void SetUp() override
    {
        SignInFixture::SetUp();
        // The channel belongs to a program-wide object, so the old value is kept for TearDown().
        m_savedChannel = AppInfo::instance()->channel();
        AppInfo::instance()->setChannel(QStringLiteral("road-test"));
        // Returning true reports the address as opened; the tests take it from m_opened.
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        m_signer.setWebRequest(&m_request);
        m_google.setWebRequest(&m_request);
        // Records the e-mail signer alone. A test of the Google signer needs its own connection.
        QObject::connect(&m_signer, &LoginBrowserSigner::signInDidFinish,
            [this](const QOVNetworkReply &reply) { m_codes.append(reply.code); });
    }

    void TearDown() override
    {
        // The handler refers to this fixture and must be gone before the fixture is.
        UrlOpener::setUrlHandler({});
        AppInfo::instance()->setChannel(m_savedChannel);
        SignInFixture::TearDown();
    }

    QString pageAddress(const QString &path) const { return apiBaseUrl() + path; }

    // The browser: opens the captured page and goes where it leads; the last URL it asked
    // for and the status it got there.
    struct Visit
    {
        QUrl finalUrl;
        int status = 0;
    };
    Visit browse(const QUrl &url)
    {
        QNetworkAccessManager browser;
        // With this policy a redirect waits until redirectAllowed is emitted; the connection below
        // gives that consent at once.
        browser.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkRequest request(url);
        request.setSslConfiguration(m_server.sslConfiguration());
        // Declared after the manager and so destroyed before it. The manager is the reply's parent
        // and would otherwise delete it first, leaving unique_ptr to delete it again.
        std::unique_ptr<QNetworkReply> reply(browser.get(request));
        // https page to http loopback: a browser goes, Qt asks first.
        QObject::connect(
            reply.get(), &QNetworkReply::redirected, reply.get(), &QNetworkReply::redirectAllowed);
        EXPECT_TRUE(qovtest::waitUntil([&] { return reply->isFinished(); }, 15000));
        // After redirects url() is the last address requested, here the loopback callback with its
        // code and state.
        return {reply->url(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()};
    }

    // The page's 302 target, without going there.
    QUrl redirectOf(const QUrl &url)
    {
        QNetworkAccessManager browser;
        // The reply ends with the redirect itself, so the listener is not visited and the request
        // stays pending. Tests use this to get a genuine code and state and deliver them in their
        // own way.
        browser.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QNetworkRequest request(url);
        request.setSslConfiguration(m_server.sslConfiguration());
        std::unique_ptr<QNetworkReply> reply(browser.get(request));
        EXPECT_TRUE(qovtest::waitUntil([&] { return reply->isFinished(); }, 15000));
        return QUrl(QString::fromUtf8(reply->rawHeader("Location")));
    }

    // A raw GET to a loopback port; the status, 0 when nobody answers.
    static int rawGet(quint16 port, const QByteArray &target)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        // A closed listener refuses the connection, which is how the callers recognise that nobody
        // answers.
        if (!socket.waitForConnected(3000))
            return 0;
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray received;
        // Reads until the other side closes the connection, since the length of the answer is not
        // looked at.
        qovtest::waitUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        // Picks up bytes that arrived between the last read and the end of the connection.
        received += socket.readAll();
        // "HTTP/1.1 " has nine characters, so the status is the three that follow: "HTTP/1.1 200
        // OK" gives 200. An empty answer counts as 0.
        return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0;
    }

    QString query(const QUrl &url, const QString &key) const
    {
        // Fully decoded, because redirect_uri is an address inside a query and has to be parsed as
        // a URL again.
        return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
    }

    QString m_savedChannel;
    QList<QUrl> m_opened;
    // Declared before the signers that receive its address, so it is destroyed after them.
    LoginWebRequest m_request;
    LoginEmailWebSigner m_signer;
    LoginGoogleSigner m_google;
    QList<int> m_codes;
};

TEST_F(LoginBrowserRoadTest, RegistrationInTheBrowserSignsInThroughTheLoopback)
{
    LogCapture capture;
    // The link between the two halves: what the loopback listener receives goes straight to the
    // signer.
    QObject::connect(&m_request, &LoginWebRequest::resultReceived, &m_signer,
        [this](const QString &url) { m_signer.signIn(url); });
    ASSERT_TRUE(m_request.start(LoginWebRequest::Register, pageAddress("/login/register")));
    ASSERT_EQ(m_opened.size(), 1);
    const QUrl opened = m_opened.first();
    EXPECT_EQ(opened.toString(QUrl::RemoveQuery), pageAddress("/login/register"));
    const QString state = query(opened, "state");
    // The state is 16 bytes in URL-safe base64. Decoding it checks the amount of data rather than
    // the length of the text.
    EXPECT_EQ(QByteArray::fromBase64(state.toLatin1(), QByteArray::Base64UrlEncoding).size(), 16);
    EXPECT_EQ(query(opened, "code_challenge_method"), "S256");
    // A SHA-256 hash has 32 bytes, which makes 44 base64 characters with one "=" at the end;
    // without that padding 43 remain.
    EXPECT_EQ(query(opened, "code_challenge").size(), 43);
    const QUrl redirect(query(opened, "redirect_uri"));
    EXPECT_EQ(redirect.scheme(), "http");
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    EXPECT_EQ(redirect.path(), "/callback");
    // The channel set in SetUp().
    EXPECT_EQ(query(opened, "cl"), "road-test");

    const Visit visit = browse(opened);
    EXPECT_EQ(visit.status, 200);
    // Without the query the two are equal, port included: the browser ended at the very address
    // the request had announced.
    EXPECT_EQ(visit.finalUrl.toString(QUrl::RemoveQuery), redirect.toString());
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_codes.isEmpty(); }, 15000));
    // One entry, so the result was reported once.
    EXPECT_EQ(m_codes, QList<int>({200}));
    EXPECT_FALSE(m_request.isPending());

    const QJsonObject exchanged = lastBody("/api/vx/auth/web/token");
    // The verifier stays in the program until the exchange. Hashing it must give the challenge
    // that was sent with the page address, which ties the exchange to whoever opened the page.
    const QString verifier = exchanged.value("code_verifier").toString();
    EXPECT_EQ(QString::fromLatin1(
                  QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
        query(opened, "code_challenge"));
    // Repeated in the exchange and required to be the same address as in the page's query.
    EXPECT_EQ(exchanged.value("redirect_uri").toString(), redirect.toString());
    EXPECT_EQ(exchanged.value("code").toString(), query(visit.finalUrl, "code"));
    EXPECT_TRUE(LoginPlugin::instance()->hasLogin());
    EXPECT_EQ(LoginPlugin::instance()->channel(), LoginPlugin::Email);
    EXPECT_NE(UserPlugin::instance()->userDataModel(), nullptr);
    EXPECT_TRUE(UserPlugin::instance()->isNewbie()) << "from the exchange's reply";

    // The same callback again finds nobody listening, and its link counts no more.
    EXPECT_EQ(
        rawGet(redirect.port(),
            visit.finalUrl.toString(QUrl::RemovePath | QUrl::RemoveScheme | QUrl::RemoveAuthority)
                .toLatin1()),
        0);
    // The link is genuine but its request has been completed, so the signer turns it down without
    // a second exchange.
    EXPECT_FALSE(m_signer.signIn(visit.finalUrl.toString()));
    EXPECT_EQ(requestsFor("/api/vx/auth/web/token").size(), 1);
    // State, verifier, code and token each allow something to their holder, so none of them may
    // appear in the log.
    expectNoSecrets(capture,
        {state, verifier, query(visit.finalUrl, "code"), LoginPlugin::instance()->getToken()});
}

TEST_F(LoginBrowserRoadTest, AGoogleSchemeLinkWithTheStateCompletesTheRequest)
{
    LogCapture capture;
    // m_codes hears the e-mail signer, so this test collects the Google signer's results
    // separately.
    QList<int> codes;
    QObject::connect(&m_google, &LoginBrowserSigner::signInDidFinish,
        [&codes](const QOVNetworkReply &reply) { codes.append(reply.code); });
    ASSERT_TRUE(m_request.start(LoginWebRequest::GoogleSignIn, pageAddress("/login/google")));
    // Code and state are taken from the redirect without following it; the request is still open
    // for the link.
    const QUrl back = redirectOf(m_opened.last());
    const QString link = QStringLiteral("qovstudio://google_login?code=%1&state=%2")
                             .arg(query(back, "code"), query(back, "state"));
    // Code and state are right, but the host belongs to e-mail sign-in while the pending request
    // is a Google one. The refusal must not use up the request, as the next call succeeds with the
    // same values.
    EXPECT_FALSE(m_signer.signIn(QStringLiteral("qovstudio://email_login?code=%1&state=%2")
                                     .arg(query(back, "code"), query(back, "state"))))
        << "another purpose's host";
    ASSERT_TRUE(m_google.signIn(link));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !codes.isEmpty(); }, 15000));
    EXPECT_EQ(codes, QList<int>({200}));
    EXPECT_EQ(LoginPlugin::instance()->channel(), LoginPlugin::Google);
    expectNoSecrets(
        capture, {query(back, "code"), query(back, "state"), LoginPlugin::instance()->getToken()});
}

TEST_F(LoginBrowserRoadTest, ResultsThatAreNotThePendingRequestsSendAndStoreNothing)
{
    // What happened to the request before the result arrives: still open, closed, run out, already
    // completed, or not known to the signer.
    enum Setup { Pending, Closed, Expired, Used, NoRequest };
    // For results over the loopback the status tells two refusals apart: 400 from a listener that
    // is still there, 0 where it has gone. The token rows carry the right state and code, so the
    // extra token is what gets them refused.
    const struct
    {
        const char *name;
        Setup setup;
        bool withState;
        const char *extra; // more query
        bool overLoopback; // to the listener rather than as a scheme link
        int loopbackStatus;
    } cases[] = {
        {"wrong state, loopback", Pending, false, "", true, 400},
        {"wrong state, link", Pending, false, "", false, 0},
        {"a token link", Pending, true, "&token=handed-over", false, 0},
        {"a token on the loopback", Pending, true, "&token=handed-over", true, 400},
        {"closed request", Closed, true, "", false, 0},
        {"closed request, loopback", Closed, true, "", true, 0},
        {"expired request", Expired, true, "", false, 0},
        {"used request", Used, true, "", false, 0},
        {"no request", NoRequest, true, "", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        m_server.clearRequests();
        m_codes.clear();
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        // For NoRequest the signer is cut off from m_request, which is started all the same to
        // obtain a genuine code and state.
        m_signer.setWebRequest(c.setup == NoRequest ? nullptr : &m_request);
        // Set before start(). The 20 ms are waited out below, after the page has given its code.
        m_request.setLifetimeMs(c.setup == Expired ? 20 : 0);
        ASSERT_TRUE(m_request.start(LoginWebRequest::Register, pageAddress("/login/register")));
        const QUrl opened = m_opened.last();
        const QUrl back = redirectOf(opened);
        const quint16 port = QUrl(query(opened, "redirect_uri")).port();
        if (c.setup == Closed)
            m_request.close();
        if (c.setup == Expired) {
            ASSERT_TRUE(qovtest::waitUntil([this] { return !m_request.isPending(); }));
        }
        if (c.setup == Used) {
            // A full sign-in with this result, so that the same code and state come a second time
            // below.
            ASSERT_TRUE(m_signer.signIn(back.toString()));
            ASSERT_TRUE(qovtest::waitUntil([this] { return !m_codes.isEmpty(); }, 15000));
        }
        // Wipes the traces of the preparation, above all those of the completed sign-in. The
        // checks at the end may see only what the stray result caused.
        m_server.clearRequests();
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        m_codes.clear();

        // Code and state are real except in the "wrong state" rows, which keep the real code and
        // replace the state.
        const QString state = c.withState ? query(back, "state") : QStringLiteral("guessed");
        const QString tail = QStringLiteral("?code=%1&state=%2%3")
                                 .arg(query(back, "code"), state, QString::fromLatin1(c.extra));
        if (c.overLoopback) {
            EXPECT_EQ(rawGet(port, "/callback" + tail.toLatin1()), c.loopbackStatus);
        } else {
            // The same result is tried as a scheme link and as a callback address handed over as
            // text. Neither form may get past the check.
            EXPECT_FALSE(m_signer.signIn(QStringLiteral("qovstudio://email_login") + tail));
            EXPECT_FALSE(
                m_signer.signIn(QStringLiteral("http://127.0.0.1:%1/callback").arg(port) + tail));
        }
        // Gives queued work a chance to run, since the following checks are about things that must
        // not happen.
        QCoreApplication::processEvents();
        EXPECT_TRUE(requestsFor("/api/vx/auth/web/token").isEmpty());
        EXPECT_TRUE(m_codes.isEmpty());
        EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
        expectNoSecrets(capture, {query(back, "code"), query(back, "state"), "handed-over"});
        if (c.setup == Pending) {
            // Otherwise a stray link could end the sign-in that the user is still completing in
            // the browser.
            EXPECT_TRUE(m_request.isPending()) << "a stray result does not end the request";
        }
        // Ends what is still pending so that the next case starts its own request.
        m_request.close();
    }
    m_request.setLifetimeMs(0);
}

TEST_F(LoginBrowserRoadTest, AResultWithoutACodeEndsWithTokenError)
{
    ASSERT_TRUE(m_request.start(LoginWebRequest::Register, pageAddress("/login/register")));
    const QString state = query(m_opened.last(), "state");
    // The state matches, so the link is accepted and signIn() returns true, though it has no code
    // to exchange.
    ASSERT_TRUE(m_signer.signIn(QStringLiteral("qovstudio://email_login?state=") + state));
    // Already there without waiting: the failure is reported with code 0 during signIn().
    EXPECT_EQ(m_codes, QList<int>({0}));
    EXPECT_FALSE(m_request.isPending());
    EXPECT_TRUE(requestsFor("/api/vx/auth/web/token").isEmpty());
}

TEST_F(LoginBrowserRoadTest, AFailedUserFetchAfterTheExchangeForgetsTheNewToken)
{
    // The exchange succeeds and the step after it fails, so a token has been received by the time
    // of the error.
    answer("/api/vx/user/info", R"({"code": 520, "timestamp": 1, "error": "busy"})");
    ASSERT_TRUE(m_request.start(LoginWebRequest::Register, pageAddress("/login/register")));
    ASSERT_TRUE(m_signer.signIn(redirectOf(m_opened.last()).toString()));
    // Counted while the first sign-in is under way. No events are processed between the two calls,
    // so the second one is sure to find it unfinished.
    const qsizetype busy = toastTexts().count("请求中，请稍等");
    // Turned down for being busy, before its made-up code and state could matter.
    EXPECT_FALSE(m_signer.signIn(QStringLiteral("qovstudio://email_login?code=x&state=y")));
    EXPECT_EQ(toastTexts().count("请求中，请稍等"), busy + 1);
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_codes.isEmpty(); }, 15000));
    // The code of the failed user fetch is passed on, not the 200 of the exchange.
    EXPECT_EQ(m_codes, QList<int>({520}));
    EXPECT_EQ(requestsFor("/api/vx/auth/web/token").size(), 1);
    // A token without its user would leave the program half signed in, so the new token is
    // dropped.
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
    EXPECT_FALSE(m_signer.isRequesting());
}

TEST_F(LoginBrowserRoadTest, APageAddressTheNetworkRulesRefuseIsNotOpened)
{
    // An empty address, plain http to another host, and text that is no web address.
    for (const QString &address : {QString(), QStringLiteral("http://example.com/login/google"),
             QStringLiteral("not a url")}) {
        EXPECT_FALSE(m_request.start(LoginWebRequest::GoogleSignIn, address))
            << address.toStdString();
        // A refused start must leave nothing pending, or a later result could be matched against
        // it.
        EXPECT_FALSE(m_request.isPending());
    }
    EXPECT_TRUE(m_opened.isEmpty());
}

} // namespace
