// A request to the stand-in's user routes (/api/vx/user/..., /__standin/user/profile and
// /__standin/user/feedback...): their queries and bodies. "{token}" in the head stands for a
// signed-in account's token.
#include <QJsonDocument>
#include <QJsonObject>

#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

namespace {

// The module refuses texts longer than this.
constexpr qsizetype kMaxTextLength = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(qovfuzz::bytes(data, size), qovfuzz::signedInPlaceholders());
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    QOV_FUZZ_CHECK(!answer.isEmpty());
    const QJsonObject user
        = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("user")).toObject();
    // What a profile keeps is bounded whatever the body held.
    for (auto it = user.begin(); it != user.end(); ++it)
        QOV_FUZZ_CHECK(!it.value().isString() || it.value().toString().size() <= kMaxTextLength);
    QOV_FUZZ_CHECK(reply.body.size() <= 8 * kMaxTextLength + 2 * request.target.size() + 1024);
    return 0;
}
