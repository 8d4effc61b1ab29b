// A request to the stand-in's IM sign routes (GET /api/vx/im/sign, POST
// /__standin/im/sign-lifetime): the "token" header and the lifetime body. "{token}" in the
// head stands for a signed-in account's token.
#include <QJsonDocument>
#include <QJsonObject>

#include "modules/ImSigns.h"
#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The lifetime is the store's, shared over the run: every input starts from the default.
    standin::ImSigns::shared().setLifetimeSecs(standin::ImSigns::kDefaultLifetimeSecs);
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size), qovfuzz::signedInPlaceholders());
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    if (request.path.startsWith(QLatin1String("/__standin/"))) {
        qovfuzz::checkControlReply(reply);
        QOV_FUZZ_CHECK(reply.status == 200 || reply.status == 400);
        if (reply.status != 200)
            return 0;
        // Signs issued from now on live as long as the body said.
        const qint64 secs = QJsonDocument::fromJson(request.body)
                                .object()
                                .value(QStringLiteral("secs"))
                                .toInteger();
        const standin::ImSigns::Sign sign = standin::ImSigns::shared().issue(QStringLiteral("7"));
        const standin::ImSigns::Verdict verdict
            = standin::ImSigns::shared().check(standin::ImSigns::kAppId, sign.uid, sign.sign);
        if (secs <= 0)
            QOV_FUZZ_CHECK(verdict == standin::ImSigns::Verdict::Expired);
        else if (secs > 60)
            QOV_FUZZ_CHECK(verdict == standin::ImSigns::Verdict::Accepted);
        return 0;
    }
    const QJsonObject answer = qovfuzz::envelopeData(qovfuzz::checkEnvelope(reply));
    if (answer.isEmpty())
        return 0;
    // The sign is the signed-in account's, and the push channel takes it.
    const QByteArray sign = answer.value(QStringLiteral("sign")).toString().toLatin1();
    QOV_FUZZ_CHECK(sign.size() == 64);
    QOV_FUZZ_CHECK(answer.value(QStringLiteral("app_id")).toInteger() == standin::ImSigns::kAppId);
    QOV_FUZZ_CHECK(qovfuzz::isServerTime(answer.value(QStringLiteral("expiration"))));
    const auto account = standin::ApiAccounts::shared().findSignedIn(
        request.header("token"), QDateTime::currentDateTimeUtc());
    QOV_FUZZ_CHECK(account);
    QOV_FUZZ_CHECK(standin::ImSigns::shared().check(
                       standin::ImSigns::kAppId, QString::number(account->uid), sign)
        == standin::ImSigns::Verdict::Accepted);
    return 0;
}
