// The analytics sink: "POST /sa?token=...&project=..." with a JSON array of records. It
// checks the shape the client sends and acknowledges the batch; tests read the batches
// back from the recorded requests.
#include "core/ModuleRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrlQuery>

namespace {

standin::HttpReply sinkError(int status, const QString &message)
{
    return standin::HttpReply::json(
        status, QJsonDocument(QJsonObject {{QStringLiteral("error"), message}}));
}

class AnalyticsSinkModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("POST", QStringLiteral("/sa"), [](const standin::HttpRequest &request) {
            const QUrlQuery query(request.query);
            if (query.queryItemValue(QStringLiteral("token")).isEmpty()
                || query.queryItemValue(QStringLiteral("project")).isEmpty())
                return sinkError(401, QStringLiteral("token and project are required"));

            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
            if (parseError.error != QJsonParseError::NoError || !document.isArray())
                return sinkError(400, QStringLiteral("the body is not a JSON array"));
            const QJsonArray records = document.array();
            for (const QJsonValue &record : records) {
                if (!record.isObject() || !record[QStringLiteral("type")].isString())
                    return sinkError(400, QStringLiteral("every record needs a type"));
            }
            return standin::HttpReply::json(200,
                QJsonDocument(QJsonObject {{QStringLiteral("code"), 0},
                    {QStringLiteral("accepted"), static_cast<int>(records.size())}}));
        });
    }
};

} // namespace

STANDIN_REGISTER_MODULE(AnalyticsSinkModule)
