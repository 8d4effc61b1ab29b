// A test route as the stand-in's control API takes it (POST /__standin/routes).
#include <QByteArray>
#include <QString>

#include "core/ControlApi.h"
#include "core/HttpRequestParser.h"
#include "core/RouteTable.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json = qovfuzz::bytes(data, size);
    QByteArray method;
    QString pattern;
    standin::HttpReply reply;
    int uses = -1;
    QString error;
    const bool ok = standin::ControlApi::parseRoute(json, &method, &pattern, &reply, &uses, &error);
    QOV_FUZZ_CHECK(ok == error.isEmpty());
    if (!ok)
        return 0;
    QOV_FUZZ_CHECK(method == "*" || standin::HttpRequestParser::isToken(method));
    QOV_FUZZ_CHECK(standin::RouteTable::isValidPattern(pattern));
    QOV_FUZZ_CHECK(reply.status >= 200 && reply.status <= 599);
    // A JSON text or base64 never decodes to more bytes than it takes.
    QOV_FUZZ_CHECK(reply.body.size() <= json.size());
    QOV_FUZZ_CHECK(reply.truncateAt < reply.body.size());
    QOV_FUZZ_CHECK(reply.delayMs >= 0 && reply.dripBytes >= 0 && reply.dripIntervalMs >= 0);
    QOV_FUZZ_CHECK(reply.dripIntervalMs == 0 || reply.dripBytes > 0);
    QOV_FUZZ_CHECK(uses >= 0);

    // The route answers what it was given on a path it matches.
    standin::RouteTable routes;
    routes.add(
        standin::RouteTable::Layer::Test, method, pattern,
        [reply](const standin::HttpRequest &) { return reply; }, uses);
    const QString path
        = pattern.endsWith(QLatin1Char('*')) ? pattern.chopped(1) + QLatin1Char('x') : pattern;
    const standin::RouteTable::Lookup lookup
        = routes.take(method == "*" ? QByteArray("GET") : method, path);
    QOV_FUZZ_CHECK(lookup.handler);
    QOV_FUZZ_CHECK(lookup.handler(standin::HttpRequest {}).body == reply.body);
    return 0;
}
