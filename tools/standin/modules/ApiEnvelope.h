#pragma once

#include "core/HttpReply.h"
#include "core/HttpRequest.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace standin {

// The product API's reply envelope, always with HTTP status 200:
//   {"code": 200, "timestamp": <ms>, "data": {...}} or {"code": n, "timestamp": <ms>, "error":
//   "..."}
// For every module that stands in for a route of the product's REST API. Main thread only.
class ApiEnvelope
{
public:
    static HttpReply ok(const QJsonObject &data);
    static HttpReply error(int code, const QString &message);
    // A message the program shows, given in Chinese: in the request's language
    // (ServerTexts).
    static HttpReply error(const HttpRequest &request, int code, const QString &message);
    // Code 430: the "token" header is missing, unknown or expired.
    static HttpReply loginExpired(const HttpRequest &request);
    // The request body when it is a JSON object; otherwise nothing, and *error holds the
    // envelope's code 400.
    static std::optional<QJsonObject> body(const HttpRequest &request, HttpReply *error);

    // The control routes of these modules answer outside the envelope, with the HTTP status
    // and {"error": "..."}.
    static HttpReply controlError(int status, const QString &message);
    // The control body when it is a JSON object with none but the allowed keys; otherwise
    // nothing, and *error holds the 400 reply.
    static std::optional<QJsonObject> controlBody(
        const HttpRequest &request, const QStringList &allowedKeys, HttpReply *error);
};

} // namespace standin
