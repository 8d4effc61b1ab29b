/*
 * Forwards each overload to the CryptoDigest function for its algorithm, after bringing the input
 * to a QByteArray. std::string goes through bytesOf with its bytes unchanged, while QString is
 * encoded as UTF-8 first. Equal text therefore gives equal digests across the overloads only when
 * the std::string or QByteArray already holds UTF-8: "é" is the bytes C3 A9 from a QString, but E9
 * in a Latin-1 string.
 */
#include "Base/Utils/Crypto/Digests.h"

#include "Base/Utils/Crypto/internal/CryptoDigest.h"

namespace {

// Passes the length explicitly, so zero bytes inside the string are hashed too instead of ending
// it.
QByteArray bytesOf(const std::string &data)
{
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

} // namespace

QByteArray md5Digest(const std::string &data)
{
    return CryptoDigest::md5(bytesOf(data));
}

QByteArray md5Digest(const QString &text)
{
    return CryptoDigest::md5(text.toUtf8());
}

QByteArray md5Digest(const QByteArray &data)
{
    return CryptoDigest::md5(data);
}

QByteArray sha256Digest(const std::string &data)
{
    return CryptoDigest::sha256(bytesOf(data));
}

QByteArray sha256Digest(const QString &text)
{
    return CryptoDigest::sha256(text.toUtf8());
}

QByteArray sha256Digest(const QByteArray &data)
{
    return CryptoDigest::sha256(data);
}

QByteArray blake2sSaltedDigest(const std::string &data)
{
    return CryptoDigest::blake2s256(bytesOf(data));
}

QByteArray blake2sSaltedDigest(const QString &text)
{
    return CryptoDigest::blake2s256(text.toUtf8());
}

QByteArray blake2sSaltedDigest(const QByteArray &data)
{
    return CryptoDigest::blake2s256(data);
}

QByteArray blake2bDigest(const std::string &data)
{
    return CryptoDigest::blake2b128(bytesOf(data));
}

QByteArray blake2bDigest(const QString &text)
{
    return CryptoDigest::blake2b128(text.toUtf8());
}

QByteArray blake2bDigest(const QByteArray &data)
{
    return CryptoDigest::blake2b128(data);
}
