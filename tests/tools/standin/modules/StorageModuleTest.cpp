#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "tools/standin/StandinFixture.h"
#include "tools/standin/StorageSigning.h"

namespace {

QJsonObject json(const FetchResult &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

class StorageModuleTest : public StandinFixture
{
protected:
    QList<QPair<QByteArray, QByteArray>> control() const
    {
        return {{StandinServer::controlTokenHeader(), m_server.controlToken()},
            {"Content-Type", "application/json"}};
    }

    QByteArray signIn(int uid = 5)
    {
        const FetchResult r = fetch(m_server.httpUrl("/__standin/api/accounts"), "POST",
            QJsonDocument(QJsonObject {{"uid", uid}}).toJson(QJsonDocument::Compact), control());
        EXPECT_EQ(r.status, 201);
        return json(r).value("token").toString().toUtf8();
    }

    QJsonObject sts(const QByteArray &loginToken)
    {
        const FetchResult r
            = fetch(m_server.httpUrl("/api/vx/oss/sts"), "GET", {}, {{"token", loginToken}});
        EXPECT_EQ(r.status, 200);
        return json(r).value("data").toObject().value("sts_token").toObject();
    }

    struct Put
    {
        QByteArray accessKey;
        QByteArray secret;
        QByteArray token;
        QByteArray date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
        QByteArray body = "object bytes";
        QByteArray digestOf = "object bytes";
        QByteArray signedVerb; // empty: the verb sent
    };

    // A credential of the account, ready to sign with.
    Put credentialOf(const QJsonObject &sts) const
    {
        Put p;
        p.accessKey = sts.value("access_key").toString().toUtf8();
        p.secret = sts.value("access_Secret").toString().toUtf8();
        p.token = sts.value("security_token").toString().toUtf8();
        return p;
    }

    // A request signed by hand, as the storage server's protocol reads.
    FetchResult send(const QByteArray &verb, const QString &path, const Put &p)
    {
        return fetch(m_server.httpUrl(path), verb, p.body,
            signedStorageHeaders(p.signedVerb.isEmpty() ? verb : p.signedVerb, path, p.digestOf,
                p.accessKey, p.secret, p.token, p.date));
    }

    FetchResult put(const QString &path, const Put &p) { return send("PUT", path, p); }

    FetchResult signedGet(const QString &path, Put p)
    {
        p.body.clear();
        p.digestOf.clear();
        return send("GET", path, p);
    }

    FetchResult controlGet(const QString &path)
    {
        return fetch(m_server.httpUrl(path), "GET", {},
            {{StandinServer::controlTokenHeader(), m_server.controlToken()}});
    }
};

TEST_F(StorageModuleTest, StsNeedsALoginTokenAndHandsOutACredential)
{
    EXPECT_EQ(json(fetch(m_server.httpUrl("/api/vx/oss/sts"))).value("code").toInt(), 430);
    EXPECT_EQ(json(fetch(m_server.httpUrl("/api/vx/oss/sts"), "GET", {}, {{"token", "0123"}}))
                  .value("code")
                  .toInt(),
        430);

    const QJsonObject credential = sts(signIn());
    for (const char *key :
        {"access_key", "access_Secret", "security_token", "endpoint", "bucket", "expiration"})
        EXPECT_FALSE(credential.value(key).toString().isEmpty()) << key;
    // The listener the request came in on, unless control names another endpoint.
    EXPECT_EQ(credential.value("endpoint").toString(),
        QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()));
    ASSERT_EQ(fetch(m_server.httpUrl("/__standin/sts/config"), "POST",
                  R"({"endpoint":"https://127.0.0.1:9"})", control())
                  .status,
        200);
    EXPECT_EQ(sts(signIn()).value("endpoint").toString(), "https://127.0.0.1:9");
}

TEST_F(StorageModuleTest, PutChecksCredentialDateSignatureAndDigest)
{
    const QJsonObject credential = sts(signIn());
    const Put good = credentialOf(credential);
    const QString prefix = "/" + credential.value("bucket").toString() + "/";

    const auto with = [&](const std::function<void(Put &)> &change) {
        Put p = good;
        change(p);
        return p;
    };
    const QByteArray old
        = QDateTime::currentDateTimeUtc().addSecs(-16 * 60).toString(Qt::ISODate).toLatin1();
    const struct
    {
        const char *name;
        Put request;
        const char *code;
    } cases[] = {
        {"unknown key", with([](Put &p) { p.accessKey = "STS.0000"; }), "InvalidAccessKeyId"},
        {"no credential", with([](Put &p) { p.accessKey.clear(); }), "AccessDenied"},
        {"other token", with([](Put &p) { p.token = "ab"; }), "InvalidSecurityToken"},
        {"date too old", with([&](Put &p) { p.date = old; }), "RequestTimeTooSkewed"},
        {"date not a date", with([](Put &p) { p.date = "yesterday"; }), "RequestTimeTooSkewed"},
        {"wrong secret", with([](Put &p) { p.secret = "0"; }), "SignatureDoesNotMatch"},
        {"altered body", with([](Put &p) { p.body = "object bytez"; }), "BadDigest"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult r = put(prefix + "a/refused.bin", c.request);
        EXPECT_EQ(r.status, 403);
        EXPECT_EQ(json(r).value("code").toString(), c.code);
        EXPECT_FALSE(json(r).value("requestId").toString().isEmpty());
    }
    EXPECT_EQ(signedGet(prefix + "a/refused.bin", good).status, 404);

    // The exact key, capitals included, and a later PUT replaces the object.
    ASSERT_EQ(put(prefix + "a/Mix.ZIP", good).status, 200);
    EXPECT_EQ(signedGet(prefix + "a/Mix.ZIP", good).body, "object bytes");
    EXPECT_EQ(signedGet(prefix + "a/mix.zip", good).status, 404);
    Put other = good;
    other.body = other.digestOf = "other bytes";
    ASSERT_EQ(put(prefix + "a/Mix.ZIP", other).status, 200);
    EXPECT_EQ(signedGet(prefix + "a/Mix.ZIP", good).body, "other bytes");

    // Revoking: an unknown key is an error; afterwards the credential is refused.
    EXPECT_EQ(fetch(m_server.httpUrl("/__standin/storage/revoke"), "POST",
                  R"({"accessKey":"STS.none"})", control())
                  .status,
        404);
    const FetchResult revoked
        = fetch(m_server.httpUrl("/__standin/storage/revoke"), "POST", "{}", control());
    EXPECT_EQ(json(revoked).value("revoked").toInt(), 1);
    EXPECT_EQ(json(put(prefix + "a/Mix.ZIP", good)).value("code").toString(), "InvalidAccessKeyId");
    EXPECT_EQ(
        json(signedGet(prefix + "a/Mix.ZIP", good)).value("code").toString(), "InvalidAccessKeyId");
    EXPECT_EQ(controlGet(prefix + "a/Mix.ZIP").body, "other bytes");
}

TEST_F(StorageModuleTest, GetNeedsASignatureOfTheStoringAccountOrTheControlToken)
{
    const QJsonObject credential = sts(signIn());
    const Put owner = credentialOf(credential);
    const QString prefix = "/" + credential.value("bucket").toString() + "/";
    const QString key = prefix + "app/user/feedback/report.zip";
    ASSERT_EQ(put(key, owner).status, 200);

    // A fresh credential of the same account reads it: a credential is renewed hourly.
    const Put renewed = credentialOf(sts(signIn()));
    EXPECT_EQ(signedGet(key, renewed).body, "object bytes");
    EXPECT_EQ(signedGet(key, owner).body, "object bytes");
    EXPECT_EQ(controlGet(key).body, "object bytes");

    Put wrongSecret = owner;
    wrongSecret.secret = "0";
    Put putSignature = owner; // the right key signing another request
    putSignature.signedVerb = "PUT";
    const struct
    {
        const char *name;
        FetchResult reply;
        const char *code;
    } refusals[] = {
        {"unsigned", fetch(m_server.httpUrl(key)), "AccessDenied"},
        {"another control token",
            fetch(m_server.httpUrl(key), "GET", {}, {{"X-Standin-Token", "00"}}), "AccessDenied"},
        {"wrong secret", signedGet(key, wrongSecret), "SignatureDoesNotMatch"},
        {"signature of a PUT", signedGet(key, putSignature), "SignatureDoesNotMatch"},
        {"another account", signedGet(key, credentialOf(sts(signIn(6)))), "AccessDenied"},
        // A key that does not exist tells nothing without a signature either.
        {"unsigned, no such key", fetch(m_server.httpUrl(prefix + "none")), "AccessDenied"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.reply.status, 403);
        EXPECT_EQ(json(r.reply).value("code").toString(), r.code);
        EXPECT_FALSE(json(r.reply).value("requestId").toString().isEmpty());
        EXPECT_FALSE(r.reply.body.contains("object bytes"));
    }
    EXPECT_EQ(json(signedGet(prefix + "none", owner)).value("code").toString(), "NoSuchKey");

    // What the studio reads back by plain address: profile pictures, the voice-mix library,
    // client configuration files.
    for (const char *folder : {"app/user/avatar/", "app/user/singer/file/", "app/conf/client/"}) {
        SCOPED_TRACE(folder);
        const QString path = prefix + QLatin1String(folder) + "5_ab";
        ASSERT_EQ(put(path, owner).status, 200);
        EXPECT_EQ(fetch(m_server.httpUrl(path)).body, "object bytes");
    }
}

TEST_F(StorageModuleTest, ACredentialKeepsToItsAccountsPrefixesAndObjects)
{
    // Account 5 works beside account 6, whose objects are already stored: under its own
    // prefix, under a name of no account, and under a name made from the content.
    const QJsonObject credential = sts(signIn(5));
    const Put mine = credentialOf(credential);
    const Put theirs = credentialOf(sts(signIn(6)));
    const QString prefix = "/" + credential.value("bucket").toString() + "/";
    const QString theirReport = prefix + "app/user/feedback/6_1700000000000.zip";
    const QString theirMix = prefix + "app/user/feedback/mix_01.zip";
    const QString theirAudio = prefix + "app/user/vt/audio/5d41402abc4b2a76b9719d911017c592.wav";
    for (const QString &path : {theirReport, theirMix, theirAudio})
        ASSERT_EQ(put(path, theirs).status, 200) << path.toStdString();

    Put altered = mine;
    altered.body = altered.digestOf = "replacement";
    const struct
    {
        const char *name;
        QByteArray verb;
        QString path;
        int status;
        const char *code; // nullptr: the stored bytes come back
    } cases[] = {
        {"overwrite under another account's prefix", "PUT", theirReport, 403, "AccessDenied"},
        {"new key under another account's prefix", "PUT", prefix + "app/user/avatar/6_new.png", 403,
            "AccessDenied"},
        {"a longer uid is another account", "PUT", prefix + "app/user/singer/file/56_x", 403,
            "AccessDenied"},
        {"overwrite another account's object", "PUT", theirMix, 403, "AccessDenied"},
        {"overwrite another account's audio", "PUT", theirAudio, 403, "AccessDenied"},
        {"read under another account's prefix", "GET", theirReport, 403, "AccessDenied"},
        {"read a missing key under another account's prefix", "GET",
            prefix + "app/user/feedback/6_none.zip", 403, "AccessDenied"},
        {"read another account's object", "GET", theirMix, 403, "AccessDenied"},
        {"read another account's audio", "GET", theirAudio, 403, "AccessDenied"},
        {"new key under its own prefix", "PUT", prefix + "app/user/feedback/5_1.zip", 200, nullptr},
        {"replace under its own prefix", "PUT", prefix + "app/user/feedback/5_1.zip", 200, nullptr},
        {"read under its own prefix", "GET", prefix + "app/user/feedback/5_1.zip", 200, nullptr},
        {"new key of no account", "PUT", prefix + "app/user/feedback/mine.zip", 200, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult r = c.verb == "GET" ? signedGet(c.path, mine) : put(c.path, altered);
        EXPECT_EQ(r.status, c.status);
        if (c.code) {
            EXPECT_EQ(json(r).value("code").toString(), c.code);
            EXPECT_FALSE(json(r).value("requestId").toString().isEmpty());
            EXPECT_FALSE(r.body.contains("object bytes"));
        } else if (c.verb == "GET") {
            EXPECT_EQ(r.body, "replacement");
        }
    }
    for (const QString &path : {theirReport, theirMix, theirAudio}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(controlGet(path).body, "object bytes");
        EXPECT_EQ(signedGet(path, theirs).body, "object bytes");
    }
    EXPECT_EQ(controlGet(prefix + "app/user/avatar/6_new.png").status, 404) << "nothing stored";

    // Audio is named after its content: whoever stores the same bytes holds the object too,
    // and then no holder changes it under the other.
    ASSERT_EQ(put(theirAudio, mine).status, 200);
    EXPECT_EQ(signedGet(theirAudio, mine).body, "object bytes");
    Put theirsAltered = theirs;
    theirsAltered.body = theirsAltered.digestOf = "replacement";
    EXPECT_EQ(json(put(theirAudio, theirsAltered)).value("code").toString(), "AccessDenied");
    EXPECT_EQ(controlGet(theirAudio).body, "object bytes");
    // The same bytes elsewhere make no one a holder.
    EXPECT_EQ(put(theirMix, mine).status, 403);
}

TEST_F(StorageModuleTest, LifetimeFromControlMakesExpiredCredentials)
{
    const QByteArray login = signIn();
    // Stored while the account's credentials still live.
    const QJsonObject live = sts(login);
    const QString kept = "/" + live.value("bucket").toString() + "/kept";
    ASSERT_EQ(put(kept, credentialOf(live)).status, 200);
    const struct
    {
        const char *body;
        int status;
    } configs[] = {
        {R"({"lifetimeSecs":"60"})", 400},
        {R"({"lifetimeSecs":1.5})", 400},
        {R"({"endpoint":""})", 400},
        {R"({"other":1})", 400},
        {R"({"lifetimeSecs":-60})", 200},
    };
    for (const auto &c : configs) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(
            fetch(m_server.httpUrl("/__standin/sts/config"), "POST", c.body, control()).status,
            c.status);
    }
    const QJsonObject credential = sts(login);
    QDateTime expiration
        = QDateTime::fromString(credential.value("expiration").toString(), Qt::ISODate);
    expiration.setTimeSpec(Qt::UTC);
    EXPECT_LT(expiration, QDateTime::currentDateTimeUtc());
    const Put p = credentialOf(credential);
    EXPECT_EQ(json(put("/" + credential.value("bucket").toString() + "/x", p)).value("code"),
        "SecurityTokenExpired");
    EXPECT_EQ(json(signedGet(kept, p)).value("code"), "SecurityTokenExpired");
}

// A small storage limit, so that filling it is quick.
class StorageLimitTest : public StorageModuleTest
{
protected:
    void SetUp() override
    {
        m_server.setExtraArguments(
            {QStringLiteral("--storage-limit-bytes"), QStringLiteral("100")});
        StorageModuleTest::SetUp();
    }
};

TEST_F(StorageLimitTest, PutPastTheStoredBytesLimitIs503AndReplacingCountsOnlyTheDifference)
{
    const QJsonObject credential = sts(signIn());
    const QString prefix = "/" + credential.value("bucket").toString() + "/";
    const auto sized = [&](int bytes) {
        Put p = credentialOf(credential);
        p.body = p.digestOf = QByteArray(bytes, 'x');
        return p;
    };
    ASSERT_EQ(put(prefix + "a", sized(60)).status, 200);
    const FetchResult full = put(prefix + "b", sized(41));
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(json(full).value("code").toString(), "ServiceUnavailable");
    EXPECT_FALSE(json(full).value("requestId").toString().isEmpty());
    EXPECT_EQ(signedGet(prefix + "b", sized(0)).status, 404) << "nothing of it stored";

    EXPECT_EQ(put(prefix + "b", sized(40)).status, 200); // exactly at the limit
    EXPECT_EQ(put(prefix + "a", sized(61)).status, 503);
    EXPECT_EQ(put(prefix + "a", sized(10)).status, 200); // replacing frees the old bytes
    EXPECT_EQ(put(prefix + "c", sized(50)).status, 200);
    EXPECT_EQ(controlGet(prefix + "a").body, QByteArray(10, 'x'));
}

} // namespace
