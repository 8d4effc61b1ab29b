#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace standin {

// The first bytes of a connection, peeked before any is read, as a WebSocket upgrade.
// Any thread.
struct UpgradeHead
{
    // A WebSocket handshake is a short head; a longer one is read as HTTP (and refused there).
    static constexpr qsizetype MaxBytes = 16 * 1024;

    enum class Kind {
        NeedMore, // no end of head yet, and less than MaxBytes of it
        Http, // no upgrade: read the connection as HTTP
        WebSocket, // "GET" with "Upgrade: websocket"; path is the target's, percent-decoded
    };

    Kind kind = Kind::Http;
    QString path;

    // head: at most MaxBytes peeked from the connection (more is ignored).
    static UpgradeHead read(const QByteArray &head);
};

// A comma-separated header value holds token (case ignored), in any of the values.
bool hasHeaderToken(const QList<QByteArray> &values, const QByteArray &token);

} // namespace standin
