#pragma once

#include "core/HttpReply.h"
#include "core/HttpRequestParser.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

namespace standin {

// One client connection: reads requests one at a time (later pipelined ones wait in the
// socket), hands each to the dispatcher and writes its reply with the reply's delay,
// drip, truncation or abort. Keep-alive follows HTTP/1.0 and 1.1 rules. A client that
// leaves more than MaxUnreadReplyBytes of replies untaken is not read from until it
// catches up; one that moves no byte for the idle time-out while we wait on it (for a
// request, or to take our replies) is cut off. Deletes itself when the connection ends.
// Main thread only.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Dispatcher = std::function<HttpReply(HttpRequest &request)>;
    // Asked about the first request of a connection when it asks for a WebSocket upgrade,
    // before any byte of it is read: the taker of the socket (and its ownership) for the path,
    // or an empty function to read the request as HTTP.
    using Upgrader = std::function<std::function<void(QTcpSocket *socket)>(const QString &path)>;

    static constexpr qint64 MaxUnreadReplyBytes = 1024 * 1024;

    // Takes ownership of socket, which must be connected (and encrypted, for TLS).
    HttpConnection(QTcpSocket *socket, bool tls, quint64 id, int idleTimeoutMs,
        Dispatcher dispatcher, QObject *parent = nullptr);

    // Before the first read (the constructor queues it).
    void setUpgrader(Upgrader upgrader) { m_upgrader = std::move(upgrader); }

private:
    enum class State { Reading, Replying, Closing };

    void readAvailable();
    // True when the socket was handed on; false to read it as HTTP.
    bool offerUpgrade();
    void handleRequest();
    void onReadyRead();
    void onBytesWritten();
    void onIdle();
    qint64 unreadReplyBytes() const;
    void startReply(const HttpReply &reply, bool headOnly, bool closeAfter);
    void sendReply();
    void sendDripPiece();
    void sendStreamPieces();
    void endReply();
    void close();
    QByteArray replyHead(const HttpReply &reply, bool withBody, bool closeAfter) const;

    QTcpSocket *m_socket = nullptr;
    bool m_tls = false;
    quint64 m_id = 0;
    Dispatcher m_dispatcher;
    Upgrader m_upgrader; // empty once the first request was looked at
    HttpRequestParser m_parser;
    QByteArray m_buffer;
    State m_state = State::Reading;
    bool m_continueSent = false;
    bool m_readingPaused = false; // the client has too much of our replies untaken
    QTimer m_idleTimer; // runs while we wait on the client

    // The reply being written.
    HttpReply m_reply;
    bool m_headOnly = false;
    bool m_closeAfter = false;
    QByteArray m_pendingBody; // what is still to be written of the body
    QTimer m_delayTimer;
    QTimer m_dripTimer;
};

} // namespace standin
