/*
 * Reads a result file's bytes into beat times, refusing oversized input before any JSON is parsed.
 */
#include "Component/Service/TempoDetect/TempoDetectResult.h"

#include <QJsonArray>
#include <QJsonObject>

#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"

std::optional<TempoDetectResult> TempoDetectResult::fromFileBytes(const QByteArray &bytes)
{
    if (bytes.size() > kMaxFileBytes)
        return std::nullopt;
    QJsonObject document;
    if (!AiJobSupport::readResultDocument(bytes, &document))
        return std::nullopt;
    TempoDetectResult result;
    const QJsonArray beats = document.value(QStringLiteral("beats")).toArray();
    result.beats.reserve(beats.size());
    // A bad element keeps its place: [0.5, "x", 1.5] gives 0.5, 0.0, 1.5, so the list stays as
    // long as the array.
    for (const QJsonValue &beat : beats)
        result.beats.append(beat.toDouble());
    return result;
}
