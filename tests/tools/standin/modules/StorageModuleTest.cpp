#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

#include "tools/standin/StandinFixture.h"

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

    QByteArray signIn()
    {
        const FetchResult r
            = fetch(m_server.httpUrl("/__standin/api/accounts"), "POST", R"({"uid":5})", control());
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
    };

    // A PUT signed by hand, as the storage server's protocol reads.
    FetchResult put(const QString &path, const Put &p)
    {
        const QByteArray digest
            = QCryptographicHash::hash(p.digestOf, QCryptographicHash::Sha256).toHex();
        const QByteArray signature = QMessageAuthenticationCode::hash(
            "PUT\n" + path.toUtf8() + '\n' + digest + '\n' + p.date + '\n' + p.token, p.secret,
            QCryptographicHash::Sha256)
                                         .toHex();
        return fetch(m_server.httpUrl(path), "PUT", p.body,
            {{"x-qov-date", p.date}, {"x-qov-security-token", p.token},
                {"x-qov-content-sha256", digest},
                {"Authorization",
                    "QOV-HMAC-SHA256 Credential=" + p.accessKey + ",Signature=" + signature}});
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
    Put good;
    good.accessKey = credential.value("access_key").toString().toUtf8();
    good.secret = credential.value("access_Secret").toString().toUtf8();
    good.token = credential.value("security_token").toString().toUtf8();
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
    EXPECT_EQ(fetch(m_server.httpUrl(prefix + "a/refused.bin")).status, 404);

    // The exact key, capitals included, and a later PUT replaces the object.
    ASSERT_EQ(put(prefix + "a/Mix.ZIP", good).status, 200);
    EXPECT_EQ(fetch(m_server.httpUrl(prefix + "a/Mix.ZIP")).body, "object bytes");
    EXPECT_EQ(fetch(m_server.httpUrl(prefix + "a/mix.zip")).status, 404);

    // Revoking: an unknown key is an error; afterwards the credential is refused.
    EXPECT_EQ(fetch(m_server.httpUrl("/__standin/storage/revoke"), "POST",
                  R"({"accessKey":"STS.none"})", control())
                  .status,
        404);
    const FetchResult revoked
        = fetch(m_server.httpUrl("/__standin/storage/revoke"), "POST", "{}", control());
    EXPECT_EQ(json(revoked).value("revoked").toInt(), 1);
    EXPECT_EQ(json(put(prefix + "a/Mix.ZIP", good)).value("code").toString(), "InvalidAccessKeyId");
}

TEST_F(StorageModuleTest, LifetimeFromControlMakesExpiredCredentials)
{
    const QByteArray login = signIn();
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
    Put p;
    p.accessKey = credential.value("access_key").toString().toUtf8();
    p.secret = credential.value("access_Secret").toString().toUtf8();
    p.token = credential.value("security_token").toString().toUtf8();
    EXPECT_EQ(json(put("/" + credential.value("bucket").toString() + "/x", p)).value("code"),
        "SecurityTokenExpired");
}

} // namespace
