#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "support/TempHome.h"

namespace {

QByteArray fromHex(const char *text)
{
    return QByteArray::fromHex(text);
}

// NIST SP 800-38A, appendix F: the four-block plain text shared by its examples.
const QByteArray kSpPlain = fromHex("6bc1bee22e409f96e93d7e117393172a"
                                    "ae2d8a571e03ac9c9eb76fac45af8e51"
                                    "30c81c46a35ce411e5fbc1191a0a52ef"
                                    "f69f2445df4f9b17ad2b417be66c3710");
const QByteArray kSpKey128 = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kSpKey256
    = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray kSpIv = fromHex("000102030405060708090a0b0c0d0e0f");

TEST(CryptoUtilsTest, CbcMatchesSp80038aAndAddsAWholePaddingBlockToAlignedData)
{
    struct Case
    {
        const char *name;
        QByteArray (*encrypt)(const QByteArray &, const QByteArray &, const QByteArray &);
        QByteArray (*decrypt)(const QByteArray &, const QByteArray &, const QByteArray &);
        QByteArray key;
        QByteArray expected;
    };
    const Case cases[] = {
        {"F.2.1 CBC-AES128", &CryptoUtils::aesEncryptCBC128, &CryptoUtils::aesDecryptCBC128,
            kSpKey128,
            fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7")},
        {"F.2.5 CBC-AES256", &CryptoUtils::aesEncryptCBC256, &CryptoUtils::aesDecryptCBC256,
            kSpKey256,
            fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray cipher = c.encrypt(kSpPlain, c.key, kSpIv);
        ASSERT_EQ(cipher.size(), 80);
        EXPECT_EQ(cipher.left(64).toHex(), c.expected.toHex());
        EXPECT_EQ(c.decrypt(cipher, c.key, kSpIv), kSpPlain);
        // Stored without padding: the last non-zero byte (0x10) is not 0x80, so all of it
        // reads back.
        EXPECT_EQ(c.decrypt(c.expected, c.key, kSpIv), kSpPlain);
    }
}

TEST(CryptoUtilsTest, EcbMatchesFips197AndSp80038a)
{
    // FIPS-197 appendix C.1.
    EXPECT_EQ(CryptoUtils::aesEncryptECB128(fromHex("00112233445566778899aabbccddeeff"),
                  fromHex("000102030405060708090a0b0c0d0e0f"), CryptoUtils::ZERO)
                  .toHex(),
        "69c4e0d86a7b0430d8cdb78070b4c55a");
    // SP 800-38A F.1.1 ECB-AES128: aligned data gets no zero fill.
    const QByteArray expected = fromHex("3ad77bb40d7a3660a89ecaf32466ef97"
                                        "f5d3d58503b9699de785895a96fdbaaf"
                                        "43b1cd7f598ece23881b00e3ed030688"
                                        "7b0c785e27e8ad3f8223207104725dd4");
    EXPECT_EQ(CryptoUtils::aesEncryptECB128(kSpPlain, kSpKey128, CryptoUtils::ZERO).toHex(),
        expected.toHex());
    EXPECT_EQ(CryptoUtils::aesDecryptECB128(expected, kSpKey128, CryptoUtils::ZERO), kSpPlain);
}

// The padded block is what zero-fill encryption of the hand-padded text gives.
TEST(CryptoUtilsTest, EcbPaddingBytes)
{
    const QByteArray p15 = kSpPlain.left(15);
    const QByteArray p16 = kSpPlain.left(16);
    struct Case
    {
        const char *name;
        QByteArray data;
        CryptoUtils::Padding padding;
        QByteArray handPadded;
    };
    const Case cases[] = {
        {"iso 15", p15, CryptoUtils::ISO, p15 + '\x80'},
        {"iso 16", p16, CryptoUtils::ISO, p16 + '\x80' + QByteArray(15, '\0')},
        {"iso 0", QByteArray(), CryptoUtils::ISO, '\x80' + QByteArray(15, '\0')},
        {"pkcs7 15", p15, CryptoUtils::PKCS7, p15 + '\x01'},
        {"pkcs7 16", p16, CryptoUtils::PKCS7, p16 + QByteArray(16, '\x10')},
        {"pkcs7 1", "a", CryptoUtils::PKCS7, "a" + QByteArray(15, '\x0f')},
        {"zero 15", p15, CryptoUtils::ZERO, p15 + '\0'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray cipher = CryptoUtils::aesEncryptECB128(c.data, kSpKey128, c.padding);
        EXPECT_EQ(cipher.toHex(),
            CryptoUtils::aesEncryptECB128(c.handPadded, kSpKey128, CryptoUtils::ZERO).toHex());
        EXPECT_EQ(CryptoUtils::aesDecryptECB128(cipher, kSpKey128, c.padding), c.data);
    }
}

TEST(CryptoUtilsTest, PaddingRemovalOfStoredBlocks)
{
    struct Case
    {
        const char *name;
        QByteArray stored; // one aligned block, enciphered without padding
        CryptoUtils::Padding padding;
        QByteArray expected;
    };
    const QByteArray abc = "abc";
    const Case cases[] = {
        // ISO cuts before a final 0x80 even when the writer never padded.
        {"iso cuts at 0x80", abc + '\x80' + QByteArray(12, '\0'), CryptoUtils::ISO, abc},
        {"iso keeps other endings", abc + '\x7f' + QByteArray(12, '\0'), CryptoUtils::ISO,
            abc + '\x7f' + QByteArray(12, '\0')},
        {"iso keeps all zeros", QByteArray(16, '\0'), CryptoUtils::ISO, QByteArray(16, '\0')},
        // A count no writer could have made leaves the data whole.
        {"pkcs7 count 0", abc + QByteArray(13, '\0'), CryptoUtils::PKCS7,
            abc + QByteArray(13, '\0')},
        {"pkcs7 count 32", abc + QByteArray(13, ' '), CryptoUtils::PKCS7,
            abc + QByteArray(13, ' ')},
        // Zero fill cannot keep trailing zero bytes of the data itself.
        {"zero drops data zeros", abc + QByteArray(13, '\0'), CryptoUtils::ZERO, abc},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.stored.size(), 16);
        const QByteArray cipher
            = CryptoUtils::aesEncryptECB128(c.stored, kSpKey128, CryptoUtils::ZERO);
        ASSERT_EQ(cipher.size(), 16);
        EXPECT_EQ(CryptoUtils::aesDecryptECB128(cipher, kSpKey128, c.padding), c.expected);
    }
}

TEST(CryptoUtilsTest, CbcRoundTripsOfEveryLength)
{
    for (int size = 0; size <= 33; ++size) {
        SCOPED_TRACE(size);
        const QByteArray data = kSpPlain.left(size);
        const QByteArray c128 = CryptoUtils::aesEncryptCBC128(data, kSpKey128, kSpIv);
        EXPECT_EQ(c128.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(CryptoUtils::aesDecryptCBC128(c128, kSpKey128, kSpIv), data);
        const QByteArray c256 = CryptoUtils::aesEncryptCBC256(data, kSpKey256, kSpIv);
        EXPECT_EQ(CryptoUtils::aesDecryptCBC256(c256, kSpKey256, kSpIv), data);
    }
}

TEST(CryptoUtilsTest, WrongSizesGiveEmptyResults)
{
    const QByteArray cipher128 = CryptoUtils::aesEncryptCBC128("data", kSpKey128, kSpIv);
    ASSERT_EQ(cipher128.size(), 16);
    const QByteArray cipher256 = CryptoUtils::aesEncryptCBC256("data", kSpKey256, kSpIv);

    // Keys and IVs of the wrong size.
    EXPECT_TRUE(CryptoUtils::aesEncryptCBC128("data", kSpKey128, kSpIv.left(15)).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesEncryptCBC128("data", kSpKey128, kSpIv + 'x').isEmpty());
    EXPECT_TRUE(CryptoUtils::aesEncryptCBC128("data", kSpKey256, kSpIv).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesEncryptCBC256("data", kSpKey128, kSpIv).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesDecryptCBC128(cipher128, kSpKey128, QByteArray()).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesDecryptCBC256(cipher256, kSpKey256.left(31), kSpIv).isEmpty());
    EXPECT_TRUE(
        CryptoUtils::aesEncryptECB128("data", kSpKey128.left(8), CryptoUtils::ISO).isEmpty());

    // Cipher text that is not whole blocks is refused without reading past its end.
    EXPECT_TRUE(CryptoUtils::aesDecryptCBC128(cipher128.left(15), kSpKey128, kSpIv).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesDecryptCBC128(cipher128 + 'x', kSpKey128, kSpIv).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesDecryptCBC256(cipher256.left(1), kSpKey256, kSpIv).isEmpty());
    EXPECT_TRUE(CryptoUtils::aesDecryptCBC128(QByteArray(), kSpKey128, kSpIv).isEmpty());
    EXPECT_TRUE(
        CryptoUtils::aesDecryptECB128(cipher128.left(7), kSpKey128, CryptoUtils::ISO).isEmpty());
}

// RFC 1321, appendix A.5.
TEST(CryptoUtilsTest, StringMd5MatchesRfc1321)
{
    const std::pair<QString, QString> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QString("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
        // Non-ASCII text is hashed as UTF-8 (value from Python's hashlib).
        {QString::fromUtf8("ü€"), "692010ce814aec196e81dfdd38d997ba"},
    };
    for (const auto &[text, md5] : cases)
        EXPECT_EQ(CryptoUtils::qtStringMd5(text), md5) << text.toStdString();
}

class CryptoUtilsFileTest : public TempHomeTest
{
protected:
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_home.tempDir() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
};

TEST_F(CryptoUtilsFileTest, FileMd5)
{
    // Spans several 10240-byte chunks; value from Python's hashlib.
    QByteArray big(25000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 7 + 3) % 256);
    EXPECT_EQ(CryptoUtils::qtFileMd5(write("big.bin", big)), "2f17bcb17a7ec3801d3a0ab2a4e5e555");
    EXPECT_EQ(CryptoUtils::qtFileMd5(write("abc.txt", "abc")), "900150983cd24fb0d6963f7d28e17f72");

    const QString empty = CryptoUtils::qtFileMd5(write("empty.txt", QByteArray()));
    EXPECT_EQ(empty, "d41d8cd98f00b204e9800998ecf8427e");

    // Not the MD5 of nothing: a null string.
    const QString missing = CryptoUtils::qtFileMd5(m_home.tempDir() + "/missing.txt");
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(CryptoUtils::qtFileMd5(QString()).isNull());
    EXPECT_TRUE(CryptoUtils::qtFileMd5(m_home.tempDir()).isNull()); // a folder
}

// Published values for the empty input and "abc"; the others were computed with a separate
// implementation of the xxHash algorithms in Python. The 515-byte input runs through the
// 16- and 32-byte stripe loops and every tail step.
TEST(CryptoUtilsTest, XxHashValues)
{
    QByteArray long515;
    for (int i = 0; i < 512; ++i)
        long515.append(char(i % 256));
    long515.append("xyz");
    struct Case
    {
        QByteArray data;
        quint64 seed;
        quint32 xxh32;
        quint64 xxh64;
    };
    const Case cases[] = {
        {QByteArray(), 0, 0x02cc5d05u, 0xef46db3751d8e999ull},
        {"abc", 0, 0x32d153ffu, 0x44bc2cf5ad770999ull},
        {"abc", 0x9e3779b1u, 0xa1ae7709u, 0x1318df30094a85fdull},
        {long515, 0, 0xc3d226cfu, 0x4b52ca150d7d875full},
        {long515, 12345, 0x35206432u, 0x7bbfd6e998328d8eull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(CryptoUtils::xxHash32(c.data, quint32(c.seed)), c.xxh32);
        EXPECT_EQ(CryptoUtils::xxHash64(c.data, c.seed), c.xxh64);
    }
}

} // namespace
