#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

class QTcpSocket;

namespace standin {

// Accepts connections on one port; with TLS it runs the server handshake first. Emits
// each connection ready for HTTP (encrypted when TLS). Main thread only.
class HttpListener : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int HandshakeTimeoutMs = 10000;

    explicit HttpListener(QObject *parent = nullptr);
    // Makes this a TLS listener; call before listen().
    void setTlsConfiguration(const QSslConfiguration &configuration);
    bool isTls() const { return m_tls; }

signals:
    // The receiver takes ownership of socket.
    void socketReady(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    bool m_tls = false;
    QSslConfiguration m_tlsConfiguration;
};

} // namespace standin
