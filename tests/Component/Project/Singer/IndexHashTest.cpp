/*
 * Checks a hash that remembers the order of insertion, and the singer index, a group and id pair
 * that has to survive Qt's data streams and variants. The hash tests apply one edit to a fresh
 * three-entry hash and compare keys, values and walking order. The index tests fix the byte layout
 * as well as the round trip, so a changed layout fails even when reading and writing still agree.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QMetaType>
#include <QVariant>

#include <functional>
#include <limits>

#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/SingerIndex.h"

namespace {

using Hash = IndexHash<long long, QString>;

// The keys are neither ascending nor descending, so sorting them would show up as a wrong order.
Hash sevenThreeFive()
{
    Hash hash;
    hash.insert(7, "seven");
    hash.insert(3, "three");
    hash.insert(5, "five");
    return hash;
}

TEST(IndexHashTest, EditsKeepFirstInsertionOrder)
{
    const struct
    {
        const char *what;
        std::function<void(Hash &)> edit;
        QList<long long> keys;
        QList<QString> values;
    } cases[] = {
        {"as inserted", [](Hash &) {}, {7, 3, 5}, {"seven", "three", "five"}},
        {"insert present key", [](Hash &h) { EXPECT_FALSE(h.insert(3, "other")); }, {7, 3, 5},
            {"seven", "three", "five"}},
        {"replace in place", [](Hash &h) { EXPECT_TRUE(h.replace(3, "drei")); }, {7, 3, 5},
            {"seven", "drei", "five"}},
        {"replace absent key", [](Hash &h) { EXPECT_FALSE(h.replace(9, "nine")); }, {7, 3, 5},
            {"seven", "three", "five"}},
        {"remove and re-insert goes last",
            [](Hash &h) {
                // Removing a key gives up its place: 7 3 5 becomes 7 5, and the new insert goes to
                // the end.
                EXPECT_TRUE(h.remove(3));
                EXPECT_TRUE(h.insert(3, "again"));
            },
            {7, 5, 3}, {"seven", "five", "again"}},
        {"remove at position", [](Hash &h) { h.removeAt(0); }, {3, 5}, {"three", "five"}},
        {"remove at bad position",
            [](Hash &h) {
                // Valid positions are 0 to 2; one past the end and a negative one are ignored.
                h.removeAt(3);
                h.removeAt(-1);
                EXPECT_FALSE(h.remove(9));
            },
            {7, 3, 5}, {"seven", "three", "five"}},
        {"clear", [](Hash &h) { h.clear(); }, {}, {}},
    };
    for (const auto &c : cases) {
        Hash hash = sevenThreeFive();
        c.edit(hash);
        EXPECT_EQ(hash.keys(), c.keys) << c.what;
        EXPECT_EQ(hash.values(), c.values) << c.what;
        EXPECT_EQ(hash.size(), c.keys.size()) << c.what;

        // Keys, values and the walk have to agree, so that an entry's place and its value cannot
        // drift apart after an edit.
        QList<long long> walked;
        hash.foreachEntry([&](long long key, const QString &value) {
            walked.append(key);
            EXPECT_EQ(hash.value(key), value);
        });
        EXPECT_EQ(walked, c.keys) << c.what;
    }
}

TEST(IndexHashTest, LookupsNeverInsert)
{
    const Hash hash = sevenThreeFive();
    // An absent key gives a default value or the given fallback. Unlike operator[] on a mutable
    // QHash, the lookup adds no entry, which the size at the end confirms.
    EXPECT_EQ(hash.value(4), QString());
    EXPECT_EQ(hash.value(4, "none"), "none");
    // The pointer tells an absent key from one stored with an empty string.
    EXPECT_EQ(hash.find(4), nullptr);
    ASSERT_NE(hash.find(5), nullptr);
    EXPECT_EQ(*hash.find(5), "five");
    EXPECT_FALSE(hash.contains(4));
    EXPECT_EQ(hash.size(), 3);
}

TEST(SingerIndexTest, TravelsThroughStreamAndVariant)
{
    // Covers both ends of the 64-bit range and a group outside ASCII.
    const SingerIndex cases[] = {
        {"", 0},
        {"", -1},
        {"#", 42},
        {"10086", std::numeric_limits<qint64>::max()},
        {QString::fromUtf8("组"), std::numeric_limits<qint64>::min()},
    };
    for (const SingerIndex &index : cases) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << index;
        }
        // The group as a QString, then the id as 64 bits.
        QByteArray expected;
        {
            // For group "#" and id 42 that is 4 bytes of length, 2 of UTF-16 text and 8 of id, 14
            // in all.
            QDataStream out(&expected, QIODevice::WriteOnly);
            out << index.group << qint64(index.id);
        }
        EXPECT_EQ(bytes, expected) << index.group.toStdString();

        // Starts from a value no case uses, so a read that does nothing fails.
        SingerIndex read("x", 7);
        QDataStream in(bytes);
        in >> read;
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_EQ(read, index) << index.group.toStdString() << index.id;

        const QVariant variant = QVariant::fromValue(index);
        EXPECT_EQ(variant.metaType(), QMetaType::fromType<SingerIndex>());
        EXPECT_EQ(variant.value<SingerIndex>(), index);

        // The variant form goes through the stream operators too.
        QByteArray variantBytes;
        {
            QDataStream out(&variantBytes, QIODevice::WriteOnly);
            out << variant;
        }
        QVariant back;
        QDataStream variantIn(variantBytes);
        variantIn >> back;
        EXPECT_EQ(back.value<SingerIndex>(), index);
    }
    // QVariant writes the name of a custom type into the stream and looks the type up by it on
    // reading, so renaming the type would make stored variants unreadable.
    EXPECT_STREQ(QMetaType::fromType<SingerIndex>().name(), "SingerIndex");
    EXPECT_EQ(SingerIndex(), SingerIndex("", 0));
}

TEST(SingerIndexTest, ShortStreamLeavesTheIndexAlone)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The group is complete but the id is missing. The index must keep both old fields rather
        // than end up with the new group and the old id.
        out << QString("#");
    }
    SingerIndex index("keep", 9);
    QDataStream in(bytes);
    in >> index;
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_EQ(index, SingerIndex("keep", 9));
}

} // namespace
