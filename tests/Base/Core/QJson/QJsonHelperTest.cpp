#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Base/Core/QJson/QJsonHelper.h"

namespace {

TEST(QJsonHelperTest, ObjectBecomesHeaderTable)
{
    const QJsonObject object = QJsonDocument::fromJson(
        R"({"a": 1, "b": "x", "c": true, "d": 2.5, "e": null, "f": [1], "g": {"h": 1},
            "i": false, "j": "\u6b4c", "k": -40, "l": 1e20})")
                                   .object();
    const QHash<QByteArray, QByteArray> table = QJsonHelper::toQHashByteArray(object);
    const QHash<QByteArray, QByteArray> expected {
        {"a", "1"},
        {"b", "x"},
        {"c", "true"},
        {"d", "2.5"},
        {"e", ""},
        {"f", ""},
        {"g", ""},
        {"i", "false"},
        {"j", "\xE6\xAD\x8C"},
        {"k", "-40"},
        {"l", "1e+20"},
    };
    EXPECT_EQ(table, expected);
    EXPECT_TRUE(QJsonHelper::toQHashByteArray(QJsonObject()).isEmpty());
}

TEST(QJsonHelperTest, ArrayBecomesNumbersWithZeroForNonNumbers)
{
    const QJsonArray array = QJsonDocument::fromJson(R"([1, 2.5, -3, "4", null, true])").array();
    EXPECT_EQ(QJsonHelper::toDouble(array), (QList<double> {1, 2.5, -3, 0, 0, 0}));
    EXPECT_TRUE(QJsonHelper::toDouble(QJsonArray()).isEmpty());
}

} // namespace
