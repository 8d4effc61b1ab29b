/*
 * Pins down the bytes a dragged singer travels as, and what decoding refuses. An index is encoded,
 * compared with hand-written bytes, decoded again and also sent through a QMimeData, so both
 * directions are held to the same layout. Malformed payloads must give an empty optional, never a
 * partly read index.
 */
#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerIdMimeData.h"

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(SingerIdMimeDataTest, PayloadBytesAreTheIndexAsTheStreamWritesIt)
{
    // The layout is a 32-bit big-endian byte count, the group in UTF-16, then the id as a signed
    // 64-bit number. For {"#", 5} that is 2, 0023 and 5; an empty group has count 0, and id -1 is
    // eight FF bytes.
    const struct
    {
        const char *what;
        SingerIndex index;
        const char *bytes;
    } cases[] = {
        {"custom 5", {"#", 5}, "00000002 0023 0000000000000005"},
        {"official 12", {"", 12}, "00000000 000000000000000C"},
        {"blank voice", {"", -1}, "00000000 FFFFFFFFFFFFFFFF"},
        {"mix of owner 7", {"7", 3}, "00000002 0037 0000000000000003"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SingerIdMimeData::encode(c.index).toHex(' '), hex(c.bytes).toHex(' '));
        EXPECT_EQ(SingerIdMimeData::decode(hex(c.bytes)), c.index);

        // The caller owns the returned object.
        const std::unique_ptr<QMimeData> mime(SingerIdMimeData::createMimeData(c.index));
        EXPECT_EQ(mime->formats(), QStringList {"application/x-qovstudio-singerID"});
        EXPECT_EQ(SingerIdMimeData::decode(mime.get()), c.index);
    }
}

TEST(SingerIdMimeDataTest, TheBlankVoiceResolvesToABlankVoiceAgain)
{
    const std::optional<SingerIndex> index
        = SingerIdMimeData::decode(SingerIdMimeData::encode(SingerIndex("", -1)));
    ASSERT_TRUE(index);
    EXPECT_NE(std::dynamic_pointer_cast<EmptySinger>(Singer::getSinger(*index)), nullptr);
}

TEST(SingerIdMimeDataTest, MalformedPayloadsAreRefused)
{
    // Most rows break one rule. The 0x202 row has a complete group of 514 bytes, 257 characters,
    // and eight id bytes, so its length alone is the reason to refuse it. 7FFFFFFE is even, so it
    // fails on the missing bytes and not as an odd length.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"length only", hex("00000002")},
        {"group cut short", hex("00000004 0023")},
        {"odd byte length", hex("00000003 002300 0000000000000005")},
        {"no id", hex("00000002 0023")},
        {"id cut short", hex("00000002 0023 00000000000005")},
        {"trailing byte", hex("00000002 0023 0000000000000005 00")},
        {"group longer than any singer's", hex("00000202") + QByteArray(0x202 + 8, '\0')},
        {"length beyond the bytes", hex("7FFFFFFE 0023 0000000000000005")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(SingerIdMimeData::decode(c.bytes).has_value());
    }

    QMimeData other;
    // The payload itself is valid, so the refusal rests on the format name.
    other.setData("text/plain", SingerIdMimeData::encode({"#", 5}));
    EXPECT_FALSE(SingerIdMimeData::decode(&other).has_value());
    EXPECT_FALSE(SingerIdMimeData::decode(static_cast<const QMimeData *>(nullptr)).has_value());
}

} // namespace
