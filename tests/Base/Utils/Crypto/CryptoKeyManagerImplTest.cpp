#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <limits>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Component/DataManagement/FileManager.h"
#include "support/TempHome.h"

namespace {

using KeyMaterial = CryptoKeyManagerImpl::KeyMaterial;

// The built-in material: every envelope and log file depends on these values.
TEST(CryptoKeyManagerImplTest, BuiltInMaterialIsInUseAndNeverChanges)
{
    const KeyMaterial m = CryptoKeyManagerImpl::builtInKeyMaterial();
    EXPECT_EQ(m.keyVersion1, 0x69e74aaa0d400942ull);
    EXPECT_EQ(m.ivVersion1, 0x0b9c746ab6297c31ull);
    EXPECT_EQ(m.keyVersion2, 0x2fafa938e6d3f245ull);
    EXPECT_EQ(m.ivOffsetVersion2, 0x7a332d42be349d6aull);
    EXPECT_EQ(m.segmentKeyVersion2, 0xfa35d130bc6617b6ull);
    EXPECT_EQ(m.segmentIvVersion2, 0xa4fecd773246137cull);
    EXPECT_EQ(m.tagMask.toHex(), "65bd2f7ccd817779d8918bda7841a8a0");

    // The test process has no "crypto_ini", so the built-in values are the ones in use.
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_KEY_VERSION_1(), m.keyVersion1);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_IV_VERSION_1(), m.ivVersion1);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_KEY_VERSION_2(), m.keyVersion2);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_IV_OFFSET_VERSION_2(), m.ivOffsetVersion2);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_SEGMENT_KEY_VERSION_2(), m.segmentKeyVersion2);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_SEGMENT_IV_VERSION_2(), m.segmentIvVersion2);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_TAG_MASK(), m.tagMask);
}

TEST(CryptoKeyManagerImplTest, DecimalTextIsUnsignedWithoutLeadingZeros)
{
    EXPECT_EQ(CryptoKeyManagerImpl::decimalText(0), "0");
    EXPECT_EQ(CryptoKeyManagerImpl::decimalText(42), "42");
    EXPECT_EQ(CryptoKeyManagerImpl::decimalText(std::numeric_limits<quint64>::max()),
        "18446744073709551615");
}

// Expected values computed with Python's hashlib (sha256, md5, blake2s) over the decimal
// texts of the built-in material.
TEST(CryptoKeyManagerImplTest, DerivationsOfTheBuiltInMaterial)
{
    const CryptoKeyManagerImpl::KeyAndIv v1 = CryptoKeyManagerImpl::keyAndIvVersion1();
    EXPECT_EQ(v1.key.toHex(), "f04a3c7f2e498ae976e73aa74f95145c5683538954ee211c207b6d1bfb609e59");
    EXPECT_EQ(v1.iv.toHex(), "ef1bd0cf0d0c3c88f1e8d7a115bb8a93");

    const CryptoKeyManagerImpl::KeyAndIv v2 = CryptoKeyManagerImpl::keyAndIvVersion2(0);
    EXPECT_EQ(v2.key.toHex(), "005f2696613220291839d61c49ff83b91139fb56184a616c28e4217742b59ae8");
    EXPECT_EQ(v2.iv.toHex(), "cfcd208495d565ef66e7dff9f98764da"); // MD5 of "0"
    EXPECT_EQ(CryptoKeyManagerImpl::keyAndIvVersion2(0x0123456789abcdefull).iv.toHex(),
        "e4393da44ca0c3057d122275ec767f0c");
    EXPECT_EQ(CryptoKeyManagerImpl::keyAndIvVersion2(~0ull).iv.toHex(),
        "0e93f3c04a693dc3b275fe1bbb3eb699");

    const CryptoKeyManagerImpl::KeyAndIv segment = CryptoKeyManagerImpl::segmentKeyAndIvVersion2();
    EXPECT_EQ(segment.key.toHex(), "54cc6407c52f6028d3a01bbc57bccfe5");
    EXPECT_EQ(segment.iv.toHex(), "abb00333be016eba7dbc6cf01cbe8ea8");
}

TEST(CryptoKeyManagerImplTest, Version2IvDependsOnlyOnSeedBitsInsideTheOffset)
{
    const quint64 offset = CryptoKeyManagerImpl::CRYPTO_IV_OFFSET_VERSION_2();
    const quint64 seed = 0x0123456789abcdefull;
    const QByteArray iv = CryptoKeyManagerImpl::keyAndIvVersion2(seed).iv;
    EXPECT_EQ(CryptoKeyManagerImpl::keyAndIvVersion2(seed ^ ~offset).iv, iv);
    EXPECT_EQ(CryptoKeyManagerImpl::keyAndIvVersion2(~offset).iv,
        CryptoKeyManagerImpl::keyAndIvVersion2(0).iv);
    const quint64 lowestInside = offset & (~offset + 1);
    EXPECT_NE(CryptoKeyManagerImpl::keyAndIvVersion2(seed ^ lowestInside).iv, iv);
}

class CryptoKeyOverrideTest : public TempHomeTest
{
protected:
    QString iniPath() const { return m_home.tempDir() + QStringLiteral("/crypto_ini"); }
    void set(const char *key, const QString &value)
    {
        UserDefaults::setString(iniPath(), "crypto_group", key, value);
    }
};

TEST_F(CryptoKeyOverrideTest, MissingFileKeepsTheBuiltInValues)
{
    const KeyMaterial m = CryptoKeyManagerImpl::readKeyMaterial(iniPath());
    const KeyMaterial builtIn = CryptoKeyManagerImpl::builtInKeyMaterial();
    EXPECT_EQ(m.keyVersion1, builtIn.keyVersion1);
    EXPECT_EQ(m.segmentIvVersion2, builtIn.segmentIvVersion2);
    EXPECT_EQ(m.tagMask, builtIn.tagMask);
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(CryptoKeyOverrideTest, WellFormedValuesOverrideAndMalformedOnesKeepTheirDefaults)
{
    set("crypto_key_version_1_key", "1");
    set("crypto_iv_version_1_key", " 18446744073709551615 ");
    set("crypto_key_version_2_key", "18446744073709551616"); // overflows
    set("crypto_iv_offset_version_2_key", "-5");
    set("crypto_segment_key_version_2_key", "12x");
    set("crypto_segment_iv_version_2_key", "0x10"); // decimal only
    set("crypto_tag_mask_key", "00112233445566778899AABBCCDDEEFF");
    const KeyMaterial m = CryptoKeyManagerImpl::readKeyMaterial(iniPath());
    const KeyMaterial builtIn = CryptoKeyManagerImpl::builtInKeyMaterial();
    EXPECT_EQ(m.keyVersion1, 1u);
    EXPECT_EQ(m.ivVersion1, std::numeric_limits<quint64>::max());
    EXPECT_EQ(m.keyVersion2, builtIn.keyVersion2);
    EXPECT_EQ(m.ivOffsetVersion2, builtIn.ivOffsetVersion2);
    EXPECT_EQ(m.segmentKeyVersion2, builtIn.segmentKeyVersion2);
    EXPECT_EQ(m.segmentIvVersion2, builtIn.segmentIvVersion2);
    EXPECT_EQ(m.tagMask.toHex(), "00112233445566778899aabbccddeeff");

    for (const char *mask :
        {"0011", "00112233445566778899aabbccddeeff00", "g0112233445566778899aabbccddeeff", ""}) {
        set("crypto_tag_mask_key", mask);
        EXPECT_EQ(CryptoKeyManagerImpl::readKeyMaterial(iniPath()).tagMask, builtIn.tagMask)
            << mask;
    }
}

// The material of a process is read from its user-defaults folder on first use. A fresh
// process is needed for a first use, so this runs in a child.
TEST(CryptoKeyManagerImplFirstUseTest, ReadsCryptoIniOfTheUserDefaultsFolderOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempHome home;
    const QString ini = FileManager::getUserDefaultsFolderPath() + QStringLiteral("/crypto_ini");
    UserDefaults::setString(ini, "crypto_group", "crypto_key_version_1_key", "7");
    EXPECT_EXIT(
        {
            const bool first = CryptoKeyManagerImpl::CRYPTO_KEY_VERSION_1() == 7
                && CryptoKeyManagerImpl::CRYPTO_IV_VERSION_1()
                    == CryptoKeyManagerImpl::builtInKeyMaterial().ivVersion1;
            UserDefaults::setString(ini, "crypto_group", "crypto_key_version_1_key", "8");
            const bool kept = CryptoKeyManagerImpl::CRYPTO_KEY_VERSION_1() == 7;
            std::exit(first && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
