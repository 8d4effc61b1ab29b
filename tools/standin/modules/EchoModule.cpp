// Answers any method on "/__standin/echo" (and below it) with the request as JSON, so a
// client can see exactly what it sent.
#include "core/ModuleRegistry.h"

#include <QJsonDocument>

namespace {

class EchoModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        const auto echo = [](const standin::HttpRequest &request) {
            return standin::HttpReply::json(200, QJsonDocument(request.toJson()));
        };
        routes.addBuiltIn("*", QStringLiteral("/__standin/echo"), echo);
        routes.addBuiltIn("*", QStringLiteral("/__standin/echo/*"), echo);
    }
};

} // namespace

STANDIN_REGISTER_MODULE(EchoModule)
