// The product API's proposed region.
//   GET /api/vx/user/region  "token" header of a signed-in account: {"region": "CN"};
//                            otherwise code 430
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

class RegionModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn(
            "GET", QStringLiteral("/api/vx/user/region"), [](const standin::HttpRequest &request) {
                if (!standin::ApiAccounts::shared().findSignedIn(
                        request.header("token"), QDateTime::currentDateTimeUtc()))
                    return standin::ApiEnvelope::loginExpired(request);
                return standin::ApiEnvelope::ok(
                    QJsonObject {{QStringLiteral("region"), QStringLiteral("CN")}});
            });
    }
};

} // namespace

STANDIN_REGISTER_MODULE(RegionModule)
