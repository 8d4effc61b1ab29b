#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "tools/standin/ApiAccountFixture.h"

namespace {

class ServerTextsTest : public ApiAccountFixture
{
protected:
    // The envelope of a request with the "lan" header (none when lan is null).
    QJsonObject api(const QString &path, const char *lan, const QByteArray &token = {},
        const QByteArray &verb = "GET", const QByteArray &body = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        if (lan)
            headers.append({QByteArray("lan"), QByteArray(lan)});
        if (!token.isEmpty())
            headers.append({"token", token});
        const FetchResult r = fetch(m_server.httpUrl(path), verb, body, headers);
        EXPECT_EQ(r.status, 200);
        return QJsonDocument::fromJson(r.body).object();
    }

    static QString compact(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    static bool hasHan(const QString &text)
    {
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        return text.contains(han);
    }
};

TEST_F(ServerTextsTest, ErrorMessagesFollowTheLanguageHeader)
{
    const struct
    {
        const char *lan; // nullptr: no header
        const char *expired;
        const char *wrongPassword;
    } cases[] = {
        {nullptr, "登录已过期", "账号或密码错误"},
        {"CHN", "登录已过期", "账号或密码错误"},
        {"OTHER", "登录已过期", "账号或密码错误"},
        {"", "登录已过期", "账号或密码错误"},
        {"eng", "登录已过期", "账号或密码错误"},
        {"ENG", "Your login has expired", "Incorrect account or password"},
        {"JPN", "ログインの有効期限が切れました", "アカウントまたはパスワードが正しくありません"},
    };
    int attempt = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lan ? c.lan : "(none)");
        // An address of its own, so no case comes near the lockout.
        const QByteArray wrongPassword
            = QByteArray(R"({"email": "nobody)") + QByteArray::number(++attempt)
            + R"(@example.test", "password": "x"})";
        const QJsonObject expired = api("/api/vx/singer/list/v2", c.lan);
        EXPECT_EQ(expired.value("code").toInt(), 430);
        EXPECT_EQ(expired.value("error").toString().toStdString(), c.expired);
        const QJsonObject refused
            = api("/api/vx/auth/email/login", c.lan, {}, "POST", wrongPassword);
        EXPECT_EQ(refused.value("code").toInt(), 436);
        EXPECT_EQ(refused.value("error").toString().toStdString(), c.wrongPassword);
    }
}

TEST_F(ServerTextsTest, SingerLabelsAndStylesComeInTheLanguageAndStillMatch)
{
    const QByteArray token = signIn(7);
    for (const char *path : {"/api/vx/singer/list/v2", "/api/vx/train/singer/list",
             "/api/vx/voice/seed/v3"}) {
        SCOPED_TRACE(path);
        const QJsonObject chinese = api(path, nullptr, token);
        ASSERT_EQ(chinese.value("code").toInt(), 200);
        EXPECT_TRUE(hasHan(compact(chinese.value("data").toObject())));
        for (const char *lan : {"ENG", "JPN"}) {
            SCOPED_TRACE(lan);
            const QJsonObject data = api(path, lan, token).value("data").toObject();
            // Every text of the data has its forms, not only the ones looked at below.
            if (QByteArray(lan) == "ENG") {
                EXPECT_FALSE(hasHan(compact(data))) << compact(data).toStdString();
            }
            EXPECT_EQ(data.keys(), chinese.value("data").toObject().keys());
        }
    }

    // The official list's labels filter its singers: both sides say the same.
    const QJsonObject english = api("/api/vx/singer/list/v2", "ENG", token).value("data").toObject();
    EXPECT_EQ(english.value("labels").toArray(),
        QJsonArray({"Pop", "Lyrical", "Rock", "Bright"}));
    const QJsonObject first
        = english.value("official").toObject().value("singers").toArray().first().toObject();
    EXPECT_EQ(first.value("label").toArray(), QJsonArray({"Pop", "Bright"}));
    EXPECT_EQ(first.value("name").toString(), "Aurora Vale");
    const QJsonObject japanese = api("/api/vx/voice/seed/v3", "JPN", token).value("data").toObject();
    const QJsonObject harbor = japanese.value("seed_list").toArray().at(1).toObject();
    EXPECT_EQ(harbor.value("style").toString(), QString::fromUtf8("叙情"));
    EXPECT_TRUE(harbor.value("thumbnail").toString().startsWith("http://"));
}

TEST_F(ServerTextsTest, NoticeTextsTheServerKnowsAreTranslatedOthersStay)
{
    const QJsonObject notice {{"id", 7}, {"title", QString::fromUtf8("摇滚")},
        {"content", QString::fromUtf8("今晚维护")}, {"create_time", "2026-01-02"}};
    ASSERT_TRUE(m_server.control("POST", "/__standin/version",
        QJsonDocument(QJsonObject {{"notice", notice}}).toJson(), 200));

    const QJsonObject english
        = api("/api/vx/conf/version", "ENG").value("data").toObject().value("notice").toObject();
    EXPECT_EQ(english.value("title").toString(), "Rock");
    EXPECT_EQ(english.value("content").toString(), QString::fromUtf8("今晚维护"));
    EXPECT_EQ(english.value("id").toInt(), 7);
    EXPECT_EQ(english.value("create_time").toString(), "2026-01-02");
    EXPECT_EQ(api("/api/vx/conf/version", nullptr).value("data").toObject().value("notice"),
        notice);
}

} // namespace
