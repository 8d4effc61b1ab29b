// A request to the stand-in's proposed-region route (GET /api/vx/user/region): its "token"
// header. "{token}" in the head stands for a signed-in account's token.
#include <QJsonObject>

#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size), qovfuzz::signedInPlaceholders());
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    const QJsonObject envelope = qovfuzz::checkEnvelope(reply);
    // Only a signed-in caller learns the region; anyone else is told to sign in again.
    const bool signedIn = bool(standin::ApiAccounts::shared().findSignedIn(
        request.header("token"), QDateTime::currentDateTimeUtc()));
    QOV_FUZZ_CHECK(envelope.value(QStringLiteral("code")).toInt() == (signedIn ? 200 : 430));
    if (signedIn)
        QOV_FUZZ_CHECK(
            qovfuzz::envelopeData(envelope).value(QStringLiteral("region")) == QLatin1String("CN"));
    return 0;
}
