#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "tools/standin/StandinFixture.h"

namespace {

using VersionModuleTest = StandinFixture;

QList<QPair<QByteArray, QByteArray>> control(const StandinServer &server)
{
    return {{StandinServer::controlTokenHeader(), server.controlToken()},
        {"Content-Type", "application/json"}};
}

QJsonObject dataOf(const FetchResult &result)
{
    return QJsonDocument::fromJson(result.body).object().value("data").toObject();
}

TEST_F(VersionModuleTest, OffersNothingUntilSetThenTheTipPointsAtItsPackage)
{
    const FetchResult none = fetch(m_server.httpUrl("/api/vx/conf/version?is_apple_chip=0"));
    ASSERT_EQ(none.status, 200);
    EXPECT_TRUE(dataOf(none).isEmpty());

    const QByteArray package = "PK package bytes";
    const QJsonObject body {{"tip", QJsonObject {{"version_name", "1.9.0"}}},
        {"notice", QJsonObject {{"id", 4}}}, {"packageName", "QOV-1.9.0.zip"},
        {"packageBase64", QString::fromLatin1(package.toBase64())}};
    ASSERT_EQ(fetch(m_server.httpUrl("/__standin/version"), "POST", QJsonDocument(body).toJson(),
                  control(m_server))
                  .status,
        200);

    const QJsonObject data = dataOf(fetch(m_server.httpUrl("/api/vx/conf/version")));
    const QJsonObject tip = data.value("tip").toObject();
    EXPECT_EQ(tip.value("version_name").toString(), "1.9.0");
    EXPECT_EQ(tip.value("sha256").toString(),
        QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(data.value("notice").toObject().value("id").toInt(), 4);
    const QUrl url(tip.value("resource_url").toString());
    EXPECT_EQ(url.host(), "127.0.0.1");
    const FetchResult download = fetch(url);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, package);
    EXPECT_EQ(fetch(m_server.httpUrl("/files/upgrade/other.zip")).status, 404);

    ASSERT_EQ(
        fetch(m_server.httpUrl("/__standin/version/reset"), "POST", {}, control(m_server)).status,
        200);
    EXPECT_TRUE(dataOf(fetch(m_server.httpUrl("/api/vx/conf/version"))).isEmpty());
}

TEST_F(VersionModuleTest, ControlRefusesBadSettingsAndCallsWithoutTheToken)
{
    const QPair<const char *, int> cases[] = {
        {R"({"packageName": "../x.zip", "packageBase64": ""})", 400},
        {R"({"packageName": "a.zip", "packageBase64": "***"})", 400},
        {R"({"unknown": 1})", 400},
        {"not json", 400},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fetch(m_server.httpUrl("/__standin/version"), "POST", c.first, control(m_server))
                      .status,
            c.second)
            << c.first;
    }
    EXPECT_NE(fetch(m_server.httpUrl("/__standin/version"), "POST", "{}").status, 200);
}

} // namespace
