// The plug-in's listener and the link's proof: who may become the studio's connection, how
// waiting clients are let go, and the token files of this and of ended listeners.
#include "PluginTestSupport.h"
#include "QOVvstServer.h"

#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using PluginTestSupport::ScopedHome;
using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A listening server in a fresh home, recording the messages of its connection.
struct Listener
{
    explicit Listener(std::chrono::milliseconds helloLimit = 5s)
    {
        // Limit and callbacks are in place before the server listens, so even the first client
        // meets them.
        server.setHelloLimit(helloLimit);
        server.setCallbacks([this] { ++changes; },
            [this](const qovvst::QOVvstMsg &msg) {
                // Pairs with the lock in heard(), which the test calls while messages may still be
                // arriving.
                std::lock_guard<std::mutex> lock(mutex);
                topics.push_back(msg.topic());
            });
        // Port 0 lets the system choose, so tests do not collide on a fixed number; getBoundPort()
        // gives the real one.
        listening = server.beginWaitingForSocket(0, "127.0.0.1");
        // The token comes from the file kept for the bound port, so this has to follow the start
        // of listening.
        const qovvst::TokenResult read
            = qovvst::readTokenFile(std::uint16_t(server.getBoundPort()));
        token = read.token;
    }
    ~Listener()
    {
        // The callbacks capture this and use mutex and topics, which are declared after server and
        // so are destroyed before it. They are cleared and the server stopped while those members
        // still exist.
        server.clearCallbacks();
        server.stop();
    }

    int port() const { return server.getBoundPort(); }
    bool isConnected() const
    {
        // The local shared_ptr keeps the connection alive between the null check and the call.
        const std::shared_ptr<QOVvstConnectionObject> connection = server.currentConnection();
        return connection && connection->isConnected();
    }
    bool heard(const std::string &topic) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(topics.begin(), topics.end(), topic) != topics.end();
    }

    // Declared before server, so the home is set up first and outlives the server and its token
    // file.
    ScopedHome home;
    QOVvstSever server;
    bool listening = false;
    std::string token;
    std::atomic<int> changes {0};
    mutable std::mutex mutex;
    std::vector<std::string> topics;
};

// A fixed nonce lets the tests work out for themselves the proof that the plug-in must send back.
const std::string kStudioNonce(qovvst::kNonceBytes, 'S');

std::string answerFrame(const std::string &token, const std::string &pluginNonce,
    const std::string &studioNonce = kStudioNonce)
{
    qovvst::QOVvstMsg answer = qovvst::makeMessage("bridge_answer");
    answer.mutable_bridge_answer()->set_nonce(studioNonce);
    // The proof binds the token to both nonces. The accept is checked against the same inputs
    // under kPluginProofLabel, so the label is what tells the two directions apart.
    answer.mutable_bridge_answer()->set_proof(
        qovvst::linkProof(token, qovvst::kStudioProofLabel, pluginNonce, studioNonce));
    return qovvst::writeFrame(answer);
}

// The nonce of the first challenge the peer received; empty without one.
std::string challengeOf(const StudioPeer &peer)
{
    // An empty result fails the callers' checks on the nonce, so a missing challenge shows up
    // there and not as a refused proof.
    if (!peer.waitForCount("bridge_challenge", 1, 5s))
        return {};
    return peer.messages("bridge_challenge").front().bridge_challenge().nonce();
}

struct AnswerCase
{
    const char *name;
    // The bytes the client sends, given the right token and the challenge's nonce.
    std::function<std::string(const std::string &token, const std::string &nonce)> bytes;
    bool accepted;
};

class AnswerTable : public ::testing::TestWithParam<AnswerCase>
{
};

} // namespace

TEST_P(AnswerTable, OnlyAnAnswerThatProvesTheTokenMakesTheConnection)
{
    // Short, because the half-answer row has to wait until the limit runs out.
    Listener listener(200ms);
    ASSERT_TRUE(listener.listening);
    StudioPeer client;
    ASSERT_TRUE(client.connect(listener.port()));
    const std::string nonce = challengeOf(client);
    ASSERT_EQ(nonce.size(), qovvst::kNonceBytes);
    ASSERT_TRUE(client.sendRaw(GetParam().bytes(listener.token, nonce)));
    if (GetParam().accepted) {
        ASSERT_TRUE(client.waitForCount("bridge_accept", 1));
        // The listener proves itself in turn: the expected value needs the token and the studio
        // nonce from the answer, so a bare acknowledgement would not pass.
        EXPECT_EQ(client.messages("bridge_accept").front().bridge_accept().proof(),
            qovvst::linkProof(listener.token, qovvst::kPluginProofLabel, nonce, kStudioNonce));
        // Polled, because the client can read the accept before the server shows the connection as
        // current.
        EXPECT_TRUE(waitUntil([&] { return listener.isConnected(); }));
        // Frames after the proof are handled, both ways.
        ASSERT_TRUE(client.sendTopic("studio_prepared"));
        EXPECT_TRUE(waitUntil([&] { return listener.heard("studio_prepared"); }));
        // Sent from the plug-in's side, to cover the other direction.
        ASSERT_TRUE(
            listener.server.currentConnection()->sendMessage(qovvst::makeMessage("show_window")));
        EXPECT_TRUE(client.waitForCount("show_window", 1));
    } else {
        // Waiting for the close comes first: by then the client has been turned down, so the
        // checks below do not merely run too early.
        EXPECT_TRUE(client.waitForClosed());
        EXPECT_FALSE(listener.isConnected());
        EXPECT_TRUE(client.messages("bridge_accept").empty());
        // A refused client must not even trigger the change callback.
        EXPECT_EQ(listener.changes.load(), 0);
    }
}

// The row names become part of the test names, so gtest needs them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, AnswerTable,
    ::testing::Values(AnswerCase {"RightProof",
                          [](auto &token, auto &nonce) { return answerFrame(token, nonce); }, true},
        AnswerCase {"ProofWithAnotherToken",
            [](const std::string &token, const std::string &nonce) {
                // A last character of '0' becomes '1' and any other becomes '0', so the token
                // always differs while its length stays the same.
                std::string wrong = token;
                wrong.back() = wrong.back() == '0' ? '1' : '0';
                return answerFrame(wrong, nonce);
            },
            false},
        AnswerCase {"ProofOfAnotherChallenge",
            [](const std::string &token, const std::string &nonce) {
                // One flipped bit is enough: the proof is well formed and uses the right token,
                // but belongs to a challenge this client was never given.
                std::string other = nonce;
                other[0] = char(other[0] ^ 1);
                return answerFrame(token, other);
            },
            false},
        AnswerCase {"ShortNonce",
            [](const std::string &token, const std::string &nonce) {
                // Built by hand, because answerFrame() puts the same nonce in the field and in the
                // proof. Here the field is one byte short of kNonceBytes.
                qovvst::QOVvstMsg answer = qovvst::makeMessage("bridge_answer");
                answer.mutable_bridge_answer()->set_nonce(kStudioNonce.substr(1));
                answer.mutable_bridge_answer()->set_proof(
                    qovvst::linkProof(token, qovvst::kStudioProofLabel, nonce, kStudioNonce));
                return qovvst::writeFrame(answer);
            },
            false},
        // What an older studio sends: the token in clear, as field 17.
        AnswerCase {"OldHelloWithTheToken",
            [](const std::string &token, const std::string &) {
                // The pieces are separate literals because a hex escape takes in every hex digit
                // after it: joined in one literal, the b of bridge_hello would become part of the
                // escape.
                const std::string payload = std::string("\x0A\x0C", 2) + "bridge_hello"
                    + std::string("\x8A\x01\x42\x0A\x40", 5) + token;
                return qovvst::frameHeader(std::uint32_t(payload.size())) + payload;
            },
            false},
        AnswerCase {"TheChallengeSentBack",
            [](const std::string &, const std::string &nonce) {
                // A well-formed frame with the right nonce, but without any proof of the token.
                qovvst::QOVvstMsg challenge = qovvst::makeMessage("bridge_challenge");
                challenge.mutable_bridge_challenge()->set_nonce(nonce);
                return qovvst::writeFrame(challenge);
            },
            false},
        AnswerCase {"AnotherFrameFirst",
            [](const std::string &token, const std::string &nonce) {
                // The valid answer follows in the same bytes, and still does not help: the first
                // frame has to be the answer.
                return qovvst::writeFrame(qovvst::makeMessage("studio_prepared"))
                    + answerFrame(token, nonce);
            },
            false},
        AnswerCase {"BadMagic",
            [](const std::string &token, const std::string &nonce) {
                // XOR with a nonzero value changes the byte whatever it was. The rest of the
                // frame, proof included, stays valid.
                std::string frame = answerFrame(token, nonce);
                frame[0] = char(frame[0] ^ 0x5A);
                return frame;
            },
            false},
        // Larger than any answer may be; nothing that large is read before the proof.
        AnswerCase {"OversizedBeforeTheProof",
            [](const std::string &, const std::string &) {
                // Just a header that announces one byte more than the limit; no payload follows
                // it.
                return qovvst::frameHeader(qovvst::kHelloPayloadLimit + 1);
            },
            false},
        // Half an answer, then nothing: the limit closes it.
        AnswerCase {"HalfAnAnswerPastTheLimit",
            [](const std::string &token, const std::string &nonce) {
                const std::string frame = answerFrame(token, nonce);
                return frame.substr(0, frame.size() / 2);
            },
            false}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

TEST(LinkHandshakeTest, EveryClientIsChallengedFirstWithAFreshNonce)
{
    Listener listener;
    ASSERT_TRUE(listener.listening);
    StudioPeer first;
    StudioPeer second;
    ASSERT_TRUE(first.connect(listener.port()));
    ASSERT_TRUE(second.connect(listener.port()));
    const std::string firstNonce = challengeOf(first);
    const std::string secondNonce = challengeOf(second);
    EXPECT_EQ(firstNonce.size(), qovvst::kNonceBytes);
    EXPECT_EQ(secondNonce.size(), qovvst::kNonceBytes);
    EXPECT_NE(firstNonce, secondNonce);
    // Neither client has answered, so a challenge alone must bring no accept and no connection.
    EXPECT_TRUE(first.messages("bridge_accept").empty());
    EXPECT_FALSE(listener.isConnected());
}

// Another local user may connect as often as they like: only a client that proves the token
// replaces the studio's link, and then the newest studio wins.
TEST(LinkHandshakeTest, OnlyAProvenClientDisplacesTheProvenOne)
{
    Listener listener;
    ASSERT_TRUE(listener.listening);
    StudioPeer studio;
    ASSERT_TRUE(studio.connectAndGreet(listener.port()));
    ASSERT_TRUE(waitUntil([&] { return listener.isConnected(); }));
    // Kept for the comparisons below. Holding the pointer also keeps the old object's address from
    // being reused, so a later "not proven" really means another connection.
    const std::shared_ptr<QOVvstConnectionObject> proven = listener.server.currentConnection();

    StudioPeer wrong;
    ASSERT_TRUE(wrong.connect(listener.port()));
    // The answer fits this client's own challenge, so the token is the only thing wrong with it.
    ASSERT_TRUE(wrong.sendRaw(answerFrame(std::string(64, 'a'), challengeOf(wrong))));
    EXPECT_TRUE(wrong.waitForClosed());
    // More silent clients than may wait: the oldest of them goes, never the studio.
    std::vector<std::unique_ptr<StudioPeer>> silent;
    // Two more than may wait: with a limit of 8, ten connect and the first must give way.
    for (std::size_t i = 0; i < QOVvstSever::kMaxPendingClients + 2; ++i) {
        silent.push_back(std::make_unique<StudioPeer>());
        ASSERT_TRUE(silent.back()->connect(listener.port()));
        // Waiting for each challenge makes sure the server has taken this client before the next
        // one connects, so front() really is the oldest.
        ASSERT_FALSE(challengeOf(*silent.back()).empty());
    }
    EXPECT_TRUE(silent.front()->waitForClosed());
    EXPECT_FALSE(studio.isClosed());
    EXPECT_EQ(listener.server.currentConnection(), proven);
    // An unchanged pointer does not show that the link still works, so a message is sent over it
    // as well.
    ASSERT_TRUE(proven->sendMessage(qovvst::makeMessage("show_window")));
    EXPECT_TRUE(studio.waitForCount("show_window", 1));

    StudioPeer newer;
    ASSERT_TRUE(newer.connectAndGreet(listener.port()));
    EXPECT_TRUE(studio.waitForClosed());
    ASSERT_TRUE(waitUntil([&] {
        // One copy serves all three tests. While the links change over, the current connection may
        // be null, still the old one, or not yet connected.
        const auto current = listener.server.currentConnection();
        return current && current != proven && current->isConnected();
    }));
}

TEST(LinkHandshakeTest, EightSilentClientsDoNotKeepTheStudioOut)
{
    // Far beyond the test: the silent clients would wait all along.
    Listener listener(60s);
    ASSERT_TRUE(listener.listening);
    std::vector<std::unique_ptr<StudioPeer>> silent;
    for (std::size_t i = 0; i < QOVvstSever::kMaxPendingClients; ++i) {
        silent.push_back(std::make_unique<StudioPeer>());
        ASSERT_TRUE(silent.back()->connect(listener.port()));
    }
    // connect() can return before the server has taken the client. Without this wait the studio
    // might arrive while there is still room, and nobody would have to go.
    ASSERT_TRUE(waitUntil([&] { return listener.server.pendingClientCount() == silent.size(); }));

    StudioPeer studio;
    ASSERT_TRUE(studio.connectAndGreet(listener.port()));
    EXPECT_TRUE(waitUntil([&] { return listener.isConnected(); }));
    EXPECT_TRUE(silent.front()->waitForClosed());
    // With a limit of 8: the studio comes as the ninth, the oldest silent client goes, and the
    // studio stops being pending once proven, which leaves 7.
    EXPECT_EQ(listener.server.pendingClientCount(), silent.size() - 1);
}

TEST(LinkHandshakeTest, ClientsPastTheHelloLimitAreLetGoWithoutANewcomer)
{
    // No further client connects in this test, so it has to be the time limit that closes these.
    Listener listener(200ms);
    ASSERT_TRUE(listener.listening);
    std::vector<std::unique_ptr<StudioPeer>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<StudioPeer>());
        ASSERT_TRUE(silent.back()->connect(listener.port()));
    }
    for (const auto &peer : silent)
        EXPECT_TRUE(peer->waitForClosed());
    // Polled, because a client may notice the close before the server's count has dropped.
    EXPECT_TRUE(waitUntil([&] { return listener.server.pendingClientCount() == 0; }));
    EXPECT_FALSE(listener.isConnected());
}

// --- token files -------------------------------------------------------------------------

namespace {

// A socket of this process listening on 127.0.0.1; port 0 until it listens.
class LoopbackSocket
{
public:
    // With listen false the port is only bound: it has a number, but connections to it are
    // refused.
    explicit LoopbackSocket(bool listen)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // A failure at any step leaves m_port at 0, which the tests check before they use the
        // port.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || (listen && ::listen(m_fd, 4) != 0)
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackSocket()
    {
        // The constructor may have returned early with the socket already open, so this looks at
        // the descriptor and not at the port.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    std::uint16_t port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

} // namespace

TEST(LinkTokenFileTest, StartRemovesFilesOfPortsNobodyListensOnAndStopRemovesItsOwn)
{
    ScopedHome home;
    LoopbackSocket live(true);
    ASSERT_NE(live.port(), 0);
    // Stands for another running plug-in: its port is being listened on, so its file has to
    // survive both the start and the end of the server below.
    ASSERT_TRUE(qovvst::writeTokenFile(live.port()).ok());
    std::uint16_t stale = 0;
    {
        LoopbackSocket bound(false); // bound, never listening: nobody serves this port
        // The number outlives the socket, which closes at the end of this block, while the token
        // file written for it stays behind.
        stale = bound.port();
        ASSERT_NE(stale, 0);
        ASSERT_TRUE(qovvst::writeTokenFile(stale).ok());
    }
    // Not named after a port, so the clean-up has to leave it alone.
    const std::string other = qovvst::tokenFolderPath() + "/notes";
    std::ofstream(other) << "kept";

    int port = 0;
    {
        // There is no call to stop(): the end of this block destroys the server, and that alone
        // has to remove its token file.
        QOVvstSever server;
        ASSERT_TRUE(server.beginWaitingForSocket(0, "127.0.0.1"));
        // Copied out, because the server no longer exists when its file is looked for after the
        // block.
        port = server.getBoundPort();
        EXPECT_TRUE(qovvst::readTokenFile(std::uint16_t(port)).ok());
        // The stale file was written before the server started, so Missing here means that the
        // start removed it.
        EXPECT_EQ(qovvst::readTokenFile(stale).error, qovvst::TokenError::Missing);
        EXPECT_TRUE(qovvst::readTokenFile(live.port()).ok());
        EXPECT_TRUE(fs::exists(other));
    }
    EXPECT_EQ(qovvst::readTokenFile(std::uint16_t(port)).error, qovvst::TokenError::Missing);
    // Ending the server takes away its own file and not that of the other listener.
    EXPECT_TRUE(qovvst::readTokenFile(live.port()).ok());
}
