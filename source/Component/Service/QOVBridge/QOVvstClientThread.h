#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace qovvst {
class QOVvstMsg;
class FrameReader;
} // namespace qovvst

// The thread that owns the TCP link to the DAW bridge plug-in. Every read and write of the
// socket happens on this thread; the rest of the program reaches it through the request
// signals, which are handled in the order they were emitted.
//
// The link is only made to a loopback host at a port for which the plug-in left a token
// file of ours (owner-only). The first frame on a connection is "bridge_hello" with that
// token; data asked to be sent before it went out is dropped, so nothing ever precedes it.
// Incoming bytes are cut into frames here; a frame the reader cannot trust (bad magic,
// implausible length, cut by the peer's close) drops the connection.
//
// The thread object lives on the GUI thread: construct, connect, disconnect and query it
// there. Its signals connected, disConnected and clientInited are emitted on the socket
// thread.
class QOVvstClientThread : public QThread
{
    Q_OBJECT

public:
    class Socket;

    // Socket thread: each message the plug-in sends, in arrival order. The message lives
    // only while the call runs.
    using ReceiveCallback = std::function<void(const qovvst::QOVvstMsg &msg)>;

    // Without a callback nothing is read from the socket.
    explicit QOVvstClientThread(ReceiveCallback onReceive);
    // Stops the thread's event loop and waits for it before the socket goes.
    ~QOVvstClientThread() override;

    // Any thread.
    bool isConnected() const;
    // The plug-in's port; 0 when not connected. Any thread.
    quint16 port() const;
    // A connect to this port was asked for and has neither failed nor ended yet. Any thread.
    bool isConnectingTo(quint16 port) const;

    // Queued to the socket thread as requestConnect / requestDisconnect.
    void connectToHost(const QString &host, quint16 port);
    void disConnectToHost();

    // Socket thread only, while a handler answers a message: serialises the message straight
    // into the link's pending write. False when it cannot go that way (no ready link, not
    // inside a read, a large or unserialisable message): send it as data instead.
    bool appendMessage(const qovvst::QOVvstMsg &message);

Q_SIGNALS:
    // The socket exists and is wired; emitted on the socket thread.
    void clientInited();
    // The socket connected and the hello went out; emitted on the socket thread.
    void connected();
    void disConnected();

    // Write these bytes (one whole frame); dropped while no hello went out on a connection.
    void requestSendData(const QByteArray &data);
    void requestConnect(const QString &IP, quint16 port);
    void requestDisconnect();

protected:
    void run() override;

private:
    Socket *m_socket = nullptr;
    ReceiveCallback m_onReceive;
    std::atomic<bool> m_isConnected {false};
    std::atomic<quint16> m_port {0};
    // Set by connectToHost before its request is queued, so that a second look at the same
    // port right after the first sees it taken.
    std::atomic<quint16> m_pendingPort {0};
    // Socket thread only: a connect request is being handled.
    bool m_inConnectRequest = false;
};

// The link's socket; created on the socket thread and used there only.
class QOVvstClientThread::Socket : public QTcpSocket
{
    Q_OBJECT

public:
    Socket();
    ~Socket() override;

    // Reads what arrived and hands every whole message to onReceive; drops the connection
    // when the bytes are not frames of the link.
    void readFrames(const ReceiveCallback &onReceive);
    bool appendMessage(const qovvst::QOVvstMsg &message);
    // The hello went out on the current connection.
    bool isHelloSent() const { return m_helloSent; }

public Q_SLOTS:
    void onSendDataRequest(const QByteArray &data);
    // Only a loopback host at a port with a valid token file; otherwise a warning and no
    // connection.
    void onConnectRequest(const QString &IP, quint16 port);
    void onDisconnectRequest();

private:
    void sendHello();
    void dropConnection();
    // Hands the gathered frames to the socket as one piece and writes it out.
    void flushBatch();

    QByteArray m_token;
    bool m_helloSent = false;
    std::unique_ptr<qovvst::FrameReader> m_reader;
    std::vector<char> m_readBuffer;
    // While the messages of a read are answered, their frames gather here: one write, one
    // packet, instead of one per frame.
    QByteArray m_batch;
    bool m_batching = false;
};
