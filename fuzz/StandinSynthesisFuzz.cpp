// A request to the stand-in's AI synthesis routes (POST /ai/svs/synthesize, GET
// /ai/files/<id>) as the module's router sees it: the Content-Type, the Host header its
// result addresses are named after, and the multipart form. What a synthesis made is
// fetched back with the form's token and with another one.
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include "modules/SynthesisRequest.h"
#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

// A result the module made, fetched by its address as a client would.
void checkServed(qovfuzz::StandinRoutes &routes, const standin::HttpRequest &request,
    const QJsonValue &address, const QByteArray &token)
{
    const QUrl url(address.toString(), QUrl::StrictMode);
    QOV_FUZZ_CHECK(url.isValid() && url.path().startsWith(QLatin1String("/ai/files/")));
    standin::HttpRequest get = request;
    get.method = "GET";
    get.path = url.path();
    get.target = url.path().toLatin1();
    get.query.clear();
    get.body.clear();
    get.headers = {{"token", token}};
    const standin::HttpReply served = *routes.answer(get);
    QOV_FUZZ_CHECK(served.status == 200 && !served.body.isEmpty());
    get.headers = {{"token", token + "-other"}};
    QOV_FUZZ_CHECK(routes.answer(get)->status == 403);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(qovfuzz::bytes(data, size));
    if (!request)
        return 0;
    qovfuzz::StandinRoutes routes;
    const std::optional<standin::HttpReply> reply = routes.answer(*request);
    if (!reply)
        return 0;
    const QJsonObject answer = qovfuzz::replyObject(*reply);
    QOV_FUZZ_CHECK(answer.value(QStringLiteral("code")).toInt() == reply->status);
    if (reply->status != 200) {
        QOV_FUZZ_CHECK(reply->status == 400 || reply->status == 402 || reply->status == 404);
        QOV_FUZZ_CHECK(!answer.value(QStringLiteral("error")).toString().isEmpty());
        return 0;
    }
    // Only a synthesis can succeed: its modules hold no file before it.
    QOV_FUZZ_CHECK(request->path == QLatin1String("/ai/svs/synthesize"));
    standin::SynthesisForm form;
    QString error;
    QOV_FUZZ_CHECK(standin::SynthesisRequest::parseForm(
        request->header("Content-Type"), request->body, &form, &error));
    const QJsonArray results = answer.value(QStringLiteral("data")).toArray();
    QOV_FUZZ_CHECK(results.size() == form.files.size());
    for (const QJsonValue &result : results) {
        const QJsonObject entry = result.toObject();
        QOV_FUZZ_CHECK(entry.value(QStringLiteral("pst")).isDouble());
        checkServed(routes, *request, entry.value(QStringLiteral("file")), form.token);
        QOV_FUZZ_CHECK(entry.contains(QStringLiteral("audio")) == (form.pipelineBusiness == "2"));
        if (entry.contains(QStringLiteral("audio")))
            checkServed(routes, *request, entry.value(QStringLiteral("audio")), form.token);
    }
    return 0;
}
