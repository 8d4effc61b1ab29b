// A request to the stand-in's user routes (/api/vx/user/..., POST /__standin/user/profile):
// their queries and bodies. "{token}" in the head stands for a signed-in account's token.
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "modules/ApiAccounts.h"
#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

namespace {

// The module refuses texts longer than this.
constexpr qsizetype kMaxTextLength = 4096;

const qovfuzz::Placeholders &placeholders()
{
    static const qovfuzz::Placeholders values = {{"{token}",
        standin::ApiAccounts::shared()
            .signIn(7, QDateTime::currentDateTimeUtc().addYears(10))
            .token}};
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(qovfuzz::bytes(data, size), placeholders());
    if (!request)
        return 0;
    qovfuzz::StandinRoutes routes;
    const std::optional<standin::HttpReply> reply = routes.answer(*request);
    if (!reply)
        return 0;
    const QJsonObject answer = QJsonDocument::fromJson(reply->body).object();
    QOV_FUZZ_CHECK(!answer.isEmpty());
    const QJsonObject user
        = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("user")).toObject();
    // What a profile keeps is bounded whatever the body held.
    for (auto it = user.begin(); it != user.end(); ++it)
        QOV_FUZZ_CHECK(!it.value().isString() || it.value().toString().size() <= kMaxTextLength);
    QOV_FUZZ_CHECK(reply->body.size() <= 8 * kMaxTextLength + 2 * request->target.size() + 1024);
    return 0;
}
