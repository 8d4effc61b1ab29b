#include "Component/Service/QOVBridge/QOVvstClientThread.h"

#include <QApplication>
#include <QEventLoop>
#include <QHostAddress>

#include <algorithm>
#include <cstdint>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Router/QOVRouterToast.h"
#include "proto/QOVvstFrame.h"
#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"

namespace {

constexpr std::size_t kReadPiece = std::size_t(64) << 10;
// A batch goes out once it is this large: the plug-in starts on the first chunks of a
// read's answer while the rest renders, and a few chunks share each write.
constexpr qsizetype kBatchBytes = qsizetype(24) << 10;
// A frame this large (a project) goes out on its own.
constexpr qsizetype kOwnWriteBytes = qsizetype(256) << 10;
// A batch buffer grown past this (a burst) is not kept.
constexpr qsizetype kKeptBatchCapacity = qsizetype(1) << 20;

void showLinkToast(const QString &text)
{
    QOVRouterToast::show(text, QOVRouterToast::Normal, 3.0, QApplication::activeWindow());
}

} // namespace

QOVvstClientThread::QOVvstClientThread(ReceiveCallback onReceive)
    : m_onReceive(std::move(onReceive))
{ }

QOVvstClientThread::~QOVvstClientThread()
{
    // Deleting a running thread aborts the program; the owner may only have asked it to quit.
    quit();
    wait();
    delete m_socket;
    m_socket = nullptr;
}

bool QOVvstClientThread::isConnected() const
{
    return m_isConnected.load();
}

quint16 QOVvstClientThread::port() const
{
    return m_port.load();
}

bool QOVvstClientThread::isConnectingTo(quint16 port) const
{
    return port != 0 && m_pendingPort.load() == port;
}

void QOVvstClientThread::setProofLimit(std::chrono::milliseconds limit)
{
    m_proofLimitMs.store(int(std::clamp<std::int64_t>(limit.count(), 1, 60 * 60 * 1000)));
}

void QOVvstClientThread::connectToHost(const QString &host, quint16 port)
{
    m_pendingPort.store(port);
    Q_EMIT requestConnect(host, port);
}

void QOVvstClientThread::disConnectToHost()
{
    Q_EMIT requestDisconnect();
}

bool QOVvstClientThread::appendMessage(const qovvst::QOVvstMsg &message)
{
    return m_socket && QThread::currentThread() == this && m_socket->appendMessage(message);
}

void QOVvstClientThread::run()
{
    QEventLoop loop;
    auto *socket = new Socket(m_proofLimitMs);
    m_socket = socket;

    connect(
        socket, &Socket::proven, this,
        [this, socket] {
            const quint16 port = socket->peerPort();
            m_port.store(port);
            m_isConnected.store(true);
            quint16 expected = port;
            m_pendingPort.compare_exchange_strong(expected, 0);
            Q_EMIT connected();
        },
        Qt::DirectConnection);
    connect(
        socket, &QTcpSocket::disconnected, this,
        [this] {
            // Only a connection that was announced is announced as gone.
            if (!m_isConnected.exchange(false))
                return;
            m_port.store(0);
            Q_EMIT disConnected();
        },
        Qt::DirectConnection);
    connect(
        socket, &Socket::attemptsEnded, this,
        [this](quint16 port) {
            // A later request for another port keeps its own.
            quint16 expected = port;
            m_pendingPort.compare_exchange_strong(expected, 0);
        },
        Qt::DirectConnection);
    // Queued to the thread object's (GUI) thread, in the order the link changed.
    connect(this, &QOVvstClientThread::connected, this,
        [] { showLinkToast(tr("成功与宿主建立连接！")); });
    connect(this, &QOVvstClientThread::disConnected, this,
        [] { showLinkToast(tr("与宿主断开连接！")); });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // Without a receiver the bytes stay in the socket.
        if (m_onReceive)
            socket->readFrames(m_onReceive);
    });
    connect(this, &QOVvstClientThread::requestSendData, socket, &Socket::onSendDataRequest);
    connect(this, &QOVvstClientThread::requestConnect, socket, &Socket::onConnectRequest);
    connect(this, &QOVvstClientThread::requestDisconnect, socket, &Socket::onDisconnectRequest);

    Q_EMIT clientInited();
    loop.exec();

    // Closed here, on its own thread, so that its notifiers go with the thread; the object
    // itself goes with the thread object.
    socket->shutDown();
}

QOVvstClientThread::Socket::Socket(const std::atomic<int> &proofLimitMs)
    : m_proofLimitMs(proofLimitMs)
    , m_reader(std::make_unique<qovvst::FrameReader>(qovvst::kHelloPayloadLimit))
{
    m_retryTimer.setSingleShot(true);
    m_proofTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &Socket::attempt);
    connect(&m_proofTimer, &QTimer::timeout, this, [this] {
        attemptFailed(
            QStringLiteral("no proof from the plug-in within %1 ms").arg(m_proofTimer.interval()));
    });
    connect(this, &QTcpSocket::connected, this, [this] {
        // The host's audio thread waits for the chunks: no frame may sit out a delayed ack.
        setSocketOption(QAbstractSocket::LowDelayOption, 1);
    });
    // Wired first, so that the link is settled before the thread hears of its end.
    connect(this, &QTcpSocket::disconnected, this, [this] {
        const std::size_t cut = m_reader->reset();
        if (cut > 0)
            QOV_LOG_WARN << "Bridge connection closed inside a frame;" << cut << "bytes dropped.";
        m_batch = QByteArray();
        if (m_proven) {
            // A link that was up and ended is not tried again.
            m_proven = false;
            m_target = 0;
            return;
        }
        attemptFailed(QStringLiteral("the plug-in closed the connection"));
    });
    connect(this, &QAbstractSocket::errorOccurred, this, [this](SocketError) {
        if (!m_proven && state() != QAbstractSocket::ConnectedState)
            attemptFailed(errorString());
    });
}

QOVvstClientThread::Socket::~Socket() = default;

void QOVvstClientThread::Socket::readFrames(const ReceiveCallback &onReceive)
{
    // Read through one buffer of a fixed size: no allocation per read.
    m_readBuffer.resize(kReadPiece);
    m_batching = true;
    QString failure;
    // Only reads before the link is proven go through the proof.
    qovvst::FrameReader::Handler proving;
    if (!m_proven) {
        proving = [&](const qovvst::QOVvstMsg &message) {
            if (m_proven)
                onReceive(message);
            else if (failure.isEmpty())
                failure = handleProofFrame(message);
        };
    }
    for (;;) {
        const qint64 got = read(m_readBuffer.data(), qint64(m_readBuffer.size()));
        if (got <= 0)
            break;
        const qovvst::FeedResult result
            = m_reader->feed(m_readBuffer.data(), std::size_t(got), proving ? proving : onReceive);
        if (result.unparsable > 0)
            QOV_LOG_WARN << QString::fromStdString(qovvst::unparsableText(result.unparsable));
        if (!failure.isEmpty() || !result.ok()) {
            m_batching = false;
            m_batch.resize(0);
            if (!failure.isEmpty()) {
                attemptFailed(failure);
                return;
            }
            QOV_LOG_WARN << QString::fromStdString(
                qovvst::errorText(result.error, result.errorValue))
                         << "Dropping the bridge connection.";
            if (m_proven)
                dropConnection();
            else
                attemptFailed(QStringLiteral("the plug-in's bytes are not frames of the link"));
            return;
        }
    }
    m_batching = false;
    // What the messages answered goes out now, not one piece per turn of the event loop.
    flushBatch();
    if (bytesToWrite() > 0)
        flush();
}

QString QOVvstClientThread::Socket::handleProofFrame(const qovvst::QOVvstMsg &message)
{
    if (!m_proof)
        return QStringLiteral("a frame before the link's proof began");
    if (!m_proof->hasAnswered()) {
        qovvst::QOVvstMsg answer;
        const qovvst::ProofError error = m_proof->answerChallenge(message, answer);
        if (error != qovvst::ProofError::None)
            return QString::fromStdString(qovvst::proofErrorText(error));
        const std::string frame = qovvst::writeFrame(answer);
        if (frame.empty() || write(frame.data(), qint64(frame.size())) != qint64(frame.size()))
            return QStringLiteral("the answer could not be written");
        return {};
    }
    const qovvst::ProofError error = m_proof->checkAccept(message);
    if (error != qovvst::ProofError::None)
        return QString::fromStdString(qovvst::proofErrorText(error));
    m_proof.reset();
    m_proofTimer.stop();
    m_retryDelay = kFirstRetryDelay;
    m_proven = true;
    // Only the plug-in's proof is held to the small limit: what follows may carry a whole
    // project.
    m_reader->setMaxPayloadLength(
        qovvst::linkPayloadLimit(std::uint64_t(ProjectFileLimits::kMaxFileBytes)));
    Q_EMIT proven();
    return {};
}

void QOVvstClientThread::Socket::onSendDataRequest(const QByteArray &data)
{
    // Nothing may precede the answer: the plug-in takes the first frame as the proof.
    if (!m_proven || state() != QAbstractSocket::ConnectedState) {
        QOV_LOG_DEBUG << "Bridge link not ready;" << data.size() << "bytes dropped.";
        return;
    }
    if (m_batching && data.size() < kOwnWriteBytes) {
        m_batch.append(data);
        if (m_batch.size() >= kBatchBytes)
            flushBatch();
        return;
    }
    flushBatch(); // what was gathered goes first
    // Shared with the socket's buffer, not copied: the sender hands over a frame it no
    // longer changes.
    write(data);
}

bool QOVvstClientThread::Socket::appendMessage(const qovvst::QOVvstMsg &message)
{
    if (!m_batching || !m_proven || state() != QAbstractSocket::ConnectedState)
        return false;
    const std::size_t size = qovvst::frameSize(message);
    if (size == 0 || size >= std::size_t(kOwnWriteBytes))
        return false;
    const qsizetype at = m_batch.size();
    m_batch.resize(at + qsizetype(size));
    if (!qovvst::writeFrameInto(message, m_batch.data() + at, size)) {
        m_batch.resize(at);
        return false;
    }
    if (m_batch.size() >= kBatchBytes)
        flushBatch();
    return true;
}

void QOVvstClientThread::Socket::flushBatch()
{
    if (m_batch.isEmpty())
        return;
    if (state() == QAbstractSocket::ConnectedState) {
        write(m_batch);
        flush();
    }
    // Still shared while the socket holds unsent bytes of it: the next batch starts anew.
    if (m_batch.isDetached() && m_batch.capacity() <= kKeptBatchCapacity)
        m_batch.resize(0);
    else
        m_batch = QByteArray();
}

void QOVvstClientThread::Socket::onConnectRequest(const QString &IP, quint16 port)
{
    // A new request supersedes whatever was being tried; a socket still connecting or
    // flushing would refuse the new connect.
    stopTrying(false);
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
    resetLink();

    if (!NetworkPolicy::isLoopbackHost(IP)) {
        QOV_LOG_WARN << "Bridge host" << IP << "is not a loopback host; not connecting.";
        Q_EMIT attemptsEnded(port);
        return;
    }
    m_target = port;
    m_retryDelay = kFirstRetryDelay;
    attempt();
}

void QOVvstClientThread::Socket::attempt()
{
    if (m_target == 0)
        return;
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
    resetLink();
    qovvst::TokenResult token = qovvst::readTokenFile(m_target);
    if (!token.ok()) {
        QOV_LOG_WARN << "No usable bridge token for port" << m_target << ":"
                     << QString::fromStdString(qovvst::tokenErrorText(token.error))
                     << QString::fromStdString(token.path) << "; not connecting.";
        stopTrying(true);
        return;
    }
    m_proof = std::make_unique<qovvst::StudioProof>(token.token);
    std::fill(token.token.begin(), token.token.end(), '\0');
    m_proofTimer.start(std::max(1, m_proofLimitMs.load()));
    // Never a name: "localhost" may resolve to ::1 first, where anyone may listen.
    connectToHost(QHostAddress(QHostAddress::LocalHost), m_target, QIODevice::ReadWrite);
}

void QOVvstClientThread::Socket::attemptFailed(const QString &reason)
{
    // Several signals may tell of the same failure; the first one counts.
    if (m_target == 0 || m_proven || m_retryTimer.isActive())
        return;
    const std::chrono::milliseconds delay = m_retryDelay;
    m_retryDelay = std::min(2 * m_retryDelay, kLastRetryDelay);
    m_retryTimer.start(delay);
    m_proofTimer.stop();
    m_proof.reset();
    QOV_LOG_WARN << "Bridge connect to port" << m_target << "failed:" << reason << "; next try in"
                 << qint64(delay.count()) << "ms.";
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
}

void QOVvstClientThread::Socket::stopTrying(bool announce)
{
    const quint16 port = m_target;
    m_target = 0;
    m_retryTimer.stop();
    m_proofTimer.stop();
    m_proof.reset();
    if (announce && port != 0)
        Q_EMIT attemptsEnded(port);
}

void QOVvstClientThread::Socket::resetLink()
{
    m_proven = false;
    m_proof.reset();
    m_batch = QByteArray();
    m_reader->reset();
    m_reader->setMaxPayloadLength(qovvst::kHelloPayloadLimit);
}

void QOVvstClientThread::Socket::onDisconnectRequest()
{
    stopTrying(true);
    disconnectFromHost();
}

void QOVvstClientThread::Socket::shutDown()
{
    stopTrying(false);
    abort();
}

void QOVvstClientThread::Socket::dropConnection()
{
    abort();
}
