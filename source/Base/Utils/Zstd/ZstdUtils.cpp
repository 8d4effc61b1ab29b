/*
 * Packs byte arrays into single zstd frames and unpacks them, either plainly or, for QovLog2, with
 * the log dictionary read from the Qt resources. Contexts holding that dictionary are built on
 * first use and kept: one for compression, without a lock, and one per thread for decompression,
 * in a table behind a mutex. Unpacking allocates the size named in the frame header before it
 * decodes, so that size must first pass a plausibility check. Errors end in a null array, which
 * callers tell from empty content with isNull().
 */
#include "Base/Utils/Zstd/ZstdUtils.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <zstd.h>
#include <zstd_errors.h>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"

namespace {

const QString &logDictionaryPath()
{
    static const QString path
        = QStringLiteral(":/res/Component/Plugin/Log/qov_studio_log_zstd_dict_v2");
    return path;
}

constexpr int kCompressionLevel = 3;

// A frame header names the size to allocate before decompression starts; refuse sizes no
// real file has, and sizes zstd cannot reach from the input (a block of at least 4 bytes
// yields at most 128 KiB).
constexpr unsigned long long kMaxContentSize = 1ULL << 30;
constexpr unsigned long long kMaxRatio = 32768;

// The smaller limit decides. For a 10-byte input, 10 * 32768 + 131072 = 458752 bytes are
// reachable, so a header that claims 1 MiB is refused. From 32764 input bytes upwards the
// reachable size is at least 1 GiB and the fixed cap takes over.
bool isPlausibleContentSize(unsigned long long declared, qsizetype inputSize)
{
    const unsigned long long reachable
        = static_cast<unsigned long long>(inputSize) * kMaxRatio + ZSTD_BLOCKSIZE_MAX;
    return declared <= kMaxContentSize && declared <= reachable;
}

bool readLogDictionary(QByteArray *dictionary)
{
    QFile file(logDictionaryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *dictionary = file.readAll();
    return true;
}

// The one compression context holding the log dictionary; used by the log writer only.
ZSTD_CCtx *dictionaryCompressionContext()
{
    static ZSTD_CCtx *context = nullptr;
    if (context)
        return context;
    QByteArray dictionary;
    if (!readLogDictionary(&dictionary))
        return nullptr; // the next call tries again
    // Created only after the dictionary was read, so a failed read leaves the static null. Level
    // and dictionary stay set in the context for later ZSTD_compress2 calls.
    context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kCompressionLevel);
    // zstd copies the dictionary into the context, so the local array may go afterwards.
    ZSTD_CCtx_loadDictionary(
        context, dictionary.constData(), static_cast<size_t>(dictionary.size()));
    return context;
}

// One decompression context per thread, each with the log dictionary loaded once.
struct DecompressionCache
{
    QMutex mutex;
    QHash<QThread *, ZSTD_DCtx *> contexts;
};

DecompressionCache &decompressionCache()
{
    static DecompressionCache *cache = new DecompressionCache; // outlives every thread
    return *cache;
}

// The lock covers lookup, creation and insertion, but the caller uses the returned context after
// it is released. That works because a context is looked up only under its own thread's key.
ZSTD_DCtx *threadDecompressionContext()
{
    DecompressionCache &cache = decompressionCache();
    QThread *thread = QThread::currentThread();
    QMutexLocker lock(&cache.mutex);
    if (ZSTD_DCtx *context = cache.contexts.value(thread))
        return context;
    QByteArray dictionary;
    if (!readLogDictionary(&dictionary))
        return nullptr;
    ZSTD_DCtx *context = ZSTD_createDCtx();
    ZSTD_DCtx_loadDictionary(
        context, dictionary.constData(), static_cast<size_t>(dictionary.size()));
    cache.contexts.insert(thread, context);
    // Removing the entry matters as much as freeing the context: a later QThread may get the same
    // address and would otherwise find the freed one. If freeDCtx() emptied the table first,
    // take() gives null and nothing is freed twice.
    QObject::connect(thread, &QObject::destroyed, [thread] {
        DecompressionCache &cache = decompressionCache();
        QMutexLocker lock(&cache.mutex);
        if (ZSTD_DCtx *context = cache.contexts.take(thread))
            ZSTD_freeDCtx(context);
    });
    return context;
}

QString zstdErrorText(size_t code)
{
    return QStringLiteral("code= %1, errorString= %2")
        .arg(static_cast<int>(ZSTD_getErrorCode(code)))
        .arg(QString::fromUtf8(ZSTD_getErrorName(code)));
}

} // namespace

QByteArray ZstdUtils::zstdCompress(const QByteArray &data, ZStdDictType dictType)
{
    ZSTD_CCtx *context = nullptr;
    if (dictType == QovLog2) {
        context = dictionaryCompressionContext();
        if (!context)
            return QByteArray();
    }
    // ZSTD_compressBound gives the worst case for this input size, so data that does not shrink
    // still fits.
    QByteArray frame(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(data.size()))),
        Qt::Uninitialized);
    const size_t written = context
        ? ZSTD_compress2(context, frame.data(), static_cast<size_t>(frame.size()), data.constData(),
            static_cast<size_t>(data.size()))
        : ZSTD_compress(frame.data(), static_cast<size_t>(frame.size()), data.constData(),
            static_cast<size_t>(data.size()), kCompressionLevel);
    // zstd returns errors as size_t values too, so this test must come before the result is used
    // as a length.
    if (ZSTD_isError(written)) {
        QOV_LOG_WARN << QStringLiteral("Can not com*press with zs*td. ") + zstdErrorText(written);
        return QByteArray();
    }
    frame.truncate(static_cast<qsizetype>(written));
    return frame;
}

QByteArray ZstdUtils::zstdDecompress(const QByteArray &frame, ZStdDictType dictType)
{
    ZSTD_DCtx *context = nullptr;
    if (dictType == QovLog2) {
        context = threadDecompressionContext();
        if (!context)
            return QByteArray();
    } else if (dictType == QovLog) {
        A_ASSERT(dictType != QovLog); // its dictionary is no longer shipped
    }

    const unsigned long long declared
        = ZSTD_getFrameContentSize(frame.constData(), static_cast<size_t>(frame.size()));
    if (declared == ZSTD_CONTENTSIZE_UNKNOWN || declared == ZSTD_CONTENTSIZE_ERROR) {
        QOV_LOG_WARN << "[QovCompress] Can not decompress, as content size can not be determined.";
        return QByteArray();
    }
    if (!isPlausibleContentSize(declared, frame.size())) {
        QOV_LOG_WARN << "[QovCompress] Can not decompress, as the declared content size" << declared
                     << "is not plausible for" << frame.size() << "bytes.";
        return QByteArray();
    }

    // Non-null even when empty: an empty frame is a successful read.
    QByteArray content(static_cast<qsizetype>(declared), Qt::Uninitialized);
    if (content.isNull())
        content = QByteArray("");
    // The capacity is exactly the declared size, so input that unfolds to more gives an error
    // instead of writing past the buffer.
    const size_t produced = context
        ? ZSTD_decompressDCtx(context, content.data(), static_cast<size_t>(declared),
            frame.constData(), static_cast<size_t>(frame.size()))
        : ZSTD_decompress(content.data(), static_cast<size_t>(declared), frame.constData(),
            static_cast<size_t>(frame.size()));
    if (ZSTD_isError(produced)) {
        const QString what = context
            ? QStringLiteral("[QovCompress] Can not decompress with zstd. ")
            : QStringLiteral("[QovCompress] Can not decompress project file with zstd. ");
        QOV_LOG_WARN << what + zstdErrorText(produced);
        return QByteArray();
    }
    content.truncate(static_cast<qsizetype>(produced));
    return content;
}

// Call it only while no thread is decompressing with the dictionary: contexts are used outside the
// lock, and this frees those of other threads too. Clearing the table makes a later call build a
// new context instead of finding a freed one.
void ZstdUtils::freeDCtx()
{
    DecompressionCache &cache = decompressionCache();
    QMutexLocker lock(&cache.mutex);
    for (ZSTD_DCtx *context : std::as_const(cache.contexts))
        ZSTD_freeDCtx(context);
    cache.contexts.clear();
}
