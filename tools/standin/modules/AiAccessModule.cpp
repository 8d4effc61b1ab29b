// The product API's routes that open the AI service to a signed-in user ("token" header of
// a signed-in account, else code 430, as for the other API routes):
//   GET  /api/vx/ai/token/vx        {"vx": {"token": 32 hex digits, fresh each time,
//                                   "expire": now + 1 hour as "yyyy-MM-ddThh:mm:ss", UTC}}
//   POST /api/vx/voice/mix/str/v2   body {"seeds": [{"s_id": whole number, "t": number,
//                                   "s": number}, ...]} (at least one seed, no other key):
//                                   {"mix_info": "mix-" + MD5 hex of the seeds' compact
//                                   JSON}, the same text for the same seeds; otherwise 400
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"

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
        return standin::ApiEnvelope::loginExpired();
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
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn(
            "GET", QStringLiteral("/api/vx/ai/token/vx"), [](const standin::HttpRequest &request) {
                if (!signedIn(request))
                    return standin::ApiEnvelope::loginExpired();
                const QDateTime expire = QDateTime::currentDateTimeUtc().addSecs(kAiTokenSecs);
                return standin::ApiEnvelope::ok(QJsonObject {{QStringLiteral("vx"),
                    QJsonObject {{QStringLiteral("token"), newAiToken()},
                        {QStringLiteral("expire"),
                            standin::ApiAccounts::serverTimeText(expire)}}}});
            });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/voice/mix/str/v2"), mixInfo);
    }
};

} // namespace

STANDIN_REGISTER_MODULE(AiAccessModule)
