#include <gtest/gtest.h>

#include <QByteArray>
#include <QDebug>
#include <QStringList>

#include <string>

#include "Base/Utils/Crypto/Digests.h"
#include "Test/Unit/Units/Crypto/TestCryptoUnit.h"
#include "support/LogCapture.h"

namespace {

struct KnownAnswer
{
    const char *word;
    const char *hex; // published answer for "1234567890"
};

const KnownAnswer kAnswers[] = {
    {"md5", "e807f1fcf82d132f9bb018ca6738a19f"},
    {"sha256", "c775e7b757ede630cd0aa1113bd102661ab38829ca52a6422ab782862f268646"},
    {"blake2s", "369d270b22971d73d5c2ba4e956a9f02110e56917e11833e61b70e97334a6d20"},
    {"blake2b128", "414ad5a405b62cc87233734a91ac8cb1"},
};

const char *const kRoutes[] = {" std::string ", " qString ", " 直接QString转std string",
    " fromStdString", " toLocal8Bit", " toLatin1", " toUtf8"};

QString debugForm(const QByteArray &bytes)
{
    QString text;
    QDebug(&text).nospace() << bytes;
    return text;
}

// The message without the location prefix of the log macros.
QString withoutPrefix(const QString &message)
{
    const qsizetype end = message.indexOf(QLatin1String("] "));
    return end < 0 ? message : message.mid(end + 2);
}

} // namespace

TEST(DigestsTest, EveryFormGivesThePublishedAnswer)
{
    const std::string stdText = "1234567890";
    const QString text = QStringLiteral("1234567890");
    const QByteArray bytes("1234567890");
    struct Forms
    {
        QByteArray fromStd, fromText, fromBytes;
    };
    const Forms forms[] = {
        {md5Digest(stdText), md5Digest(text), md5Digest(bytes)},
        {sha256Digest(stdText), sha256Digest(text), sha256Digest(bytes)},
        {blake2sSaltedDigest(stdText), blake2sSaltedDigest(text), blake2sSaltedDigest(bytes)},
        {blake2bDigest(stdText), blake2bDigest(text), blake2bDigest(bytes)},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kAnswers[i].word);
        const QByteArray expected = QByteArray::fromHex(kAnswers[i].hex);
        EXPECT_EQ(forms[i].fromStd, expected);
        EXPECT_EQ(forms[i].fromText, expected);
        EXPECT_EQ(forms[i].fromBytes, expected);
    }
}

TEST(DigestsTest, TextIsDigestedAsItsUtf8Bytes)
{
    const QString text = QStringLiteral("é音");
    EXPECT_EQ(md5Digest(text), md5Digest(text.toUtf8()));
    EXPECT_EQ(blake2bDigest(text), blake2bDigest(text.toUtf8().toStdString()));
    EXPECT_NE(sha256Digest(text), sha256Digest(text.toLatin1()));
}

TEST(TestCryptoUnitTest, LogsEveryRouteOfEveryDigestThenTheJoinedList)
{
    LogCapture log;
    TestCryptoUnit unit;
    unit.exec();

    QStringList expected;
    for (const KnownAnswer &answer : kAnswers) {
        const QString digest = debugForm(QByteArray::fromHex(answer.hex));
        for (const char *route : kRoutes)
            expected << QString::fromLatin1(answer.word) + QString::fromUtf8(route)
                    + QLatin1Char(' ') + digest;
    }
    expected << QStringLiteral("combineList count =  10");
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("combineList =  %1").arg(i);

    QStringList lines;
    for (const QString &message : log.messages(QtDebugMsg))
        lines << withoutPrefix(message);
    EXPECT_EQ(lines, expected);
}

TEST(CombineListTest, JoinsInOrderAndLeavesTheInputs)
{
    const QList<int> first{3, 1};
    const QList<int> second{2};
    EXPECT_EQ(combineList(first, second), (QList<int>{3, 1, 2}));
    EXPECT_EQ(first, (QList<int>{3, 1}));
    EXPECT_EQ(combineList({}, {}), QList<int>());
}
