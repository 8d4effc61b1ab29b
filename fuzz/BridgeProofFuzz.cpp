// The link's proof as each end reads the other's first frames, behind the frame reader: the
// plug-in reads the studio's answer to its challenge, the studio reads the plug-in's
// challenge and then its accept. Neither may ever count a peer as proven from bytes that
// could not know this connection's fresh nonce; a genuine exchange always passes.
// Input: byte 0 picks the side (bit 0: the studio reads); the rest is the peer's stream.
#include "proto/QOVvstFrame.h"
#include "proto/QOVvstProof.h"
#include "support/FuzzSupport.h"

#include <google/protobuf/stubs/logging.h>

#include <string>
#include <vector>

namespace {

const std::string kToken = "5c17b9e45c17b9e45c17b9e45c17b9e45c17b9e45c17b9e45c17b9e45c17b9e4";

std::vector<qovvst::QOVvstMsg> framesOf(const std::uint8_t *data, std::size_t size)
{
    std::vector<qovvst::QOVvstMsg> messages;
    qovvst::FrameReader reader(qovvst::kHelloPayloadLimit);
    reader.feed(
        data, size, [&messages](const qovvst::QOVvstMsg &message) { messages.push_back(message); });
    return messages;
}

void checkError(qovvst::ProofError error)
{
    QOV_FUZZ_CHECK(error != qovvst::ProofError::None);
    QOV_FUZZ_CHECK(!qovvst::proofErrorText(error).empty());
}

void pluginReads(const std::vector<qovvst::QOVvstMsg> &messages)
{
    qovvst::PluginProof plugin(kToken);
    qovvst::QOVvstMsg challenge;
    QOV_FUZZ_CHECK(plugin.challenge(challenge) == qovvst::ProofError::None);
    for (const qovvst::QOVvstMsg &message : messages) {
        qovvst::QOVvstMsg accept;
        checkError(plugin.checkAnswer(message, accept));
        QOV_FUZZ_CHECK(!accept.has_bridge_accept());
    }
}

void studioReads(const std::vector<qovvst::QOVvstMsg> &messages)
{
    qovvst::StudioProof studio(kToken);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i == 0) {
            qovvst::QOVvstMsg answer;
            const qovvst::ProofError error = studio.answerChallenge(messages[i], answer);
            if (error == qovvst::ProofError::None) {
                // The answer never carries the token, only a fresh nonce and a proof.
                QOV_FUZZ_CHECK(answer.bridge_answer().nonce().size() == qovvst::kNonceBytes);
                QOV_FUZZ_CHECK(answer.bridge_answer().proof().size() == qovvst::kProofBytes);
                QOV_FUZZ_CHECK(answer.SerializeAsString().find(kToken) == std::string::npos);
            } else {
                checkError(error);
            }
            continue;
        }
        checkError(studio.checkAccept(messages[i]));
        QOV_FUZZ_CHECK(!studio.isProven());
    }
}

void genuineExchange()
{
    qovvst::PluginProof plugin(kToken);
    qovvst::StudioProof studio(kToken);
    qovvst::QOVvstMsg challenge;
    qovvst::QOVvstMsg answer;
    qovvst::QOVvstMsg accept;
    QOV_FUZZ_CHECK(plugin.challenge(challenge) == qovvst::ProofError::None);
    QOV_FUZZ_CHECK(studio.answerChallenge(challenge, answer) == qovvst::ProofError::None);
    QOV_FUZZ_CHECK(plugin.checkAnswer(answer, accept) == qovvst::ProofError::None);
    QOV_FUZZ_CHECK(studio.checkAccept(accept) == qovvst::ProofError::None);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    google::protobuf::LogSilencer silence;
    const std::vector<qovvst::QOVvstMsg> messages = framesOf(data + 1, size - 1);
    if ((data[0] & 1) != 0)
        studioReads(messages);
    else
        pluginReads(messages);
    genuineExchange();
    return 0;
}
