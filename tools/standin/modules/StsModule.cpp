// Temporary object-storage credentials of the product's REST API.
//   GET /api/vx/oss/sts   "token" header of a signed-in, unexpired account:
//                         {"sts_token": {"access_key", "access_Secret", "security_token",
//                         "endpoint", "bucket", "expiration"}}; otherwise code 430
// The endpoint is what control set, else the stand-in's TLS listener (the port a TLS request
// came in on, else --tls-port), else the plain listener the request came in on (plain http
// to loopback passes the program's network rule).
// Control routes (the run's token in X-Standin-Token):
//   POST /__standin/sts/config  {"lifetimeSecs": s (default 3600; 0 or less: already
//                               expired), "endpoint": "https://..."}: 200 with the settings
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"
#include "modules/StsCredentials.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kDefaultLifetimeSecs = 3600;
constexpr qint64 kMaxLifetimeSecs = 10LL * 365 * 24 * 3600;

class StsModule : public standin::RouteModule
{
public:
    void configure(const standin::StandinOptions &options) override
    {
        if (options.tlsEnabled && options.tlsPort != 0)
            m_tlsEndpoint = QStringLiteral("https://127.0.0.1:%1").arg(options.tlsPort);
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/oss/sts"),
            [this](const standin::HttpRequest &request) { return issue(request); });
        routes.addControl("POST", QStringLiteral("/__standin/sts/config"),
            [this](const standin::HttpRequest &request) { return setConfig(request); });
    }

private:
    standin::HttpReply issue(const standin::HttpRequest &request)
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto account
            = standin::ApiAccounts::shared().findSignedIn(request.header("token"), now);
        if (!account)
            return standin::ApiEnvelope::loginExpired(request);
        QString endpoint = m_endpoint;
        if (endpoint.isEmpty() && request.tls)
            endpoint = QStringLiteral("https://127.0.0.1:%1").arg(request.localPort);
        if (endpoint.isEmpty())
            endpoint = m_tlsEndpoint;
        if (endpoint.isEmpty())
            endpoint = QStringLiteral("http://127.0.0.1:%1").arg(request.localPort);
        const auto credential
            = standin::StsCredentials::shared().issue(account->uid, now.addSecs(m_lifetimeSecs));
        const QJsonObject sts {
            {QStringLiteral("access_key"), QString::fromLatin1(credential.accessKey)},
            {QStringLiteral("access_Secret"), QString::fromLatin1(credential.secret)},
            {QStringLiteral("security_token"), QString::fromLatin1(credential.securityToken)},
            {QStringLiteral("endpoint"), endpoint},
            {QStringLiteral("bucket"), standin::StsCredentials::bucket()},
            {QStringLiteral("expiration"),
                standin::ApiAccounts::serverTimeText(credential.expiration)},
        };
        return standin::ApiEnvelope::ok(QJsonObject {{QStringLiteral("sts_token"), sts}});
    }

    standin::HttpReply setConfig(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(
            request, {QStringLiteral("lifetimeSecs"), QStringLiteral("endpoint")}, &error);
        if (!body)
            return error;
        const QJsonObject &object = *body;
        qint64 lifetime = m_lifetimeSecs;
        if (object.contains(QStringLiteral("lifetimeSecs"))) {
            const QJsonValue value = object.value(QStringLiteral("lifetimeSecs"));
            const double seconds = value.toDouble(0.5);
            if (!value.isDouble() || seconds < -kMaxLifetimeSecs || seconds > kMaxLifetimeSecs
                || seconds != static_cast<double>(static_cast<qint64>(seconds)))
                return standin::ApiEnvelope::controlError(400,
                    QStringLiteral(
                        "\"lifetimeSecs\" must be a whole number of at most %1 either way")
                        .arg(kMaxLifetimeSecs));
            lifetime = static_cast<qint64>(seconds);
        }
        QString endpoint = m_endpoint;
        if (object.contains(QStringLiteral("endpoint"))) {
            const QJsonValue value = object.value(QStringLiteral("endpoint"));
            if (!value.isString() || value.toString().isEmpty())
                return standin::ApiEnvelope::controlError(
                    400, QStringLiteral("\"endpoint\" must be a non-empty text"));
            endpoint = value.toString();
        }
        m_lifetimeSecs = lifetime;
        m_endpoint = endpoint;
        return standin::HttpReply::json(200,
            QJsonDocument(QJsonObject {{QStringLiteral("lifetimeSecs"), m_lifetimeSecs},
                {QStringLiteral("endpoint"), m_endpoint}}));
    }

    qint64 m_lifetimeSecs = kDefaultLifetimeSecs;
    QString m_endpoint; // set by control
    QString m_tlsEndpoint;
};

} // namespace

STANDIN_REGISTER_MODULE(StsModule)
