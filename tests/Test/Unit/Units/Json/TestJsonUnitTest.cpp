/*
 * Checks two JSON-backed models, a student and its scores, and the unit that logs them. Models are
 * written to JSON and read back to compare keys, values, nested objects and lists; other tests
 * cover ownership and change signals. The last test captures the debug output of one run of the
 * unit and compares it line by line, so both the order and the number of the logged lines matter.
 * Models returned by the fromJson functions belong to the caller and are held in unique_ptr.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <memory>

#include "Test/Unit/Units/Json/TestJsonMetaTypes.h"
#include "Test/Unit/Units/Json/TestJsonUnit.h"
#include "Test/Unit/Units/Json/TestScoreDataModel.h"
#include "Test/Unit/Units/Json/TestStudentDataModel.h"
#include "support/LogCapture.h"

namespace {

class TestJsonModelsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the types are registered before any model
    // is read or written.
    static void SetUpTestSuite() { TestJsonMetaTypes::registerMetaTypes(); }
};

// Cuts everything up to and including the first "] ", so "[x] item" becomes "item". A message
// without that mark comes back unchanged.
QString withoutPrefix(const QString &message)
{
    const qsizetype end = message.indexOf(QLatin1String("] "));
    return end < 0 ? message : message.mid(end + 2);
}

// The JSON after the label of a line that logged compact text.
QJsonObject objectAfter(const QString &line, const QString &label)
{
    // The caller has to know that the line starts with the label, as the label is cut by length
    // and not compared. Text that is not valid JSON gives an empty object.
    return QJsonDocument::fromJson(line.mid(label.size()).trimmed().toUtf8()).object();
}

// The model has no parent. It is meant to be handed to a student, which deletes it when it is
// replaced or when the student itself goes.
TestScoreDataModel *score(const QString &major, float value)
{
    auto *model = new TestScoreDataModel;
    model->setMajor(major);
    model->setScore(value);
    return model;
}

} // namespace

TEST_F(TestJsonModelsTest, AliasIsTheOnlyKeyOfSidBothWays)
{
    // Both keys are present with different values, so the result of 7 shows that the alias is read
    // and the property name ignored.
    std::unique_ptr<TestStudentDataModel> student(
        TestStudentDataModel::fromJsonString(QStringLiteral(R"({"server_id": 7, "sid": 3})")));
    ASSERT_TRUE(student);
    EXPECT_EQ(student->sid(), 7);
    const QJsonObject json = student->toJsonObject();
    EXPECT_EQ(json.value("server_id").toInt(), 7);
    EXPECT_FALSE(json.contains("sid"));

    // With the property name alone, sid keeps its default of 0.
    std::unique_ptr<TestStudentDataModel> onlyName(
        TestStudentDataModel::fromJsonString(QStringLiteral(R"({"sid": 3})")));
    ASSERT_TRUE(onlyName);
    EXPECT_EQ(onlyName->sid(), 0);
}

TEST_F(TestJsonModelsTest, GenderIsNeitherWrittenNorRead)
{
    TestStudentDataModel student;
    // Set to true, so its absence from the JSON cannot be put down to a default value being
    // skipped.
    student.setGender(true);
    const QJsonObject json = student.toJsonObject();
    EXPECT_FALSE(json.contains("gender"));
    EXPECT_FALSE(json.contains("objectName"));

    std::unique_ptr<TestStudentDataModel> read(TestStudentDataModel::fromJsonObject(
        QJsonObject{{"gender", true}, {"name", "Ann"}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), "Ann");
    EXPECT_FALSE(read->gender());
}

TEST_F(TestJsonModelsTest, NestedModelsAndListsRoundTrip)
{
    TestStudentDataModel student;
    student.setName(QStringLiteral("Emma"));
    // The setters take over the heap objects, models and lists alike, so nothing is deleted here.
    student.setAverageScore(score(QStringLiteral("Average"), 95));
    student.setScoreList(new QList<TestScoreDataModel *>{score(QStringLiteral("Chinese"), 99)});
    student.setParents(new QList<QString>{QStringLiteral("Mother"), QStringLiteral("Father")});
    student.setSimpleScores(new QList<int>{100, 90});

    std::unique_ptr<TestStudentDataModel> read(
        TestStudentDataModel::fromJsonString(student.toJsonString(QJsonDocument::Compact)));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->averageScore());
    EXPECT_EQ(read->averageScore()->major(), "Average");
    ASSERT_TRUE(read->scoreList());
    ASSERT_EQ(read->scoreList()->size(), 1);
    EXPECT_EQ(read->scoreList()->first()->major(), "Chinese");
    EXPECT_FLOAT_EQ(read->scoreList()->first()->score(), 99);
    ASSERT_TRUE(read->parents());
    EXPECT_EQ(*read->parents(), (QList<QString>{"Mother", "Father"}));
    ASSERT_TRUE(read->simpleScores());
    EXPECT_EQ(*read->simpleScores(), (QList<int>{100, 90}));
    // Comparing the whole objects also covers the fields that are not checked one by one above.
    EXPECT_EQ(read->toJsonObject(), student.toJsonObject());
}

TEST_F(TestJsonModelsTest, ReplacedAndOwnedModelsAreDeleted)
{
    // A plain pointer, so the test chooses the moment of deletion and can then look at what the
    // student owned.
    auto *student = new TestStudentDataModel;
    QPointer<TestScoreDataModel> oldScore = score(QStringLiteral("a"), 1);
    student->setScoreList(new QList<TestScoreDataModel *>{oldScore});
    QPointer<TestScoreDataModel> newScore = score(QStringLiteral("b"), 2);
    student->setScoreList(new QList<TestScoreDataModel *>{newScore});
    // Checked without running the event loop, so replacing the list has to delete its old models
    // at once.
    EXPECT_TRUE(oldScore.isNull());
    EXPECT_FALSE(newScore.isNull());

    QPointer<TestScoreDataModel> oldAverage = score(QStringLiteral("c"), 3);
    student->setAverageScore(oldAverage);
    QPointer<TestScoreDataModel> newAverage = score(QStringLiteral("d"), 4);
    student->setAverageScore(newAverage);
    EXPECT_TRUE(oldAverage.isNull());

    delete student;
    EXPECT_TRUE(newScore.isNull());
    EXPECT_TRUE(newAverage.isNull());
}

TEST_F(TestJsonModelsTest, SettersSignalOnlyRealChanges)
{
    TestStudentDataModel student;
    // These values are set before any spy exists and form the base for the near-equal cases below.
    student.setSid(5);
    student.setHeight(168.3f);
    student.setWeight(53.5);
    TestScoreDataModel result;
    result.setScore(95);

    struct Case
    {
        const char *name;
        std::function<void()> set;
        const char *signal;
        int expected;
    };
    // The order counts, because the cases share two models and each starts from what the one
    // before left. Near-equal values must be ignored: the next float after 168.3 is only about
    // 0.000015 away, while 168.4 is a real change.
    const Case cases[] = {
        {"same sid", [&] { student.setSid(5); }, SIGNAL(sidChanged()), 0},
        {"new sid", [&] { student.setSid(6); }, SIGNAL(sidChanged()), 1},
        {"height in the last float digits",
            [&] { student.setHeight(std::nextafter(168.3f, 200.f)); }, SIGNAL(heightChanged()), 0},
        {"new height", [&] { student.setHeight(168.4f); }, SIGNAL(heightChanged()), 1},
        {"weight in the last double digits", [&] { student.setWeight(53.5 + 1e-13); },
            SIGNAL(weightChanged()), 0},
        {"new weight", [&] { student.setWeight(53.50001); }, SIGNAL(weightChanged()), 1},
        {"same name", [&] { student.setName(QString()); }, SIGNAL(nameChanged()), 0},
        {"score in the last float digits", [&] { result.setScore(std::nextafter(95.f, 0.f)); },
            SIGNAL(scoreChanged()), 0},
        {"new score", [&] { result.setScore(96); }, SIGNAL(scoreChanged()), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the score model's signal contains "score", so the signal text is enough to choose
        // the sender.
        QObject *sender = QByteArray(c.signal).contains("score") ? static_cast<QObject *>(&result)
                                                                 : &student;
        QSignalSpy spy(sender, c.signal);
        c.set();
        EXPECT_EQ(spy.count(), c.expected);
    }
}

TEST_F(TestJsonModelsTest, TheUnitLogsTheStudentItsReadBacksAndEveryList)
{
    LogCapture log;
    TestJsonUnit unit;
    unit.exec();
    QStringList lines;
    for (const QString &message : log.messages(QtDebugMsg))
        lines << withoutPrefix(message);
    // The 24 lines are 7 about the student followed by 17 about the lists. An ASSERT, as the fixed
    // indexes below need them all.
    ASSERT_EQ(lines.size(), 24) << qPrintable(lines.join('\n'));

    const QString text = QStringLiteral("Student Json String = ");
    const QJsonObject student = objectAfter(lines[2], text);
    // QJsonObject returns its keys sorted, so the order of the expected list does not depend on
    // how the properties are declared.
    EXPECT_EQ(QStringList(student.keys()),
        (QStringList{"age", "averageScore", "height", "name", "parents", "scoreList", "server_id",
            "simpleScores", "weight"}));
    EXPECT_EQ(student.value("server_id").toInt(), 10001);
    EXPECT_EQ(student.value("scoreList").toArray().first().toObject().value("major"), "Chinese");
    EXPECT_EQ(objectAfter(lines[3], QStringLiteral("Student JsonObject = ")), student);
    EXPECT_EQ(objectAfter(lines[4], text), student);
    for (int i : {0, 1})
        EXPECT_TRUE(lines[i].startsWith("Student JsonObject = ")) << qPrintable(lines[i]);
    for (int i : {5, 6}) {
        EXPECT_TRUE(lines[i].startsWith("Student 2 JsonObject = ")) << qPrintable(lines[i]);
        // The labels are 23 and 21 characters long, the extra two being "2 " in the first. Once
        // they are cut off, the copies must match the original text exactly.
        EXPECT_EQ(lines[i].mid(23), lines[0].mid(21));
    }
    EXPECT_FALSE(lines.join('\n').contains("gender"));

    const QStringList lists = lines.mid(7);
    const QStringList expectedStarts{"int JsonArray = ", "item =  100", "item =  90",
        "bool JsonArray = ", "item =  true", "item =  false", "float JsonArray = ", "item =  100.1",
        "item =  99.1", "double JsonArray = ", "item =  100.1", "item =  99.1",
        "QString JsonArray = ", "item =  Love", "item =  You", "QObject JsonArray = ",
        "reult values ="};
    ASSERT_EQ(lists.size(), expectedStarts.size());
    // Only the beginning of each line is compared, so the array contents after a label such as
    // "int JsonArray = " are left open.
    for (int i = 0; i < lists.size(); ++i)
        EXPECT_TRUE(lists[i].startsWith(expectedStarts[i])) << qPrintable(lists[i]);
    EXPECT_TRUE(lists.last().contains("Chinese")) << qPrintable(lists.last());
}
