#include "core/HttpListener.h"

#include "Base/Core/Log/QOVLog.h"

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

void HttpListener::incomingConnection(qintptr socketDescriptor)
{
    if (!m_tls) {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            QOV_LOG_WARN << "cannot take the connection:" << socket->errorString();
            delete socket;
            return;
        }
        emit socketReady(socket);
        return;
    }

    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        QOV_LOG_WARN << "cannot take the connection:" << socket->errorString();
        delete socket;
        return;
    }
    socket->setSslConfiguration(m_tlsConfiguration);
    // A client that never finishes its handshake must not hold the socket forever.
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        QOV_LOG_DEBUG << "TLS handshake timed out";
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QSslSocket::encrypted, this, [this, socket, timeout] {
        timeout->stop();
        socket->disconnect(this);
        emit socketReady(socket);
    });
    connect(socket, &QSslSocket::sslErrors, socket, [](const QList<QSslError> &errors) {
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
    socket->startServerEncryption();
}

} // namespace standin
