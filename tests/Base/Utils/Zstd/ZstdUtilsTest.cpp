/*
 * Compresses and decompresses short texts through ZstdUtils and checks both the returned bytes and
 * what was logged. Broken input is built by hand or with the zstd library directly, since
 * ZstdUtils writes frames that carry their content size. A null result stands for failure and an
 * empty, non-null one for empty content, a difference the tests rely on. The last test covers the
 * decompression context that is kept for each thread.
 */
#include <gtest/gtest.h>

#include <QThread>

#include <zstd.h>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "support/LogCapture.h"

namespace {

const QByteArray kLogLine
    = "[INFO ][2026-12-16 19:47:01:123][57][FileManager:makeSureFolderExists:210] "
      "makeSureFolderExists: /home/me/QOV_Studio/log is not existed before. Creating...\n";

// A frame whose header does not carry the content size, as a streaming writer makes it.
QByteArray frameWithoutContentSize(const QByteArray &data)
{
    ZSTD_CCtx *context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    // ZSTD_compressBound() gives the worst-case size, so the single compress call has enough room;
    // the unused, uninitialised tail is cut off below.
    QByteArray frame(static_cast<qsizetype>(ZSTD_compressBound(data.size())), Qt::Uninitialized);
    const size_t written
        = ZSTD_compress2(context, frame.data(), frame.size(), data.constData(), data.size());
    ZSTD_freeCCtx(context);
    frame.truncate(static_cast<qsizetype>(written));
    return frame;
}

// Only a frame header: single segment, an 8-byte content size field.
QByteArray headerDeclaring(quint64 contentSize)
{
    QByteArray header("\x28\xB5\x2F\xFD\xE0", 5);
    // The size is stored low byte first. 1 << 40 becomes five zero bytes, a 1 and two more zeros,
    // which makes 13 bytes in all with the 5 before it.
    for (int i = 0; i < 8; ++i)
        header.append(static_cast<char>((contentSize >> (8 * i)) & 0xFF));
    return header;
}

TEST(ZstdUtilsTest, RoundTripsWithAndWithoutTheLogDictionary)
{
    for (ZstdUtils::ZStdDictType type :
        {ZstdUtils::None, ZstdUtils::QovLog2, ZstdUtils::MaxSupported}) {
        LogCapture log;
        const QByteArray frame = ZstdUtils::zstdCompress(kLogLine, type);
        ASSERT_FALSE(frame.isEmpty()) << type;
        // Decompression depends on this header field: a frame without it is refused, as the
        // bad-frame cases below show.
        EXPECT_EQ(ZSTD_getFrameContentSize(frame.constData(), frame.size()),
            static_cast<unsigned long long>(kLogLine.size()));
        EXPECT_EQ(ZstdUtils::zstdDecompress(frame, type), kLogLine) << type;
        EXPECT_TRUE(log.entries().isEmpty()) << type;
    }
    // the dictionary is really applied: a log line shrinks far more with it
    EXPECT_LT(ZstdUtils::zstdCompress(kLogLine, ZstdUtils::QovLog2).size() + 30,
        ZstdUtils::zstdCompress(kLogLine, ZstdUtils::None).size());
}

TEST(ZstdUtilsTest, EmptyInputMakesAFrameThatReadsBackEmptyButNotNull)
{
    LogCapture log;
    const QByteArray frame = ZstdUtils::zstdCompress(QByteArray(), ZstdUtils::None);
    ASSERT_FALSE(frame.isEmpty());
    // Null is what callers get for an unreadable frame, so an empty text must come back as a
    // non-null array.
    const QByteArray content = ZstdUtils::zstdDecompress(frame, ZstdUtils::None);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_FALSE(content.isNull());
    EXPECT_TRUE(log.entries().isEmpty());
}

// One unreadable input, a name for the failure message and a part of the warning it must cause.
struct BadFrame
{
    const char *name;
    QByteArray bytes;
    const char *warning;
};

TEST(ZstdUtilsTest, UnreadableFramesGiveNullAndOneWarning)
{
    const QByteArray frame = ZstdUtils::zstdCompress("first", ZstdUtils::None);
    const char *noSize = "[QovCompress] Can not decompress, as content size can not be determined.";
    // In the two-frame case the first header declares only the 5 bytes of "first" while the input
    // holds 11 bytes of content; the whole must fail and not return the first part. The last two
    // cases are 13-byte inputs that declare 1 TiB and 64 MiB.
    const BadFrame cases[] = {
        {"empty input", QByteArray(), noSize},
        {"not a frame", "definitely not zstd", noSize},
        {"streamed without size", frameWithoutContentSize("streamed"), noSize},
        {"two frames", frame + ZstdUtils::zstdCompress("second", ZstdUtils::None),
            "[QovCompress] Can not decompress project file with zstd. code= "},
        {"absurd declared size", headerDeclaring(1ULL << 40), "is not plausible for"},
        {"size beyond what the input can hold", headerDeclaring(64ULL << 20),
            "is not plausible for"},
    };
    for (const BadFrame &c : cases) {
        LogCapture log;
        const QByteArray content = ZstdUtils::zstdDecompress(c.bytes, ZstdUtils::None);
        EXPECT_TRUE(content.isNull()) << c.name;
        // Exactly one warning, so a failure is neither silent nor reported twice; this also guards
        // the first() below.
        ASSERT_EQ(log.count(QtWarningMsg), 1) << c.name;
        EXPECT_TRUE(log.messages(QtWarningMsg).first().contains(c.warning)) << c.name;
    }
}

TEST(ZstdUtilsTest, FrameOfAnotherDictionaryFailsWithTheDictionaryLine)
{
    // The mismatch works in one direction only: a frame made with the dictionary can't be read
    // without it, while a plain frame can be read with it.
    const QByteArray frame = ZstdUtils::zstdCompress(kLogLine, ZstdUtils::QovLog2);
    LogCapture log;
    EXPECT_TRUE(ZstdUtils::zstdDecompress(frame, ZstdUtils::None).isNull());
    ASSERT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_TRUE(log.messages(QtWarningMsg)
                    .first()
                    .contains("[QovCompress] Can not decompress project file with zstd. code= "));

    const QByteArray plain = ZstdUtils::zstdCompress(kLogLine, ZstdUtils::None);
    LogCapture log2;
    // a frame without a dictionary also reads through the dictionary context
    EXPECT_EQ(ZstdUtils::zstdDecompress(plain, ZstdUtils::QovLog2), kLogLine);
}

TEST(ZstdUtilsTest, FirstLogDictionaryIsReportedAndReadWithout)
{
    const QByteArray frame = ZstdUtils::zstdCompress("old", ZstdUtils::QovLog);
    {
        LogCapture log;
        // Repeating the call inside a capture shows that compressing is silent and gives the same
        // bytes each time.
        EXPECT_EQ(ZstdUtils::zstdCompress("old", ZstdUtils::QovLog), frame);
        EXPECT_TRUE(log.entries().isEmpty()); // compressing says nothing
    }
    LogCapture log;
    // The check logs one critical message but does not stop the call, so the content is still
    // returned.
    EXPECT_EQ(ZstdUtils::zstdDecompress(frame, ZstdUtils::QovLog), "old");
    ASSERT_EQ(log.count(QtCriticalMsg), 1);
    EXPECT_TRUE(log.messages(QtCriticalMsg)
                    .first()
                    .startsWith("!!A_ASSERT failed: \"dictType != QovLog\""));
}

TEST(ZstdUtilsTest, EveryThreadGetsItsOwnContextAgainAfterFreeing)
{
    const QByteArray frame = ZstdUtils::zstdCompress(kLogLine, ZstdUtils::QovLog2);
    // wait() has to come before result is read, because the other thread writes it through a
    // reference, and before the delete, because a QThread must not be destroyed while it runs.
    auto readOnNewThread = [&] {
        QByteArray result;
        QThread *thread = QThread::create(
            [&] { result = ZstdUtils::zstdDecompress(frame, ZstdUtils::QovLog2); });
        thread->start();
        thread->wait();
        delete thread; // frees that thread's context
        return result;
    };
    EXPECT_EQ(readOnNewThread(), kLogLine);
    EXPECT_EQ(ZstdUtils::zstdDecompress(frame, ZstdUtils::QovLog2), kLogLine);
    // After the context is freed, the next call on the same thread must create a new one instead
    // of using the old pointer.
    ZstdUtils::freeDCtx();
    EXPECT_EQ(ZstdUtils::zstdDecompress(frame, ZstdUtils::QovLog2), kLogLine);
    EXPECT_EQ(readOnNewThread(), kLogLine);
    ZstdUtils::freeDCtx();
}

} // namespace
