#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"

namespace {

using AuthConfModuleTest = StandinFixture;

TEST_F(AuthConfModuleTest, OffersEveryOptionWithoutALoginAndAddressesOnItself)
{
    const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/api/vx/auth/conf")));
    ASSERT_EQ(r.status, 200);
    const QJsonObject envelope = QJsonDocument::fromJson(r.body).object();
    EXPECT_EQ(envelope.value("code").toInt(), 200);
    const QJsonObject data = envelope.value("data").toObject();
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort());
    EXPECT_EQ(data.value("google").toObject().value("is_show"), QJsonValue(true));
    EXPECT_EQ(
        data.value("google").toObject().value("address").toString(), origin + "/login/google");
    EXPECT_EQ(data.value("email").toObject().value("is_show"), QJsonValue(true));
    EXPECT_EQ(data.value("email").toObject().value("password_reset_address").toString(),
        origin + "/login/email/reset");
    EXPECT_EQ(
        data.value("register").toObject().value("address").toString(), origin + "/login/register");

    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/api/vx/auth/conf")), "POST").status, 405)
        << "only GET is answered";
}

} // namespace
