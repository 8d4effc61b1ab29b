// A job posted to the stand-in's AI tools (POST /ai/tools/vt and /ai/tools/td): its body as
// the router reads it and the uploaded audio, decoded and analysed by the stand-in's own
// reader and trackers. The input is the request, then optionally "\n--audio--\n" and the
// bytes of the stored object "app/user/vt/audio/fuzz"; "{vt}" and "{td}" in the head stand
// for live tokens of the two tools, "{audio}" in the body for that object's address.
#include <QJsonDocument>
#include <QJsonObject>

#include "modules/AiAudioReader.h"
#include "modules/AiTokens.h"
#include "modules/StorageObjects.h"
#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

namespace {

// Longer audio is left out: the trackers' time grows with it, not their paths.
constexpr double kMaxFuzzSeconds = 20.0;
const QString kKey = QStringLiteral("app/user/vt/audio/fuzz");

const qovfuzz::Placeholders &tokens()
{
    static const qovfuzz::Placeholders values
        = {{"{vt}", standin::AiTokens::shared().issue(7, QStringLiteral("vt")).token},
            {"{td}", standin::AiTokens::shared().issue(7, QStringLiteral("td")).token}};
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = qovfuzz::bytes(data, size);
    QByteArray audio;
    const qsizetype split = input.indexOf("\n--audio--\n");
    if (split >= 0) {
        audio = input.mid(split + 11);
        input.truncate(split);
    }
    input.replace("{audio}", "https://127.0.0.1:8080/qov-standin/" + kKey.toUtf8());
    standin::StorageObjects::shared().clear();
    if (!audio.isEmpty()) {
        standin::AiAudioReader::Audio decoded;
        QString error;
        if (!standin::AiAudioReader::read(audio, &decoded, &error, kMaxFuzzSeconds)
            && error.contains(QLatin1String("longer")))
            return 0;
        QOV_FUZZ_CHECK(error.isEmpty() == !decoded.samples.empty());
        standin::StorageObjects::shared().put(kKey, audio, 7, 64 * 1024 * 1024);
    }

    const std::optional<qovfuzz::StandinExchange> exchange
        = qovfuzz::standinExchange(input, tokens());
    if (!exchange)
        return 0;
    const auto &[request, reply] = *exchange;
    if (!request.path.startsWith(QLatin1String("/ai/tools/")) || request.method != "POST")
        return 0;
    QOV_FUZZ_CHECK(reply.status == 200);
    const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
    for (const char *key : {"code", "data", "error", "timestamp"})
        QOV_FUZZ_CHECK(envelope.contains(QLatin1String(key)));
    const QJsonObject answer = envelope.value(QStringLiteral("data")).toObject();
    if (envelope.value(QStringLiteral("code")).toInt() != 200) {
        QOV_FUZZ_CHECK(!envelope.value(QStringLiteral("error")).toString().isEmpty());
        QOV_FUZZ_CHECK(answer.isEmpty());
        return 0;
    }
    const int status = answer.value(QStringLiteral("status")).toInt(-1);
    QOV_FUZZ_CHECK(status == 0 || status == 1);
    return 0;
}
