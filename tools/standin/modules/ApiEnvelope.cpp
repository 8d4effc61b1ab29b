#include "modules/ApiEnvelope.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>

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

HttpReply ApiEnvelope::loginExpired()
{
    return error(430, QStringLiteral("登录已过期"));
}

HttpReply ApiEnvelope::controlError(int status, const QString &message)
{
    return HttpReply::json(status, QJsonDocument(QJsonObject {{QStringLiteral("error"), message}}));
}

std::optional<QJsonObject> ApiEnvelope::controlBody(
    const HttpRequest &request, const QStringList &allowedKeys, HttpReply *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = controlError(400, QStringLiteral("the body must be a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    for (const QString &key : object.keys()) {
        if (!allowedKeys.contains(key)) {
            *error = controlError(400, QStringLiteral("unknown key \"%1\"").arg(key));
            return std::nullopt;
        }
    }
    return object;
}

} // namespace standin
