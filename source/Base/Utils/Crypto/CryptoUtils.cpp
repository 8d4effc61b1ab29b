#include "Base/Utils/Crypto/CryptoUtils.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <xxhash.h>

#include <memory>

#include "Base/Utils/Crypto/internal/CryptoDigest.h"

namespace {

constexpr int kBlockBytes = 16;
constexpr qint64 kFileChunkBytes = 10240;

QByteArray addPadding(const QByteArray &data, CryptoUtils::Padding padding)
{
    const qsizetype remainder = data.size() % kBlockBytes;
    QByteArray padded = data;
    switch (padding) {
    case CryptoUtils::ZERO:
        if (remainder != 0)
            padded.append(kBlockBytes - remainder, '\0');
        break;
    case CryptoUtils::PKCS7: {
        const int count = kBlockBytes - int(remainder); // a whole block when aligned
        padded.append(count, char(count));
        break;
    }
    case CryptoUtils::ISO:
        padded.append(char(0x80));
        padded.append(kBlockBytes - 1 - remainder, '\0');
        break;
    }
    return padded;
}

QByteArray removePadding(const QByteArray &data, CryptoUtils::Padding padding)
{
    switch (padding) {
    case CryptoUtils::ZERO: {
        qsizetype end = data.size();
        while (end > 0 && data.at(end - 1) == '\0')
            --end;
        return data.left(end);
    }
    case CryptoUtils::PKCS7: {
        if (data.isEmpty())
            return data;
        // A count the padding could not have written leaves the data whole rather than
        // cutting into it or past its start.
        const int count = static_cast<unsigned char>(data.back());
        if (count < 1 || count > kBlockBytes || count > data.size())
            return data;
        return data.left(data.size() - count);
    }
    case CryptoUtils::ISO: {
        qsizetype last = data.size() - 1;
        while (last >= 0 && data.at(last) == '\0')
            --last;
        if (last >= 0 && static_cast<unsigned char>(data.at(last)) == 0x80)
            return data.left(last);
        return data; // unpadded data reads back whole
    }
    }
    return data;
}

// Runs whole blocks through the cipher with the library's padding off; the padding rules
// above are ours.
QByteArray runCipher(const EVP_CIPHER *cipher, bool encrypt, const QByteArray &blocks,
    const QByteArray &key, const QByteArray &iv)
{
    if (blocks.isEmpty() || blocks.size() % kBlockBytes != 0
        || key.size() != EVP_CIPHER_get_key_length(cipher)
        || iv.size() != EVP_CIPHER_get_iv_length(cipher))
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes
        = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char *>(iv.constData());
    if (!EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, ivBytes, encrypt ? 1 : 0)
        || !EVP_CIPHER_CTX_set_padding(ctx.get(), 0))
        return {};
    QByteArray out(blocks.size() + kBlockBytes, Qt::Uninitialized);
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int finalWritten = 0;
    if (!EVP_CipherUpdate(ctx.get(), outBytes, &written,
            reinterpret_cast<const unsigned char *>(blocks.constData()), int(blocks.size()))
        || !EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalWritten))
        return {};
    out.truncate(written + finalWritten);
    return out;
}

QByteArray encryptPadded(const EVP_CIPHER *cipher, const QByteArray &data, const QByteArray &key,
    const QByteArray &iv, CryptoUtils::Padding padding)
{
    // Checked first so that a bad key never costs a copy of the data.
    if (key.size() != EVP_CIPHER_get_key_length(cipher)
        || iv.size() != EVP_CIPHER_get_iv_length(cipher))
        return {};
    return runCipher(cipher, true, addPadding(data, padding), key, iv);
}

QByteArray decryptPadded(const EVP_CIPHER *cipher, const QByteArray &cipherText,
    const QByteArray &key, const QByteArray &iv, CryptoUtils::Padding padding)
{
    const QByteArray plain = runCipher(cipher, false, cipherText, key, iv);
    return plain.isEmpty() ? plain : removePadding(plain, padding);
}

bool isKnownPadding(CryptoUtils::Padding padding)
{
    return padding == CryptoUtils::ZERO || padding == CryptoUtils::PKCS7
        || padding == CryptoUtils::ISO;
}

} // namespace

QByteArray CryptoUtils::aesEncryptCBC128(
    const QByteArray &data, const QByteArray &key16, const QByteArray &iv16)
{
    return encryptPadded(EVP_aes_128_cbc(), data, key16, iv16, ISO);
}

QByteArray CryptoUtils::aesDecryptCBC128(
    const QByteArray &cipherText, const QByteArray &key16, const QByteArray &iv16)
{
    return decryptPadded(EVP_aes_128_cbc(), cipherText, key16, iv16, ISO);
}

QByteArray CryptoUtils::aesEncryptCBC256(
    const QByteArray &data, const QByteArray &key32, const QByteArray &iv16)
{
    return encryptPadded(EVP_aes_256_cbc(), data, key32, iv16, ISO);
}

QByteArray CryptoUtils::aesDecryptCBC256(
    const QByteArray &cipherText, const QByteArray &key32, const QByteArray &iv16)
{
    return decryptPadded(EVP_aes_256_cbc(), cipherText, key32, iv16, ISO);
}

QByteArray CryptoUtils::aesEncryptECB128(
    const QByteArray &data, const QByteArray &key16, Padding padding)
{
    if (!isKnownPadding(padding))
        return {};
    return encryptPadded(EVP_aes_128_ecb(), data, key16, QByteArray(), padding);
}

QByteArray CryptoUtils::aesDecryptECB128(
    const QByteArray &cipherText, const QByteArray &key16, Padding padding)
{
    if (!isKnownPadding(padding))
        return {};
    return decryptPadded(EVP_aes_128_ecb(), cipherText, key16, QByteArray(), padding);
}

QString CryptoUtils::qtStringMd5(const QString &text)
{
    return QString::fromLatin1(CryptoDigest::md5(text.toUtf8()).toHex());
}

QString CryptoUtils::qtFileMd5(const QString &filePath)
{
    if (filePath.isEmpty())
        return QString();
    const qint64 size = QFileInfo(filePath).size();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(CryptoDigest::md5(file, size, kFileChunkBytes).toHex());
}

quint64 CryptoUtils::xxHash64(const QByteArray &data, quint64 seed)
{
    return XXH64(data.constData(), size_t(data.size()), seed);
}

quint32 CryptoUtils::xxHash32(const QByteArray &data, quint32 seed)
{
    return XXH32(data.constData(), size_t(data.size()), seed);
}
