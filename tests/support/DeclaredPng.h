#pragma once

// PNG files whose header declares any size while they hold a few bytes: what a hostile
// server needs to promise gigabytes of pixels.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QtGlobal>

namespace qovtest {

namespace pngdetail {

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData((type + data).constData(), int(type.size() + data.size()));
    out << crc32(type + data);
    return chunk;
}

} // namespace pngdetail

// A grey 1-bit PNG whose header declares width x height, with only the first rows of its
// (all-zero) pixels: it never decodes whole.
inline QByteArray declaredPng(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << width << height << quint8(1) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    const qsizetype rowBytes = (width + 7) / 8 + 1;
    const QByteArray rows = qCompress(QByteArray(rowBytes * 4, '\0')).mid(4); // zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngdetail::chunk("IHDR", header)
        + pngdetail::chunk("IDAT", rows) + pngdetail::chunk("IEND", QByteArray());
}

} // namespace qovtest
