#pragma once

#include <QByteArray>

#include "Base/Utils/Zstd/ZstdUtils.h"

// One log line as one line of ASCII: "A<format>C<crypto>D<dictionary>_" followed by the
// base64 of the line compressed with the named dictionary and enciphered with AES. No state.
// Any thread; writing with a dictionary is for the log writer thread alone (ZstdUtils).
class SegmentCrypto
{
public:
    // The segment, without a line break. cryptoVersion: 1 or 2; anything else throws
    // std::invalid_argument("c/r/y/p/t/o/Version not supported") before any work. An empty
    // array when compression fails (logged by the zstd operation).
    static QByteArray encryptSegment(
        const QByteArray &text, int cryptoVersion, ZstdUtils::ZStdDictType dictType);
    // The text of one segment (given without its line break), or an empty array when it
    // cannot be read (logged). A plain line, one that begins with a level tag such as
    // "[INFO ]", comes back with "\n" appended. Never throws.
    static QByteArray decryptSegment(const QByteArray &segment);
    // A whole log: split at every line feed, each line trimmed and read by decryptSegment
    // on the global thread pool, the results joined in line order with nothing between them
    // (a line that cannot be read adds nothing). Blocks until done. Any thread but a pool
    // thread.
    static QByteArray decryptSegments(const QByteArray &log);
};
