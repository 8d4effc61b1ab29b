/*
 * Turns reply bytes into the envelope, checking the shape first and reading the values second; the
 * error text is what tells a failed read from an empty envelope.
 */
#include "Component/Service/Synthesis/SynthesisNetworkResult.h"

#include <QJsonDocument>
#include <QJsonValue>

SynthesisNetworkResult SynthesisNetworkResult::fromBytes(const QByteArray &body, QString &error)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        error = QStringLiteral("Response result is not a JSON document!");
        return {};
    }
    const QJsonObject object = document.object();
    // Presence is tested, not kind: a null "data" passes here and is read as an empty object
    // below.
    for (const char *key : {"data", "code", "error", "timestamp"}) {
        if (!object.contains(QLatin1String(key))) {
            error = QStringLiteral("The JSON document does not meet the specifications!");
            return {};
        }
    }

    SynthesisNetworkResult result;
    result.data = object.value(QLatin1String("data")).toObject();
    // A code sent as the text "200" or as 200.5 reads as 0.
    result.code = object.value(QLatin1String("code")).toInt(0);
    result.error = object.value(QLatin1String("error")).toString();
    result.timestamp = object.value(QLatin1String("timestamp")).toInteger(0);
    return result;
}
