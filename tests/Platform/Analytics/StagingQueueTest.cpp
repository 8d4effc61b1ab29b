#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QSemaphore>
#include <QThreadPool>

#include <sys/stat.h>

#include "Platform/Analytics/internal/StagingQueue.h"
#include "support/FileStat.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using sensors_analytics::internal::StagingQueue;

class StagingQueueTest : public TempHomeTest
{
};

// A new file got the umask's permissions and a replaced one kept those of the old file.
TEST_F(StagingQueueTest, TheStagingFileIsOwnerOnlyNewOrLeftWideByAnEarlierRun)
{
    const qovtest::ScopedUmask noMask(0);
    const QString fresh = m_home.home() + QStringLiteral("/fresh_staging_file");
    const QString older = m_home.home() + QStringLiteral("/older_staging_file");
    ASSERT_TRUE(qovtest::writeFile(older, "{\"type\":\"track\"}\n"));
    ::chmod(QFile::encodeName(older).constData(), 0644);

    for (const QString &path : {fresh, older}) {
        SCOPED_TRACE(qPrintable(path));
        StagingQueue queue;
        queue.reset(path, 10);
        queue.load();
        queue.setMirroring(true);
        queue.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("track")}});
        const QString error = queue.waitForFile();
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        EXPECT_EQ(qovtest::modeOf(path), 0600u);
        queue.setMirroring(false); // empties the file, still owner-only
        EXPECT_TRUE(queue.waitForFile().isEmpty());
        EXPECT_EQ(qovtest::modeOf(path), 0600u);
        EXPECT_TRUE(qovtest::readFile(path).isEmpty());
    }
}

// Tracking happens on the GUI thread, and a replacement of the file waits for the disk: an
// append hands it to the pool and returns. Later appends while one waits leave one write.
TEST_F(StagingQueueTest, AnAppendLeavesTheFileToThePool)
{
    const QString path = m_home.home() + QStringLiteral("/staging_file");
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore busy;
    QSemaphore release;
    pool->start([&] {
        busy.release();
        release.acquire();
    });
    busy.acquire();

    StagingQueue queue;
    queue.reset(path, 10);
    queue.setMirroring(true);
    queue.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("a")}});
    queue.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("b")}});
    EXPECT_FALSE(QFile::exists(path)) << "written on the caller's thread";

    release.release();
    const QString error = queue.waitForFile();
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_EQ(qovtest::readFile(path), QByteArray("{\"type\":\"a\"}\n{\"type\":\"b\"}\n"));
    pool->setMaxThreadCount(threads);
}

// A file that cannot be replaced keeps the records in memory and says why.
TEST_F(StagingQueueTest, AFileThatCannotBeReplacedReportsWhy)
{
    StagingQueue queue;
    queue.reset(m_home.home() + QStringLiteral("/no/such/folder/staging_file"), 10);
    queue.setMirroring(true);
    queue.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("a")}});
    EXPECT_FALSE(queue.waitForFile().isEmpty());
    EXPECT_EQ(queue.size(), 1);
}

} // namespace
