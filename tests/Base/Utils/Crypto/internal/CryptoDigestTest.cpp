#include <gtest/gtest.h>

#include <QBuffer>

#include "Base/Utils/Crypto/internal/CryptoDigest.h"

namespace {

QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

QByteArray sequence(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i);
    return data;
}

// Published examples: FIPS 180-4 (SHA-256), RFC 1321 (MD5), RFC 7693 appendices (BLAKE2b-512,
// BLAKE2s-256 of "abc").
TEST(CryptoDigestTest, PublishedExamples)
{
    EXPECT_EQ(hex(CryptoDigest::sha256("abc")),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(CryptoDigest::sha256(QByteArray())),
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(CryptoDigest::md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(hex(CryptoDigest::blake2b("abc", 64)),
        "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
        "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
    EXPECT_EQ(hex(CryptoDigest::blake2s256("abc")),
        "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982");
}

// A 16-byte BLAKE2b is not the first 16 bytes of the 64-byte one: the output length is part
// of the parameter block. Values from Python's hashlib.blake2b(data, digest_size=16).
TEST(CryptoDigestTest, Blake2bWith16ByteOutput)
{
    EXPECT_EQ(hex(CryptoDigest::blake2b128("abc")), "cf4ab791c62b8d2b2109c90275287816");
    EXPECT_EQ(hex(CryptoDigest::blake2b128(QByteArray())), "cae66941d9efbd404e4d88758ea67670");
    EXPECT_EQ(hex(CryptoDigest::blake2b128(sequence(256))), "c2472c0ac37a8dbdb25f05ada0d82643");
}

TEST(CryptoDigestTest, Blake2bRefusesOutputLengthsOutside16To64)
{
    EXPECT_TRUE(CryptoDigest::blake2b("abc", 15).isEmpty());
    EXPECT_TRUE(CryptoDigest::blake2b("abc", 65).isEmpty());
    EXPECT_EQ(CryptoDigest::blake2b("abc", 16).size(), 16);
}

TEST(CryptoDigestTest, DeviceMd5ReadsAtMostTheGivenCountInChunks)
{
    QByteArray data = "abc" + QByteArray(50, 'x');
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(hex(CryptoDigest::md5(buffer, 3, 2)), "900150983cd24fb0d6963f7d28e17f72");

    // A count beyond the end stops at the first empty read.
    QByteArray shortData = "abc";
    QBuffer shortBuffer(&shortData);
    ASSERT_TRUE(shortBuffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(hex(CryptoDigest::md5(shortBuffer, 1000, 1)), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
