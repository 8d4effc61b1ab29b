#pragma once

#include <QByteArray>
#include <QObject>

// Every zstd frame of the program is made and read here: one frame per call, level 3,
// content size in the frame header. Failures give a null array and a warning line.
// Any thread; but compression with QovLog2 shares one context and must not run on two
// threads at once (only the log writer uses it).
class ZstdUtils
{
    Q_GADGET

public:
    enum ZStdDictType {
        None = 0,
        QovLog = 1, // the first log dictionary, no longer shipped
        QovLog2 = 2, // the current log dictionary
        MaxSupported = QovLog2,
    };
    Q_ENUM(ZStdDictType)

    static QByteArray zstdCompress(const QByteArray &data, ZStdDictType dictType);
    static QByteArray zstdDecompress(const QByteArray &frame, ZStdDictType dictType);
    // Frees every thread's cached decompression context (at exit).
    static void freeDCtx();
};
