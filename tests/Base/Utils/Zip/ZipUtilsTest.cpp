/*
 * Packs small trees in a temporary folder through ZipUtils::zip and inspects the result with the
 * external unzip program, so the archive is judged by a second tool and not by the code under
 * test. Each test writes its files first, packs, then compares the sorted entry names or the
 * logged messages. The tests are skipped where the command line tools are not installed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Base/Utils/Zip/ZipUtils.h"
#include "support/LogCapture.h"

namespace {

const char *const kZip = "/usr/bin/zip";
const char *const kUnzip = "/usr/bin/unzip";

class ZipUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running.
        if (!QFileInfo::exists(kZip))
            GTEST_SKIP() << kZip << " is missing: install Debian's zip package";
        if (!QFileInfo::exists(kUnzip))
            GTEST_SKIP() << kUnzip << " is missing: install Debian's unzip package";
        ASSERT_TRUE(m_dir.isValid());
    }

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    // ASSERT in a helper returns from the helper only; the calling test goes on, with a failure
    // already recorded.
    void write(const QString &relative)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
    }

    // The stored names, sorted.
    static QStringList entries(const QString &archive)
    {
        // -Z1 prints one stored name per line. Sorting makes comparisons independent of the order
        // in which zip walked the folder, and an archive that can't be read gives an empty list.
        QProcess unzip;
        unzip.start(kUnzip, {"-Z1", archive});
        unzip.waitForFinished(-1);
        QStringList names
            = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(ZipUtilsTest, PacksAFolderRecursivelyUnderItsOwnName)
{
    write("a/b/logs/one.txt");
    write("a/b/logs/deep/two.txt");
    // A sibling of the packed folder, which must not appear. The stored names start at "logs/",
    // without the "a/b/" that leads to it.
    write("a/b/other.txt");
    ASSERT_TRUE(ZipUtils::zip(path("a/b/logs.zip"), path("a/b/logs"), true));
    EXPECT_EQ(entries(path("a/b/logs.zip")),
        (QStringList {"logs/", "logs/deep/", "logs/deep/two.txt", "logs/one.txt"}));
}

// A link inside the packed folder pointing outside it: packing must not carry the outside
// file's content (or a linked folder's files) into the archive.
TEST_F(ZipUtilsTest, LinksAreStoredAsLinks)
{
    write("outside/secret.txt");
    write("outside/dir/inner.txt");
    write("a/logs/one.txt");
    // One relative and one absolute link, to a file and to a folder. The relative target is
    // resolved from the link's own folder, a/logs, hence the two steps up.
    ASSERT_TRUE(QFile::link("../../outside/secret.txt", path("a/logs/file-link")));
    ASSERT_TRUE(QFile::link(path("outside/dir"), path("a/logs/dir-link")));
    ASSERT_TRUE(ZipUtils::zip(path("a/logs.zip"), path("a/logs"), true));

    // "logs/dir-link" has no trailing slash and no "inner.txt" below it: the linked folder was not
    // entered.
    EXPECT_EQ(entries(path("a/logs.zip")),
        (QStringList {"logs/", "logs/dir-link", "logs/file-link", "logs/one.txt"}));
    QProcess listing;
    listing.start(kUnzip, {"-Z", path("a/logs.zip")});
    listing.waitForFinished(-1);
    const QStringList lines = QString::fromUtf8(listing.readAllStandardOutput()).split('\n');
    // In the long listing the first character is the entry type, as in ls -l, with 'l' for a
    // symbolic link.
    for (const char *link : {"logs/file-link", "logs/dir-link"}) {
        const QStringList line = lines.filter(QString::fromLatin1(link));
        ASSERT_EQ(line.size(), 1) << link;
        EXPECT_TRUE(line.first().startsWith('l')) << qPrintable(line.first());
    }
    // The stored entry is the link's target, not the file's content.
    QProcess content;
    content.start(kUnzip, {"-p", path("a/logs.zip"), "logs/file-link"});
    content.waitForFinished(-1);
    EXPECT_EQ(content.readAllStandardOutput(), QByteArray("../../outside/secret.txt"));
}

TEST_F(ZipUtilsTest, WithoutRecursionOnlyTheFolderItself)
{
    write("a/logs/one.txt");
    // The folder's own entry is stored even though "one.txt" in it is left out.
    ASSERT_TRUE(ZipUtils::zip(path("a/logs.zip"), path("a/logs"), false));
    EXPECT_EQ(entries(path("a/logs.zip")), QStringList {"logs/"});
}

TEST_F(ZipUtilsTest, PacksASingleFileAndTakesRelativeArchivesFromItsFolder)
{
    write("a/report.dmp");
    // A bare archive name is resolved against the folder of the packed file, not against the
    // working directory of the test.
    ASSERT_TRUE(ZipUtils::zip("crash.zip", path("a/report.dmp"), true));
    EXPECT_TRUE(QFileInfo::exists(path("a/crash.zip")));
    EXPECT_EQ(entries(path("a/crash.zip")), QStringList {"report.dmp"});
}

TEST_F(ZipUtilsTest, NamesStartingWithADashAreNotOptions)
{
    // Both the archive and the folder begin with a dash, which a command line tool would otherwise
    // read as options.
    write("a/-logs/one.txt");
    ASSERT_TRUE(ZipUtils::zip("-out.zip", path("a/-logs"), true));
    EXPECT_EQ(entries(path("a/-out.zip")), (QStringList {"-logs/", "-logs/one.txt"}));
}

TEST_F(ZipUtilsTest, FailuresReportFalse)
{
    // Two different failures, a missing source and a missing target folder, both come back as
    // false; the first must also leave no archive behind.
    LogCapture log;
    write("a/one.txt");
    // zip ends normally with an error code of its own: nothing to pack.
    EXPECT_FALSE(ZipUtils::zip(path("a/missing.zip"), path("a/missing"), true));
    EXPECT_FALSE(QFileInfo::exists(path("a/missing.zip")));
    EXPECT_TRUE(log.contains("zip failed with exit code"));
    // The archive's folder does not exist.
    EXPECT_FALSE(ZipUtils::zip(path("nowhere/x.zip"), path("a/one.txt"), true));
}

TEST_F(ZipUtilsTest, EmptyPathsStartNothing)
{
    // Each call still logs its request at info level, which gives the count of 2. A warning would
    // mean that a process had been started and had failed.
    LogCapture log;
    write("a/one.txt");
    EXPECT_FALSE(ZipUtils::zip("", path("a/one.txt"), true));
    EXPECT_FALSE(ZipUtils::zip(path("a/x.zip"), "", true));
    EXPECT_FALSE(QFileInfo::exists(path("a/x.zip")));
    // Only the request lines: nothing ran, so nothing failed.
    EXPECT_EQ(log.count(QtWarningMsg), 0);
    EXPECT_EQ(log.count(QtInfoMsg), 2);
    EXPECT_TRUE(log.contains(QString("\"\" \"%1\" true").arg(path("a/one.txt"))));
}

TEST_F(ZipUtilsTest, UnzipOnlyLogs)
{
    LogCapture log;
    write("a/one.txt");
    // The archive is a real one, so the empty result and the empty output folder can't be blamed
    // on bad input.
    ASSERT_TRUE(ZipUtils::zip(path("a/one.zip"), path("a/one.txt"), false));
    QDir().mkpath(path("out"));
    EXPECT_TRUE(ZipUtils::unzip(path("a/one.zip"), path("out")).isEmpty());
    EXPECT_TRUE(QDir(path("out")).isEmpty());
    EXPECT_TRUE(log.contains(path("out")));
}

} // namespace
