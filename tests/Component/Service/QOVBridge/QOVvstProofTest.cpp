/*
 * Exercises a three-message handshake in which PluginProof and StudioProof show each other that
 * they hold the same token. The calls have a fixed order: challenge() fills the first message,
 * answerChallenge() turns it into an answer with a nonce and a proof, checkAnswer() verifies that
 * and fills the accept, and checkAccept() verifies the last proof. The first test pins
 * linkProof(), the keyed hash, to fixed values. The others pass the messages between the two
 * objects in memory, without a socket, and spoil one message or one step at a time.
 */
#include "proto/QOVvstProof.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "proto/QOVvstFrame.h"

namespace {

using qovvst::PluginProof;
using qovvst::ProofError;
using qovvst::QOVvstMsg;
using qovvst::StudioProof;

// 64 hex digits that decode to a 32-byte key. The pattern includes letters, so upper-casing it
// further down really changes the string.
const std::string kToken = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// Valid hex of the right length too, so a refusal with it comes from the differing key and not
// from the token's form.
const std::string kOtherToken(64, 'e');

std::string hex(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// Gives 32 consecutive byte values: 0x01 leads to 01..20 and 0xA0 to A0..BF. The two ranges do not
// overlap, so swapping the nonces would change the HMAC input.
std::string nonceOf(unsigned char first)
{
    std::string nonce;
    for (unsigned char i = 0; i < 32; ++i)
        nonce.push_back(char(first + i));
    return nonce;
}

// The two labels, the nonces and the order of the HMAC's input are what the two ends must
// agree on across versions: the values are HMAC-SHA256 computed apart from this code.
TEST(QOVvstProofTest, ProofsAreHmacSha256OfLabelZeroAndBothNonces)
{
    const std::string plugin = nonceOf(0x01);
    const std::string studio = nonceOf(0xA0);
    EXPECT_EQ(hex(qovvst::linkProof(kToken, qovvst::kStudioProofLabel, plugin, studio)),
        "6355547044a809371fb16b4d711bd83ebcd62d65e2b72da10268bc08a4a8d6eb");
    // Key, nonces and their order are as before; the label alone makes the digest differ, which
    // keeps one end's proof from passing as the other's.
    EXPECT_EQ(hex(qovvst::linkProof(kToken, qovvst::kPluginProofLabel, plugin, studio)),
        "bb42e99c3e24425d6484d5d9354b9fcff8d2bef04f219338685d053de4f14a0f");
    // The token file's hex digits in either case are the same key.
    std::string upper = kToken;
    // toupper() takes an int that must be in the range of unsigned char or EOF, hence the cast
    // first.
    for (char &c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(qovvst::linkProof(upper, qovvst::kStudioProofLabel, plugin, studio),
        qovvst::linkProof(kToken, qovvst::kStudioProofLabel, plugin, studio));

    // Unusable input yields an empty string instead of a digest: here a 31-byte nonce, then a
    // 33-byte nonce, a 62-digit token, and a token of 64 characters whose last one is not a hex
    // digit.
    EXPECT_TRUE(
        qovvst::linkProof(kToken, qovvst::kStudioProofLabel, plugin.substr(1), studio).empty());
    EXPECT_TRUE(qovvst::linkProof(kToken, qovvst::kStudioProofLabel, plugin, studio + "x").empty());
    EXPECT_TRUE(
        qovvst::linkProof(kToken.substr(2), qovvst::kStudioProofLabel, plugin, studio).empty());
    EXPECT_TRUE(
        qovvst::linkProof(std::string(63, 'a') + "g", qovvst::kStudioProofLabel, plugin, studio)
            .empty());
}

TEST(QOVvstProofTest, BothEndsProveTheTokenWithoutSendingIt)
{
    PluginProof plugin(kToken);
    StudioProof studio(kToken);
    QOVvstMsg challenge;
    // The steps are asserted, not just expected, because each later call needs the message that
    // the previous one filled.
    ASSERT_EQ(plugin.challenge(challenge), ProofError::None);
    QOVvstMsg answer;
    ASSERT_EQ(studio.answerChallenge(challenge, answer), ProofError::None);
    QOVvstMsg accept;
    ASSERT_EQ(plugin.checkAnswer(answer, accept), ProofError::None);
    ASSERT_EQ(studio.checkAccept(accept), ProofError::None);
    EXPECT_TRUE(studio.isProven());

    EXPECT_EQ(challenge.topic(), "bridge_challenge");
    EXPECT_EQ(challenge.bridge_challenge().nonce().size(), qovvst::kNonceBytes);
    EXPECT_EQ(answer.topic(), "bridge_answer");
    EXPECT_EQ(answer.bridge_answer().nonce().size(), qovvst::kNonceBytes);
    EXPECT_EQ(answer.bridge_answer().proof().size(), qovvst::kProofBytes);
    EXPECT_EQ(accept.topic(), "bridge_accept");
    EXPECT_EQ(accept.bridge_accept().proof().size(), qovvst::kProofBytes);
    const std::string wire
        = qovvst::writeFrame(challenge) + qovvst::writeFrame(answer) + qovvst::writeFrame(accept);
    // The key could show up as the 64 hex digits or as the 32 raw bytes they stand for, so the
    // joined frames are searched for both forms.
    const std::string key = QByteArray::fromHex(QByteArray::fromStdString(kToken)).toStdString();
    EXPECT_EQ(wire.find(kToken), std::string::npos);
    EXPECT_EQ(wire.find(key), std::string::npos);

    // A fresh nonce for every connection, on both ends.
    PluginProof again(kToken);
    // New objects are needed on both ends, since one object serves a single exchange and refuses a
    // repeated step as OutOfTurn.
    StudioProof studioAgain(kToken);
    QOVvstMsg secondChallenge;
    QOVvstMsg secondAnswer;
    ASSERT_EQ(again.challenge(secondChallenge), ProofError::None);
    ASSERT_EQ(studioAgain.answerChallenge(secondChallenge, secondAnswer), ProofError::None);
    EXPECT_NE(secondChallenge.bridge_challenge().nonce(), challenge.bridge_challenge().nonce());
    EXPECT_NE(secondAnswer.bridge_answer().nonce(), answer.bridge_answer().nonce());
}

// The messages of one connection, kept together so that a case can build a later message from the
// nonces and proofs of the earlier ones.
struct Exchange
{
    QOVvstMsg challenge;
    QOVvstMsg answer;
    QOVvstMsg accept;
};

struct TamperCase
{
    const char *name;
    // The plug-in end holds kToken in every row; a different value here makes a well-formed answer
    // under the wrong key.
    std::string studioToken;
    // Changes the answer before the plug-in checks it.
    std::function<void(QOVvstMsg &answer)> answer;
    ProofError pluginError;
};

// The expected errors reveal the order of the checks: topic first (OutOfTurn), then the nonce's
// length (BadNonce), then the proof (BadProof). An answer with just its topic lacks both nonce and
// proof, and is reported as BadNonce.
TEST(QOVvstProofTest, ThePlugInRefusesEveryAnswerButTheRightOne)
{
    // Flipping a bit of the nonce leaves it 32 bytes long, so that row passes the length check and
    // fails on the HMAC, which was made over the unchanged nonce.
    const TamperCase cases[] = {
        {"another token", kOtherToken, [](QOVvstMsg &) {}, ProofError::BadProof},
        {"one bit of the proof", kToken,
            [](QOVvstMsg &answer) {
                (*answer.mutable_bridge_answer()->mutable_proof())[5] ^= 0x10;
            },
            ProofError::BadProof},
        {"another nonce than the proof's", kToken,
            [](QOVvstMsg &answer) { (*answer.mutable_bridge_answer()->mutable_nonce())[0] ^= 1; },
            ProofError::BadProof},
        {"short proof", kToken,
            [](QOVvstMsg &answer) { answer.mutable_bridge_answer()->mutable_proof()->pop_back(); },
            ProofError::BadProof},
        {"no proof", kToken,
            [](QOVvstMsg &answer) { answer.mutable_bridge_answer()->clear_proof(); },
            ProofError::BadProof},
        {"short nonce", kToken,
            [](QOVvstMsg &answer) { answer.mutable_bridge_answer()->mutable_nonce()->pop_back(); },
            ProofError::BadNonce},
        {"the answer's topic only", kToken,
            [](QOVvstMsg &answer) { answer = qovvst::makeMessage("bridge_answer"); },
            ProofError::BadNonce},
        {"the sub-message without its topic", kToken,
            [](QOVvstMsg &answer) { answer.set_topic("x"); }, ProofError::OutOfTurn},
        // What an older program sends first: refused, not read as a proof.
        {"an old hello with the token", kToken,
            [](QOVvstMsg &answer) {
                // Starting from an empty message drops the real answer's nonce and proof, leaving
                // nothing but the topic.
                answer = QOVvstMsg();
                answer.set_topic("bridge_hello");
            },
            ProofError::OutOfTurn},
        {"another frame first", kToken,
            [](QOVvstMsg &answer) { answer = qovvst::makeMessage("studio_prepared"); },
            ProofError::OutOfTurn},
    };
    for (const TamperCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends are rebuilt for each row because a refused answer uses up the plug-in's turn.
        PluginProof plugin(kToken);
        StudioProof studio(c.studioToken);
        Exchange exchange;
        ASSERT_EQ(plugin.challenge(exchange.challenge), ProofError::None);
        ASSERT_EQ(studio.answerChallenge(exchange.challenge, exchange.answer), ProofError::None);
        c.answer(exchange.answer);
        EXPECT_EQ(plugin.checkAnswer(exchange.answer, exchange.accept), c.pluginError);
        // A refused answer must leave the accept unfilled, or the plug-in would hand its own proof
        // to a peer that has proven nothing.
        EXPECT_FALSE(exchange.accept.has_bridge_accept());
        EXPECT_FALSE(qovvst::proofErrorText(c.pluginError).empty());
    }
}

TEST(QOVvstProofTest, TheStudioTrustsOnlyThePlugInsOwnProofOfThisConnection)
{
    // The plug-in's accept for another connection with the same token.
    PluginProof otherPlugin(kToken);
    StudioProof otherStudio(kToken);
    Exchange other;
    ASSERT_EQ(otherPlugin.challenge(other.challenge), ProofError::None);
    ASSERT_EQ(otherStudio.answerChallenge(other.challenge, other.answer), ProofError::None);
    ASSERT_EQ(otherPlugin.checkAnswer(other.answer, other.accept), ProofError::None);

    // The accept is built by a function because the nonces it may depend on are drawn anew for
    // each row.
    const struct
    {
        const char *name;
        std::function<QOVvstMsg(const Exchange &mine)> accept;
        ProofError error;
    } cases[] = {
        {"its own proof sent back",
            [](const Exchange &mine) {
                // This proof covers the right nonces with the right key, but under the studio's
                // label, so it does not match the plug-in's proof.
                QOVvstMsg accept = qovvst::makeMessage("bridge_accept");
                accept.mutable_bridge_accept()->set_proof(mine.answer.bridge_answer().proof());
                return accept;
            },
            ProofError::BadProof},
        {"another connection's accept", [&other](const Exchange &) { return other.accept; },
            ProofError::BadProof},
        {"a proof made with another token",
            [](const Exchange &mine) {
                // Label and both nonces are the right ones here; the key is the single thing that
                // is wrong.
                QOVvstMsg accept = qovvst::makeMessage("bridge_accept");
                accept.mutable_bridge_accept()->set_proof(qovvst::linkProof(kOtherToken,
                    qovvst::kPluginProofLabel, mine.challenge.bridge_challenge().nonce(),
                    mine.answer.bridge_answer().nonce()));
                return accept;
            },
            ProofError::BadProof},
        {"an empty accept", [](const Exchange &) { return qovvst::makeMessage("bridge_accept"); },
            ProofError::BadProof},
        {"a second challenge", [](const Exchange &mine) { return mine.challenge; },
            ProofError::OutOfTurn},
        {"another frame", [](const Exchange &) { return qovvst::makeMessage("show_window"); },
            ProofError::OutOfTurn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A challenge carries a nonce and no proof, so the studio answers an end with another
        // token just the same. The difference comes out at checkAccept().
        PluginProof impostor(kOtherToken);
        StudioProof studio(kToken);
        Exchange mine;
        ASSERT_EQ(impostor.challenge(mine.challenge), ProofError::None);
        ASSERT_EQ(studio.answerChallenge(mine.challenge, mine.answer), ProofError::None);
        EXPECT_EQ(studio.checkAccept(c.accept(mine)), c.error);
        EXPECT_FALSE(studio.isProven());
        // One accept per answer: even the right one no longer counts.
        EXPECT_EQ(studio.checkAccept(other.accept), ProofError::OutOfTurn);
    }
}

TEST(QOVvstProofTest, StepsOutOfTurnOrWithoutAUsableTokenAreRefused)
{
    // Receives the output of calls of which only the returned error matters; its content is not
    // checked.
    QOVvstMsg message;
    {
        PluginProof plugin(kToken);
        // An answer before the challenge is refused without using up the object: the challenge
        // that follows still succeeds.
        EXPECT_EQ(plugin.checkAnswer(qovvst::makeMessage("bridge_answer"), message),
            ProofError::OutOfTurn);
        ASSERT_EQ(plugin.challenge(message), ProofError::None);
        EXPECT_EQ(plugin.challenge(message), ProofError::OutOfTurn);
    }
    {
        // The first answer is the only one, right or wrong.
        PluginProof plugin(kToken);
        StudioProof studio(kToken);
        Exchange exchange;
        ASSERT_EQ(plugin.challenge(exchange.challenge), ProofError::None);
        ASSERT_EQ(studio.answerChallenge(exchange.challenge, exchange.answer), ProofError::None);
        // The wrong frame takes the one turn, so the genuine answer after it is refused as well.
        EXPECT_EQ(plugin.checkAnswer(qovvst::makeMessage("show_window"), exchange.accept),
            ProofError::OutOfTurn);
        EXPECT_EQ(plugin.checkAnswer(exchange.answer, exchange.accept), ProofError::OutOfTurn);
    }
    {
        StudioProof studio(kToken);
        // An accept that comes too early does not block the challenge step, as the next call still
        // gets as far as the nonce check and returns BadNonce.
        EXPECT_EQ(studio.checkAccept(qovvst::makeMessage("bridge_accept")), ProofError::OutOfTurn);
        QOVvstMsg challenge = qovvst::makeMessage("bridge_challenge");
        challenge.mutable_bridge_challenge()->set_nonce(std::string(31, 'n'));
        EXPECT_EQ(studio.answerChallenge(challenge, message), ProofError::BadNonce);
        challenge.mutable_bridge_challenge()->set_nonce(std::string(32, 'n'));
        // The nonce is now long enough, yet the failed attempt with 31 bytes has already spent the
        // turn.
        EXPECT_EQ(studio.answerChallenge(challenge, message), ProofError::OutOfTurn);
    }
    // Empty, one digit short, and the right length with characters that are not hex.
    for (const std::string &token : {std::string(), std::string(63, 'a'), std::string(64, 'x')}) {
        SCOPED_TRACE(token);
        PluginProof plugin(token);
        EXPECT_EQ(plugin.challenge(message), ProofError::BadToken);
        StudioProof studio(token);
        QOVvstMsg challenge = qovvst::makeMessage("bridge_challenge");
        // A nonce of valid length, so that BadToken is the one error left to report.
        challenge.mutable_bridge_challenge()->set_nonce(std::string(32, 'n'));
        EXPECT_EQ(studio.answerChallenge(challenge, message), ProofError::BadToken);
    }
}

} // namespace
