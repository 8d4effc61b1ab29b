// The program run as a child in a fresh home, as another user on the same machine would
// meet it: what it leaves in the data folder, and what it takes from a folder it does not
// own.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <unistd.h>

#include "Component/Application/StudioProcess.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateConfig.h"
#include "support/FileStat.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using qovtest::modeOf;
using studiotest::Studio;

namespace {

// Every entry under the folder, hidden ones included, links not followed.
QStringList entriesUnder(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    return paths;
}

class DataFolderPrivacyProcessTest : public TempHomeTest
{
};

TEST_F(DataFolderPrivacyProcessTest, ARunLeavesNothingThatTheGroupOrOthersCanRead)
{
    // Without a umask every writer gets what it asks for.
    const qovtest::ScopedUmask noMask(0);
    Studio studio;
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());

    const QString data = m_home.dataFolder();
    EXPECT_EQ(modeOf(data), 0700u);
    const QStringList entries = entriesUnder(data);
    EXPECT_TRUE(entries.contains(data + QStringLiteral("/staging/sensors_staging_file")))
        << qPrintable(entries.join('\n'));
    for (const QString &entry : entries) {
        const QFileInfo info(entry);
        ASSERT_FALSE(info.isSymLink()) << qPrintable(entry);
        EXPECT_EQ(modeOf(entry), info.isDir() ? 0700u : 0600u) << qPrintable(entry);
    }
    const QString lock
        = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/qov-studio.lock");
    EXPECT_EQ(modeOf(lock), 0600u);
}

TEST_F(DataFolderPrivacyProcessTest, FoldersLeftOpenBeforeAreOwnerOnlyAfterStartUp)
{
    const QStringList folders = {m_home.dataFolder(), FileManager::getUserDefaultsFolderPath(),
        FileManager::getLogFolderPath(), FileManager::getCrashDumpFolderPath()};
    for (const QString &folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    }

    Studio studio;
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());
    for (const QString &folder : folders)
        EXPECT_EQ(modeOf(folder), 0700u) << qPrintable(folder);
}

// The attack: another user owns the settings folder and leaves a bridge port (the program
// would connect to their listener) and a file to open.
TEST_F(DataFolderPrivacyProcessTest, HandOverAndSettingsFilesOfAnotherUserAreIgnored)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    QTcpServer theirListener;
    ASSERT_TRUE(theirListener.listen(QHostAddress::LocalHost));
    const QString project = m_home.home() + QStringLiteral("/theirs.qovp");
    ASSERT_TRUE(qovtest::writeFile(project, QByteArray()));
    QOVBridgeService::writePortToUserDefaults(theirListener.serverPort());
    CreateConfig::writeQuickOpenLinkToUserDefaults(project);
    const QString settings = FileManager::getUserDefaultsFolderPath();
    const QStringList planted
        = {settings, settings + QLatin1Char('/') + QOVBridgeService::kSettingsFile,
            settings + QLatin1Char('/') + CreateConfig::kSettingsFile};
    for (const QString &entry : planted)
        ASSERT_EQ(::chown(QFile::encodeName(entry).constData(), 4242, 4242), 0)
            << qPrintable(entry);
    QFile::setPermissions(settings, QFileDevice::Permissions(0x7777));
    const QByteArray portFile = qovtest::readFile(planted.at(1));

    // A login kept in their folder would be ignored too: the program stays at its login window.
    Studio studio({}, QStringLiteral("offscreen"), Studio::SignIn::None);
    ASSERT_TRUE(studio.waitForMark("LaunchEnd")) << qPrintable(studio.describe());
    // The first look at the hand-over files, after which nothing of theirs is followed.
    ASSERT_TRUE(studio.waitForLog("hand-over files ignored")) << qPrintable(studio.describe());
    EXPECT_TRUE(studio.output().contains("owned by another user")) << qPrintable(studio.describe());
    EXPECT_TRUE(studio.logContains("user defaults ignored: " + settings.toUtf8() + '/'))
        << "the settings read at start-up";

    EXPECT_FALSE(theirListener.waitForNewConnection(0));
    EXPECT_FALSE(studio.logContains("loadProject:"));
    EXPECT_EQ(qovtest::readFile(planted.at(1)), portFile) << "their files are left as they are";
    EXPECT_EQ(modeOf(settings), 0777u) << "their folder is not changed";
    EXPECT_TRUE(studio.isRunning());
}

} // namespace
