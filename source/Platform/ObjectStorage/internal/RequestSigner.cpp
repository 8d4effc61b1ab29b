#include "Platform/ObjectStorage/internal/RequestSigner.h"

#include <istream>
#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace AlibabaCloud::OSS::internal {

QByteArray RequestSigner::stringToSign(const QByteArray &method, const QByteArray &bucket,
    const QByteArray &key, const QByteArray &sha256Hex, const QByteArray &date,
    const QByteArray &securityToken)
{
    return method + "\n/" + bucket + '/' + key + '\n' + sha256Hex + '\n' + date + '\n'
        + securityToken;
}

QByteArray RequestSigner::hmacSha256Hex(const QByteArray &secret, const QByteArray &message)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (!HMAC(EVP_sha256(), secret.constData(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char *>(message.constData()),
            static_cast<size_t>(message.size()), mac, &macLength))
        return {};
    return QByteArray(reinterpret_cast<const char *>(mac), static_cast<qsizetype>(macLength))
        .toHex();
}

QByteArray RequestSigner::authorization(
    const QByteArray &accessKeyId, const QByteArray &signatureHex)
{
    return "QOV-HMAC-SHA256 Credential=" + accessKeyId + ",Signature=" + signatureHex;
}

std::optional<RequestSigner::Digest> RequestSigner::digestStream(std::istream &stream)
{
    if (!stream)
        return std::nullopt;
    stream.clear();
    stream.seekg(0, std::ios::beg);
    if (!stream)
        return std::nullopt;

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(
        EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;

    Digest digest;
    std::vector<char> buffer(64 * 1024);
    while (stream) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = stream.gcount();
        if (got > 0) {
            if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1)
                return std::nullopt;
            digest.size += got;
        }
    }
    if (stream.bad())
        return std::nullopt;

    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int hashLength = 0;
    if (EVP_DigestFinal_ex(context.get(), hash, &hashLength) != 1)
        return std::nullopt;
    digest.sha256Hex
        = QByteArray(reinterpret_cast<const char *>(hash), static_cast<qsizetype>(hashLength))
              .toHex();

    stream.clear();
    stream.seekg(0, std::ios::beg);
    if (!stream)
        return std::nullopt;
    return digest;
}

} // namespace AlibabaCloud::OSS::internal
