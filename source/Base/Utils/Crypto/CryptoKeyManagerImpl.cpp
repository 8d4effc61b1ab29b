#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"

#include <mutex>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Crypto/internal/CryptoDigest.h"
#include "Component/DataManagement/FileManager.h"

namespace {

// Built-in key material. NEVER change these values: envelopes and log files written with
// them could no longer be read (versions 1 and 2, log segments) or would raise the
// tampering warning (version 1000). To use other values, override them in "crypto_ini".
constexpr quint64 kBuiltInKeyVersion1 = 0x69e74aaa0d400942ULL;
constexpr quint64 kBuiltInIvVersion1 = 0x0b9c746ab6297c31ULL;
constexpr quint64 kBuiltInKeyVersion2 = 0x2fafa938e6d3f245ULL;
constexpr quint64 kBuiltInIvOffsetVersion2 = 0x7a332d42be349d6aULL;
constexpr quint64 kBuiltInSegmentKeyVersion2 = 0xfa35d130bc6617b6ULL;
constexpr quint64 kBuiltInSegmentIvVersion2 = 0xa4fecd773246137cULL;
constexpr char kBuiltInTagMaskHex[] = "65bd2f7ccd817779d8918bda7841a8a0";
constexpr quint64 kBuiltInLibrarySeedVersion2 = 0x3a5e08c01b6f379cULL;

constexpr int kTagMaskBytes = 16;

constexpr char kIniFileName[] = "crypto_ini";
constexpr char kGroup[] = "crypto_group";

struct ActiveMaterial
{
    CryptoKeyManagerImpl::KeyMaterial material;
    // The fixed keys and IVs are derived once; version 2's IV depends on each file's seed.
    CryptoKeyManagerImpl::KeyAndIv version1;
    QByteArray keyVersion2;
    CryptoKeyManagerImpl::KeyAndIv segmentVersion2;
};

const ActiveMaterial &active()
{
    static std::once_flag s_once;
    static ActiveMaterial s_active;
    std::call_once(s_once, [] {
        const QString iniPath = PathHelper::appendComponent(
            FileManager::getUserDefaultsFolderPath(), QLatin1String(kIniFileName));
        s_active.material = CryptoKeyManagerImpl::readKeyMaterial(iniPath);
        const CryptoKeyManagerImpl::KeyMaterial &m = s_active.material;
        s_active.version1 = {CryptoDigest::sha256(CryptoKeyManagerImpl::decimalText(m.keyVersion1)),
            CryptoDigest::md5(CryptoKeyManagerImpl::decimalText(m.ivVersion1))};
        s_active.keyVersion2
            = CryptoDigest::blake2s256(CryptoKeyManagerImpl::decimalText(m.keyVersion2));
        s_active.segmentVersion2
            = {CryptoDigest::md5(CryptoKeyManagerImpl::decimalText(m.segmentKeyVersion2)),
                CryptoDigest::md5(CryptoKeyManagerImpl::decimalText(m.segmentIvVersion2))};
    });
    return s_active;
}

bool isAll(const QString &text, bool (*accept)(QChar))
{
    for (const QChar c : text)
        if (!accept(c))
            return false;
    return true;
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDecimalDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

void overrideNumber(const QString &iniPath, const QString &key, quint64 *value)
{
    const QString text = UserDefaults::getString(iniPath, QLatin1String(kGroup), key).trimmed();
    if (text.isEmpty() || !isAll(text, isDecimalDigit))
        return;
    bool ok = false;
    const quint64 parsed = text.toULongLong(&ok, 10); // fails on overflow
    if (ok)
        *value = parsed;
}

void overrideTagMask(const QString &iniPath, QByteArray *mask)
{
    const QString text = UserDefaults::getString(
        iniPath, QLatin1String(kGroup), QStringLiteral("crypto_tag_mask_key"))
                             .trimmed();
    if (text.size() != 2 * kTagMaskBytes || !isAll(text, isHexDigit))
        return;
    *mask = QByteArray::fromHex(text.toLatin1());
}

} // namespace

quint64 CryptoKeyManagerImpl::CRYPTO_KEY_VERSION_1()
{
    return active().material.keyVersion1;
}

quint64 CryptoKeyManagerImpl::CRYPTO_IV_VERSION_1()
{
    return active().material.ivVersion1;
}

quint64 CryptoKeyManagerImpl::CRYPTO_KEY_VERSION_2()
{
    return active().material.keyVersion2;
}

quint64 CryptoKeyManagerImpl::CRYPTO_IV_OFFSET_VERSION_2()
{
    return active().material.ivOffsetVersion2;
}

quint64 CryptoKeyManagerImpl::CRYPTO_SEGMENT_KEY_VERSION_2()
{
    return active().material.segmentKeyVersion2;
}

quint64 CryptoKeyManagerImpl::CRYPTO_SEGMENT_IV_VERSION_2()
{
    return active().material.segmentIvVersion2;
}

QByteArray CryptoKeyManagerImpl::CRYPTO_TAG_MASK()
{
    return active().material.tagMask;
}

quint64 CryptoKeyManagerImpl::CRYPTO_LIBRARY_SEED_VERSION_2()
{
    return active().material.librarySeedVersion2;
}

CryptoKeyManagerImpl::KeyAndIv CryptoKeyManagerImpl::keyAndIvVersion1()
{
    return active().version1;
}

CryptoKeyManagerImpl::KeyAndIv CryptoKeyManagerImpl::keyAndIvVersion2(quint64 seed)
{
    const ActiveMaterial &a = active();
    return {a.keyVersion2, CryptoDigest::md5(decimalText(seed & a.material.ivOffsetVersion2))};
}

CryptoKeyManagerImpl::KeyAndIv CryptoKeyManagerImpl::segmentKeyAndIvVersion2()
{
    return active().segmentVersion2;
}

CryptoKeyManagerImpl::KeyMaterial CryptoKeyManagerImpl::builtInKeyMaterial()
{
    KeyMaterial m;
    m.keyVersion1 = kBuiltInKeyVersion1;
    m.ivVersion1 = kBuiltInIvVersion1;
    m.keyVersion2 = kBuiltInKeyVersion2;
    m.ivOffsetVersion2 = kBuiltInIvOffsetVersion2;
    m.segmentKeyVersion2 = kBuiltInSegmentKeyVersion2;
    m.segmentIvVersion2 = kBuiltInSegmentIvVersion2;
    m.tagMask = QByteArray::fromHex(kBuiltInTagMaskHex);
    m.librarySeedVersion2 = kBuiltInLibrarySeedVersion2;
    return m;
}

CryptoKeyManagerImpl::KeyMaterial CryptoKeyManagerImpl::readKeyMaterial(const QString &iniPath)
{
    KeyMaterial m = builtInKeyMaterial();
    overrideNumber(iniPath, QStringLiteral("crypto_key_version_1_key"), &m.keyVersion1);
    overrideNumber(iniPath, QStringLiteral("crypto_iv_version_1_key"), &m.ivVersion1);
    overrideNumber(iniPath, QStringLiteral("crypto_key_version_2_key"), &m.keyVersion2);
    overrideNumber(iniPath, QStringLiteral("crypto_iv_offset_version_2_key"), &m.ivOffsetVersion2);
    overrideNumber(
        iniPath, QStringLiteral("crypto_segment_key_version_2_key"), &m.segmentKeyVersion2);
    overrideNumber(
        iniPath, QStringLiteral("crypto_segment_iv_version_2_key"), &m.segmentIvVersion2);
    overrideTagMask(iniPath, &m.tagMask);
    overrideNumber(
        iniPath, QStringLiteral("crypto_library_seed_version_2_key"), &m.librarySeedVersion2);
    if (m.librarySeedVersion2 == 0)
        m.librarySeedVersion2 = kBuiltInLibrarySeedVersion2;
    return m;
}

QByteArray CryptoKeyManagerImpl::decimalText(quint64 value)
{
    return QByteArray::number(value);
}
