#include "Platform/ObjectStorage/internal/StreamDevice.h"

#include <istream>
#include <utility>

namespace AlibabaCloud::OSS::internal {

StreamDevice::StreamDevice(std::shared_ptr<std::istream> stream, qint64 size, QObject *parent)
    : QIODevice(parent)
    , m_stream(std::move(stream))
    , m_size(size)
{ }

bool StreamDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > m_size || !m_stream)
        return false;
    m_stream->clear();
    m_stream->seekg(static_cast<std::streamoff>(pos), std::ios::beg);
    if (!*m_stream)
        return false;
    return QIODevice::seek(pos);
}

bool StreamDevice::atEnd() const
{
    return pos() >= m_size;
}

qint64 StreamDevice::readData(char *data, qint64 maxSize)
{
    if (!m_stream)
        return -1;
    // The size was fixed by the digest; a file that grew since must not send more than the
    // Content-Length announced.
    const qint64 left = m_size - pos();
    const qint64 wanted = qMin(maxSize, left);
    if (wanted <= 0)
        return 0;
    m_stream->read(data, static_cast<std::streamsize>(wanted));
    const qint64 got = static_cast<qint64>(m_stream->gcount());
    if (got <= 0)
        return -1; // shrunk or unreadable: the upload fails rather than hangs
    m_handedOut += got;
    return got;
}

qint64 StreamDevice::writeData(const char *, qint64)
{
    return -1;
}

} // namespace AlibabaCloud::OSS::internal
