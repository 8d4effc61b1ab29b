// The program itself, run as a child in a fresh home: start-up, the per-user single-instance
// lock and the hand-over from a later instance.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateConfig.h"
#include "proto/QOVvstToken.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

using studiotest::Studio;

namespace {

QString lockPath()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/qov-studio.lock");
}

// Index of the first record at or after from that contains text; -1 when none.
int indexOf(const QList<QByteArray> &records, const QByteArray &text, int from)
{
    for (int i = qMax(0, from); i < records.size(); ++i) {
        if (records.at(i).contains(text))
            return i;
    }
    return -1;
}

bool anyContains(const QList<QByteArray> &records, const QByteArray &text)
{
    return indexOf(records, text, 0) >= 0;
}

} // namespace

class QOVApplicationProcessTest : public TempHomeTest
{
};

TEST_F(QOVApplicationProcessTest, FreshStartLaysOutTheDataFolderLogsAndHoldsTheLock)
{
    Studio studio;
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());

    for (const char *folder : {"UserDefaults", "Crash", "log", "staging", "user", "project"})
        EXPECT_TRUE(
            QFileInfo(m_home.dataFolder() + QLatin1Char('/') + QLatin1String(folder)).isDir())
            << folder;

    const QString logName = QFileInfo(studio.logFile()).fileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^qovlog-\\d{4}(_\\d\\d){5}_\\d{3}\\.qovlog$"))
                    .match(logName)
                    .hasMatch())
        << qPrintable(logName);

    const QList<QByteArray> records = studio.records();
    ASSERT_FALSE(records.isEmpty());
    // A lambda's records name their function "operator()".
    const QRegularExpression line(
        QStringLiteral("^\\[(DEBUG|INFO |WARN |ERROR|FATAL)\\]\\[\\d{4}-\\d\\d-\\d\\d "
                       "\\d\\d:\\d\\d:\\d\\d:\\d{3}\\]"
                       "\\[(\\d+)\\]\\[\\w+:(?:~?\\w+|operator\\(\\)):\\d+\\](?: .*)?\\n$"),
        QRegularExpression::DotMatchesEverythingOption);
    // What the engine library prints to standard output is kept in capture blocks of its own.
    int number = 0;
    for (const QByteArray &record : records) {
        if (record.startsWith("[==COUT BEGIN==]") || record.startsWith("[==CERR BEGIN==]"))
            continue;
        // Qt's offscreen platform says so, unprefixed, whenever a shown window is raised (the
        // loading dialog is, while the studio window comes up).
        if (record.contains("This plugin does not support raise()")) {
            ++number;
            continue;
        }
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(record));
        ASSERT_TRUE(match.hasMatch()) << record.constData();
        EXPECT_EQ(match.captured(2).toInt(), ++number) << "lines are numbered in order";
    }

    // Services come up in their fixed order, the launch pipeline leads to the studio.
    const QByteArray order[] = {
        "System Infos:",
        "sensors sdk init:",
        "sensors sdk initialized: true",
        "try lock file: true",
        "no same app is running",
        "sensors event data: LaunchStart",
        "sensors event data: LaunchEnd",
        "sensors event data: LoginStart",
        "sensors event data: LoginEnd",
        "sensors event data: AfterLoginStart",
        "sensors event data: AfterLoginEnd",
        "constructing main studio widget",
        "initNewProject",
    };
    int at = -1;
    for (const QByteArray &text : order) {
        const int found = indexOf(records, text, at + 1);
        EXPECT_GT(found, at) << "out of order or missing: " << text.constData();
        at = qMax(at, found);
    }

    // The lock lies in the user's private runtime folder, not in the shared one.
    QLockFile lock(lockPath());
    EXPECT_FALSE(lock.tryLock(0));
    EXPECT_EQ(lock.error(), QLockFile::LockFailedError);
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/qov-studio.lock")));
    EXPECT_TRUE(studio.isRunning());
}

TEST_F(QOVApplicationProcessTest, SecondStartHandsTheFileOverAndTheFirstOpensIt)
{
    Studio first;
    ASSERT_TRUE(first.waitUntilReady()) << qPrintable(first.describe());
    const QString project = m_home.home() + QStringLiteral("/song.qovp");
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Studio second({project});
    ASSERT_TRUE(second.waitForExit()) << qPrintable(second.describe());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.describe());
    EXPECT_TRUE(second.logContains("same app is still running"));
    EXPECT_FALSE(second.logContains("constructing main studio widget"));

    EXPECT_TRUE(first.waitForLog("loadProject: " + project.toUtf8(), 10000))
        << qPrintable(first.describe());
    EXPECT_TRUE(CreateConfig::readQuickOpenLinkFromUserDefaults().isEmpty());
    EXPECT_TRUE(first.isRunning());
}

TEST_F(QOVApplicationProcessTest, SecondStartFromThePlugInHandsThePortOver)
{
    Studio first;
    ASSERT_TRUE(first.waitUntilReady()) << qPrintable(first.describe());
    QTcpServer plugin;
    ASSERT_TRUE(plugin.listen(QHostAddress::LocalHost));
    // The program connects only to a plug-in that left its token for this port.
    ASSERT_TRUE(qovvst::writeTokenFile(plugin.serverPort()).ok());

    Studio second({QStringLiteral("-plugin%1").arg(plugin.serverPort())});
    ASSERT_TRUE(second.waitForExit()) << qPrintable(second.describe());
    EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.describe());

    EXPECT_TRUE(qovtest::waitUntil([&] { return plugin.hasPendingConnections(); }, 10000))
        << qPrintable(first.describe());
    EXPECT_TRUE(
        qovtest::waitUntil([] { return QOVBridgeService::readPortFromUserDefaults() == 0; }, 5000));
}

TEST_F(QOVApplicationProcessTest, SecondStartHandsTheSignInLinkOverWithoutLoggingIt)
{
    Studio first;
    ASSERT_TRUE(first.waitUntilReady()) << qPrintable(first.describe());

    // A one-time code is handed over (and, with no sign-in pending there, dropped); a link
    // carrying a token is not even stored.
    Studio tokenLink({QStringLiteral("qovstudio://email_login?token=SECRET41&expiration=77")});
    ASSERT_TRUE(tokenLink.waitForExit()) << qPrintable(tokenLink.describe());
    EXPECT_TRUE(LoginPlugin::readEmailUrlFromUserDefaults().isEmpty());
    Studio second({QStringLiteral("qovstudio://email_login?code=SECRET42&state=77")});
    ASSERT_TRUE(second.waitForExit()) << qPrintable(second.describe());
    EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.describe());

    EXPECT_TRUE(first.waitForLog("email login link ignored", 10000))
        << qPrintable(first.describe());
    qsizetype ignored = 0;
    for (const QByteArray &record : first.records())
        ignored += record.count("email login link ignored");
    EXPECT_EQ(ignored, 1) << "only the code was handed over";
    EXPECT_TRUE(LoginPlugin::readEmailUrlFromUserDefaults().isEmpty());
    EXPECT_TRUE(CreateConfig::readQuickOpenLinkFromUserDefaults().isEmpty());
    for (const Studio *studio : {&first, &tokenLink, &second}) {
        for (const char *secret : {"SECRET41", "SECRET42"}) {
            EXPECT_FALSE(anyContains(studio->records(), secret)) << qPrintable(studio->describe());
            EXPECT_FALSE(studio->output().contains(secret));
        }
    }
}

TEST_F(QOVApplicationProcessTest, FirstStartWithASignInLinkTakesItAsAnOpenEvent)
{
    Studio studio({QStringLiteral("qovstudio://google_login?token=SECRET43")});
    ASSERT_TRUE(studio.waitForLog("google login link ignored")) << qPrintable(studio.describe());
    EXPECT_FALSE(anyContains(studio.records(), "SECRET43"));
    EXPECT_TRUE(CreateConfig::readQuickOpenLinkFromUserDefaults().isEmpty());
}

TEST_F(QOVApplicationProcessTest, MoreAndRestartRunBesideTheFirstInstance)
{
    Studio first;
    ASSERT_TRUE(first.waitUntilReady()) << qPrintable(first.describe());
    for (const QString &flag : {QStringLiteral("-more"), QStringLiteral("-restart")}) {
        Studio second({flag});
        ASSERT_TRUE(second.waitUntilReady()) << qPrintable(second.describe());
        EXPECT_TRUE(second.logContains("try lock file: false")) << qPrintable(flag);
        EXPECT_TRUE(second.logContains("no same app is running")) << qPrintable(flag);
        EXPECT_TRUE(second.isRunning()) << qPrintable(flag);
        EXPECT_TRUE(CreateConfig::readQuickOpenLinkFromUserDefaults().isEmpty())
            << qPrintable(flag);
    }
    EXPECT_TRUE(first.isRunning());
}

TEST_F(QOVApplicationProcessTest, LockOfAKilledInstanceDoesNotKeepTheNextOneOut)
{
    {
        Studio killed;
        ASSERT_TRUE(killed.waitUntilReady()) << qPrintable(killed.describe());
        killed.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(lockPath()));
    Studio next;
    ASSERT_TRUE(next.waitUntilReady()) << qPrintable(next.describe());
    EXPECT_TRUE(next.logContains("try lock file: true"));
}

TEST_F(QOVApplicationProcessTest, AnalyticsThatCannotStartEndsTheProgramAtOnceWithAnError)
{
    // The client refuses any sink that is not an http(s) address.
    UserDefaults::setString(AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup,
        AnalyticsPlugin::kSinkUrlKey, QStringLiteral("ftp://sink.invalid"));

    Studio studio;
    ASSERT_TRUE(studio.waitForExit()) << qPrintable(studio.describe());
    EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(studio.exitCode(), 0);
    EXPECT_TRUE(studio.logContains("sensors analytics init failed. Exit."))
        << qPrintable(studio.describe());
    EXPECT_FALSE(studio.logContains("try lock file"));
    EXPECT_FALSE(QFileInfo::exists(lockPath()));
}
