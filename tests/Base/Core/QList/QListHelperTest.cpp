#include <gtest/gtest.h>

#include "Base/Core/QList/QListHelper.h"

namespace {

TEST(QListHelperTest, FloatsSampleEvenlyWithBothEnds)
{
    const struct
    {
        QList<float> list;
        int count;
        QList<float> expected;
    } cases[] = {
        {{0, 10, 20}, 4, {0, 5, 10, 15, 20}},
        {{0, 10, 20}, 1, {0, 20}},
        {{0, 10, 20}, 0, {20}},
        {{0, 10, 20}, -3, {20}},
        {{0, 30}, 3, {0, 10, 20, 30}},
        {{0, 10, 20, 30, 40}, 2, {0, 20, 40}},
        {{7}, 3, {7, 7, 7, 7}},
        {{}, 3, {}},
    };
    for (const auto &c : cases) {
        const QList<float> result = QListHelper::scale(c.list, c.count);
        ASSERT_EQ(result.size(), c.expected.size()) << c.count;
        for (qsizetype i = 0; i < result.size(); ++i)
            EXPECT_FLOAT_EQ(result[i], c.expected[i]) << c.count << " at " << i;
    }
}

TEST(QListHelperTest, BooleansTakeTheStepBlend)
{
    const struct
    {
        QList<bool> list;
        int count;
        QList<bool> expected;
    } cases[] = {
        {{true, false}, 2, {true, false, false}},
        {{true, true}, 2, {true, true, true}},
        {{false, true}, 2, {false, false, true}},
        {{false, true, false}, 2, {false, true, false}},
        {{true, false}, 0, {false}},
        {{}, 2, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QListHelper::scale(c.list, c.count), c.expected) << c.count;
}

} // namespace
