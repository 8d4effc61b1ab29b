#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "TestPaths.h"

// Envelopes and log segments written once by the code and kept under fixtures/: reading them
// proves that files written earlier still open after a change of code or key material.
namespace cryptofixtures {

inline QString path(const QString &name)
{
    return QStringLiteral(QOV_TEST_FIXTURES_DIR "/Base/Utils/Crypto/fixtures/") + name;
}

inline QByteArray read(const QString &name)
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr quint64 kVersion2Seed = 0x5eed0123456789abull;

inline QByteArray version1Content()
{
    return R"({"name":"fixture one","tracks":[{"id":1,"notes":[60,62,64]}]})";
}

// Binary, with zero bytes and a final 0x80.
inline QByteArray version2Content()
{
    QByteArray content = "voice mix library\n";
    for (int i = 0; i < 512; ++i)
        content.append(char(i % 256));
    content.append(char(0x80));
    return content;
}

inline QByteArray version1000Content()
{
    QByteArray content = R"({"project":"fixture","notes":[)";
    for (int i = 0; i < 300; ++i) {
        if (i > 0)
            content.append(',');
        content.append(QStringLiteral(R"({"tick":%1,"pitch":%2,"lyric":"la"})")
                           .arg(i * 480)
                           .arg(48 + i % 24)
                           .toUtf8());
    }
    content.append("]}");
    return content;
}

struct SegmentLine
{
    int cryptoVersion; // 0: a plain line, stored as it is
    int dictType;
    QByteArray text;
};

// The lines of "segments.log", in order.
inline QList<SegmentLine> segmentLines()
{
    return {
        {2, 2, "[INFO ] [LogService:start:42] log segment fixture, crypto version 2\n"},
        {1, 0, "crypto version 1 without a dictionary\n"},
        {2, 0, "crypto version 2 without a dictionary\n"},
        {1, 2,
            QStringLiteral("crypto version 1 with the log dictionary: \u00fcn\u00efcode \u2713\n")
                .toUtf8()},
        {0, 0, "[WARN ] a plain line"},
    };
}

} // namespace cryptofixtures
