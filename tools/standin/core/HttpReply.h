#pragma once

#include "core/HttpRequest.h"

#include <QByteArray>
#include <QJsonDocument>

#include <functional>

namespace standin {

// What a route answers and how it misbehaves on the wire. The connection always writes
// Content-Length for the full body itself; a route's own Content-Length or
// Transfer-Encoding header is dropped. A "Connection: close" header closes the connection
// after the reply. Main thread only.
struct HttpReply
{
    int status = 200;
    HttpHeaderList headers;
    QByteArray body;
    int delayMs = 0; // wait before anything is written
    bool abort = false; // close the connection instead of replying
    qint64 truncateAt = -1; // send only this many body bytes, then close; < 0: whole body
    int dripBytes = 0; // > 0: send the body in pieces of this many bytes ...
    int dripIntervalMs = 0; // ... this far apart
    // Set: the body is made as it goes, a piece whenever the client has taken what was
    // written, until a piece comes back empty or the client leaves; body and truncation are
    // ignored and the connection closes after the reply, which ends the body when
    // streamLength < 0. streamLength >= 0 is announced as Content-Length, true or not.
    std::function<QByteArray()> stream;
    qint64 streamLength = -1;

    static HttpReply text(int status, const QByteArray &text);
    static HttpReply json(int status, const QJsonDocument &document);
    // The standard reason phrase, or "Unknown".
    static QByteArray reasonPhrase(int status);
};

} // namespace standin
