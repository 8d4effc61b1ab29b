/*
 * Checks how objects and lists are turned into JSON, as values and as text. Objects are walked
 * through their Qt properties; lists arrive as untyped pointers together with a QMetaType naming
 * the element type. Null or unusable input gives empty JSON and never a null result. The test
 * models are registered once for the suite.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QPoint>
#include <QTimer>

#include <gtest/gtest.h>

#include "Base/Utils/Json/JsonSerializer.h"
#include "Base/Utils/Json/JsonTestModels.h"

namespace {

class JsonSerializerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerJsonTestModels(); }
};

TEST_F(JsonSerializerTest, KeysComeOutSortedWhateverTheDeclarationOrder)
{
    // QJsonObject keeps its keys sorted, so "subject" comes before "value" in the text and the
    // output can be compared as a string.
    const JsonTestScoreDataModel score("math", 90);
    EXPECT_EQ(JsonSerializer::toJsonObjectString(&score, QJsonDocument::Compact),
        R"({"subject":"math","value":90})");
}

TEST_F(JsonSerializerTest, FloatIsWrittenAsTheClosestDouble)
{
    JsonTestStudentDataModel student;
    // 0.1f is not 0.1: widened to double it is 0.10000000149011612, and that value is written
    // without rounding back.
    student.setHeight(0.1f);
    EXPECT_TRUE(JsonSerializer::toJsonObjectString(&student, QJsonDocument::Compact)
                    .contains(R"("height":0.10000000149011612)"));
}

TEST_F(JsonSerializerTest, BlockedPropertiesNeverTravelButReadOnlyOnesDo)
{
    const JsonTestSealedDataModel sealed;
    // Blocking works in both directions, but a read-only property is written although it is never
    // read back.
    EXPECT_EQ(JsonSerializer::toJsonObject(&sealed), (QJsonObject {{"stamp", "sealed"}}));
}

TEST_F(JsonSerializerTest, NullObjectGivesAnEmptyObject)
{
    EXPECT_TRUE(JsonSerializer::toJsonObject(nullptr).isEmpty());
    EXPECT_EQ(JsonSerializer::toJsonObjectString(nullptr, QJsonDocument::Compact), "{}");
}

TEST_F(JsonSerializerTest, PlainQObjectIsWalkedWithoutHooks)
{
    QObject plain;
    plain.setObjectName("plain");
    // The name set above does not appear, so objectName is not written for a plain QObject.
    EXPECT_TRUE(JsonSerializer::toJsonObject(&plain).isEmpty());

    QTimer timer;
    timer.setInterval(250);
    const QJsonObject json = JsonSerializer::toJsonObject(&timer);
    // The timer's own properties are found through Qt's meta-object alone; the class needs no JSON
    // support.
    EXPECT_EQ(json.value("interval"), 250);
    EXPECT_EQ(json.value("singleShot"), false);
}

TEST_F(JsonSerializerTest, PlainValueListsBecomeArraysInListOrder)
{
    // The element type passed with each list must match its real type, because the list itself
    // travels as an untyped pointer.
    const QList<int> ints {3, 1, 2};
    const QList<bool> bools {true, false};
    const QList<float> floats {0.1f};
    const QList<double> doubles {1.5, -2};
    const QList<QString> strings {"b", "a"};
    EXPECT_EQ(
        JsonSerializer::toJsonArray(QMetaType::fromType<int>(), &ints), (QJsonArray {3, 1, 2}));
    EXPECT_EQ(JsonSerializer::toJsonArray(QMetaType::fromType<bool>(), &bools),
        (QJsonArray {true, false}));
    EXPECT_EQ(JsonSerializer::toJsonArray(QMetaType::fromType<float>(), &floats),
        (QJsonArray {0.10000000149011612}));
    EXPECT_EQ(JsonSerializer::toJsonArray(QMetaType::fromType<double>(), &doubles),
        (QJsonArray {1.5, -2}));
    EXPECT_EQ(JsonSerializer::toJsonArray(QMetaType::fromType<QString>(), &strings),
        (QJsonArray {"b", "a"}));
    EXPECT_EQ(JsonSerializer::toJsonArrayString(
                  QMetaType::fromType<int>(), &ints, QJsonDocument::Compact),
        "[3,1,2]");
}

TEST_F(JsonSerializerTest, ModelListBecomesAnArrayOfObjects)
{
    JsonTestScoreDataModel math("math", 90);
    JsonTestScoreDataModel art("art", 75);
    // A null entry becomes an empty object, so positions in the array still match those in the
    // list. Reading such an array back would drop that element.
    const QList<JsonTestScoreDataModel *> scores {&math, nullptr, &art};
    const QJsonArray expected {QJsonObject {{"subject", "math"}, {"value", 90}}, QJsonObject(),
        QJsonObject {{"subject", "art"}, {"value", 75}}};
    // The element type may be named by the class or by the pointer the list holds.
    EXPECT_EQ(JsonSerializer::toJsonArray(QMetaType::fromType<JsonTestScoreDataModel>(), &scores),
        expected);
    // Registers the pointer type before it is used as the element type.
    qRegisterMetaType<JsonTestScoreDataModel *>();
    EXPECT_EQ(JsonSerializer::toJsonArray(QMetaType::fromType<JsonTestScoreDataModel *>(), &scores),
        expected);
}

TEST_F(JsonSerializerTest, NullListOrUnusableElementTypeGivesAnEmptyArray)
{
    const QList<int> ints {1};
    EXPECT_TRUE(JsonSerializer::toJsonArray(QMetaType::fromType<int>(), nullptr).isEmpty());
    EXPECT_TRUE(JsonSerializer::toJsonArray(QMetaType::fromType<JsonTestScoreDataModel>(), nullptr)
                    .isEmpty());
    // Without a valid type the elements cannot be interpreted, so a list that has content still
    // gives an empty array.
    EXPECT_TRUE(JsonSerializer::toJsonArray(QMetaType(), &ints).isEmpty());
    // Registered, but neither a plain type nor a QObject class: the list is not touched.
    const QList<QPoint> points {{1, 2}};
    EXPECT_TRUE(JsonSerializer::toJsonArray(QMetaType::fromType<QPoint>(), &points).isEmpty());
    // Never registered by name.
    const QList<JsonTestGuestDataModel *> guests {new JsonTestGuestDataModel};
    EXPECT_TRUE(JsonSerializer::toJsonArray(QMetaType::fromType<JsonTestGuestDataModel>(), &guests)
                    .isEmpty());
    // The list does not own its elements, and writing them does not take them over.
    qDeleteAll(guests);
}

} // namespace
