/*
 * Runs LogPlugin in a child process and checks from the parent what is left of it: the exit state,
 * the two output streams and the decrypted records of its log file. A parent test passes a
 * scenario name to runChild(), which starts the disabled child test, and that test picks the
 * function with the matching name. Both sides share one temporary home, which is how the parent
 * finds the file. The fatal scenario ends its process with SIGABRT, which the test run itself
 * would not survive.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Base/Core/Log/QOVLog.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Plugin/Log/LogTestFiles.h"
#include "Component/Plugin/Log/ServiceChildProcess.h"
#include "support/TempHome.h"

namespace {

// Suite and name of the child test below. Both must be changed together, or the parent no longer
// finds the test it has to start.
const QString kChildTest = QStringLiteral("LogPluginChild.DISABLED_Run");

// --- child side -----------------------------------------------------------------------

void runLinesScenario()
{
    LogPlugin plugin;
    std::printf("printed before the first line\n");
    qInfo("first line");
    std::printf("out one\n");
    std::fprintf(stderr, "err one\n");
    std::printf("out two\n");
    qWarning("second line");
    // An empty message still takes a number and gets a record, which holds only the prefix and a
    // line break.
    qDebug("%s", "");
    qCritical("multi\nline");
    std::fprintf(stderr, "err only\n");
    QOV_LOG_INFO << "with prefix" << 42;
    // Without a line break of its own, the captured text is followed directly by the end marker,
    // and none is added.
    std::printf("no line break");
    qInfo("after partial");
    std::printf("tail out\n");
    plugin.shutdown();
    std::printf("after shutdown out\n");
    std::fprintf(stderr, "after shutdown err\n");
    qInfo("after shutdown line");
}

void runThreadsScenario()
{
    LogPlugin plugin;
    std::vector<std::thread> threads;
    // Four threads with 250 lines each make the 1000 records the parent expects. They are joined
    // before shutdown(), since a line logged after it would not reach the file.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                qInfo("thread %d line %d", t, i);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    plugin.shutdown();
}

void runFloodScenario()
{
    LogPlugin plugin;
    qInfo("before flood");
    // Far more than a pipe holds: printing must not wait for the next line.
    const QByteArray row = QByteArray(63, 'f') + '\n';
    // A row is 64 bytes with its line break, so 16384 rows make 1 MiB.
    for (int i = 0; i < 16 * 1024; ++i)
        std::fwrite(row.constData(), 1, static_cast<size_t>(row.size()), stdout);
    qInfo("after flood");
    plugin.shutdown();
}

void runFatalScenario()
{
    LogPlugin plugin;
    qInfo("before fatal");
    // qFatal() aborts the process, so shutdown() is not reached. Both lines must be in the file by
    // then.
    qFatal("fatal message");
}

void runNoFolderScenario()
{
    // A file where the log folder belongs.
    QDir().mkpath(FileManager::getEngineerFolderPath());
    // The folder above it has to exist already, otherwise this file could not be created. As long
    // as a plain file has this path, no folder can be made there.
    QFile blocker(FileManager::getLogFolderPath());
    blocker.open(QIODevice::WriteOnly);
    blocker.close();

    LogPlugin plugin;
    // The brackets make an empty path visible: the parent looks for "path=[]".
    std::printf("path=[%s]\n", qPrintable(plugin.logFilePath()));
    qInfo("nowhere to go");
    qWarning("still nowhere");
    plugin.shutdown();
    std::printf("still running\n");
}

// The program's start-up: the filter first, a few lines before the service exists.
void runTerminalScenario()
{
    LogPlugin::installTerminalFilter();
    qDebug("early debug");
    QOV_LOG_INFO << "early info";
    qWarning("early warning");
    LogPlugin plugin;
    qDebug("attached debug");
    qInfo("attached info");
    qWarning("attached warning");
    qCritical("attached error");
    plugin.shutdown();
    qInfo("after shutdown info");
    qWarning("after shutdown warning");
}

TEST(LogPluginChild, DISABLED_Run)
{
    const QString scenario = servicechild::scenario();
    // An empty scenario means that no parent started this test, for example in a run that includes
    // disabled tests.
    if (scenario.isEmpty())
        GTEST_SKIP();
    // Comes before the scenario, because the log folder depends on the home and the parent
    // searches below its own m_home.
    servicechild::adoptParentHome();
    if (scenario == QLatin1String("lines"))
        runLinesScenario();
    else if (scenario == QLatin1String("threads"))
        runThreadsScenario();
    else if (scenario == QLatin1String("flood"))
        runFloodScenario();
    else if (scenario == QLatin1String("fatal"))
        runFatalScenario();
    else if (scenario == QLatin1String("no-folder"))
        runNoFolderScenario();
    else if (scenario == QLatin1String("terminal"))
        runTerminalScenario();
    else
        FAIL() << "unknown scenario " << qPrintable(scenario);
}

// --- parent side ----------------------------------------------------------------------

class LogPluginTest : public TempHomeTest
{
protected:
    servicechild::Result runChild(const QString &scenario)
    {
        return servicechild::run(kChildTest, scenario, m_home.home());
    }

    QString logFolder() const { return m_home.dataFolder() + QStringLiteral("/log"); }

    // The records of the one log file the child wrote.
    QList<QByteArray> onlyLogRecords()
    {
        const QStringList files = logtest::logFiles(logFolder());
        // ADD_FAILURE() does not end the test, so an empty list is returned as well, and the
        // caller's comparison with its expected records fails too.
        if (files.size() != 1) {
            ADD_FAILURE() << "log files: " << qPrintable(files.join(QLatin1Char(' ')));
            return {};
        }
        return logtest::decryptRecords(files.first());
    }

    // std::string, so that a failure prints readable text.
    static std::vector<std::string> normalized(const QList<QByteArray> &records)
    {
        std::vector<std::string> result;
        for (const QByteArray &record : records)
            result.push_back(logtest::normalized(record).toStdString());
        return result;
    }
};

TEST_F(LogPluginTest, StoresLinesAndCapturedOutputExactly)
{
    const servicechild::Result child = runChild(QStringLiteral("lines"));
    ASSERT_TRUE(child.exitedCleanly()) << qPrintable(child.describe());

    const QStringList files = logtest::logFiles(logFolder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^qovlog-\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d{3}\\.qovlog$"))
                    .match(QFileInfo(files.first()).fileName())
                    .hasMatch());

    // Captured output is stored after the log line that follows it, and is grouped by stream. "out
    // one", "err one" and "out two" were printed before "second line", yet they come behind its
    // record, as one record with both COUT lines first and the CERR line after them. These blocks
    // take no number: the line after them goes on with 3.
    const std::vector<std::string> expected = {
        "[INFO ][T][1]first line\n",
        "[WARN ][T][2]second line\n",
        "[==COUT BEGIN==]\nout one\nout two\n[==COUT END==]\n"
        "[==CERR BEGIN==]\nerr one\n[==CERR END==]\n",
        "[DEBUG][T][3]\n",
        "[ERROR][T][4]multi\nline\n",
        "[INFO ][T][5][LogPluginTest:runLinesScenario:N] with prefix 42\n",
        "[==CERR BEGIN==]\nerr only\n[==CERR END==]\n",
        "[INFO ][T][6]after partial\n",
        "[==COUT BEGIN==]\nno line break[==COUT END==]\n",
        // Printed after the last line and before shutdown: kept.
        "[==COUT BEGIN==]\ntail out\n[==COUT END==]\n",
    };
    EXPECT_EQ(normalized(onlyLogRecords()), expected);

    // Before the first line and after shutdown the real streams get the text.
    EXPECT_TRUE(child.standardOutput.contains("printed before the first line\n"));
    EXPECT_TRUE(child.standardOutput.contains("after shutdown out\n"));
    EXPECT_TRUE(child.standardError.contains("after shutdown err\n"));
    EXPECT_TRUE(child.standardError.contains("after shutdown line"));
    // Text caught for the file must not appear on the real streams as well.
    EXPECT_FALSE(child.standardOutput.contains("out one"));
    EXPECT_FALSE(child.standardError.contains("first line"));
}

TEST_F(LogPluginTest, LinesFromManyThreadsAreNumberedInFileOrder)
{
    const servicechild::Result child = runChild(QStringLiteral("threads"));
    ASSERT_TRUE(child.exitedCleanly()) << qPrintable(child.describe());

    const QList<QByteArray> records = onlyLogRecords();
    ASSERT_EQ(records.size(), 1000);
    static const QRegularExpression line(
        QStringLiteral("^\\[INFO \\]\\[T\\]\\[(\\d+)\\]thread (\\d) line (\\d+)\\n$"));
    // Holds for each thread the line number expected next. The threads may mix in any way, but
    // each one's own lines must keep their order.
    int nextPerThread[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QRegularExpressionMatch match
            = line.match(QString::fromUtf8(logtest::normalized(records[i])));
        ASSERT_TRUE(match.hasMatch()) << records[i].constData();
        // The numbers start at 1 and follow the place in the file, so record 0 has number 1. A
        // number taken before the record's place was settled could break this when threads
        // compete.
        EXPECT_EQ(match.captured(1).toInt(), i + 1);
        const int thread = match.captured(2).toInt();
        EXPECT_EQ(match.captured(3).toInt(), nextPerThread[thread]++);
    }
}

TEST_F(LogPluginTest, OutputBeyondWhatAPipeHoldsArrivesWhole)
{
    const servicechild::Result child = runChild(QStringLiteral("flood"));
    ASSERT_TRUE(child.exitedCleanly()) << qPrintable(child.describe());

    const QByteArray row = QByteArray(63, 'f') + '\n';
    const std::vector<std::string> records = normalized(onlyLogRecords());
    // The flood was printed between the two log lines, but it is stored as one record behind the
    // second, so it is expected at index 2.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "[INFO ][T][1]before flood\n");
    EXPECT_EQ(records[1], "[INFO ][T][2]after flood\n");
    // Compared as a whole but not printed whole on failure.
    EXPECT_TRUE(records[2]
        == ("[==COUT BEGIN==]\n" + row.repeated(16 * 1024) + "[==COUT END==]\n").toStdString())
        << records[2].size();
}

TEST_F(LogPluginTest, AFatalMessageIsInTheFileBeforeTheProcessEnds)
{
    const servicechild::Result child = runChild(QStringLiteral("fatal"));
    ASSERT_TRUE(child.crashedWith(SIGABRT)) << qPrintable(child.describe());
    const std::vector<std::string> expected = {
        "[INFO ][T][1]before fatal\n",
        "[FATAL][T][2]fatal message\n",
    };
    EXPECT_EQ(normalized(onlyLogRecords()), expected);
}

TEST_F(LogPluginTest, WithoutALogFolderNothingIsWrittenAndTheProgramGoesOn)
{
    const servicechild::Result child = runChild(QStringLiteral("no-folder"));
    ASSERT_TRUE(child.exitedCleanly()) << qPrintable(child.describe());
    // The plugin must leave the blocking file as it is and not replace it with a folder.
    EXPECT_TRUE(QFileInfo(logFolder()).isFile());
    EXPECT_TRUE(child.standardOutput.contains("path=[]\n"));
    EXPECT_TRUE(child.standardOutput.contains("still running\n"));
    EXPECT_FALSE(child.standardOutput.contains("nowhere to go"));
}

TEST_F(LogPluginTest, TheTerminalGetsWarningsAndErrorsWhileTheFileKeepsEveryLine)
{
    const servicechild::Result child = runChild(QStringLiteral("terminal"));
    ASSERT_TRUE(child.exitedCleanly()) << qPrintable(child.describe());

    const QString terminal = QString::fromUtf8(child.standardError);
    // Exactly once: a line printed by both the filter and the running service would count two.
    for (const char *shown :
        {"early warning", "attached warning", "attached error", "after shutdown warning"})
        EXPECT_EQ(terminal.count(QLatin1String(shown)), 1) << shown << "\n" << qPrintable(terminal);
    for (const char *held :
        {"early debug", "early info", "attached debug", "attached info", "after shutdown info"})
        EXPECT_FALSE(terminal.contains(QLatin1String(held))) << held << "\n"
                                                             << qPrintable(terminal);

    // Lines made before the service started come first in its file, in order.
    const std::vector<std::string> expected = {
        "[DEBUG][T][1]early debug\n",
        "[INFO ][T][2][LogPluginTest:runTerminalScenario:N] early info\n",
        "[WARN ][T][3]early warning\n",
        "[DEBUG][T][4]attached debug\n",
        "[INFO ][T][5]attached info\n",
        "[WARN ][T][6]attached warning\n",
        "[ERROR][T][7]attached error\n",
    };
    // The two lines logged after shutdown() are not in the file, although the warning among them
    // reached the terminal. The numbers run on from the early lines to those of the running
    // service, 1 to 7.
    EXPECT_EQ(normalized(onlyLogRecords()), expected);
}

TEST_F(LogPluginTest, TheSwitchShowsEveryLineOnTheTerminal)
{
    // The child inherits this variable. It is unset right after the run and before the first
    // ASSERT, because a failing ASSERT leaves the test at once and the variable would stay set for
    // later tests.
    qputenv("QOV_TERMINAL_LOG", "all");
    const servicechild::Result child = runChild(QStringLiteral("terminal"));
    qunsetenv("QOV_TERMINAL_LOG");
    ASSERT_TRUE(child.exitedCleanly()) << qPrintable(child.describe());

    const QString terminal = QString::fromUtf8(child.standardError);
    // The same scenario as in the test before, but now the debug and info lines must show too,
    // including the one after shutdown().
    for (const char *line :
        {"early debug", "early info", "early warning", "attached debug", "attached info",
            "attached warning", "attached error", "after shutdown info", "after shutdown warning"})
        EXPECT_EQ(terminal.count(QLatin1String(line)), 1) << line << "\n" << qPrintable(terminal);
}

TEST(LogPluginFiltersTest, LogFilesAreQovlogAndTxt)
{
    // The lists are compared with their order, so the program's own format has to come first.
    EXPECT_EQ(LogPlugin::logFileFilters(),
        (QStringList {QStringLiteral("*.qovlog"), QStringLiteral("*.txt")}));
}

} // namespace
