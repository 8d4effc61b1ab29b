#include "Component/Service/TempoDetect/TempoDetectResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<TempoDetectResult> TempoDetectResult::fromFileBytes(const QByteArray &bytes)
{
    if (bytes.size() > kMaxFileBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    TempoDetectResult result;
    const QJsonArray beats = document.object().value(QStringLiteral("beats")).toArray();
    result.beats.reserve(beats.size());
    for (const QJsonValue &beat : beats)
        result.beats.append(beat.toDouble());
    return result;
}
