// A text frame a client sends on the stand-in's IM push channel, and the same bytes as the
// body of its push, kick and drop control routes. "{sign}" stands for a sign issued to uid
// "u7", so that a login can pass.
#include <QJsonDocument>
#include <QJsonObject>

#include "modules/ImClientFrame.h"
#include "modules/ImSigns.h"
#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

using standin::ImClientFrame;

namespace {

const QByteArray &sign()
{
    static const QByteArray issued = standin::ImSigns::shared().issue(QStringLiteral("u7")).sign;
    return issued;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = qovfuzz::bytes(data, size);
    input.replace("{sign}", sign());

    const ImClientFrame frame = ImClientFrame::read(QString::fromUtf8(input));
    QOV_FUZZ_CHECK(frame.kind == ImClientFrame::Kind::Login
        || (!frame.complete && frame.uid.isEmpty() && frame.sign.isEmpty()));
    if (frame.complete) {
        QOV_FUZZ_CHECK(!frame.uid.isEmpty() && !frame.sign.isEmpty());
        const standin::ImSigns::Verdict verdict
            = standin::ImSigns::shared().check(frame.appId, frame.uid, frame.sign);
        QOV_FUZZ_CHECK(verdict != standin::ImSigns::Verdict::Expired);
    }

    qovfuzz::StandinRoutes routes;
    for (const char *route : {"push", "kick", "drop"}) {
        standin::HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/__standin/im/") + QLatin1String(route);
        request.body = input;
        const std::optional<standin::HttpReply> reply = routes.answer(request);
        QOV_FUZZ_CHECK(reply && (reply->status == 200 || reply->status == 400));
        QOV_FUZZ_CHECK(QJsonDocument::fromJson(reply->body).isObject());
    }
    return 0;
}
