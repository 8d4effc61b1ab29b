#include "Component/Service/QOVBridge/QOVvstClientThread.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Router/QOVRouterToast.h"
#include "proto/QOVvstFrame.h"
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
    auto *socket = new Socket;
    m_socket = socket;

    connect(
        socket, &QTcpSocket::connected, this,
        [this, socket] {
            if (!socket->isHelloSent())
                return; // dropped already
            m_port.store(socket->peerPort());
            m_isConnected.store(true);
            m_pendingPort.store(0);
            Q_EMIT connected();
        },
        Qt::DirectConnection);
    connect(
        socket, &QTcpSocket::disconnected, this,
        [this] {
            // Only a connection that was announced is announced as gone.
            if (!m_isConnected.exchange(false)) {
                if (!m_inConnectRequest)
                    m_pendingPort.store(0);
                return;
            }
            m_port.store(0);
            Q_EMIT disConnected();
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
    connect(this, &QOVvstClientThread::requestConnect, socket,
        [this, socket](const QString &host, quint16 port) {
            // The old attempt's end, inside the request, is not this port's failure.
            m_inConnectRequest = true;
            socket->onConnectRequest(host, port);
            m_inConnectRequest = false;
            // Refused before connecting (host or token): the port is free for another try.
            if (socket->state() == QAbstractSocket::UnconnectedState) {
                quint16 expected = port;
                m_pendingPort.compare_exchange_strong(expected, 0);
            }
        });
    connect(
        socket, &QAbstractSocket::errorOccurred, this,
        [this] {
            if (!m_isConnected.load() && !m_inConnectRequest)
                m_pendingPort.store(0);
        },
        Qt::DirectConnection);
    connect(this, &QOVvstClientThread::requestDisconnect, socket, &Socket::onDisconnectRequest);

    Q_EMIT clientInited();
    loop.exec();

    // Closed here, on its own thread, so that its notifiers go with the thread; the object
    // itself goes with the thread object.
    socket->abort();
}

QOVvstClientThread::Socket::Socket()
    : m_reader(std::make_unique<qovvst::FrameReader>(qovvst::kHelloPayloadLimit))
{
    // Wired first, so that the hello is written before anyone hears of the connection.
    connect(this, &QTcpSocket::connected, this, &Socket::sendHello);
    connect(this, &QTcpSocket::disconnected, this, [this] {
        const std::size_t cut = m_reader->reset();
        if (cut > 0)
            QOV_LOG_WARN << "Bridge connection closed inside a frame;" << cut << "bytes dropped.";
        m_helloSent = false;
        m_batch = QByteArray();
    });
}

QOVvstClientThread::Socket::~Socket() = default;

void QOVvstClientThread::Socket::readFrames(const ReceiveCallback &onReceive)
{
    // Read through one buffer of a fixed size: no allocation per read.
    m_readBuffer.resize(kReadPiece);
    m_batching = true;
    for (;;) {
        const qint64 got = read(m_readBuffer.data(), qint64(m_readBuffer.size()));
        if (got <= 0)
            break;
        const qovvst::FeedResult result
            = m_reader->feed(m_readBuffer.data(), std::size_t(got), onReceive);
        if (result.unparsable > 0)
            QOV_LOG_WARN << QString::fromStdString(qovvst::unparsableText(result.unparsable));
        if (!result.ok()) {
            QOV_LOG_WARN << QString::fromStdString(
                qovvst::errorText(result.error, result.errorValue))
                         << "Dropping the bridge connection.";
            m_batching = false;
            m_batch.resize(0);
            dropConnection();
            return;
        }
    }
    m_batching = false;
    // What the messages answered goes out now, not one piece per turn of the event loop.
    flushBatch();
    if (bytesToWrite() > 0)
        flush();
}

void QOVvstClientThread::Socket::onSendDataRequest(const QByteArray &data)
{
    // Nothing may precede the hello: the plug-in takes the first frame as the proof.
    if (!m_helloSent || state() != QAbstractSocket::ConnectedState) {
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
    if (!m_batching || !m_helloSent || state() != QAbstractSocket::ConnectedState)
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
    // A socket still connecting or flushing would refuse the new connect.
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
    std::fill(m_token.begin(), m_token.end(), '\0');
    m_token.clear();
    m_helloSent = false;
    m_batch = QByteArray();
    m_reader->reset();
    m_reader->setMaxPayloadLength(qovvst::kHelloPayloadLimit);

    if (!NetworkPolicy::isLoopbackHost(IP)) {
        QOV_LOG_WARN << "Bridge host" << IP << "is not a loopback host; not connecting.";
        return;
    }
    const qovvst::TokenResult token = qovvst::readTokenFile(port);
    if (!token.ok()) {
        QOV_LOG_WARN << "No usable bridge token for port" << port << ":"
                     << QString::fromStdString(qovvst::tokenErrorText(token.error))
                     << QString::fromStdString(token.path) << "; not connecting.";
        return;
    }
    m_token = QByteArray::fromStdString(token.token);
    connectToHost(IP, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void QOVvstClientThread::Socket::onDisconnectRequest()
{
    disconnectFromHost();
}

void QOVvstClientThread::Socket::sendHello()
{
    // The host's audio thread waits for the chunks: no frame may sit out a delayed ack.
    setSocketOption(QAbstractSocket::LowDelayOption, 1);
    qovvst::QOVvstMsg hello = qovvst::makeMessage("bridge_hello");
    hello.mutable_bridge_hello()->set_token(m_token.toStdString());
    std::fill(m_token.begin(), m_token.end(), '\0');
    m_token.clear();
    const std::string frame = qovvst::writeFrame(hello);
    if (frame.empty() || write(frame.data(), qint64(frame.size())) != qint64(frame.size())) {
        QOV_LOG_WARN << "Bridge hello could not be written; dropping the connection.";
        dropConnection();
        return;
    }
    m_helloSent = true;
    // Only the program's hello is held to the small limit: what the plug-in sends may
    // carry a whole project.
    m_reader->setMaxPayloadLength(
        qovvst::linkPayloadLimit(std::uint64_t(ProjectFileLimits::kMaxFileBytes)));
}

void QOVvstClientThread::Socket::dropConnection()
{
    abort();
}
