/*
 * Checks a growing byte buffer: what append() stores, how capacity() changes, and when the storage
 * moves. Tests compare the data() pointer before and after an operation to notice a reallocation,
 * so a pointer taken from the buffer holds only until it has to grow.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "Base/Core/Buffer/CacheByteArray.h"

namespace {

// Takes the length from size(), since the bytes need not end with a zero.
QByteArray contents(const CacheByteArray &buffer)
{
    return QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size()));
}

TEST(CacheByteArrayTest, AppendsGrowFromZeroCapacity)
{
    CacheByteArray buffer(0);
    EXPECT_TRUE(buffer.isEmpty());
    buffer.append("abc", 0);
    // With length 0 the pointer may be null, and nothing is allocated: the capacity stays 0.
    buffer.append(nullptr, 0);
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_EQ(buffer.capacity(), 0);

    buffer.append("0123456789", 10);
    EXPECT_EQ(buffer.size(), 10);
    EXPECT_EQ(buffer.capacity(), 10);
    EXPECT_EQ(contents(buffer), QByteArray("0123456789"));
}

TEST(CacheByteArrayTest, GrowsGeometricallyAndKeepsTheBytes)
{
    CacheByteArray buffer(0);
    QByteArray expected;
    int reallocations = 0;
    for (int i = 0; i < 1000; ++i) {
        // Taken before the append; a different address afterwards means that the storage has
        // moved.
        const char *before = buffer.data();
        const QByteArray piece = QByteArray::number(i);
        buffer.append(piece.constData(), piece.size());
        expected += piece;
        if (buffer.data() != before)
            ++reallocations;
    }
    // The numbers 0 to 999 have 10 + 180 + 2700 = 2890 digits in total.
    EXPECT_EQ(contents(buffer), expected);
    // Doubling needs about log2(2890) of them; exact growth would need one per append.
    EXPECT_LE(reallocations, 14);
    EXPECT_GE(buffer.capacity(), buffer.size());
}

TEST(CacheByteArrayTest, ReserveNeverShrinksAndClearKeepsTheAllocation)
{
    CacheByteArray buffer(64);
    buffer.append("hello", 5);
    // Less than the present 64, so it changes nothing.
    buffer.reserve(16);
    EXPECT_EQ(buffer.capacity(), 64);
    buffer.reserve(100);
    // Exactly the 100 asked for, not a doubled 128.
    EXPECT_EQ(buffer.capacity(), 100);
    EXPECT_EQ(contents(buffer), QByteArray("hello"));

    const char *storage = buffer.data();
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.capacity(), 100);
    // Fills the kept capacity to the last byte; an append of exactly that size must still not
    // reallocate.
    const QByteArray fill(100, 'z');
    buffer.append(fill.constData(), fill.size());
    EXPECT_EQ(buffer.data(), storage) << "reallocated within the capacity";
    EXPECT_EQ(contents(buffer), fill);
}

} // namespace
