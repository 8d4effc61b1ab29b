#include <gtest/gtest.h>

#include <QStringList>

#include "Test/Unit/Units/Connect/TestConnectUnit.h"
#include "Test/Unit/Units/Notice/UnitOutput.h"
#include "support/LogCapture.h"

namespace {

const QStringList kOneDelivery
    = {"lamda", "\"\"", "QVariant(int, 0)", "", "slot", "\"\"", "QVariant(int, 0)", ""};

} // namespace

TEST(TestConnectUnit, EachRunAddsOnePairOfReceivers)
{
    TestConnectUnit unit;
    {
        LogCapture log;
        unit.exec();
        EXPECT_EQ(devtests::debugLines(log), kOneDelivery);
        // doSomething's line is the prefix alone.
        const QString bare = log.messages(QtDebugMsg).value(3);
        EXPECT_TRUE(bare.startsWith('[') && bare.endsWith(']')) << bare.toStdString();
        EXPECT_TRUE(bare.contains(QStringLiteral("doSomething"))) << bare.toStdString();
    }
    LogCapture log;
    unit.exec();
    EXPECT_EQ(devtests::debugLines(log), kOneDelivery + kOneDelivery);
}
