/*
 * Pins the byte layout of the drag payload, two 64-bit integers in sixteen bytes, by writing,
 * comparing hex and reading back, and checks that wrong lengths and foreign formats are refused.
 */
#include <gtest/gtest.h>

#include <QMimeData>

#include <limits>

#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"

namespace {

TEST(VoiceSeedMimeDataTest, WritesCodeThenRouterBigEndianInSixteenBytes)
{
    struct Case
    {
        qint64 code;
        qint64 router;
        const char *hex;
    };
    // The first 16 hex digits are the code and the last 16 the router, so 12 ends in 0c. (1 << 40)
    // + 5 sets a bit above the low 32, which a narrower write would lose.
    const Case cases[] = {
        {5, 12, "0000000000000005000000000000000c"},
        {-1, -1, "ffffffffffffffffffffffffffffffff"},
        {(qint64(1) << 40) + 5, 7,
            "0000010000000005"
            "0000000000000007"},
        {std::numeric_limits<qint64>::min(), 0, "80000000000000000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hex);
        const QByteArray bytes = writeVoiceSeedPayload(c.code, c.router);
        EXPECT_EQ(bytes.size(), kVoiceSeedPayloadSize);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex));
        const auto read = readVoiceSeedPayload(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->seedCode, c.code);
        EXPECT_EQ(read->routerId, c.router);
    }
}

TEST(VoiceSeedMimeDataTest, RefusesAnythingButOnePayload)
{
    const QByteArray whole = writeVoiceSeedPayload(3, 4);
    // Lengths 0, 8, 15, 17 and 32: two whole payloads in a row are refused as well, not read as
    // the first one.
    const QByteArray cases[] = {
        QByteArray(),
        whole.left(8),
        whole.left(15),
        whole + '\0',
        whole + whole,
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_FALSE(readVoiceSeedPayload(bytes).has_value());
    }
}

TEST(VoiceSeedMimeDataTest, ReadsOnlyItsOwnFormatFromMimeData)
{
    // The cast selects the QMimeData overload; a null pointer yields no value.
    EXPECT_FALSE(readVoiceSeedPayload(static_cast<const QMimeData *>(nullptr)).has_value());

    QMimeData other;
    other.setData(
        QStringLiteral("application/x-qovstudio-recipeseedinfo"), writeVoiceSeedPayload(3, 4));
    EXPECT_FALSE(hasVoiceSeedPayload(&other));
    EXPECT_FALSE(readVoiceSeedPayload(&other).has_value());

    QMimeData own;
    own.setData(QString::fromLatin1(kVoiceSeedMimeFormat), writeVoiceSeedPayload(3, 4));
    EXPECT_TRUE(hasVoiceSeedPayload(&own));
    EXPECT_EQ(readVoiceSeedPayload(&own), (VoiceSeedPayload {3, 4}));
}

} // namespace
