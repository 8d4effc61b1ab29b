#pragma once

#include "core/HttpReply.h"
#include "core/HttpRequest.h"

#include <QString>

namespace standin {

class RequestRecorder;
class RouteTable;

// The tests' remote control under "/__standin/": test routes, recorded requests, health.
// It is answered before any route, so no test route can hide it, and it is never recorded.
//   POST   /__standin/routes    add a route (JSON, see README.md), answers 201 {"id": n}
//   DELETE /__standin/routes    drop every test route
//   GET    /__standin/requests  {"requests": [...]}, bodies in base64
//   DELETE /__standin/requests  forget the recorded requests
//   GET    /__standin/health    {"status": "ok"}
// Main thread only.
class ControlApi
{
public:
    ControlApi(RouteTable &routes, RequestRecorder &recorder);

    // True when the request is for the control API; then *reply holds the answer.
    bool handle(const HttpRequest &request, HttpReply *reply);

    // Reads a route description; on failure returns false and says why.
    static bool parseRoute(const QByteArray &json, QByteArray *method, QString *pattern,
        HttpReply *reply, int *uses, QString *error);

private:
    HttpReply addRoute(const HttpRequest &request);

    RouteTable &m_routes;
    RequestRecorder &m_recorder;
};

} // namespace standin
