/*
 * Runs the locale unit, captures its debug output and checks it against Qt's own country
 * enumeration. The output is one line per key followed by one line with a JSON object, which is
 * parsed back to see how aliases were merged.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>
#include <QSet>

#include "Test/Unit/Units/Notice/UnitOutput.h"
#include "Test/Unit/Units/SystemLocale/TestSystemLocaleUnit.h"
#include "support/LogCapture.h"

TEST(TestSystemLocaleUnit, LogsOneMemberPerCountryValue)
{
    const QMetaEnum countries = QMetaEnum::fromType<QLocale::Country>();
    // Aliases share a number, so the set ends up smaller than the key count. Without that
    // difference the merging below would go untested.
    QSet<int> values;
    for (int i = 0; i < countries.keyCount(); ++i)
        values.insert(countries.value(i));
    ASSERT_LT(values.size(), countries.keyCount()) << "the enumeration is expected to have aliases";

    LogCapture log;
    TestSystemLocaleUnit unit;
    unit.exec();
    const QStringList texts = devtests::debugLines(log);
    ASSERT_EQ(texts.size(), countries.keyCount() + 1);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("key =  ")));

    const QString last = texts.last();
    ASSERT_TRUE(last.startsWith(QStringLiteral("json =  QJsonObject(")))
        << last.left(80).toStdString();
    // Cuts off the printed type name with its opening parenthesis and the closing one, leaving
    // plain JSON text.
    const QString body = last.mid(QStringLiteral("json =  QJsonObject(").size()).chopped(1);
    const QJsonObject json = QJsonDocument::fromJson(body.toUtf8()).object();
    EXPECT_EQ(json.size(), values.size());
    // An alias folds into the first key of its value.
    EXPECT_EQ(json.value(QStringLiteral("China")).toString(), QString::number(QLocale::China));
    EXPECT_EQ(json.value(QStringLiteral("AnyTerritory")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(json.contains(QStringLiteral("AnyCountry")));
    EXPECT_EQ(json.value(QStringLiteral("Macao")).toString(), QString::number(QLocale::Macao));
    EXPECT_FALSE(json.contains(QStringLiteral("Macau")));
}
