#include "core/RequestRecorder.h"

#include "core/HttpRequestParser.h"

namespace standin {

// With the default limit the newest request is always kept whole.
static_assert(RequestRecorder::DefaultLimitBytes
    > HttpRequestParser::MaxBodyBytes + HttpRequestParser::MaxHeadBytes);

RequestRecorder::RequestRecorder(qint64 limitBytes)
    : m_limitBytes(limitBytes)
{ }

qint64 RequestRecorder::sizeOf(const HttpRequest &request)
{
    qint64 size = request.body.size() + request.target.size();
    for (const HttpHeader &h : request.headers)
        size += h.first.size() + h.second.size();
    return size;
}

void RequestRecorder::record(const HttpRequest &request)
{
    const qint64 size = sizeOf(request);
    while (
        !m_requests.isEmpty() && (m_requests.size() >= MaxEntries || m_bytes + size > m_limitBytes))
        dropOldest();
    m_requests.append(request);
    m_bytes += size;
}

void RequestRecorder::clear()
{
    m_requests.clear();
    m_bytes = 0;
}

void RequestRecorder::dropOldest()
{
    m_bytes -= sizeOf(m_requests.first());
    m_requests.removeFirst();
}

QJsonArray RequestRecorder::toJson() const
{
    QJsonArray array;
    for (const HttpRequest &request : m_requests)
        array.append(request.toJson());
    return array;
}

} // namespace standin
