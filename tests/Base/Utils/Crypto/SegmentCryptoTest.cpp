#include <gtest/gtest.h>

#include <stdexcept>

#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "CryptoFixtures.h"
#include "support/LogCapture.h"

namespace {

// The reader's own warning: "[SegmentCrypto:decryptSegment:<line>] <text>".
bool hasWarning(const LogCapture &log, const QString &text)
{
    for (const LogCapture::Entry &e : log.entries()) {
        if (e.type == QtWarningMsg && e.message.startsWith("[SegmentCrypto:decryptSegment:")
            && e.message.endsWith("] " + text))
            return true;
    }
    return false;
}

TEST(SegmentCryptoTest, EveryCryptoVersionAndDictionaryRoundTrips)
{
    const QByteArray lines[] = {
        "[INFO ] [Main:main:12] QOV Studio 1.0 started\n",
        QByteArray(),
        QByteArray(5000, 'x') + '\n',
        QByteArray("\0\x80\xff binary", 10),
    };
    LogCapture log;
    for (int cryptoVersion : {1, 2}) {
        for (ZstdUtils::ZStdDictType dict : {ZstdUtils::None, ZstdUtils::QovLog2}) {
            for (const QByteArray &line : lines) {
                SCOPED_TRACE(testing::Message()
                    << "C" << cryptoVersion << "D" << int(dict) << " size " << line.size());
                const QByteArray segment = SegmentCrypto::encryptSegment(line, cryptoVersion, dict);
                const QByteArray header
                    = QStringLiteral("A1C%1D%2_").arg(cryptoVersion).arg(int(dict)).toLatin1();
                EXPECT_TRUE(segment.startsWith(header)) << segment.toStdString();
                EXPECT_FALSE(segment.contains('\n'));
                EXPECT_EQ(SegmentCrypto::decryptSegment(segment), line);
            }
        }
    }
    EXPECT_TRUE(log.entries().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(SegmentCryptoTest, LogWriterSegmentsAreStableAndUseAes128UnderTheSegmentKey)
{
    const QByteArray line = "[WARN ] [Project:save:88] disk almost full\n";
    const QByteArray segment = SegmentCrypto::encryptSegment(line, 2, ZstdUtils::QovLog2);
    EXPECT_TRUE(segment.startsWith("A1C2D2_"));
    EXPECT_EQ(SegmentCrypto::encryptSegment(line, 2, ZstdUtils::QovLog2), segment);

    const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::segmentKeyAndIvVersion2();
    const QByteArray frame
        = CryptoUtils::aesDecryptCBC128(QByteArray::fromBase64(segment.mid(7)), k.key, k.iv);
    EXPECT_EQ(ZstdUtils::zstdDecompress(frame, ZstdUtils::QovLog2), line);
}

TEST(SegmentCryptoTest, UnsupportedCryptoVersionThrows)
{
    LogCapture log;
    for (int cryptoVersion : {0, 3, -1}) {
        try {
            SegmentCrypto::encryptSegment("line", cryptoVersion, ZstdUtils::QovLog2);
            ADD_FAILURE() << "no exception for " << cryptoVersion;
        } catch (const std::invalid_argument &e) {
            EXPECT_STREQ(e.what(), "c/r/y/p/t/o/Version not supported");
        }
    }
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(SegmentCryptoTest, PlainLinesPassThroughWithALineBreak)
{
    LogCapture log;
    for (const char *tag : {"[DEBUG]", "[INFO ]", "[WARN ]", "[ERROR]", "[FATAL]"}) {
        const QByteArray line = QByteArray(tag) + " [Main:main:1] text_with_underscore";
        EXPECT_EQ(SegmentCrypto::decryptSegment(line), line + '\n');
    }
    EXPECT_EQ(SegmentCrypto::decryptSegment("[INFO ]"), "[INFO ]\n");
    EXPECT_TRUE(SegmentCrypto::decryptSegment(QByteArray()).isEmpty());
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(SegmentCryptoTest, HeadersThatAreRefused)
{
    const QByteArray body = SegmentCrypto::encryptSegment("body", 2, ZstdUtils::None).mid(7);
    const QString dictWarning = "Unsupported dictionary type";
    struct Case
    {
        const char *name;
        QByteArray segment;
        QString warning;
    };
    const Case cases[] = {
        {"begins with _", "_A1C2D2_" + body, "Invalid header"},
        {"format version 2", "A2C2D2_" + body, "Unsupported SEGMENT_CRYPTO_VERSION"},
        {"format version missing", "AC2D2_" + body, "Unsupported SEGMENT_CRYPTO_VERSION"},
        {"no A", "C2D2_" + body, "Unsupported SEGMENT_CRYPTO_VERSION"},
        {"lower-case level tag", "[info ] some text", "Unsupported SEGMENT_CRYPTO_VERSION"},
        {"crypto version 3", "A1C3D2_" + body, "Unsupported CRYPTO_VERSION"},
        {"crypto version 0", "A1C0D0_" + body, "Unsupported CRYPTO_VERSION"},
        {"crypto version not a number", "A1CxD0_" + body, "Unsupported CRYPTO_VERSION"},
        {"retired dictionary 1, no body", "A1C1D1", dictWarning + " 1"},
        {"retired dictionary 1", "A1C2D1_" + body, dictWarning + " 1"},
        {"dictionary 3", "A1C2D3_" + body, dictWarning + " 3"},
        {"dictionary 5", "A1C2D5_" + body, dictWarning + " 5"},
        {"dictionary -1", "A1C2D-1_" + body, dictWarning + " -1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(SegmentCrypto::decryptSegment(c.segment).isEmpty());
        EXPECT_EQ(log.entries().size(), 1) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(hasWarning(log, c.warning)) << log.messages().join('\n').toStdString();
    }
}

// Bodies that do not decipher or decompress end in zstd's own line and an empty result.
TEST(SegmentCryptoTest, BodiesThatDoNotRead)
{
    const QByteArray v1 = SegmentCrypto::encryptSegment("line one\n", 1, ZstdUtils::None);
    const QByteArray v2 = SegmentCrypto::encryptSegment("line two\n", 2, ZstdUtils::QovLog2);
    const QByteArray cases[] = {
        "A1C2D2", // no "_": all header, no body
        "A1C2D2_",
        "A1C2D0_" + v1.mid(7), // a version-1 body under a version-2 header: wrong key
        "A1C2D0_" + v2.mid(7), // the wrong dictionary
        v2.chopped(4), // cipher text no longer whole blocks
    };
    for (const QByteArray &segment : cases) {
        SCOPED_TRACE(segment.left(20).toStdString());
        LogCapture log;
        EXPECT_TRUE(SegmentCrypto::decryptSegment(segment).isEmpty());
        EXPECT_TRUE(log.contains("[QovCompress]")) << log.messages().join('\n').toStdString();
    }
}

TEST(SegmentCryptoTest, BodyIsDecodedLeniently)
{
    const QByteArray segment = SegmentCrypto::encryptSegment("lenient\n", 2, ZstdUtils::QovLog2);
    QByteArray spaced = segment.left(7);
    for (qsizetype i = 7; i < segment.size(); ++i)
        spaced += segment.mid(i, 1) + (i % 5 == 0 ? " " : "");
    EXPECT_EQ(SegmentCrypto::decryptSegment(spaced + "\r"), "lenient\n");
}

// A log file holds one segment per line; the inspector trims each line before reading it.
TEST(SegmentCryptoTest, FixtureLogStillReads)
{
    const QList<QByteArray> stored = cryptofixtures::read("segments.log").split('\n');
    const QList<cryptofixtures::SegmentLine> expected = cryptofixtures::segmentLines();
    ASSERT_EQ(stored.size(), expected.size() + 1); // the last line break ends the file
    EXPECT_TRUE(stored.last().isEmpty());
    LogCapture log;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const cryptofixtures::SegmentLine &line = expected[i];
        if (line.cryptoVersion == 0) {
            EXPECT_EQ(SegmentCrypto::decryptSegment(stored[i].trimmed()), line.text + '\n');
            continue;
        }
        EXPECT_TRUE(stored[i].startsWith(
            QStringLiteral("A1C%1D%2_").arg(line.cryptoVersion).arg(line.dictType).toLatin1()));
        EXPECT_EQ(SegmentCrypto::decryptSegment(stored[i].trimmed()), line.text);
    }
    EXPECT_TRUE(log.entries().isEmpty()) << log.messages().join('\n').toStdString();
}

} // namespace
