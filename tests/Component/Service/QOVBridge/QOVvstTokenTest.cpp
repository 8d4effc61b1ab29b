#include "proto/QOVvstToken.h"

#include "support/FileStat.h"
#include "support/ScopedEnv.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qovvst::TokenError;

constexpr std::uint16_t kPort = 50123;

QString pathOf(std::uint16_t port)
{
    return QString::fromStdString(qovvst::tokenFilePath(port));
}

void putFile(const QString &path, const QByteArray &content, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class QOVvstTokenTest : public TempHomeTest
{
};

TEST_F(QOVvstTokenTest, WrittenTokenIsPrivateAndReadsBack)
{
    // With no umask a writer that asks for too much shows.
    qovtest::ScopedUmask umask(0);
    const qovvst::TokenResult written = qovvst::writeTokenFile(kPort);
    ASSERT_TRUE(written.ok()) << qovvst::tokenErrorText(written.error);
    const QString path = m_home.dataFolder() + "/Bridge/50123.token";
    EXPECT_EQ(QString::fromStdString(written.path), path);
    EXPECT_EQ(qovtest::modeOf(m_home.dataFolder() + "/Bridge"), 0700u);
    EXPECT_EQ(qovtest::modeOf(m_home.dataFolder()), 0700u);
    EXPECT_EQ(qovtest::modeOf(path), 0600u);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content.size(), 64);
    EXPECT_EQ(content, content.toLower());
    EXPECT_FALSE(QByteArray::fromHex(content).isEmpty());
    EXPECT_EQ(written.token, content.toStdString());

    const qovvst::TokenResult read = qovvst::readTokenFile(kPort);
    ASSERT_TRUE(read.ok()) << qovvst::tokenErrorText(read.error);
    EXPECT_EQ(read.token, written.token);
    // Nothing of the replacement is left beside it.
    EXPECT_EQ(QDir(m_home.dataFolder() + "/Bridge").entryList(QDir::Files).size(), 1);
}

TEST_F(QOVvstTokenTest, EachListenGetsAFreshToken)
{
    const qovvst::TokenResult first = qovvst::writeTokenFile(kPort);
    const qovvst::TokenResult second = qovvst::writeTokenFile(kPort);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(first.token, second.token);
    EXPECT_EQ(qovvst::readTokenFile(kPort).token, second.token);
}

TEST_F(QOVvstTokenTest, OpenFolderIsClosedToOthersOnWrite)
{
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder() + "/Bridge"));
    ::chmod(QFile::encodeName(m_home.dataFolder() + "/Bridge").constData(), 0755);
    ASSERT_TRUE(qovvst::writeTokenFile(kPort).ok());
    EXPECT_EQ(qovtest::modeOf(m_home.dataFolder() + "/Bridge"), 0700u);
}

TEST_F(QOVvstTokenTest, LinkedFolderIsRefused)
{
    const QString elsewhere = m_home.home() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder()));
    ASSERT_TRUE(QFile::link(elsewhere, m_home.dataFolder() + "/Bridge"));
    EXPECT_EQ(qovvst::writeTokenFile(kPort).error, TokenError::Folder);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(QOVvstTokenTest, OnlyAPrivateRegularFileOfOursForThatPortIsAccepted)
{
    const QByteArray good(64, 'a');
    const struct
    {
        const char *name;
        QByteArray content;
        mode_t mode;
        TokenError expected;
    } cases[] = {
        {"private", good, 0600, TokenError::None},
        {"owner read only", good, 0400, TokenError::None},
        {"foreign mode 0644", good, 0644, TokenError::OpenMode},
        {"group readable", good, 0640, TokenError::OpenMode},
        {"other writable", good, 0602, TokenError::OpenMode},
        {"upper-case hex", QByteArray(64, 'F'), 0600, TokenError::None},
        {"short", QByteArray(63, 'a'), 0600, TokenError::BadContent},
        {"long", QByteArray(65, 'a'), 0600, TokenError::BadContent},
        {"trailing newline", good + '\n', 0600, TokenError::BadContent},
        {"not hex", QByteArray(63, 'a') + 'g', 0600, TokenError::BadContent},
        {"empty", QByteArray(), 0600, TokenError::BadContent},
        {"huge", QByteArray(1 << 20, 'a'), 0600, TokenError::BadContent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putFile(pathOf(kPort), c.content, c.mode);
        const qovvst::TokenResult read = qovvst::readTokenFile(kPort);
        EXPECT_EQ(read.error, c.expected) << qovvst::tokenErrorText(read.error);
        if (c.expected == TokenError::None) {
            EXPECT_EQ(read.token, c.content.toStdString());
        } else {
            EXPECT_TRUE(read.token.empty());
            EXPECT_FALSE(qovvst::tokenErrorText(read.error).empty());
        }
    }
}

TEST_F(QOVvstTokenTest, MissingOrOtherPortsFileIsMissing)
{
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::Missing);
    ASSERT_TRUE(qovvst::writeTokenFile(kPort + 1).ok());
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::Missing);
}

TEST_F(QOVvstTokenTest, LinksFoldersAndPipesAreNotRegularFiles)
{
    const QString path = pathOf(kPort);
    const QString target = m_home.home() + "/target.token";
    putFile(target, QByteArray(64, 'a'), 0600);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(qovvst::tokenFolderPath())));

    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotRegular);
    QFile::remove(path);

    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotRegular);
    QDir().rmdir(path);

    // A pipe must neither block the reader nor pass.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotRegular);
}

TEST_F(QOVvstTokenTest, FileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    putFile(pathOf(kPort), QByteArray(64, 'a'), 0600);
    ASSERT_EQ(::chown(QFile::encodeName(pathOf(kPort)).constData(), 4242, 4242), 0);
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotOwner);
}

TEST_F(QOVvstTokenTest, RemovedTokenFileIsGone)
{
    ASSERT_TRUE(qovvst::writeTokenFile(kPort).ok());
    EXPECT_TRUE(qovvst::removeTokenFile(kPort));
    EXPECT_FALSE(QFile::exists(pathOf(kPort)));
    EXPECT_TRUE(qovvst::removeTokenFile(kPort));
}

TEST_F(QOVvstTokenTest, WithoutAHomeNothingIsWrittenOrRead)
{
    for (const QByteArray &home : {QByteArray(), QByteArray("relative/home")}) {
        ScopedEnv env("HOME", home);
        EXPECT_EQ(qovvst::tokenFilePath(kPort), "");
        EXPECT_EQ(qovvst::writeTokenFile(kPort).error, TokenError::NoHome);
        EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NoHome);
    }
}

TEST(QOVvstTokenCompareTest, TokensEqualOnlyWhenWhole)
{
    const std::string token(64, 'a');
    EXPECT_TRUE(qovvst::tokensEqual(token, token));
    EXPECT_FALSE(qovvst::tokensEqual(token, token.substr(0, 63)));
    EXPECT_FALSE(qovvst::tokensEqual(token, std::string(63, 'a') + 'b'));
    EXPECT_FALSE(qovvst::tokensEqual(token, ""));
    EXPECT_TRUE(qovvst::tokensEqual("", ""));
}

} // namespace
