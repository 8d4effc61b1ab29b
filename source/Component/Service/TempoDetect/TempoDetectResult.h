#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>

#include <optional>

// The beat times (seconds from the start of the analysed audio) of one tempo detection, in
// the result file's order; empty when the job failed. Any thread.
struct TempoDetectResult
{
    QList<double> beats;

    // Result files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;

    // A result file's bytes: a JSON object whose "beats" array gives the times (missing or
    // not an array: none; an element that is not a number: 0.0). Nothing when the bytes are
    // not a JSON object or are over kMaxFileBytes.
    static std::optional<TempoDetectResult> fromFileBytes(const QByteArray &bytes);
};

Q_DECLARE_METATYPE(TempoDetectResult)
