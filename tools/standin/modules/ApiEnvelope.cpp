#include "modules/ApiEnvelope.h"

#include <QDateTime>
#include <QJsonDocument>

namespace standin {

HttpReply ApiEnvelope::ok(const QJsonObject &data)
{
    return HttpReply::json(200,
        QJsonDocument(QJsonObject {{QStringLiteral("code"), 200},
            {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
            {QStringLiteral("data"), data}}));
}

HttpReply ApiEnvelope::error(int code, const QString &message)
{
    return HttpReply::json(200,
        QJsonDocument(QJsonObject {{QStringLiteral("code"), code},
            {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
            {QStringLiteral("error"), message}}));
}

} // namespace standin
