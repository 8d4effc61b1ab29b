// The private folder of the single-instance lock.
#include "Platform/LaunchServices/UserTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/TempHome.h"

namespace {

// Uses lstat, which describes a link itself and not its target, and keeps only the permission
// bits. A path that cannot be examined gives 0, because info starts zeroed, and so fails a
// comparison with 0700.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QString sharedCandidate()
{
    return QDir::tempPath() + QStringLiteral("/qov-studio-") + QString::number(::getuid());
}

} // namespace

class UserTemporaryFolderTest : public TempHomeTest
{
};

TEST_F(UserTemporaryFolderTest, RuntimeFolderOfTheUserIsTaken)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Settled first, so that a failure below means the folder was passed over and not that it was
    // unsuitable.
    ASSERT_TRUE(UserTemporaryFolder::isPrivateFolder(runtime));
    EXPECT_EQ(UserTemporaryFolder::path(), runtime);
}

TEST_F(UserTemporaryFolderTest, WithoutRuntimeFolderAPrivateSubFolderIsMade)
{
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(UserTemporaryFolder::path(), sharedCandidate());
    EXPECT_TRUE(QFileInfo(sharedCandidate()).isDir());
    EXPECT_EQ(modeOf(sharedCandidate()), 0700u);
}

TEST_F(UserTemporaryFolderTest, RuntimeFolderOthersCanWriteIsNotTaken)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0777), 0);
    // The variable is still set here, so the mode 0777 alone must cause the switch.
    EXPECT_EQ(UserTemporaryFolder::path(), sharedCandidate());
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
}

TEST_F(UserTemporaryFolderTest, OpenSubFolderOfOursIsClosed)
{
    qunsetenv("XDG_RUNTIME_DIR");
    // mkpath leaves the mode to the umask, hence the separate chmod before path() sees the folder.
    ASSERT_TRUE(QDir().mkpath(sharedCandidate()));
    ASSERT_EQ(::chmod(QFile::encodeName(sharedCandidate()).constData(), 0777), 0);
    EXPECT_EQ(UserTemporaryFolder::path(), sharedCandidate());
    EXPECT_EQ(modeOf(sharedCandidate()), 0700u);
}

TEST_F(UserTemporaryFolderTest, PlantedLinkIsNeverFollowed)
{
    qunsetenv("XDG_RUNTIME_DIR");
    const QString elsewhere = m_home.home() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The target is a real folder of the same user, so a check that followed links could accept
    // it.
    ASSERT_TRUE(QFile::link(elsewhere, sharedCandidate()));

    const QString path = UserTemporaryFolder::path();
    EXPECT_NE(path, sharedCandidate());
    EXPECT_FALSE(path.startsWith(elsewhere));
    // The replacement's name is left open; it only has to be private itself.
    EXPECT_TRUE(UserTemporaryFolder::isPrivateFolder(path)) << qPrintable(path);
}
