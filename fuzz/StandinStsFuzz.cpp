// A request to the stand-in's storage-credential routes (GET /api/vx/oss/sts, POST
// /__standin/sts/config): the "token" header and the control body. "{token}" in the head
// stands for a signed-in account's token. Each input comes in three ways: plain to a
// stand-in without TLS, plain to one with TLS, and over TLS.
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

#include "modules/StsCredentials.h"
#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

constexpr quint16 kHttpPort = 8080;
constexpr quint16 kHttpsPort = 8443;

void check(const standin::HttpRequest &request, const standin::HttpReply &reply, bool https)
{
    if (request.path.startsWith(QLatin1String("/__standin/"))) {
        const QJsonObject answer = qovfuzz::checkControlReply(reply);
        QOV_FUZZ_CHECK(reply.status == 200 || reply.status == 400);
        // The settings echoed are the body's where it gave them.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (reply.status == 200 && body.contains(QStringLiteral("endpoint")))
            QOV_FUZZ_CHECK(
                answer.value(QStringLiteral("endpoint")) == body.value(QStringLiteral("endpoint")));
        if (reply.status == 200 && body.contains(QStringLiteral("lifetimeSecs")))
            QOV_FUZZ_CHECK(answer.value(QStringLiteral("lifetimeSecs")).toInteger()
                == body.value(QStringLiteral("lifetimeSecs")).toInteger());
        return;
    }
    const QJsonObject sts = qovfuzz::envelopeData(qovfuzz::checkEnvelope(reply))
                                .value(QStringLiteral("sts_token"))
                                .toObject();
    if (sts.isEmpty())
        return;
    // The credential is the caller's, known to the storage routes, on this server.
    const auto account = standin::ApiAccounts::shared().findSignedIn(
        request.header("token"), QDateTime::currentDateTimeUtc());
    QOV_FUZZ_CHECK(account);
    const QByteArray accessKey = sts.value(QStringLiteral("access_key")).toString().toLatin1();
    const auto credential = standin::StsCredentials::shared().find(accessKey);
    QOV_FUZZ_CHECK(credential && credential->uid == account->uid && !credential->revoked);
    QOV_FUZZ_CHECK(
        sts.value(QStringLiteral("access_Secret")).toString().toLatin1() == credential->secret);
    QOV_FUZZ_CHECK(sts.value(QStringLiteral("security_token")).toString().toLatin1()
        == credential->securityToken);
    QOV_FUZZ_CHECK(sts.value(QStringLiteral("bucket")) == standin::StsCredentials::bucket());
    QOV_FUZZ_CHECK(sts.value(QStringLiteral("endpoint"))
        == (https ? QStringLiteral("https://127.0.0.1:%1").arg(kHttpsPort)
                  : QStringLiteral("http://127.0.0.1:%1").arg(kHttpPort)));
    QOV_FUZZ_CHECK(qovfuzz::isServerTime(sts.value(QStringLiteral("expiration"))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(qovfuzz::bytes(data, size), qovfuzz::signedInPlaceholders());
    if (!request)
        return 0;
    // Whether the stand-in has a TLS listener, and whether the request came over it.
    const std::pair<bool, bool> transports[] = {{false, false}, {true, false}, {true, true}};
    for (const auto &[tlsListener, tls] : transports) {
        standin::StandinOptions options;
        options.tlsEnabled = tlsListener;
        options.tlsPort = tlsListener ? kHttpsPort : 0;
        request->tls = tls;
        request->localPort = tls ? kHttpsPort : kHttpPort;
        qovfuzz::StandinRoutes routes(options);
        const std::optional<standin::HttpReply> reply = routes.answer(*request);
        if (!reply)
            return 0;
        check(*request, *reply, tlsListener || tls);
    }
    return 0;
}
