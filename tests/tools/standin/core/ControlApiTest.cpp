#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"

namespace {

using ControlApiTest = StandinFixture;

TEST_F(ControlApiTest, HealthSaysOk)
{
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/__standin/health")));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value("status").toString(), "ok");
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(ControlApiTest, RouteDescriptionsThatCannotBeFollowedAreRejectedWithTheReason)
{
    struct Case
    {
        QByteArray json;
        const char *reason;
    };
    const QList<Case> cases = {
        {"not json", "JSON object"},
        {R"({"path": "/a", "stauts": 201})", "unknown key \"stauts\""},
        {R"({"path": "a"})", "\"path\""},
        {R"({"path": "/a*b"})", "\"path\""},
        {R"({"status": 200})", "\"path\""},
        {R"({"path": "/a", "status": 99})", "\"status\""},
        {R"({"path": "/a", "status": 600})", "\"status\""},
        {R"({"path": "/a", "status": 200.5})", "\"status\""},
        {R"({"path": "/a", "method": "G T"})", "\"method\""},
        {R"({"path": "/a", "headers": {"X-A": "1\r\nX-B: 2"}})", "header \"X-A\""},
        {R"({"path": "/a", "headers": {"Bad Name": "1"}})", "header name"},
        {R"({"path": "/a", "headers": [["X-A"]]})", "[name, value]"},
        {R"({"path": "/a", "body": "x", "bodyBase64": "eA=="})", "not both"},
        {R"({"path": "/a", "bodyBase64": "***"})", "base64"},
        {R"({"path": "/a", "body": "abc", "truncateAt": 3})", "\"truncateAt\""},
        {R"({"path": "/a", "delayMs": -1})", "\"delayMs\""},
        {R"({"path": "/a", "abort": "yes"})", "\"abort\""},
        {R"({"path": "/a", "dripIntervalMs": 10})", "\"dripBytes\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const FetchResult r
            = fetch(m_server.httpUrl(QStringLiteral("/__standin/routes")), "POST", c.json);
        EXPECT_EQ(r.status, 400);
        const QString error = QJsonDocument::fromJson(r.body).object().value("error").toString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    // Nothing was added: the path still has no route.
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/a"))).status, 404);
}

TEST_F(ControlApiTest, LauncherReportsARejectedRoute)
{
    StandinRoute route;
    route.path = QStringLiteral("/cut");
    route.body = "abc";
    route.truncateAt = 3;
    EXPECT_FALSE(m_server.addRoute(route));
    EXPECT_TRUE(m_server.errorString().contains(QLatin1String("truncateAt")))
        << m_server.errorString().toStdString();
}

TEST_F(ControlApiTest, TestRoutesCannotHideTheControlApi)
{
    StandinRoute everything;
    everything.method = "*";
    everything.path = QStringLiteral("*");
    everything.status = 500;
    addRoute(everything);

    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/anything"))).status, 500);
    EXPECT_TRUE(m_server.clearRoutes()) << m_server.errorString().toStdString();
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/anything"))).status, 404);
}

} // namespace
