/*
 * Writes and reads the JSON envelope around compressed and, in versions 1 and 2, enciphered
 * content. Writing computes the tag over the original content, compresses, enciphers and then
 * encodes as base64; reading undoes these steps in reverse and can check the tag only at the end,
 * once the content is back. The salt field carries the tag and, in version 2, also the seed from
 * which the reader derives the same key and IV. pack and unpack are the same two paths with the
 * version fixed for writing only. No state is kept between calls.
 */
#include "Base/Utils/Crypto/FileCrypto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator64>
#include <QSysInfo>

#include <stdexcept>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Base/Utils/Crypto/internal/CryptoDigest.h"
#include "Base/Utils/Zstd/ZstdUtils.h"

namespace {

constexpr int kVersion1 = 1;
constexpr int kVersion2 = 2;
constexpr int kVersionPlain = 1000;

bool isSupportedVersion(int version)
{
    return version == kVersion1 || version == kVersion2 || version == kVersionPlain;
}

// Goes into each envelope for information only: the reader never looks at this field, so its
// contents can change without affecting stored files.
QJsonObject debugInfo()
{
    QJsonObject info;
    info.insert(QStringLiteral("os"), QSysInfo::productType());
    info.insert(QStringLiteral("platform"), QStringLiteral("pc"));
    info.insert(QStringLiteral("version"), QSysInfo::productVersion());
    return info;
}

// The reader's log lines name the operation "decrypt", so the work happens in a function of
// that name.
namespace reader {

FileCrypto::DecryptResult decrypt(const QByteArray &text)
{
    using Status = FileCrypto::DecryptStatus;

    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject()) {
        QOV_LOG_WARN << "File contains invalid json data.";
        return {Status::InvalidJson, {}};
    }
    const QJsonObject object = document.object();

    // A missing or non-numeric version becomes 0, which is not supported, so it is refused just
    // below.
    const int version = object.value(QStringLiteral("version")).toInt(0);
    if (!isSupportedVersion(version)) {
        QOV_LOG_WARN << QStringLiteral(
            "File uses cry*p*to method version %1, which is not supported.")
                            .arg(version);
        return {Status::UnsupportedVersion, {}};
    }

    const QString content = object.value(QStringLiteral("content")).toString();
    if (content.isEmpty()) {
        QOV_LOG_WARN << "File contains empty content field.";
        return {Status::EmptyContent, {}};
    }

    // Version 2 stores "<tag>*<seed in hex>": with seed 255 the salt is the 32 tag digits followed
    // by "*ff", and the reader splits it at the star into the tag and 255. Version 1000 compares
    // the whole salt with the tag.
    const QString salt = object.value(QStringLiteral("salt")).toString();
    const qsizetype star = salt.indexOf(QLatin1Char('*'));
    QString expectedTag = salt;
    CryptoKeyManagerImpl::KeyAndIv keyAndIv;
    if (version == kVersion2) {
        expectedTag = star < 0 ? salt : salt.left(star);
        // A missing or unreadable seed becomes 0. The key derived from it then normally fails to
        // decipher the content, and the failure shows in the later steps.
        const quint64 seed = star < 0 ? 0 : salt.mid(star + 1).toULongLong(nullptr, 16);
        keyAndIv = CryptoKeyManagerImpl::keyAndIvVersion2(seed);
    } else if (version == kVersion1) {
        expectedTag = star < 0 ? salt : salt.left(star);
        keyAndIv = CryptoKeyManagerImpl::keyAndIvVersion1();
    }

    // Lenient: characters outside the alphabet are skipped.
    QByteArray bytes = QByteArray::fromBase64(content.toLatin1(), QByteArray::Base64Encoding);
    if (version != kVersionPlain) {
        // Cipher text that is not whole blocks deciphers to nothing, which then fails to
        // decompress below.
        bytes = CryptoUtils::aesDecryptCBC256(bytes, keyAndIv.key, keyAndIv.iv);
    }
    const QByteArray decompressed = ZstdUtils::zstdDecompress(bytes, ZstdUtils::None);
    // Null marks a failed decompression, whereas an empty but non-null array is valid empty
    // content; testing isEmpty here would report an empty file as undecodable.
    const bool decoded = !decompressed.isNull();

    // A null result has the same tag as empty content, so a matching tag alone does not prove
    // success; decoded settles the status.
    if (FileCrypto::integrityTag(decompressed) == expectedTag)
        return {decoded ? Status::Ok : Status::Undecodable, decompressed};

    // Version 1000 is tolerant: a differing tag only warns and the content is still returned, so
    // that a project edited by hand can be opened. Versions 1 and 2 return nothing in that case.
    if (version == kVersionPlain) {
        QOV_LOG_WARN << "This file has been modified by unau*thor*ized source, by which means it "
                        "may contain invalid data. It will still be opened, but it may trigger "
                        "bug or undefined behaviors in program. If any user encountered bug with "
                        "this log, just warn them with don't modify project manually!";
        return {decoded ? Status::Modified : Status::Undecodable, decompressed};
    }
    QOV_LOG_CRITICAL << "This file has been modified by unau*thor*ized source.";
    return {decoded ? Status::Unauthorized : Status::Undecodable, {}};
}

} // namespace reader

} // namespace

// Each early return gives an empty array, so a failed step never ends up inside an envelope that
// looks complete.
QByteArray FileCrypto::encrypt(const QByteArray &content, int version, quint64 seed)
{
    if (!isSupportedVersion(version))
        throw std::invalid_argument("c/r/y/p/t/o/Version not supported");

    const QByteArray frame = ZstdUtils::zstdCompress(content, ZstdUtils::None);
    if (frame.isEmpty())
        return {};
    // Taken over the content, not the frame, because the reader compares it after decompression.
    // The tag thus does not depend on how zstd compressed the data.
    QString salt = integrityTag(content);

    QByteArray stored = frame;
    if (version == kVersion1) {
        const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::keyAndIvVersion1();
        stored = CryptoUtils::aesEncryptCBC256(frame, k.key, k.iv);
    } else if (version == kVersion2) {
        if (seed == 0)
            seed = QRandomGenerator64::global()->generate64();
        const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::keyAndIvVersion2(seed);
        stored = CryptoUtils::aesEncryptCBC256(frame, k.key, k.iv);
        // The seed has to travel with the envelope: when it was drawn at random, this is the only
        // record from which the key can be derived again.
        salt += QLatin1Char('*') + QString::number(seed, 16);
    }
    if (stored.isEmpty())
        return {};

    // QJsonObject keeps its keys sorted, which gives the stored order.
    QJsonObject object;
    object.insert(QStringLiteral("compressMethod"), QStringLiteral("zstd"));
    object.insert(QStringLiteral("content"), QString::fromLatin1(stored.toBase64()));
    object.insert(QStringLiteral("debugInfo"), debugInfo());
    object.insert(QStringLiteral("salt"), salt);
    object.insert(QStringLiteral("version"), version);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray FileCrypto::decrypt(const QByteArray &envelope)
{
    return decryptWithStatus(envelope).content;
}

FileCrypto::DecryptResult FileCrypto::decryptWithStatus(const QByteArray &text)
{
    return reader::decrypt(text);
}

QByteArray FileCrypto::pack(const QByteArray &content)
{
    return encrypt(content, kVersionPlain, 0);
}

// Accepts every supported version, not only what pack writes, since the version is read from the
// envelope.
QByteArray FileCrypto::unpack(const QByteArray &envelope)
{
    return decrypt(envelope);
}

// Writer and reader both call this, so any change to the digest, the mask or the hexadecimal form
// makes existing version 1 and 2 files unreadable and existing version 1000 files report Modified.
// Digest bytes beyond the end of the mask, if it is shorter, stay as they are.
QString FileCrypto::integrityTag(const QByteArray &content)
{
    QByteArray masked = CryptoDigest::blake2b128(content);
    const QByteArray mask = CryptoKeyManagerImpl::CRYPTO_TAG_MASK();
    for (qsizetype i = 0; i < masked.size() && i < mask.size(); ++i)
        masked[i] = char(masked.at(i) ^ mask.at(i));
    return QString::fromLatin1(CryptoDigest::md5(masked).toHex());
}
