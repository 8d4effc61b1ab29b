// Object storage for the temporary credentials of StsModule, in memory, path style:
//   PUT /qov-standin/<key>  signed with a credential (headers below); 200 {"key"}, or 403
//                           {"code", "message", "requestId"} when the credential is unknown,
//                           revoked, expired or paired with another token, the date is more
//                           than 15 minutes off, the signature or the body digest is wrong;
//                           403 "AccessDenied" for a key under another account's prefix
//                           (StsCredentials::Credential::covers) or an object another
//                           account holds; 503 (same shape) when the object would take the
//                           stored bytes past --storage-limit-bytes
//   GET /qov-standin/<key>  the stored bytes, for a request signed like a PUT by a credential
//                           of an account that holds the object, or carrying the run's
//                           control token in X-Standin-Token; 403 as for a PUT otherwise (a
//                           key under another account's prefix even when nothing is stored
//                           there), then 404 {"code": "NoSuchKey"}
// An object belongs to the account that stored it first; only that account replaces it.
// Under ContentFolder the studio names objects after their bytes, so two accounts may
// upload the same key: one that stores the very bytes already there holds the object too,
// and a shared object is no longer replaced.
// Signed requests carry "x-qov-date" (ISO 8601, UTC), "x-qov-security-token",
// "x-qov-content-sha256" (hex of the body's SHA-256; for a GET, of the empty body) and
// "Authorization: QOV-HMAC-SHA256 Credential=<key id>,Signature=<hex>", the HMAC-SHA256 with
// the secret over "<method>\n/<bucket>/<key>\n<sha256>\n<date>\n<token>" (method "PUT",
// "GET" or "HEAD"; the path as percent-decoded).
// Objects under PublicFolders are read by anyone: the studio shows profile pictures, reads
// its voice-mix library back and fetches client configuration files by their plain addresses.
// Bodies stop at the core's 64 MiB. Checked with code of its own, not the program's.
// Control routes (the run's token in X-Standin-Token):
//   POST /__standin/storage/revoke  {"accessKey": "..."} revokes one credential (404 when
//                                   unknown), {} every one: 200 {"revoked": n}
#include "core/ControlApi.h"
#include "core/ModuleRegistry.h"
#include "core/Secrets.h"
#include "modules/StorageObjects.h"
#include "modules/StsCredentials.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <openssl/sha.h>

#include <optional>
#include <variant>

namespace {

// OpenSSL's digest: Qt's own SHA-256 runs at a third of the speed, and the upload benchmark
// would measure this server instead of the client.
QByteArray sha256Hex(const QByteArray &bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(bytes.constData()),
        static_cast<size_t>(bytes.size()), digest);
    return QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex();
}

constexpr qint64 kMaxSkewSecs = 15 * 60;

QString objectPrefix()
{
    return QLatin1Char('/') + standin::StsCredentials::bucket() + QLatin1Char('/');
}

standin::HttpReply storageError(int status, const char *code, const QString &message)
{
    quint64 id[2];
    QRandomGenerator::system()->generate(std::begin(id), std::end(id));
    const QByteArray requestId
        = QByteArray(reinterpret_cast<const char *>(id), sizeof(id)).toHex().toUpper();
    return standin::HttpReply::json(status,
        QJsonDocument(QJsonObject {{QStringLiteral("code"), QString::fromLatin1(code)},
            {QStringLiteral("message"), message},
            {QStringLiteral("requestId"), QString::fromLatin1(requestId)}}));
}

struct Authorization
{
    QByteArray accessKey;
    QByteArray signature;
};

std::optional<Authorization> parseAuthorization(const QByteArray &value)
{
    static const QByteArray scheme = "QOV-HMAC-SHA256 ";
    if (!value.startsWith(scheme))
        return std::nullopt;
    const QList<QByteArray> parts = value.mid(scheme.size()).split(',');
    if (parts.size() != 2 || !parts[0].startsWith("Credential=")
        || !parts[1].startsWith("Signature="))
        return std::nullopt;
    Authorization authorization {parts[0].mid(11), parts[1].mid(10)};
    if (authorization.accessKey.isEmpty() || authorization.signature.isEmpty())
        return std::nullopt;
    return authorization;
}

// Folders whose objects anyone may read.
const char *const PublicFolders[]
    = {"app/user/avatar/", "app/user/singer/file/", "app/conf/client/"};

bool isPublic(const QString &key)
{
    for (const char *folder : PublicFolders) {
        if (key.startsWith(QLatin1String(folder)))
            return true;
    }
    return false;
}

// Where the AI tools' audio goes, named "<MD5 of the file>.<suffix>".
const char *const ContentFolder = "app/user/vt/audio/";

standin::HttpReply outOfScope()
{
    return storageError(
        403, "AccessDenied", QStringLiteral("the key lies under another account's prefix"));
}

class StorageModule : public standin::RouteModule
{
public:
    void configure(const standin::StandinOptions &options) override
    {
        m_limitBytes = options.storageLimitBytes;
        m_controlToken = options.controlToken;
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        const QString pattern = objectPrefix() + QLatin1Char('*');
        routes.addBuiltIn(
            "PUT", pattern, [this](const standin::HttpRequest &request) { return put(request); });
        routes.addBuiltIn(
            "GET", pattern, [this](const standin::HttpRequest &request) { return get(request); });
        routes.addControl("POST", QStringLiteral("/__standin/storage/revoke"), revoke);
    }

private:
    // The credential that signed the request, or the 403 to answer.
    static std::variant<standin::StsCredentials::Credential, standin::HttpReply> verify(
        const standin::HttpRequest &request)
    {
        const auto authorization = parseAuthorization(request.header("Authorization"));
        if (!authorization)
            return storageError(
                403, "AccessDenied", QStringLiteral("missing or malformed Authorization"));
        const auto credential = standin::StsCredentials::shared().find(authorization->accessKey);
        if (!credential)
            return storageError(403, "InvalidAccessKeyId", QStringLiteral("unknown access key"));
        if (credential->revoked)
            return storageError(403, "InvalidAccessKeyId", QStringLiteral("access key revoked"));
        const QByteArray token = request.header("x-qov-security-token");
        if (!standin::sameSecret(token, credential->securityToken))
            return storageError(
                403, "InvalidSecurityToken", QStringLiteral("security token does not match"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (credential->expiration <= now)
            return storageError(403, "SecurityTokenExpired", QStringLiteral("credential expired"));

        const QByteArray dateText = request.header("x-qov-date");
        const QDateTime date = QDateTime::fromString(QString::fromLatin1(dateText), Qt::ISODate);
        if (!date.isValid() || qAbs(date.secsTo(now)) > kMaxSkewSecs)
            return storageError(
                403, "RequestTimeTooSkewed", QStringLiteral("date missing or too far off"));

        const QByteArray claimedDigest = request.header("x-qov-content-sha256");
        const QByteArray stringToSign = request.method + '\n' + request.path.toUtf8() + '\n'
            + claimedDigest + '\n' + dateText + '\n' + token;
        const QByteArray expected = QMessageAuthenticationCode::hash(
            stringToSign, credential->secret, QCryptographicHash::Sha256)
                                        .toHex();
        if (!standin::sameSecret(authorization->signature.toLower(), expected))
            return storageError(
                403, "SignatureDoesNotMatch", QStringLiteral("signature does not match"));

        const QByteArray actualDigest = sha256Hex(request.body);
        if (!standin::sameSecret(claimedDigest.toLower(), actualDigest))
            return storageError(403, "BadDigest", QStringLiteral("body does not match its digest"));
        return *credential;
    }

    standin::HttpReply put(const standin::HttpRequest &request)
    {
        const QString key = request.path.mid(objectPrefix().size());
        if (key.isEmpty())
            return storageError(400, "InvalidObjectName", QStringLiteral("empty object key"));
        const auto verified = verify(request);
        if (const auto *refusal = std::get_if<standin::HttpReply>(&verified))
            return *refusal;
        const auto &credential = std::get<standin::StsCredentials::Credential>(verified);
        if (!credential.covers(key))
            return outOfScope();

        standin::StorageObjects &objects = standin::StorageObjects::shared();
        const standin::StorageObjects::Object *existing = objects.find(key);
        const bool soleHolder
            = existing && existing->ownerUid == credential.uid && existing->sharerUids.isEmpty();
        if (existing && !soleHolder) {
            if (!key.startsWith(QLatin1String(ContentFolder)) || existing->bytes != request.body)
                return storageError(403, "AccessDenied",
                    existing->heldBy(credential.uid)
                        ? QStringLiteral("the object is shared with another account")
                        : QStringLiteral("the object belongs to another account"));
            objects.share(key, credential.uid);
        } else if (!objects.put(key, request.body, credential.uid, m_limitBytes)) {
            return storageError(503, "ServiceUnavailable",
                QStringLiteral("the stand-in keeps at most %1 bytes of objects").arg(m_limitBytes));
        }
        return standin::HttpReply::json(
            200, QJsonDocument(QJsonObject {{QStringLiteral("key"), key}}));
    }

    standin::HttpReply get(const standin::HttpRequest &request) const
    {
        const QString key = request.path.mid(objectPrefix().size());
        const bool control = !m_controlToken.isEmpty()
            && standin::sameSecret(request.header(standin::ControlApi::TokenHeader), m_controlToken);
        std::optional<qint64> readerUid; // none: anyone may read
        if (!control && !isPublic(key)) {
            const auto verified = verify(request);
            if (const auto *refusal = std::get_if<standin::HttpReply>(&verified))
                return *refusal;
            const auto &credential = std::get<standin::StsCredentials::Credential>(verified);
            if (!credential.covers(key))
                return outOfScope();
            readerUid = credential.uid;
        }
        const standin::StorageObjects::Object *it = standin::StorageObjects::shared().find(key);
        if (!it)
            return storageError(404, "NoSuchKey", QStringLiteral("no such object"));
        if (readerUid && !it->heldBy(*readerUid))
            return storageError(
                403, "AccessDenied", QStringLiteral("the object belongs to another account"));
        standin::HttpReply reply;
        reply.status = 200;
        reply.headers.append(standin::HttpHeader("Content-Type", "application/octet-stream"));
        reply.body = it->bytes;
        return reply;
    }

    static standin::HttpReply revoke(const standin::HttpRequest &request)
    {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(
            request.body.isEmpty() ? QByteArray("{}") : request.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return controlJson(
                400, QStringLiteral("error"), QStringLiteral("the body must be a JSON object"));
        const QJsonObject object = document.object();
        for (const QString &name : object.keys()) {
            if (name != QLatin1String("accessKey"))
                return controlJson(
                    400, QStringLiteral("error"), QStringLiteral("unknown key \"%1\"").arg(name));
        }
        if (!object.contains(QStringLiteral("accessKey")))
            return controlJson(
                200, QStringLiteral("revoked"), standin::StsCredentials::shared().revokeAll());
        const QJsonValue accessKey = object.value(QStringLiteral("accessKey"));
        if (!accessKey.isString())
            return controlJson(
                400, QStringLiteral("error"), QStringLiteral("\"accessKey\" must be a text"));
        if (!standin::StsCredentials::shared().revoke(accessKey.toString().toUtf8()))
            return controlJson(404, QStringLiteral("error"), QStringLiteral("unknown access key"));
        return controlJson(200, QStringLiteral("revoked"), 1);
    }

    static standin::HttpReply controlJson(int status, const QString &name, const QJsonValue &value)
    {
        return standin::HttpReply::json(status, QJsonDocument(QJsonObject {{name, value}}));
    }

    qint64 m_limitBytes = standin::StandinOptions::DefaultStorageLimitBytes;
    QByteArray m_controlToken; // empty: no reader passes on it
};

} // namespace

STANDIN_REGISTER_MODULE(StorageModule)
