#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QWebSocket>

#include <memory>

#include "support/QtWaiters.h"
#include "tools/standin/ImTestClient.h"
#include "tools/standin/StandinFixture.h"

namespace {

QJsonObject json(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

using Client = ImTestClient;

class ImModuleTest : public StandinFixture
{
protected:
    QUrl wsUrl() const
    {
        QUrl url = m_server.httpUrl("/im/ws");
        url.setScheme("ws");
        return url;
    }

    QList<QPair<QByteArray, QByteArray>> controlHeaders() const
    {
        return {{StandinServer::controlTokenHeader(), m_server.controlToken()}};
    }

    FetchResult control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        return fetch(m_server.httpUrl(path), verb, verb == "GET" ? QByteArray() : compact(body),
            controlHeaders());
    }

    QByteArray loginToken(int uid)
    {
        const FetchResult r = control("POST", "/__standin/api/accounts", {{"uid", uid}});
        EXPECT_EQ(r.status, 201);
        return json(r.body).value("token").toString().toUtf8();
    }

    // The sign route's envelope.
    QJsonObject signEnvelope(const QByteArray &token)
    {
        return json(fetch(m_server.httpUrl("/api/vx/im/sign"), "GET", {},
            token.isNull() ? QList<QPair<QByteArray, QByteArray>>()
                           : QList<QPair<QByteArray, QByteArray>> {{"token", token}})
                        .body);
    }

    QString sign(int uid)
    {
        return signEnvelope(loginToken(uid)).value("data").toObject().value("sign").toString();
    }

    FetchResult push(const QString &uid, const QByteArray &data)
    {
        return control("POST", "/__standin/im/push",
            {{"uid", uid},
                {"elements",
                    QJsonArray {QJsonObject {
                        {"type", 2}, {"data", QString::fromLatin1(data.toBase64())}}}}});
    }

    QJsonArray events()
    {
        return json(control("GET", "/__standin/im/events").body).value("events").toArray();
    }
};

TEST_F(ImModuleTest, SignRouteNeedsALoginTokenAndLoginsNeedAnIssuedSign)
{
    EXPECT_EQ(signEnvelope({}).value("code").toInt(), 430);
    EXPECT_EQ(signEnvelope("guess").value("code").toInt(), 430);
    const QJsonObject envelope = signEnvelope(loginToken(7));
    ASSERT_EQ(envelope.value("code").toInt(), 200);
    const QJsonObject data = envelope.value("data").toObject();
    EXPECT_EQ(data.keys(), QStringList({"app_id", "expiration", "sign"}));
    EXPECT_EQ(data.value("app_id").toInteger(), ImTestClient::AppId);
    EXPECT_EQ(data.value("expiration").toString().size(), 19);
    const QString sign7 = data.value("sign").toString();
    EXPECT_EQ(sign7.size(), 64);

    ASSERT_EQ(control("POST", "/__standin/im/sign-lifetime", {{"secs", -60}}).status, 200);
    const QString expiredSign = sign(8);
    const struct
    {
        const char *name;
        QString uid;
        QString sign;
        qint64 appId;
        int code;
    } cases[] = {
        {"issued sign", "7", sign7, ImTestClient::AppId, 0},
        {"another uid", "8", sign7, ImTestClient::AppId, 70001},
        {"another app", "7", sign7, ImTestClient::AppId + 1, 70001},
        {"made up", "7", QString(64, 'a'), ImTestClient::AppId, 70001},
        {"expired", "8", expiredSign, ImTestClient::AppId, 70003},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Client client;
        ASSERT_TRUE(client.open(wsUrl()));
        client.login(c.uid, c.sign, c.appId);
        ASSERT_TRUE(client.waitFor("login"));
        EXPECT_EQ(client.last("login").value("code").toInt(-1), c.code);
    }
}

TEST_F(ImModuleTest, SecondLoginKicksTheFirstAndTakesThePushes)
{
    const QString sign7 = sign(7);
    Client first;
    Client second;
    ASSERT_TRUE(first.open(wsUrl()));
    ASSERT_TRUE(second.open(wsUrl()));
    first.login("7", sign7);
    ASSERT_TRUE(first.waitFor("login"));
    second.login("7", sign7);
    ASSERT_TRUE(second.waitFor("login"));
    ASSERT_TRUE(first.waitFor("kicked"));
    EXPECT_EQ(second.count("kicked"), 0);

    const FetchResult r = push("7", R"({"type":"vt-p"})");
    EXPECT_EQ(json(r.body).value("delivered").toBool(), true);
    ASSERT_TRUE(second.waitFor("msg"));
    const QJsonArray elements = second.last("msg").value("elements").toArray();
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements[0].toObject().value("type").toInt(), 2);
    EXPECT_EQ(QByteArray::fromBase64(elements[0].toObject().value("data").toString().toLatin1()),
        R"({"type":"vt-p"})");
    EXPECT_EQ(first.count("msg"), 0);
}

TEST_F(ImModuleTest, PushesForAnAbsentUidWaitNewestHundredUntilItsLogin)
{
    for (int i = 0; i < 105; ++i) {
        const FetchResult r = push("9", QByteArray::number(i));
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(json(r.body).value("queued").toInt(), qMin(i + 1, 100));
    }
    Client client;
    ASSERT_TRUE(client.open(wsUrl()));
    client.login("9", sign(9));
    ASSERT_TRUE(client.waitFor("msg", 100));
    QList<QByteArray> received;
    for (const QJsonObject &frame : client.frames) {
        if (frame.value("type") == "msg") {
            received.append(QByteArray::fromBase64(
                frame.value("elements")[0].toObject().value("data").toString().toLatin1()));
        }
    }
    ASSERT_EQ(received.size(), 100);
    EXPECT_EQ(received.first(), "5");
    EXPECT_EQ(received.last(), "104");
    // The login answer comes before the backlog.
    EXPECT_EQ(client.frames[1].value("type").toString(), "login");
}

TEST_F(ImModuleTest, KickExpireAndDropEndTheLoginAsTheirFramesSay)
{
    const QString sign7 = sign(7);
    Client client;
    ASSERT_TRUE(client.open(wsUrl()));
    client.login("7", sign7);
    ASSERT_TRUE(client.waitFor("login"));

    EXPECT_EQ(
        json(control("POST", "/__standin/im/kick", {{"uid", "7"}}).body).value("kicked"), true);
    ASSERT_TRUE(client.waitFor("kicked"));
    EXPECT_EQ(json(push("7", "later").body).value("delivered"), false);

    client.login("7", sign7);
    ASSERT_TRUE(client.waitFor("login", 2));
    ASSERT_TRUE(client.waitFor("msg")); // the push queued while kicked
    EXPECT_EQ(
        json(control("POST", "/__standin/im/expire", {{"uid", "7"}}).body).value("expired"), true);
    ASSERT_TRUE(client.waitFor("sig_expired"));
    client.login("7", sign7);
    ASSERT_TRUE(client.waitFor("login", 3));
    EXPECT_EQ(client.last("login").value("code").toInt(), 70003);

    client.send({{"type", "logout"}});
    bool closed = false;
    QObject::connect(&client.socket(), &QWebSocket::disconnected, [&] { closed = true; });
    EXPECT_EQ(json(control("POST", "/__standin/im/drop", {}).body).value("dropped").toInt(), 1);
    EXPECT_TRUE(qovtest::waitUntil([&] { return closed; }));

    QStringList seen;
    for (const QJsonValue &event : events())
        seen.append(event.toObject().value("event").toString());
    EXPECT_EQ(seen,
        QStringList(
            {"connect", "login", "kicked", "login", "sig_expired", "login", "logout", "close"}));
}

TEST_F(ImModuleTest, ControlRoutesNeedTheRunsTokenAndCheckTheirBodies)
{
    const struct
    {
        QByteArray verb;
        const char *path;
        QByteArray body;
    } routes[] = {
        {"POST", "/__standin/im/push", R"({"uid":"7","elements":[]})"},
        {"POST", "/__standin/im/kick", R"({"uid":"7"})"},
        {"POST", "/__standin/im/expire", R"({"uid":"7"})"},
        {"POST", "/__standin/im/drop", "{}"},
        {"GET", "/__standin/im/events", {}},
        {"DELETE", "/__standin/im/events", {}},
        {"POST", "/__standin/im/sign-lifetime", R"({"secs":60})"},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.path);
        EXPECT_EQ(fetch(m_server.httpUrl(route.path), route.verb, route.body).status, 403);
        EXPECT_EQ(fetch(m_server.httpUrl(route.path), route.verb, route.body,
                      {{StandinServer::controlTokenHeader(), "00"}})
                      .status,
            403);
        EXPECT_EQ(
            fetch(m_server.httpUrl(route.path), route.verb, route.body, controlHeaders()).status,
            200);
    }
    const struct
    {
        const char *path;
        QByteArray body;
    } bad[] = {
        {"/__standin/im/push", R"({"uid":7,"elements":[]})"},
        {"/__standin/im/push", R"({"uid":"7"})"},
        {"/__standin/im/push", R"({"uid":"7","elements":[{"type":2,"data":1}]})"},
        {"/__standin/im/kick", "{}"},
        {"/__standin/im/kick", R"({"uid":"7","all":true})"},
        {"/__standin/im/drop", "["},
        {"/__standin/im/sign-lifetime", R"({"secs":"60"})"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.body.constData());
        EXPECT_EQ(fetch(m_server.httpUrl(c.path), "POST", c.body, controlHeaders()).status, 400);
    }
}

TEST_F(ImModuleTest, UpgradeWorksOverTlsAndOtherPathsStayHttp)
{
    QWebSocket socket;
    socket.setSslConfiguration(m_server.sslConfiguration());
    QStringList texts;
    QObject::connect(
        &socket, &QWebSocket::textMessageReceived, [&](const QString &t) { texts << t; });
    QUrl url = m_server.httpsUrl("/im/ws");
    url.setScheme("wss");
    socket.open(QNetworkRequest(url));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !texts.isEmpty(); }));
    EXPECT_EQ(json(texts.first().toUtf8()).value("type").toString(), "hello");

    // An upgrade on a path no module takes is an ordinary request.
    const QByteArray reply
        = rawExchange("GET /nowhere HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade, close\r\n\r\n");
    EXPECT_EQ(rawStatus(reply), 404);
}

// As when run.sh's terminal stops the server and the studio together.
TEST_F(ImModuleTest, StopsCleanlyWhileClientsAreStillConnected)
{
    const QString sign7 = sign(7);
    Client loggedIn;
    Client anonymous;
    ASSERT_TRUE(loggedIn.open(wsUrl()));
    ASSERT_TRUE(anonymous.open(wsUrl()));
    loggedIn.login("7", sign7);
    ASSERT_TRUE(loggedIn.waitFor("login"));
    EXPECT_TRUE(m_server.stop()) << qPrintable(m_server.errorString());
}

} // namespace
