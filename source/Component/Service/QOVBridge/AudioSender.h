#pragma once

#include <QObject>
#include <QtGlobal>

#include <atomic>
#include <functional>

#include "proto/QOVvst.pb.h"

// Streams the studio's mix to the bridge plug-in ahead of the host. Each host block the
// plug-in reports starts, continues or ends a stream; while one runs, the mix is rendered
// in chunks of kChunkSize samples until kLookAhead samples beyond the end of the host's
// block are sent, each chunk one "return_audio" carrying the id of the block that started
// the stream. Positions and counts are samples at the host's rate.
//
// onMsgReceive, send, sendFrom and stopSend: the socket thread. exit: the GUI thread. The
// getters: any thread. The signals are emitted on the socket thread.
class AudioSender : public QObject
{
    Q_OBJECT

public:
    // Where a chunk goes; called on the socket thread, the chunk lives only for the call.
    using SendFunction = std::function<void(const qovvst::QOVvstMsg &message)>;

    static constexpr qint64 kLookAhead = 4096;
    static constexpr qint64 kChunkSize = 1024;
    static constexpr qint64 kDefaultSampleRate = 48000;
    // What a block may claim: beyond these nothing sensible can be rendered (a huge count
    // never ends, a zero rate divides by zero).
    static constexpr qint64 kMaxBlockCount = 65536;
    static constexpr qint64 kMinSampleRate = 8000;
    static constexpr qint64 kMaxSampleRate = 384000;
    // Far beyond any timeline; keeps the positions derived from a block from overflowing.
    static constexpr qint64 kMaxPosition = (qint64(1) << 62);

    // Without a send function chunks go to QOVBridgeService::instance().
    explicit AudioSender(SendFunction sendFunction = {}, QObject *parent = nullptr);

    // Follows one host block and sends the audio it needs ahead. A block with values out
    // of range is dropped whole: nothing changes, nothing is rendered.
    void onMsgReceive(const qovvst::process_block &block);
    // Renders and sends sampleCount samples at the render position, then advances it.
    void send(qint64 sampleCount);
    // Starts a stream at position with the id of the block that asked for it.
    void sendFrom(qint64 position, qint64 id);
    void stopSend();
    // The link is gone: stopped, no stream.
    void exit();

    qint64 sampleRate() const { return m_sampleRate.load(); }
    // End of the last block the host played.
    qint64 hostPosition() const { return m_hostPosition.load(); }
    qint64 renderPosition() const { return m_renderPosition.load(); }
    qint64 streamId() const { return m_streamId.load(); }
    bool isSending() const { return m_sending.load(); }
    qint32 playState() const { return m_playState.load(); }

    // Whether the block's values are within what a host can send; else why not.
    static bool isPlausibleBlock(const qovvst::process_block &block, const char **why = nullptr);

Q_SIGNALS:
    void playStateUpdateRequested(int state);
    // Seconds of the last block's position.
    void progressUpdateRequested(double progress);

private:
    // Written on the socket thread; the GUI thread reads the rate and host position and
    // calls exit, so each is a single atomic value.
    std::atomic<qint64> m_sampleRate {kDefaultSampleRate};
    std::atomic<qint64> m_renderPosition {0};
    std::atomic<qint64> m_hostPosition {0};
    std::atomic<bool> m_sending {false};
    std::atomic<qint64> m_streamId {0};
    std::atomic<qint32> m_playState {0};

    SendFunction m_sendFunction;
    // One message reused for every chunk: its arrays keep their storage between chunks.
    qovvst::QOVvstMsg m_chunk;
};
