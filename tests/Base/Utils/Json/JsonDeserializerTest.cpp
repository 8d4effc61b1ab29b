/*
 * Covers reading JSON into objects and lists whose type is known only at run time through a
 * QMetaType. Objects come back as QObject pointers and lists as untyped pointers, both owned by
 * the caller, so the helpers here restore the type and take care of deletion. Unusable input or an
 * unusable type gives null, not an empty result. The test models are registered once, before the
 * first test of the suite.
 */
#include <memory>

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QPoint>

#include <gtest/gtest.h>

#include "Base/Utils/Json/JsonDeserializer.h"
#include "Base/Utils/Json/JsonSerializer.h"
#include "Base/Utils/Json/JsonTestModels.h"

namespace {

using Student = JsonTestStudentDataModel;
using Score = JsonTestScoreDataModel;

class JsonDeserializerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerJsonTestModels(); }
};

// Takes ownership of a list returned as an untyped pointer. T must be the element type passed to
// the reader: the cast cannot check it, and a mismatch is undefined behaviour.
template <typename T>
std::unique_ptr<QList<T>> takeList(void *list)
{
    return std::unique_ptr<QList<T>>(static_cast<QList<T> *>(list));
}

// Frees a list of models together with its elements. A QList of pointers does not delete what they
// point to, so the objects go first and the list after them.
struct ObjectListDeleter
{
    void operator()(QList<QObject *> *list) const
    {
        qDeleteAll(*list);
        delete list;
    }
};
using ObjectList = std::unique_ptr<QList<QObject *>, ObjectListDeleter>;

TEST_F(JsonDeserializerTest, EmptyObjectGivesNoObjectForAnyClass)
{
    for (const QMetaType type : {QMetaType::fromType<Student>(), QMetaType::fromType<Score>(),
             QMetaType::fromType<JsonTestSealedDataModel>()}) {
        SCOPED_TRACE(type.name());
        EXPECT_EQ(JsonDeserializer::fromJsonObject(type, QJsonObject()), nullptr);
        EXPECT_EQ(JsonDeserializer::fromJsonObjectString(type, "{}"), nullptr);
    }
}

TEST_F(JsonDeserializerTest, BlockedAndReadOnlyPropertiesAreNeverRead)
{
    // The input is not empty, so an object is created even though none of its keys may be applied.
    // The values checked below are the model's defaults.
    const std::unique_ptr<QObject> object(
        JsonDeserializer::fromJsonObject(QMetaType::fromType<JsonTestSealedDataModel>(),
            {{"secret", 1}, {"code", "x"}, {"stamp", "y"}}));
    auto *sealed = qobject_cast<JsonTestSealedDataModel *>(object.get());
    ASSERT_NE(sealed, nullptr);
    EXPECT_EQ(sealed->secret(), 7);
    EXPECT_EQ(sealed->code(), "c0");
    EXPECT_EQ(sealed->stamp(), "sealed");
    EXPECT_EQ(sealed->parent(), nullptr);
}

TEST_F(JsonDeserializerTest, TextThatIsNoObjectGivesNull)
{
    const QMetaType type = QMetaType::fromType<Student>();
    // Three kinds of unusable text: empty, cut off before the closing brace, and valid JSON whose
    // root is an array.
    EXPECT_EQ(JsonDeserializer::fromJsonObjectString(type, ""), nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonObjectString(type, R"({"age": 3)"), nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonObjectString(type, R"([{"age": 3}])"), nullptr);

    const std::unique_ptr<QObject> read(
        JsonDeserializer::fromJsonObjectString(type, R"({"age": 3, "name": "Zoë"})"));
    auto *student = qobject_cast<Student *>(read.get());
    ASSERT_NE(student, nullptr);
    EXPECT_EQ(student->age(), 3);
    EXPECT_EQ(student->name(), QString::fromUtf8("Zoë"));
}

TEST_F(JsonDeserializerTest, TypeThatIsNoRegisteredQObjectClassGivesNull)
{
    // The JSON holds a key, so a null result below comes from the type and not from an empty
    // object.
    const QJsonObject json {{"name", "x"}};
    // Guards the premise of this test: if something registered the guest class by name, the null
    // expected for it would no longer be about a missing registration.
    ASSERT_FALSE(QMetaType::fromName("JsonTestGuestDataModel").isValid());
    EXPECT_EQ(JsonDeserializer::fromJsonObject(QMetaType(), json), nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonObject(QMetaType::fromType<JsonTestGuestDataModel>(), json),
        nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonObject(QMetaType::fromType<QString>(), json), nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonObject(QMetaType::fromType<QPoint>(), json), nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonObject(QMetaType::fromType<QStringList>(), json), nullptr);
    // Even a registered pointer type is refused here; the class itself has to be named. The array
    // writer, by contrast, accepts both.
    qRegisterMetaType<Score *>();
    EXPECT_EQ(JsonDeserializer::fromJsonObject(QMetaType::fromType<Score *>(), json), nullptr);
}

TEST_F(JsonDeserializerTest, FullStudentSurvivesAWriteReadRoundTrip)
{
    Student source;
    source.setSid(11);
    source.setName("Ann");
    source.setAge(17);
    source.setIsMonitor(false);
    source.setHeight(1.62f);
    source.setWeight(51.5);
    source.setScore(new Score("math", 90));
    source.setIntList(new QList<int> {1, 2});
    source.setBoolList(new QList<bool> {true});
    source.setFloatList(new QList<float> {0.1f});
    source.setDoubleList(new QList<double> {0.2});
    source.setStringList(new QList<QString> {"x"});
    source.setScoreList(new Student::ScoreList {new Score("art", 75), new Score("pe", 60)});
    source.setObjectName("ann");

    // What does not travel back: the read-only note and the values that are written only.
    QJsonObject expected = JsonSerializer::toJsonObject(&source);
    for (const char *writtenOnly : {"note", "nickNames", "bigNumber", "grade"})
        expected.remove(writtenOnly);

    // Works on the trimmed JSON, so the keys removed above are not in the input.
    const std::unique_ptr<Student> read(Student::fromJsonObject(expected));
    ASSERT_NE(read, nullptr);
    // The student just read can write these keys with values of its own, so they have to be
    // removed on this side as well before comparing.
    QJsonObject again = JsonSerializer::toJsonObject(read.get());
    for (const char *writtenOnly : {"note", "nickNames", "bigNumber", "grade"})
        again.remove(writtenOnly);
    EXPECT_EQ(again, expected);
    // Every float fits a double exactly, so the way through JSON and back must return the same
    // float, with no tolerance.
    EXPECT_EQ(read->height(), 1.62f);
}

TEST_F(JsonDeserializerTest, ListTheConverterDeclinesIsFreed)
{
    // The counter is shared by all scores in the process, so the test compares against a starting
    // value and not against zero.
    const int before = Score::liveCount();
    const QJsonObject score {{"subject", "go"}, {"value", 4}};
    {
        // Both lists are valid JSON, but the model's converter does not know clubList. The two
        // scores built for that list must be deleted by the reader, as nobody else ever receives
        // them.
        const std::unique_ptr<Student> student(Student::fromJsonObject(
            {{"clubList", QJsonArray {score, score}}, {"scoreList", QJsonArray {score}}}));
        ASSERT_NE(student, nullptr);
        EXPECT_EQ(student->clubList(), nullptr);
        ASSERT_NE(student->scoreList(), nullptr);
        // Only the converted list's score is still alive.
        EXPECT_EQ(Score::liveCount(), before + 1);
    }
    // Once the student is gone, its converted list and the score in it must be gone too.
    EXPECT_EQ(Score::liveCount(), before);
}

TEST_F(JsonDeserializerTest, ArraysOfPlainValues)
{
    // Plain values are converted and never dropped: the text "7" gives 7 and null gives 0, so the
    // list keeps all five positions.
    const QJsonArray mixed {1, 2.5, "7", true, QJsonValue::Null};
    const auto ints
        = takeList<int>(JsonDeserializer::fromJsonArray(QMetaType::fromType<int>(), mixed));
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(ints->size(), 5);
    EXPECT_EQ(ints->at(0), 1);
    EXPECT_EQ(ints->at(2), 7);
    EXPECT_EQ(ints->at(4), 0);

    const auto bools = takeList<bool>(
        JsonDeserializer::fromJsonArray(QMetaType::fromType<bool>(), {true, false}));
    ASSERT_NE(bools, nullptr);
    EXPECT_EQ(*bools, (QList<bool> {true, false}));

    const auto floats = takeList<float>(
        JsonDeserializer::fromJsonArrayString(QMetaType::fromType<float>(), "[0.1, 2]"));
    ASSERT_NE(floats, nullptr);
    // The text 0.1 is parsed as a double and then narrowed, which gives the same value as the
    // literal 0.1f.
    EXPECT_EQ(*floats, (QList<float> {0.1f, 2.0f}));

    const auto doubles = takeList<double>(
        JsonDeserializer::fromJsonArray(QMetaType::fromType<double>(), {0.1, 3}));
    ASSERT_NE(doubles, nullptr);
    EXPECT_EQ(*doubles, (QList<double> {0.1, 3.0}));

    const auto strings = takeList<QString>(JsonDeserializer::fromJsonArray(
        QMetaType::fromType<QString>(), {"a", 12, QJsonObject {{"k", 1}}}));
    ASSERT_NE(strings, nullptr);
    // A number turns into its text, while an object has no text form and leaves an empty string in
    // its place.
    EXPECT_EQ(*strings, (QList<QString> {"a", "12", ""}));
}

// Unlike plain values, elements that yield no model are left out: the empty object and the 5
// vanish, and four elements become two. Indexes in the list therefore need not match those in the
// JSON.
TEST_F(JsonDeserializerTest, ArrayOfModelsDropsElementsThatGiveNoObject)
{
    const QJsonArray json {
        QJsonObject {{"subject", "art"}}, QJsonObject(), 5, QJsonObject {{"value", 60}}};
    // The list is typed by QObject pointers and not by the model class, so each element needs its
    // own cast.
    const ObjectList list(static_cast<QList<QObject *> *>(
        JsonDeserializer::fromJsonArray(QMetaType::fromType<Score>(), json)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2);
    auto *first = qobject_cast<Score *>(list->at(0));
    auto *second = qobject_cast<Score *>(list->at(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->subject(), "art");
    EXPECT_EQ(second->value(), 60);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(JsonDeserializerTest, EmptyArrayGivesNullNotAnEmptyList)
{
    for (const QMetaType type : {QMetaType::fromType<int>(), QMetaType::fromType<bool>(),
             QMetaType::fromType<float>(), QMetaType::fromType<double>(),
             QMetaType::fromType<QString>(), QMetaType::fromType<Score>()}) {
        SCOPED_TRACE(type.name());
        // Callers cannot tell an empty array from unreadable text by the result, since both give
        // null.
        EXPECT_EQ(JsonDeserializer::fromJsonArray(type, QJsonArray()), nullptr);
        EXPECT_EQ(JsonDeserializer::fromJsonArrayString(type, "[]"), nullptr);
        // Text that is not an array reads as an empty one.
        EXPECT_EQ(JsonDeserializer::fromJsonArrayString(type, R"({"a": 1})"), nullptr);
        EXPECT_EQ(JsonDeserializer::fromJsonArrayString(type, "[1,"), nullptr);
    }
}

TEST_F(JsonDeserializerTest, ArrayOfUnusableElementTypeGivesNull)
{
    const QJsonArray json {QJsonObject {{"name", "x"}}, 1};
    EXPECT_EQ(JsonDeserializer::fromJsonArray(QMetaType(), json), nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonArray(QMetaType::fromType<JsonTestGuestDataModel>(), json),
        nullptr);
    EXPECT_EQ(JsonDeserializer::fromJsonArray(QMetaType::fromType<QPoint>(), json), nullptr);
    // A numeric type is not enough: qint64 is not among the element types that can be read.
    EXPECT_EQ(JsonDeserializer::fromJsonArray(QMetaType::fromType<qint64>(), json), nullptr);
}

} // namespace
