#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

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
        EXPECT_TRUE(queue.lastFileError().isEmpty()) << qPrintable(queue.lastFileError());
        EXPECT_EQ(qovtest::modeOf(path), 0600u);
        queue.setMirroring(false); // empties the file, still owner-only
        EXPECT_EQ(qovtest::modeOf(path), 0600u);
        EXPECT_TRUE(qovtest::readFile(path).isEmpty());
    }
}

} // namespace
