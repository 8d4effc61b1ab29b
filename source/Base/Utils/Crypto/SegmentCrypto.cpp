#include "Base/Utils/Crypto/SegmentCrypto.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Base/Utils/Crypto/CryptoUtils.h"

namespace {

constexpr int kSegmentFormatVersion = 1;

bool isSupportedCryptoVersion(int cryptoVersion)
{
    return cryptoVersion == 1 || cryptoVersion == 2;
}

bool isPlainLine(const QByteArray &line)
{
    static const char *const kLevelTags[] = {"[DEBUG]", "[INFO ]", "[WARN ]", "[ERROR]", "[FATAL]"};
    for (const char *tag : kLevelTags)
        if (line.startsWith(tag))
            return true;
    return false;
}

// The decimal number between the first `from` and the first `to` of the header (to = 0: the
// header's end); 0 when either is missing or the text there is no integer.
int numberBetween(const QByteArray &header, char from, char to)
{
    const qsizetype start = header.indexOf(from);
    const qsizetype end = to == 0 ? header.size() : header.indexOf(to);
    if (start < 0 || end <= start)
        return 0;
    bool ok = false;
    const int number = header.mid(start + 1, end - start - 1).toInt(&ok, 10);
    return ok ? number : 0;
}

// Lines read one after another into one result; the pool gets runs of lines, not single
// ones, since one line is far less work than handing a task to a thread.
QByteArray decryptLines(
    const QByteArray &log, const std::vector<qsizetype> &starts, size_t first, size_t last)
{
    QByteArray text;
    for (size_t i = first; i < last; ++i) {
        const qsizetype begin = starts[i];
        const qsizetype end = starts[i + 1] - 1; // the line feed, or one past the end
        text += SegmentCrypto::decryptSegment(log.mid(begin, end - begin).trimmed());
    }
    return text;
}

constexpr size_t kLinesPerRunMin = 256;

} // namespace

QByteArray SegmentCrypto::encryptSegment(
    const QByteArray &text, int cryptoVersion, ZstdUtils::ZStdDictType dictType)
{
    if (!isSupportedCryptoVersion(cryptoVersion))
        throw std::invalid_argument("c/r/y/p/t/o/Version not supported");

    const QByteArray frame = ZstdUtils::zstdCompress(text, dictType);
    if (frame.isEmpty())
        return {};
    QByteArray cipherText;
    if (cryptoVersion == 1) {
        const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::keyAndIvVersion1();
        cipherText = CryptoUtils::aesEncryptCBC256(frame, k.key, k.iv);
    } else {
        const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::segmentKeyAndIvVersion2();
        cipherText = CryptoUtils::aesEncryptCBC128(frame, k.key, k.iv);
    }
    if (cipherText.isEmpty())
        return {};
    return QStringLiteral("A%1C%2D%3_")
               .arg(kSegmentFormatVersion)
               .arg(cryptoVersion)
               .arg(int(dictType))
               .toLatin1()
        + cipherText.toBase64();
}

QByteArray SegmentCrypto::decryptSegment(const QByteArray &segment)
{
    if (segment.isEmpty())
        return {};
    if (isPlainLine(segment))
        return segment + '\n';

    const qsizetype underscore = segment.indexOf('_');
    const QByteArray header = underscore < 0 ? segment : segment.left(underscore);
    if (header.isEmpty()) {
        QOV_LOG_WARN << "Invalid header";
        return {};
    }
    if (numberBetween(header, 'A', 'C') != kSegmentFormatVersion) {
        QOV_LOG_WARN << "Unsupported SEGMENT_CRYPTO_VERSION";
        return {};
    }
    const int cryptoVersion = numberBetween(header, 'C', 'D');
    if (!isSupportedCryptoVersion(cryptoVersion)) {
        QOV_LOG_WARN << "Unsupported CRYPTO_VERSION";
        return {};
    }
    const int dictType = numberBetween(header, 'D', 0);
    // Dictionary 1 is no longer shipped, so its segments cannot be read either.
    if (dictType < ZstdUtils::None || dictType > ZstdUtils::MaxSupported
        || dictType == ZstdUtils::QovLog) {
        QOV_LOG_WARN << "Unsupported dictionary type" << dictType;
        return {};
    }

    // Lenient: characters outside the alphabet are skipped.
    const QByteArray body = underscore < 0 ? QByteArray() : segment.mid(underscore + 1);
    const QByteArray cipherText = QByteArray::fromBase64(body, QByteArray::Base64Encoding);
    QByteArray frame;
    if (cryptoVersion == 1) {
        const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::keyAndIvVersion1();
        frame = CryptoUtils::aesDecryptCBC256(cipherText, k.key, k.iv);
    } else {
        const CryptoKeyManagerImpl::KeyAndIv k = CryptoKeyManagerImpl::segmentKeyAndIvVersion2();
        frame = CryptoUtils::aesDecryptCBC128(cipherText, k.key, k.iv);
    }
    const QByteArray text
        = ZstdUtils::zstdDecompress(frame, static_cast<ZstdUtils::ZStdDictType>(dictType));
    return text.isNull() ? QByteArray() : text;
}

QByteArray SegmentCrypto::decryptSegments(const QByteArray &log)
{
    // starts[i] is where line i begins; starts[count] is one past the last line's end plus
    // one, so that every line ends at starts[i + 1] - 1. A final line feed gives a final
    // empty line, an empty log one empty line.
    std::vector<qsizetype> starts {0};
    for (qsizetype at = log.indexOf('\n'); at >= 0; at = log.indexOf('\n', at + 1))
        starts.push_back(at + 1);
    starts.push_back(log.size() + 1);
    const size_t lineCount = starts.size() - 1;

    QThreadPool *pool = QThreadPool::globalInstance();
    const size_t threads = size_t(std::max(1, pool->maxThreadCount()));
    if (threads == 1 || lineCount < 2 * kLinesPerRunMin)
        return decryptLines(log, starts, 0, lineCount);

    // A few runs per thread evens out threads that the rest of the program keeps busy.
    const size_t runCount = std::min(threads * 4, lineCount / kLinesPerRunMin);
    std::vector<std::pair<size_t, size_t>> runs;
    runs.reserve(runCount);
    for (size_t r = 0; r < runCount; ++r)
        runs.emplace_back(lineCount * r / runCount, lineCount * (r + 1) / runCount);

    const QList<QByteArray> parts = QtConcurrent::blockingMapped<QList<QByteArray>>(
        pool, runs, [&log, &starts](const std::pair<size_t, size_t> &run) {
            return decryptLines(log, starts, run.first, run.second);
        });
    qsizetype total = 0;
    for (const QByteArray &part : parts)
        total += part.size();
    QByteArray text;
    text.reserve(total);
    for (const QByteArray &part : parts)
        text += part;
    return text;
}
