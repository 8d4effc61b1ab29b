/*
 * Reads in two stages: one request sized by what the device reports, then fixed steps until the
 * cap is reached or a read brings nothing. The whole-or-nothing read builds on this by asking for
 * one byte too many.
 */
#include "Base/Core/File/CappedRead.h"

#include <QIODevice>

#include <limits>

namespace {

// On the stack: the steps after the told size allocate only what they bring.
constexpr qint64 kStepBytes = 8 * 1024;

qint64 toldRemaining(QIODevice &device)
{
    return device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
}

} // namespace

QByteArray CappedRead::readAtMost(QIODevice &device, qint64 maxBytes)
{
    QByteArray bytes;
    if (maxBytes <= 0 || !device.isReadable())
        return bytes;
    const qint64 told = toldRemaining(device);
    if (told > 0)
        bytes = device.read(qMin(told, maxBytes));
    char step[kStepBytes];
    while (bytes.size() < maxBytes) {
        const qint64 got = device.read(step, qMin(kStepBytes, maxBytes - bytes.size()));
        // The end, an error and a device with no data right now all stop the loop; the caller gets
        // what came so far.
        if (got <= 0)
            break;
        bytes.append(step, qsizetype(got));
    }
    return bytes;
}

std::optional<QByteArray> CappedRead::readWhole(QIODevice &device, qint64 maxBytes)
{
    if (maxBytes < 0 || (!device.isSequential() && toldRemaining(device) > maxBytes))
        return std::nullopt;
    // With a cap of 10, getting 11 bytes proves an overrun and 10 a full fit. The largest cap
    // stays as it is, since adding 1 would overflow.
    const qint64 probe = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
    QByteArray bytes = readAtMost(device, probe);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}
