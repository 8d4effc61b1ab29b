// A request body of the stand-in's product API routes, as ApiEnvelope reads it for them.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "modules/ApiEnvelope.h"
#include "support/FuzzSupport.h"

namespace {

// A refusal is an answer of the given shape: the envelope's code 400, or HTTP 400.
void checkRefusal(const standin::HttpReply &reply, bool envelope)
{
    const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
    QOV_FUZZ_CHECK(object.value(QStringLiteral("error")).isString());
    if (envelope)
        QOV_FUZZ_CHECK(reply.status == 200 && object.value(QStringLiteral("code")).toInt() == 400);
    else
        QOV_FUZZ_CHECK(reply.status == 400);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    standin::HttpRequest request;
    request.method = "POST";
    request.body = qovfuzz::bytes(data, size);

    standin::HttpReply error;
    const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
    if (!body)
        checkRefusal(error, true);

    const QStringList allowed = {QStringLiteral("uid"), QStringLiteral("file_url")};
    standin::HttpReply controlError;
    const std::optional<QJsonObject> control
        = standin::ApiEnvelope::controlBody(request, allowed, &controlError);
    QOV_FUZZ_CHECK(!control || body);
    if (control) {
        for (const QString &key : control->keys())
            QOV_FUZZ_CHECK(allowed.contains(key));
    } else {
        checkRefusal(controlError, false);
    }
    return 0;
}
