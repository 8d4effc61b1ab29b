/*
 * Runs the log unit in a child process whose home is a temporary folder, then decrypts the log
 * file left there and checks four tagged records for level, text and order. The parent hands the
 * folder over in an environment variable, and the child body skips without it. The file is read
 * after the child has ended, so the plugin's shutdown comes before the read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "Component/Plugin/Log/LogTestFiles.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Test/Unit/Units/Log/TestLogUnit.h"
#include "support/ChildTest.h"
#include "support/TempHome.h"

namespace {

const char kChildHomeVar[] = "QOV_LOG_UNIT_CHILD_HOME";

} // namespace

// The log service takes over the process's message handler and output, so it runs alone.
TEST(TestLogUnitChild, DISABLED_Run)
{
    // An empty value means that no parent started this run, so the test skips before HOME or the
    // message handler is touched.
    const QByteArray home = qgetenv(kChildHomeVar);
    if (home.isEmpty())
        GTEST_SKIP();
    qputenv("HOME", home);
    LogPlugin plugin;
    TestLogUnit().exec();
    plugin.shutdown();
}

TEST(TestLogUnitTest, EachLevelReachesTheLogFileInOrderWithItsName)
{
    TempHome home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildHomeVar), home.home());
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("TestLogUnitChild.DISABLED_Run"), environment, 60000);
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.exitCode, 0) << child.standardOutput.constData();

    const QDir folder(home.dataFolder() + QStringLiteral("/log"));
    const QStringList files = folder.entryList({QStringLiteral("*.qovlog")}, QDir::Files);
    // The ASSERT also guards files.first() below, which needs a non-empty list.
    ASSERT_EQ(files.size(), 1) << qPrintable(folder.path());
    QStringList tagged;
    for (const QByteArray &record : logtest::decryptRecords(folder.filePath(files.first()))) {
        const QString line = QString::fromUtf8(record).trimmed();
        if (line.contains(QLatin1String("[TestLogTAG]")))
            tagged << line;
    }

    // Level names are padded to five characters, so the second record has to start with "[INFO ]",
    // space included.
    const struct
    {
        const char *level;
        const char *text;
    } expected[] = {{"DEBUG", "test log debug 1"}, {"INFO ", "test log info 2"},
        {"WARN ", "test log warning 3"}, {"ERROR", "test log error 4"}};
    ASSERT_EQ(tagged.size(), 4) << qPrintable(tagged.join('\n'));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(tagged[i].startsWith(QStringLiteral("[%1]").arg(expected[i].level)))
            << qPrintable(tagged[i]);
        // The unit's source line number is left open as \d+, while escape() and the closing $ pin
        // the text: a record that goes on after "test log info 2" does not match.
        const QRegularExpression tail(
            QStringLiteral("\\[TestLogUnit[^:]*:exec:\\d+\\]\\[TestLogTAG\\] ")
            + QRegularExpression::escape(expected[i].text) + QLatin1Char('$'));
        EXPECT_TRUE(tail.match(tagged[i]).hasMatch()) << qPrintable(tagged[i]);
    }
}
