#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// AES in CBC and ECB mode, MD5 texts of strings and files, and the xxHash digests. Nothing
// throws or logs: failures show as empty results. Any thread.
class CryptoUtils
{
public:
    // Padding of the ECB operations; the CBC operations always use ISO.
    enum Padding {
        ZERO = 0, // zero bytes up to the block size; removal drops every trailing zero byte
        PKCS7 = 1, // N bytes of value N, 1 to 16
        ISO = 2, // ISO/IEC 7816-4: 0x80, then zero bytes
    };

    // A key or IV of another size gives an empty array; so does cipher text that is empty or
    // not a whole number of 16-byte blocks.
    static QByteArray aesEncryptCBC128(
        const QByteArray &data, const QByteArray &key16, const QByteArray &iv16);
    static QByteArray aesDecryptCBC128(
        const QByteArray &cipherText, const QByteArray &key16, const QByteArray &iv16);
    static QByteArray aesEncryptCBC256(
        const QByteArray &data, const QByteArray &key32, const QByteArray &iv16);
    static QByteArray aesDecryptCBC256(
        const QByteArray &cipherText, const QByteArray &key32, const QByteArray &iv16);
    static QByteArray aesEncryptECB128(
        const QByteArray &data, const QByteArray &key16, Padding padding);
    static QByteArray aesDecryptECB128(
        const QByteArray &cipherText, const QByteArray &key16, Padding padding);

    // 32 lower-case hexadecimal digits.
    static QString qtStringMd5(const QString &text); // of the UTF-8 bytes
    // A null string when the file cannot be opened for reading.
    static QString qtFileMd5(const QString &filePath);

    static quint64 xxHash64(const QByteArray &data, quint64 seed);
    static quint32 xxHash32(const QByteArray &data, quint32 seed);
};
