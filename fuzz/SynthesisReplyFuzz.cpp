// The bodies of AI-server replies: the synthesis client's JSON reply and the AI-service
// tasks' four-key envelope.
#include "Component/Service/Synthesis/SynthesisNetworkResult.h"
#include "Component/Service/Synthesis/internal/SynthesisReplyReader.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = qovfuzz::bytes(data, size);

    const QString emptyBody = QStringLiteral("empty");
    const QString unknown = QStringLiteral("unknown");
    const SynthesisReplyReader::Outcome outcome
        = SynthesisReplyReader::read(body, 7, emptyBody, unknown);
    if (outcome.reply.code == 200) {
        QOV_FUZZ_CHECK(outcome.reply.message.isEmpty() && outcome.reply.costTime == 7);
    } else {
        // A failure always carries a text the user can be shown.
        QOV_FUZZ_CHECK(!outcome.reply.message.isEmpty() && outcome.reply.costTime == 0);
    }
    QOV_FUZZ_CHECK(!body.isEmpty() || outcome.reply.message == emptyBody);

    QString error;
    const SynthesisNetworkResult result = SynthesisNetworkResult::fromBytes(body, error);
    if (!error.isEmpty())
        QOV_FUZZ_CHECK(result == SynthesisNetworkResult());
    return 0;
}
