#pragma once

#include "core/HttpReply.h"
#include "core/HttpRequest.h"

#include <QString>

namespace standin {

class RequestRecorder;
class RouteTable;

// The tests' remote control under "/__standin/": test routes, recorded requests, health.
// It is answered before any route, so no test route can hide it, and it is never recorded.
// Every call carries the run's token in TokenHeader; without it (or with another) the
// answer is 403, so other local users can neither read recorded requests nor add routes.
//   POST   /__standin/routes    add a route (JSON, see README.md), answers 201 {"id": n}
//   DELETE /__standin/routes    drop every test route
//   GET    /__standin/requests  {"requests": [...]}, bodies in base64
//   DELETE /__standin/requests  forget the recorded requests
//   GET    /__standin/health    {"status": "ok"}
// and the modules' control routes (RouteTable::addControl) under "/__standin/<module>/".
// Main thread only.
class ControlApi
{
public:
    static constexpr const char *TokenHeader = "X-Standin-Token";

    ControlApi(RouteTable &routes, RequestRecorder &recorder);

    // Makes a fresh random token (hex) that callers must present from now on.
    void generateToken();
    QByteArray token() const { return m_token; }

    // True when the request is for the control API; then *reply holds the answer.
    bool handle(const HttpRequest &request, HttpReply *reply);

    // Reads a route description; on failure returns false and says why.
    static bool parseRoute(const QByteArray &json, QByteArray *method, QString *pattern,
        HttpReply *reply, int *uses, QString *error);

private:
    bool isAuthorized(const HttpRequest &request) const;
    HttpReply addRoute(const HttpRequest &request);

    RouteTable &m_routes;
    RequestRecorder &m_recorder;
    QByteArray m_token; // empty: every call is refused
};

} // namespace standin
