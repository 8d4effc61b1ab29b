// The product API's version route and the update package beside it.
//   GET  api/vx/conf/version        {"tip": {...}, "notice": {...}} as set; no tip by default.
//        The tip gets "sha256" of the package and, when it has none, a "resource_url" to it.
//   GET  /files/upgrade/<name>      the package bytes (404 for any other name)
//   POST /__standin/version         {"tip": {...}, "notice": {...}, "packageName": "a.zip",
//                                    "packageBase64": "..."}: replaces the whole setting
//   POST /__standin/version/reset   back to no tip, no notice, no package
#include "core/ModuleRegistry.h"
#include "modules/ApiEnvelope.h"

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
        routes.addControl("POST", QStringLiteral("/__standin/version/reset"),
            [this](const standin::HttpRequest &) {
                m_tip = {};
                m_notice = {};
                m_packageName.clear();
                m_package.clear();
                return standin::HttpReply::json(200, QJsonDocument(QJsonObject {{"reset", true}}));
            });
    }

private:
    standin::HttpReply version(const standin::HttpRequest &request) const
    {
        QJsonObject data;
        if (!m_tip.isEmpty()) {
            QJsonObject tip = m_tip;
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
            }
            data.insert("tip", tip);
        }
        if (!m_notice.isEmpty())
            data.insert("notice", m_notice);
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
            request, {"tip", "notice", "packageName", "packageBase64"}, &error);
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
        m_tip = body->value("tip").toObject();
        m_notice = body->value("notice").toObject();
        m_packageName = name;
        m_package = name.isEmpty() ? QByteArray() : *decoded;
        return standin::HttpReply::json(200, QJsonDocument(QJsonObject {{"configured", true}}));
    }

    QJsonObject m_tip;
    QJsonObject m_notice;
    QString m_packageName;
    QByteArray m_package;
};

} // namespace

STANDIN_REGISTER_MODULE(VersionModule)
