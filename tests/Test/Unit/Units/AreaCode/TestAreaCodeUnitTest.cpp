#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <memory>

#include "Test/Unit/Units/AreaCode/AreaCodeDataModel.h"
#include "Test/Unit/Units/AreaCode/TestAreaCodeUnit.h"
#include "Test/Unit/Units/Json/TestJsonMetaTypes.h"
#include "support/LogCapture.h"

namespace {

class TestAreaCodeUnitTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TestJsonMetaTypes::registerMetaTypes(); }
};

QJsonArray resourceArray()
{
    QFile file(QStringLiteral(":/res/Feature/Login/mobile_area_code.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

} // namespace

TEST_F(TestAreaCodeUnitTest, CodeNumberOfTheCodeText)
{
    const struct
    {
        const char *code;
        int number;
    } cases[] = {{"86", 86}, {"1", 1}, {"", 0}, {"8a", 0}, {"2147483647", 2147483647},
        {"2147483648", 0}, {"1.5", 0}};
    for (const auto &c : cases) {
        AreaCodeDataModel model;
        model.setCode(QString::fromLatin1(c.code));
        EXPECT_EQ(model.getCodeNumber(), c.number) << c.code;
    }
}

TEST_F(TestAreaCodeUnitTest, ReadsAndWritesItsThreeMembers)
{
    std::unique_ptr<AreaCodeDataModel> model(AreaCodeDataModel::fromJsonString(
        QStringLiteral(R"({"cn": "中国", "code": "86", "en": "China"})")));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->cn(), "中国");
    EXPECT_EQ(model->code(), "86");
    EXPECT_EQ(model->en(), "China");
    EXPECT_EQ(model->toJsonObject(),
        (QJsonObject{{"cn", "中国"}, {"code", "86"}, {"en", "China"}}));
    EXPECT_EQ(AreaCodeDataModel::fromJsonString(QStringLiteral("[1]")), nullptr);
}

TEST_F(TestAreaCodeUnitTest, LogsTheBuiltInListSortedByNumber)
{
    const QJsonArray resource = resourceArray();
    ASSERT_EQ(resource.size(), 214);

    LogCapture log;
    TestAreaCodeUnit().exec();
    const QStringList lines = log.messages(QtDebugMsg);
    ASSERT_EQ(lines.size(), 1);
    const QString &line = lines.first();
    const QJsonArray sorted
        = QJsonDocument::fromJson(line.mid(line.indexOf(QLatin1String("] ")) + 2).toUtf8()).array();
    ASSERT_EQ(sorted.size(), 214) << qPrintable(line.left(200));

    QMap<QString, int> seen;
    QList<QJsonValue> remaining(resource.begin(), resource.end());
    int previous = -1;
    for (const QJsonValue &value : sorted) {
        const QJsonObject entry = value.toObject();
        EXPECT_EQ(entry.keys(), (QStringList{"cn", "code", "en"}));
        ASSERT_TRUE(entry.value("code").isString());
        const int number = entry.value("code").toString().toInt();
        EXPECT_GE(number, previous);
        previous = number;
        ++seen[entry.value("code").toString()];
        // Every entry of the resource once: equal codes may swap, nothing is lost or made up.
        EXPECT_TRUE(remaining.removeOne(value)) << qPrintable(entry.value("en").toString());
    }
    EXPECT_TRUE(remaining.isEmpty());
    for (const char *twice : {"1", "7", "269"})
        EXPECT_EQ(seen.value(QString::fromLatin1(twice)), 2) << twice;
}
