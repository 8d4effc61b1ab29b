/*
 * Checks the notification unit through its debug output: which observers hear a post, in what
 * order and with what payload. A second test posts again after the unit has run and expects
 * silence, which shows that its observers were removed from the shared centre.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Test/Unit/Units/Notice/TestNotificationUnit.h"
#include "Test/Unit/Units/Notice/UnitOutput.h"
#include "support/LogCapture.h"

TEST(TestNotificationUnit, ObserversHearEachPostInRegistrationOrder)
{
    LogCapture log;
    TestNotificationUnit unit;
    unit.exec();
    const QStringList texts = devtests::debugLines(log);
    // Two posts with 7 lines each: three from the lambda, one from the function and three from the
    // slot. The ASSERT keeps the indexing below in range.
    ASSERT_EQ(texts.size(), 14) << texts.join('\n').toStdString();

    // Payload lines aside (a hash prints in no fixed order), the lines are fixed.
    const QStringList expected = {"add by lamda", "TestNotification", "<payload>", "this is fun 1",
        "add by slot", "TestNotification", "<payload>", "add by lamda", "Test2Notification",
        "<payload>", "this is fun 2", "add by slot", "Test2Notification", "<payload>"};
    for (int i = 0; i < expected.size(); ++i) {
        if (expected[i] != QLatin1String("<payload>")) {
            EXPECT_EQ(texts[i], expected[i]) << i;
        }
    }
    // Both observers that print a payload get the JSON object of the first post, at positions 2
    // and 6.
    for (int i : {2, 6}) {
        EXPECT_TRUE(texts[i].startsWith(QStringLiteral("QVariant(QJsonObject")))
            << texts[i].toStdString();
        EXPECT_TRUE(texts[i].contains(QStringLiteral("\"TestKey1\":1"))) << texts[i].toStdString();
        EXPECT_TRUE(texts[i].contains(QStringLiteral("\"TestKey2\":\"LOVE\"")))
            << texts[i].toStdString();
    }
    // The second post carries a hash, printed at 9 and 13. Its pairs are looked for one by one, as
    // their order can vary.
    for (int i : {9, 13}) {
        EXPECT_TRUE(texts[i].startsWith(QStringLiteral("QVariant(QVariantHash")))
            << texts[i].toStdString();
        EXPECT_TRUE(texts[i].contains(QStringLiteral("(TestKey1, QVariant(int, 2))")))
            << texts[i].toStdString();
        EXPECT_TRUE(texts[i].contains(QStringLiteral("(TestKey2, QVariant(QString, HATE))")))
            << texts[i].toStdString();
    }
}

TEST(TestNotificationUnit, LeavesNoRegistrationBehind)
{
    TestNotificationUnit unit;
    unit.exec();
    NotificationCenter *center = NotificationCenter::instance();
    ASSERT_NE(center, nullptr);
    EXPECT_TRUE(center->find(QStringLiteral("TestNotification")).isEmpty());
    EXPECT_TRUE(center->find(QStringLiteral("Test2Notification")).isEmpty());

    // The unit is still alive here, so the silence comes from observers removed during exec(), not
    // from its destructor.
    LogCapture log;
    TestPoster().post();
    TestPoster().post2();
    EXPECT_TRUE(log.messages(QtDebugMsg).isEmpty()) << log.messages().join('\n').toStdString();
}
