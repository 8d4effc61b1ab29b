#pragma once

// For the entries that drive the stand-in's product-API modules (with support/StandinRoutes.h):
// what every reply of theirs promises, whatever the request held. Entries compile
// modules/ApiAccounts with it.

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include "core/HttpReply.h"
#include "modules/ApiAccounts.h"
#include "support/FuzzSupport.h"
#include "support/StandinRoutes.h"

namespace qovfuzz {

// The body as a JSON object; fails the run when it is none.
inline QJsonObject replyObject(const standin::HttpReply &reply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    QOV_FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject());
    return document.object();
}

// The product API's envelope (modules/ApiEnvelope.h): HTTP 200 and {"code", "timestamp"},
// with a "data" object on code 200 and an "error" text otherwise. Returns the envelope.
inline QJsonObject checkEnvelope(const standin::HttpReply &reply)
{
    QOV_FUZZ_CHECK(reply.status == 200);
    const QJsonObject envelope = replyObject(reply);
    const QJsonValue code = envelope.value(QStringLiteral("code"));
    QOV_FUZZ_CHECK(code.isDouble() && envelope.value(QStringLiteral("timestamp")).isDouble());
    if (code.toInt() == 200)
        QOV_FUZZ_CHECK(envelope.value(QStringLiteral("data")).isObject());
    else
        QOV_FUZZ_CHECK(!envelope.value(QStringLiteral("error")).toString().isEmpty());
    return envelope;
}

// The envelope's data on code 200; empty otherwise.
inline QJsonObject envelopeData(const QJsonObject &envelope)
{
    return envelope.value(QStringLiteral("code")).toInt() == 200
        ? envelope.value(QStringLiteral("data")).toObject()
        : QJsonObject();
}

// A control route's reply outside the envelope: a JSON object, with an "error" text from
// status 400 on.
inline QJsonObject checkControlReply(const standin::HttpReply &reply)
{
    const QJsonObject answer = replyObject(reply);
    if (reply.status >= 400)
        QOV_FUZZ_CHECK(!answer.value(QStringLiteral("error")).toString().isEmpty());
    return answer;
}

// A server time text of the API ("yyyy-MM-ddThh:mm:ss", UTC).
inline bool isServerTime(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-ddThh:mm:ss")).isValid();
}

// "{token}": the token of uid, signed in for this input alone, every earlier token
// forgotten. For the entries whose routes refresh or forget tokens, which would spoil a
// token shared over the run.
inline Placeholders freshSignedInPlaceholders(qint64 uid)
{
    standin::ApiAccounts::shared().clear();
    return {{"{token}",
        standin::ApiAccounts::shared()
            .signIn(uid, QDateTime::currentDateTimeUtc().addYears(10))
            .token}};
}

} // namespace qovfuzz
