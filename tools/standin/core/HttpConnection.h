#pragma once

#include "core/HttpReply.h"
#include "core/HttpRequestParser.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

namespace standin {

// One client connection: reads requests one at a time (later pipelined ones wait in the
// buffer), hands each to the dispatcher and writes its reply with the reply's delay,
// drip, truncation or abort. Keep-alive follows HTTP/1.0 and 1.1 rules. Deletes itself
// when the connection ends. Main thread only.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Dispatcher = std::function<HttpReply(HttpRequest &request)>;

    // Takes ownership of socket, which must be connected (and encrypted, for TLS).
    HttpConnection(
        QTcpSocket *socket, bool tls, quint64 id, Dispatcher dispatcher, QObject *parent = nullptr);

private:
    enum class State { Reading, Replying, Closing };

    void readAvailable();
    void processBuffer();
    void startReply(const HttpReply &reply, bool headOnly, bool closeAfter);
    void sendReply();
    void sendDripPiece();
    void endReply();
    void close();
    QByteArray replyHead(const HttpReply &reply, bool withBody, bool closeAfter) const;

    QTcpSocket *m_socket = nullptr;
    bool m_tls = false;
    quint64 m_id = 0;
    Dispatcher m_dispatcher;
    HttpRequestParser m_parser;
    QByteArray m_buffer;
    State m_state = State::Reading;
    bool m_continueSent = false;

    // The reply being written.
    HttpReply m_reply;
    bool m_headOnly = false;
    bool m_closeAfter = false;
    QByteArray m_pendingBody; // what is still to be written of the body
    QTimer m_delayTimer;
    QTimer m_dripTimer;
};

} // namespace standin
