// A request to the stand-in's login-token routes (GET /api/vx/auth/token, POST and DELETE
// /__standin/api/accounts): the "token" header and the control body. "{token}" in the head
// stands for the token of uid kUid, signed in for this input alone.
#include <QJsonDocument>
#include <QJsonObject>

#include "modules/ApiAccounts.h"
#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

constexpr qint64 kUid = 7;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const qovfuzz::Placeholders placeholders = qovfuzz::freshSignedInPlaceholders(kUid);
    const QByteArray token = placeholders.first().second;
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size), placeholders);
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    standin::ApiAccounts &accounts = standin::ApiAccounts::shared();

    if (request.path.startsWith(QLatin1String("/__standin/"))) {
        const QJsonObject answer = qovfuzz::checkControlReply(reply);
        if (request.method == "DELETE") {
            QOV_FUZZ_CHECK(reply.status == 200 && !accounts.findSignedIn(token, now));
        } else if (reply.status == 201) {
            // The account signed in is the body's uid, with a token of its own.
            const QByteArray issued = answer.value(QStringLiteral("token")).toString().toLatin1();
            QOV_FUZZ_CHECK(issued.size() == 32 && issued != token);
            QOV_FUZZ_CHECK(qovfuzz::isServerTime(answer.value(QStringLiteral("expiration"))));
            QOV_FUZZ_CHECK(answer.value(QStringLiteral("uid"))
                == QJsonDocument::fromJson(request.body).object().value(QStringLiteral("uid")));
            QOV_FUZZ_CHECK(accounts.findSignedIn(token, now));
        } else {
            QOV_FUZZ_CHECK(reply.status == 400);
        }
        return 0;
    }

    const QJsonObject auth = qovfuzz::envelopeData(qovfuzz::checkEnvelope(reply))
                                 .value(QStringLiteral("auth"))
                                 .toObject();
    if (auth.isEmpty()) {
        // Refused: not the input's token, which stays as it was.
        QOV_FUZZ_CHECK(request.header("token") != token && accounts.findSignedIn(token, now));
        return 0;
    }
    // A refresh replaces the token sent by a new one of the same account.
    const QByteArray refreshed = auth.value(QStringLiteral("token")).toString().toLatin1();
    QOV_FUZZ_CHECK(request.header("token") == token);
    QOV_FUZZ_CHECK(!accounts.findSignedIn(token, now));
    const auto account = accounts.findSignedIn(refreshed, now);
    QOV_FUZZ_CHECK(account && account->uid == kUid);
    QOV_FUZZ_CHECK(qovfuzz::isServerTime(auth.value(QStringLiteral("expiration"))));
    return 0;
}
