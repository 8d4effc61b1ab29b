#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The server's reply envelope {"code", "timestamp", "data", "error"} read from a body. A body
// that is no JSON object, or larger than kMaxBodyBytes, reads as an empty object: code 0.
// Any thread.
struct ReplyEnvelope
{
    static constexpr qsizetype kMaxBodyBytes = 32 * 1024 * 1024;

    QJsonObject object; // the whole top-level object
    int code = 0; // missing or not a whole number: 0
    qint64 timestamp = 0; // missing: 0
    QJsonObject data; // "data" when it is an object
    QString error; // "error" when it is text

    static ReplyEnvelope read(const QByteArray &body);
};
