// Stands in for the product API's sign-in options, which need no login:
//   GET /api/vx/auth/conf  {"google": {"is_show", "address"},
//                           "email": {"is_show", "password_reset_address"},
//                           "register": {"is_show", "address"}} in the API envelope.
// Every option is offered; its address points back at this server.
#include "core/ModuleRegistry.h"
#include "modules/ApiEnvelope.h"

#include <QJsonObject>

namespace {

class AuthConfModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn(
            "GET", QStringLiteral("/api/vx/auth/conf"), [](const standin::HttpRequest &request) {
                const QString origin
                    = QStringLiteral("%1://127.0.0.1:%2")
                          .arg(request.tls ? QStringLiteral("https") : QStringLiteral("http"))
                          .arg(request.localPort);
                return standin::ApiEnvelope::ok(QJsonObject {
                    {QStringLiteral("google"),
                        QJsonObject {{QStringLiteral("is_show"), true},
                            {QStringLiteral("address"), origin + QStringLiteral("/login/google")}}},
                    {QStringLiteral("email"),
                        QJsonObject {{QStringLiteral("is_show"), true},
                            {QStringLiteral("password_reset_address"),
                                origin + QStringLiteral("/login/email/reset")}}},
                    {QStringLiteral("register"),
                        QJsonObject {{QStringLiteral("is_show"), true},
                            {QStringLiteral("address"),
                                origin + QStringLiteral("/login/register")}}},
                });
            });
    }
};

} // namespace

STANDIN_REGISTER_MODULE(AuthConfModule)
