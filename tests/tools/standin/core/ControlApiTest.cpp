/*
 * Exercises the server's control calls under /__standin, with which routes are added or cleared
 * and recorded requests are read. The two control() overloads send such calls through fetch(), one
 * with a chosen token and one with the token of the running server. The tests look at the direct
 * answer and at the state left behind: a refused call must give its status and also leave routes
 * and records as they were.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"

namespace {

class ControlApiTest : public StandinFixture
{
protected:
    // A control call as any local client could make it, with the given token header.
    FetchResult control(const QByteArray &verb, const QString &path,
        const std::optional<QByteArray> &token, const QByteArray &body = {})
    {
        // No token leaves the header out altogether, a different case from a header with an empty
        // value.
        QList<QPair<QByteArray, QByteArray>> headers;
        if (token)
            headers.append({StandinServer::controlTokenHeader(), *token});
        return fetch(m_server.httpUrl(path), verb, body, headers);
    }
    // With three arguments the type decides: a QByteArray is taken as the body here, whereas a
    // token needs a std::optional. The call below passes four arguments and so reaches the other
    // overload.
    FetchResult control(const QByteArray &verb, const QString &path, const QByteArray &body = {})
    {
        return control(verb, path, m_server.controlToken(), body);
    }
};

TEST_F(ControlApiTest, HealthSaysOk)
{
    const FetchResult r = control("GET", QStringLiteral("/__standin/health"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value("status").toString(), "ok");
    // The health call is not recorded as a request, so the list is still empty.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(ControlApiTest, RouteDescriptionsThatCannotBeFollowedAreRejectedWithTheReason)
{
    struct Case
    {
        QByteArray json;
        // A piece of the error text that names the offending key or the broken rule.
        const char *reason;
    };
    // 99 and 600 lie just outside 100 to 599; truncateAt 3 would cut nothing off the 3 bytes of
    // "abc"; "eA==" is valid base64, so the fault there is giving both bodies. In the raw string
    // \r\n stays an escape that the JSON parser turns into a line break, which would start a
    // second header.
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
        const FetchResult r = control("POST", QStringLiteral("/__standin/routes"), c.json);
        EXPECT_EQ(r.status, 400);
        const QString error = QJsonDocument::fromJson(r.body).object().value("error").toString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    // Nothing was added: the path still has no route.
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/a"))).status, 404);
}

TEST_F(ControlApiTest, EveryControlCallNeedsThisRunsToken)
{
    const QByteArray token = m_server.controlToken();
    ASSERT_EQ(token.size(), 64);
    QByteArray otherToken = token;
    // Changes just the last digit, so the token keeps its length but differs: a 0 becomes 1,
    // anything else becomes 0.
    otherToken.back() = otherToken.back() == '0' ? '1' : '0';
    // The tokens of 63 and 65 characters would get through a comparison that looked at the common
    // prefix alone.
    const QList<std::optional<QByteArray>> refusedTokens
        = {std::nullopt, QByteArray(""), otherToken, token.left(63), token + '0'};

    struct Call
    {
        QByteArray verb;
        QString path;
        QByteArray body;
        int allowedStatus;
    };
    // PUT on health is refused with 405 even with the right token. Without it the answer is 403,
    // so the token is checked before the method.
    const QList<Call> calls = {
        {"GET", QStringLiteral("/__standin/health"), {}, 200},
        {"GET", QStringLiteral("/__standin/requests"), {}, 200},
        {"DELETE", QStringLiteral("/__standin/requests"), {}, 200},
        {"POST", QStringLiteral("/__standin/routes"), R"({"path": "/planted", "status": 204})",
            201},
        {"DELETE", QStringLiteral("/__standin/routes"), {}, 200},
        {"PUT", QStringLiteral("/__standin/health"), {}, 405},
    };
    // Leaves a record holding the word "recorded", so a refused call that returned the request
    // list would be noticed.
    fetch(m_server.httpUrl(QStringLiteral("/secret?token=recorded")));
    for (const Call &call : calls) {
        SCOPED_TRACE((call.verb + ' ').toStdString() + call.path.toStdString());
        for (const auto &refused : refusedTokens) {
            SCOPED_TRACE(refused ? "token \"" + refused->toStdString() + '"' : "no token");
            const FetchResult r = control(call.verb, call.path, refused, call.body);
            EXPECT_EQ(r.status, 403);
            EXPECT_FALSE(r.body.contains("recorded"));
            EXPECT_FALSE(r.body.contains(token));
        }
    }
    // The refused calls changed nothing.
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/planted"))).status, 404);
    // The two are /secret and /planted: the refused DELETE did not clear the first, and the
    // refused calls were not recorded.
    ASSERT_EQ(m_server.requests().size(), 2) << m_server.errorString().toStdString();

    // The same calls with the right token, which shows that the 403 came from the token and not
    // from the calls.
    for (const Call &call : calls) {
        SCOPED_TRACE((call.verb + ' ').toStdString() + call.path.toStdString());
        EXPECT_EQ(control(call.verb, call.path, call.body).status, call.allowedStatus);
    }
}

TEST_F(ControlApiTest, LauncherReportsARejectedRoute)
{
    StandinRoute route;
    route.path = QStringLiteral("/cut");
    route.body = "abc";
    route.truncateAt = 3;
    // Calls the server object directly, since the fixture's addRoute would turn the expected
    // refusal into a test failure.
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
    // Clearing must work while the catch-all route is in place; the 404 afterwards proves that it
    // is gone.
    EXPECT_TRUE(m_server.clearRoutes()) << m_server.errorString().toStdString();
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/anything"))).status, 404);
}

} // namespace
