// A request to the stand-in's singer routes (/api/vx/singer/..., /api/vx/train/...,
// /singer/thumbnail/..., the training pages /web/train_..., POST /__standin/singer/file):
// their queries, Host headers and bodies. "{token}" in the head stands for a signed-in
// account's token.
#include <QJsonDocument>
#include <QJsonObject>

#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

namespace {

// The module refuses addresses longer than this.
constexpr qsizetype kMaxUrlLength = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size), qovfuzz::signedInPlaceholders());
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    if (request.path.startsWith(QLatin1String("/singer/thumbnail/"))) {
        QOV_FUZZ_CHECK(reply.status == 200 || reply.status == 404);
        return 0;
    }
    // No ticket of this input's fresh module can be guessed.
    if (request.path.startsWith(QLatin1String("/web/"))) {
        QOV_FUZZ_CHECK(reply.status == 403);
        return 0;
    }
    const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    QOV_FUZZ_CHECK(!answer.isEmpty());
    const QJsonValue link = answer.value(QStringLiteral("data")).toObject().value("link");
    QOV_FUZZ_CHECK(!link.isString() || link.toString().startsWith(QLatin1String("http")));
    // The lists name the Host header's host, at most 255 bytes of it, some thirty times.
    QOV_FUZZ_CHECK(
        reply.body.size() <= 64 * 1024 + 3 * kMaxUrlLength + 4 * request.target.size());
    return 0;
}
