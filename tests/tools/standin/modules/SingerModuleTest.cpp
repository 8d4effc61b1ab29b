#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include "tools/standin/ApiAccountFixture.h"

namespace {

class SingerModuleTest : public ApiAccountFixture
{
protected:
    // The envelope of an API call with the login token, at url.
    QJsonObject api(const QUrl &url, const QByteArray &token, const QByteArray &verb = "GET",
        const QByteArray &body = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        if (!token.isEmpty())
            headers.append({"token", token});
        const FetchResult r = fetch(url, verb, body, headers, m_server.sslConfiguration());
        EXPECT_EQ(r.status, 200);
        return QJsonDocument::fromJson(r.body).object();
    }

    QJsonObject data(const QString &pathAndQuery, const QByteArray &token)
    {
        const QJsonObject envelope = api(m_server.httpUrl(pathAndQuery), token);
        EXPECT_EQ(envelope.value("code").toInt(), 200) << pathAndQuery.toStdString();
        return envelope.value("data").toObject();
    }

    // Every "thumbnail" of the objects names base and loads as a picture.
    void expectThumbnailsLoad(const QJsonArray &objects, const QString &base, int expected)
    {
        int count = 0;
        for (const QJsonValue &value : objects) {
            const QString thumbnail = value.toObject().value("thumbnail").toString();
            if (thumbnail.isEmpty())
                continue;
            ++count;
            SCOPED_TRACE(thumbnail.toStdString());
            EXPECT_TRUE(thumbnail.startsWith(base + "/singer/thumbnail/"));
            const FetchResult r
                = fetch(QUrl(thumbnail), "GET", {}, {}, m_server.sslConfiguration());
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.header("Content-Type"), "image/png");
            EXPECT_FALSE(QImage::fromData(r.body, "PNG").isNull());
        }
        EXPECT_EQ(count, expected);
    }

    static QList<qint64> ids(const QJsonArray &objects, const char *key)
    {
        QList<qint64> result;
        for (const QJsonValue &value : objects)
            result.append(value.toObject().value(key).toInteger());
        return result;
    }
};

TEST_F(SingerModuleTest, RoutesNeedASignedInToken)
{
    const struct
    {
        QByteArray verb;
        const char *path;
    } cases[] = {
        {"GET", "/api/vx/singer/list/v2"},
        {"GET", "/api/vx/train/singer/list"},
        {"GET", "/api/vx/voice/seed/v3"},
        {"GET", "/api/vx/singer/file"},
        {"POST", "/api/vx/singer/file"},
        {"GET", "/api/vx/train/web/page?mode=train_home"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(api(m_server.httpUrl(c.path), {}, c.verb, R"({"file_url":"https://a/b"})")
                      .value("code")
                      .toInt(),
            430);
    }
}

TEST_F(SingerModuleTest, SingerListsNameTheCallersHostAndTheirPicturesLoad)
{
    const QByteArray token = signIn(7);
    const struct
    {
        const char *name;
        QUrl url;
        QString base;
    } cases[] = {
        {"http", m_server.httpUrl("/api/vx/singer/list/v2"),
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort())},
        {"https", m_server.httpsUrl("/api/vx/singer/list/v2"),
            QStringLiteral("https://127.0.0.1:%1").arg(m_server.httpsPort())},
        {"by name",
            QUrl(QStringLiteral("http://localhost:%1/api/vx/singer/list/v2")
                     .arg(m_server.httpPort())),
            QStringLiteral("http://localhost:%1").arg(m_server.httpPort())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject data = api(c.url, token).value("data").toObject();
        EXPECT_EQ(data.value("labels").toArray().size(), 4);
        const QJsonArray singers = data.value("official").toObject().value("singers").toArray();
        EXPECT_EQ(ids(singers, "code"), QList<qint64>({101, 102, 103}));
        EXPECT_TRUE(singers[0].toObject().value("is_new").toBool());
        EXPECT_FALSE(singers[1].toObject().value("is_new").toBool());
        EXPECT_EQ(singers[2].toObject().value("router_list").toArray(), QJsonArray());
        expectThumbnailsLoad(singers, c.base, 3);
    }

    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort());
    const QJsonObject custom = data("/api/vx/train/singer/list", token);
    EXPECT_EQ(
        ids(custom.value("own_singer_list").toArray(), "singer_id"), QList<qint64>({5001, 5002}));
    EXPECT_EQ(ids(custom.value("team_singer_list").toArray(), "singer_id"), QList<qint64>({6001}));
    expectThumbnailsLoad(custom.value("own_singer_list").toArray(), base, 1);
    expectThumbnailsLoad(custom.value("team_singer_list").toArray(), base, 1);
}

TEST_F(SingerModuleTest, SeedListHasTheEdgeSeedsAndRoutesToTheSynthesisServer)
{
    const QByteArray token = signIn(7);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort());
    const QJsonObject seeds = data("/api/vx/voice/seed/v3", token);
    const QJsonArray routers = seeds.value("router_list").toArray();
    EXPECT_EQ(ids(routers, "id"), QList<qint64>({7, 3}));
    const QJsonArray seedList = seeds.value("seed_list").toArray();
    EXPECT_EQ(ids(seedList, "id"), QList<qint64>({1001, 1002, 1003, 1004, 1001, 1005, 1006}));
    EXPECT_FALSE(seedList[2].toObject().value("is_mix").toBool());
    EXPECT_EQ(seedList[1].toObject().value("forbidden_lan").toArray(), QJsonArray({"ENG"}));
    expectThumbnailsLoad(seedList, base, 7);

    for (const QJsonValue &router : routers) {
        const QString route = router.toObject().value("router").toString();
        SCOPED_TRACE(route.toStdString());
        EXPECT_EQ(route, base + "/ai/svs/synthesize");
        // The synthesis server refuses an empty form: the route reaches it, not a 404.
        EXPECT_EQ(
            fetch(QUrl(route), "POST", {}, {{"Content-Type", "multipart/form-data"}}).status, 400);
    }
}

TEST_F(SingerModuleTest, LibraryAddressIsKeptPerUserAndOnlyFromAValidBody)
{
    const QByteArray seven = signIn(7);
    const QByteArray eight = signIn(8);
    const QUrl file = m_server.httpUrl("/api/vx/singer/file");
    EXPECT_EQ(data("/api/vx/singer/file", seven), QJsonObject({{"file_url", ""}}));

    const struct
    {
        const char *name;
        QByteArray body;
        int code;
    } cases[] = {
        {"an address", R"({"file_url":"https://storage.test/app/user/singer/file/7_ab"})", 200},
        {"not JSON", "{", 400},
        {"no address", "{}", 400},
        {"not a text", R"({"file_url":5})", 400},
        {"too long", "{\"file_url\":\"" + QByteArray(5000, 'u') + "\"}", 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(api(file, seven, "POST", c.body).value("code").toInt(), c.code);
    }
    EXPECT_EQ(data("/api/vx/singer/file", seven).value("file_url"),
        "https://storage.test/app/user/singer/file/7_ab");
    EXPECT_EQ(data("/api/vx/singer/file", eight).value("file_url"), "");

    const FetchResult set = fetch(m_server.httpUrl("/__standin/singer/file"), "POST",
        R"({"uid":8,"file_url":"https://storage.test/8"})", controlHeaders());
    EXPECT_EQ(set.status, 200);
    EXPECT_EQ(data("/api/vx/singer/file", eight).value("file_url"), "https://storage.test/8");
    for (const QByteArray &body :
        {QByteArray(R"({"file_url":"x"})"), QByteArray(R"({"uid":0,"file_url":"x"})"),
            QByteArray(R"({"uid":8,"url":"x"})"), QByteArray(R"({"uid":8,"file_url":1})")}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(fetch(m_server.httpUrl("/__standin/singer/file"), "POST", body, controlHeaders())
                      .status,
            400);
    }
}

TEST_F(SingerModuleTest, WebPageLinkEchoesTheQuery)
{
    const QByteArray token = signIn(7);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort());
    const struct
    {
        const char *query;
        int code;
        QString link;
    } cases[] = {
        {"mode=train_manage&singer_id=42", 200,
            base + "/web/train_manage?mode=train_manage&singer_id=42"},
        {"mode=train_home", 200, base + "/web/train_home?mode=train_home"},
        {"mode=train_home&singer_id=5", 200, base + "/web/train_home?mode=train_home&singer_id=5"},
        {"mode=train_manage", 400, {}},
        {"mode=train_manage&singer_id=4x", 400, {}},
        {"mode=account_home", 400, {}},
        {"", 400, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const QJsonObject envelope
            = api(m_server.httpUrl(QStringLiteral("/api/vx/train/web/page?") + c.query), token);
        EXPECT_EQ(envelope.value("code").toInt(), c.code);
        EXPECT_EQ(envelope.value("data").toObject().value("link").toString(), c.link);
    }
}

// The link comes with a one-time ticket of the caller's that opens that page, once.
TEST_F(SingerModuleTest, WebPageTicketOpensItsPageOnce)
{
    const QByteArray token = signIn(7);
    const auto page = [this](const QString &link, const QString &ticket) {
        QUrl url(link);
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("pc_token"), ticket);
        url.setQuery(query);
        return fetch(url, "GET", {}, {}, m_server.sslConfiguration());
    };
    const auto ask = [&](const char *query) {
        const QJsonObject envelope
            = api(m_server.httpsUrl(QStringLiteral("/api/vx/train/web/page?") + query), token);
        EXPECT_EQ(envelope.value("code").toInt(), 200);
        return envelope.value("data").toObject();
    };

    const QJsonObject home = ask("mode=train_home");
    const QString ticket = home.value("ticket").toString();
    ASSERT_EQ(ticket.size(), 32);
    EXPECT_NE(ticket.toUtf8(), token);
    const QString link = home.value("link").toString();
    ASSERT_TRUE(link.startsWith(
        QStringLiteral("https://127.0.0.1:%1/web/train_home?").arg(m_server.httpsPort())))
        << link.toStdString();
    const FetchResult opened = page(link, ticket);
    EXPECT_EQ(opened.status, 200);
    EXPECT_EQ(opened.body, "train_home of user 7\n");
    EXPECT_EQ(page(link, ticket).status, 403) << "a ticket is good once";
    EXPECT_EQ(page(link, QString::fromLatin1(token)).status, 403) << "the login token is none";

    const QJsonObject manage = ask("mode=train_manage&singer_id=5001");
    EXPECT_NE(manage.value("ticket").toString(), ticket) << "each link has its own";
    EXPECT_EQ(page(link, manage.value("ticket").toString()).status, 403)
        << "a ticket opens only its own page";
    const QJsonObject again = ask("mode=train_manage&singer_id=5001");
    EXPECT_EQ(page(again.value("link").toString(), again.value("ticket").toString()).body,
        "train_manage of user 7\n");
}

TEST_F(SingerModuleTest, ThumbnailRouteServesOnlyItsPictures)
{
    for (const char *path : {"/singer/thumbnail/nobody.png", "/singer/thumbnail/..%2Fsingers.json",
             "/singer/thumbnail/%2E%2E/singers.json", "/singer/thumbnail/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetch(m_server.httpUrl(path)).status, 404);
    }
}

TEST_F(SingerModuleTest, ControlRoutesGiveRepeatedLabelsSlowPicturesAndFailedPages)
{
    const QByteArray token = signIn(7);
    const auto control = [this](const char *path, const QByteArray &body) {
        return fetch(m_server.httpUrl(path), "POST", body, controlHeaders()).status;
    };
    const struct
    {
        const char *path;
        QByteArray body;
        int status;
    } refused[] = {
        {"/__standin/singer/labels", R"({"labels": "流行"})", 400},
        {"/__standin/singer/labels", R"({"labels": [""]})", 400},
        {"/__standin/singer/labels", R"({"labels": [1]})", 400},
        {"/__standin/singer/labels", R"({"label": []})", 400},
        {"/__standin/singer/thumbnail", R"({"name": "nobody.png", "delayMs": 10})", 400},
        {"/__standin/singer/thumbnail", R"({"name": "../singers.json", "delayMs": 10})", 400},
        {"/__standin/singer/thumbnail", R"({"name": "official_101.png", "delayMs": -1})", 400},
        {"/__standin/singer/thumbnail", R"({"name": "official_101.png", "delayMs": 60001})", 400},
        {"/__standin/singer/page", R"({"code": "500"})", 400},
        {"/__standin/singer/page", R"({"code": 99})", 400},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.body.toStdString());
        EXPECT_EQ(control(c.path, c.body), c.status);
    }
    EXPECT_EQ(
        fetch(m_server.httpUrl("/__standin/singer/page"), "POST", R"({"code": 500})").status, 403)
        << "the run's token is needed";

    // Repeats are kept, in order.
    ASSERT_EQ(control("/__standin/singer/labels", R"({"labels": ["流行", "流行", "R&B"]})"), 200);
    EXPECT_EQ(data("/api/vx/singer/list/v2", token).value("labels").toArray(),
        QJsonArray({"流行", "流行", "R&B"}));

    ASSERT_EQ(
        control("/__standin/singer/thumbnail", R"({"name": "official_102.png", "delayMs": 600})"),
        200);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetch(m_server.httpUrl("/singer/thumbnail/official_102.png")).status, 200);
    EXPECT_GE(clock.elapsed(), 600);
    ASSERT_EQ(
        control("/__standin/singer/thumbnail", R"({"name": "official_102.png", "delayMs": 0})"),
        200);

    ASSERT_EQ(control("/__standin/singer/page", R"({"code": 500})"), 200);
    const QJsonObject failed
        = api(m_server.httpUrl("/api/vx/train/web/page?mode=train_home"), token);
    EXPECT_EQ(failed.value("code").toInt(), 500);
    EXPECT_FALSE(failed.value("data").toObject().contains("link"));
    // An invalid query is still refused as such.
    EXPECT_EQ(
        api(m_server.httpUrl("/api/vx/train/web/page?mode=x"), token).value("code").toInt(), 400);
    ASSERT_EQ(control("/__standin/singer/page", R"({"code": 200})"), 200);
    EXPECT_FALSE(
        data("/api/vx/train/web/page?mode=train_home", token).value("link").toString().isEmpty());
}

} // namespace
