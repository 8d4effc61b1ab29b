#pragma once

#include "core/HttpRequest.h"

#include <QJsonArray>
#include <QList>

namespace standin {

// Remembers the requests that reached the routes, in arrival order. Keeps the newest
// MaxEntries and no more than the byte limit, dropping the oldest first, so a stand-in
// left running for hours or fed large uploads does not grow without bound. A single
// request larger than the whole limit is still kept, alone. Main thread only.
class RequestRecorder
{
public:
    static constexpr int MaxEntries = 10000;
    static constexpr qint64 DefaultLimitBytes = 128LL * 1024 * 1024;

    explicit RequestRecorder(qint64 limitBytes = DefaultLimitBytes);

    // Before the first request.
    void setLimitBytes(qint64 limitBytes) { m_limitBytes = limitBytes; }
    // What one request counts against the limit: body, target and headers.
    static qint64 sizeOf(const HttpRequest &request);

    void record(const HttpRequest &request);
    QList<HttpRequest> requests() const { return m_requests; }
    void clear();
    QJsonArray toJson() const;

private:
    void dropOldest();

    QList<HttpRequest> m_requests;
    qint64 m_bytes = 0;
    qint64 m_limitBytes = 0;
};

} // namespace standin
