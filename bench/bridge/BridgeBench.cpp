// The audio stream of the DAW bridge at full speed: the real service (socket thread, frame
// codec, audio sender rendering an empty engine context) against a loopback stand-in of the
// plug-in that sends 512-sample host blocks, each as soon as the audio of the one before is
// covered. Beside it, the same exchange through a bare socket pair: one small request per
// block, answered with ready-made frames of the same size, read back by byte count only.
// Prints return_audio frames/s and MiB/s of both and their ratio. Target: >= 0.5 of bare.
//
// QOV_BENCH_ROUNDS (default 5) pairs of rounds of QOV_BENCH_SECONDS (default 1) each, a
// service round and a bare one right after it; the median pair's ratio counts.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Service/QOVBridge/AudioSender.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "proto/QOVvstFrame.h"
#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

constexpr std::int64_t kBlock = 512;
constexpr std::int64_t kRate = 48000;
constexpr std::int64_t kStreamId = 1;
constexpr double kMiB = 1024.0 * 1024.0;

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The stream is driven by socket events alone; a polling wait would sleep between them.
void runEventsFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs work on the thread of context while the calling thread goes on with its own events
// (the service's GUI side keeps running).
template <typename Result>
Result runOn(QObject *context, const std::function<Result()> &work)
{
    Result result {};
    QEventLoop loop;
    QMetaObject::invokeMethod(context, [&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    return result;
}

// A thread of its own for each end, as the plug-in is a process of its own.
class Worker
{
public:
    Worker()
    {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
    }
    ~Worker()
    {
        m_thread.quit();
        m_thread.wait();
    }
    QObject *context() { return &m_anchor; }

private:
    QThread m_thread;
    QObject m_anchor;
};

struct Round
{
    std::int64_t frames = 0;
    std::int64_t bytes = 0;
    double seconds = 0;

    double framesPerSecond() const { return seconds > 0 ? double(frames) / seconds : 0; }
    double mibPerSecond() const { return seconds > 0 ? double(bytes) / kMiB / seconds : 0; }
};

// The plug-in's end of either link: accepts one client and plays host blocks of 512
// samples, each as soon as the audio of the one before is covered.
class PluginEnd : public QObject
{
public:
    virtual bool listen()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return false;
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(m_client, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
            m_connected = true;
            clientArrived();
        });
        return true;
    }
    quint16 port() const { return m_server.serverPort(); }
    bool isConnected() const { return m_connected.load(); }

    // Streams for `seconds` from position; the figures of that stretch.
    Round stream(double seconds, std::int64_t position = 0)
    {
        m_round = Round {};
        m_position = m_coveredEnd = position;
        m_running = true;
        m_timer.start();
        sendBlock(2);
        runEventsFor(seconds);
        m_running = false;
        m_round.seconds = double(m_timer.nsecsElapsed()) / 1e9;
        return m_round;
    }

protected:
    virtual void clientArrived() { }
    virtual void onReadyRead() = 0;
    virtual void sendBlock(std::int32_t playState) = 0;

    // count samples of audio of frameBytes arrived for the current stream.
    void covered(std::int64_t count, std::int64_t frameBytes)
    {
        ++m_round.frames;
        m_round.bytes += frameBytes;
        m_coveredEnd += count;
        // The host's block took its audio: the next one follows at once.
        while (m_running && m_coveredEnd >= m_position + kBlock) {
            m_position += kBlock;
            sendBlock(2);
        }
    }

    QTcpSocket *m_client = nullptr;
    bool m_running = false;
    std::int64_t m_position = 0;
    std::int64_t m_coveredEnd = 0;

private:
    QTcpServer m_server;
    std::atomic<bool> m_connected {false};
    QElapsedTimer m_timer;
    Round m_round;
};

// The plug-in's side of the real link, as lean as the plug-in itself: a token file, the
// link's proof and the frame reader.
class StandinPlugin : public PluginEnd
{
public:
    bool listen() override
    {
        if (!PluginEnd::listen())
            return false;
        m_token = qovvst::writeTokenFile(port()).token;
        return !m_token.empty();
    }
    bool isPrepared() const { return m_prepared.load(); }

    // Each round starts far from the last, as after a jump, and ends with a stopped block.
    Round round(double seconds)
    {
        const Round result = stream(seconds, m_nextStart);
        sendBlock(0);
        m_nextStart = m_position + 10 * kRate;
        return result;
    }

private:
    // Reads into one buffer, as the bare plug-in does: the two ends differ only in what they
    // do with the bytes.
    void onReadyRead() override
    {
        for (;;) {
            const qint64 bytes = m_client->read(m_sink.data(), qint64(m_sink.size()));
            if (bytes <= 0)
                return;
            m_reader.feed(m_sink.data(), std::size_t(bytes),
                [this](const qovvst::QOVvstMsg &message) { onMessage(message); });
        }
    }

    void clientArrived() override
    {
        m_proof = std::make_unique<qovvst::PluginProof>(m_token);
        qovvst::QOVvstMsg challenge;
        if (m_proof->challenge(challenge) == qovvst::ProofError::None)
            send(challenge);
    }

    void send(const qovvst::QOVvstMsg &message)
    {
        const std::string frame = qovvst::writeFrame(message);
        m_client->write(frame.data(), qint64(frame.size()));
    }

    void onMessage(const qovvst::QOVvstMsg &message)
    {
        if (message.topic() == "bridge_answer") {
            qovvst::QOVvstMsg accept;
            if (m_proof && m_proof->checkAnswer(message, accept) == qovvst::ProofError::None) {
                send(accept);
                m_reader.setMaxPayloadLength(qovvst::linkPayloadLimit(0));
            }
            return;
        }
        if (message.topic() == "studio_prepared") {
            m_prepared = true;
            return;
        }
        if (message.topic() != "return_audio" || !m_running)
            return;
        const qovvst::return_audio &audio = message.return_audio();
        if (audio.id() != kStreamId || audio.sample_position() != m_coveredEnd)
            return;
        covered(
            audio.sample_count(), std::int64_t(message.ByteSizeLong() + qovvst::kFrameHeaderSize));
    }

    void sendBlock(std::int32_t playState) override
    {
        qovvst::QOVvstMsg message = qovvst::makeMessage("process_block");
        qovvst::process_block *block = message.mutable_process_block();
        block->set_sample_position(m_position);
        block->set_sample_count(kBlock);
        block->set_sample_rate(kRate);
        block->set_id(kStreamId);
        block->set_play_state(playState);
        const std::string frame = qovvst::writeFrame(message);
        m_client->write(frame.data(), qint64(frame.size()));
    }

    qovvst::FrameReader m_reader;
    std::string m_token;
    std::unique_ptr<qovvst::PluginProof> m_proof;
    std::vector<char> m_sink = std::vector<char>(1 << 20);
    std::atomic<bool> m_prepared {false};
    std::int64_t m_nextStart = 0;
};

// The studio's side of the bare pair, on a thread of its own as the socket thread is: each
// request names a block; the answer is the number of ready-made frames the sender's
// look-ahead would send for it.
class BareStudio : public QObject
{
public:
    BareStudio(quint16 port, std::string frame)
        : m_port(port)
        , m_frame(std::move(frame))
    { }

    void start()
    {
        m_socket = new QTcpSocket(this);
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        m_socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

private:
    void onReadyRead()
    {
        m_pending += m_socket->readAll();
        qsizetype at = 0;
        for (; at + qsizetype(sizeof(std::int64_t)) <= m_pending.size();
             at += qsizetype(sizeof(std::int64_t))) {
            std::int64_t position = 0;
            std::memcpy(&position, m_pending.constData() + at, sizeof position);
            if (position != m_hostPosition)
                m_renderPosition = m_hostPosition = position;
            m_hostPosition += kBlock;
            while (m_renderPosition - m_hostPosition < AudioSender::kLookAhead) {
                m_socket->write(m_frame.data(), qint64(m_frame.size()));
                m_renderPosition += AudioSender::kChunkSize;
            }
        }
        m_pending.remove(0, at);
    }

    quint16 m_port;
    std::string m_frame;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_pending;
    std::int64_t m_hostPosition = -1;
    std::int64_t m_renderPosition = 0;
};

// The plug-in's side of the bare pair: counts bytes into whole frames. One round per
// connection, so that no frame of an earlier round counts.
class BarePlugin : public PluginEnd
{
public:
    explicit BarePlugin(std::size_t frameSize)
        : m_frameSize(std::int64_t(frameSize))
    { }

private:
    void onReadyRead() override
    {
        for (;;) {
            const qint64 bytes = m_client->read(m_sink.data(), qint64(m_sink.size()));
            if (!m_running || bytes <= 0)
                return;
            m_partial += bytes;
            for (; m_partial >= m_frameSize; m_partial -= m_frameSize)
                covered(AudioSender::kChunkSize, m_frameSize);
        }
    }

    void sendBlock(std::int32_t) override
    {
        m_client->write(reinterpret_cast<const char *>(&m_position), sizeof m_position);
    }

    std::int64_t m_frameSize;
    std::vector<char> m_sink = std::vector<char>(1 << 20);
    std::int64_t m_partial = 0;
};

// A return_audio frame as the sender writes it, at a position of the size the rounds use.
std::string sampleChunkFrame()
{
    qovvst::QOVvstMsg message = qovvst::makeMessage("return_audio");
    qovvst::return_audio *audio = message.mutable_return_audio();
    audio->set_sample_position(10 * kRate);
    audio->set_sample_count(AudioSender::kChunkSize);
    audio->set_id(kStreamId);
    qovvst::audio_buffer *buffer = audio->add_buffers();
    buffer->mutable_left()->Resize(int(AudioSender::kChunkSize), 0.0f);
    buffer->mutable_right()->Resize(int(AudioSender::kChunkSize), 0.0f);
    return qovvst::writeFrame(message);
}

Round median(std::vector<Round> rounds)
{
    std::sort(rounds.begin(), rounds.end(),
        [](const Round &a, const Round &b) { return a.framesPerSecond() < b.framesPerSecond(); });
    return rounds[rounds.size() / 2];
}

void print(const char *what, const Round &round)
{
    std::printf("%s: return_audio %.0f frames/s, %.1f MiB/s (%lld frames in %.2f s)\n", what,
        round.framesPerSecond(), round.mibPerSecond(), static_cast<long long>(round.frames),
        round.seconds);
}

// The service's link stays up across the rounds; each service round is followed at once by a
// bare round, so that both ends of a pair run on the same machine conditions.
struct Pairs
{
    std::vector<Round> service;
    std::vector<Round> bare;
};

Round bareRound(const std::string &frame, double seconds)
{
    Worker side;
    std::unique_ptr<BarePlugin> plugin;
    const bool listening = runOn<bool>(side.context(), [&] {
        plugin = std::make_unique<BarePlugin>(frame.size());
        return plugin->listen();
    });
    Round round;
    if (!listening) {
        std::fprintf(stderr, "bare pair: cannot listen\n");
    } else {
        QThread thread;
        auto *studio = new BareStudio(plugin->port(), frame);
        studio->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, studio, &QObject::deleteLater);
        thread.start();
        QMetaObject::invokeMethod(studio, [studio] { studio->start(); });
        if (qovtest::waitUntil([&] { return plugin->isConnected(); }, 10000))
            round = runOn<Round>(side.context(), [&] { return plugin->stream(seconds); });
        else
            std::fprintf(stderr, "bare pair: no connection\n");
        thread.quit();
        thread.wait();
    }
    runOn<bool>(side.context(), [&] {
        plugin.reset();
        return true;
    });
    return round;
}

Pairs pairedRounds(int rounds, double seconds)
{
    Pairs pairs;
    Worker side;
    std::unique_ptr<StandinPlugin> plugin;
    const bool listening = runOn<bool>(side.context(), [&] {
        plugin = std::make_unique<StandinPlugin>();
        return plugin->listen();
    });
    if (!listening) {
        std::fprintf(stderr, "stand-in plug-in: cannot listen or write its token file\n");
    } else {
        QOVBridgeService *service = QOVBridgeService::instance();
        service->connectToHost(QStringLiteral("localhost"), plugin->port());
        if (qovtest::waitUntil([&] { return plugin->isPrepared(); }, 10000)) {
            const std::string frame = sampleChunkFrame();
            for (int i = 0; i < rounds; ++i) {
                pairs.service.push_back(
                    runOn<Round>(side.context(), [&] { return plugin->round(seconds); }));
                const Round bare = bareRound(frame, seconds);
                if (bare.frames == 0) {
                    pairs = Pairs {};
                    break;
                }
                pairs.bare.push_back(bare);
            }
        } else {
            std::fprintf(stderr, "service: no studio_prepared from the link\n");
        }
    }
    runOn<bool>(side.context(), [&] {
        plugin.reset();
        return true;
    });
    return pairs;
}

double medianRatio(const Pairs &pairs)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < pairs.service.size() && i < pairs.bare.size(); ++i) {
        const double bare = pairs.bare[i].mibPerSecond();
        ratios.push_back(bare > 0 ? pairs.service[i].mibPerSecond() / bare : 0);
    }
    if (ratios.empty())
        return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The token files and the program's data folder stay out of the real home.
    TempHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    const int rounds = envInt("QOV_BENCH_ROUNDS", 5);
    const double seconds = envInt("QOV_BENCH_SECONDS", 1);

    // An empty context: the sender's render costs what the engine's mix of nothing costs.
    qov::ContextBridge::createAudioContext();
    if (!qov::ContextBridge::existsAudioContext()) {
        std::fprintf(stderr, "no audio context\n");
        return 1;
    }

    const Pairs pairs = pairedRounds(rounds, seconds);
    // As the program ends: the service and its socket thread go before the context.
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    qov::ContextBridge::releaseAudioContext();
    if (pairs.service.empty() || pairs.bare.empty())
        return 1;

    print("service", median(pairs.service));
    print("bare socket pair", median(pairs.bare));
    // Each round against the bare round right after it: a change of the machine's pace
    // between rounds moves both.
    const double ratio = medianRatio(pairs);
    constexpr double kTarget = 0.5;
    std::printf("service / bare socket pair: ratio %.2f (target >= %.1f) %s\n", ratio, kTarget,
        ratio >= kTarget ? "met" : "MISSED");
    return 0;
}
