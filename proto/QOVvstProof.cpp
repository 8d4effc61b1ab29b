/*
 * Lets the two ends of the bridge link show each other that they hold the same token without
 * sending it. PluginProof::challenge() sends a nonce, StudioProof::answerChallenge() returns its
 * own nonce with a proof, PluginProof::checkAnswer() verifies that and issues the accept, and
 * StudioProof::checkAccept() verifies the accept. Both sides compute proofs with linkProof() over
 * the same two nonces. A step taken out of this order yields OutOfTurn, and tokens are wiped once
 * no longer needed.
 */
#include "proto/QOVvstProof.h"

#include "proto/QOVvstFrame.h"
#include "proto/QOVvstToken.h"

#include <sodium.h>

#include <cstring>

namespace qovvst {

namespace {

// Ties the protocol's sizes to libsodium's: the final HMAC call writes a full 32-byte tag into the
// proof string, and crypto_verify_32 reads exactly that many.
static_assert(kProofBytes == crypto_auth_hmacsha256_BYTES);
static_assert(kTokenBytes == crypto_auth_hmacsha256_KEYBYTES);

bool sodiumReady()
{
    // Thread-safe and idempotent; 1 means another caller got there first.
    static const bool ready = ::sodium_init() >= 0;
    // A failed start is remembered as well: later calls return false without trying again.
    return ready;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes two hex digits per key byte, in either case: "a3" gives (10 << 4) | 3 = 163. The array
// reference keeps the length in the type, so sizeof key is the whole key and not a pointer's size.
bool tokenKey(const std::string &token, unsigned char (&key)[kTokenBytes])
{
    // The exact length also bounds the indexing below, up to 2 * i + 1.
    if (token.size() != kTokenHexLength)
        return false;
    for (std::size_t i = 0; i < kTokenBytes; ++i) {
        const int high = hexValue(token[2 * i]);
        const int low = hexValue(token[2 * i + 1]);
        if (high < 0 || low < 0) {
            ::sodium_memzero(key, sizeof key);
            return false;
        }
        key[i] = static_cast<unsigned char>((high << 4) | low);
    }
    return true;
}

bool isToken(const std::string &token)
{
    unsigned char key[kTokenBytes];
    const bool valid = tokenKey(token, key);
    ::sodium_memzero(key, sizeof key);
    return valid;
}

void wipe(std::string &text)
{
    // clear() alone would leave the characters in the string's storage, and sodium_memzero is not
    // optimized away.
    if (!text.empty())
        ::sodium_memzero(text.data(), text.size());
    text.clear();
}

std::string freshNonce()
{
    std::string nonce(kNonceBytes, '\0');
    if (!randomBytes(nonce.data(), nonce.size()))
        return {};
    return nonce;
}

bool proofsEqual(const std::string &a, const std::string &b)
{
    // The sizes come first, as crypto_verify_32 reads 32 bytes from each side whatever the strings
    // hold. It compares in constant time and returns 0 on a match. An empty proof, linkProof()'s
    // sign of failure, therefore never matches.
    return a.size() == kProofBytes && b.size() == kProofBytes
        && ::crypto_verify_32(reinterpret_cast<const unsigned char *>(a.data()),
               reinterpret_cast<const unsigned char *>(b.data()))
        == 0;
}

} // namespace

std::string proofErrorText(ProofError error)
{
    switch (error) {
    case ProofError::None:
        return {};
    case ProofError::BadToken:
        return "the token is not 64 hex digits";
    case ProofError::Random:
        return "no random bytes from the system";
    case ProofError::OutOfTurn:
        return "the peer sent another frame than the link's proof expects";
    case ProofError::BadNonce:
        return "the peer's nonce has the wrong size";
    case ProofError::BadProof:
        return "the peer does not know the port's token";
    }
    return {};
}

// HMAC-SHA-256, keyed with the decoded token, over the label, the plugin's nonce and the studio's
// nonce, in that order. Both ends must pass the nonces the same way round. Their fixed size makes
// the border between them unambiguous. Returns an empty string on a malformed argument or when
// libsodium is not ready.
std::string linkProof(const std::string &token, const char *label, const std::string &pluginNonce,
    const std::string &studioNonce)
{
    if (!sodiumReady() || !label || pluginNonce.size() != kNonceBytes
        || studioNonce.size() != kNonceBytes)
        return {};
    unsigned char key[kTokenBytes];
    if (!tokenKey(token, key))
        return {};
    crypto_auth_hmacsha256_state state;
    ::crypto_auth_hmacsha256_init(&state, key, sizeof key);
    ::sodium_memzero(key, sizeof key);
    // The label's terminating zero goes in too: no label is a prefix of another's input.
    ::crypto_auth_hmacsha256_update(
        &state, reinterpret_cast<const unsigned char *>(label), std::strlen(label) + 1);
    ::crypto_auth_hmacsha256_update(
        &state, reinterpret_cast<const unsigned char *>(pluginNonce.data()), pluginNonce.size());
    ::crypto_auth_hmacsha256_update(
        &state, reinterpret_cast<const unsigned char *>(studioNonce.data()), studioNonce.size());
    std::string proof(kProofBytes, '\0');
    ::crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char *>(proof.data()));
    ::sodium_memzero(&state, sizeof state);
    return proof;
}

// --- PluginProof -------------------------------------------------------------------------

PluginProof::PluginProof(const std::string &token)
    : m_token(token)
{ }

PluginProof::~PluginProof()
{
    wipe(m_token);
}

ProofError PluginProof::challenge(QOVvstMsg &out)
{
    // A non-empty m_nonce marks a challenge as issued. The failures below leave it empty, so the
    // call may be repeated after them.
    if (!m_nonce.empty() || m_answered)
        return ProofError::OutOfTurn;
    if (!isToken(m_token))
        return ProofError::BadToken;
    if (!sodiumReady())
        return ProofError::Random;
    m_nonce = freshNonce();
    if (m_nonce.empty())
        return ProofError::Random;
    out = makeMessage("bridge_challenge");
    out.mutable_bridge_challenge()->set_nonce(m_nonce);
    return ProofError::None;
}

ProofError PluginProof::checkAnswer(const QOVvstMsg &message, QOVvstMsg &accept)
{
    if (m_nonce.empty() || m_answered)
        return ProofError::OutOfTurn;
    // One answer per challenge, right or wrong.
    m_answered = true;
    if (message.topic() != "bridge_answer" || !message.has_bridge_answer())
        return ProofError::OutOfTurn;
    const bridge_answer &answer = message.bridge_answer();
    // Checked ahead of linkProof(), which also returns an empty string for a wrong nonce size;
    // that would be reported as BadToken.
    if (answer.nonce().size() != kNonceBytes)
        return ProofError::BadNonce;
    const std::string expected = linkProof(m_token, kStudioProofLabel, m_nonce, answer.nonce());
    if (expected.empty())
        return ProofError::BadToken;
    if (!proofsEqual(answer.proof(), expected))
        return ProofError::BadProof;
    // The plugin's own proof is made only after the studio's has matched, so a peer without the
    // token gets none.
    accept = makeMessage("bridge_accept");
    accept.mutable_bridge_accept()->set_proof(
        linkProof(m_token, kPluginProofLabel, m_nonce, answer.nonce()));
    wipe(m_token);
    return ProofError::None;
}

// --- StudioProof -------------------------------------------------------------------------

StudioProof::StudioProof(const std::string &token)
    : m_token(token)
{ }

StudioProof::~StudioProof()
{
    wipe(m_token);
    wipe(m_expected);
}

ProofError StudioProof::answerChallenge(const QOVvstMsg &message, QOVvstMsg &answer)
{
    if (m_answered)
        return ProofError::OutOfTurn;
    // Set before the checks, so a failed answer uses up this object too; m_expected then stays
    // empty and checkAccept() refuses.
    m_answered = true;
    if (message.topic() != "bridge_challenge" || !message.has_bridge_challenge())
        return ProofError::OutOfTurn;
    const std::string &pluginNonce = message.bridge_challenge().nonce();
    if (pluginNonce.size() != kNonceBytes)
        return ProofError::BadNonce;
    if (!isToken(m_token))
        return ProofError::BadToken;
    if (!sodiumReady())
        return ProofError::Random;
    // A nonce of the studio's own makes the expected accept differ per link, so one recorded
    // earlier does not match.
    const std::string studioNonce = freshNonce();
    if (studioNonce.empty())
        return ProofError::Random;
    answer = makeMessage("bridge_answer");
    answer.mutable_bridge_answer()->set_nonce(studioNonce);
    answer.mutable_bridge_answer()->set_proof(
        linkProof(m_token, kStudioProofLabel, pluginNonce, studioNonce));
    // Computed now, so that the token can be wiped here instead of being kept until the accept
    // arrives.
    m_expected = linkProof(m_token, kPluginProofLabel, pluginNonce, studioNonce);
    wipe(m_token);
    return ProofError::None;
}

ProofError StudioProof::checkAccept(const QOVvstMsg &message)
{
    // An empty m_expected covers both an answer that failed and an accept already checked.
    if (!m_answered || m_expected.empty() || m_proven)
        return ProofError::OutOfTurn;
    std::string expected;
    expected.swap(m_expected); // one accept per answer, right or wrong
    const bool matches = message.topic() == "bridge_accept" && message.has_bridge_accept();
    const bool proven = matches && proofsEqual(message.bridge_accept().proof(), expected);
    // Wiped ahead of the returns below, so that no outcome leaves the expected proof behind.
    wipe(expected);
    if (!matches)
        return ProofError::OutOfTurn;
    if (!proven)
        return ProofError::BadProof;
    m_proven = true;
    return ProofError::None;
}

} // namespace qovvst
