// A request to the stand-in's AI access routes (GET /api/vx/ai/token/vx|vt|td, POST
// /api/vx/voice/mix/str/v2): the Host header the tools' router is named after, and the mix
// body. "{token}" in the head stands for a signed-in account's token. Each input comes in
// three ways: plain to a stand-in without TLS, plain to one with TLS, and over TLS.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include "modules/AiTokens.h"
#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

bool isHex(const QString &text, int digits)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]*$"));
    return text.size() == digits && hex.match(text).hasMatch();
}

constexpr quint16 kHttpPort = 8080;
constexpr quint16 kHttpsPort = 8443;

struct Transport
{
    quint16 httpsPort; // of the stand-in; 0: no TLS
    bool tls; // of the request
};

void check(const standin::HttpRequest &request, const standin::HttpReply &reply,
    const Transport &transport)
{
    const QJsonObject answer = qovfuzz::envelopeData(qovfuzz::checkEnvelope(reply));
    if (answer.isEmpty())
        return;
    const QString tool = request.path.section(QLatin1Char('/'), -1);
    if (tool == QLatin1String("v2")) {
        const QString mix = answer.value(QStringLiteral("mix_info")).toString();
        QOV_FUZZ_CHECK(mix.startsWith(QLatin1String("mix-")) && isHex(mix.mid(4), 32));
        return;
    }
    const QJsonObject issued = answer.value(tool).toObject();
    QOV_FUZZ_CHECK(isHex(issued.value(QStringLiteral("token")).toString(), 32));
    QOV_FUZZ_CHECK(qovfuzz::isServerTime(issued.value(QStringLiteral("expire"))));
    if (tool == QLatin1String("vx"))
        return;
    // A tool's token opens that tool, at a router on the caller's host: https wherever the
    // stand-in speaks it.
    QOV_FUZZ_CHECK(standin::AiTokens::shared().findValid(
        issued.value(QStringLiteral("token")).toString().toLatin1(), tool,
        QDateTime::currentDateTimeUtc()));
    const QUrl router(issued.value(QStringLiteral("router")).toString(), QUrl::StrictMode);
    const bool https = transport.tls || transport.httpsPort != 0;
    QOV_FUZZ_CHECK(router.isValid() && router.path() == standin::AiTokens::routerPath(tool));
    QOV_FUZZ_CHECK(router.scheme() == (https ? QLatin1String("https") : QLatin1String("http")));
    QOV_FUZZ_CHECK(router.port() == (https ? kHttpsPort : kHttpPort));
    QOV_FUZZ_CHECK(!router.host().isEmpty() && router.userInfo().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(qovfuzz::bytes(data, size), qovfuzz::signedInPlaceholders());
    if (!request)
        return 0;
    for (const Transport transport :
        {Transport {0, false}, Transport {kHttpsPort, false}, Transport {kHttpsPort, true}}) {
        request->tls = transport.tls;
        request->localPort = transport.tls ? kHttpsPort : kHttpPort;
        qovfuzz::StandinRoutes routes;
        routes.listening(kHttpPort, transport.httpsPort);
        const std::optional<standin::HttpReply> reply = routes.answer(*request);
        if (!reply)
            return 0;
        check(*request, *reply, transport);
    }
    return 0;
}
