#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The file envelope: content compressed with zstd, enciphered in versions 1 and 2, stored
// as base64 in a compact JSON object together with an integrity tag over the content.
// Project files are written in version 1000, the voice-mix library in version 2; every
// version is read. No state. Any thread.
class FileCrypto
{
public:
    enum class DecryptStatus {
        Ok, // the content as written
        Modified, // version 1000 with a tag that differs: content returned, may be invalid
        InvalidJson, // not a JSON object
        UnsupportedVersion, // "version" not 1, 2 or 1000
        EmptyContent, // "content" empty or missing
        Undecodable, // "content" does not decipher or decompress
        Unauthorized, // version 1 or 2 with a tag that differs: nothing returned
    };

    struct DecryptResult
    {
        DecryptStatus status = DecryptStatus::Ok;
        QByteArray content; // what decrypt returns for this envelope
        // True when content holds what was read (Ok or Modified); false for a failed read,
        // which decrypt cannot tell from empty content.
        bool isRead() const
        {
            return status == DecryptStatus::Ok || status == DecryptStatus::Modified;
        }
    };

    // The envelope as UTF-8 JSON. version: 1, 2 or 1000; anything else throws
    // std::invalid_argument("c/r/y/p/t/o/Version not supported") before any work. seed: used
    // by version 2 only; 0 draws a random one. An empty array when the content cannot be
    // compressed (logged by the zstd operation), so that a caller never stores an envelope
    // that cannot be read.
    static QByteArray encrypt(const QByteArray &content, int version, quint64 seed);
    // The content, or an empty array when the envelope cannot be used (logged). Never throws.
    static QByteArray decrypt(const QByteArray &envelope);
    // As decrypt, same log lines, and says whether the read failed.
    static DecryptResult decryptWithStatus(const QByteArray &envelope);

    // encrypt in version 1000 (compressed only), and its reader.
    static QByteArray pack(const QByteArray &content);
    static QByteArray unpack(const QByteArray &envelope);

    // 32 lower-case hexadecimal digits: MD5 of (BLAKE2b-128 of the content XOR the tag mask).
    static QString integrityTag(const QByteArray &content);
};
