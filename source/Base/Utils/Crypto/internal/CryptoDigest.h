#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Raw digests (bytes, not hexadecimal) behind the key derivations, the envelope tag and the
// MD5 texts. A digest that the library cannot compute gives an empty array, which the
// callers' later steps refuse. Any thread.
class CryptoDigest
{
public:
    static QByteArray sha256(const QByteArray &data); // 32 bytes
    static QByteArray md5(const QByteArray &data); // 16 bytes
    static QByteArray blake2s256(const QByteArray &data); // 32 bytes
    // Unkeyed BLAKE2b with an output of 16 to 64 bytes (what libsodium offers); empty for any
    // other length.
    static QByteArray blake2b(const QByteArray &data, int outputBytes);
    static QByteArray blake2b128(const QByteArray &data); // 16 bytes

    // MD5 of at most byteCount bytes read from the device in chunks of chunkBytes, stopping
    // early when a read returns nothing.
    static QByteArray md5(QIODevice &device, qint64 byteCount, qint64 chunkBytes);
};
