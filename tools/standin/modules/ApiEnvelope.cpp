#include "modules/ApiEnvelope.h"

#include "modules/ServerTexts.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>

namespace standin {

namespace {

const QString kNotAnObject = QStringLiteral("the body must be a JSON object");

std::optional<QJsonObject> jsonObject(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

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

HttpReply ApiEnvelope::error(const HttpRequest &request, int code, const QString &message)
{
    return error(code, ServerTexts::text(message, request));
}

HttpReply ApiEnvelope::loginExpired(const HttpRequest &request)
{
    return error(request, 430, QStringLiteral("登录已过期"));
}

std::optional<QJsonObject> ApiEnvelope::body(const HttpRequest &request, HttpReply *error)
{
    std::optional<QJsonObject> object = jsonObject(request.body);
    if (!object)
        *error = ApiEnvelope::error(400, kNotAnObject);
    return object;
}

HttpReply ApiEnvelope::controlError(int status, const QString &message)
{
    return HttpReply::json(status, QJsonDocument(QJsonObject {{QStringLiteral("error"), message}}));
}

std::optional<QJsonObject> ApiEnvelope::controlBody(
    const HttpRequest &request, const QStringList &allowedKeys, HttpReply *error)
{
    const std::optional<QJsonObject> parsed = jsonObject(request.body);
    if (!parsed) {
        *error = controlError(400, kNotAnObject);
        return std::nullopt;
    }
    const QJsonObject &object = *parsed;
    for (const QString &key : object.keys()) {
        if (!allowedKeys.contains(key)) {
            *error = controlError(400, QStringLiteral("unknown key \"%1\"").arg(key));
            return std::nullopt;
        }
    }
    return object;
}

} // namespace standin
