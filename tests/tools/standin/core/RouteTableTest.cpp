#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"

namespace {

using RouteTableTest = StandinFixture;

StandinRoute bodyRoute(const QString &path, const QByteArray &body, int times = 0)
{
    StandinRoute route;
    route.method = "*";
    route.path = path;
    route.body = body;
    route.times = times;
    return route;
}

TEST_F(RouteTableTest, LimitedRouteAnswersItsUsesThenFallsBack)
{
    addRoute(bodyRoute(QStringLiteral("/x"), "general"));
    addRoute(bodyRoute(QStringLiteral("/x"), "once", 1));
    addRoute(bodyRoute(QStringLiteral("/y"), "twice", 2));

    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/x"))).body, "once");
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/x"))).body, "general");
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/x"))).body, "general");

    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/y"))).body, "twice");
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/y"))).body, "twice");
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/y"))).status, 404);
}

TEST_F(RouteTableTest, TestRoutesWinOverBuiltInsUntilCleared)
{
    StandinRoute route = bodyRoute(QStringLiteral("/__standin/echo"), "mine");
    route.status = 418;
    addRoute(route);
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/__standin/echo"))).status, 418);

    ASSERT_TRUE(m_server.clearRoutes()) << m_server.errorString().toStdString();
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/__standin/echo")));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value("path").toString(), "/__standin/echo");
}

TEST_F(RouteTableTest, PrefixRouteMatchesEverythingBelowItsPrefix)
{
    addRoute(bodyRoute(QStringLiteral("/files/*"), "file"));
    addRoute(bodyRoute(QStringLiteral("/files/special"), "special"));

    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/files/a/b.txt?x=1"))).body, "file");
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/files/"))).body, "file");
    // The newer exact route wins where it matches.
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/files/special"))).body, "special");
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/files"))).status, 404);
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/filesystem"))).status, 404);
}

TEST_F(RouteTableTest, WrongMethodOnAKnownPathIsMethodNotAllowed)
{
    StandinRoute route = bodyRoute(QStringLiteral("/only-post"), "posted");
    route.method = "POST";
    addRoute(route);

    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/only-post")), "POST", "x").body, "posted");
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/only-post")));
    EXPECT_EQ(r.status, 405);
    EXPECT_EQ(r.header("Allow"), "POST");
}

} // namespace
