#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QIODevice;

// Reads of outside bytes under a cap. QIODevice::read(maxSize) allocates maxSize before it
// reads a byte, so a generous cap costs its whole size even for a tiny file; these allocate
// what the device holds. Any thread that owns the device.
class CappedRead
{
public:
    // At most maxBytes of the open device from its position on: first what it tells it holds
    // (the rest of a file, or what a socket or reply has buffered), then on in small steps for
    // a file that grows meanwhile or tells no size (a pipe, /proc). Nothing for maxBytes <= 0.
    static QByteArray readAtMost(QIODevice &device, qint64 maxBytes);

    // The rest of the open device when it holds no more than maxBytes; std::nullopt when it
    // holds more, found from its size before any read where it tells one, else after
    // reading no more than maxBytes + 1.
    static std::optional<QByteArray> readWhole(QIODevice &device, qint64 maxBytes);
};
