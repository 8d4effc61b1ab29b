#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <stdexcept>

#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "CryptoFixtures.h"
#include "support/LogCapture.h"

namespace {

using Status = FileCrypto::DecryptStatus;

const QString kInvalidJson = "File contains invalid json data.";
const QString kEmptyContent = "File contains empty content field.";
const QString kUnauthorized = "This file has been modified by unau*thor*ized source.";
const QString kModified
    = "This file has been modified by unau*thor*ized source, by which means it may contain "
      "invalid data. It will still be opened, but it may trigger bug or undefined behaviors in "
      "program. If any user encountered bug with this log, just warn them with don't modify "
      "project manually!";

QString unsupported(int version)
{
    return QStringLiteral("File uses cry*p*to method version %1, which is not supported.")
        .arg(version);
}

QJsonObject parse(const QByteArray &envelope)
{
    return QJsonDocument::fromJson(envelope).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray withField(const QByteArray &envelope, const QString &key, const QJsonValue &value)
{
    QJsonObject object = parse(envelope);
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return compact(object);
}

// The envelope reader's own line: "[FileCrypto:decrypt:<line>] <text>".
bool hasReaderLine(const LogCapture &log, QtMsgType type, const QString &text)
{
    for (const LogCapture::Entry &e : log.entries()) {
        if (e.type == type && e.message.startsWith("[FileCrypto:decrypt:")
            && e.message.endsWith("] " + text))
            return true;
    }
    return false;
}

QList<QByteArray> sampleContents()
{
    QByteArray binary;
    for (int i = 0; i < 1000; ++i)
        binary.append(char((i * 31) % 256));
    return {QByteArray(), "a", "{\"tracks\":[]}", binary, QByteArray(200000, 'z')};
}

TEST(FileCryptoTest, EveryVersionRoundTrips)
{
    LogCapture log;
    for (int version : {1, 2, 1000}) {
        for (quint64 seed : {0ull, 1ull, 0x5eed0123456789abull, ~0ull}) {
            for (const QByteArray &content : sampleContents()) {
                SCOPED_TRACE(testing::Message()
                    << "version " << version << " seed " << seed << " size " << content.size());
                const QByteArray envelope = FileCrypto::encrypt(content, version, seed);
                const FileCrypto::DecryptResult result = FileCrypto::decryptWithStatus(envelope);
                EXPECT_EQ(result.status, Status::Ok);
                EXPECT_TRUE(result.isRead());
                EXPECT_EQ(result.content, content);
                EXPECT_EQ(FileCrypto::decrypt(envelope), content);
            }
        }
    }
    EXPECT_EQ(FileCrypto::unpack(FileCrypto::pack("packed")), "packed");
    EXPECT_TRUE(log.entries().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(FileCryptoTest, EnvelopeLayout)
{
    const QByteArray content = "abc";
    const QString tag = FileCrypto::integrityTag(content);
    // Pins the tag recipe and the tag mask (computed with Python's hashlib).
    EXPECT_EQ(tag, "f92a76da770215c244d79f0e7b6920de");
    EXPECT_EQ(FileCrypto::integrityTag(QByteArray()), "a5cb2a1b7af0611b90e68e090ec7540e");

    const QByteArray envelope = FileCrypto::encrypt(content, 2, 0x00ab);
    EXPECT_FALSE(envelope.contains(' '));
    EXPECT_FALSE(envelope.contains('\n'));
    const QString debugInfo
        = QStringLiteral(R"("debugInfo":{"os":"%1","platform":"pc","version":"%2"})")
              .arg(QSysInfo::productType(), QSysInfo::productVersion());
    EXPECT_TRUE(envelope.startsWith(R"({"compressMethod":"zstd","content":")"));
    EXPECT_TRUE(envelope.contains(debugInfo.toUtf8()));
    EXPECT_TRUE(
        envelope.endsWith(QStringLiteral(R"(,"salt":"%1*ab","version":2})").arg(tag).toUtf8()))
        << envelope.toStdString();
    const QJsonObject object = parse(envelope);
    EXPECT_EQ(
        object.keys(), QStringList({"compressMethod", "content", "debugInfo", "salt", "version"}));
    const QByteArray stored = QByteArray::fromBase64(
        object.value("content").toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(stored.toBase64(), object.value("content").toString().toLatin1());
    EXPECT_EQ(stored.size() % 16, 0);

    const QJsonObject plain = parse(FileCrypto::encrypt(content, 1000, 77));
    EXPECT_EQ(plain.value("salt").toString(), tag); // no seed outside version 2
    EXPECT_EQ(plain.value("version").toInt(), 1000);
    // Version 1000 stores the zstd frame itself.
    EXPECT_EQ(
        ZstdUtils::zstdDecompress(
            QByteArray::fromBase64(plain.value("content").toString().toLatin1()), ZstdUtils::None),
        content);
    EXPECT_EQ(parse(FileCrypto::encrypt(content, 1, 77)).value("salt").toString(), tag);
    EXPECT_EQ(parse(FileCrypto::pack(content)).value("version").toInt(), 1000);
}

TEST(FileCryptoTest, SeedZeroDrawsASeedThatTheReaderUses)
{
    const QByteArray content = "same content";
    const QJsonObject first = parse(FileCrypto::encrypt(content, 2, 0));
    const QJsonObject second = parse(FileCrypto::encrypt(content, 2, 0));
    const QString tag = FileCrypto::integrityTag(content);
    for (const QJsonObject &o : {first, second}) {
        const QStringList salt = o.value("salt").toString().split('*');
        ASSERT_EQ(salt.size(), 2);
        EXPECT_EQ(salt[0], tag);
        EXPECT_FALSE(salt[1].isEmpty());
        EXPECT_EQ(salt[1], salt[1].toLower());
        EXPECT_FALSE(salt[1].startsWith('0') && salt[1].size() > 1);
        EXPECT_EQ(FileCrypto::decrypt(compact(o)), content);
    }
    EXPECT_NE(first.value("salt"), second.value("salt"));
    EXPECT_NE(first.value("content"), second.value("content"));
}

TEST(FileCryptoTest, UnsupportedVersionThrowsBeforeAnyWork)
{
    LogCapture log;
    for (int version : {0, 3, 999, -1, 1001}) {
        try {
            FileCrypto::encrypt("content", version, 0);
            ADD_FAILURE() << "no exception for version " << version;
        } catch (const std::invalid_argument &e) {
            EXPECT_STREQ(e.what(), "c/r/y/p/t/o/Version not supported");
        }
    }
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(FileCryptoTest, FailedReadsAndTheirLines)
{
    const QByteArray content = "original content";
    const QByteArray v1 = FileCrypto::encrypt(content, 1, 0);
    const QByteArray v2 = FileCrypto::encrypt(content, 2, 0x1234);
    const QByteArray v1000 = FileCrypto::pack(content);
    const QString otherTag = FileCrypto::integrityTag("other content");

    struct Case
    {
        const char *name;
        QByteArray envelope;
        Status status;
        QtMsgType level;
        QString line;
        QByteArray result;
    };
    const Case cases[] = {
        {"not json", "not json", Status::InvalidJson, QtWarningMsg, kInvalidJson, {}},
        {"empty input", "", Status::InvalidJson, QtWarningMsg, kInvalidJson, {}},
        {"json array", "[1,2]", Status::InvalidJson, QtWarningMsg, kInvalidJson, {}},
        {"version missing", withField(v1000, "version", QJsonValue::Undefined),
            Status::UnsupportedVersion, QtWarningMsg, unsupported(0), {}},
        {"version as text", withField(v1000, "version", "1000"), Status::UnsupportedVersion,
            QtWarningMsg, unsupported(0), {}},
        {"version 3", withField(v1, "version", 3), Status::UnsupportedVersion, QtWarningMsg,
            unsupported(3), {}},
        {"version 1.5", withField(v1, "version", 1.5), Status::UnsupportedVersion, QtWarningMsg,
            unsupported(0), {}},
        {"content missing", withField(v2, "content", QJsonValue::Undefined), Status::EmptyContent,
            QtWarningMsg, kEmptyContent, {}},
        {"content empty", withField(v1000, "content", ""), Status::EmptyContent, QtWarningMsg,
            kEmptyContent, {}},
        {"content a number", withField(v1000, "content", 12), Status::EmptyContent, QtWarningMsg,
            kEmptyContent, {}},
        {"v1 tag differs", withField(v1, "salt", otherTag), Status::Unauthorized, QtCriticalMsg,
            kUnauthorized, {}},
        {"v1 salt missing", withField(v1, "salt", QJsonValue::Undefined), Status::Unauthorized,
            QtCriticalMsg, kUnauthorized, {}},
        {"v2 tag differs", withField(v2, "salt", otherTag + "*1234"), Status::Unauthorized,
            QtCriticalMsg, kUnauthorized, {}},
        {"v1000 tag differs", withField(v1000, "salt", otherTag), Status::Modified, QtWarningMsg,
            kModified, content},
        {"v1000 salt missing", withField(v1000, "salt", QJsonValue::Undefined), Status::Modified,
            QtWarningMsg, kModified, content},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const FileCrypto::DecryptResult result = FileCrypto::decryptWithStatus(c.envelope);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.content, c.result);
        EXPECT_EQ(result.isRead(), c.status == Status::Modified);
        EXPECT_EQ(log.entries().size(), 1) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(hasReaderLine(log, c.level, c.line)) << log.messages().join('\n').toStdString();
        EXPECT_EQ(FileCrypto::decrypt(c.envelope), c.result);
    }
}

// Content replaced by the content of another envelope of the same version: it decodes, but
// the tag no longer fits.
TEST(FileCryptoTest, ContentEditedOutsideTheProgram)
{
    const QByteArray original = "original";
    const QByteArray edited = "edited by hand";
    for (int version : {1, 2, 1000}) {
        SCOPED_TRACE(version);
        const QByteArray envelope = FileCrypto::encrypt(original, version, 0x42);
        const QJsonValue otherContent
            = parse(FileCrypto::encrypt(edited, version, 0x42)).value("content");
        LogCapture log;
        const FileCrypto::DecryptResult result
            = FileCrypto::decryptWithStatus(withField(envelope, "content", otherContent));
        if (version == 1000) {
            EXPECT_EQ(result.status, Status::Modified);
            EXPECT_EQ(result.content, edited); // still opens
            EXPECT_TRUE(hasReaderLine(log, QtWarningMsg, kModified));
        } else {
            EXPECT_EQ(result.status, Status::Unauthorized);
            EXPECT_TRUE(result.content.isEmpty());
            EXPECT_TRUE(hasReaderLine(log, QtCriticalMsg, kUnauthorized));
        }
        EXPECT_EQ(log.entries().size(), 1);
    }
}

// Bytes that do not decipher or decompress: zstd's own line, then the tag row of the version.
TEST(FileCryptoTest, UndecodableContent)
{
    const QByteArray content = "some content";
    const QByteArray v1 = FileCrypto::encrypt(content, 1, 0);
    const QByteArray v2 = FileCrypto::encrypt(content, 2, 0x77);
    const QByteArray v1000 = FileCrypto::pack(content);
    const QByteArray stored1
        = QByteArray::fromBase64(parse(v1).value("content").toString().toLatin1());

    struct Case
    {
        const char *name;
        QByteArray envelope;
        QtMsgType level;
        QString line;
    };
    const Case cases[] = {
        {"v1 cipher text cut short",
            withField(v1, "content", QString(stored1.chopped(3).toBase64())), QtCriticalMsg,
            kUnauthorized},
        {"v1 one byte of cipher text", withField(v1, "content", "QQ=="), QtCriticalMsg,
            kUnauthorized},
        {"v1 nothing in the alphabet", withField(v1, "content", "!!!!"), QtCriticalMsg,
            kUnauthorized},
        {"v2 other seed", withField(v2, "salt", FileCrypto::integrityTag(content) + "*78"),
            QtCriticalMsg, kUnauthorized},
        {"v2 seed not hexadecimal",
            withField(v2, "salt", FileCrypto::integrityTag(content) + "*xyz"), QtCriticalMsg,
            kUnauthorized},
        {"v1000 not a frame", withField(v1000, "content", "AAAAAAAAAAAA"), QtWarningMsg, kModified},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const FileCrypto::DecryptResult result = FileCrypto::decryptWithStatus(c.envelope);
        EXPECT_EQ(result.status, Status::Undecodable);
        EXPECT_FALSE(result.isRead());
        EXPECT_TRUE(result.content.isEmpty());
        EXPECT_TRUE(hasReaderLine(log, c.level, c.line)) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(log.contains("[QovCompress]")) << log.messages().join('\n').toStdString();
    }
}

TEST(FileCryptoTest, EmptyContentIsASuccessfulRead)
{
    for (int version : {1, 2, 1000}) {
        const FileCrypto::DecryptResult result
            = FileCrypto::decryptWithStatus(FileCrypto::encrypt(QByteArray(), version, 0));
        EXPECT_EQ(result.status, Status::Ok) << version;
        EXPECT_TRUE(result.isRead());
        EXPECT_TRUE(result.content.isEmpty());
    }
}

// Seed bits outside the IV offset do not reach the IV, so an envelope whose seed has none
// inside it reads like seed 0 even when "salt" lost its "*" part.
TEST(FileCryptoTest, Version2SaltWithoutSeedReadsWithSeedZero)
{
    const QByteArray content = "voice mix";
    const QString tag = FileCrypto::integrityTag(content);
    const quint64 outsideOffset = ~CryptoKeyManagerImpl::CRYPTO_IV_OFFSET_VERSION_2();

    const QByteArray likeZero = FileCrypto::encrypt(content, 2, outsideOffset);
    EXPECT_EQ(FileCrypto::decrypt(withField(likeZero, "salt", tag)), content);

    LogCapture log;
    const QByteArray other = FileCrypto::encrypt(content, 2, 0x1234);
    EXPECT_TRUE(FileCrypto::decrypt(withField(other, "salt", tag)).isEmpty());
    EXPECT_TRUE(hasReaderLine(log, QtCriticalMsg, kUnauthorized));
}

TEST(FileCryptoTest, ContentIsDecodedLeniently)
{
    const QByteArray content = "lenient";
    for (int version : {1, 2, 1000}) {
        const QByteArray envelope = FileCrypto::encrypt(content, version, 0);
        const QString stored = parse(envelope).value("content").toString();
        QString spaced;
        for (qsizetype i = 0; i < stored.size(); ++i)
            spaced += stored.mid(i, 1) + (i % 4 == 3 ? "\n" : "");
        EXPECT_EQ(FileCrypto::decrypt(withField(envelope, "content", " " + spaced + " #")), content)
            << version;
    }
}

TEST(FileCryptoTest, FixturesOfEveryVersionStillRead)
{
    struct Case
    {
        const char *file;
        int version;
        QByteArray content;
    };
    const Case cases[] = {
        {"envelope_v1.json", 1, cryptofixtures::version1Content()},
        {"envelope_v2.json", 2, cryptofixtures::version2Content()},
        {"envelope_v1000.json", 1000, cryptofixtures::version1000Content()},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray envelope = cryptofixtures::read(c.file);
        ASSERT_FALSE(envelope.isEmpty());
        EXPECT_EQ(parse(envelope).value("version").toInt(), c.version);
        const FileCrypto::DecryptResult result = FileCrypto::decryptWithStatus(envelope);
        EXPECT_EQ(result.status, Status::Ok);
        EXPECT_EQ(result.content, c.content);
        // Writing the same content again gives the same tag (and, in version 2, seed).
        EXPECT_EQ(parse(FileCrypto::encrypt(c.content, c.version, cryptofixtures::kVersion2Seed))
                      .value("salt"),
            parse(envelope).value("salt"));
    }
    EXPECT_TRUE(log.entries().isEmpty()) << log.messages().join('\n').toStdString();
}

} // namespace
