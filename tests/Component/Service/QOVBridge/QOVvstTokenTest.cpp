/*
 * Checks the life of the per-port token file and the helpers around it. writeTokenFile() puts a
 * fresh token in the Bridge folder, readTokenFile() returns it after checking the file's type,
 * owner, mode and content, removeTokenFile() deletes it, and sweepStaleTokenFiles() clears files
 * whose port has no listener. The tests on disk work below m_home and mix these calls with direct
 * Qt and POSIX ones, to set up states that the writer itself does not produce. The parsing of
 * socket tables and the comparison of tokens are tested on plain strings, without files.
 */
#include "proto/QOVvstToken.h"

#include "support/FileStat.h"
#include "support/ScopedEnv.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qovvst::TokenError;

// Its decimal form is the file's name, 50123.token. The tests that use it open no socket there.
constexpr std::uint16_t kPort = 50123;

QString pathOf(std::uint16_t port)
{
    return QString::fromStdString(qovvst::tokenFilePath(port));
}

// Bypasses writeTokenFile() so that wrong content and modes can reach the reader. It returns void
// because the ASSERT macros need that, and a failed one leaves this helper, not the calling test.
void putFile(const QString &path, const QByteArray &content, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // The umask can strip bits from the mode a file is created with, but does not affect chmod(),
    // so the file gets exactly the mode asked for.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Adds nothing to the base; it gives these tests a suite name of their own.
class QOVvstTokenTest : public TempHomeTest
{
};

TEST_F(QOVvstTokenTest, WrittenTokenIsPrivateAndReadsBack)
{
    // With no umask a writer that asks for too much shows.
    qovtest::ScopedUmask umask(0);
    const qovvst::TokenResult written = qovvst::writeTokenFile(kPort);
    ASSERT_TRUE(written.ok()) << qovvst::tokenErrorText(written.error);
    // Spelled out by hand instead of taken from pathOf(), so a change of folder or file name shows
    // up here.
    const QString path = m_home.dataFolder() + "/Bridge/50123.token";
    EXPECT_EQ(QString::fromStdString(written.path), path);
    // With the umask at 0 nothing is masked off afterwards: 0700 and 0600 have to come from the
    // writer.
    EXPECT_EQ(qovtest::modeOf(m_home.dataFolder() + "/Bridge"), 0700u);
    EXPECT_EQ(qovtest::modeOf(m_home.dataFolder()), 0700u);
    EXPECT_EQ(qovtest::modeOf(path), 0600u);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Exactly the digits and no newline; the reader refuses a file of 65 bytes.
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
    // The second write replaces the first file, so a reader gets the latest token and the earlier
    // one is gone from disk.
    EXPECT_EQ(qovvst::readTokenFile(kPort).token, second.token);
}

TEST_F(QOVvstTokenTest, OpenFolderIsClosedToOthersOnWrite)
{
    // The folder exists beforehand with mode 0755, so the writer has to tighten it; creating
    // folders with the right mode is not enough.
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder() + "/Bridge"));
    ::chmod(QFile::encodeName(m_home.dataFolder() + "/Bridge").constData(), 0755);
    ASSERT_TRUE(qovvst::writeTokenFile(kPort).ok());
    EXPECT_EQ(qovtest::modeOf(m_home.dataFolder() + "/Bridge"), 0700u);
}

// The link leads to a real, writable folder, so a writer that followed it would succeed and put
// the token outside the data folder.
TEST_F(QOVvstTokenTest, LinkedFolderIsRefused)
{
    const QString elsewhere = m_home.home() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder()));
    ASSERT_TRUE(QFile::link(elsewhere, m_home.dataFolder() + "/Bridge"));
    EXPECT_EQ(qovvst::writeTokenFile(kPort).error, TokenError::Folder);
    // The refusal has to come before anything is created through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

// Owner bits may be 0600 or 0400, while a single bit for group or others, as in 0640 or 0602,
// gives OpenMode. Content must be exactly 64 hex digits in either case; 63, 65 and a megabyte of
// them all give BadContent.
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
            // The token comes back as it stands in the file, so upper-case digits are not folded
            // to lower case.
            EXPECT_EQ(read.token, c.content.toStdString());
        } else {
            // A refused file yields no token beside the error, not even when its content was valid
            // and just the mode was wrong.
            EXPECT_TRUE(read.token.empty());
            EXPECT_FALSE(qovvst::tokenErrorText(read.error).empty());
        }
    }
}

TEST_F(QOVvstTokenTest, MissingOrOtherPortsFileIsMissing)
{
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::Missing);
    // The file for port 50124 must not serve a reader that asks for 50123.
    ASSERT_TRUE(qovvst::writeTokenFile(kPort + 1).ok());
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::Missing);
}

TEST_F(QOVvstTokenTest, LinksFoldersAndPipesAreNotRegularFiles)
{
    const QString path = pathOf(kPort);
    const QString target = m_home.home() + "/target.token";
    // The target would pass as a token file by its content and mode, so the link itself is the
    // reason for the refusal.
    putFile(target, QByteArray(64, 'a'), 0600);
    // putFile() made just the target's folder; the link, folder and pipe below need the token
    // folder as their parent.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(qovvst::tokenFolderPath())));

    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotRegular);
    // Removes the link and not its target, which frees the path for the next kind of entry.
    QFile::remove(path);

    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotRegular);
    QDir().rmdir(path);

    // A pipe must neither block the reader nor pass.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A plain open for reading waits on a pipe until a writer opens it. This test has no writer,
    // so a blocking reader would hang here.
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotRegular);
}

TEST_F(QOVvstTokenTest, FileOfAnotherUserIsRefused)
{
    // Without root chown() to another user fails, so the state under test cannot be set up.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    putFile(pathOf(kPort), QByteArray(64, 'a'), 0600);
    // Mode and content stay valid and root could read the file anyway, so the refusal has to come
    // from comparing owners.
    ASSERT_EQ(::chown(QFile::encodeName(pathOf(kPort)).constData(), 4242, 4242), 0);
    EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NotOwner);
}

TEST_F(QOVvstTokenTest, RemovedTokenFileIsGone)
{
    ASSERT_TRUE(qovvst::writeTokenFile(kPort).ok());
    EXPECT_TRUE(qovvst::removeTokenFile(kPort));
    EXPECT_FALSE(QFile::exists(pathOf(kPort)));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(qovvst::removeTokenFile(kPort));
}

TEST_F(QOVvstTokenTest, WithoutAHomeNothingIsWrittenOrRead)
{
    // A relative home is refused like an empty one, since its meaning would change with the
    // working directory.
    for (const QByteArray &home : {QByteArray(), QByteArray("relative/home")}) {
        ScopedEnv env("HOME", home);
        EXPECT_EQ(qovvst::tokenFilePath(kPort), "");
        EXPECT_EQ(qovvst::writeTokenFile(kPort).error, TokenError::NoHome);
        EXPECT_EQ(qovvst::readTokenFile(kPort).error, TokenError::NoHome);
    }
}

// Lines of the kernel's socket tables as a little-endian machine prints them, for user 1000.
TEST(QOVvstListenTableTest, OnlyThisUsersListenersAtTheIpv4LoopbackAddressCount)
{
    // The fields after the state: queues, timer, retransmits, then the user id 1000 and the
    // remaining columns.
    const std::string rest = " 00000000:00000000 00:00000000 00000000  1000 0 11 1 0 100 0 0 10 0";
    const std::string any6 = "00000000000000000000000000000000";
    const struct
    {
        const char *name;
        bool ipv6;
        std::string line;
        std::uint16_t port; // 0: the line does not count
    } rows[] = {
        {"the header", false,
            "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid", 0},
        {"loopback listener", false, "   0: 0100007F:C350 00000000:0000 0A" + rest, 0xC350},
        {"the same port again", false, "   1: 0100007F:C350 00000000:0000 0A" + rest, 0xC350},
        {"tabs between fields", false, "   2: 0100007F:C351\t00000000:0000\t0A" + rest, 0xC351},
        {"every address", false, "   3: 00000000:C352 00000000:0000 0A" + rest, 0},
        {"127.0.0.2", false, "   4: 0200007F:C353 00000000:0000 0A" + rest, 0},
        {"a connection", false, "   5: 0100007F:C354 0100007F:9999 01" + rest, 0},
        {"another user", false,
            "   6: 0100007F:C355 00000000:0000 0A 00000000:00000000 00:00000000 00000000 0 0 1", 0},
        {"no number as user", false,
            "   7: 0100007F:C356 00000000:0000 0A 00000000:00000000 00:00000000 00000000 1000x", 0},
        {"three-digit port", false, "   8: 0100007F:C35 00000000:0000 0A" + rest, 0},
        {"port 0", false, "   9: 0100007F:0000 00000000:0000 0A" + rest, 0},
        {"fields missing", false, "  10: 0100007F:C357 00000000:0000 0A", 0},
        {"garbage", false, "garbage", 0},
        {"mapped loopback", true,
            "   0: 0000000000000000FFFF00000100007F:C360 " + any6 + ":0000 0A" + rest, 0xC360},
        {"::1", true, "   1: 00000000000000000000000001000000:C361 " + any6 + ":0000 0A" + rest, 0},
        {"::", true, "   2: " + any6 + ":C362 " + any6 + ":0000 0A" + rest, 0},
        {"short address", true,
            "   3: 0000000000000000FFFF00000100007:C363 " + any6 + ":0000 0A" + rest, 0},
    };
    // Index 0 is the IPv4 table and index 1 the IPv6 one; the bool of a row serves as the index.
    std::string tables[2];
    std::vector<std::uint16_t> expected[2];
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::uint16_t> found
            = qovvst::loopbackListenPorts(row.line, row.ipv6, 1000);
        EXPECT_EQ(found,
            row.port ? std::vector<std::uint16_t> {row.port} : std::vector<std::uint16_t> {});
        // An address of the one table is no entry of the other.
        EXPECT_TRUE(qovvst::loopbackListenPorts(row.line, !row.ipv6, 1000).empty());
        tables[row.ipv6] += row.line + "\n";
        // A port seen twice is expected once, at its first place: C350, C351 for IPv4 and C360 for
        // IPv6.
        if (row.port
            && std::find(expected[row.ipv6].begin(), expected[row.ipv6].end(), row.port)
                == expected[row.ipv6].end())
            expected[row.ipv6].push_back(row.port);
    }
    // The joined rows show that a malformed line is skipped without ending the scan of those after
    // it.
    for (int ipv6 = 0; ipv6 < 2; ++ipv6)
        EXPECT_EQ(qovvst::loopbackListenPorts(tables[ipv6], ipv6 == 1, 1000), expected[ipv6]);
    // For user 0 the same table yields just the row that did not count before. The user field
    // 1000x is not taken as 0 either.
    EXPECT_EQ(
        qovvst::loopbackListenPorts(tables[0], false, 0), (std::vector<std::uint16_t> {0xC355}));
    EXPECT_TRUE(qovvst::loopbackListenPorts("", false, 1000).empty());
}

// A port nobody listens on now: a server's, closed again.
quint16 freePort()
{
    // Port 0 lets the system choose. The socket closes when probe goes out of scope, after the
    // number has been read; 0 is returned if listening fails.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

TEST_F(QOVvstTokenTest, SweepRemovesOnlyTokenFilesOfOursWhosePortNobodyListensOn)
{
    // Has to stay open until the end of the test, as it is what protects its token file from both
    // sweeps.
    QTcpServer live;
    ASSERT_TRUE(live.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(qovvst::writeTokenFile(live.serverPort()).ok());
    const quint16 stale = freePort();
    ASSERT_TRUE(qovvst::writeTokenFile(stale).ok());
    // A listener elsewhere than 127.0.0.1 is not the plug-in.
    QTcpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QHostAddress::LocalHostIPv6, 0));
    ASSERT_TRUE(qovvst::writeTokenFile(elsewhere.serverPort()).ok());

    const QString folder = m_home.dataFolder() + "/Bridge";
    // None of these is a port number followed by exactly .token: 0123 has a leading zero, 70000 is
    // above 65535, 0 is no usable port, and the rest lack digits or have another ending.
    const QStringList others {"notes.txt", "0123.token", "70000.token", "0.token", ".token",
        "12.token.AbCdEf", "12.tokens"};
    for (const QString &name : others)
        putFile(folder + "/" + name, "x", 0600);
    // Whatever listens at these ports, they are not regular files of ours.
    const QString folderEntry = folder + "/40001.token";
    ASSERT_TRUE(QDir().mkpath(folderEntry));
    const QString linkEntry = folder + "/40002.token";
    ASSERT_TRUE(QFile::link(folder + "/notes.txt", linkEntry));
    QString foreign;
    // The file of another user can be set up just as root; otherwise foreign stays empty and its
    // check is skipped.
    if (::geteuid() == 0) {
        foreign = folder + "/40003.token";
        putFile(foreign, QByteArray(64, 'a'), 0600);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 4242, 4242), 0);
    }

    // The two are the files of the closed port and of the IPv6 listener.
    EXPECT_EQ(qovvst::sweepStaleTokenFiles(), 2u);
    EXPECT_TRUE(qovvst::readTokenFile(live.serverPort()).ok());
    EXPECT_EQ(qovvst::readTokenFile(stale).error, TokenError::Missing);
    EXPECT_EQ(qovvst::readTokenFile(elsewhere.serverPort()).error, TokenError::Missing);
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(folder + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folderEntry).isDir());
    EXPECT_TRUE(QFileInfo(linkEntry).isSymLink());
    // The link pointed at this file, so it also shows that nothing was deleted through the link.
    EXPECT_TRUE(QFile::exists(folder + "/notes.txt"));
    if (!foreign.isEmpty())
        EXPECT_TRUE(QFile::exists(foreign));
    // What is left is either in use or not eligible, so a repeated sweep finds nothing to remove.
    EXPECT_EQ(qovvst::sweepStaleTokenFiles(), 0u);
}

TEST_F(QOVvstTokenTest, SweepWithoutAFolderOrHomeDoesNothing)
{
    // Here the home is usable but nothing has created the token folder; the second call has no
    // home at all. Both count as zero files removed.
    EXPECT_EQ(qovvst::sweepStaleTokenFiles(), 0u);
    ScopedEnv env("HOME", QByteArray());
    EXPECT_EQ(qovvst::sweepStaleTokenFiles(), 0u);
}

// A 63-character prefix and a difference in the last character both fail. Two empty strings are
// equal, so a match alone does not show that a token was present.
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
