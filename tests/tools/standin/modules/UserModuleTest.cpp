#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/ApiAccountFixture.h"
#include "tools/standin/StorageSigning.h"

namespace {

class UserModuleTest : public ApiAccountFixture
{
protected:
    // The envelope of an API call with the login token.
    QJsonObject api(const QString &pathAndQuery, const QByteArray &token,
        const QByteArray &verb = "GET", const QByteArray &body = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        if (!token.isEmpty())
            headers.append({"token", token});
        const FetchResult r = fetch(m_server.httpUrl(pathAndQuery), verb, body, headers);
        EXPECT_EQ(r.status, 200);
        return QJsonDocument::fromJson(r.body).object();
    }

    static QJsonObject user(const QJsonObject &envelope)
    {
        return envelope.value("data").toObject().value("user").toObject();
    }

    // Stores an object under key with the account's credential; its address.
    QString storeObject(const QByteArray &token, const QString &key)
    {
        const QJsonObject sts
            = api("/api/vx/oss/sts", token).value("data").toObject().value("sts_token").toObject();
        const QString path = "/" + sts.value("bucket").toString() + "/" + key;
        const QByteArray body = "PK archive";
        const FetchResult r = fetch(m_server.httpUrl(path), "PUT", body,
            signedStorageHeaders("PUT", path, body, sts.value("access_key").toString().toUtf8(),
                sts.value("access_Secret").toString().toUtf8(),
                sts.value("security_token").toString().toUtf8(),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1()));
        EXPECT_EQ(r.status, 200);
        return m_server.httpUrl(path).toString();
    }
};

TEST_F(UserModuleTest, ProfilePerUidChangesOnlyWithAValidBody)
{
    const QByteArray seven = signIn(7);
    const QByteArray eight = signIn(8);
    EXPECT_EQ(user(api("/api/vx/user/info", seven)),
        QJsonObject(
            {{"uid", 7}, {"nickname", "user7"}, {"avatar", ""}, {"region", ""}, {"email", ""}}));

    const struct
    {
        const char *name;
        QByteArray body;
        int code;
    } cases[] = {
        {"fields", R"({"nickname":"Lin","avatar":"https://a/b.png"})", 200},
        {"not JSON", "{", 400},
        {"not an object", "[]", 400},
        {"unknown key, nothing changed", R"({"nickname":"X","uid":9})", 400},
        {"not a text", R"({"region":5})", 400},
        {"too long", "{\"email\":\"" + QByteArray(5000, 'e') + "\"}", 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(api("/api/vx/user/info", seven, "POST", c.body).value("code").toInt(), c.code);
    }
    const QJsonObject after = user(api("/api/vx/user/info", seven));
    EXPECT_EQ(after.value("nickname"), "Lin");
    EXPECT_EQ(after.value("avatar"), "https://a/b.png");
    EXPECT_EQ(after.value("region"), "");
    EXPECT_EQ(user(api("/api/vx/user/info", eight)).value("nickname"), "user8");
}

TEST_F(UserModuleTest, RoutesNeedASignedInToken)
{
    for (const char *path : {"/api/vx/user/info", "/api/vx/user/web/page?mode=account_home"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(api(path, {}).value("code").toInt(), 430);
        EXPECT_EQ(api(path, "0123456789abcdef0123456789abcdef").value("code").toInt(), 430);
    }
    EXPECT_EQ(api("/api/vx/user/info", {}, "POST", "{}").value("code").toInt(), 430);
}

TEST_F(UserModuleTest, WebPageKnowsTheAccountHomeOnly)
{
    const QByteArray token = signIn(7);
    const QJsonObject page = api("/api/vx/user/web/page?mode=account_home", token);
    EXPECT_EQ(page.value("data").toObject().value("link").toString(),
        QStringLiteral("http://127.0.0.1:%1/web/account_home").arg(m_server.httpPort()));
    EXPECT_EQ(api("/api/vx/user/web/page?mode=other", token).value("code").toInt(), 400);
    EXPECT_EQ(api("/api/vx/user/web/page", token).value("code").toInt(), 400);
}

TEST_F(UserModuleTest, ControlSetsAProfile)
{
    const FetchResult r = fetch(m_server.httpUrl("/__standin/user/profile"), "POST",
        R"({"uid":7,"avatar":"https://a/c.png"})", controlHeaders());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(user(api("/api/vx/user/info", signIn(7))).value("avatar"), "https://a/c.png");
    for (const QByteArray &body : {QByteArray(R"({"avatar":"x"})"), QByteArray(R"({"uid":0})"),
             QByteArray(R"({"uid":7,"nick":"x"})"), QByteArray(R"({"uid":7,"email":1})")}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(fetch(m_server.httpUrl("/__standin/user/profile"), "POST", body, controlHeaders())
                      .status,
            400);
    }
}

TEST_F(UserModuleTest, FeedbackIsRecordedAndFailsOnRequest)
{
    const QByteArray seven = signIn(7);
    const QString stored = storeObject(seven, "app/user/feedback/7_1.zip");
    const QByteArray report = R"({"kind":0,"desc":"","resource":[")" + stored.toUtf8() + R"("]})";
    const auto recorded = [this] {
        const FetchResult r
            = fetch(m_server.httpUrl("/__standin/user/feedback"), "GET", {}, controlHeaders());
        EXPECT_EQ(r.status, 200);
        return QJsonDocument::fromJson(r.body).object().value("feedback").toArray();
    };
    const auto failNext = [this](const QByteArray &body) {
        return fetch(
            m_server.httpUrl("/__standin/user/feedback/fail"), "POST", body, controlHeaders())
            .status;
    };

    EXPECT_EQ(api("/api/vx/user/feedback", {}, "POST", report).value("code").toInt(), 430);
    EXPECT_EQ(api("/api/vx/user/feedback", seven, "POST", "[]").value("code").toInt(), 400);
    EXPECT_EQ(
        api("/api/vx/user/feedback", seven, "POST", "{\"desc\":\"" + QByteArray(70000, 'd') + "\"}")
            .value("code")
            .toInt(),
        400);
    EXPECT_EQ(api("/api/vx/user/feedback", seven, "POST", report).value("code").toInt(), 200);
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded()[0].toObject(),
        QJsonObject({{"uid", 7}, {"body", QJsonDocument::fromJson(report).object()}}));

    // Twice, then it passes again; nothing is recorded while failing.
    ASSERT_EQ(failNext(R"({"code":500,"message":"down","times":2})"), 200);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject failed = api("/api/vx/user/feedback", seven, "POST", report);
        EXPECT_EQ(failed.value("code").toInt(), 500);
        EXPECT_EQ(failed.value("error").toString(), "down");
    }
    EXPECT_EQ(api("/api/vx/user/feedback", seven, "POST", report).value("code").toInt(), 200);
    EXPECT_EQ(recorded().size(), 2);

    // Without a count it fails until ended.
    ASSERT_EQ(failNext(R"({"code":520})"), 200);
    EXPECT_EQ(api("/api/vx/user/feedback", seven, "POST", report).value("code").toInt(), 520);
    EXPECT_EQ(api("/api/vx/user/feedback", seven, "POST", report).value("code").toInt(), 520);
    ASSERT_EQ(failNext(R"({"code":200})"), 200);
    EXPECT_EQ(api("/api/vx/user/feedback", seven, "POST", report).value("code").toInt(), 200);

    for (const QByteArray &body : {QByteArray("{}"), QByteArray(R"({"code":"500"})"),
             QByteArray(R"({"code":500,"times":-1})"), QByteArray(R"({"code":500,"x":1})")}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(failNext(body), 400);
    }
    EXPECT_EQ(
        fetch(m_server.httpUrl("/__standin/user/feedback"), "DELETE", {}, controlHeaders()).status,
        200);
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(UserModuleTest, FeedbackBodyIsCheckedBeforeItIsRecorded)
{
    const QByteArray seven = signIn(7);
    const QByteArray url = storeObject(seven, "app/user/feedback/7_2.zip").toUtf8();
    const QByteArray resource = R"("resource":[")" + url + R"("])";
    const QByteArray missing = R"("resource":[")" + url + R"(x"])";
    const QByteArray othersUrl = storeObject(signIn(8), "app/user/feedback/8_1.zip").toUtf8();
    const QString emoji = QString(199, u'd') + QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char *name;
        QByteArray body;
        int code;
    } cases[] = {
        {"user report", R"({"kind":1,"desc":"no sound",)" + resource + "}", 200},
        {"200 units", R"({"kind":1,"desc":")" + QByteArray(200, 'd') + "\"," + resource + "}", 200},
        {"201 units", R"({"kind":1,"desc":")" + QByteArray(201, 'd') + "\"," + resource + "}", 400},
        {"emoji past 200 units", R"({"kind":1,"desc":")" + emoji.toUtf8() + "\"," + resource + "}",
            400},
        {"kind 2", R"({"kind":2,"desc":"",)" + resource + "}", 400},
        {"kind a text", R"({"kind":"1","desc":"",)" + resource + "}", 400},
        {"no kind", R"({"desc":"",)" + resource + "}", 400},
        {"desc a number", R"({"kind":1,"desc":5,)" + resource + "}", 400},
        {"no resource", R"({"kind":1,"desc":""})", 400},
        {"empty resource", R"({"kind":1,"desc":"","resource":[]})", 400},
        {"two resources", R"({"kind":1,"desc":"","resource":[")" + url + R"(",")" + url + R"("]})",
            400},
        {"resource a text", R"({"kind":1,"desc":"","resource":")" + url + R"("})", 400},
        {"no stored object", R"({"kind":1,"desc":"",)" + missing + "}", 400},
        {"no storage address", R"({"kind":1,"desc":"","resource":["https://s/a.zip"]})", 400},
        {"another account's object",
            R"({"kind":1,"desc":"","resource":[")" + othersUrl + R"("]})", 400},
    };
    int accepted = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            api("/api/vx/user/feedback", seven, "POST", c.body).value("code").toInt(), c.code);
        accepted += c.code == 200 ? 1 : 0;
    }
    const FetchResult r
        = fetch(m_server.httpUrl("/__standin/user/feedback"), "GET", {}, controlHeaders());
    EXPECT_EQ(
        QJsonDocument::fromJson(r.body).object().value("feedback").toArray().size(), accepted);
}

} // namespace
