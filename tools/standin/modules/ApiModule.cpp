// The product's REST API: the login-token route and the account store behind it.
//   GET /api/vx/auth/token   "token" header known: {"auth": {"token", "expiration"}} with a
//                            new token valid for a week; otherwise code 430
// Control routes (the run's token in X-Standin-Token):
//   POST   /__standin/api/accounts  {"uid": n, "expiresInSecs": s (default a week)} signs
//                                   the uid in: 201 {"uid", "token", "expiration"}
//   DELETE /__standin/api/accounts  forgets every account
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kWeekSecs = 7 * 24 * 3600;
// Far enough for any test, near enough that the expiry text stays a plain year.
constexpr qint64 kMaxExpiresInSecs = 10LL * 365 * 24 * 3600;

QJsonObject accountJson(const standin::ApiAccounts::Account &account)
{
    return QJsonObject {{QStringLiteral("uid"), account.uid},
        {QStringLiteral("token"), QString::fromLatin1(account.token)},
        {QStringLiteral("expiration"), standin::ApiAccounts::serverTimeText(account.expiration)}};
}

standin::HttpReply signIn(const standin::HttpRequest &request)
{
    standin::HttpReply error;
    const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(
        request, {QStringLiteral("uid"), QStringLiteral("expiresInSecs")}, &error);
    if (!body)
        return error;
    const QJsonObject &object = *body;
    const QJsonValue uid = object.value(QStringLiteral("uid"));
    if (!uid.isDouble() || uid.toDouble() < 1 || uid.toDouble() > 9007199254740991.0
        || uid.toDouble() != static_cast<double>(uid.toInteger()))
        return standin::ApiEnvelope::controlError(
            400, QStringLiteral("\"uid\" must be a whole number from 1"));
    qint64 expiresIn = kWeekSecs;
    if (object.contains(QStringLiteral("expiresInSecs"))) {
        const QJsonValue value = object.value(QStringLiteral("expiresInSecs"));
        const double seconds = value.toDouble(-1);
        if (!value.isDouble() || seconds < -kMaxExpiresInSecs || seconds > kMaxExpiresInSecs
            || seconds != static_cast<double>(static_cast<qint64>(seconds)))
            return standin::ApiEnvelope::controlError(400,
                QStringLiteral("\"expiresInSecs\" must be a whole number of at most %1 either way")
                    .arg(kMaxExpiresInSecs));
        expiresIn = static_cast<qint64>(seconds);
    }
    const standin::ApiAccounts::Account account = standin::ApiAccounts::shared().signIn(
        uid.toInteger(), QDateTime::currentDateTimeUtc().addSecs(expiresIn));
    return standin::HttpReply::json(201, QJsonDocument(accountJson(account)));
}

class ApiModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn(
            "GET", QStringLiteral("/api/vx/auth/token"), [](const standin::HttpRequest &request) {
                const auto account = standin::ApiAccounts::shared().refresh(
                    request.header("token"), QDateTime::currentDateTimeUtc().addSecs(kWeekSecs));
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                QJsonObject auth = accountJson(*account);
                auth.remove(QStringLiteral("uid"));
                return standin::ApiEnvelope::ok(QJsonObject {{QStringLiteral("auth"), auth}});
            });
        routes.addControl("POST", QStringLiteral("/__standin/api/accounts"), signIn);
        routes.addControl(
            "DELETE", QStringLiteral("/__standin/api/accounts"), [](const standin::HttpRequest &) {
                standin::ApiAccounts::shared().clear();
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("cleared"), true}}));
            });
    }
};

} // namespace

STANDIN_REGISTER_MODULE(ApiModule)
