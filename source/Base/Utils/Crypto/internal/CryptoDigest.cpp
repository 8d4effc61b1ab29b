/*
 * Computes raw digests with two libraries: OpenSSL for SHA-256, MD5 and BLAKE2s, and libsodium for
 * BLAKE2b, whose output length can be chosen. In-memory input is hashed in one call, while the
 * device overload of md5 feeds OpenSSL chunk by chunk so that a large file need not be held in
 * memory.
 */
#include "Base/Utils/Crypto/internal/CryptoDigest.h"

#include <QIODevice>

#include <openssl/evp.h>
#include <sodium.h>

#include <memory>

namespace {

// OpenSSL looks the algorithm up by name at run time, so a name that its loaded providers do not
// offer ends in the empty array and not in a build error.
QByteArray evpDigest(const char *name, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t outSize = 0;
    if (!EVP_Q_digest(nullptr, name, nullptr, data.constData(), size_t(data.size()), out, &outSize))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
}

} // namespace

QByteArray CryptoDigest::sha256(const QByteArray &data)
{
    return evpDigest("SHA256", data);
}

QByteArray CryptoDigest::md5(const QByteArray &data)
{
    return evpDigest("MD5", data);
}

QByteArray CryptoDigest::blake2s256(const QByteArray &data)
{
    return evpDigest("BLAKE2S256", data);
}

QByteArray CryptoDigest::blake2b(const QByteArray &data, int outputBytes)
{
    // sodium_init only picks the fastest implementation; it is thread-safe and idempotent.
    static const bool s_sodiumReady = sodium_init() >= 0;
    // The range is checked before the size_t cast below, where a negative length would turn into a
    // huge one.
    if (!s_sodiumReady || outputBytes < int(crypto_generichash_BYTES_MIN)
        || outputBytes > int(crypto_generichash_BYTES_MAX))
        return {};
    QByteArray out(outputBytes, Qt::Uninitialized);
    if (crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(outputBytes),
            reinterpret_cast<const unsigned char *>(data.constData()),
            static_cast<unsigned long long>(data.size()), nullptr, 0)
        != 0)
        return {};
    return out;
}

// BLAKE2b mixes the output length into its state, so this is not the first 16 bytes of a longer
// digest.
QByteArray CryptoDigest::blake2b128(const QByteArray &data)
{
    return blake2b(data, 16);
}

// Reads from the device's current position. With byteCount 10 and chunkBytes 4 the reads ask for
// 4, 4 and 2 bytes; a byteCount of 0 gives the MD5 of empty input.
QByteArray CryptoDigest::md5(QIODevice &device, qint64 byteCount, qint64 chunkBytes)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || !EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) || chunkBytes <= 0)
        return {};
    qint64 remaining = byteCount;
    while (remaining > 0) {
        const QByteArray chunk = device.read(qMin(remaining, chunkBytes));
        if (chunk.isEmpty())
            break;
        if (!EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(chunk.size())))
            return {};
        // Subtracts what was really read, since a device may return less than was asked for.
        remaining -= chunk.size();
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    if (!EVP_DigestFinal_ex(ctx.get(), out, &outSize))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
}
