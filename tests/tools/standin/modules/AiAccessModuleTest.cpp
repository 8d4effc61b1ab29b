#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include "tools/standin/AiToolsFixture.h"

namespace {

class AiAccessModuleTest : public AiToolsFixture
{
protected:
    QJsonObject api(const QString &path, const QByteArray &token, const QByteArray &verb = "GET",
        const QByteArray &body = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        if (!token.isEmpty())
            headers.append({"token", token});
        const FetchResult r = fetch(m_server.httpUrl(path), verb, body, headers);
        EXPECT_EQ(r.status, 200);
        return QJsonDocument::fromJson(r.body).object();
    }
};

TEST_F(AiAccessModuleTest, TokenIsFreshAndExpiresInAnHourForASignedInUserOnly)
{
    EXPECT_EQ(api("/api/vx/ai/token/vx", {}).value("code").toInt(), 430);
    EXPECT_EQ(
        api("/api/vx/ai/token/vx", "0123456789abcdef0123456789abcdef").value("code").toInt(), 430);

    const QByteArray login = signIn(7);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QJsonObject first = api("/api/vx/ai/token/vx", login);
    ASSERT_EQ(first.value("code").toInt(), 200);
    const QJsonObject vx = first.value("data").toObject().value("vx").toObject();
    EXPECT_EQ(vx.value("token").toString().size(), 32);
    QDateTime expire
        = QDateTime::fromString(vx.value("expire").toString(), "yyyy-MM-dd'T'hh:mm:ss");
    ASSERT_TRUE(expire.isValid()) << vx.value("expire").toString().toStdString();
    expire.setTimeZone(QTimeZone::utc());
    const qint64 ahead = before.secsTo(expire);
    EXPECT_GE(ahead, 3599);
    EXPECT_LE(ahead, 3605);

    const QJsonObject second = api("/api/vx/ai/token/vx", login);
    EXPECT_NE(
        second.value("data").toObject().value("vx").toObject().value("token"), vx.value("token"));
}

TEST_F(AiAccessModuleTest, MixInfoNeedsALoginAndWellFormedSeeds)
{
    const QByteArray seeds = R"({"seeds":[{"s_id":11,"t":0.5,"s":0.25},{"s_id":12,"t":1,"s":1}]})";
    EXPECT_EQ(api("/api/vx/voice/mix/str/v2", {}, "POST", seeds).value("code").toInt(), 430);

    const QByteArray login = signIn(7);
    const QJsonObject ok = api("/api/vx/voice/mix/str/v2", login, "POST", seeds);
    ASSERT_EQ(ok.value("code").toInt(), 200);
    const QString mixinfo = ok.value("data").toObject().value("mix_info").toString();
    EXPECT_TRUE(mixinfo.startsWith("mix-")) << mixinfo.toStdString();
    EXPECT_EQ(api("/api/vx/voice/mix/str/v2", login, "POST", seeds)
                  .value("data")
                  .toObject()
                  .value("mix_info")
                  .toString(),
        mixinfo)
        << "the same seeds, the same text";

    const struct
    {
        const char *name;
        QByteArray body;
    } refused[] = {
        {"not JSON", "{"},
        {"no seeds", R"({"seeds":[]})"},
        {"another key", R"({"seeds":[{"s_id":1,"t":1,"s":1}],"x":1})"},
        {"a seed without s", R"({"seeds":[{"s_id":1,"t":1}]})"},
        {"a seed with more", R"({"seeds":[{"s_id":1,"t":1,"s":1,"w":2}]})"},
        {"a fractional code", R"({"seeds":[{"s_id":1.5,"t":1,"s":1}]})"},
        {"a text weight", R"({"seeds":[{"s_id":1,"t":"1","s":1}]})"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            api("/api/vx/voice/mix/str/v2", login, "POST", c.body).value("code").toInt(), 400);
    }
}

TEST_F(AiAccessModuleTest, ToolTokensNameTheToolsHttpsRouterAndExpireInAnHour)
{
    EXPECT_EQ(tokenEnvelope("vt", {}).value("code").toInt(), 430);
    EXPECT_EQ(tokenEnvelope("td", "0123456789abcdef0123456789abcdef").value("code").toInt(), 430);

    for (const QString &tool : {QStringLiteral("vt"), QStringLiteral("td")}) {
        SCOPED_TRACE(tool.toStdString());
        for (const bool tls : {true, false}) {
            const QDateTime before = QDateTime::currentDateTimeUtc();
            const QJsonObject envelope = tokenEnvelope(tool, m_login, tls);
            ASSERT_EQ(envelope.value("code").toInt(), 200);
            const QJsonObject data = envelope.value("data").toObject();
            EXPECT_EQ(data.keys(), QStringList {tool}) << "only the tool's own record";
            const QJsonObject record = data.value(tool).toObject();
            EXPECT_EQ(record.keys(), QStringList({"expire", "router", "token"}));
            // Asked over plain HTTP too, the router is the TLS listener's.
            EXPECT_EQ(record.value("router").toString(),
                QStringLiteral("https://127.0.0.1:%1/ai/tools/%2")
                    .arg(m_server.httpsPort())
                    .arg(tool));
            EXPECT_EQ(record.value("token").toString().size(), 32);
            const QString text = record.value("expire").toString();
            EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                            .match(text)
                            .hasMatch())
                << text.toStdString();
            QDateTime expire = QDateTime::fromString(text, "yyyy-MM-dd'T'hh:mm:ss");
            expire.setTimeZone(QTimeZone::utc());
            EXPECT_GE(before.secsTo(expire), 3598);
            EXPECT_LE(before.secsTo(expire), 3605);
        }
    }
    EXPECT_NE(access("vt").token, access("vt").token) << "fresh each time";
}

} // namespace
