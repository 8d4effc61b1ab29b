#pragma once

#include "proto/QOVvstFrame.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
namespace qovvst {
class PluginProof;
}

// The plug-in's end of the bridge link for tests: a QTcpServer on 127.0.0.1 speaking the
// frame codec. It writes its token file on listen, challenges each client and proves the
// token in turn as the plug-in does (or, told so, stays silent or sends a false proof),
// records every message in the order it arrives, sends any message, plays a script of
// process_block requests and collects the return_audio chunks. A second client replaces
// the first, proven or not (the plug-in keeps a proven one; this fake stays simple).
// GUI thread only (the thread that made it).
class FakeBridgePlugin : public QObject
{
    Q_OBJECT

public:
    enum class TokenFile {
        Write, // like the plug-in: a fresh token file for the port
        Skip, // none: the program must not connect
    };
    // How the fake takes part in the link's proof.
    enum class Proof {
        Genuine, // challenge, check the answer, send its own proof
        Silent, // no challenge, no proof: a listener that is not the plug-in
        FalseAccept, // challenge, then a proof made with another token whatever came
    };

    struct Block
    {
        qint64 samplePosition = 0;
        qint64 sampleCount = 512;
        qint64 sampleRate = 48000;
        qint64 id = 0;
        qint32 playState = 0;
        // Send the next block only once chunks of this block's id cover its range.
        bool awaitAudio = false;
    };
    // A block that waits for its audio unless it is Stopped (0).
    static Block block(
        qint64 samplePosition, qint64 sampleCount, qint64 sampleRate, qint64 id, qint32 playState);

    explicit FakeBridgePlugin(QObject *parent = nullptr);
    ~FakeBridgePlugin() override; // removes the token file it wrote

    // Listens on 127.0.0.1 (port 0: a free one).
    bool listen(quint16 port = 0, TokenFile tokenFile = TokenFile::Write);
    // For connections accepted afterwards.
    void setProof(Proof proof) { m_proofMode = proof; }
    quint16 port() const;
    QString token() const { return m_token; } // empty when none was written

    bool isClientConnected() const;
    int connectionCount() const { return m_connectionCount; } // clients accepted so far
    void disconnectClient();

    // Every message received, in order, over all connections.
    const std::vector<qovvst::QOVvstMsg> &messages() const { return m_messages; }
    QStringList topics() const;
    // Whether the current connection's first message was an answer that proves the token;
    // the fake's own proof went out then.
    bool proofAccepted() const { return m_proofAccepted; }
    // Every byte received, over all connections: what a listener on the port learns.
    const QByteArray &receivedBytes() const { return m_receivedBytes; }
    bool isPrepared() const { return m_prepared; } // studio_prepared arrived on this link

    bool send(const qovvst::QOVvstMsg &message);
    bool sendTopic(const std::string &topic); // the topic with its empty sub-message
    bool sendProjectData(const QByteArray &data);
    bool sendRaw(const QByteArray &bytes);

    // Sends the blocks in order once studio_prepared has arrived (at once when it has): each
    // next one when the previous one's audio arrived, or at once when it awaits none.
    void scriptBlocks(const QList<Block> &blocks);
    const std::vector<Block> &sentBlocks() const { return m_sentBlocks; }
    bool isScriptFinished() const { return m_script.isEmpty() && !m_awaiting; }

    const std::vector<qovvst::return_audio> &chunks() const { return m_chunks; }
    // Whether chunks of stream `id` cover [samplePosition, samplePosition + sampleCount).
    bool isCovered(qint64 id, qint64 samplePosition, qint64 sampleCount) const;

signals:
    void clientConnected();
    void clientDisconnected();
    void messageReceived(const QString &topic);
    void chunkReceived(qint64 samplePosition, qint64 sampleCount, qint64 id);
    void blockSent(qint64 samplePosition, qint64 sampleCount, qint64 id);
    void scriptFinished();
    // The codec refused the stream (the warning); the connection was dropped.
    void readerFailed(const QString &warning);

private:
    void onNewConnection();
    void onReadyRead();
    void answerProof(const qovvst::QOVvstMsg &message);
    void onMessage(const qovvst::QOVvstMsg &message);
    void recordChunk(const qovvst::return_audio &chunk);
    void sendNextBlocks();

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    qovvst::FrameReader m_reader;
    QString m_token;
    int m_connectionCount = 0;
    bool m_firstOfConnection = true;
    bool m_proofAccepted = false;
    bool m_prepared = false;
    Proof m_proofMode = Proof::Genuine;
    std::unique_ptr<qovvst::PluginProof> m_proof;
    QByteArray m_receivedBytes;

    std::vector<qovvst::QOVvstMsg> m_messages;
    std::vector<qovvst::return_audio> m_chunks;
    // Per stream id: covered ranges, start -> end, merged.
    std::map<qint64, std::map<qint64, qint64>> m_covered;

    QList<Block> m_script;
    bool m_awaiting = false;
    Block m_awaited;
    std::vector<Block> m_sentBlocks;
};
