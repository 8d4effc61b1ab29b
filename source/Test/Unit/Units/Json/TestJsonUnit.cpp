/*
 * Sends sample data through the JSON serializer and back and writes each stage to the log, where
 * the results are compared by eye; nothing is asserted. exec() first handles a student model with
 * nested objects and lists, through both the model's own methods and the static serializer, then
 * lists of plain values through roundTripList(), and last a list of objects. What the deserializer
 * returns belongs to the caller, so each path deletes it after logging.
 */
#include "Test/Unit/Units/Json/TestJsonUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMetaType>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Json/JsonDeserializer.h"
#include "Base/Utils/Json/JsonSerializer.h"
#include "Test/Unit/Units/Json/TestScoreDataModel.h"
#include "Test/Unit/Units/Json/TestStudentDataModel.h"

namespace {

TestScoreDataModel *newScore(const QString &major, float score)
{
    auto *model = new TestScoreDataModel;
    model->setMajor(major);
    model->setScore(score);
    return model;
}

// Takes ownership of the object: it is serialized once more for the log and then deleted. Null,
// meaning nothing was read back, is ignored.
void logReadBack(QObject *object)
{
    if (!object)
        return;
    QOV_LOG_DEBUG << "Student 2 JsonObject = " << JsonSerializer::toJsonObject(object);
    delete object;
}

template <typename T>
void logItem(const T &item)
{
    QOV_LOG_DEBUG << "item = " << item;
}

// Spells a bool out as a word. The specialization has to stand before roundTripList<bool>() first
// uses it.
template <>
void logItem<bool>(const bool &item)
{
    QOV_LOG_DEBUG << "item = " << (item ? "true" : "false");
}

// Serializes the values, reads the array back and logs both. The JSON functions take the element
// type at run time and an untyped list pointer, so the type passed must be that of T, or the cast
// below would be wrong.
template <typename T>
void roundTripList(const char *arrayText, const QList<T> &values)
{
    const QMetaType type = QMetaType::fromType<T>();
    const QJsonArray array = JsonSerializer::toJsonArray(type, &values);
    QOV_LOG_DEBUG << arrayText << array;
    auto *readBack = static_cast<QList<T> *>(JsonDeserializer::fromJsonArray(type, array));
    if (!readBack)
        return;
    for (const T &item : *readBack)
        logItem(item);
    delete readBack;
}

} // namespace

TestJsonUnit::TestJsonUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestJsonUnit::exec()
{
    auto *student = new TestStudentDataModel;
    student->setSid(10001);
    student->setName(QStringLiteral("Emma"));
    student->setAge(19);
    student->setHeight(168.3f);
    student->setWeight(53.5);
    student->setGender(true);
    student->setAverageScore(newScore(QStringLiteral("Average"), 95));
    student->setParents(new QList<QString>{QStringLiteral("Mother"), QStringLiteral("Father")});
    student->setSimpleScores(new QList<int>{100, 90});
    student->setScoreList(new QList<TestScoreDataModel *>{newScore(QStringLiteral("Chinese"), 99)});

    QOV_LOG_DEBUG << "Student JsonObject = " << student->toJsonObject();
    QOV_LOG_DEBUG << "Student JsonObject = " << JsonSerializer::toJsonObject(student);
    QOV_LOG_DEBUG << "Student Json String = " << student->toJsonString(QJsonDocument::Compact);
    QOV_LOG_DEBUG << "Student JsonObject = "
                  << JsonSerializer::toJsonObjectString(student, QJsonDocument::Compact);
    // The text no longer depends on the model; both ways of reading back start from this same
    // string.
    const QString json = student->toJsonString(QJsonDocument::Compact);
    QOV_LOG_DEBUG << "Student Json String = " << json;
    logReadBack(TestStudentDataModel::fromJsonString(json));
    logReadBack(JsonDeserializer::fromJsonObjectString(
        QMetaType::fromType<TestStudentDataModel>(), json));
    delete student;

    // T is named explicitly because it cannot be deduced from a braced list.
    roundTripList<int>("int JsonArray = ", {100, 90});
    roundTripList<bool>("bool JsonArray = ", {true, false});
    roundTripList<float>("float JsonArray = ", {100.1f, 99.1f});
    roundTripList<double>("double JsonArray = ", {100.1, 99.1});
    roundTripList<QString>("QString JsonArray = ", {QStringLiteral("Love"), QStringLiteral("You")});

    const QMetaType scoreType = QMetaType::fromType<TestScoreDataModel>();
    TestScoreDataModel *score = newScore(QStringLiteral("Chinese"), 99);
    // For object types the list holds QObject pointers, while scoreType names the concrete class
    // to create when reading back.
    const QList<QObject *> scores{score};
    const QJsonArray scoreArray = JsonSerializer::toJsonArray(scoreType, &scores);
    // The array holds its own values, so the source object can go before the array is read.
    delete score;
    QOV_LOG_DEBUG << "QObject JsonArray = " << scoreArray;
    auto *readBack
        = static_cast<QList<QObject *> *>(JsonDeserializer::fromJsonArray(scoreType, scoreArray));
    if (!readBack)
        return;
    for (QObject *object : *readBack)
        QOV_LOG_DEBUG << "reult values =" << JsonSerializer::toJsonObject(object);
    // The list does not own the objects its pointers refer to, so they are deleted before the list
    // itself.
    qDeleteAll(*readBack);
    delete readBack;
}
