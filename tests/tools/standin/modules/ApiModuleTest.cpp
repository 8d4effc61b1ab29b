#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"

namespace {

using ApiModuleTest = StandinFixture;

QJsonObject json(const FetchResult &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

TEST_F(ApiModuleTest, SignInNeedsTheRunsTokenAndChecksItsBody)
{
    const QByteArray token = m_server.controlToken();
    const struct
    {
        const char *name;
        QByteArray controlToken;
        QByteArray body;
        int status;
    } cases[] = {
        {"signs in", token, R"({"uid":7})", 201},
        {"with expiry", token, R"({"uid":7,"expiresInSecs":-60})", 201},
        {"no token", {}, R"({"uid":7})", 403},
        {"wrong token", "00", R"({"uid":7})", 403},
        {"not JSON", token, "{", 400},
        {"uid missing", token, "{}", 400},
        {"uid 0", token, R"({"uid":0})", 400},
        {"uid text", token, R"({"uid":"7"})", 400},
        {"unknown key", token, R"({"uid":7,"admin":true})", 400},
        {"expiry too far", token, R"({"uid":7,"expiresInSecs":1e12})", 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        if (!c.controlToken.isNull())
            headers.append({StandinServer::controlTokenHeader(), c.controlToken});
        const FetchResult r
            = fetch(m_server.httpUrl("/__standin/api/accounts"), "POST", c.body, headers);
        EXPECT_EQ(r.status, c.status) << r.body.toStdString();
        if (c.status == 201) {
            EXPECT_EQ(json(r).value("uid").toInt(), 7);
            EXPECT_EQ(json(r).value("token").toString().size(), 32);
            EXPECT_EQ(json(r).value("expiration").toString().size(), 19);
        }
    }
    // Control calls are not recorded.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(ApiModuleTest, TokenRouteRenewsAKnownTokenOnceAndAnswers430Otherwise)
{
    const FetchResult signIn = fetch(m_server.httpUrl("/__standin/api/accounts"), "POST",
        R"({"uid":9,"expiresInSecs":30})",
        {{StandinServer::controlTokenHeader(), m_server.controlToken()}});
    ASSERT_EQ(signIn.status, 201);
    const QByteArray oldToken = json(signIn).value("token").toString().toUtf8();

    const FetchResult renewed = fetch(m_server.httpsUrl("/api/vx/auth/token"), "GET", {},
        {{"token", oldToken}}, m_server.sslConfiguration());
    ASSERT_EQ(renewed.status, 200);
    const QJsonObject envelope = json(renewed);
    EXPECT_EQ(envelope.value("code").toInt(), 200);
    EXPECT_GT(envelope.value("timestamp").toInteger(), 0);
    const QJsonObject auth = envelope.value("data").toObject().value("auth").toObject();
    EXPECT_EQ(auth.keys(), QStringList({"expiration", "token"}));
    EXPECT_NE(auth.value("token").toString().toUtf8(), oldToken);
    EXPECT_GT(auth.value("expiration").toString(), json(signIn).value("expiration").toString());

    for (const QByteArray &stale : {oldToken, QByteArray(), QByteArray("guess")}) {
        const FetchResult r = fetch(m_server.httpUrl("/api/vx/auth/token"), "GET", {},
            stale.isNull() ? QList<QPair<QByteArray, QByteArray>>()
                           : QList<QPair<QByteArray, QByteArray>> {{"token", stale}});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(json(r).value("code").toInt(), 430) << stale.constData();
        EXPECT_FALSE(json(r).value("error").toString().isEmpty());
    }

    // Forgetting every account makes the renewed token unknown too.
    EXPECT_EQ(fetch(m_server.httpUrl("/__standin/api/accounts"), "DELETE", {},
                  {{StandinServer::controlTokenHeader(), m_server.controlToken()}})
                  .status,
        200);
    const FetchResult after = fetch(m_server.httpUrl("/api/vx/auth/token"), "GET", {},
        {{"token", auth.value("token").toString().toUtf8()}});
    EXPECT_EQ(json(after).value("code").toInt(), 430);
}

} // namespace
