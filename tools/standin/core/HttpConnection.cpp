#include "core/HttpConnection.h"

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"
#include "core/UpgradeHead.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace standin {

namespace {

// Beyond this much unread input the socket stops reading, so a client that pipelines
// without waiting pushes back on itself instead of on our memory.
constexpr qint64 kSocketReadBuffer = 1024 * 1024;
// A streamed body is made only while less than this much of it waits for the client.
constexpr qint64 kStreamWindow = 256 * 1024;
bool wantsClose(const HttpRequest &request)
{
    const QList<QByteArray> connection = request.headerValues("Connection");
    if (hasHeaderToken(connection, "close"))
        return true;
    return request.version == "HTTP/1.0" && !hasHeaderToken(connection, "keep-alive");
}

bool isBodyless(int status)
{
    return status == 204 || status == 304 || (status >= 100 && status < 200);
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, bool tls, quint64 id, int idleTimeoutMs,
    Dispatcher dispatcher, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_tls(tls)
    , m_id(id)
    , m_dispatcher(std::move(dispatcher))
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kSocketReadBuffer);
    // Coarse timers may fire a little early; a delay must never be shorter than asked.
    m_delayTimer.setTimerType(Qt::PreciseTimer);
    m_dripTimer.setTimerType(Qt::PreciseTimer);
    m_delayTimer.setSingleShot(true);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(idleTimeoutMs);
    connect(&m_delayTimer, &QTimer::timeout, this, &HttpConnection::sendReply);
    connect(&m_dripTimer, &QTimer::timeout, this, &HttpConnection::sendDripPiece);
    connect(&m_idleTimer, &QTimer::timeout, this, &HttpConnection::onIdle);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    // With TLS the socket takes our plain bytes at once; the encrypted ones are what wait
    // for the client.
    if (auto *tlsSocket = qobject_cast<QSslSocket *>(m_socket)) {
        connect(
            tlsSocket, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::onBytesWritten);
    }
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::close);
    m_idleTimer.start();
    // Data may have arrived with the handshake or before we were connected.
    QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
}

void HttpConnection::onReadyRead()
{
    if (m_state != State::Replying)
        m_idleTimer.start();
    readAvailable();
}

void HttpConnection::onBytesWritten()
{
    if (m_state != State::Replying)
        m_idleTimer.start();
    if (m_state == State::Replying && m_reply.stream && !m_headOnly && !m_delayTimer.isActive()) {
        sendStreamPieces();
        return;
    }
    if (m_readingPaused && unreadReplyBytes() <= MaxUnreadReplyBytes) {
        m_readingPaused = false;
        QOV_LOG_DEBUG << "connection" << m_id << "took its replies; reading resumed";
        readAvailable();
    }
}

void HttpConnection::onIdle()
{
    QOV_LOG_DEBUG << "connection" << m_id << "idle for" << m_idleTimer.interval()
                  << "ms; closing it";
    m_socket->abort();
    close();
}

qint64 HttpConnection::unreadReplyBytes() const
{
    qint64 bytes = m_socket->bytesToWrite();
    if (const auto *tlsSocket = qobject_cast<const QSslSocket *>(m_socket))
        bytes += tlsSocket->encryptedBytesToWrite();
    return bytes;
}

void HttpConnection::readAvailable()
{
    // While a reply is under way the rest waits in the socket (pipelining, back-pressure).
    if (m_state != State::Reading || m_readingPaused)
        return;
    if (m_upgrader && offerUpgrade())
        return;
    // A client that sends requests but leaves the replies untaken would have us buffer
    // replies without end; its requests wait until it catches up (onBytesWritten).
    if (unreadReplyBytes() > MaxUnreadReplyBytes) {
        m_readingPaused = true;
        QOV_LOG_DEBUG << "connection" << m_id << "has" << unreadReplyBytes()
                      << "bytes of replies unread; reading paused";
        return;
    }
    for (;;) {
        switch (m_parser.parse(m_buffer)) {
        case HttpRequestParser::Result::NeedMore:
            break;
        case HttpRequestParser::Result::Failed: {
            HttpReply reply = HttpReply::text(m_parser.errorStatus(), m_parser.errorText() + '\n');
            startReply(reply, false, true);
            return;
        }
        case HttpRequestParser::Result::Complete:
            handleRequest();
            return;
        }
        if (m_socket->bytesAvailable() <= 0)
            break;
        // Only what the parser needs next: later pipelined requests stay in the socket,
        // whose bounded buffer pushes back on the client.
        m_buffer.append(CappedRead::readAtMost(
            *m_socket, qMax<qint64>(1, kSocketReadBuffer - m_buffer.size())));
    }
    if (m_parser.expectsContinue() && !m_continueSent) {
        m_continueSent = true;
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    }
}

bool HttpConnection::offerUpgrade()
{
    // The whole head is peeked, never read, so the new owner sees the handshake as sent; no
    // more than is there, as peek allocates all it is allowed.
    const UpgradeHead head = UpgradeHead::read(
        m_socket->peek(qMin<qint64>(m_socket->bytesAvailable(), UpgradeHead::MaxBytes)));
    if (head.kind == UpgradeHead::Kind::NeedMore)
        return true; // wait for the rest of the head (readyRead comes back here)
    Upgrader upgrader = std::move(m_upgrader);
    m_upgrader = {};
    if (head.kind != UpgradeHead::Kind::WebSocket)
        return false; // a head too large for an upgrade is refused by the parser
    const QString &path = head.path;
    const auto taker = upgrader(path);
    if (!taker)
        return false;
    QTcpSocket *socket = m_socket;
    disconnect(socket, nullptr, this, nullptr);
    socket->setParent(nullptr);
    taker(socket);
    QOV_LOG_DEBUG << "connection" << m_id << "upgraded to a WebSocket on" << path;
    m_socket = nullptr;
    m_idleTimer.stop();
    m_state = State::Closing;
    deleteLater();
    return true;
}

void HttpConnection::handleRequest()
{
    m_continueSent = false;
    HttpRequest request = m_parser.takeRequest();
    request.tls = m_tls;
    request.peer = m_socket->peerAddress();
    request.localPort = m_socket->localPort();
    request.connectionId = m_id;
    const HttpReply reply = m_dispatcher(request);
    bool closeAfter = wantsClose(request);
    for (const HttpHeader &h : reply.headers) {
        if (h.first.compare("Connection", Qt::CaseInsensitive) == 0
            && hasHeaderToken({h.second}, "close"))
            closeAfter = true;
    }
    startReply(reply, request.method == "HEAD", closeAfter);
}

void HttpConnection::startReply(const HttpReply &reply, bool headOnly, bool closeAfter)
{
    m_state = State::Replying;
    // Our own delay or drip is no reason to give up on the client.
    m_idleTimer.stop();
    m_reply = reply;
    m_headOnly = headOnly;
    // Nothing else tells the client where a body without a length ends.
    m_closeAfter = closeAfter || reply.stream;
    if (reply.delayMs > 0)
        m_delayTimer.start(reply.delayMs);
    else
        sendReply();
}

void HttpConnection::sendReply()
{
    if (m_reply.abort) {
        // No reply at all: the connection simply ends.
        m_socket->abort();
        close();
        return;
    }
    const bool withBody = !m_headOnly && !isBodyless(m_reply.status);
    m_socket->write(replyHead(m_reply, !isBodyless(m_reply.status), m_closeAfter));
    m_pendingBody.clear();
    if (withBody && m_reply.stream) {
        sendStreamPieces();
        return;
    }
    if (withBody) {
        m_pendingBody
            = m_reply.truncateAt >= 0 ? m_reply.body.left(m_reply.truncateAt) : m_reply.body;
    }
    if (m_reply.dripBytes > 0 && !m_pendingBody.isEmpty()) {
        sendDripPiece();
        return;
    }
    m_socket->write(m_pendingBody);
    m_pendingBody.clear();
    endReply();
}

void HttpConnection::sendDripPiece()
{
    m_socket->write(m_pendingBody.left(m_reply.dripBytes));
    m_pendingBody.remove(0, qMin<qsizetype>(m_reply.dripBytes, m_pendingBody.size()));
    if (m_pendingBody.isEmpty()) {
        m_dripTimer.stop();
        endReply();
    } else if (!m_dripTimer.isActive()) {
        m_dripTimer.start(m_reply.dripIntervalMs);
    }
}

void HttpConnection::sendStreamPieces()
{
    // The client sets the pace: a stream it stops taking is waited on like any client.
    m_idleTimer.start();
    while (unreadReplyBytes() < kStreamWindow) {
        const QByteArray piece = m_reply.stream();
        if (piece.isEmpty()) {
            endReply();
            return;
        }
        if (m_socket->write(piece) < 0)
            return; // the client is gone; disconnected() ends the connection
    }
}

void HttpConnection::endReply()
{
    const bool truncated = !m_headOnly && m_reply.truncateAt >= 0 && !m_reply.stream;
    m_reply = HttpReply();
    m_idleTimer.start();
    if (truncated || m_closeAfter) {
        // Graceful: whatever was written still goes out before the close. Unread input is
        // dropped first, as closing on it would reset the connection and could take the
        // client's copy of our reply with it.
        m_state = State::Closing;
        m_socket->readAll();
        m_socket->disconnectFromHost();
        return;
    }
    m_state = State::Reading;
    QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
}

void HttpConnection::close()
{
    if (!m_socket)
        return; // handed on to a WebSocket server
    if (m_state == State::Closing && m_socket->state() != QAbstractSocket::UnconnectedState)
        return; // still flushing; disconnected() comes back here
    m_delayTimer.stop();
    m_dripTimer.stop();
    m_idleTimer.stop();
    m_state = State::Closing;
    deleteLater();
}

QByteArray HttpConnection::replyHead(const HttpReply &reply, bool withLength, bool closeAfter) const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + HttpReply::reasonPhrase(reply.status) + "\r\n";
    for (const HttpHeader &h : reply.headers) {
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0
            || h.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0
            || h.first.compare("Connection", Qt::CaseInsensitive) == 0)
            continue;
        head += h.first + ": " + h.second + "\r\n";
    }
    if (withLength && reply.stream && reply.streamLength >= 0)
        head += "Content-Length: " + QByteArray::number(reply.streamLength) + "\r\n";
    else if (withLength && !reply.stream)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    return head;
}

} // namespace standin
