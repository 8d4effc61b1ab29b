#include "QOVvstServer.h"

#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Clients past their hello limit are let go at least this often, also while none arrives.
constexpr int kReapIntervalMs = 250;

int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return int(std::clamp<std::int64_t>(left.count(), 0, 60 * 60 * 1000));
}

} // namespace

// --- QOVvstConnectionObject --------------------------------------------------------------

QOVvstConnectionObject::QOVvstConnectionObject(std::unique_ptr<juce::StreamingSocket> socket)
    : m_socket(std::move(socket))
{
}

QOVvstConnectionObject::~QOVvstConnectionObject()
{
    disconnect(false);
    // Only when the last owner let go on the reader itself, which is about to return.
    if (m_reader.joinable())
        m_reader.detach();
}

void QOVvstConnectionObject::connectionMade()
{
    if (onMade)
        onMade();
}

void QOVvstConnectionObject::connectionLost()
{
    if (onLost)
        onLost();
}

void QOVvstConnectionObject::messageReceived(const qovvst::QOVvstMsg &msg)
{
    if (onMessage)
        onMessage(msg);
}

bool QOVvstConnectionObject::sendMessage(const qovvst::QOVvstMsg &msg)
{
    return m_connected.load() && writeMessage(msg);
}

bool QOVvstConnectionObject::writeMessage(const qovvst::QOVvstMsg &msg)
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    const std::size_t size = qovvst::frameSize(msg);
    if (size == 0)
        return false;
    m_writeBuffer.resize(size);
    if (!qovvst::writeFrameInto(msg, m_writeBuffer.data(), size))
        return false;
    const int fd = m_socket->getRawSocketHandle();
    std::size_t written = 0;
    while (written < size && !m_closing.load()) {
        const ssize_t sent = ::send(fd, m_writeBuffer.data() + written, size - written, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        written += std::size_t(sent);
    }
    // A large project text must not stay in memory after it went out.
    if (m_writeBuffer.capacity() > kReadChunk)
        std::vector<char>().swap(m_writeBuffer);
    return written == size;
}

void QOVvstConnectionObject::disconnect(bool notify)
{
    // The loss is reported here, on the caller's thread, not by the ending reader.
    m_dropRequested = true;
    m_closing = true;
    const int fd = m_socket ? m_socket->getRawSocketHandle() : -1;
    // Wakes the reader and any writer; the descriptor itself stays open until the object
    // goes, so a sender racing with us never writes to a reused one.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    if (m_reader.joinable() && std::this_thread::get_id() != m_reader.get_id()) {
        std::lock_guard<std::mutex> lock(m_joinLock);
        if (m_reader.joinable())
            m_reader.join();
    }
    endConnection(notify);
}

void QOVvstConnectionObject::endConnection(bool notify)
{
    if (m_connected.exchange(false) && notify)
        connectionLost();
}

void QOVvstConnectionObject::start(
    std::string token, std::chrono::milliseconds helloLimit, HelloCheck onHello)
{
    // The reader keeps its object alive: a handler may let go of the last other owner.
    m_reader = std::thread([self = shared_from_this(), token = std::move(token), helloLimit,
                               onHello = std::move(onHello)]() mutable {
        self->readLoop(std::move(token), helloLimit, std::move(onHello));
    });
}

bool QOVvstConnectionObject::readSome(char *buffer, std::size_t size, int timeoutMs, std::size_t &count)
{
    count = 0;
    const int fd = m_socket->getRawSocketHandle();
    if (fd < 0 || m_closing.load())
        return false;
    pollfd waitFor {fd, POLLIN, 0};
    const int ready = ::poll(&waitFor, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    const ssize_t received = ::recv(fd, buffer, size, 0);
    if (received < 0)
        return errno == EINTR || errno == EAGAIN;
    if (received == 0)
        return false;
    count = std::size_t(received);
    return true;
}

void QOVvstConnectionObject::readLoop(
    std::string token, std::chrono::milliseconds helloLimit, HelloCheck onHello)
{
    qovvst::FrameReader frames(qovvst::kHelloPayloadLimit);
    std::vector<char> buffer(kReadChunk);
    const auto helloDeadline = std::chrono::steady_clock::now() + helloLimit;
    qovvst::PluginProof proof(token);
    std::fill(token.begin(), token.end(), '\0');
    bool greeted = false;
    bool refused = false;
    {
        qovvst::QOVvstMsg challenge;
        refused
            = proof.challenge(challenge) != qovvst::ProofError::None || !writeMessage(challenge);
    }

    while (!m_closing.load() && !refused) {
        const int timeout = greeted ? -1 : remainingMs(helloDeadline);
        if (!greeted && timeout == 0)
            break;
        std::size_t count = 0;
        if (!readSome(buffer.data(), buffer.size(), timeout, count))
            break;
        if (count == 0)
            continue;
        const qovvst::FeedResult result = frames.feed(buffer.data(), count,
            [&](const qovvst::QOVvstMsg &msg) {
                if (refused)
                    return;
                if (!greeted) {
                    // Only the answer of a studio that holds this launch's token may come first.
                    qovvst::QOVvstMsg accept;
                    if (proof.checkAnswer(msg, accept) != qovvst::ProofError::None
                        || !onHello(*this, [this, &accept] { return writeMessage(accept); })) {
                        refused = true;
                        return;
                    }
                    greeted = true;
                    frames.setMaxPayloadLength(
                        qovvst::linkPayloadLimit(QOVvstSever::kProjectFileLimit));
                    return;
                }
                messageReceived(msg);
            });
        // A bad magic or an implausible length: nothing more of this stream can be trusted.
        if (!result.ok())
            break;
    }
    m_closing = true;
    const int fd = m_socket->getRawSocketHandle();
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    // A requested drop reports the loss itself, after this thread has ended.
    if (!m_dropRequested.load())
        endConnection(true);
    m_finished = true;
}

// --- QOVvstSever -------------------------------------------------------------------------

QOVvstSever::QOVvstSever() = default;

QOVvstSever::~QOVvstSever()
{
    stop();
}

void QOVvstSever::setCallbacks(ConnectionCallback connectionCallback, MessageCallback messageCallback)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_connectionCallback = std::move(connectionCallback);
    m_messageCallback = std::move(messageCallback);
}

void QOVvstSever::clearCallbacks()
{
    setCallbacks(nullptr, nullptr);
}

void QOVvstSever::setHelloLimit(std::chrono::milliseconds limit)
{
    std::lock_guard<std::mutex> lock(m_connectionLock);
    m_helloLimit = limit;
}

void QOVvstSever::notifyConnection()
{
    ConnectionCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        callback = m_connectionCallback;
    }
    if (callback)
        callback();
}

void QOVvstSever::notifyMessage(const qovvst::QOVvstMsg &msg)
{
    MessageCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        callback = m_messageCallback;
    }
    if (callback)
        callback(msg);
}

bool QOVvstSever::beginWaitingForSocket(int port, const juce::String &bindAddress)
{
    stop();
    m_stopping = false;
    auto listener = std::make_unique<juce::StreamingSocket>();
    if (!listener->createListener(port, bindAddress))
        return false;
    const int bound = listener->getBoundPort();
    if (bound <= 0 || bound > 65535)
        return false;
    // The accept thread waits on the listener, so accept() never blocks; the wake pipe ends
    // the wait for stop().
    const int listenFd = listener->getRawSocketHandle();
    const int flags = ::fcntl(listenFd, F_GETFL);
    if (flags < 0 || ::fcntl(listenFd, F_SETFL, flags | O_NONBLOCK) != 0
        || ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wake[0] = m_wake[1] = -1;
        return false;
    }
    // Files of ended plug-ins would point the studio at ports anyone may take.
    qovvst::sweepStaleTokenFiles();
    const qovvst::TokenResult written = qovvst::writeTokenFile(std::uint16_t(bound));
    if (!written.ok()) {
        closeWakePipe();
        return false;
    }
    m_token = written.token;
    m_listener = std::move(listener);
    m_port = bound;
    try {
        m_acceptThread = std::thread(&QOVvstSever::run, this);
    } catch (const std::system_error &) {
        stop(); // the token file goes with it
        return false;
    }
    return true;
}

void QOVvstSever::closeWakePipe()
{
    for (int &fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QOVvstSever::run()
{
    juce::Thread::setCurrentThreadName("QOVvst server");
    const int listenFd = m_listener->getRawSocketHandle();
    while (!m_stopping.load()) {
        pollfd waitFor[2] = {{listenFd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::poll(waitFor, 2, kReapIntervalMs);
        if (m_stopping.load())
            break;
        reapPending();
        if (ready > 0 && (waitFor[0].revents & POLLIN) != 0)
            acceptClient();
        else if ((ready < 0 && errno != EINTR) || (ready > 0 && waitFor[0].revents != 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void QOVvstSever::acceptClient()
{
    std::unique_ptr<juce::StreamingSocket> client(m_listener->waitForNextConnection());
    if (!client) {
        // Gone before we took it, or out of descriptors: let it pass rather than spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return;
    }
    // Silent clients must not keep a studio out: the newcomer takes the oldest one's place.
    std::shared_ptr<QOVvstConnectionObject> oldest;
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        if (m_pending.size() >= kMaxPendingClients) {
            oldest = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
        }
    }
    if (oldest)
        oldest->disconnect(false);
    oldest.reset();
    std::shared_ptr<QOVvstConnectionObject> connection = createConnectionObject(std::move(client));
    if (!connection)
        return;
    // Listed and started as one step: stop() sees either neither or a running reader.
    std::lock_guard<std::mutex> lock(m_connectionLock);
    m_pending.push_back(connection);
    connection->start(m_token, m_helloLimit,
        [this](QOVvstConnectionObject &proven, const std::function<bool()> &sendAccept) {
            return promote(proven, sendAccept);
        });
}

std::size_t QOVvstSever::pendingClientCount() const
{
    std::lock_guard<std::mutex> lock(m_connectionLock);
    return m_pending.size();
}

std::shared_ptr<QOVvstConnectionObject> QOVvstSever::createConnectionObject(
    std::unique_ptr<juce::StreamingSocket> socket)
{
    auto connection = std::make_shared<QOVvstConnectionObject>(std::move(socket));
    connection->onMade = [this] { notifyConnection(); };
    connection->onLost = [this] { notifyConnection(); };
    connection->onMessage = [this](const qovvst::QOVvstMsg &msg) { notifyMessage(msg); };
    return connection;
}

bool QOVvstSever::promote(
    QOVvstConnectionObject &connection, const std::function<bool()> &sendAccept)
{
    std::lock_guard<std::mutex> promoting(m_promoteLock);
    if (m_stopping.load())
        return false;
    std::shared_ptr<QOVvstConnectionObject> greeted;
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        auto it = std::find_if(m_pending.begin(), m_pending.end(),
            [&connection](const auto &pending) { return pending.get() == &connection; });
        if (it == m_pending.end())
            return false;
        greeted = *it;
        m_pending.erase(it);
    }
    // The studio trusts the link only after our proof: it goes out before the old link is
    // let go, so a client that cannot take it never costs the current studio its link.
    if (!sendAccept())
        return false;
    std::shared_ptr<QOVvstConnectionObject> previous;
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        previous = std::move(m_connection);
    }
    // The old link's loss is handled (with no connection in place) before the new one counts.
    if (previous)
        previous->disconnect(true);
    previous.reset();
    greeted->markConnected();
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        m_connection = greeted;
    }
    greeted->connectionMade();
    return true;
}

void QOVvstSever::reapPending()
{
    std::vector<std::shared_ptr<QOVvstConnectionObject>> ended;
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        auto it = std::stable_partition(m_pending.begin(), m_pending.end(),
            [](const auto &pending) { return !pending->hasFinished(); });
        ended.assign(std::make_move_iterator(it), std::make_move_iterator(m_pending.end()));
        m_pending.erase(it, m_pending.end());
    }
    // Joined here, outside the lock.
    ended.clear();
}

void QOVvstSever::stop()
{
    m_stopping = true;
    if (m_wake[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &wake, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_listener)
        m_listener->close();
    m_listener.reset();
    closeWakePipe();

    std::vector<std::shared_ptr<QOVvstConnectionObject>> pending;
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        pending.swap(m_pending);
    }
    for (const auto &client : pending)
        client->disconnect(false);
    pending.clear();
    // A client being promoted has left the pending list: it is dropped once it is current.
    dropConnection();

    const int port = m_port.exchange(-1);
    if (port > 0)
        qovvst::removeTokenFile(std::uint16_t(port));
    std::fill(m_token.begin(), m_token.end(), '\0');
    m_token.clear();
}

std::shared_ptr<QOVvstConnectionObject> QOVvstSever::currentConnection() const
{
    std::lock_guard<std::mutex> lock(m_connectionLock);
    return m_connection;
}

void QOVvstSever::dropConnection()
{
    // Serialised with promote: the loss is handled while no newer client counts as current.
    std::lock_guard<std::mutex> promoting(m_promoteLock);
    if (std::shared_ptr<QOVvstConnectionObject> current = takeConnection())
        current->disconnect(true);
}

std::shared_ptr<QOVvstConnectionObject> QOVvstSever::takeConnection()
{
    std::lock_guard<std::mutex> lock(m_connectionLock);
    return std::move(m_connection);
}
