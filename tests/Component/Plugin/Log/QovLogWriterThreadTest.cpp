/*
 * Drives a running writer thread against files below a temporary home and reads the results back
 * through logtest. A test opens a file with setupLogFile, queues bytes with append, then waits
 * with syncFlush, close or polling before it decrypts the file. The flag given to append tells
 * whether the thread is woken for that entry; the tests that pass false check what else gets
 * waiting entries written: their number, a close, or a change of file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Component/Plugin/Log/LogTestFiles.h"
#include "Component/Plugin/Log/QovLogWriterThread.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

class QovLogWriterThreadTest : public TempHomeTest
{
protected:
    // The thread already runs before a file is set up, so a test may append with or without one.
    void SetUp() override { m_writer.start(); }

    // Two levels below the temporary home. Apart from the test that puts a folder in the file's
    // place, nothing here creates them, so setupLogFile has to.
    QString folder() const { return m_home.tempDir() + QStringLiteral("/logs/deep"); }

    QovLogWriterThread m_writer;
};

TEST_F(QovLogWriterThreadTest, WritesEachEntryAsOneSegmentThatDecryptsToItsBytes)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    EXPECT_EQ(m_writer.logFilePath(), folder() + QStringLiteral("/a.qovlog"));

    // Inner line feeds, outer spaces and multi-byte UTF-8 must come back unchanged. An entry is
    // encrypted as a whole, so the line feed inside "two\nlines\n" adds no line to the file.
    const QList<QByteArray> entries = {
        "[INFO ][2024-01-02 03:04:05:006][1]hello\n",
        "two\nlines\n",
        "  padded  \n",
        QByteArray("\xe4\xb8\xad\xe6\x96\x87\n"),
    };
    for (const QByteArray &entry : entries)
        m_writer.append(entry, true);
    m_writer.syncFlush();

    QFile file(m_writer.logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Four entries give five pieces, the last one empty.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), entries.size() + 1); // each record ends with a line feed
    EXPECT_TRUE(lines.last().isEmpty());
    for (qsizetype i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith("A1C2D2_")) << lines[i].constData();
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()), entries);
}

TEST_F(QovLogWriterThreadTest, BlankEntriesAreNeverQueued)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    for (const QByteArray &blank :
        {QByteArray(), QByteArray("   "), QByteArray("\n"), QByteArray(" \t\r\n")})
        m_writer.append(blank, true);
    // Had a blank such as three spaces been queued, it would come back as a record of its own
    // before this one.
    m_writer.append("kept", true);
    m_writer.syncFlush();
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()), QList<QByteArray> {"kept"});
}

TEST_F(QovLogWriterThreadTest, EntriesWithoutWakeAreWrittenOnceSixtyFourWait)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    // None of these calls wakes the thread, so the count alone has to bring the entries out; the
    // test polls the file and does not ask for a flush.
    for (int i = 0; i < 64; ++i)
        m_writer.append(QByteArray::number(i), false);
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return logtest::decryptRecords(m_writer.logFilePath()).size() == 64; }));
}

TEST_F(QovLogWriterThreadTest, CloseWritesWhatIsStillQueued)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    m_writer.append("first", true);
    // Fewer than 64 and no wake: only the stop request brings these out.
    m_writer.append("second", false);
    m_writer.append("third", false);
    m_writer.close();
    // close returns only once the thread has ended, so the file can be read without further
    // waiting.
    EXPECT_TRUE(m_writer.isFinished());
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()),
        (QList<QByteArray> {"first", "second", "third"}));
}

TEST_F(QovLogWriterThreadTest, ReopeningPutsEarlierEntriesIntoTheEarlierFile)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    // Kept now, because logFilePath names b.qovlog after the next setup.
    const QString first = m_writer.logFilePath();
    m_writer.append("one", false);
    m_writer.append("two", false);
    // Two entries without a wake are still waiting here, so this call has to see them into
    // a.qovlog before it switches files.
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("b.qovlog")));
    m_writer.append("three", true);
    m_writer.syncFlush();
    EXPECT_EQ(logtest::decryptRecords(first), (QList<QByteArray> {"one", "two"}));
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()), QList<QByteArray> {"three"});
}

TEST_F(QovLogWriterThreadTest, ReopeningTruncatesAnExistingFile)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    m_writer.append("old", true);
    m_writer.syncFlush();
    // The same path again starts from an empty file: "old" is gone although it had already been
    // written.
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    m_writer.append("new", true);
    m_writer.syncFlush();
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()), QList<QByteArray> {"new"});
}

TEST_F(QovLogWriterThreadTest, AFolderThatCannotBeMadeChangesNothing)
{
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    // A plain file cannot hold the subfolder asked for below, so making that folder fails.
    const QString blocker = m_home.tempDir() + QStringLiteral("/file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_FALSE(
        m_writer.setupLogFile(blocker + QStringLiteral("/sub"), QStringLiteral("b.qovlog")));
    EXPECT_EQ(m_writer.logFilePath(), folder() + QStringLiteral("/a.qovlog"));
    // The earlier file stays the current one after the failed setup, so this entry still lands in
    // it.
    m_writer.append("still here", true);
    m_writer.syncFlush();
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()), QList<QByteArray> {"still here"});
}

TEST_F(QovLogWriterThreadTest, AFileThatCannotBeOpenedLeavesNoFileOpen)
{
    // A folder in place of the file.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/a.qovlog")));
    EXPECT_FALSE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    m_writer.append("nowhere", true);
    m_writer.syncFlush(); // returns: there is nothing to wait for
    // The failed open must leave the folder as it was.
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/a.qovlog")).isDir());
}

TEST_F(QovLogWriterThreadTest, WithoutAFileTheQueueIsDroppedBeyondTenMebibytes)
{
    const QByteArray entry(1024, 'x');
    // 11 * 1024 = 11264 entries of 1 KiB each. The first 10240 fill exactly 10 MiB, entry 10241
    // goes past it and is dropped together with the whole queue, and the other 11264 - 10241 =
    // 1023 are queued afresh and reach the file once there is one.
    const int total = 11 * 1024;
    // The queue is given up at the entry that takes it past 10 MiB.
    const int dropped = 10 * 1024 + 1;
    for (int i = 0; i < total; ++i)
        m_writer.append(entry, true);
    ASSERT_TRUE(m_writer.setupLogFile(folder(), QStringLiteral("a.qovlog")));
    m_writer.syncFlush();
    EXPECT_EQ(logtest::decryptRecords(m_writer.logFilePath()).size(), total - dropped);
}

} // namespace
