/*
 * Turns a reply body into an envelope through Qt's JSON accessors, whose defaults stand in for a
 * missing or mistyped key, so one bad field does not stop the others from being read.
 */
#include "Component/QOVNetworkEngine/internal/ReplyEnvelope.h"

#include <QJsonDocument>
#include <QJsonValue>

ReplyEnvelope ReplyEnvelope::read(const QByteArray &body)
{
    ReplyEnvelope envelope;
    if (body.size() > kMaxBodyBytes)
        return envelope;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return envelope;
    envelope.object = document.object();
    // A code sent as text, "200" in quotes, reads as 0.
    envelope.code = envelope.object.value(QStringLiteral("code")).toInt(0);
    envelope.timestamp = envelope.object.value(QStringLiteral("timestamp")).toInteger(0);
    envelope.data = envelope.object.value(QStringLiteral("data")).toObject();
    envelope.error = envelope.object.value(QStringLiteral("error")).toString();
    return envelope;
}
