/*
 * Checks the two ways of reading with a limit. readWhole() gives all the bytes or nothing if there
 * are more than the cap, while readAtMost() gives what fits and leaves the rest unread. Real files
 * tell their size beforehand; the Trickle device does not, so there the reader can learn only by
 * reading. A huge cap shows that memory follows the bytes found and not the limit.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <optional>

#include "Base/Core/File/CappedRead.h"
#include "support/TestFiles.h"

namespace {

// Far beyond any address space: a reader that allocated its cap up front would fail with
// std::bad_alloc on every machine, whatever its memory or overcommit setting.
constexpr qint64 kUnallocatableCap = qint64(1) << 50;

// A pipe-like device: sequential, telling nothing of what is left, giving a few bytes a read.
class Trickle : public QIODevice
{
public:
    explicit Trickle(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        // Unbuffered, so that QIODevice does not read ahead and taken() counts just what the
        // reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Gives the reader no hint, even while bytes are left.
    qint64 bytesAvailable() const override { return 0; }
    // The number of bytes handed out so far, which shows how far a reader went.
    qint64 taken() const { return m_taken; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At most 3 bytes a call, so 100 bytes need 33 full reads and one of a single byte. At the
        // end the count is 0, and a reader must take short reads as normal, not as the end.
        const qint64 count = std::min<qint64>({maxSize, 3, m_bytes.size() - m_taken});
        std::memcpy(data, m_bytes.constData() + m_taken, size_t(count));
        m_taken += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_taken = 0;
};

class CappedReadTest : public ::testing::Test
{
protected:
    // Uses one file name for all content, so each call replaces the file of the call before.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("file"));
        EXPECT_TRUE(qovtest::writeFile(path, bytes));
        return path;
    }

    // Removes the directory with its file when the test ends.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CappedReadTest, AWholeFileIsReadUpToTheCapWithoutAllocatingIt)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        qint64 cap;
        bool whole; // else refused as larger than the cap
    } cases[] = {
        {"empty file, no room", {}, 0, true},
        {"one byte, a cap that cannot be allocated", "x", kUnallocatableCap, true},
        {"a few kilobytes, the same cap", QByteArray(20000, 'k'), kUnallocatableCap, true},
        {"exactly the cap", "12345", 5, true},
        {"one byte over the cap", "123456", 5, false},
        {"any byte with no room", "x", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(write(c.bytes));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> read = CappedRead::readWhole(file, c.cap);
        // Stops the test on a mismatch, so the result is dereferenced below only when it holds a
        // value.
        ASSERT_EQ(read.has_value(), c.whole);
        if (c.whole)
            EXPECT_EQ(*read, c.bytes);
        else // refused by the size the file tells, before reading
            EXPECT_EQ(file.pos(), 0);
    }
}

TEST_F(CappedReadTest, ADeviceThatTellsNoSizeIsReadNoFurtherThanOnePastTheCap)
{
    const QByteArray bytes(100, 'p');
    {
        Trickle device(bytes);
        // The cap is far above the 100 bytes, so the reader has to join many short reads until the
        // device gives no more.
        const std::optional<QByteArray> read = CappedRead::readWhole(device, kUnallocatableCap);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, bytes);
    }
    {
        Trickle device(bytes);
        EXPECT_FALSE(CappedRead::readWhole(device, 10).has_value());
        // The eleventh byte is what proves that the content exceeds 10. Reading stops there, after
        // 3 + 3 + 3 + 2 bytes, however much is left.
        EXPECT_EQ(device.taken(), 11);
    }
}

TEST_F(CappedReadTest, AtMostTheCapIsReadAndTheRestStaysInTheFile)
{
    QFile file(write("0123456789"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(CappedRead::readAtMost(file, 4), "0123");
    EXPECT_FALSE(file.atEnd());
    // Continues where the first read stopped, so no byte is lost or repeated between the calls.
    EXPECT_EQ(CappedRead::readAtMost(file, kUnallocatableCap), "456789");
    EXPECT_TRUE(file.atEnd());
    // A cap of 0 gives an empty array rather than a failure.
    EXPECT_EQ(CappedRead::readAtMost(file, 0), QByteArray());
}
