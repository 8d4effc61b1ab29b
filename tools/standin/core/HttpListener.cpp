#include "core/HttpListener.h"

#include "core/HttpConnection.h"

#include "Base/Core/Log/QOVLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTimer>

namespace standin {

HttpListener::HttpListener(QObject *parent)
    : QTcpServer(parent)
{ }

void HttpListener::setTlsConfiguration(const QSslConfiguration &configuration)
{
    m_tls = true;
    m_tlsConfiguration = configuration;
}

void HttpListener::setConnectionLimit(int maxConnections, int idleTimeoutMs)
{
    m_maxConnections = qMax(1, maxConnections);
    m_idleTimeoutMs = idleTimeoutMs;
}

void HttpListener::incomingConnection(qintptr socketDescriptor)
{
    const bool refused = m_open >= m_maxConnections;
    QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        QOV_LOG_WARN << "cannot take the connection:" << socket->errorString();
        delete socket;
        return;
    }
    if (refused && m_refused >= MaxRefusedConnections) {
        QOV_LOG_DEBUG << "connection closed unanswered:" << m_open << "open," << m_refused
                      << "refused";
        socket->abort();
        delete socket;
        return;
    }
    track(socket, refused);
    if (!m_tls) {
        hand(socket, refused);
        return;
    }

    auto *tlsSocket = static_cast<QSslSocket *>(socket);
    tlsSocket->setSslConfiguration(m_tlsConfiguration);
    // A client that never finishes its handshake must not hold the socket forever.
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        QOV_LOG_DEBUG << "TLS handshake timed out";
        socket->abort();
        socket->deleteLater();
    });
    connect(tlsSocket, &QSslSocket::encrypted, this, [this, socket, timeout, refused] {
        timeout->stop();
        socket->disconnect(this);
        hand(socket, refused);
    });
    connect(tlsSocket, &QSslSocket::sslErrors, socket, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            QOV_LOG_DEBUG << "TLS error:" << error.errorString();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [socket] {
        QOV_LOG_DEBUG << "connection failed before HTTP:" << socket->errorString();
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
    timeout->start(HandshakeTimeoutMs);
    tlsSocket->startServerEncryption();
}

void HttpListener::track(QTcpSocket *socket, bool refused)
{
    int &count = refused ? m_refused : m_open;
    ++count;
    // Whoever owns the socket by then (a connection, a WebSocket server); a context of its own,
    // as the TLS hand-over cuts the socket's connections to this.
    connect(socket, &QObject::destroyed, &m_tracker, [&count] { --count; });
}

void HttpListener::hand(QTcpSocket *socket, bool refused)
{
    if (!refused) {
        emit socketReady(socket);
        return;
    }
    QOV_LOG_DEBUG << "connection refused:" << m_open << "open on port" << serverPort();
    // The request is read before the answer, so that closing does not reset the connection
    // under a client still sending it (which could cost it the answer).
    const int limit = m_maxConnections;
    const HttpConnection::Dispatcher busy = [limit](HttpRequest &) {
        HttpReply reply = HttpReply::json(503,
            QJsonDocument(QJsonObject {{QStringLiteral("error"),
                QStringLiteral("too many connections (at most %1); try again later").arg(limit)}}));
        reply.headers.append(HttpHeader("Retry-After", "1"));
        reply.headers.append(HttpHeader("Connection", "close"));
        return reply;
    };
    new HttpConnection(socket, m_tls, 0, qMin(m_idleTimeoutMs, RefusedIdleTimeoutMs), busy, this);
}

} // namespace standin
