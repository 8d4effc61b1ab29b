// The type table of the reflective JSON mapping, one row per case: what the writer puts under
// the key, and what the reader makes of a member under the key (or that it leaves the
// property untouched).
#include <functional>
#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include "Base/Utils/Json/JsonSerializer.h"
#include "Base/Utils/Json/JsonTestModels.h"

namespace {

using Student = JsonTestStudentDataModel;
using Score = JsonTestScoreDataModel;

// Undefined means "no such key" and is not JSON null, which is a real value that one row hands to
// the reader.
const QJsonValue kNoKey(QJsonValue::Undefined);

// Each row drives two separate checks: fill and written test the writer, input and expectRead test
// the reader. The two students involved are different objects, so input need not match written.
struct TypeTableRow
{
    const char *label;
    // The key in the JSON, which is the alias where there is one: "server_id" for sid.
    const char *key;
    // May be null; the writer then sees the start value, such as -1 for age or a null pointer for
    // score.
    std::function<void(Student &)> fill; // gives the property something to write
    QJsonValue written; // kNoKey: the key must be absent
    QJsonValue input; // the member handed to the reader under the key
    // Must be set in every row: the test calls it without a check, and calling an empty
    // std::function throws.
    std::function<void(const Student &)> expectRead;
};

// The JSON form of one score: scoreJson("math", 90) is {"subject":"math","value":90}. Rows compare
// whole objects, so an additional member such as objectName in the written score would fail them.
QJsonObject scoreJson(const char *subject, double value)
{
    return {{"subject", subject}, {"value", value}};
}

// Asks the setter record and not the value, so it also catches a reader that sets a property to
// the value it already had. It takes the property name, not the JSON key.
void expectUntouched(const Student &student, const char *propertyName)
{
    EXPECT_FALSE(student.wasAssigned(propertyName)) << propertyName << " was set";
}

// Rows are independent of each other and may be reordered. A new row needs a property on the
// student whose setter records its name if expectUntouched() is to mean anything.
const std::vector<TypeTableRow> &typeTable()
{
    // Built on the first call and kept, so the reference returned stays valid until the program
    // ends.
    static const std::vector<TypeTableRow> rows = {
        // int
        {"int", "age", [](Student &s) { s.setAge(17); }, 17, 18,
            [](const Student &s) { EXPECT_EQ(s.age(), 18); }},
        {"int from a JSON string reads 0", "age", nullptr, -1, "18",
            [](const Student &s) { EXPECT_EQ(s.age(), 0); }},
        {"int under its alias", "server_id", [](Student &s) { s.setSid(7); }, 7, 8,
            [](const Student &s) { EXPECT_EQ(s.sid(), 8); }},
        {"aliased property name is no key", "sid", [](Student &s) { s.setSid(7); }, kNoKey, 8,
            [](const Student &s) { expectUntouched(s, "sid"); }},
        // bool
        {"bool", "isMonitor", [](Student &s) { s.setIsMonitor(false); }, false, false,
            [](const Student &s) { EXPECT_FALSE(s.isMonitor()); }},
        {"bool from a JSON number reads false", "isMonitor", nullptr, true, 1,
            [](const Student &s) { EXPECT_FALSE(s.isMonitor()); }},
        // float: written widened to the closest double, read back narrowed to the same float
        {"float", "height", [](Student &s) { s.setHeight(0.1f); }, 0.10000000149011612,
            0.10000000149011612, [](const Student &s) { EXPECT_EQ(s.height(), 0.1f); }},
        // double
        {"double", "weight", [](Student &s) { s.setWeight(61.5); }, 61.5, 62.25,
            [](const Student &s) { EXPECT_EQ(s.weight(), 62.25); }},
        {"double from a JSON string reads 0", "weight", nullptr, -1, "3",
            [](const Student &s) { EXPECT_EQ(s.weight(), 0.0); }},
        // QString
        {"QString", "name", [](Student &s) { s.setName("Ann"); }, "Ann", "Bea",
            [](const Student &s) { EXPECT_EQ(s.name(), "Bea"); }},
        {"QString from a JSON number reads empty", "name", nullptr, "nobody", 42,
            [](const Student &s) { EXPECT_EQ(s.name(), ""); }},
        {"QString from JSON null reads empty", "name", nullptr, "nobody", QJsonValue::Null,
            [](const Student &s) { EXPECT_EQ(s.name(), ""); }},
        // pointer to a model class
        {"model pointer", "score", [](Student &s) { s.setScore(new Score("math", 90)); },
            scoreJson("math", 90), scoreJson("art", 75),
            [](const Student &s) {
                // A failed ASSERT leaves just this lambda, before the null pointer is used; the
                // loop over the rows goes on.
                ASSERT_NE(s.score(), nullptr);
                EXPECT_EQ(s.score()->subject(), "art");
                EXPECT_EQ(s.score()->value(), 75);
                // Without a parent, no second owner can delete the score that the student's
                // destructor deletes.
                EXPECT_EQ(s.score()->parent(), nullptr);
            }},
        {"null model pointer; nested empty object", "score", nullptr, kNoKey, QJsonObject(),
            [](const Student &s) { expectUntouched(s, "score"); }},
        {"model pointer from a JSON string", "score", nullptr, kNoKey, "math",
            [](const Student &s) { expectUntouched(s, "score"); }},
        {"pointer to an unregistered model class", "guest",
            [](Student &s) {
                // Ownership passes to the student at once, so the name is set through the getter.
                // Writing works without registration; only reading has to create the class by
                // name.
                s.setGuest(new JsonTestGuestDataModel);
                s.guest()->setName("Gil");
            },
            QJsonObject {{"name", "Gil"}}, QJsonObject {{"name", "Gil"}},
            [](const Student &s) { expectUntouched(s, "guest"); }},
        // lists of plain values, held by pointer
        {"QList<int>*", "intList",
            [](Student &s) {
                // The setter takes over the list, so it has to be allocated with new; the source
                // student frees it.
                s.setIntList(new QList<int> {1, 2, 3});
            },
            QJsonArray {1, 2, 3}, QJsonArray {4, 5},
            [](const Student &s) {
                ASSERT_NE(s.intList(), nullptr);
                // The list is compared by content. The values differ from the written 1, 2, 3 to
                // show that they came from the input.
                EXPECT_EQ(*s.intList(), (QList<int> {4, 5}));
            }},
        {"QList<int>* elements of the wrong kind read 0", "intList", nullptr, kNoKey,
            QJsonArray {"x", 7},
            [](const Student &s) {
                ASSERT_NE(s.intList(), nullptr);
                // An element of the wrong kind keeps its place as 0: "x" and 7 give two elements,
                // not one.
                EXPECT_EQ(*s.intList(), (QList<int> {0, 7}));
            }},
        {"null QList<int>*; empty array", "intList", nullptr, kNoKey, QJsonArray(),
            [](const Student &s) { expectUntouched(s, "intList"); }},
        {"QList<bool>*", "boolList",
            [](Student &s) {
                // Order and values of the input are reversed, so a reader returning a fixed
                // pattern equal to the written list would fail.
                s.setBoolList(new QList<bool> {true, false});
            },
            QJsonArray {true, false}, QJsonArray {false, true},
            [](const Student &s) {
                ASSERT_NE(s.boolList(), nullptr);
                // The list takes real JSON booleans; both values are covered in one go.
                EXPECT_EQ(*s.boolList(), (QList<bool> {false, true}));
            }},
        {"null QList<bool>*; empty array", "boolList", nullptr, kNoKey, QJsonArray(),
            [](const Student &s) { expectUntouched(s, "boolList"); }},
        {"QList<float>*", "floatList",
            [](Student &s) {
                // 0.5 is exact in binary while 0.1f is not: widened to double it becomes
                // 0.10000000149011612, the number expected in the array.
                s.setFloatList(new QList<float> {0.5f, 0.1f});
            },
            QJsonArray {0.5, 0.10000000149011612}, QJsonArray {0.25, 0.10000000149011612},
            [](const Student &s) {
                ASSERT_NE(s.floatList(), nullptr);
                // Exact comparison works because narrowing that double gives back the very same
                // 0.1f.
                EXPECT_EQ(*s.floatList(), (QList<float> {0.25f, 0.1f}));
            }},
        {"null QList<float>*; empty array", "floatList", nullptr, kNoKey, QJsonArray(),
            [](const Student &s) { expectUntouched(s, "floatList"); }},
        {"QList<double>*", "doubleList",
            [](Student &s) { s.setDoubleList(new QList<double> {1.5}); }, QJsonArray {1.5},
            QJsonArray {2.5, 3},
            [](const Student &s) {
                ASSERT_NE(s.doubleList(), nullptr);
                // The JSON number 3 has no fraction and still has to arrive as 3.0.
                EXPECT_EQ(*s.doubleList(), (QList<double> {2.5, 3.0}));
            }},
        {"null QList<double>*; empty array", "doubleList", nullptr, kNoKey, QJsonArray(),
            [](const Student &s) { expectUntouched(s, "doubleList"); }},
        {"QList<QString>*; integers read as their decimal texts", "stringList",
            [](Student &s) {
                // Written as texts, while the input holds numbers, so the two halves of this row
                // cover different JSON kinds.
                s.setStringList(new QList<QString> {"a", "b"});
            },
            QJsonArray {"a", "b"}, QJsonArray {1, 2},
            [](const Student &s) {
                ASSERT_NE(s.stringList(), nullptr);
                // Differs from a single QString property, where the number 42 reads as an empty
                // text: here 1 becomes "1".
                EXPECT_EQ(*s.stringList(), (QList<QString> {"1", "2"}));
            }},
        {"null QList<QString>*; empty array", "stringList", nullptr, kNoKey, QJsonArray(),
            [](const Student &s) { expectUntouched(s, "stringList"); }},
        // lists of models, held by pointer, read through the converter
        {"list of models; null element, empty and non-object elements", "scoreList",
            [](Student &s) {
                // The null stays in the written array as an empty object, so later elements keep
                // their index.
                s.setScoreList(new Student::ScoreList {new Score("math", 90), nullptr});
            },
            QJsonArray {scoreJson("math", 90), QJsonObject()},
            QJsonArray {scoreJson("art", 75), QJsonObject(), "x"},
            [](const Student &s) {
                ASSERT_NE(s.scoreList(), nullptr);
                // Of the three input elements just the first gives a score; the empty object and
                // "x" are dropped. That differs from the int list, where a wrong element stays as
                // 0.
                ASSERT_EQ(s.scoreList()->size(), 1);
                EXPECT_EQ(s.scoreList()->at(0)->subject(), "art");
                EXPECT_EQ(s.scoreList()->at(0)->value(), 75);
                // As with the single score, the student alone must own the element, since it
                // deletes it through the list.
                EXPECT_EQ(s.scoreList()->at(0)->parent(), nullptr);
            }},
        {"null list of models; empty array", "scoreList", nullptr, kNoKey, QJsonArray(),
            [](const Student &s) { expectUntouched(s, "scoreList"); }},
        {"list of models from a JSON string", "scoreList", nullptr, kNoKey, "math",
            [](const Student &s) { expectUntouched(s, "scoreList"); }},
        {"list of an unregistered model class reads as an empty list", "guestList",
            [](Student &s) {
                // The guest goes into the list, and the list into the student, so one setter call
                // hands over both.
                auto *guest = new JsonTestGuestDataModel;
                guest->setName("Gil");
                s.setGuestList(new Student::GuestList {guest});
            },
            QJsonArray {QJsonObject {{"name", "Gil"}}}, QJsonArray {QJsonObject {{"name", "Gil"}}},
            [](const Student &s) {
                // Unlike the single guest pointer, which stays untouched, the setter does run
                // here. It receives a list without elements, not null.
                EXPECT_TRUE(s.wasAssigned("guestList"));
                ASSERT_NE(s.guestList(), nullptr);
                EXPECT_TRUE(s.guestList()->isEmpty());
            }},
        {"list of models the converter does not take is reset", "clubList",
            [](Student &s) { s.setClubList(new Student::ScoreList {new Score("chess", 3)}); },
            QJsonArray {scoreJson("chess", 3)}, QJsonArray {scoreJson("go", 4)},
            [](const Student &s) {
                // Needed next to the null check: the pointer also starts as null, so only the
                // record shows that the setter ran.
                EXPECT_TRUE(s.wasAssigned("clubList"));
                // The student's converter has no case for this property, and the setter ends up
                // with null although the input holds a valid score.
                EXPECT_EQ(s.clubList(), nullptr);
            }},
        // any other type: written as its variant, never read
        {"QStringList", "nickNames",
            [](Student &s) {
                // The variant of a string list turns into a JSON array of strings, so the writer
                // side works even though reading is not supported.
                s.setNickNames({"A", "B"});
            },
            QJsonArray {"A", "B"}, QJsonArray {"C"},
            [](const Student &s) { expectUntouched(s, "nickNames"); }},
        {"qint64", "bigNumber", [](Student &s) { s.setBigNumber(Q_INT64_C(1) << 40); },
            1099511627776.0, 5, [](const Student &s) { expectUntouched(s, "bigNumber"); }},
        {"enumeration", "grade", [](Student &s) { s.setGrade(Student::Grade::Senior); }, "Senior",
            "Senior", [](const Student &s) { expectUntouched(s, "grade"); }},
        // lists held by value: neither written nor read
        {"QList<int> by value", "valueInts",
            [](Student &s) {
                // Filled although no key is expected: the absence has to come from the property's
                // type and not from an empty list.
                s.setValueInts({1, 2});
            },
            kNoKey, QJsonArray {3}, [](const Student &s) { expectUntouched(s, "valueInts"); }},
        {"list of model pointers by value", "valueScores",
            [](Student &s) { s.setValueScores({new Score("math", 90)}); }, kNoKey,
            QJsonArray {scoreJson("art", 75)},
            [](const Student &s) { expectUntouched(s, "valueScores"); }},
        // properties that travel one way or not at all
        {"read-only property", "note", nullptr, "fixed", "changed",
            [](const Student &s) { EXPECT_EQ(s.note(), "fixed"); }},
        {"blocked property", "gender", [](Student &s) { s.setGender("f"); }, kNoKey, "m",
            [](const Student &s) { expectUntouched(s, "gender"); }},
        {"objectName is read but never written", "objectName",
            [](Student &s) { s.setObjectName("s1"); }, kNoKey, "s2",
            [](const Student &s) { EXPECT_EQ(s.objectName(), "s2"); }},
    };
    return rows;
}

// Registration has to come before the first read, because nested scores are created from their
// class name.
class JsonTypeTableTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerJsonTestModels(); }
};

// Writes one student and reads another for each row. The label goes into every failure message of
// that row, which is how a failing row is found.
TEST_F(JsonTypeTableTest, EveryRowIsWrittenAndReadAsTheTableSays)
{
    for (const TypeTableRow &row : typeTable()) {
        SCOPED_TRACE(row.label);

        // A fresh student per row, so no value set by an earlier row can reach the written object.
        Student source;
        if (row.fill)
            row.fill(source);
        // The whole student is written, but just the row's own key is looked at; the other
        // properties hold their start values.
        const QJsonObject written = JsonSerializer::toJsonObject(&source);
        // On failure the complete object is printed, which shows under which key or with which
        // value the property was written after all.
        if (row.written.isUndefined())
            EXPECT_FALSE(written.contains(row.key))
                << QJsonDocument(written).toJson(QJsonDocument::Compact).toStdString();
        else
            EXPECT_EQ(written.value(row.key), row.written);

        // The input holds a single member, so any setter that runs did so because of this key. The
        // unique_ptr frees the student with everything it adopted.
        const std::unique_ptr<Student> read(
            Student::fromJsonObject(QJsonObject {{row.key, row.input}}));
        // Sits in the test body, so a failure here ends the test and skips the remaining rows.
        ASSERT_NE(read, nullptr);
        row.expectRead(*read);
    }
}

} // namespace
