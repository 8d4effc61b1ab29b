/*
 * Checks that the string list helper turns an empty vector into an empty list, keeps element
 * order, and decodes the bytes as UTF-8.
 */
#include <gtest/gtest.h>

#include "Base/Core/Vector/VectorHelper.h"

namespace {

TEST(VectorHelperTest, KeepsOrderAndDecodesUtf8)
{
    EXPECT_TRUE(VectorHelper::toStringList({}, false).isEmpty());
    // The three bytes E6 AD 8C encode the single character U+6B4C, so decoding them one by one
    // would give three characters and fail the comparison.
    const QList<QString> list = VectorHelper::toStringList({"b", "\xE6\xAD\x8C", "a"}, false);
    EXPECT_EQ(list, (QList<QString> {"b", QString::fromUtf8("\u6B4C"), "a"}));
    EXPECT_EQ(VectorHelper::toStringList({"plain"}, true), QList<QString> {"plain"});
}

} // namespace
