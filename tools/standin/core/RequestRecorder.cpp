#include "core/RequestRecorder.h"

namespace standin {

void RequestRecorder::record(const HttpRequest &request)
{
    if (m_requests.size() >= MaxEntries)
        m_requests.removeFirst();
    m_requests.append(request);
}

QJsonArray RequestRecorder::toJson() const
{
    QJsonArray array;
    for (const HttpRequest &request : m_requests)
        array.append(request.toJson());
    return array;
}

} // namespace standin
