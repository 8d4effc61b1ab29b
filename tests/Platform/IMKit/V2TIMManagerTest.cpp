/*
 * Runs the messaging kit against a local StandinServer, from InitSDK through login, pushes and
 * lost connections to UnInitSDK. The kit calls Recorder off the GUI thread; Recorder emits
 * signals, and their slots fill lists on the GUI thread, which the tests wait on. The tests steer
 * the server, and read its own log of events, through separate HTTP requests. The manager is a
 * singleton configured partly by environment variables, so the fixture sets these and adds the
 * listeners before a test calls InitSDK, and undoes it all afterwards.
 */
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSslConfiguration>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include "Platform/IMKit/V2TIMManager.h"
#include "support/FileStat.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

constexpr uint32_t kAppId = 1400000001;

// Turns the kit's calls into queued signals, as the program's listeners do, and notes the
// threads they ran on.
class Recorder : public QObject,
                 public V2TIMSDKListener,
                 public V2TIMAdvancedMsgListener,
                 public V2TIMCallback
{
    Q_OBJECT

public:
    void OnConnecting() override { note("connecting"); }
    void OnConnectSuccess() override { note("connected"); }
    void OnConnectFailed(int, const V2TIMString &) override { note("failed"); }
    void OnKickedOffline() override { note("kicked"); }
    void OnUserSigExpired() override { note("sig_expired"); }
    // Also answers Logout when the recorder is passed as its callback, so a logout adds another
    // "login ok".
    void OnSuccess() override { note("login ok"); }
    void OnError(int code, const V2TIMString &) override
    {
        note("login error " + QString::number(code));
    }
    void OnRecvNewMessage(const V2TIMMessage &message) override
    {
        // Once false it stays false, so a single call on the GUI thread shows at the end of the
        // test.
        offGui = offGui && QThread::currentThread() != qApp->thread();
        for (size_t i = 0; i < message.elemList.Size(); ++i) {
            const V2TIMElem *element = message.elemList[i];
            QString text = QString::number(element->elemType) + ":";
            // Only custom elements have their bytes read. Others leave just the type and the
            // colon, so a plain text element is recorded as "1:".
            if (element->elemType == V2TIM_ELEM_TYPE_CUSTOM) {
                const V2TIMBuffer &data = static_cast<const V2TIMCustomElem *>(element)->data;
                // The size is passed because the data may hold zero bytes or none at all. The
                // string is a copy, so the queued slot needs nothing from the message.
                text += QString::fromUtf8(
                    reinterpret_cast<const char *>(data.Data()), int(data.Size()));
            }
            emit element_(text);
        }
    }

    int count(const QString &event) const { return events.count(event); }
    // Counts from the start of the list, so an event that came before the call is enough. To wait
    // for a repetition, ask for two or clear the list first.
    bool waitFor(const QString &event, int times = 1, int timeoutMs = 10000)
    {
        return qovtest::waitUntil([&] { return count(event) >= times; }, timeoutMs);
    }

    // The two lists need no lock as long as they are touched on the GUI thread alone.
    QStringList events; // GUI thread
    QStringList elements; // GUI thread
    bool slotsOnGui = true; // GUI thread
    std::atomic<bool> offGui {true}; // every kit call ran off the GUI thread

signals:
    void happened(const QString &event);
    void element_(const QString &text);

private:
    void note(const QString &event)
    {
        offGui = offGui && QThread::currentThread() != qApp->thread();
        // Emitted on the kit's thread while the receiver lives on the GUI thread, so the default
        // connection type queues the call.
        emit happened(event);
    }
};

class V2TIMManagerTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, though TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        // The default configuration is process-wide. It is saved for TearDown and replaced so that
        // TLS connections made with the defaults accept the server's certificate.
        m_savedSsl = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(m_server.sslConfiguration());
        // A value left in the environment would take the kit to another address; without it the
        // connection is derived from QOV_SERVER_URL.
        qunsetenv("QOV_IM_URL");
        qputenv(
            "QOV_SERVER_URL", m_server.httpsUrl("/").toString(QUrl::StripTrailingSlash).toUtf8());
        // The recorder is passed as context so that the lambda runs on its thread. Without a
        // context object it would run directly on the kit's thread and change the lists there.
        QObject::connect(&m_recorder, &Recorder::happened, &m_recorder, [this](const QString &e) {
            m_recorder.slotsOnGui &= QThread::currentThread() == qApp->thread();
            m_recorder.events.append(e);
        });
        QObject::connect(&m_recorder, &Recorder::element_, &m_recorder, [this](const QString &t) {
            m_recorder.slotsOnGui &= QThread::currentThread() == qApp->thread();
            m_recorder.elements.append(t);
        });
        // Added before any InitSDK, so the first "connecting" can't be missed.
        kit()->AddSDKListener(&m_recorder);
        kit()->GetMessageManager()->AddAdvancedMsgListener(&m_recorder);
    }

    void TearDown() override
    {
        // The manager outlives the fixture, so it must let go of the recorder before that is
        // destroyed. Going first, the removal also keeps the events of the shutdown out of the
        // lists.
        kit()->RemoveSDKListener(&m_recorder);
        kit()->GetMessageManager()->RemoveAdvancedMsgListener(&m_recorder);
        // Runs after every test, including those that already called it or whose InitSDK was
        // refused.
        kit()->UnInitSDK();
        qunsetenv("QOV_SERVER_URL");
        qunsetenv("QOV_IM_URL");
        QSslConfiguration::setDefaultConfiguration(m_savedSsl);
    }

    static V2TIMManager *kit() { return V2TIMManager::GetInstance(); }

    V2TIMSDKConfig config() const
    {
        V2TIMSDKConfig config;
        config.initPath = QDir(m_home.dataFolder()).filePath("IM_SDK").toStdString();
        config.logPath = QDir(m_home.dataFolder()).filePath("Log/IM_SDK").toStdString();
        config.logLevel = V2TIM_LOG_ERROR;
        return config;
    }

    QByteArray call(const QByteArray &verb, const QUrl &url, const QByteArray &body,
        const QList<QPair<QByteArray, QByteArray>> &headers)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        for (const auto &header : headers)
            request.setRawHeader(header.first, header.second);
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        // The reply finishes through the event loop, which has to keep turning meanwhile. After
        // ten seconds the wait gives up, and the answer is whatever has arrived, possibly nothing.
        qovtest::waitUntil([reply] { return reply->isFinished(); }, 10000);
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    // Sends a command to the server with its control token. An answer that is not a JSON object
    // becomes an empty one, so a failed command shows only in what the test checks next.
    QJsonObject control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        return QJsonDocument::fromJson(
            call(verb, m_server.httpUrl(path), QJsonDocument(body).toJson(QJsonDocument::Compact),
                {{StandinServer::controlTokenHeader(), m_server.controlToken()}}))
            .object();
    }

    // A sign from the product API's route, as the service fetches it.
    QString signFor(int uid)
    {
        // Two requests: the control route makes the account and returns its token, and the product
        // route exchanges the token for the sign. If either fails, the chained lookups end in an
        // empty string.
        const QByteArray token = control("POST", "/__standin/api/accounts", {{"uid", uid}})
                                     .value("token")
                                     .toString()
                                     .toUtf8();
        return QJsonDocument::fromJson(
            call("GET", m_server.httpsUrl("/api/vx/im/sign"), {}, {{"token", token}}))
            .object()
            .value("data")
            .toObject()
            .value("sign")
            .toString();
    }

    void pushCustom(const QString &uid, const QList<QPair<int, QByteArray>> &elements)
    {
        QJsonArray array;
        // Base64 lets bytes that are not valid text, such as FF FE, travel inside JSON. The type
        // is the caller's, so elements other than custom ones can be pushed as well.
        for (const auto &element : elements)
            array.append(QJsonObject {
                {"type", element.first}, {"data", QString::fromLatin1(element.second.toBase64())}});
        control("POST", "/__standin/im/push", {{"uid", uid}, {"elements", array}});
    }

    // The server's own record in order of arrival, for what the listeners are not told, such as a
    // repeated login.
    QStringList serverEvents()
    {
        QStringList seen;
        for (const QJsonValue &event :
            control("GET", "/__standin/im/events").value("events").toArray())
            seen.append(event.toObject().value("event").toString());
        return seen;
    }

    // InitSDK and a login of uid 7, waited for.
    void connectAndLogIn()
    {
        ASSERT_TRUE(kit()->InitSDK(kAppId, config()));
        ASSERT_TRUE(m_recorder.waitFor("connected"));
        kit()->Login(V2TIMString("7"), V2TIMString(signFor(7).toStdString()), &m_recorder);
        ASSERT_TRUE(m_recorder.waitFor("login ok"));
    }

    TempHome m_home;
    StandinServer m_server;
    QSslConfiguration m_savedSsl;
    QNetworkAccessManager m_network;
    Recorder m_recorder;
};

TEST_F(V2TIMManagerTest, ConnectsLogsInAndDeliversPushedElementsOnTheGuiThread)
{
    connectAndLogIn();
    EXPECT_EQ(m_recorder.events.mid(0, 3), QStringList({"connecting", "connected", "login ok"}));
    EXPECT_STREQ(kit()->GetLoginUser().CString(), "7");
    // 0700 means that the folders are open to their owner alone.
    for (const V2TIMString &folder : {config().initPath, config().logPath})
        EXPECT_EQ(qovtest::modeOf(QString::fromUtf8(folder.CString())), 0700u) << folder.CString();

    // Four cases in one push: JSON in a custom element, a text element whose content isn't
    // recorded, two bytes that are invalid UTF-8 and become one replacement character each, and
    // empty data.
    pushCustom("7", {{2, R"({"type":"vt-p","data":{}})"}, {1, "plain"}, {2, "\xff\xfe"}, {2, ""}});
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_recorder.elements.size() == 4; }));
    EXPECT_EQ(m_recorder.elements,
        QStringList(
            {R"(2:{"type":"vt-p","data":{}})", "1:", QStringLiteral("2:\uFFFD\uFFFD"), "2:"}));
    EXPECT_TRUE(m_recorder.offGui);
    EXPECT_TRUE(m_recorder.slotsOnGui);
}

TEST_F(V2TIMManagerTest, RefusedLoginReachesOnErrorWithTheServersCode)
{
    ASSERT_TRUE(kit()->InitSDK(kAppId, config()));
    // Called without waiting for the connection, so the kit has to hold the login until it can be
    // sent. The sign is a made-up string that the server did not issue.
    kit()->Login(V2TIMString("7"), V2TIMString(std::string(64, 'a')), &m_recorder);
    ASSERT_TRUE(m_recorder.waitFor("login error 70001"));
    EXPECT_TRUE(kit()->GetLoginUser().Empty());
    EXPECT_EQ(m_recorder.count("login ok"), 0);
}

TEST_F(V2TIMManagerTest, KickAndExpiryEndTheLoginWithTheirEvents)
{
    const struct
    {
        const char *route;
        const char *event;
    } cases[] = {{"/__standin/im/kick", "kicked"}, {"/__standin/im/expire", "sig_expired"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event);
        connectAndLogIn();
        control("POST", c.route, {{"uid", "7"}});
        ASSERT_TRUE(m_recorder.waitFor(c.event));
        EXPECT_TRUE(kit()->GetLoginUser().Empty());
        // The next case starts from scratch. Without clearing the list, its waits for "connected"
        // and "login ok" would be met at once by the events of this one.
        kit()->UnInitSDK();
        m_recorder.events.clear();
    }
}

TEST_F(V2TIMManagerTest, DroppedConnectionReconnectsLogsInAgainAndStillDelivers)
{
    connectAndLogIn();
    control("POST", "/__standin/im/drop");
    ASSERT_TRUE(m_recorder.waitFor("failed"));
    ASSERT_TRUE(m_recorder.waitFor("connected", 2));
    // The second login is visible only at the server, because the application's callback has
    // already had its answer.
    ASSERT_TRUE(qovtest::waitUntil([&] { return serverEvents().count("login") == 2; }));
    EXPECT_EQ(m_recorder.count("login ok"), 1); // the callback was answered once, long ago
    pushCustom("7", {{2, "again"}});
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return m_recorder.elements == QStringList({"2:again"}); }));
    EXPECT_STREQ(kit()->GetLoginUser().CString(), "7");
}

TEST_F(V2TIMManagerTest, ServerDownIsReportedAndRetried)
{
    // Read while the server is still up; after the stop, connecting to this port fails.
    const quint16 port = m_server.httpsPort();
    ASSERT_TRUE(m_server.stop());
    qputenv("QOV_IM_URL", QByteArray("wss://127.0.0.1:") + QByteArray::number(port) + "/im/ws");
    ASSERT_TRUE(kit()->InitSDK(kAppId, config()));
    ASSERT_TRUE(m_recorder.waitFor("failed"));
    // The first retry comes a second later, with its own attempt.
    ASSERT_TRUE(m_recorder.waitFor("connecting", 2));
    EXPECT_EQ(m_recorder.count("connected"), 0);
}

TEST_F(V2TIMManagerTest, LogoutIsSentBeforeTheCloseOfUnInit)
{
    connectAndLogIn();
    kit()->Logout(&m_recorder);
    kit()->UnInitSDK();
    // UnInitSDK directly follows Logout, so the order in the server's log shows whether the logout
    // frame still went out ahead of the close.
    ASSERT_TRUE(qovtest::waitUntil([&] { return serverEvents().contains("close"); }));
    EXPECT_EQ(serverEvents(), QStringList({"connect", "login", "logout", "close"}));
    // The callback's signal may still be queued for the GUI thread; this delivers it before the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_recorder.count("login ok"), 2); // the logout's OnSuccess
}

// Another local user may hold the loopback port of a plain ws address first.
TEST_F(V2TIMManagerTest, PlainWsConnectsButNeverSendsTheSign)
{
    // Fetched from the server and checked to be non-empty, so the refusal below can't be put down
    // to a bad sign.
    const QString sign = signFor(7);
    ASSERT_FALSE(sign.isEmpty());
    qputenv("QOV_IM_URL",
        QByteArray("ws://127.0.0.1:") + QByteArray::number(m_server.httpPort()) + "/im/ws");
    ASSERT_TRUE(kit()->InitSDK(kAppId, config()));
    ASSERT_TRUE(m_recorder.waitFor("connected"));
    kit()->Login(V2TIMString("7"), V2TIMString(sign.toStdString()), &m_recorder);
    ASSERT_TRUE(m_recorder.waitFor("login error 6017"));
    EXPECT_TRUE(kit()->GetLoginUser().Empty());
    // With no login in the server's log, error 6017 must have come from the kit itself, before
    // anything was sent.
    EXPECT_EQ(serverEvents(), QStringList({"connect"}));
}

TEST_F(V2TIMManagerTest, InitSDKRefusesBadArgumentsAndStartsNothing)
{
    // These two helpers change one folder and keep the rest valid, so a case fails for that reason
    // alone.
    const auto withInit = [this](const std::string &path) {
        V2TIMSDKConfig c = config();
        c.initPath = path;
        return c;
    };
    const auto withLog = [this](const std::string &path) {
        V2TIMSDKConfig c = config();
        c.logPath = path;
        return c;
    };
    const struct
    {
        const char *name;
        uint32_t appId;
        V2TIMSDKConfig config;
        const char *variable;
        const char *url;
    } cases[] = {
        {"no app id", 0, config(), nullptr, nullptr},
        {"relative init folder", kAppId, withInit("IM_SDK"), nullptr, nullptr},
        {"no log folder", kAppId, withLog(""), nullptr, nullptr},
        {"plain ws to another host", kAppId, config(), "QOV_IM_URL", "ws://im.example.test/im/ws"},
        {"plain http API on another host", kAppId, config(), "QOV_SERVER_URL",
            "http://api.example.test"},
    };
    // One case overwrites this variable, so it is put back after each; otherwise a later case
    // could be refused because of the earlier address.
    const QByteArray serverUrl = qgetenv("QOV_SERVER_URL");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.variable)
            qputenv(c.variable, c.url);
        EXPECT_FALSE(kit()->InitSDK(c.appId, c.config));
        qunsetenv("QOV_IM_URL");
        qputenv("QOV_SERVER_URL", serverUrl);
    }
    // After nothing but refused starts, a login must still be answered, with 6014, rather than
    // leave its callback waiting.
    kit()->Login(V2TIMString("7"), V2TIMString("sign"), &m_recorder);
    ASSERT_TRUE(m_recorder.waitFor("login error 6014"));
    EXPECT_EQ(m_recorder.count("connecting"), 0);
}

} // namespace

#include "V2TIMManagerTest.moc"
