// The product API's IM signature route, for the push channel of ImModule.
//   GET /api/vx/im/sign   "token" header of a signed-in account: {"app_id", "sign",
//                         "expiration"} with a new sign for the account's uid; otherwise
//                         code 430
// Control routes (the run's token in X-Standin-Token):
//   POST /__standin/im/sign-lifetime  {"secs": n} lifetime of signs issued from now on
//                                     (negative: already expired); 200 {}
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"
#include "modules/ImSigns.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kMaxLifetimeSecs = 10LL * 365 * 24 * 3600;

class ImSignModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn(
            "GET", QStringLiteral("/api/vx/im/sign"), [](const standin::HttpRequest &request) {
                const auto account = standin::ApiAccounts::shared().findSignedIn(
                    request.header("token"), QDateTime::currentDateTimeUtc());
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                const standin::ImSigns::Sign sign
                    = standin::ImSigns::shared().issue(QString::number(account->uid));
                return standin::ApiEnvelope::ok(
                    QJsonObject {{QStringLiteral("app_id"), qint64(standin::ImSigns::kAppId)},
                        {QStringLiteral("sign"), QString::fromLatin1(sign.sign)},
                        {QStringLiteral("expiration"),
                            standin::ApiAccounts::serverTimeText(sign.expiration)}});
            });
        routes.addControl("POST", QStringLiteral("/__standin/im/sign-lifetime"),
            [](const standin::HttpRequest &request) {
                const QJsonDocument document = QJsonDocument::fromJson(request.body);
                const QJsonValue secs = document.object().value(QStringLiteral("secs"));
                const double value = secs.toDouble(kMaxLifetimeSecs + 1.0);
                if (!document.isObject() || document.object().size() != 1 || !secs.isDouble()
                    || value < -kMaxLifetimeSecs || value > kMaxLifetimeSecs
                    || value != static_cast<double>(static_cast<qint64>(value)))
                    return standin::ApiEnvelope::controlError(400,
                        QStringLiteral("the body must be {\"secs\": n}, n whole, at most %1 "
                                       "either way")
                            .arg(kMaxLifetimeSecs));
                standin::ImSigns::shared().setLifetimeSecs(static_cast<qint64>(value));
                return standin::HttpReply::json(200, QJsonDocument(QJsonObject {}));
            });
    }
};

} // namespace

STANDIN_REGISTER_MODULE(ImSignModule)
