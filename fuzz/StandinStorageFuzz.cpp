// A request to the stand-in's object storage (PUT and GET /qov-standin/<key>): its
// Authorization header with the signature check, and the upload body. In the head, "{ak}",
// "{sts}" and "{date}" stand for a live credential's access key and security token and the
// current time; "{sha}" for the body's digest and "{sig}" for the request's true signature,
// so that mutations of the rest get past the check.
#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>

#include "core/ControlApi.h"
#include "modules/StsCredentials.h"
#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

namespace {

constexpr qint64 kStorageLimitBytes = 64 * 1024;
const QByteArray kControlToken = "fuzz-control-token";

const standin::StsCredentials::Credential &credential()
{
    static const standin::StsCredentials::Credential issued
        = standin::StsCredentials::shared().issue(7, QDateTime::currentDateTimeUtc().addYears(10));
    return issued;
}

// The signature the module expects of the request as parsed.
QByteArray signatureOf(const standin::HttpRequest &request)
{
    const QByteArray stringToSign = request.method + '\n' + request.path.toUtf8() + '\n'
        + request.header("x-qov-content-sha256") + '\n' + request.header("x-qov-date") + '\n'
        + request.header("x-qov-security-token");
    return QMessageAuthenticationCode::hash(
        stringToSign, credential().secret, QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = qovfuzz::bytes(data, size);
    const QByteArray body = qovfuzz::splitRequest(input).second;
    const qovfuzz::Placeholders placeholders
        = {{"{ak}", credential().accessKey}, {"{sts}", credential().securityToken},
            {"{date}", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1()},
            {"{sha}", QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()}};
    std::optional<standin::HttpRequest> request = qovfuzz::standinRequest(input, placeholders);
    if (!request)
        return 0;
    for (standin::HttpHeader &header : request->headers)
        header.second.replace("{sig}", signatureOf(*request));

    standin::StandinOptions options;
    options.storageLimitBytes = kStorageLimitBytes;
    options.controlToken = kControlToken;
    qovfuzz::StandinRoutes routes(options);
    const std::optional<standin::HttpReply> reply = routes.answer(*request);
    if (!reply)
        return 0;
    if (request->method != "PUT" || reply->status != 200)
        return 0;
    // What was stored comes back whole, for the control token as for its owner.
    QOV_FUZZ_CHECK(request->body.size() <= kStorageLimitBytes);
    standin::HttpRequest get;
    get.method = "GET";
    get.path = request->path;
    get.headers = {{standin::ControlApi::TokenHeader, kControlToken}};
    const std::optional<standin::HttpReply> stored = routes.answer(get);
    QOV_FUZZ_CHECK(stored && stored->status == 200 && stored->body == request->body);
    return 0;
}
