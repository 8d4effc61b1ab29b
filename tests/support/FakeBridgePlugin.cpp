/*
 * Plays the plug-in's end of the studio bridge on a local TCP server, for one client at a time. A
 * new connection resets the link state and, unless the proof mode is silent, sends a challenge;
 * incoming bytes are decoded, the first message is checked as the proof answer, and each message
 * is then recorded and signalled. Messages also drive the script of process blocks: nothing is
 * sent before "studio_prepared", and a block that awaits audio holds back the rest until the
 * returned chunks cover its samples.
 */
#include "support/FakeBridgePlugin.h"

#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <iterator>

FakeBridgePlugin::Block FakeBridgePlugin::block(
    qint64 samplePosition, qint64 sampleCount, qint64 sampleRate, qint64 id, qint32 playState)
{
    // The last value is awaitAudio: a block with a play state other than 0 waits for its audio, a
    // stopped one does not.
    return Block {samplePosition, sampleCount, sampleRate, id, playState, playState != 0};
}

FakeBridgePlugin::FakeBridgePlugin(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeBridgePlugin::onNewConnection);
}

FakeBridgePlugin::~FakeBridgePlugin()
{
    // Only a file that listen wrote is removed. The server is a child object and still listening
    // here, so port() still gives the number the file was written under.
    if (!m_token.isEmpty())
        qovvst::removeTokenFile(port());
}

bool FakeBridgePlugin::listen(quint16 port, TokenFile tokenFile)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    if (tokenFile == TokenFile::Write) {
        // Written after listening, because with port 0 the system picks the number and the file
        // must carry the real one. If it cannot be written the server is closed again, so false
        // always means not listening.
        const qovvst::TokenResult written = qovvst::writeTokenFile(this->port());
        if (!written.ok()) {
            m_server->close();
            return false;
        }
        m_token = QString::fromStdString(written.token);
    }
    return true;
}

quint16 FakeBridgePlugin::port() const
{
    return m_server->serverPort();
}

bool FakeBridgePlugin::isClientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void FakeBridgePlugin::disconnectClient()
{
    // Drops the connection at once together with unsent data; the state is tidied by the handler
    // connected in onNewConnection.
    if (m_client)
        m_client->abort();
}

QStringList FakeBridgePlugin::topics() const
{
    // In order of arrival over all connections, with repeats kept.
    QStringList topics;
    for (const qovvst::QOVvstMsg &message : m_messages)
        topics << QString::fromStdString(message.topic());
    return topics;
}

void FakeBridgePlugin::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_client) {
            QTcpSocket *old = m_client;
            // Detached first so that abort does not run the old socket's disconnected handler; the
            // signal is emitted here instead.
            old->disconnect(this);
            old->abort();
            old->deleteLater();
            emit clientDisconnected();
        }
        m_client = socket;
        // A half-read frame of the former client must not run into the new stream, and the payload
        // limit falls back to the small one until the proof is accepted. Messages, chunks,
        // coverage and the unsent script are not reset here.
        m_reader.reset();
        m_reader.setMaxPayloadLength(qovvst::kHelloPayloadLimit);
        m_firstOfConnection = true;
        m_proofAccepted = false;
        m_prepared = false;
        // A block still awaited from the former client is given up, not sent again; the script
        // goes on with the next one once the new client is prepared.
        m_awaiting = false;
        m_proof.reset();
        ++m_connectionCount;
        connect(socket, &QTcpSocket::readyRead, this, &FakeBridgePlugin::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A late signal from a socket that has since been replaced must not touch the new
            // client's state.
            if (m_client != socket)
                return;
            m_prepared = false;
            socket->deleteLater();
            emit clientDisconnected();
        });
        // In silent mode m_proof stays null, so answerProof returns at once and the payload limit
        // stays at the hello size.
        if (m_proofMode != Proof::Silent) {
            m_proof = std::make_unique<qovvst::PluginProof>(m_token.isEmpty()
                    ? std::string(qovvst::kTokenHexLength, '0')
                    : m_token.toStdString());
            qovvst::QOVvstMsg challenge;
            if (m_proof->challenge(challenge) == qovvst::ProofError::None)
                send(challenge);
        }
        emit clientConnected();
        // Bytes may have come with the connection.
        onReadyRead();
    }
}

void FakeBridgePlugin::onReadyRead()
{
    // A guarded pointer, because slots reached from below may get the socket deleted.
    QPointer<QTcpSocket> socket = m_client;
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    m_receivedBytes += bytes;
    std::vector<qovvst::QOVvstMsg> arrived;
    const qovvst::FeedResult result = m_reader.feed(bytes.constData(), std::size_t(bytes.size()),
        [this, &arrived](const qovvst::QOVvstMsg &message) {
            // Answered inside the feed, unlike the other handling, since an accepted proof changes
            // the limit for frames that follow in the same bytes. The message is still recorded
            // like the others.
            if (m_firstOfConnection)
                answerProof(message);
            m_firstOfConnection = false;
            arrived.push_back(message);
        });
    // Handled after the read: a handler may send, and signals may reach slots that drop
    // the connection.
    for (const qovvst::QOVvstMsg &message : arrived) {
        // A slot may have let a new client in; the old one's remaining messages are then dropped.
        if (socket != m_client)
            return;
        onMessage(message);
    }
    // Messages decoded ahead of the faulty frame have been delivered by now; only then is the
    // error reported and the connection dropped.
    if (!result.ok() && socket == m_client) {
        emit readerFailed(
            QString::fromStdString(qovvst::errorText(result.error, result.errorValue)));
        socket->abort();
    }
}

void FakeBridgePlugin::answerProof(const qovvst::QOVvstMsg &message)
{
    if (!m_proof)
        return;
    qovvst::QOVvstMsg accept;
    m_proofAccepted
        = !m_token.isEmpty() && m_proof->checkAnswer(message, accept) == qovvst::ProofError::None;
    // Sends an accept whatever the client answered, with a proof computed from fixed values
    // instead of this link's own. The proof counts as not accepted, so the payload limit is not
    // raised.
    if (m_proofMode == Proof::FalseAccept) {
        m_proofAccepted = false;
        const std::string nonce(qovvst::kNonceBytes, '\x5A');
        accept = qovvst::makeMessage("bridge_accept");
        accept.mutable_bridge_accept()->set_proof(qovvst::linkProof(
            std::string(qovvst::kTokenHexLength, 'e'), qovvst::kPluginProofLabel, nonce, nonce));
    } else if (!m_proofAccepted) {
        // A refused answer gets no reply and the connection stays open.
        return;
    }
    // Out before any later frame; the limit rises before the next frame of the same read.
    send(accept);
    if (m_proofAccepted)
        m_reader.setMaxPayloadLength(
            qovvst::linkPayloadLimit(std::uint64_t(ProjectFileLimits::kMaxFileBytes)));
}

void FakeBridgePlugin::onMessage(const qovvst::QOVvstMsg &message)
{
    // Stored before the signal, so that a slot already finds the message in topics().
    m_messages.push_back(message);
    if (message.topic() == "studio_prepared")
        m_prepared = true;
    else if (message.topic() == "return_audio")
        recordChunk(message.return_audio());
    emit messageReceived(QString::fromStdString(message.topic()));
    sendNextBlocks();
}

void FakeBridgePlugin::recordChunk(const qovvst::return_audio &chunk)
{
    m_chunks.push_back(chunk);
    // A chunk without samples is recorded and signalled but adds no coverage.
    if (chunk.sample_count() > 0) {
        // Per stream id, a map from start to exclusive end whose ranges neither overlap nor touch.
        // With 0 to 512 and 1024 to 1536 stored, a chunk from 512 to 1024 first takes in the range
        // before it, then the one after, and leaves the single range 0 to 1536.
        std::map<qint64, qint64> &ranges = m_covered[chunk.id()];
        qint64 start = chunk.sample_position();
        qint64 end = start + chunk.sample_count();
        auto it = ranges.upper_bound(start);
        if (it != ranges.begin() && std::prev(it)->second >= start) {
            --it;
            start = it->first;
            end = std::max(end, it->second);
            it = ranges.erase(it);
        }
        while (it != ranges.end() && it->first <= end) {
            end = std::max(end, it->second);
            it = ranges.erase(it);
        }
        ranges.emplace(start, end);
    }
    emit chunkReceived(chunk.sample_position(), chunk.sample_count(), chunk.id());
}

bool FakeBridgePlugin::isCovered(qint64 id, qint64 samplePosition, qint64 sampleCount) const
{
    const auto stream = m_covered.find(id);
    if (stream == m_covered.end())
        return sampleCount <= 0;
    // As touching ranges are merged, the last one starting at or before the position is the only
    // candidate. With 0 to 1536 stored, 512 samples from 600 end at 1112 and are covered.
    auto it = stream->second.upper_bound(samplePosition);
    if (it == stream->second.begin())
        return sampleCount <= 0;
    --it;
    return it->first <= samplePosition && it->second >= samplePosition + sampleCount;
}

void FakeBridgePlugin::scriptBlocks(const QList<Block> &blocks)
{
    // Added behind blocks not sent yet. Before the client is prepared they just wait, and the
    // "studio_prepared" message starts them.
    m_script += blocks;
    sendNextBlocks();
}

// Called for each message and each new script, so it first settles the awaited block and then
// sends what it can. Of a stopped block and two playing ones, the first two go out at once and the
// third follows when the second's audio is covered.
void FakeBridgePlugin::sendNextBlocks()
{
    if (m_awaiting) {
        if (!isCovered(m_awaited.id, m_awaited.samplePosition, m_awaited.sampleCount))
            return;
        m_awaiting = false;
        if (m_script.isEmpty()) {
            emit scriptFinished();
            return;
        }
    }
    if (m_script.isEmpty() || !m_prepared || !isClientConnected())
        return;
    while (!m_script.isEmpty() && !m_awaiting && isClientConnected()) {
        const Block next = m_script.takeFirst();
        qovvst::QOVvstMsg message = qovvst::makeMessage("process_block");
        qovvst::process_block *block = message.mutable_process_block();
        block->set_sample_position(next.samplePosition);
        block->set_sample_count(next.sampleCount);
        block->set_sample_rate(next.sampleRate);
        block->set_id(next.id);
        block->set_play_state(next.playState);
        send(message);
        m_sentBlocks.push_back(next);
        emit blockSent(next.samplePosition, next.sampleCount, next.id);
        // Audio covered by earlier chunks counts, so such a block does not hold the script.
        if (next.awaitAudio && !isCovered(next.id, next.samplePosition, next.sampleCount)) {
            m_awaiting = true;
            m_awaited = next;
        }
    }
    if (m_script.isEmpty() && !m_awaiting)
        emit scriptFinished();
}

bool FakeBridgePlugin::send(const qovvst::QOVvstMsg &message)
{
    const std::string frame = qovvst::writeFrame(message);
    // An empty frame means the message could not be encoded, so nothing is sent.
    if (frame.empty())
        return false;
    return sendRaw(QByteArray(frame.data(), qsizetype(frame.size())));
}

bool FakeBridgePlugin::sendTopic(const std::string &topic)
{
    return send(qovvst::makeMessage(topic));
}

// Passes the bytes on unchecked, so a test can also send data that is no valid project.
bool FakeBridgePlugin::sendProjectData(const QByteArray &data)
{
    qovvst::QOVvstMsg message = qovvst::makeMessage("send_project_data");
    message.mutable_send_project_data()->set_data(data.toStdString());
    return send(message);
}

// Adds no framing, which lets a test send broken or partial frames. True means that the socket
// took all the bytes, not that the client has read them.
bool FakeBridgePlugin::sendRaw(const QByteArray &bytes)
{
    if (!isClientConnected())
        return false;
    // Out now: a test may wait on its own socket without spinning this thread's loop.
    const bool written = m_client->write(bytes) == bytes.size();
    m_client->flush();
    return written;
}
