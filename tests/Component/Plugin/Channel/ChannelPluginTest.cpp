#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Channel/ChannelPlugin.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using qovtest::readFile;
using qovtest::writeFile;

} // namespace

class ChannelPluginTest : public TempHomeTest
{
protected:
    void SetUp() override { AppInfo::instance()->setChannel("general"); }
    void TearDown() override { AppInfo::instance()->setChannel("general"); }

    QString resourcePath() const { return m_home.tempDir() + "/Resources/user_source.json"; }
    QString localPath() const { return m_home.dataFolder() + "/user/user_source.json"; }

    ChannelPlugin m_plugin;
};

TEST_F(ChannelPluginTest, FirstStartCopiesTheInstallersFileAndTakesItsChannel)
{
    ASSERT_TRUE(writeFile(resourcePath(), R"({"user_source":"store_a"})"));
    QDir().mkpath(QFileInfo(localPath()).absolutePath());
    m_plugin.copyUserSourceFileIfNeeded(resourcePath(), localPath());
    EXPECT_EQ(readFile(localPath()), readFile(resourcePath()));
    m_plugin.setAppChannel(localPath());
    EXPECT_EQ(AppInfo::instance()->channel(), "store_a");
}

TEST_F(ChannelPluginTest, ExistingLocalFileIsNeverOverwritten)
{
    ASSERT_TRUE(writeFile(resourcePath(), R"({"user_source":"store_b"})"));
    ASSERT_TRUE(writeFile(localPath(), R"({"user_source":"store_a"})"));
    LogCapture log;
    m_plugin.copyUserSourceFileIfNeeded(resourcePath(), localPath());
    EXPECT_TRUE(log.contains("file already exists. return."));
    m_plugin.setAppChannel(localPath());
    EXPECT_EQ(AppInfo::instance()->channel(), "store_a");
}

// The installer's copy lies in the build's resource folder, which the test does not touch;
// the user's copy decides.
TEST_F(ChannelPluginTest, SetupReadsTheUsersCopy)
{
    ASSERT_TRUE(writeFile(localPath(), R"({"user_source":"store_a"})"));
    m_plugin.setupChannel();
    EXPECT_EQ(AppInfo::instance()->channel(), "store_a");
    EXPECT_EQ(readFile(localPath()), QByteArray(R"({"user_source":"store_a"})"));
}

// The build leaves its channel in the program's resource folder, the one beside bin/ where the
// tests run too: a fresh start copies it, readable by the user only, without a warning.
TEST_F(ChannelPluginTest, FreshStartTakesTheBuildsChannel)
{
    const QString buildFile = FileManager::getAppResourceFolderPath() + "/user_source.json";
    const QByteArray installed = readFile(buildFile);
    const QString channel
        = QJsonDocument::fromJson(installed).object().value("user_source").toString();
    ASSERT_FALSE(channel.isEmpty()) << qPrintable(buildFile) << " names no channel";
    AppInfo::instance()->setChannel("before");

    LogCapture log;
    m_plugin.setupChannel();
    EXPECT_EQ(AppInfo::instance()->channel(), channel);
    EXPECT_EQ(readFile(localPath()), installed);
    EXPECT_EQ(qovtest::modeOf(localPath()), 0600u);
    EXPECT_EQ(log.count(QtWarningMsg), 0) << qPrintable(log.messages().join('\n'));
}

TEST_F(ChannelPluginTest, NoFileAnywhereKeepsGeneralAndWarns)
{
    QDir().mkpath(QFileInfo(localPath()).absolutePath());
    LogCapture log;
    m_plugin.copyUserSourceFileIfNeeded(resourcePath(), localPath());
    m_plugin.setAppChannel(localPath());
    EXPECT_EQ(AppInfo::instance()->channel(), "general");
    EXPECT_FALSE(QFileInfo::exists(localPath()));
    EXPECT_TRUE(log.contains("failed to copy user_source.json!"));
    EXPECT_TRUE(log.contains("sourcePath false localSourcePath " + localPath() + " error"));
    EXPECT_TRUE(log.contains("user_source not exists!"));
}

TEST_F(ChannelPluginTest, UnusableFilesKeepGeneralWithTheirWarning)
{
    struct Case
    {
        QByteArray content;
        const char *warning;
    };
    const Case cases[] = {
        {R"({"user_source":7})", "user_source is empty!"},
        {R"({"user_source":""})", "user_source is empty!"},
        {R"({"channel":"store_a"})", "Failed to parse user_source object!"},
        {R"(["store_a"])", "Failed to parse user_source object!"},
        {R"({"user_source":"store_a")", "Failed to parse user_source!"},
        {"", "Failed to parse user_source!"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(localPath(), c.content));
        LogCapture log;
        m_plugin.setAppChannel(localPath());
        EXPECT_EQ(AppInfo::instance()->channel(), "general") << c.content.toStdString();
        EXPECT_EQ(log.count(QtWarningMsg), 1) << c.content.toStdString();
        EXPECT_TRUE(log.contains(c.warning)) << c.content.toStdString();
    }
}
