#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace qovvst {
class QOVvstMsg;
class FrameReader;
class StudioProof;
} // namespace qovvst

// The thread that owns the TCP link to the DAW bridge plug-in. Every read and write of the
// socket happens on this thread; the rest of the program reaches it through the request
// signals, which are handled in the order they were emitted.
//
// The link is only asked of a loopback host, at a port for which the plug-in left a token
// file of ours (owner-only), and is always made to 127.0.0.1: a name may resolve to an
// address where another user listens. Both ends then prove that they hold the token without
// sending it (proto/QOVvstProof.h): the plug-in's challenge, the program's answer, the
// plug-in's accept. The link counts as connected only once the plug-in's proof checked;
// data asked to be sent before that is dropped, so nothing ever precedes the answer.
// A connect that fails, is refused or whose proof fails or does not come within the proof
// limit is tried again, after 0.5 s doubling to 8 s, for as long as the port's token file
// is there; a link that was up and ended is not tried again (the plug-in starts the
// program anew, or a newer program took the link over).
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

    static constexpr std::chrono::milliseconds kProofLimit {5000};
    static constexpr std::chrono::milliseconds kFirstRetryDelay {500};
    static constexpr std::chrono::milliseconds kLastRetryDelay {8000};

    // Without a callback nothing is read from the socket.
    explicit QOVvstClientThread(ReceiveCallback onReceive);
    // Stops the thread's event loop and waits for it before the socket goes.
    ~QOVvstClientThread() override;

    // Any thread.
    bool isConnected() const;
    // The plug-in's port; 0 when not connected. Any thread.
    quint16 port() const;
    // A connect to this port was asked for, is not up yet and is still being tried. Any
    // thread.
    bool isConnectingTo(quint16 port) const;
    // From connect to the plug-in's checked proof; for attempts started afterwards. Any
    // thread.
    void setProofLimit(std::chrono::milliseconds limit);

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
    // Both ends proved the token on a new link; emitted on the socket thread.
    void connected();
    void disConnected();

    // Write these bytes (one whole frame); dropped while the link is not proven.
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
    // port right after the first sees it taken; cleared once the link is up or the socket
    // gives the port up.
    std::atomic<quint16> m_pendingPort {0};
    std::atomic<int> m_proofLimitMs {int(kProofLimit.count())};
};

// The link's socket; created on the socket thread and used there only.
class QOVvstClientThread::Socket : public QTcpSocket
{
    Q_OBJECT

public:
    // Reads the proof limit at each attempt.
    explicit Socket(const std::atomic<int> &proofLimitMs);
    ~Socket() override;

    // Reads what arrived; while the link is not proven its frames go to the proof, then
    // every whole message goes to onReceive. Drops the connection when the bytes are not
    // frames of the link.
    void readFrames(const ReceiveCallback &onReceive);
    bool appendMessage(const qovvst::QOVvstMsg &message);
    // Both ends proved the token on the current connection.
    bool isProven() const { return m_proven; }
    // Stops trying and closes; the thread's end.
    void shutDown();

public Q_SLOTS:
    void onSendDataRequest(const QByteArray &data);
    // Only a loopback host at a port with a valid token file; otherwise a warning and no
    // connection.
    void onConnectRequest(const QString &IP, quint16 port);
    void onDisconnectRequest();

Q_SIGNALS:
    // The plug-in's proof checked: the link is up.
    void proven();
    // No more attempts at this port (given up, or a disconnect was asked for).
    void attemptsEnded(quint16 port);

private:
    void attempt();
    // This attempt failed for `reason`: closes and tries again later, unless the port is
    // given up.
    void attemptFailed(const QString &reason);
    void stopTrying(bool announce);
    // One frame of the plug-in before the link is proven; a reason when it fails.
    QString handleProofFrame(const qovvst::QOVvstMsg &message);
    void resetLink();
    void dropConnection();
    // Hands the gathered frames to the socket as one piece and writes it out.
    void flushBatch();

    const std::atomic<int> &m_proofLimitMs;
    quint16 m_target = 0; // the port being tried or connected; 0: none
    std::chrono::milliseconds m_retryDelay {0};
    QTimer m_retryTimer;
    QTimer m_proofTimer;
    std::unique_ptr<qovvst::StudioProof> m_proof;
    bool m_proven = false;
    std::unique_ptr<qovvst::FrameReader> m_reader;
    std::vector<char> m_readBuffer;
    // While the messages of a read are answered, their frames gather here: one write, one
    // packet, instead of one per frame.
    QByteArray m_batch;
    bool m_batching = false;
};
