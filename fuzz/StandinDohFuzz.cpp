// A DNS-over-HTTPS query to the stand-in (GET /resolve or /dns-query ?name=&type=), and the
// names its control route takes (POST /__standin/doh/names).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    standin::StandinOptions options;
    options.tlsNames = {QStringLiteral("api.qov.test"), QStringLiteral("127.0.0.1")};
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size), qovfuzz::Placeholders {}, options);
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    QOV_FUZZ_CHECK(reply.status == 200 || reply.status == 400);
    const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    if (reply.status == 400) {
        QOV_FUZZ_CHECK(answer.value(QStringLiteral("error")).isString());
        return 0;
    }
    if (request.path.startsWith(QLatin1String("/__standin/"))) {
        // The added names are the body's, and no more than it holds.
        QOV_FUZZ_CHECK(
            answer.value(QStringLiteral("names")).toArray().size() <= 1 + request.body.size() / 2);
        return 0;
    }
    const int status = answer.value(QStringLiteral("Status")).toInt(-1);
    QOV_FUZZ_CHECK(status == 0 || status == 3);
    QOV_FUZZ_CHECK(answer.value(QStringLiteral("Answer")).toArray().size() <= 1);
    QOV_FUZZ_CHECK(reply.body.size() <= 4 * request.target.size() + 512);
    return 0;
}
