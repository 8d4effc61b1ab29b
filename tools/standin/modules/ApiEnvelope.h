#pragma once

#include "core/HttpReply.h"

#include <QJsonObject>
#include <QString>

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
};

} // namespace standin
