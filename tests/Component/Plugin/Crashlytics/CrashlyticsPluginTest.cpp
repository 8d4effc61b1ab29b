#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Plugin/Log/LogTestFiles.h"
#include "Component/Plugin/Log/ServiceChildProcess.h"
#include "Platform/CrashDump/CrashDumpHandler.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

const QString kChildTest = QStringLiteral("CrashlyticsPluginChild.DISABLED_Run");
constexpr qint64 kWeek = 604800;

// --- child side -----------------------------------------------------------------------

void startServices()
{
    CrashlyticsPlugin::instance();
    LogPlugin::instance();
}

void runCrashScenario()
{
    startServices();
    qInfo("about to crash");
    LogPlugin::instance()->syncFlush();
    std::raise(SIGSEGV);
}

void runCrashWithoutDumpScenario()
{
    startServices();
    // A file where the dump folder was: the dump cannot be written.
    const QString folder = QFileInfo(CrashDumpHandler::dumpPathWithoutExtension()).path();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    std::raise(SIGSEGV);
}

void runCrashDisabledScenario()
{
    AppInfo::instance()->setCrashlyticsEnabled(false);
    startServices();
    std::raise(SIGSEGV);
}

void runRelaunchScenario()
{
    startServices();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    LogPlugin::instance()->shutdown();
}

TEST(CrashlyticsPluginChild, DISABLED_Run)
{
    const QString scenario = servicechild::scenario();
    if (scenario.isEmpty())
        GTEST_SKIP();
    servicechild::adoptParentHome();
    if (scenario == QLatin1String("crash"))
        runCrashScenario();
    else if (scenario == QLatin1String("crash-without-dump"))
        runCrashWithoutDumpScenario();
    else if (scenario == QLatin1String("crash-disabled"))
        runCrashDisabledScenario();
    else if (scenario == QLatin1String("relaunch"))
        runRelaunchScenario();
    else
        FAIL() << "unknown scenario " << qPrintable(scenario);
}

// --- helpers --------------------------------------------------------------------------

bool writeFileAged(const QString &path, qint64 modifiedSecs)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("x");
    file.close();
    const timespec times[2] = {{modifiedSecs, 0}, {modifiedSecs, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Crash reports off: constructing the service installs nothing in the test process.
class CrashlyticsPluginTest : public TempHomeTest
{
protected:
    void SetUp() override { AppInfo::instance()->setCrashlyticsEnabled(false); }
    void TearDown() override { AppInfo::instance()->setCrashlyticsEnabled(true); }

    QString crashFolder() const { return m_home.dataFolder() + QStringLiteral("/Crash"); }
    QString logFolder() const { return m_home.dataFolder() + QStringLiteral("/log"); }
    QString crashIni() const
    {
        return m_home.dataFolder() + QStringLiteral("/UserDefaults/crash_ini");
    }

    // A service whose clean-up reference time is fixed (by a first run over an empty
    // folder) and known.
    static std::unique_ptr<CrashlyticsPlugin> pluginWithReference(
        const QString &emptyFolder, bool dirs, qint64 *reference)
    {
        QDir().mkpath(emptyFolder);
        for (;;) {
            auto plugin = std::make_unique<CrashlyticsPlugin>();
            const qint64 before = QDateTime::currentSecsSinceEpoch();
            if (dirs)
                plugin->clearDirFile(emptyFolder);
            else
                plugin->clearFile(emptyFolder, {QStringLiteral("*.none")});
            // Taken within one second: the reference is that second.
            if (QDateTime::currentSecsSinceEpoch() == before) {
                *reference = before;
                return plugin;
            }
        }
    }
};

TEST_F(CrashlyticsPluginTest, ConstructionMakesTheCrashFolderButNoDumpFolderWhenOff)
{
    CrashlyticsPlugin plugin;
    EXPECT_TRUE(QFileInfo(crashFolder()).isDir());
    EXPECT_TRUE(entries(crashFolder()).isEmpty());
}

TEST_F(CrashlyticsPluginTest, RemembersAndForgetsTheCrashPaths)
{
    CrashlyticsPlugin plugin;
    EXPECT_TRUE(plugin.getCrashDumpFilePath().isEmpty());
    EXPECT_TRUE(plugin.getCrashLogFilePath().isEmpty());

    plugin.setCrashDumpFilePath(QStringLiteral("/a/b.dmp"));
    plugin.setCrashLogFilePath(QStringLiteral("/a/qovlog-x.qovlog"));
    EXPECT_EQ(plugin.getCrashDumpFilePath(), QStringLiteral("/a/b.dmp"));
    EXPECT_EQ(plugin.getCrashLogFilePath(), QStringLiteral("/a/qovlog-x.qovlog"));
    EXPECT_EQ(UserDefaults::getString(
                  crashIni(), QStringLiteral("crash_group"), QStringLiteral("crash_dump_file_key")),
        QStringLiteral("/a/b.dmp"));
    EXPECT_EQ(UserDefaults::getString(
                  crashIni(), QStringLiteral("crash_group"), QStringLiteral("crash_log_file_key")),
        QStringLiteral("/a/qovlog-x.qovlog"));

    plugin.clearCrashDumpFilePath();
    EXPECT_TRUE(plugin.getCrashDumpFilePath().isEmpty());
    EXPECT_EQ(plugin.getCrashLogFilePath(), QStringLiteral("/a/qovlog-x.qovlog"));
    plugin.clearCrashLogFilePath();
    EXPECT_TRUE(plugin.getCrashLogFilePath().isEmpty());
    EXPECT_FALSE(UserDefaults::exist(
        crashIni(), QStringLiteral("crash_group"), QStringLiteral("crash_log_file_key")));
}

TEST_F(CrashlyticsPluginTest, TheCrashReportRemembersTheDumpOnlyWhenItWasWritten)
{
    struct Case
    {
        bool succeeded;
        QString logPath;
        QString expectedDump;
        QString expectedLog;
    };
    const Case cases[] = {
        {true, QStringLiteral("/l/a.qovlog"), QStringLiteral("/d/id.dmp"),
            QStringLiteral("/l/a.qovlog")},
        {false, QStringLiteral("/l/a.qovlog"), QString(), QStringLiteral("/l/a.qovlog")},
        {true, QString(), QStringLiteral("/d/id.dmp"), QString()},
    };
    for (const Case &c : cases) {
        CrashlyticsPlugin plugin;
        // Left from an earlier crash: must not pass for this one.
        plugin.setCrashDumpFilePath(QStringLiteral("/old/stale.dmp"));
        plugin.setCrashLogFilePath(QStringLiteral("/old/stale.qovlog"));
        plugin.dealCrashCallback(c.succeeded, QStringLiteral("/d/id"), c.logPath);
        EXPECT_EQ(plugin.getCrashDumpFilePath(), c.expectedDump) << c.succeeded;
        EXPECT_EQ(plugin.getCrashLogFilePath(), c.expectedLog) << c.succeeded;
    }
}

TEST_F(CrashlyticsPluginTest, TheCrashIsLoggedOnTheNextTurnOfTheEventLoop)
{
    CrashlyticsPlugin plugin;
    LogCapture capture;
    plugin.dealCrashCallback(true, QStringLiteral("/d/id"), QStringLiteral("/l/a.qovlog"));
    EXPECT_FALSE(capture.contains(QStringLiteral("last launch crashed")));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(capture.contains(QStringLiteral(
        "last launch crashed. dump succeeded: true dump path: /d/id.dmp log path: /l/a.qovlog")))
        << qPrintable(capture.messages().join(QLatin1Char('\n')));
}

TEST_F(CrashlyticsPluginTest, ClearFileDeletesMatchingFilesOlderThanSevenDays)
{
    const QString folder = m_home.tempDir() + QStringLiteral("/old");
    qint64 reference = 0;
    const std::unique_ptr<CrashlyticsPlugin> plugin
        = pluginWithReference(folder, false, &reference);

    struct Case
    {
        const char *name;
        qint64 age;
        bool kept;
    };
    const Case cases[] = {
        {"exactly-a-week.qovlog", kWeek, true},
        {"a-week-and-a-second.qovlog", kWeek + 1, false},
        {"ancient.txt", 100 * kWeek, false},
        {"fresh.qovlog", 0, true},
        {"ancient.log", 100 * kWeek, true}, // matches no filter
        {"ancient.qovlog.bak", 100 * kWeek, true},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(
            writeFileAged(folder + QLatin1Char('/') + QLatin1String(c.name), reference - c.age));
    const QString subFolder = folder + QStringLiteral("/nested.qovlog");
    ASSERT_TRUE(QDir().mkpath(subFolder));

    EXPECT_TRUE(plugin->clearFile(folder, LogPlugin::logFileFilters()));
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(c.name)), c.kept)
            << c.name;
    EXPECT_TRUE(QFileInfo(subFolder).isDir());
}

TEST_F(CrashlyticsPluginTest, ClearFileOfAMissingFolderIsFalse)
{
    CrashlyticsPlugin plugin;
    EXPECT_FALSE(plugin.clearFile(
        m_home.tempDir() + QStringLiteral("/missing"), LogPlugin::logFileFilters()));
}

TEST_F(CrashlyticsPluginTest, ClearLocalDmpRemovesOnlyOldLogFiles)
{
    CrashlyticsPlugin plugin;
    const qint64 old = QDateTime::currentSecsSinceEpoch() - 2 * kWeek;
    ASSERT_TRUE(writeFileAged(logFolder() + QStringLiteral("/qovlog-old.qovlog"), old));
    ASSERT_TRUE(writeFileAged(logFolder() + QStringLiteral("/old.txt"), old));
    ASSERT_TRUE(writeFileAged(logFolder() + QStringLiteral("/old.dmp"), old));
    ASSERT_TRUE(writeFileAged(
        logFolder() + QStringLiteral("/qovlog-new.qovlog"), QDateTime::currentSecsSinceEpoch()));
    const QString dump = crashFolder() + QStringLiteral("/2020_01_01-00_00_00-v1.0.0/old.dmp");
    ASSERT_TRUE(writeFileAged(dump, old));

    plugin.clearLocalDmp();
    EXPECT_EQ(entries(logFolder()),
        (QStringList {QStringLiteral("old.dmp"), QStringLiteral("qovlog-new.qovlog")}));
    EXPECT_TRUE(QFileInfo::exists(dump)); // dumps are not touched
}

TEST_F(CrashlyticsPluginTest, ClearLocalDmpWithoutALogFolderDoesNothing)
{
    CrashlyticsPlugin plugin;
    plugin.clearLocalDmp();
    EXPECT_FALSE(QFileInfo::exists(logFolder()));
}

TEST_F(CrashlyticsPluginTest, ClearDirFileDeletesOldDumpsAndFoldersWithoutDumps)
{
    const QString folder = m_home.tempDir() + QStringLiteral("/dumps");
    qint64 reference = 0;
    const std::unique_ptr<CrashlyticsPlugin> plugin
        = pluginWithReference(m_home.tempDir() + QStringLiteral("/empty"), true, &reference);

    ASSERT_TRUE(writeFileAged(folder + QStringLiteral("/no-dumps/notes.txt"), reference));
    ASSERT_TRUE(writeFileAged(folder + QStringLiteral("/mixed/old.dmp"), reference - kWeek - 1));
    ASSERT_TRUE(writeFileAged(folder + QStringLiteral("/mixed/week.dmp"), reference - kWeek));
    ASSERT_TRUE(writeFileAged(folder + QStringLiteral("/all-old/old.dmp"), reference - 10 * kWeek));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/empty")));
    ASSERT_TRUE(writeFileAged(folder + QStringLiteral("/loose.dmp"), reference - 10 * kWeek));

    EXPECT_TRUE(plugin->clearDirFile(folder));
    EXPECT_EQ(entries(folder),
        (QStringList {
            QStringLiteral("all-old"), QStringLiteral("loose.dmp"), QStringLiteral("mixed")}));
    EXPECT_EQ(entries(folder + QStringLiteral("/mixed")), QStringList {QStringLiteral("week.dmp")});
    // Emptied now, deleted by a later run.
    EXPECT_TRUE(entries(folder + QStringLiteral("/all-old")).isEmpty());
    EXPECT_TRUE(plugin->clearDirFile(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/all-old")));

    EXPECT_FALSE(plugin->clearDirFile(m_home.tempDir() + QStringLiteral("/missing")));
}

TEST_F(CrashlyticsPluginTest, DumpsAreDmpFiles)
{
    EXPECT_EQ(CrashlyticsPlugin::crashFileFilters(), QStringList {QStringLiteral("*.dmp")});
}

// --- crashes in child processes ---------------------------------------------------------

class CrashlyticsPluginCrashTest : public CrashlyticsPluginTest
{
protected:
    servicechild::Result runChild(const QString &scenario)
    {
        return servicechild::run(kChildTest, scenario, m_home.home());
    }

    QStringList dumpFolders() const
    {
        return QDir(crashFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(CrashlyticsPluginCrashTest, TheNextLaunchRemembersTheDumpAndTheLogOfTheCrashedLaunch)
{
    const servicechild::Result crash = runChild(QStringLiteral("crash"));
    ASSERT_TRUE(crash.crashedWith(SIGSEGV)) << qPrintable(crash.describe());

    const QStringList folders = dumpFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}_\\d\\d_\\d\\d-\\d\\d_\\d\\d_\\d\\d-v")
        + QRegularExpression::escape(AppInfo::instance()->version()) + QLatin1Char('$'))
                    .match(folders.first())
                    .hasMatch())
        << qPrintable(folders.first());
    const QString dumpFolder = crashFolder() + QLatin1Char('/') + folders.first();
    const QStringList dumps = QDir(dumpFolder).entryList({QStringLiteral("*.dmp")}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    const QString dumpPath = dumpFolder + QLatin1Char('/') + dumps.first();
    const QStringList crashedLogs = logtest::logFiles(logFolder());
    ASSERT_EQ(crashedLogs.size(), 1);
    const QString crashedLog = crashedLogs.first();

    QFile dump(dumpPath);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray context = dump.readAll();
    EXPECT_TRUE(context.contains("signal: 11 SIGSEGV\n")) << context.constData();
    EXPECT_TRUE(context.contains("annotation.log_file=" + crashedLog.toUtf8() + '\n'))
        << context.constData();

    const servicechild::Result relaunch = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(relaunch.exitedCleanly()) << qPrintable(relaunch.describe());

    CrashlyticsPlugin plugin;
    EXPECT_EQ(plugin.getCrashDumpFilePath(), dumpPath);
    EXPECT_EQ(plugin.getCrashLogFilePath(), crashedLog);
    EXPECT_FALSE(QFileInfo::exists(crashFolder() + QStringLiteral("/last_crash.note")));

    // The relaunch logged the crash into its own file.
    QStringList logs = logtest::logFiles(logFolder());
    logs.removeOne(crashedLog);
    ASSERT_EQ(logs.size(), 1);
    bool found = false;
    for (const QByteArray &record : logtest::decryptRecords(logs.first())) {
        found = found
            || record.contains("last launch crashed. dump succeeded: true dump path: "
                + dumpPath.toUtf8() + " log path: " + crashedLog.toUtf8());
    }
    EXPECT_TRUE(found);

    // Once cleared, a launch without a crash brings nothing back.
    plugin.clearCrashDumpFilePath();
    plugin.clearCrashLogFilePath();
    const servicechild::Result quiet = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(quiet.exitedCleanly()) << qPrintable(quiet.describe());
    EXPECT_TRUE(plugin.getCrashDumpFilePath().isEmpty());
    EXPECT_TRUE(plugin.getCrashLogFilePath().isEmpty());
    // Only the crashed launch left a dump folder.
    EXPECT_EQ(dumpFolders(), folders);
}

TEST_F(CrashlyticsPluginCrashTest, ADumpThatWasNotWrittenIsNotRemembered)
{
    CrashlyticsPlugin plugin;
    plugin.setCrashDumpFilePath(QStringLiteral("/earlier/crash.dmp"));

    const servicechild::Result crash = runChild(QStringLiteral("crash-without-dump"));
    ASSERT_TRUE(crash.crashedWith(SIGSEGV)) << qPrintable(crash.describe());
    const servicechild::Result relaunch = runChild(QStringLiteral("relaunch"));
    ASSERT_TRUE(relaunch.exitedCleanly()) << qPrintable(relaunch.describe());

    const QStringList logs = logtest::logFiles(logFolder());
    ASSERT_EQ(logs.size(), 2);
    EXPECT_TRUE(plugin.getCrashDumpFilePath().isEmpty());
    EXPECT_EQ(plugin.getCrashLogFilePath(), logs.first()); // the older file: names sort by time
}

TEST_F(CrashlyticsPluginCrashTest, WithCrashReportsOffACrashLeavesNothing)
{
    const servicechild::Result crash = runChild(QStringLiteral("crash-disabled"));
    ASSERT_TRUE(crash.crashedWith(SIGSEGV)) << qPrintable(crash.describe());
    EXPECT_TRUE(QFileInfo(crashFolder()).isDir());
    EXPECT_TRUE(entries(crashFolder()).isEmpty());
}

} // namespace
