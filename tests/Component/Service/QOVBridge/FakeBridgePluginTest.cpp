/*
 * Tests the fake plug-in itself by playing the program's end of the link against it over a real
 * local socket. A test starts the fake, connects a Client, usually answers the token challenge,
 * then sends framed messages and compares them with what the fake has recorded or sent. Both ends
 * share one thread, so the fake reacts only while a wait runs events; checks therefore follow a
 * wait on a recorded count, a state or a signal. Spies are set up before the action that triggers
 * their signal, or it could be missed.
 */
#include "support/FakeBridgePlugin.h"

#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program's side in its barest form: a socket that frames what it sends and reads what
// the fake sends back.
class Client
{
public:
    // Blocks without running the fake: the system completes a connection to a listening port
    // before the listener picks it up. A true isConnected() therefore does not mean that the fake
    // has taken the client yet, and it does not follow later drops.
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_connected = m_socket.waitForConnected(5000);
    }
    bool isConnected() const { return m_connected; }
    void send(const qovvst::QOVvstMsg &message)
    {
        const std::string frame = qovvst::writeFrame(message);
        // The size is passed along because a frame may contain zero bytes. flush() then hands the
        // bytes to the system without waiting for the event loop.
        m_socket.write(frame.data(), qint64(frame.size()));
        m_socket.flush();
    }
    // Skips the framing, so a test can send bytes that no valid frame starts with.
    void sendRaw(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Answers the fake's challenge with `token`; with `awaitAccept`, true once the fake's
    // own proof checked.
    bool prove(const QString &token, bool awaitAccept = true)
    {
        // One proof object serves both steps, as the accept is checked against the exchange begun
        // by the challenge. Without `awaitAccept`, true only means that an answer was sent, not
        // that the token was right.
        qovvst::StudioProof proof(token.toStdString());
        qovvst::QOVvstMsg answer;
        const qovvst::QOVvstMsg challenge = nextMessage();
        if (proof.answerChallenge(challenge, answer) != qovvst::ProofError::None)
            return false;
        send(answer);
        return !awaitAccept || proof.checkAccept(nextMessage()) == qovvst::ProofError::None;
    }
    // The next message the fake sends, while the fake (on this thread) runs; empty when
    // none comes.
    qovvst::QOVvstMsg nextMessage()
    {
        // One read may bring part of a frame or several frames at once. The reader keeps the
        // partial bytes between calls, and messages beyond the first stay in the inbox for the
        // next call.
        if (!qovtest::waitUntil([this] {
                const QByteArray bytes = m_socket.readAll();
                m_reader.feed(bytes.constData(), std::size_t(bytes.size()),
                    [this](const qovvst::QOVvstMsg &message) { m_inbox.push_back(message); });
                return !m_inbox.empty();
            }))
            return {};
        const qovvst::QOVvstMsg message = m_inbox.front();
        m_inbox.erase(m_inbox.begin());
        return message;
    }
    // Reads what has arrived and hands back the blocks.
    std::vector<qovvst::process_block> readBlocks()
    {
        // Does not wait: the caller makes sure that data has arrived.
        const QByteArray bytes = m_socket.readAll();
        m_reader.feed(bytes.constData(), std::size_t(bytes.size()),
            [this](const qovvst::QOVvstMsg &message) { m_inbox.push_back(message); });
        std::vector<qovvst::process_block> blocks;
        for (const qovvst::QOVvstMsg &message : m_inbox) {
            if (message.topic() == "process_block")
                blocks.push_back(message.process_block());
        }
        // Messages of other topics are dropped here too, so this must not be called while one of
        // them is still wanted.
        m_inbox.clear();
        return blocks;
    }
    void sendChunk(qint64 position, qint64 id)
    {
        qovvst::QOVvstMsg message = qovvst::makeMessage("return_audio");
        qovvst::return_audio *chunk = message.mutable_return_audio();
        // A chunk covers 1024 samples from its position: position 1024 reaches up to, but not
        // including, 2048.
        chunk->set_sample_position(position);
        chunk->set_sample_count(1024);
        chunk->set_id(id);
        qovvst::audio_buffer *buffer = chunk->add_buffers();
        buffer->mutable_left()->Resize(1024, 0.5f);
        buffer->mutable_right()->Resize(1024, -0.5f);
        send(message);
    }
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    qovvst::FrameReader m_reader {qovvst::linkPayloadLimit(0)};
    std::vector<qovvst::QOVvstMsg> m_inbox;
    bool m_connected = false;
};

class FakeBridgePluginTest : public TempHomeTest
{
};

TEST_F(FakeBridgePluginTest, TokenFileLivesAsLongAsTheListener)
{
    auto plugin = std::make_unique<FakeBridgePlugin>();
    ASSERT_TRUE(plugin->listen());
    // Kept aside because the token file is looked up again by port after the plug-in is gone.
    const quint16 port = plugin->port();
    ASSERT_NE(port, 0);
    const qovvst::TokenResult read = qovvst::readTokenFile(port);
    ASSERT_TRUE(read.ok()) << qovvst::tokenErrorText(read.error);
    EXPECT_EQ(QString::fromStdString(read.token), plugin->token());
    plugin.reset();
    EXPECT_EQ(qovvst::readTokenFile(port).error, qovvst::TokenError::Missing);

    FakeBridgePlugin silent;
    ASSERT_TRUE(silent.listen(0, FakeBridgePlugin::TokenFile::Skip));
    EXPECT_TRUE(silent.token().isEmpty());
    EXPECT_EQ(qovvst::readTokenFile(silent.port()).error, qovvst::TokenError::Missing);
}

TEST_F(FakeBridgePluginTest, ScriptWaitsForEachBlocksAudio)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    // Three blocks of 512 samples in stream 3, starting at 0, 512 and 1024. The first goes out
    // once the studio is prepared; the others are held until audio covers what came before.
    plugin.scriptBlocks({FakeBridgePlugin::block(0, 512, 48000, 3, 2),
        FakeBridgePlugin::block(512, 512, 48000, 3, 2),
        FakeBridgePlugin::block(1024, 512, 48000, 3, 0)});
    Client client(plugin.port());
    ASSERT_TRUE(client.isConnected());
    ASSERT_TRUE(client.prove(plugin.token()));
    client.send(qovvst::makeMessage("studio_prepared"));

    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.sentBlocks().size() == 1; }));
    EXPECT_TRUE(plugin.proofAccepted());
    EXPECT_EQ(plugin.topics(), (QStringList {"bridge_answer", "studio_prepared"}));
    // The fake counts a block when it sends it, which can be before the bytes reach this socket.
    ASSERT_TRUE(client.socket().waitForReadyRead(5000));
    std::vector<qovvst::process_block> blocks = client.readBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].sample_count(), 512);
    EXPECT_EQ(blocks[0].play_state(), 2);

    // A chunk of another stream covers nothing.
    QSignalSpy finished(&plugin, &FakeBridgePlugin::scriptFinished);
    client.sendChunk(0, 99);
    // Samples 0 to 1023 cover the first two blocks together, so this single chunk releases the
    // remaining two. The script then finishes although nothing covers the last block, as the check
    // with 1025 samples shows.
    client.sendChunk(0, 3);
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.sentBlocks().size() == 3; }));
    EXPECT_TRUE(qovtest::waitForSignals(finished));
    EXPECT_EQ(plugin.chunks().size(), 2u);
    EXPECT_TRUE(plugin.isCovered(3, 0, 1024));
    EXPECT_FALSE(plugin.isCovered(3, 0, 1025));
    EXPECT_FALSE(plugin.isCovered(4, 0, 1));
    EXPECT_TRUE(plugin.isScriptFinished());
}

TEST_F(FakeBridgePluginTest, ChunksMergeIntoCoveredRanges)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    Client client(plugin.port());
    ASSERT_TRUE(client.isConnected());
    ASSERT_TRUE(client.prove(plugin.token()));
    // Sent out of order: 2048 to 3071, then 0 to 1023, and last the middle part that closes the
    // gap and leaves one range, 0 to 3071. The third argument of isCovered() is a length, so 3000
    // plus 100 runs past the end at 3072.
    for (qint64 position : {2048, 0, 1024})
        client.sendChunk(position, 1);
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.chunks().size() == 3; }));
    EXPECT_TRUE(plugin.isCovered(1, 0, 3072));
    EXPECT_TRUE(plugin.isCovered(1, 1500, 100));
    EXPECT_FALSE(plugin.isCovered(1, 3000, 100));
}

TEST_F(FakeBridgePluginTest, AnswerWithAnotherTokenIsRecordedButNotAccepted)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    Client client(plugin.port());
    // No accept is awaited, since the fake sends none for a foreign token and the wait would only
    // run out.
    ASSERT_TRUE(client.prove(QString(64, 'f'), false));
    // Without this wait the proof would read as not accepted simply because the answer had not
    // been handled yet.
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.messages().size() == 1; }));
    EXPECT_EQ(plugin.topics(), QStringList {"bridge_answer"});
    EXPECT_FALSE(plugin.proofAccepted());
}

TEST_F(FakeBridgePluginTest, LargeFrameBeforeTheProofDropsTheClient)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    QSignalSpy failed(&plugin, &FakeBridgePlugin::readerFailed);
    QSignalSpy gone(&plugin, &FakeBridgePlugin::clientDisconnected);
    Client client(plugin.port());
    qovvst::QOVvstMsg project = qovvst::makeMessage("send_project_data");
    // The client has proved nothing yet, so the smaller limit applies. After a proof, the chunks
    // of the other tests pass with 2 x 1024 floats, which is at least 8192 bytes.
    project.mutable_send_project_data()->set_data(std::string(4096, 'x'));
    client.send(project);
    ASSERT_TRUE(qovtest::waitForSignals(failed));
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("Frame length over the limit"));
    EXPECT_TRUE(qovtest::waitForSignals(gone));
    EXPECT_TRUE(plugin.messages().empty());
}

TEST_F(FakeBridgePluginTest, BadMagicDropsTheClient)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    QSignalSpy failed(&plugin, &FakeBridgePlugin::readerFailed);
    Client client(plugin.port());
    // The explicit length keeps the trailing zero bytes, at which a plain C string would end.
    client.sendRaw(QByteArray("\x01\x02\x03\x04\x00\x00\x00\x00", 8));
    ASSERT_TRUE(qovtest::waitForSignals(failed));
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("Magic number is not correct!"));
    EXPECT_TRUE(qovtest::waitUntil([&] { return !plugin.isClientConnected(); }));
}

TEST_F(FakeBridgePluginTest, SecondClientReplacesTheFirst)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    Client first(plugin.port());
    // Waiting for the count fixes the order: the fake must have taken the first client before the
    // second one connects.
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.connectionCount() == 1; }));
    Client second(plugin.port());
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.connectionCount() == 2; }));
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return first.socket().state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(second.prove(plugin.token()));
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.proofAccepted(); }));
    EXPECT_TRUE(plugin.sendTopic("show_window"));
    EXPECT_TRUE(second.socket().waitForReadyRead(5000));
}

} // namespace
