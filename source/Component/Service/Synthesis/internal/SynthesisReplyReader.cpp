/*
 * Turns a raw reply body into a verdict: an empty body is settled first, then the code alone
 * decides, with the caller's wording as the fallback text.
 */
#include "Component/Service/Synthesis/internal/SynthesisReplyReader.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace SynthesisReplyReader {

Outcome read(const QByteArray &body, qint64 costTimeMs, const QString &emptyBodyMessage,
    const QString &unknownErrorMessage)
{
    Outcome outcome;
    if (body.isEmpty()) {
        outcome.reply.code = 0;
        outcome.reply.message = emptyBodyMessage;
        outcome.reply.costTime = 0;
        return outcome;
    }

    // Bytes that do not parse give an empty object, so they end as code 0 with
    // unknownErrorMessage; a "code" sent as text does too, unless the reply has its own "error".
    outcome.object = QJsonDocument::fromJson(body).object();
    const int code = outcome.object.value(QLatin1String("code")).toInt(0);
    outcome.reply.code = code;
    if (code == 200) {
        outcome.reply.costTime = costTimeMs;
        return outcome;
    }
    const QString error = outcome.object.value(QLatin1String("error")).toString();
    outcome.reply.message = error.isEmpty() ? unknownErrorMessage : error;
    outcome.reply.costTime = 0;
    return outcome;
}

} // namespace SynthesisReplyReader
