/*
 * Decides from peeked bytes whether a connection is a WebSocket upgrade, plain HTTP or still too
 * short to tell, and finds the path for an upgrade.
 */
#include "core/UpgradeHead.h"

namespace standin {

bool hasHeaderToken(const QList<QByteArray> &values, const QByteArray &token)
{
    for (const QByteArray &value : values) {
        for (const QByteArray &item : value.split(',')) {
            // Whole items are compared: "h2c, WebSocket" holds "websocket", but "websocket2" does
            // not.
            if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

UpgradeHead UpgradeHead::read(const QByteArray &peeked)
{
    const QByteArray head = peeked.left(MaxBytes);
    const qsizetype headEnd = head.indexOf("\r\n\r\n");
    // 16383 bytes without a blank line ask for more; at 16384 the wait ends and the connection is
    // treated as HTTP.
    if (headEnd < 0)
        return {head.size() < MaxBytes ? Kind::NeedMore : Kind::Http, {}};
    const QList<QByteArray> lines = head.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine.at(0) != "GET")
        return {};
    bool wantsWebSocket = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("Upgrade", Qt::CaseInsensitive) == 0
            && hasHeaderToken({line.mid(colon + 1)}, "websocket"))
            wantsWebSocket = true;
    }
    if (!wantsWebSocket)
        return {};
    QByteArray target = requestLine.at(1);
    // The query is cut before decoding, so an encoded question mark stays in the path:
    // "/a%3Fb?c=1" gives "/a?b".
    target.truncate(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    return {Kind::WebSocket, QString::fromUtf8(QByteArray::fromPercentEncoding(target))};
}

} // namespace standin
