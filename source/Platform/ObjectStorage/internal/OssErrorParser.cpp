#include "Platform/ObjectStorage/internal/OssErrorParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace AlibabaCloud::OSS::internal {

OssError OssErrorParser::parse(int httpStatus, const QByteArray &body)
{
    const OssError fallback(
        "ServerError", "HTTP status " + std::to_string(httpStatus), std::string());
    if (body.isEmpty() || body.size() > kMaxBodyBytes)
        return fallback;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fallback;
    const QJsonObject object = document.object();
    const QJsonValue code = object.value(QStringLiteral("code"));
    const QJsonValue message = object.value(QStringLiteral("message"));
    const QJsonValue requestId = object.value(QStringLiteral("requestId"));
    if (!code.isString() || code.toString().isEmpty())
        return fallback;
    for (const QJsonValue &value : {code, message, requestId}) {
        if (!value.isUndefined() && !value.isString())
            return fallback;
        if (value.toString().size() > kMaxFieldChars)
            return fallback;
    }
    return OssError(code.toString().toStdString(), message.toString().toStdString(),
        requestId.toString().toStdString());
}

} // namespace AlibabaCloud::OSS::internal
