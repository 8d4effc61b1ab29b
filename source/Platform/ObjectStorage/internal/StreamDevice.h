#pragma once

#include <QIODevice>

#include <iosfwd>
#include <memory>

namespace AlibabaCloud::OSS::internal {

// A read-only, seekable QIODevice over a standard stream of known size, so that Qt network
// sends a body straight from it in pieces (a sequential device would be buffered whole).
// Thread of its user.
class StreamDevice : public QIODevice
{
public:
    StreamDevice(std::shared_ptr<std::istream> stream, qint64 size, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override;
    bool atEnd() const override;
    // Total bytes handed out so far, seeks back (resends) included.
    qint64 bytesHandedOut() const { return m_handedOut; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    std::shared_ptr<std::istream> m_stream;
    qint64 m_size = 0;
    qint64 m_handedOut = 0;
};

} // namespace AlibabaCloud::OSS::internal
