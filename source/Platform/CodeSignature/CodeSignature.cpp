/*
 * Checks a file against a detached Ed25519 signature stored beside it, using libsodium.
 * isValidlySigned derives the signature path, picks the key and leaves the work to verify, where
 * each failed check returns false. The key is the built-in one unless setPublisherPublicKey has
 * stored another for the whole process.
 */
#include "Platform/CodeSignature/CodeSignature.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include "Base/Core/Log/QOVLog.h"

namespace {

// Public by nature: the matching secret key stays with the publisher.
const char kBuiltInPublicKeyHex[]
    = "46d9786a34df1e422c15b4c761fa79ad1ad8ca93ada9959792726f9bc136e93f";

QByteArray &overriddenKey()
{
    static QByteArray key;
    return key;
}

} // namespace

QByteArray CodeSignature::publisherPublicKey()
{
    if (!overriddenKey().isEmpty())
        return overriddenKey();
    return QByteArray::fromHex(kBuiltInPublicKeyHex);
}

bool CodeSignature::setPublisherPublicKey(const QByteArray &publicKey)
{
    // An empty key is accepted and brings the built-in one back; a key of the wrong length leaves
    // the current one in place.
    if (!publicKey.isEmpty() && publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    overriddenKey() = publicKey;
    return true;
}

QString CodeSignature::signaturePathFor(const QString &filePath)
{
    // The suffix follows the full name, so "setup.bin" gives "setup.bin.sig".
    return filePath + QStringLiteral(".sig");
}

bool CodeSignature::isValidlySigned(const QString &filePath)
{
    return verify(filePath, signaturePathFor(filePath), publisherPublicKey());
}

bool CodeSignature::verify(
    const QString &filePath, const QString &signaturePath, const QByteArray &publicKey)
{
    // libsodium takes the key as a bare pointer without a length, so the size is checked first.
    // sodium_init returns 1 when it has already run, which is no failure.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    QFile signatureFile(signaturePath);
    if (!QFileInfo(signaturePath).isFile() || signatureFile.size() != crypto_sign_BYTES
        || !signatureFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray signature = signatureFile.readAll();
    // Guards against a short read, after which the verification would read past the end of the
    // array.
    if (signature.size() != crypto_sign_BYTES)
        return false;

    QFile file(filePath);
    // The size is bounded before reading because the whole content is held in memory.
    if (!QFileInfo(filePath).isFile() || file.size() > kMaxSignedFileBytes
        || !file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "code signature: file cannot be read:" << filePath;
        return false;
    }
    // The whole file: Ed25519 signs the message itself, not a digest of it.
    const QByteArray content = file.readAll();
    if (content.size() != file.size())
        return false;
    const bool valid = crypto_sign_verify_detached(
                           reinterpret_cast<const unsigned char *>(signature.constData()),
                           reinterpret_cast<const unsigned char *>(content.constData()),
                           static_cast<unsigned long long>(content.size()),
                           reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
    if (!valid)
        QOV_LOG_WARN << "code signature: not signed by the publisher:" << filePath;
    return valid;
}
