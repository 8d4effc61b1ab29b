#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/File/PrivateFolder.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using qovtest::modeOf;

// A uid no account uses: the folders of "another user".
constexpr uid_t kOtherUid = 4242;

class PrivateFolderTest : public TempHomeTest
{
protected:
    QString path(const char *name) const { return m_home.home() + QLatin1Char('/') + name; }

    QString makeFolder(const char *name, mode_t mode) const
    {
        const QString folder = path(name);
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), mode);
        return folder;
    }

    bool giveAway(const QString &entry) const
    {
        return ::lchown(QFile::encodeName(entry).constData(), kOtherUid, kOtherUid) == 0;
    }
};

TEST_F(PrivateFolderTest, SecureMakesAFolderOfOursOwnerOnly)
{
    struct Case
    {
        mode_t before;
        unsigned after;
    };
    for (const Case c :
        {Case {0777, 0700u}, Case {0755, 0700u}, Case {0770, 0700u}, Case {0700, 0700u}}) {
        SCOPED_TRACE(c.before);
        const QString folder = makeFolder("data", c.before);
        EXPECT_TRUE(PrivateFolder::isTrusted(folder));
        EXPECT_EQ(modeOf(folder), unsigned(c.before)) << "isTrusted changes nothing";
        EXPECT_TRUE(PrivateFolder::secure(folder));
        EXPECT_EQ(modeOf(folder), c.after);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        QDir(folder).removeRecursively();
    }
}

TEST_F(PrivateFolderTest, AMissingFolderIsNotTrustedYetSecureAndStaysMissing)
{
    const QString folder = path("missing");
    EXPECT_FALSE(PrivateFolder::isTrusted(folder));
    EXPECT_TRUE(PrivateFolder::secure(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PrivateFolderTest, AFolderOfAnotherUserIsReportedWithAWarningAndLeftAsItIs)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const QString folder = makeFolder("theirs", 0777);
    ASSERT_TRUE(giveAway(folder));
    LogCapture log;

    EXPECT_FALSE(PrivateFolder::isTrusted(folder));
    EXPECT_EQ(log.count(QtWarningMsg), 0) << "isTrusted only looks";
    EXPECT_FALSE(PrivateFolder::secure(folder));
    EXPECT_TRUE(log.contains(QStringLiteral("owned by another user (uid 4242)")))
        << qPrintable(log.messages().join('\n'));
    EXPECT_EQ(modeOf(folder), 0777u);
}

TEST_F(PrivateFolderTest, ALinkOrAFileIsNoPrivateFolderAndNothingIsChanged)
{
    const QString target = makeFolder("target", 0777);
    const QString link = path("link");
    ASSERT_TRUE(QFile::link(target, link));
    const QString file = path("file");
    ASSERT_TRUE(qovtest::writeFile(file, "x"));
    ::chmod(QFile::encodeName(file).constData(), 0666);

    for (const QString &entry : {link, file}) {
        SCOPED_TRACE(qPrintable(entry));
        LogCapture log;
        EXPECT_FALSE(PrivateFolder::isTrusted(entry));
        EXPECT_FALSE(PrivateFolder::secure(entry));
        EXPECT_TRUE(log.contains(QStringLiteral("not a folder of its own")));
    }
    EXPECT_EQ(modeOf(target), 0777u) << "a link is never followed";
    EXPECT_EQ(modeOf(file), 0666u);
}

TEST_F(PrivateFolderTest, ASaveFileIsOwnerOnlyWhetherNewOrReplacingAWiderOne)
{
    const qovtest::ScopedUmask noMask(0);
    const QString fresh = path("fresh.txt");
    const QString older = path("older.txt");
    ASSERT_TRUE(qovtest::writeFile(older, "old"));
    ::chmod(QFile::encodeName(older).constData(), 0644);

    for (const QString &target : {fresh, older}) {
        SCOPED_TRACE(qPrintable(target));
        QSaveFile file(target);
        ASSERT_TRUE(PrivateFolder::openOwnerOnly(file));
        file.write("new");
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_EQ(qovtest::readFile(target), "new");
    }
}

TEST_F(PrivateFolderTest, ASaveFileThatCannotOpenWritesNothing)
{
    QSaveFile file(path("no-folder/file.txt"));
    EXPECT_FALSE(PrivateFolder::openOwnerOnly(file));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(QFileInfo::exists(path("no-folder")));
}

} // namespace
