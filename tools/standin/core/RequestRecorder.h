#pragma once

#include "core/HttpRequest.h"

#include <QJsonArray>
#include <QList>

namespace standin {

// Remembers the requests that reached the routes, in arrival order. Keeps the newest
// MaxEntries so a stand-in left running for hours does not grow without bound.
// Main thread only.
class RequestRecorder
{
public:
    static constexpr int MaxEntries = 10000;

    void record(const HttpRequest &request);
    QList<HttpRequest> requests() const { return m_requests; }
    void clear() { m_requests.clear(); }
    QJsonArray toJson() const;

private:
    QList<HttpRequest> m_requests;
};

} // namespace standin
