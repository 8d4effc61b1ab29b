// A batch for the stand-in's analytics sink (POST /sa?token=...&project=...).
#include <QJsonDocument>
#include <QJsonObject>

#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size));
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    QOV_FUZZ_CHECK(reply.status == 200 || reply.status == 400 || reply.status == 401);
    const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    if (reply.status == 200) {
        const QJsonDocument batch = QJsonDocument::fromJson(request.body);
        QOV_FUZZ_CHECK(batch.isArray());
        QOV_FUZZ_CHECK(answer.value(QStringLiteral("accepted")).toInt() == batch.array().size());
    } else {
        QOV_FUZZ_CHECK(answer.value(QStringLiteral("error")).isString());
    }
    return 0;
}
