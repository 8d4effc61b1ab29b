#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"

namespace {

using EchoModuleTest = StandinFixture;

TEST_F(EchoModuleTest, EchoAnswersWithTheRequestAsJson)
{
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/__standin/echo/deeper?k=v")),
        "POST", "payload", {{"X-Echo", "yes"}});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    const QJsonObject echo = QJsonDocument::fromJson(r.body).object();
    EXPECT_EQ(echo.value("method").toString(), "POST");
    EXPECT_EQ(echo.value("path").toString(), "/__standin/echo/deeper");
    EXPECT_EQ(echo.value("query").toString(), "k=v");
    EXPECT_EQ(QByteArray::fromBase64(echo.value("bodyBase64").toString().toLatin1()), "payload");
    EXPECT_FALSE(echo.value("tls").toBool());
    bool sawHeader = false;
    for (const QJsonValue &h : echo.value("headers").toArray())
        sawHeader
            |= h.toArray().at(0).toString() == "X-Echo" && h.toArray().at(1).toString() == "yes";
    EXPECT_TRUE(sawHeader);
}

} // namespace
