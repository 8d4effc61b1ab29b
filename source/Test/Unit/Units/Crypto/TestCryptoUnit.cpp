/*
 * Computes four digests of one ASCII text along seven conversion routes each and logs every
 * result, so differing routes show up side by side. A small table pairs each digest's label with
 * its three overloads, and one loop walks it. A list concatenation check follows.
 */
#include "Test/Unit/Units/Crypto/TestCryptoUnit.h"

#include <QByteArray>
#include <QString>

#include <string>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Crypto/Digests.h"

namespace {

// A table row: the label for the log and one function pointer per accepted text type.
struct Digest
{
    const char *word;
    QByteArray (*fromStd)(const std::string &);
    QByteArray (*fromText)(const QString &);
    QByteArray (*fromBytes)(const QByteArray &);
};

// Naming an overloaded function does not say which overload is meant; the type of each template
// parameter does. That is why the table can repeat md5Digest three times and get three different
// functions.
template <QByteArray (*F)(const std::string &), QByteArray (*T)(const QString &),
    QByteArray (*B)(const QByteArray &)>
constexpr Digest digest(const char *word)
{
    return {word, F, T, B};
}

void logLine(const Digest &digest, const char *route, const QByteArray &value)
{
    // quote(): the debug form shows non-printable digest bytes as escapes.
    (QOV_LOG_DEBUG << QString::fromLatin1(digest.word) + QString::fromUtf8(route)).quote()
        << value;
}

} // namespace

// Appending to the copy detaches it from the first list's shared data, so the caller's list stays
// as it was.
QList<int> combineList(const QList<int> &first, const QList<int> &second)
{
    QList<int> joined = first;
    joined.append(second);
    return joined;
}

TestCryptoUnit::TestCryptoUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestCryptoUnit::exec()
{
    const std::string stdText = "1234567890";
    const QString text = QString::fromUtf8(stdText.c_str());
    const Digest digests[] = {
        digest<md5Digest, md5Digest, md5Digest>("md5"),
        digest<sha256Digest, sha256Digest, sha256Digest>("sha256"),
        digest<blake2sSaltedDigest, blake2sSaltedDigest, blake2sSaltedDigest>("blake2s"),
        digest<blake2bDigest, blake2bDigest, blake2bDigest>("blake2b128"),
    };
    // Every route from text to bytes that callers take; for ASCII they must all agree.
    for (const Digest &d : digests) {
        logLine(d, " std::string ", d.fromStd(stdText));
        logLine(d, " qString ", d.fromText(text));
        logLine(d, " 直接QString转std string", d.fromStd(text.toStdString()));
        logLine(d, " fromStdString", d.fromBytes(QByteArray::fromStdString(stdText)));
        logLine(d, " toLocal8Bit", d.fromBytes(text.toLocal8Bit()));
        // Latin-1 cannot hold every character, so with text beyond it this route would hash
        // replacement characters and differ from toUtf8.
        logLine(d, " toLatin1", d.fromBytes(text.toLatin1()));
        logLine(d, " toUtf8", d.fromBytes(text.toUtf8()));
    }

    const QList<int> joined = combineList({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10});
    // qsizetype varies in width with the platform; the cast gives the log one fixed type. Five and
    // five elements log a count of 10.
    QOV_LOG_DEBUG << "combineList count = " << static_cast<qint64>(joined.size());
    for (const int element : joined)
        QOV_LOG_DEBUG << "combineList = " << element;
}
