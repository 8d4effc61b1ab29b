// A request to the stand-in's configuration routes (GET /api/vx/conf/client,
// /files/region/<md5>.json, /files/plan/<md5>.json, /api/vx/auth/conf): their paths and
// the transport the addresses in the answers are made of (each input comes plain and over
// TLS). The region file the configuration points at is fetched back and must be the one its
// name says.
#include <QCryptographicHash>
#include <QJsonObject>
#include <QUrl>

#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

// The origin the answers name: the listener the request came in on.
QString originOf(const standin::HttpRequest &request)
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(request.tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(request.localPort);
}

// The file an entry of the client configuration points at, fetched from this server; built:
// compiled in, so always there.
void checkFile(qovfuzz::StandinRoutes &routes, const standin::HttpRequest &request,
    const QJsonObject &entry, bool built)
{
    const QString address = entry.value(QStringLiteral("url")).toString();
    QOV_FUZZ_CHECK(address.startsWith(originOf(request) + QStringLiteral("/files/")));
    standin::HttpRequest get = request;
    get.method = "GET";
    get.path = QUrl(address).path();
    get.target = get.path.toLatin1();
    get.query.clear();
    const standin::HttpReply file = *routes.answer(get);
    QOV_FUZZ_CHECK(file.status == 200 || (!built && file.status == 404));
    if (file.status == 200) {
        QOV_FUZZ_CHECK(get.path.endsWith(QString::fromLatin1(
            QCryptographicHash::hash(file.body, QCryptographicHash::Md5).toHex() + ".json")));
    }
}

void check(qovfuzz::StandinRoutes &routes, const standin::HttpRequest &request,
    const standin::HttpReply &reply)
{
    if (request.path.startsWith(QLatin1String("/files/"))) {
        QOV_FUZZ_CHECK(reply.status == 200 || reply.status == 404);
        return;
    }
    const QJsonObject answer = qovfuzz::envelopeData(qovfuzz::checkEnvelope(reply));
    QOV_FUZZ_CHECK(!answer.isEmpty());
    if (request.path == QLatin1String("/api/vx/auth/conf")) {
        for (auto it = answer.begin(); it != answer.end(); ++it) {
            for (const QJsonValue &value : it.value().toObject()) {
                QOV_FUZZ_CHECK(!value.isString()
                    || value.toString().startsWith(originOf(request) + QStringLiteral("/login/")));
            }
        }
        return;
    }
    QOV_FUZZ_CHECK(answer.size() == 6);
    checkFile(routes, request, answer.value(QStringLiteral("region")).toObject(), true);
    checkFile(routes, request, answer.value(QStringLiteral("multi_lan_plan")).toObject(), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(qovfuzz::bytes(data, size));
    if (!request)
        return 0;
    for (const bool tls : {false, true}) {
        request->tls = tls;
        request->localPort = tls ? 8443 : 8080;
        qovfuzz::StandinRoutes routes;
        const std::optional<standin::HttpReply> reply = routes.answer(*request);
        if (!reply)
            return 0;
        check(routes, *request, *reply);
    }
    return 0;
}
