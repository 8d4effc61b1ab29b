#pragma once

#include "core/HttpRequest.h"

#include <QJsonValue>
#include <QString>

namespace standin {

// The texts the program shows from us (error messages, singer labels and styles, notices),
// in the language of the request's "lan" header: "ENG" English, "JPN" Japanese; any other
// value, or none, keeps the Chinese. The forms live in data/text/server_texts.json, keyed by
// the Chinese text. Main thread only, like the whole server.
namespace ServerTexts {

// The text in the request's language; a text the table lacks comes back as it is.
QString text(const QString &chinese, const HttpRequest &request);

// Every text in the value, through arrays and objects (keys stay), as text() gives it.
QJsonValue translated(const QJsonValue &value, const HttpRequest &request);

} // namespace ServerTexts

} // namespace standin
