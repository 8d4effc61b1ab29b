#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

class QTcpSocket;

namespace standin {

// Accepts connections on one port; with TLS it runs the server handshake first. Emits
// each connection ready for HTTP (encrypted when TLS). At most maxConnections are open at
// once (the handshake counts, and a connection stays counted until its socket is gone, also
// after a WebSocket upgrade); one past that is answered 503 on its first request and closed,
// and past MaxRefusedConnections more it is closed at once. Main thread only.
class HttpListener : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int HandshakeTimeoutMs = 10000;
    // Refused connections still waiting for their request; beyond it they get no answer.
    static constexpr int MaxRefusedConnections = 64;
    // A refused connection waits no longer than this for its request.
    static constexpr int RefusedIdleTimeoutMs = 5000;

    explicit HttpListener(QObject *parent = nullptr);
    // Makes this a TLS listener; call before listen().
    void setTlsConfiguration(const QSslConfiguration &configuration);
    bool isTls() const { return m_tls; }
    // maxConnections >= 1; idleTimeoutMs as the connections' (for the refused ones, at most
    // RefusedIdleTimeoutMs). Call before listen().
    void setConnectionLimit(int maxConnections, int idleTimeoutMs);
    int openConnections() const { return m_open; }

signals:
    // The receiver takes ownership of socket.
    void socketReady(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    // Counts the socket as open or refused until it is destroyed.
    void track(QTcpSocket *socket, bool refused);
    // Hands a socket ready for HTTP on, or answers it 503.
    void hand(QTcpSocket *socket, bool refused);

    bool m_tls = false;
    QSslConfiguration m_tlsConfiguration;
    int m_maxConnections = 256;
    int m_idleTimeoutMs = 60 * 1000;
    int m_open = 0;
    int m_refused = 0;
    QObject m_tracker; // context of the counting connections
};

} // namespace standin
