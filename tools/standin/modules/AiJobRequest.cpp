/*
 * Checks a posted job in stages (tool, JSON shape, key names, value types, then contents) and
 * stops at the first failure. The tool picks the key list that both loops below share. The
 * caller's request is assigned only after the last check, so a refusal leaves it untouched.
 */
#include "modules/AiJobRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace standin {

bool AiJobRequest::read(
    const QString &tool, const QByteArray &body, AiJobRequest *request, QString *error)
{
    QStringList keys;
    if (tool == QLatin1String("vt")) {
        keys = {QStringLiteral("app"), QStringLiteral("version"), QStringLiteral("request_id"),
            QStringLiteral("to_lan"), QStringLiteral("audio")};
    } else if (tool == QLatin1String("td")) {
        keys = {QStringLiteral("app"), QStringLiteral("request_id"), QStringLiteral("audio")};
    } else {
        *error = QStringLiteral("no such tool");
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        *error = QStringLiteral("the body must be a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    // Extra keys fail here and missing ones in the next loop, so together they demand the exact
    // list: "to_lan" in a "td" body is refused as unknown.
    for (const QString &key : object.keys()) {
        if (!keys.contains(key)) {
            *error = QStringLiteral("unknown key \"%1\"").arg(key);
            return false;
        }
    }
    for (const QString &key : keys) {
        // An absent key gives an undefined value, which is no string, so it gets the same message
        // as a wrong type.
        if (!object.value(key).isString()) {
            *error = QStringLiteral("\"%1\" must be a text").arg(key);
            return false;
        }
    }
    AiJobRequest read;
    read.app = object.value(QStringLiteral("app")).toString();
    read.version = object.value(QStringLiteral("version")).toString();
    read.requestId = object.value(QStringLiteral("request_id")).toString();
    read.toLanguage = object.value(QStringLiteral("to_lan")).toString();
    read.audio = object.value(QStringLiteral("audio")).toString();
    if (read.app.isEmpty() || read.requestId.isEmpty() || read.audio.isEmpty()) {
        *error = QStringLiteral("\"app\", \"request_id\" and \"audio\" must not be empty");
        return false;
    }
    // Counted in UTF-16 units: 512 pass, 513 are refused.
    if (read.requestId.size() > MaxRequestIdLength) {
        *error = QStringLiteral("\"request_id\" is longer than %1").arg(MaxRequestIdLength);
        return false;
    }
    // The match is case-sensitive, so "EN" is refused; "td" skips it because its toLanguage is
    // empty.
    if (tool == QLatin1String("vt")
        && !QStringList {QStringLiteral("ch"), QStringLiteral("en"), QStringLiteral("jp")}.contains(
            read.toLanguage)) {
        *error = QStringLiteral("\"to_lan\" must be \"ch\", \"en\" or \"jp\"");
        return false;
    }
    *request = read;
    return true;
}

} // namespace standin
