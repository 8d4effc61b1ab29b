#pragma once

#include "proto/QOVvst.pb.h"

#include <cstddef>
#include <string>

// The link's proof that each end holds the port's token (proto/QOVvstToken.h), made without
// the token crossing the link. On accept the plug-in sends "bridge_challenge" with a fresh
// nonce; the program answers with "bridge_answer": a fresh nonce of its own and its proof;
// the plug-in checks it and sends "bridge_accept" with its own proof, which the program
// checks before it sends or trusts anything else. A proof is HMAC-SHA256 keyed by the
// token's 32 bytes over its side's label, a zero byte, the plug-in's nonce and the
// program's nonce: a listener without the token learns nothing it could use, and no proof
// serves for the other side or another connection.
// Plain C++ and libsodium: both deliverables use it. One object per connection, used by one
// thread at a time.
namespace qovvst {

constexpr std::size_t kNonceBytes = 32;
constexpr std::size_t kProofBytes = 32;
inline constexpr char kStudioProofLabel[] = "QOV bridge link v1: studio proof";
inline constexpr char kPluginProofLabel[] = "QOV bridge link v1: plug-in proof";

enum class ProofError {
    None,
    BadToken, // the token is not 64 hex digits
    Random, // no random bytes from the system
    OutOfTurn, // not the frame this step waits for, or a step out of order
    BadNonce, // the peer's nonce is not 32 bytes
    BadProof, // the peer's proof is not 32 bytes or does not match
};

// A short English text for logs, empty for ProofError::None.
std::string proofErrorText(ProofError error);

// The proof of `label`'s side (one of the labels above) for the two nonces, keyed by the
// 64-hex-digit token; empty when the token or a nonce has the wrong size. Any thread.
std::string linkProof(const std::string &token, const char *label, const std::string &pluginNonce,
    const std::string &studioNonce);

// The plug-in's end of one connection's proof.
class PluginProof
{
public:
    explicit PluginProof(const std::string &token);
    ~PluginProof(); // wipes the key
    PluginProof(const PluginProof &) = delete;
    PluginProof &operator=(const PluginProof &) = delete;

    // The connection's first frame, with a fresh nonce. Once per object.
    ProofError challenge(QOVvstMsg &out);
    // Checks the program's first frame against the challenge; on None `accept` is the
    // frame that must go out before any other. Once per object: a second answer, or one
    // without a challenge, is OutOfTurn.
    ProofError checkAnswer(const QOVvstMsg &message, QOVvstMsg &accept);

private:
    std::string m_token;
    std::string m_nonce;
    bool m_answered = false;
};

// The program's end of one connection's proof.
class StudioProof
{
public:
    explicit StudioProof(const std::string &token);
    ~StudioProof(); // wipes the key
    StudioProof(const StudioProof &) = delete;
    StudioProof &operator=(const StudioProof &) = delete;

    // The plug-in's first frame; on None `answer` is the frame to send.
    ProofError answerChallenge(const QOVvstMsg &message, QOVvstMsg &answer);
    // The plug-in's second frame; None: the plug-in holds the token.
    ProofError checkAccept(const QOVvstMsg &message);
    bool hasAnswered() const { return m_answered; }
    bool isProven() const { return m_proven; }

private:
    std::string m_token;
    std::string m_expected; // the plug-in's proof, once the answer went out
    bool m_answered = false;
    bool m_proven = false;
};

} // namespace qovvst
