#pragma once

#include <QtGlobal>

class QNetworkReply;

// The size rule every reply body follows: a cap per request, checked on the announced
// length and on every byte as it arrives, so that a server cannot make the program buffer
// without bound. Any thread.
namespace ReplySizeLimit {

// Left to itself, Qt buffers a body of any size until someone reads it; this much at most
// waits in a reply for its reader.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// Whether reply's Content-Length announces more than maxBytes.
bool announcesMoreThan(const QNetworkReply &reply, qint64 maxBytes);

} // namespace ReplySizeLimit
