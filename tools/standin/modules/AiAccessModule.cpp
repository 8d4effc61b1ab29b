// The product API's routes that open the AI service to a signed-in user ("token" header of
// a signed-in account, else code 430, as for the other API routes):
//   GET  /api/vx/ai/token/vx        {"vx": {"token": 32 hex digits, fresh each time,
//                                   "expire": now + 1 hour as "yyyy-MM-ddThh:mm:ss", UTC}}
//   GET  /api/vx/ai/token/vt        {"vt": {"router", "token", "expire"}}: a token of the
//   GET  /api/vx/ai/token/td        acapella conversion (vt) or tempo detection (td) tool
//                                   that remembers the uid (AiTokens); "expire" as above, now
//                                   + the tokens' lifetime (AiToolsModule's control sets it);
//                                   "router" the tool's address on AiToolsModule: https on the
//                                   Host header's host and the TLS port (http on the plain
//                                   port only when the stand-in runs without TLS); code 400
//                                   for a Host header that is no plain host[:port]
//   POST /api/vx/voice/mix/str/v2   body {"seeds": [{"s_id": whole number, "t": number,
//                                   "s": number}, ...]} (at least one seed, no other key):
//                                   {"mix_info": "mix-" + MD5 hex of the seeds' compact
//                                   JSON}, the same text for the same seeds; otherwise 400
#include "core/ModuleRegistry.h"
#include "modules/AiTokens.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"
#include "modules/RequestUrl.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <optional>

namespace {

constexpr qint64 kAiTokenSecs = 3600;

std::optional<standin::ApiAccounts::Account> signedIn(const standin::HttpRequest &request)
{
    return standin::ApiAccounts::shared().findSignedIn(
        request.header("token"), QDateTime::currentDateTimeUtc());
}

QString newAiToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

bool isSeed(const QJsonValue &value)
{
    const QJsonObject seed = value.toObject();
    if (!value.isObject() || seed.size() != 3)
        return false;
    const QJsonValue code = seed.value(QStringLiteral("s_id"));
    return code.isDouble() && code.toDouble() == static_cast<double>(code.toInteger())
        && seed.value(QStringLiteral("t")).isDouble() && seed.value(QStringLiteral("s")).isDouble();
}

standin::HttpReply mixInfo(const standin::HttpRequest &request)
{
    if (!signedIn(request))
        return standin::ApiEnvelope::loginExpired(request);
    standin::HttpReply error;
    const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
    if (!body)
        return error;
    const QJsonArray seeds = body->value(QStringLiteral("seeds")).toArray();
    if (body->size() != 1 || seeds.isEmpty())
        return standin::ApiEnvelope::error(400, QStringLiteral("\"seeds\" must list the seeds"));
    for (const QJsonValue &seed : seeds) {
        if (!isSeed(seed))
            return standin::ApiEnvelope::error(
                400, QStringLiteral("a seed has exactly \"s_id\", \"t\" and \"s\""));
    }
    const QByteArray digest = QCryptographicHash::hash(
        QJsonDocument(seeds).toJson(QJsonDocument::Compact), QCryptographicHash::Md5);
    return standin::ApiEnvelope::ok(QJsonObject {{QStringLiteral("mix_info"),
        QStringLiteral("mix-") + QString::fromLatin1(digest.toHex())}});
}

class AiAccessModule : public standin::RouteModule
{
public:
    void listening(quint16 httpPort, quint16 httpsPort) override
    {
        m_httpPort = httpPort;
        m_httpsPort = httpsPort;
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        for (const char *name : {"vt", "td"}) {
            const QString tool = QString::fromLatin1(name);
            routes.addBuiltIn("GET", QStringLiteral("/api/vx/ai/token/") + tool,
                [this, tool](
                    const standin::HttpRequest &request) { return toolToken(request, tool); });
        }
        routes.addBuiltIn(
            "GET", QStringLiteral("/api/vx/ai/token/vx"), [](const standin::HttpRequest &request) {
                if (!signedIn(request))
                    return standin::ApiEnvelope::loginExpired(request);
                const QDateTime expire = QDateTime::currentDateTimeUtc().addSecs(kAiTokenSecs);
                return standin::ApiEnvelope::ok(QJsonObject {{QStringLiteral("vx"),
                    QJsonObject {{QStringLiteral("token"), newAiToken()},
                        {QStringLiteral("expire"),
                            standin::ApiAccounts::serverTimeText(expire)}}}});
            });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/voice/mix/str/v2"), mixInfo);
    }

private:
    standin::HttpReply toolToken(const standin::HttpRequest &request, const QString &tool) const
    {
        const std::optional<standin::ApiAccounts::Account> account = signedIn(request);
        if (!account)
            return standin::ApiEnvelope::loginExpired(request);
        // The router is the tool's https address wherever the token was asked for.
        const bool tls = request.tls || m_httpsPort != 0;
        const quint16 port = request.tls ? request.localPort : tls ? m_httpsPort : m_httpPort;
        std::optional<QUrl> router = standin::RequestUrl::base(
            request, tls ? QStringLiteral("https") : QStringLiteral("http"), port);
        if (!router)
            return standin::ApiEnvelope::error(
                400, QStringLiteral("the Host header is no plain host"));
        router->setPath(standin::AiTokens::routerPath(tool));
        const standin::AiTokens::Token token
            = standin::AiTokens::shared().issue(account->uid, tool);
        return standin::ApiEnvelope::ok(QJsonObject {{tool,
            QJsonObject {{QStringLiteral("router"), router->toString(QUrl::FullyEncoded)},
                {QStringLiteral("token"), QString::fromLatin1(token.token)},
                {QStringLiteral("expire"),
                    standin::ApiAccounts::serverTimeText(token.expiration)}}}});
    }

    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
};

} // namespace

STANDIN_REGISTER_MODULE(AiAccessModule)
