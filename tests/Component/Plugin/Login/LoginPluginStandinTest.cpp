/*
 * Plays one whole login and logout through the process-wide services, over real connections to a
 * local server, and checks what both sides saw. SetUp points the program at that server before
 * analytics starts. signIn creates the account there and fills in the program's token and user;
 * login then opens the push channel and records an analytics event, and logout has to clear it
 * all. control talks to the server beside the program, to make the account and to read the push
 * events.
 */
#include "Component/Plugin/Login/LoginPlugin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/IM/IMTokenDataModel.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "Platform/Analytics/AnalyticsSinkSuite.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

constexpr qint64 kUid = 7;

// The stand-in as the product's API, push channel and analytics sink; user 7 signed in there.
class LoginPluginStandinTest : public AnalyticsSinkSuite
{
protected:
    void SetUp() override
    {
        AnalyticsSinkSuite::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before server() is used.
        if (HasFatalFailure())
            return;
        MetaRegistry::registerMetaTypes();
        // Secrets go over TLS only: the stand-in's https listener, its CA trusted for loopback
        // names by the suite.
        saveAndSet("QOV_SERVER_URL",
            QStringLiteral("https://127.0.0.1:%1").arg(server().httpsPort()).toUtf8());
        saveAndSet("QOV_IM_URL",
            QStringLiteral("wss://127.0.0.1:%1/im/ws").arg(server().httpsPort()).toUtf8());
        QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
        // With the Test backend the tokens stay out of the user's own credential store. Its
        // records outlast a single test, so they are cleared here and again in TearDown.
        CredentialStore::selectBackend(CredentialStore::Backend::Test);
        CredentialStore::clearTestRecords();
        // The sink address goes into the settings before initSetup, so that analytics starts with
        // it in place.
        UserDefaults::setString(AnalyticsPlugin::settingsFilePath(),
            AnalyticsPlugin::kSettingsGroup, AnalyticsPlugin::kSinkUrlKey,
            server().httpsUrl(QStringLiteral("/")).toString());
        ASSERT_TRUE(AnalyticsPlugin::initSetup());
        // The service is shared by the process. With no push token left in it, finding one after
        // login shows that login obtained it.
        IMService::instance()->setTokenDataModel(nullptr);
    }

    void TearDown() override
    {
        // Logging out comes first, while analytics still runs and the addresses still lead to the
        // local server.
        LoginPlugin::instance()->logout();
        UserPlugin::instance()->setIsNewbie(false);
        AnalyticsPlugin::shutdown(true);
        CredentialStore::clearTestRecords();
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
        // qgetenv gives an empty array for an unset variable and for an empty one alike, so wasSet
        // decides between putting the value back and removing the name.
        for (const auto &saved : m_savedEnv) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    // Reads the old value before overwriting it. Save a name only once per test: TearDown restores
    // in the order of saving, so the last entry for a name would win.
    void saveAndSet(const char *name, const QByteArray &value)
    {
        m_savedEnv.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }

    // Sends one request to the server's control paths and returns the answer's JSON object.
    // Running past 15 seconds is recorded as a failure but does not stop the test, and an answer
    // that is not a JSON object comes back as an empty one, so callers have to check the values
    // they need.
    QJsonObject control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(server().httpUrl(path));
        request.setRawHeader(StandinServer::controlTokenHeader(), server().controlToken());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // A GET goes out without a body; other verbs carry one, an empty object if the caller gave
        // none.
        QNetworkReply *reply = network.sendCustomRequest(
            request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson());
        EXPECT_TRUE(qovtest::waitUntil([reply] { return reply->isFinished(); }, 15000));
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // Signs user 7 in on the stand-in and in the program; the token text.
    QString signIn()
    {
        // The token is asked to last 7 * 24 * 3600 = 604800 seconds, seven days. If no account
        // comes back, the token text is empty, which the test checks before it goes on.
        const QJsonObject account = control("POST", QStringLiteral("/__standin/api/accounts"),
            {{"uid", kUid}, {"expiresInSecs", 7 * 24 * 3600}});
        auto *model = new LoginTokenDataModel;
        model->setToken(account.value("token").toString());
        model->setExpiration(account.value("expiration").toString());
        LoginPlugin::instance()->setTokenDataModel(model);
        auto *user = new UserDataModel;
        user->setUid(int(kUid));
        UserPlugin::instance()->setUserDataModel(user);
        return model->token();
    }

    // The push channel's events for user 7, as "event" names in order.
    QStringList imEvents()
    {
        QStringList names;
        const QJsonArray all
            = control("GET", QStringLiteral("/__standin/im/events")).value("events").toArray();
        for (const QJsonValue &event : all) {
            // The uid is compared as text, 7 as "7"; a uid sent as a JSON number would read as
            // empty text and the event would be left out.
            if (event.toObject().value("uid").toString() == QString::number(kUid))
                names.append(event.toObject().value("event").toString());
        }
        return names;
    }

private:
    struct SavedVar
    {
        // Only the pointer is kept, so the name must live until TearDown; the string literals
        // passed here do.
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<SavedVar> m_savedEnv;
};

TEST_F(LoginPluginStandinTest, LoginStartsThePushChannelAndRecordsLoginEndThenLogoutUndoesIt)
{
    // Capturing starts before the token exists, so the searches at the end cover both login and
    // logout.
    LogCapture log;
    const QString token = signIn();
    ASSERT_FALSE(token.isEmpty());
    LoginPlugin *login = LoginPlugin::instance();
    // The channel and the newbie flag are set before login because the LoginEnd record has to
    // carry them, as "login_channel" and "is_register".
    login->setChannel(LoginPlugin::Google);
    UserPlugin::instance()->setIsNewbie(true);

    // Attached before login, so that an early result is not missed.
    QSignalSpy started(IMService::instance(), &IMService::notifyStartIMServerResult);
    login->login();
    ASSERT_TRUE(qovtest::waitForSignals(started, 1, 15000));
    EXPECT_TRUE(started.last().at(0).toBool());
    ASSERT_TRUE(IMService::instance()->tokenDataModel());
    // Taken while the push token is held; the log is searched for it after the logout.
    const QString sign = IMService::instance()->tokenDataModel()->sign();

    // This event is not checked itself. It makes the LoginEnd queued before it go out without a
    // wait.
    AnalyticsPlugin::event(QStringLiteral("EnterMainPage"), {}); // flushes at once
    ASSERT_TRUE(waitForSinkRequests(1));
    QJsonObject loginEnd;
    // The sink may hold other records too, so LoginEnd is looked up by its name.
    for (const QJsonObject &record : sinkRecords()) {
        if (record.value("event").toString() == QLatin1String("LoginEnd"))
            loginEnd = record.value("properties").toObject();
    }
    ASSERT_FALSE(loginEnd.isEmpty()) << "no LoginEnd reached the sink";
    EXPECT_EQ(loginEnd.value("is_register"), QJsonValue(true));
    EXPECT_EQ(loginEnd.value("login_channel").toString(), "Google");
    EXPECT_EQ(loginEnd.value("platform").toString(), "PC");

    // A storage token is put in by hand, so that the logout has one to clear.
    auto *oss = new OSSTokenDataModel;
    oss->setSecurityToken(QStringLiteral("sts"));
    OSSService::instance()->setTokenDataModel(oss);
    login->logout();
    EXPECT_FALSE(login->hasLogin());
    EXPECT_EQ(UserPlugin::instance()->userDataModel(), nullptr);
    EXPECT_EQ(OSSService::instance()->tokenDataModel(), nullptr);
    EXPECT_FALSE(CredentialStore::instance()->get(OSSService::kTokenGroup, OSSService::kTokenKey));
    EXPECT_FALSE(
        CredentialStore::instance()->get(LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey));
    // The server may learn of the logout only after the call has returned, so its event list is
    // polled.
    EXPECT_TRUE(qovtest::waitUntil([this] { return imEvents().contains("logout"); }, 15000))
        << imEvents().join(',').toStdString();

    EXPECT_FALSE(log.contains(token)) << "the login token reached the log";
    EXPECT_FALSE(log.contains(sign)) << "the push signature reached the log";
}

} // namespace
