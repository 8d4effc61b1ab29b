/*
 * Checks how a PropertiesNode turns into JSON text through ObjectNode::ToJson. Both tests fill a
 * node with the typed setters and compare the whole text, so a lost key or changed type shows up.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

#include "Platform/Analytics/PropertiesNode.h"

namespace {

using sensors_analytics::PropertiesNode;
using sensors_analytics::utils::ObjectNode;

TEST(ObjectNodeTest, ValuesKeepTheirJsonTypes)
{
    PropertiesNode node;
    node.SetBool("flag", true);
    node.SetNumber("count", 3);
    node.SetNumber("big", qint64(9007199254740993)); // 2^53 + 1: a double would round it
    node.SetNumber("ratio", 0.25);
    // JSON has no NaN, so the value is written as null while its key stays in the list.
    node.SetNumber("nan", std::numeric_limits<double>::quiet_NaN());
    node.SetString("name", QStringLiteral("歌"));

    EXPECT_EQ(ObjectNode::ToJson(node),
        QStringLiteral(
            R"({"big":9007199254740993,"count":3,"flag":true,"name":"歌","nan":null,"ratio":0.25})"));
    EXPECT_EQ(node.Keys(), (QStringList {"big", "count", "flag", "name", "nan", "ratio"}));
}

TEST(ObjectNodeTest, SettingAgainReplacesAndEmptyKeysAreIgnored)
{
    PropertiesNode node;
    node.SetString("k", "text");
    node.SetNumber("k", 7);
    // The empty key leaves no trace in the output: only "k" with its last value, 7, remains.
    node.SetBool("", true);
    EXPECT_EQ(ObjectNode::ToJson(node), QStringLiteral(R"({"k":7})"));
    EXPECT_EQ(ObjectNode::ToJson(PropertiesNode()), QStringLiteral("{}"));
}

} // namespace
