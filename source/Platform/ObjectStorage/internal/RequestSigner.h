#pragma once

#include <QByteArray>

#include <iosfwd>
#include <optional>

namespace AlibabaCloud::OSS::internal {

// The request signature of the storage server:
//   Authorization: QOV-HMAC-SHA256 Credential=<key id>,Signature=<hex>
// with HMAC-SHA256 keyed by the secret over "PUT\n/<bucket>/<key>\n<sha256>\n<date>\n<token>".
// Any thread.
class RequestSigner
{
public:
    static QByteArray stringToSign(const QByteArray &method, const QByteArray &bucket,
        const QByteArray &key, const QByteArray &sha256Hex, const QByteArray &date,
        const QByteArray &securityToken);
    // Lower-case hex; empty on failure.
    static QByteArray hmacSha256Hex(const QByteArray &secret, const QByteArray &message);
    static QByteArray authorization(const QByteArray &accessKeyId, const QByteArray &signatureHex);
    // SHA-256 (lower-case hex) and size of the stream from its start to its end, read in
    // pieces; the stream is left at its start. Nothing for an unreadable stream.
    struct Digest
    {
        QByteArray sha256Hex;
        qint64 size = 0;
    };
    static std::optional<Digest> digestStream(std::istream &stream);
};

} // namespace AlibabaCloud::OSS::internal
