#pragma once

#include "proto/QOVvstFrame.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QOVvstSever;

// One studio connection: a loopback socket read by its own thread through the frame
// reader. It counts as connected only once the studio has proven that it holds the token
// and the plug-in's own proof went out (proto/QOVvstProof.h); the callbacks run on the
// reader thread (onLost also on the thread that disconnects it).
class QOVvstConnectionObject : public std::enable_shared_from_this<QOVvstConnectionObject>
{
public:
    explicit QOVvstConnectionObject(std::unique_ptr<juce::StreamingSocket> socket);
    // Disconnects without notification.
    virtual ~QOVvstConnectionObject();
    QOVvstConnectionObject(const QOVvstConnectionObject &) = delete;
    QOVvstConnectionObject &operator=(const QOVvstConnectionObject &) = delete;

    // Set before the server starts the object; read by its threads afterwards.
    std::function<void()> onMade;
    std::function<void()> onLost;
    std::function<void(const qovvst::QOVvstMsg &msg)> onMessage;

    bool isConnected() const { return m_connected.load(); }
    // One whole frame; false when not connected or the write failed. Any thread.
    bool sendMessage(const qovvst::QOVvstMsg &msg);
    // Closes the socket and waits for the reader thread (unless called on it); with
    // `notify`, onLost runs on this thread when the object was connected.
    void disconnect(bool notify);

protected:
    virtual void connectionMade();
    virtual void connectionLost();
    virtual void messageReceived(const qovvst::QOVvstMsg &msg);

private:
    friend class QOVvstSever;
    // Decides whether the proven object becomes the server's connection; `sendAccept`
    // writes the plug-in's proof and must succeed before anything of the link goes out.
    using HelloCheck = std::function<bool(
        QOVvstConnectionObject &connection, const std::function<bool()> &sendAccept)>;

    // Starts the reader: it sends the challenge, and the studio's answer must come first
    // and within `helloLimit`; `onHello` then decides.
    void start(std::string token, std::chrono::milliseconds helloLimit, HelloCheck onHello);
    void readLoop(std::string token, std::chrono::milliseconds helloLimit, HelloCheck onHello);
    // One whole frame, whether connected or not (the proof's frames); any thread.
    bool writeMessage(const qovvst::QOVvstMsg &msg);
    // Waits up to `timeoutMs` (-1: no limit) and reads what came; false at the end of the
    // stream or on an error. `count` is 0 after a time-out.
    bool readSome(char *buffer, std::size_t size, int timeoutMs, std::size_t &count);
    void markConnected() { m_connected = true; }
    void endConnection(bool notify);
    bool hasFinished() const { return m_finished.load(); }

    std::unique_ptr<juce::StreamingSocket> m_socket;
    std::thread m_reader;
    std::atomic<bool> m_connected {false};
    std::atomic<bool> m_closing {false};
    std::atomic<bool> m_finished {false};
    std::atomic<bool> m_dropRequested {false};
    std::mutex m_writeLock;
    std::vector<char> m_writeBuffer; // under m_writeLock
    std::mutex m_joinLock;
};

// The plug-in's listener: accepts loopback clients, writes this launch's token file, and
// makes a client the current connection once it has proven that it holds the token; the
// connection it replaces is disconnected first. A client that has not proven itself never
// displaces the current connection: it is closed at the hello limit, or when the pending
// clients are full and it is the oldest of them.
class QOVvstSever
{
public:
    using ConnectionCallback = std::function<void()>;
    using MessageCallback = std::function<void(const qovvst::QOVvstMsg &msg)>;

    // A whole project may cross once the proof is in: the studio's project file cap.
    static constexpr std::uint64_t kProjectFileLimit = std::uint64_t(512) << 20;
    // Clients that have not proven themselves yet; a newcomer beyond these closes the oldest.
    static constexpr std::size_t kMaxPendingClients = 8;

    QOVvstSever();
    virtual ~QOVvstSever(); // stop()
    QOVvstSever(const QOVvstSever &) = delete;
    QOVvstSever &operator=(const QOVvstSever &) = delete;

    // Run on the thread that made, lost or dropped the connection / the reader thread.
    void setCallbacks(ConnectionCallback connectionCallback, MessageCallback messageCallback);
    void clearCallbacks();
    // 5 s unless changed; applies to clients accepted afterwards.
    void setHelloLimit(std::chrono::milliseconds limit);

    // Listens on `bindAddress` (a loopback address) at `port` (0: the system's choice),
    // removes the token files of ports nobody listens on and writes this port's. False,
    // with nothing listening and no token file of ours left, when a step fails.
    bool beginWaitingForSocket(int port, const juce::String &bindAddress);
    int getBoundPort() const { return m_port.load(); }
    // Stops accepting, closes every client and removes the token file. Idempotent.
    void stop();
    // Clients accepted that have neither proven themselves nor been closed and reaped yet.
    // Any thread.
    std::size_t pendingClientCount() const;

    std::shared_ptr<QOVvstConnectionObject> currentConnection() const;
    // Disconnects the current connection with notification (on this thread) and leaves the
    // server without one; no client is made current meanwhile.
    void dropConnection();

protected:
    // The accept loop (thread "QOVvst server").
    virtual void run();
    virtual std::shared_ptr<QOVvstConnectionObject> createConnectionObject(
        std::unique_ptr<juce::StreamingSocket> socket);

private:
    bool promote(QOVvstConnectionObject &connection, const std::function<bool()> &sendAccept);
    // Accepts the next client, closing the oldest pending one when they are full.
    void acceptClient();
    std::shared_ptr<QOVvstConnectionObject> takeConnection();
    void reapPending();
    void closeWakePipe();
    void notifyConnection();
    void notifyMessage(const qovvst::QOVvstMsg &msg);

    std::unique_ptr<juce::StreamingSocket> m_listener;
    std::thread m_acceptThread;
    // Wakes the accept thread for stop(); read end first.
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping {false};
    std::atomic<int> m_port {-1};
    std::string m_token;
    std::chrono::milliseconds m_helloLimit {5000};

    mutable std::mutex m_connectionLock;
    std::shared_ptr<QOVvstConnectionObject> m_connection;
    std::vector<std::shared_ptr<QOVvstConnectionObject>> m_pending; // under m_connectionLock
    // One client at a time replaces the current connection.
    std::mutex m_promoteLock;

    std::mutex m_callbackLock;
    ConnectionCallback m_connectionCallback;
    MessageCallback m_messageCallback;
};
