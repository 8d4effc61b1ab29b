/*
 * Checks the typed look-up of URL query values, then the log lines that one run of the network
 * helper unit writes. The first test needs no log, as it compares returned values and their types;
 * the second sees the unit solely through the captured messages and their positions.
 */
#include <QVariant>

#include <gtest/gtest.h>

#include "Base/Core/QUrl/QUrlHelper.h"
#include "Test/Unit/Units/Network/TestNetworkHelperUnit.h"
#include "support/LogCapture.h"

namespace {

TEST(QUrlHelperFindQueryValue, PicksTheTypedLookUpByTheValueType)
{
    // "n" holds text that is no number, "e" is present but empty and "zz" is absent; the numeric
    // look-ups of these give zero. "TRUE" in capitals still reads as true.
    const QString url = QStringLiteral("https://h.test/?i=12&b=TRUE&f=1.5&d=65.23&s=lily&n=x&e=");
    // QVariant lets results of different types share one table and keeps the type that the look-up
    // returned.
    const struct
    {
        const char *name;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"int", QUrlHelper::findQueryValue<int>(url, "i"), QVariant::fromValue(12)},
        {"int, not a number", QUrlHelper::findQueryValue<int>(url, "n"), QVariant::fromValue(0)},
        {"int, missing", QUrlHelper::findQueryValue<int>(url, "zz"), QVariant::fromValue(0)},
        {"bool", QUrlHelper::findQueryValue<bool>(url, "b"), QVariant::fromValue(true)},
        {"bool, no bool text", QUrlHelper::findQueryValue<bool>(url, "s"),
            QVariant::fromValue(false)},
        {"float", QUrlHelper::findQueryValue<float>(url, "f"), QVariant::fromValue(1.5f)},
        {"double", QUrlHelper::findQueryValue<double>(url, "d"), QVariant::fromValue(65.23)},
        {"double, empty", QUrlHelper::findQueryValue<double>(url, "e"), QVariant::fromValue(0.0)},
        {"string", QUrlHelper::findQueryValue<QString>(url, "s"),
            QVariant::fromValue(QStringLiteral("lily"))},
        {"string, missing", QUrlHelper::findQueryValue<QString>(url, "zz"),
            QVariant::fromValue(QString())},
        // Only 32-bit integers are numbers here; others read the text.
        {"qint64 reads text", QUrlHelper::findQueryValue<qint64>(url, "i"),
            QVariant::fromValue(QStringLiteral("12"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // QVariant's == converts between numeric types, so an int 12 equals a qint64 12. Comparing
        // the meta types separately catches a look-up that returns the right number in the wrong
        // type.
        EXPECT_EQ(c.value.metaType(), c.expected.metaType());
        EXPECT_EQ(c.value, c.expected);
    }
}

TEST(TestNetworkHelperUnit, WritesEachValueTwiceWithTheSameResult)
{
    LogCapture capture;
    TestNetworkHelperUnit().exec();
    const QStringList lines = capture.messages();
    // One line for the map and two for each of the five values: 1 + 2 * 5 = 11. The ASSERT keeps
    // the at() calls below in range.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("map =  QHash(")));
    const QStringList values = {QStringLiteral("id =  12"), QStringLiteral("check =  true"),
        QStringLiteral("name =  lily"), QStringLiteral("height =  1.8"),
        QStringLiteral("weight =  65.23")};
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values.at(i).toStdString());
        EXPECT_TRUE(lines.at(0).contains(values.at(i).section(QLatin1Char(' '), 0, 0)));
        EXPECT_TRUE(lines.at(1 + i).endsWith(values.at(i))) << lines.at(1 + i).toStdString();
        EXPECT_TRUE(lines.at(6 + i).endsWith(values.at(i))) << lines.at(6 + i).toStdString();
    }
}

} // namespace
