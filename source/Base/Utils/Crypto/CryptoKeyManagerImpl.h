#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The key material of the file envelope and the log segments, and the keys and IVs derived
// from it. No key or IV is stored anywhere: each is a digest of the decimal text of one of
// the six numbers below. The built-in values are fixed for good (every envelope and log file
// ever written depends on them). An installation may override any of them in the
// user-defaults file "crypto_ini", group "crypto_group", keys "crypto_key_version_1_key",
// "crypto_iv_version_1_key", "crypto_key_version_2_key", "crypto_iv_offset_version_2_key",
// "crypto_segment_key_version_2_key", "crypto_segment_iv_version_2_key" and
// "crypto_tag_mask_key"; they are read once, on first use, and hold for the whole process.
// The voice-mix library is written with one fixed envelope seed of its own (key
// "crypto_library_seed_version_2_key", never 0); reading needs none of it.
// Any thread.
class CryptoKeyManagerImpl
{
public:
    struct KeyMaterial
    {
        quint64 keyVersion1 = 0;
        quint64 ivVersion1 = 0;
        quint64 keyVersion2 = 0;
        quint64 ivOffsetVersion2 = 0;
        quint64 segmentKeyVersion2 = 0;
        quint64 segmentIvVersion2 = 0;
        QByteArray tagMask; // 16 bytes, mixed into the envelope's integrity tag
        quint64 librarySeedVersion2 = 0; // envelope seed of every voice-mix library save
    };

    struct KeyAndIv
    {
        QByteArray key;
        QByteArray iv;
    };

    // The material in use by this process: the built-in values with the overrides of
    // "crypto_ini" as found on first use.
    static quint64 CRYPTO_KEY_VERSION_1();
    static quint64 CRYPTO_IV_VERSION_1();
    static quint64 CRYPTO_KEY_VERSION_2();
    static quint64 CRYPTO_IV_OFFSET_VERSION_2(); // ANDed with an envelope's seed
    static quint64 CRYPTO_SEGMENT_KEY_VERSION_2();
    static quint64 CRYPTO_SEGMENT_IV_VERSION_2();
    static QByteArray CRYPTO_TAG_MASK();
    static quint64 CRYPTO_LIBRARY_SEED_VERSION_2();

    // Envelope version 1 and log segments of crypto version 1: SHA-256 key (32 bytes), MD5 IV.
    static KeyAndIv keyAndIvVersion1();
    // Envelope version 2: BLAKE2s-256 key (32 bytes), MD5 IV of (seed AND the IV offset).
    static KeyAndIv keyAndIvVersion2(quint64 seed);
    // Log segments of crypto version 2: MD5 key (16 bytes), MD5 IV.
    static KeyAndIv segmentKeyAndIvVersion2();

    static KeyMaterial builtInKeyMaterial();
    // The built-in values, each replaced by the INI file's value where that is well-formed:
    // unsigned decimal text for the numbers (not 0 for the library seed, which would make
    // the envelope draw a random one), 32 hexadecimal digits for the tag mask.
    // A missing file or value, or a malformed one, keeps the built-in value.
    static KeyMaterial readKeyMaterial(const QString &iniPath);
    // Unsigned decimal ASCII without sign or leading zeros: the bytes the digests are taken over.
    static QByteArray decimalText(quint64 value);
};
