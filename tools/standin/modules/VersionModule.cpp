// The product API's version route and the update package beside it, signed as the
// publisher signs it (modules/PackageSigner.h) with a test key made for this run.
//   GET  api/vx/conf/version        {"tip": {...}, "notice": {...}} as set; no tip by default.
//        Their texts that modules/ServerTexts.h knows come in the request's "lan" language.
//        With a package, the tip gets, unless it has them already: "sha256" of the package,
//        a "resource_url" to it, and the publisher's word on it: "package_manifest" (the
//        manifest's bytes, base64) and "package_signature" (its 64-byte Ed25519 signature,
//        base64), which the program checks with the publisher's key.
//   GET  /files/upgrade/<name>      the package bytes (404 for any other name)
//   POST /__standin/version         {"tip": {...}, "notice": {...}, "packageName": "a.zip",
//                                    "packageBase64": "...", "signing": {...}}: replaces the
//        whole setting and answers {"configured": true, "publicKey": "<hex>"}. "signing"
//        spoils the manifest or signature for tests of refusals, all keys optional:
//          "mode": "signed" (default) | "none" (neither) | "unsigned" (no signature) |
//                  "corrupt" (one bit of the signature flipped) | "foreignKey"
//          "version": the version signed (default the tip's "version_name")
//          "omitFiles": [paths left out of the manifest], "alterFiles": [paths listed with
//          a wrong digest], "wrongPackageDigest": true (the manifest names other zip bytes)
//   GET  /__standin/version/key     {"publicKey": "<hex>"}: the run's test key, for tests to
//        set as the program's publisher key
//   POST /__standin/version/sign    {"base64": "..."} -> {"signature": "<base64>"}: the
//        detached signature of those bytes, as the publisher signs its updater program
//   POST /__standin/version/reset   back to no tip, no notice, no package (the key stays)
#include "core/ModuleRegistry.h"
#include "modules/ApiEnvelope.h"
#include "modules/PackageSigner.h"
#include "modules/ServerTexts.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

class VersionModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/conf/version"),
            [this](const standin::HttpRequest &request) { return version(request); });
        routes.addBuiltIn("GET", QStringLiteral("/files/upgrade/*"),
            [this](const standin::HttpRequest &request) { return package(request); });
        routes.addControl("POST", QStringLiteral("/__standin/version"),
            [this](const standin::HttpRequest &request) { return configure(request); });
        routes.addControl(
            "GET", QStringLiteral("/__standin/version/key"), [this](const standin::HttpRequest &) {
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{"publicKey", publicKeyHex()}}));
            });
        routes.addControl("POST", QStringLiteral("/__standin/version/sign"),
            [this](const standin::HttpRequest &request) { return signFile(request); });
        routes.addControl("POST", QStringLiteral("/__standin/version/reset"),
            [this](const standin::HttpRequest &) {
                m_tip = {};
                m_notice = {};
                m_packageName.clear();
                m_package.clear();
                m_signed = {};
                return standin::HttpReply::json(200, QJsonDocument(QJsonObject {{"reset", true}}));
            });
    }

private:
    standin::HttpReply version(const standin::HttpRequest &request) const
    {
        QJsonObject data;
        if (!m_tip.isEmpty()) {
            QJsonObject tip = standin::ServerTexts::translated(m_tip, request).toObject();
            if (!m_packageName.isEmpty()) {
                if (!tip.contains("sha256")) {
                    tip.insert("sha256",
                        QString::fromLatin1(
                            QCryptographicHash::hash(m_package, QCryptographicHash::Sha256)
                                .toHex()));
                }
                if (!tip.contains("resource_url")) {
                    tip.insert("resource_url",
                        QStringLiteral("%1://127.0.0.1:%2/files/upgrade/%3")
                            .arg(request.tls ? "https" : "http")
                            .arg(request.localPort)
                            .arg(m_packageName));
                }
                if (!m_signed.manifest.isEmpty() && !tip.contains("package_manifest"))
                    tip.insert(
                        "package_manifest", QString::fromLatin1(m_signed.manifest.toBase64()));
                if (!m_signed.signature.isEmpty() && !tip.contains("package_signature")) {
                    tip.insert(
                        "package_signature", QString::fromLatin1(m_signed.signature.toBase64()));
                }
            }
            data.insert("tip", tip);
        }
        if (!m_notice.isEmpty())
            data.insert("notice", standin::ServerTexts::translated(m_notice, request));
        return standin::ApiEnvelope::ok(data);
    }

    standin::HttpReply package(const standin::HttpRequest &request) const
    {
        const QString name = request.path.section(QLatin1Char('/'), -1);
        if (m_packageName.isEmpty() || name != m_packageName)
            return standin::HttpReply::text(404, "no such package\n");
        standin::HttpReply reply;
        reply.status = 200;
        reply.headers.append(standin::HttpHeader("Content-Type", "application/octet-stream"));
        reply.body = m_package;
        return reply;
    }

    standin::HttpReply configure(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(
            request, {"tip", "notice", "packageName", "packageBase64", "signing"}, &error);
        if (!body)
            return error;
        const QString name = body->value("packageName").toString();
        // The name becomes a URL path segment: plain file names only.
        static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
        if (!name.isEmpty() && !safeName.match(name).hasMatch())
            return standin::ApiEnvelope::controlError(400, "bad packageName");
        const QByteArray::FromBase64Result decoded
            = QByteArray::fromBase64Encoding(body->value("packageBase64").toString().toLatin1(),
                QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return standin::ApiEnvelope::controlError(400, "bad packageBase64");
        const QJsonValue signingValue = body->value("signing");
        if (!signingValue.isUndefined() && !signingValue.isObject())
            return standin::ApiEnvelope::controlError(400, "signing must be an object");
        QString signingError;
        standin::PackageSigner::Options options
            = standin::PackageSigner::readOptions(signingValue.toObject(), &signingError);
        if (!signingError.isEmpty())
            return standin::ApiEnvelope::controlError(400, signingError);
        const QJsonObject tip = body->value("tip").toObject();
        if (options.version.isEmpty())
            options.version = tip.value("version_name").toString();
        const QByteArray package = name.isEmpty() ? QByteArray() : *decoded;
        standin::PackageSigner::Result signedPackage;
        if (!name.isEmpty())
            signedPackage = m_signer.sign(package, options);
        if (!signedPackage.error.isEmpty())
            return standin::ApiEnvelope::controlError(400, signedPackage.error);
        m_tip = tip;
        m_notice = body->value("notice").toObject();
        m_packageName = name;
        m_package = package;
        m_signed = signedPackage;
        return standin::HttpReply::json(
            200, QJsonDocument(QJsonObject {{"configured", true}, {"publicKey", publicKeyHex()}}));
    }

    standin::HttpReply signFile(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body
            = standin::ApiEnvelope::controlBody(request, {"base64"}, &error);
        if (!body)
            return error;
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            body->value("base64").toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return standin::ApiEnvelope::controlError(400, "bad base64");
        return standin::HttpReply::json(200,
            QJsonDocument(QJsonObject {
                {"signature", QString::fromLatin1(m_signer.signFile(*decoded).toBase64())}}));
    }

    QString publicKeyHex() { return QString::fromLatin1(m_signer.publicKey().toHex()); }

    QJsonObject m_tip;
    QJsonObject m_notice;
    QString m_packageName;
    QByteArray m_package;
    standin::PackageSigner m_signer;
    standin::PackageSigner::Result m_signed;
};

} // namespace

STANDIN_REGISTER_MODULE(VersionModule)
