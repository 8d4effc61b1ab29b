/*
 * Pins the byte format in which recipe seeds travel by drag and clipboard. Lists are written and
 * read back, compared with a fixed hex string, or built by hand so that malformed input can reach
 * the reader. Readers report refusal through an empty optional, so comparing one with a payload
 * also proves that the read succeeded. The single dragged seed has its own format, a bare code of
 * eight bytes.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"

namespace {

using RecipeSeedMimeData::readRecipeSeed;
using RecipeSeedMimeData::readSeedList;
using RecipeSeedMimeData::writeRecipeSeed;
using RecipeSeedMimeData::writeSeedList;

// A seed list as a writer outside this code might lay it out: the count text, then each
// record, then the router id.
QByteArray rawList(const QString &count, const QList<RecipeSeedRecord> &seeds, qint64 router)
{
    // QDataStream writes big-endian integers, and a string as a four-byte length in bytes followed
    // by UTF-16. One seed with count "1" therefore takes 6 + 17 + 8 = 31 bytes.
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << count;
    for (const RecipeSeedRecord &seed : seeds)
        stream << qint64(seed.code) << qint32(seed.timbre) << qint32(seed.style) << seed.link;
    stream << router;
    return data;
}

} // namespace

TEST(RecipeSeedMimeDataTest, OneSeedListHasTheDocumentedBytes)
{
    const QByteArray bytes = writeSeedList({{{5, 29, 100, true}}, 7});
    const QByteArray expected = QByteArray::fromHex("00000002"
                                                    "0031" // "1"
                                                    "0000000000000005" // code
                                                    "0000001d"
                                                    "00000064"
                                                    "01" // 29, 100, linked
                                                    "0000000000000007"); // router
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST(RecipeSeedMimeDataTest, ThreeSeedsReadBackAsWritten)
{
    // The codes cover a negative number and the largest 64-bit value, which a narrower or unsigned
    // field would not bring back.
    const RecipeSeedListPayload payload {
        {{1, 0, 0, false}, {-9, 100, 57, true}, {Q_INT64_C(0x7FFFFFFFFFFFFFFF), 12, 100, false}},
        -1};
    EXPECT_EQ(readSeedList(writeSeedList(payload)), payload);
    // An empty list is valid and still carries its router id, unlike empty bytes, which are
    // refused.
    const RecipeSeedListPayload empty {{}, 42};
    EXPECT_EQ(readSeedList(writeSeedList(empty)), empty);
}

TEST(RecipeSeedMimeDataTest, RefusesEveryMalformedList)
{
    const RecipeSeedRecord seed {5, 50, 50, false};
    const QByteArray good = rawList("1", {seed}, 7);
    // QDataStream marks a null string with the length 0xFFFFFFFF and an empty one with 0, so the
    // two need separate cases.
    QByteArray nullCount;
    {
        QDataStream stream(&nullCount, QIODevice::WriteOnly);
        stream << QString() << qint64(7);
    }
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Sizes matter here: count "2" with one seed leaves 25 bytes where two records and the router
    // need 42. Cutting 8 bytes from the good list removes just the router, and cutting 9 also
    // takes the link byte of the record.
    const QList<Case> cases = {
        {"empty", QByteArray()},
        {"short length", QByteArray::fromHex("000000")},
        {"count no number", rawList("x", {}, 7)},
        {"count signed", rawList("+1", {seed}, 7)},
        {"count negative", rawList("-1", {}, 7)},
        {"null count", nullCount},
        {"empty count", rawList("", {}, 7)},
        {"count over 1000", rawList("1001", {}, 7)},
        {"count beyond bytes", rawList("2", {seed}, 7)},
        {"huge count text", QByteArray::fromHex("7ffffffe0031")},
        {"odd count length", QByteArray::fromHex("000000030031")},
        {"no router", good.left(good.size() - 8)},
        {"short record", good.left(good.size() - 9)},
        {"trailing byte", good + QByteArray(1, '\0')},
        {"timbre over 100", rawList("1", {{5, 101, 0, false}}, 7)},
        {"style negative", rawList("1", {{5, 0, -1, false}}, 7)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(readSeedList(c.bytes).has_value()) << c.name;
    // The uncut list must read, or the refusals above would prove nothing.
    EXPECT_TRUE(readSeedList(good).has_value());
    EXPECT_TRUE(readSeedList(rawList("0001", {seed}, 7)).has_value()) << "leading zeros";
}

TEST(RecipeSeedMimeDataTest, MimeReaderNeedsItsFormat)
{
    QMimeData mime;
    mime.setData(QString::fromLatin1(RecipeSeedMimeData::kLeftStyleFormat),
        writeSeedList({{{5, 1, 2, false}}, 3}));
    EXPECT_TRUE(readSeedList(&mime, RecipeSeedMimeData::kLeftStyleFormat).has_value());
    // The same bytes under another format name do not count.
    EXPECT_FALSE(readSeedList(&mime, RecipeSeedMimeData::kLeftTimbreFormat).has_value());
    EXPECT_FALSE(readSeedList(nullptr, RecipeSeedMimeData::kLeftStyleFormat).has_value());
}

TEST(RecipeSeedMimeDataTest, DraggedSeedIsEightBytesOfCode)
{
    EXPECT_EQ(writeRecipeSeed(0x0102).toHex(), QByteArray("0000000000000102"));
    EXPECT_EQ(readRecipeSeed(writeRecipeSeed(-3)), -3);
    EXPECT_FALSE(readRecipeSeed(QByteArray(7, '\0')).has_value());
    EXPECT_FALSE(readRecipeSeed(QByteArray(9, '\0')).has_value());
}
